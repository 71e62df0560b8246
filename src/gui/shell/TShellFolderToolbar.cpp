/*
 * Keeps a bar of folder buttons made from local folders dropped on it. Each action holds its
 * cleaned path as data. Folders reads that data back to refuse duplicates, and the context menu
 * passes it to the item menu. UpdateHeight runs after every change to the actions, so the bar
 * shrinks to a thin strip when empty and opens up once a button exists.
 */
#include "TShellFolderToolbar.h"

#include "commands/TItemMenu.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Empty, the bar keeps a thin strip so that folders can still be dropped on it.
constexpr int EmptyHeight = 2;

} // namespace

TShellFolderToolbar::TShellFolderToolbar(QWidget *parent) : QToolBar(parent)
{
    setAcceptDrops(true);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TShellFolderToolbar::ShowMenu);
    // With no actions yet, this sets the bar to the thin strip.
    UpdateHeight();
}

void TShellFolderToolbar::AddFolder(const QString &Path)
{
    // Cleaning makes "/a/b/" and "/a/b" one path, so the duplicate check below catches both.
    const QString path = QDir::cleanPath(Path);
    if (Folders().contains(path))
        return;
    // fileName() of "/" is empty, so the root shows its own path as the caption.
    const QString name = path == QLatin1String("/") ? path : QFileInfo(path).fileName();
    QAction *action = addAction(QIcon::fromTheme(QStringLiteral("folder")), name);
    action->setData(path);
    action->setToolTip(path);
    // The path is captured by value, so each button reports its own folder.
    connect(action, &QAction::triggered, this, [this, path] { Q_EMIT FolderClicked(path); });
    UpdateHeight();
}

QStringList TShellFolderToolbar::Folders() const
{
    QStringList folders;
    for (const QAction *action : actions())
        folders << action->data().toString();
    return folders;
}

void TShellFolderToolbar::UpdateHeight()
{
    setMaximumHeight(actions().isEmpty() ? EmptyHeight : QWIDGETSIZE_MAX);
}

QStringList TShellFolderToolbar::DroppedFolders(const QMimeData *data)
{
    QStringList folders;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
            folders << url.toLocalFile();
    }
    return folders;
}

void TShellFolderToolbar::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags with at least one local folder are taken; others leave the bar without a drop.
    if (!DroppedFolders(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TShellFolderToolbar::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt sends move events only after an accepted enter, so the folder check is not repeated here.
    event->acceptProposedAction();
}

void TShellFolderToolbar::dropEvent(QDropEvent *event)
{
    const QStringList folders = DroppedFolders(event->mimeData());
    for (const QString &folder : folders)
        AddFolder(folder);
    // Folders already on the bar are skipped by AddFolder, but the drop is still accepted.
    if (!folders.isEmpty())
        event->acceptProposedAction();
}

void TShellFolderToolbar::ShowMenu(const QPoint &pos)
{
    const QAction *action = actionAt(pos);
    // A right-click beside the buttons shows no menu.
    if (!action)
        return;
    // The item menu takes encoded byte paths, so the button's path is turned back into file-system
    // bytes.
    TItemMenu menu({QFile::encodeName(action->data().toString())}, this);
    bool rename = false;
    menu.Run(mapToGlobal(pos), rename);
}
