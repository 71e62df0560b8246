#pragma once

#include <QWidget>

class QAbstractItemView;
class QFileSystemModel;
class QLabel;
class QListView;
class QStackedLayout;
class QTreeView;
class TShellItemModel;

// The items of one folder in one of four styles: large icons, list, details or
// thumbnails. The folder is read on the model's own thread; thumbnails are made on a
// worker thread.
class TShellListView : public QWidget
{
    Q_OBJECT
public:
    enum TViewStyle { vsIcon, vsList, vsReport, vsThumbnail };

    explicit TShellListView(QWidget *parent = nullptr);

    void SetViewStyle(TViewStyle Style);
    TViewStyle ViewStyle() const { return m_style; }

    void BrowseTo(const QString &Folder);
    QString Folder() const { return m_folder; }
    // Reads the folder again from the disk.
    void Refresh();
    // Whether hidden items (a name beginning with ".") show; off at first.
    void SetShowHidden(bool Show);
    // Opens the current item as a double-click does.
    void OpenCurrent();

    QAbstractItemView *CurrentView() const;
    // Both views, whichever shows.
    QList<QAbstractItemView *> Views() const;
    QFileSystemModel *Model() const { return m_files; }
    QStringList SelectedPaths() const;
    // Selects the items of Paths in the folder shown, the first one current and in view, as
    // soon as the folder's items are read; the next BrowseTo forgets them.
    void SelectItems(const QStringList &Paths);

Q_SIGNALS:
    // The user opened a folder.
    void FolderActivated(const QString &Path);
    // The folder's items have been read.
    void FolderLoaded(const QString &Path);
    // A paste or a drop here made these items.
    void ItemsTransferred(const QList<QByteArray> &Made);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFileSystemModel *NewModel();
    void ItemActivated(const QModelIndex &index);
    void ShowMenu(QAbstractItemView *view, const QPoint &pos);
    void ShowFolderMenu(QAbstractItemView *view, const QPoint &pos);
    // The folder a drop at pos goes into: a folder row, else the folder shown.
    QByteArray DropFolder(QAbstractItemView *view, const QPoint &pos) const;
    void SetRootIndex();
    void ShowPage();
    void ApplySelection();

    QFileSystemModel *m_files;
    TShellItemModel *m_proxy;
    QStackedLayout *m_stack;
    QListView *m_listView; // large icons, list and thumbnails
    QTreeView *m_detailsView;
    QLabel *m_missing; // in place of the items of a folder that is not there
    TViewStyle m_style = vsReport;
    bool m_showHidden = false;
    QString m_folder;
    QStringList m_selectionToApply;
};
