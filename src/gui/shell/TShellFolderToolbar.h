#pragma once

#include <QToolBar>

class QMimeData;

// A bar of folder buttons: folders dropped on it become buttons that lead there. The
// buttons last until the program ends.
class TShellFolderToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit TShellFolderToolbar(QWidget *parent = nullptr);

    void AddFolder(const QString &Path);
    QStringList Folders() const;
    // The local folders among dropped items.
    static QStringList DroppedFolders(const QMimeData *data);

Q_SIGNALS:
    void FolderClicked(const QString &Path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void ShowMenu(const QPoint &pos);
    void UpdateHeight();
};
