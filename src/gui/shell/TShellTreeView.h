#pragma once

#include <QTreeWidget>

class QDir;
class QFileSystemWatcher;

// The folder tree. Its top nodes are the places a user starts from (home, desktop, the
// file system and the mounted volumes), or one given folder. Sub-folders are read when a
// node opens, and follow the changes on the disk from then on.
class TShellTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TShellTreeView(QWidget *parent = nullptr);

    void RootAtPlaces();
    // Shows Folder as the only top node and nothing above it.
    void RootAtFolder(const QString &Folder);
    bool IsRootedAtFolder() const { return m_rootedAtFolder; }
    QStringList TopFolders() const;

    // Closes the path of the folder selected so far, then opens the nodes down to Path
    // and selects it. Nothing is selected when Path lies outside the tree.
    void BrowseTo(const QString &Path);
    QString SelectedPath() const;
    // Whether hidden folders (a name beginning with ".") show; off at first. The folder
    // selected, and the path down to it, show either way.
    void SetShowHidden(bool Show);

public Q_SLOTS:
    // Reads the mounted volumes again.
    void RefreshPlaces();

Q_SIGNALS:
    // The user selected a folder.
    void FolderSelected(const QString &Path);
    // A paste or a drop onto a folder made these.
    void ItemsTransferred(const QList<QByteArray> &Made);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static QTreeWidgetItem *NewFolderItem(const QString &path, const QString &name, const QIcon &icon);
    QTreeWidgetItem *AddFolderItem(QTreeWidgetItem *parent, const QString &path,
                                   const QString &name, const QIcon &icon);
    void AddPlace(const QString &path, const QString &name, const QString &iconName);
    void Populate(QTreeWidgetItem *item);
    QTreeWidgetItem *TopItemFor(const QString &path) const;
    void ShowMenu(const QPoint &pos);
    void RenameEdited(QTreeWidgetItem *item);
    // The items of a drag that may go into the folder at pos; none where nothing may go.
    QList<QByteArray> DroppableAt(const QDropEvent *event, QByteArray &folder) const;
    // Brings the read nodes of Path in line with the folders there now.
    void FolderContentChanged(const QString &path);
    QStringList SubFolderNames(const QDir &dir) const;

    bool m_rootedAtFolder = false;
    bool m_showHidden = false;
    bool m_browsing = false;
    QTreeWidgetItem *m_renaming = nullptr;
    QFileSystemWatcher *m_mountWatcher;
    QFileSystemWatcher *m_folderWatcher; // the folders whose nodes have been read
};
