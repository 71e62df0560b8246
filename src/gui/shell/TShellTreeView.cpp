/*
 * Shows a tree of folders in a QTreeWidget, rooted either at a list of places (home, desktop, file
 * system, mounted volumes and network locations) or at one folder. Each item keeps its path under
 * PathRole and, under PopulatedRole, whether its sub-folders have been read. Sub-folders are read
 * only when a node is first expanded, and each folder read is watched so FolderContentChanged can
 * add and remove children in place. A second watcher on the mount folders rebuilds the places as
 * volumes come and go. m_browsing holds back FolderSelected while the code itself moves the
 * current item, and m_renaming marks the one item whose edit is a rename.
 */
#include "TShellTreeView.h"

#include "commands/TItemMenu.h"
#include "commands/TransferItems.h"
#include "menu/TItemMimeData.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidgetItemIterator>
#include <QMessageBox>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace {

// Item data roles: the folder's full path, and whether its sub-folders have been read.
constexpr int PathRole = Qt::UserRole;
constexpr int PopulatedRole = Qt::UserRole + 1;

// The per-user runtime folder built from the numeric user id, so uid 1000 gives /run/user/1000.
QString userRuntimeFolder()
{
    return QStringLiteral("/run/user/%1").arg(::getuid());
}

// The folders under which mounted volumes and network locations appear.
QStringList mountFolders()
{
    // Each user's volumes appear under their name in /media or /run/media, and network locations
    // appear under gvfs in the runtime folder.
    const QString user = qEnvironmentVariable("USER");
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user,
            userRuntimeFolder() + QStringLiteral("/gvfs")};
}

// "smb-share:server=srv,share=docs" reads as "docs (srv)".
QString networkLocationName(const QString &entry)
{
    // Without a colon, or without a server or host pair, the entry shows as it is.
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return entry;
    QString server;
    QString share;
    // The pairs after the colon are read in any order, and a later server or share pair replaces
    // an earlier one. The share is percent-decoded, so share=my%20docs reads as my docs.
    for (const QString &pair : entry.mid(colon + 1).split(QLatin1Char(','))) {
        if (pair.startsWith(QLatin1String("server=")) || pair.startsWith(QLatin1String("host=")))
            server = pair.section(QLatin1Char('='), 1);
        else if (pair.startsWith(QLatin1String("share=")) || pair.startsWith(QLatin1String("prefix=")))
            share = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
    }
    if (server.isEmpty())
        return entry;
    // A server with no share shows as the server alone.
    return share.isEmpty() ? server : QStringLiteral("%1 (%2)").arg(share, server);
}

// Tells whether path is top or inside it, matched at whole steps: /home/a is below /home, but
// /homework is not. A top of / takes every absolute path, because top plus a slash would give //.
bool isBelow(const QString &path, const QString &top)
{
    if (top == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == top || path.startsWith(top + QLatin1Char('/'));
}

} // namespace

// Two watchers: one on the folders where mounts appear, and one on the folders whose sub-folders
// are listed.
TShellTreeView::TShellTreeView(QWidget *parent)
    : QTreeWidget(parent),
      m_mountWatcher(new QFileSystemWatcher(this)),
      m_folderWatcher(new QFileSystemWatcher(this))
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("フォルダ")});
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);

    // Sub-folders are read on first expansion.
    connect(this, &QTreeWidget::itemExpanded, this, &TShellTreeView::Populate);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // FolderSelected comes only from the user's moves, never while m_browsing is set by code
        // that rebuilds or browses.
        if (!m_browsing && item)
            Q_EMIT FolderSelected(item->data(0, PathRole).toString());
    });
    connect(this, &QWidget::customContextMenuRequested, this, &TShellTreeView::ShowMenu);
    // itemChanged fires for any change to any item, data included, and RenameEdited acts only on
    // m_renaming.
    connect(this, &QTreeWidget::itemChanged, this, &TShellTreeView::RenameEdited);
    connect(m_mountWatcher, &QFileSystemWatcher::directoryChanged, this,
            &TShellTreeView::RefreshPlaces);
    connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &TShellTreeView::FolderContentChanged);
}

// Makes an item that is not yet in the tree. AddFolderItem appends it, and FolderContentChanged
// inserts it at a chosen place.
QTreeWidgetItem *TShellTreeView::NewFolderItem(const QString &path, const QString &name,
                                               const QIcon &icon)
{
    auto *item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, PathRole, path);
    item->setIcon(0, icon);
    item->setToolTip(0, path);
    // Whether a folder has sub-folders is known once it is read.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

QTreeWidgetItem *TShellTreeView::AddFolderItem(QTreeWidgetItem *parent, const QString &path,
                                               const QString &name, const QIcon &icon)
{
    QTreeWidgetItem *item = NewFolderItem(path, name, icon);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void TShellTreeView::AddPlace(const QString &path, const QString &name, const QString &iconName)
{
    // A theme without the place's icon gives the plain folder icon.
    AddFolderItem(nullptr, path, name, QIcon::fromTheme(iconName, QIcon::fromTheme(QStringLiteral("folder"))));
}

void TShellTreeView::RootAtPlaces()
{
    // Cleared before RefreshPlaces, which does nothing while the tree is rooted at a folder.
    m_rootedAtFolder = false;
    RefreshPlaces();
}

void TShellTreeView::RefreshPlaces()
{
    if (m_rootedAtFolder)
        return;
    struct TPlace
    {
        QString Path, Name, IconName;
    };
    QList<TPlace> places;
    const QString home = QDir::homePath();
    places.append({home, QStringLiteral("ホーム"), QStringLiteral("user-home")});
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The desktop shows only when it is a folder of its own and not the home folder.
    if (desktop != home && QFileInfo(desktop).isDir())
        places.append({desktop, QStringLiteral("デスクトップ"), QStringLiteral("user-desktop")});
    places.append({QStringLiteral("/"), QStringLiteral("ファイルシステム"), QStringLiteral("drive-harddisk")});

    // Every watched path is dropped and set again below. A parent watched while its mount folder
    // was missing therefore stops being watched once that folder exists.
    const QStringList watched = m_mountWatcher->directories();
    if (!watched.isEmpty())
        m_mountWatcher->removePaths(watched);
    for (const QString &folder : mountFolders()) {
        QDir dir(folder);
        if (!dir.exists()) {
            // Made with the first mount: its parent tells when.
            const QString parent = QFileInfo(folder).path();
            if (QFileInfo(parent).isDir())
                m_mountWatcher->addPath(parent);
            continue;
        }
        m_mountWatcher->addPath(folder);
        // Only the gvfs folder holds network locations, and its entry names are turned into "share
        // (server)".
        const bool network = folder.endsWith(QLatin1String("/gvfs"));
        for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            places.append({dir.filePath(entry), network ? networkLocationName(entry) : entry,
                           network ? QStringLiteral("folder-remote") : QStringLiteral("drive-removable-media")});
        }
    }

    // Unchanged places keep the nodes the user opened.
    QStringList paths;
    for (const TPlace &place : places)
        paths << place.Path;
    // Compared by path and in order with the top items. A change in names or icons alone does not
    // rebuild.
    if (paths == TopFolders())
        return;

    // The selected path is kept across clear and browsed to again, which reopens the nodes down to
    // it. m_browsing keeps the current-item changes of clear from reaching FolderSelected.
    const QString selected = SelectedPath();
    m_browsing = true;
    // clear deletes every item, so m_renaming is let go first rather than left pointing at a
    // deleted item.
    m_renaming = nullptr;
    clear();
    for (const TPlace &place : places)
        AddPlace(place.Path, place.Name, place.IconName);
    m_browsing = false;
    if (!selected.isEmpty())
        BrowseTo(selected);
}

void TShellTreeView::RootAtFolder(const QString &Folder)
{
    // Set first so mount changes leave this tree alone. The single top item is named by the last
    // step of the path, or / for the root, and expanding it sends itemExpanded, which reads its
    // sub-folders.
    m_rootedAtFolder = true;
    m_browsing = true;
    m_renaming = nullptr;
    clear();
    const QString folder = QDir::cleanPath(Folder);
    const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
    AddFolderItem(nullptr, folder, name, QIcon::fromTheme(QStringLiteral("folder")))->setExpanded(true);
    m_browsing = false;
}

QStringList TShellTreeView::TopFolders() const
{
    QStringList folders;
    for (int i = 0; i < topLevelItemCount(); ++i)
        folders << topLevelItem(i)->data(0, PathRole).toString();
    return folders;
}

void TShellTreeView::Populate(QTreeWidgetItem *item)
{
    // PopulatedRole is set before the reading, so a later expansion adds nothing twice.
    if (item->data(0, PopulatedRole).toBool())
        return;
    item->setData(0, PopulatedRole, true);
    const QDir dir(item->data(0, PathRole).toString());
    const QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
    const QStringList names = SubFolderNames(dir);
    for (const QString &name : names)
        AddFolderItem(item, dir.filePath(name), name, icon);
    // Once read, the expand sign shows only when there are children.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Two nodes of one folder, such as under Home and under /, share this path, and
    // FolderContentChanged updates every read node of it.
    m_folderWatcher->addPath(dir.path());
}

QStringList TShellTreeView::SubFolderNames(const QDir &dir) const
{
    // Folders only, sorted by name ignoring case and in the locale's order. FolderContentChanged
    // inserts new nodes by a matching comparison.
    const QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot;
    return dir.entryList(m_showHidden ? filter | QDir::Hidden : filter,
                         QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

void TShellTreeView::SetShowHidden(bool Show)
{
    if (Show == m_showHidden)
        return;
    m_showHidden = Show;
    // Every read node's folder is read again with the new filter. A folder read under two nodes is
    // read once, since FolderContentChanged covers every node of a path.
    QStringList read;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->data(0, PopulatedRole).toBool())
            read << (*it)->data(0, PathRole).toString();
    }
    read.removeDuplicates();
    for (const QString &path : std::as_const(read))
        FolderContentChanged(path);
}

// Brings each read node of path in line with the folder's sub-folders as they are now listed.
// Unchanged children are kept, along with whatever they have open.
void TShellTreeView::FolderContentChanged(const QString &path)
{
    const QDir dir(path);
    const QStringList names = SubFolderNames(dir);
    // The path down to the selected folder stays, hidden or not: the user went there.
    QSet<const QTreeWidgetItem *> selectedPath;
    // The current item and all its parents.
    for (const QTreeWidgetItem *up = currentItem(); up; up = up->parent())
        selectedPath.insert(up);
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // Unread nodes are left alone because they read the folder when expanded.
        if ((*it)->data(0, PathRole).toString() == path && (*it)->data(0, PopulatedRole).toBool())
            nodes << *it;
    }
    const bool wasBrowsing = m_browsing;
    // Taking the current item away would move the current item, and m_browsing keeps that from
    // sending FolderSelected.
    m_browsing = true;
    for (QTreeWidgetItem *node : nodes) {
        // Walks backwards, so taking a child does not shift the ones still to check.
        for (int i = node->childCount() - 1; i >= 0; --i) {
            const QString name = node->child(i)->text(0);
            // A child stays if it is listed, or if it lies on the way to the selected folder and
            // is still a folder there, such as a hidden one.
            if (names.contains(name) || (selectedPath.contains(node->child(i)) && QFileInfo(dir.filePath(name)).isDir()))
                continue;
            QTreeWidgetItem *gone = node->takeChild(i);
            // If the renamed item is the child taken or lies below it, m_renaming is cleared
            // before the delete.
            for (QTreeWidgetItem *up = m_renaming; up; up = up->parent()) {
                if (up == gone)
                    m_renaming = nullptr;
            }
            delete gone;
        }
        // A node added out of order (a folder the user went to before it was listed) stays
        // where it is, and only once.
        QSet<QString> present;
        for (int i = 0; i < node->childCount(); ++i)
            present.insert(node->child(i)->text(0));
        // at walks the children in step with names. With children [a, c] and names [a, b, c]: a
        // matches and at becomes 1, b is inserted before c at 1 and at becomes 2, then c matches
        // at 2.
        int at = 0;
        for (const QString &name : names) {
            if (present.contains(name)) {
                if (at < node->childCount() && node->child(at)->text(0) == name)
                    ++at;
                continue;
            }
            // Skips the children that sort before name, ignoring case and in the locale's order.
            while (at < node->childCount()
                   && QString::localeAwareCompare(node->child(at)->text(0).toLower(), name.toLower()) < 0)
                ++at;
            node->insertChild(at++, NewFolderItem(dir.filePath(name), name,
                                                  QIcon::fromTheme(QStringLiteral("folder"))));
        }
    }
    // Put back as it was, so a call made while m_browsing was set leaves it set.
    m_browsing = wasBrowsing;
}

QTreeWidgetItem *TShellTreeView::TopItemFor(const QString &path) const
{
    // The top item holding path with the longest path wins: /home/u/Desktop/x lies below /,
    // /home/u and the desktop item, and the desktop item is chosen. The result is null when no top
    // item holds the path, as for a path outside the folder of RootAtFolder.
    QTreeWidgetItem *best = nullptr;
    qsizetype bestLength = -1;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        const QString top = item->data(0, PathRole).toString();
        if (isBelow(path, top) && top.size() > bestLength) {
            best = item;
            bestLength = top.size();
        }
    }
    return best;
}

void TShellTreeView::BrowseTo(const QString &Path)
{
    const QString path = QDir::cleanPath(Path);
    m_browsing = true;
    // The nodes opened for the former current item are closed first, so only the way to the new
    // one stays open.
    for (QTreeWidgetItem *old = currentItem(); old; old = old->parent())
        old->setExpanded(false);

    QTreeWidgetItem *item = TopItemFor(path);
    if (item) {
        const QString top = item->data(0, PathRole).toString();
        // The steps below the top item's path: top /home/u with path /home/u/a/b gives a and b,
        // and the top item itself gives none.
        const QStringList parts = path.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            Populate(item);
            item->setExpanded(true);
            QTreeWidgetItem *child = nullptr;
            for (int i = 0; i < item->childCount() && !child; ++i) {
                if (item->child(i)->text(0) == part)
                    child = item->child(i);
            }
            if (!child) // a hidden folder, or one made since the node was read
                child = AddFolderItem(item, QDir(item->data(0, PathRole).toString()).filePath(part),
                                      part, QIcon::fromTheme(QStringLiteral("folder")));
            item = child;
        }
    }
    // When no top item holds the path, item is null and the tree is left with no current item.
    setCurrentItem(item);
    if (item)
        scrollToItem(item);
    else
        clearSelection();
    m_browsing = false;
}

QString TShellTreeView::SelectedPath() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->data(0, PathRole).toString() : QString();
}

void TShellTreeView::ShowMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = itemAt(pos);
    if (!item)
        return;
    // The menu acts on the clicked folder alone, which is made current first and so sends
    // FolderSelected.
    setCurrentItem(item);
    TItemMenu menu({QFile::encodeName(item->data(0, PathRole).toString())}, this);
    bool rename = false;
    menu.Run(viewport()->mapToGlobal(pos), rename);
    // Only a folder with a parent in the tree is renamed, never a top item. The item is editable
    // only for this edit, and RenameEdited takes that flag off.
    if (rename && item->parent()) {
        m_renaming = item;
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        editItem(item);
    }
    if (!menu.Pasted().isEmpty())
        Q_EMIT ItemsTransferred(menu.Pasted());
}

void TShellTreeView::RenameEdited(QTreeWidgetItem *item)
{
    // Runs for every itemChanged but takes only the item ShowMenu set up. m_renaming is cleared
    // first so the changes made below do not come back here as a rename.
    if (item != m_renaming)
        return;
    m_renaming = nullptr;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString oldPath = item->data(0, PathRole).toString();
    const QFileInfo old(oldPath);
    const QString newName = item->text(0).trimmed();
    // Spaces at either end are dropped. An unchanged name, as when the edit is left as it was,
    // does nothing.
    if (newName == old.fileName())
        return;
    const QString newPath = old.dir().filePath(newName);
    QString error;
    // Empty names, names with a slash, . and .. are refused, and so is a name already taken in the
    // same parent, before the rename is tried.
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')) || newName == QLatin1String(".")
        || newName == QLatin1String(".."))
        error = QStringLiteral("フォルダ名「%1」は使えません。").arg(newName);
    else if (QFileInfo::exists(newPath))
        error = QStringLiteral("「%1」は既にあります。").arg(newName);
    else if (!old.dir().rename(old.fileName(), newName))
        error = QStringLiteral("「%1」の名前を変更できませんでした。").arg(old.fileName());
    if (!error.isEmpty()) {
        // Putting back the old text would send itemChanged again, so signals are blocked while it
        // is done.
        const QSignalBlocker blocker(this);
        item->setText(0, old.fileName());
        QMessageBox::warning(this, QStringLiteral("名前の変更"), error);
        return;
    }
    // The sub-folders are read again under the new name.
    item->setData(0, PathRole, newPath);
    item->setToolTip(0, newPath);
    // The children hold paths under the old name, so all of them go and are read again at the next
    // expansion.
    qDeleteAll(item->takeChildren());
    item->setData(0, PopulatedRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // The owner learns the new path of the current folder.
    if (item == currentItem())
        Q_EMIT FolderSelected(newPath);
}

QList<QByteArray> TShellTreeView::DroppableAt(const QDropEvent *event, QByteArray &folder) const
{
    // Only a folder row can take a drop. Off every row the folder comes back empty, and so does
    // the list.
    const QTreeWidgetItem *item = itemAt(event->position().toPoint());
    folder = item ? QFile::encodeName(item->data(0, PathRole).toString()) : QByteArray();
    return folder.isEmpty() ? QList<QByteArray>() : DroppableItems(event->mimeData(), folder);
}

void TShellTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Taken for any items, so that the drag can go on to a folder that takes them.
    if (TItemMimeData::Paths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TShellTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QByteArray folder;
    // Copy is asked for at each position over a row that takes the items. Elsewhere the move is
    // refused and no drop follows there.
    if (DroppableAt(event, folder).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TShellTreeView::dropEvent(QDropEvent *event)
{
    QByteArray folder;
    const QList<QByteArray> paths = DroppableAt(event, folder);
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    // The work is done here: the program the items came from must never remove them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The keys and screen point are taken now because the event is gone by the time the transfer
    // runs in a later event turn.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QPoint globalPos = viewport()->mapToGlobal(event->position().toPoint());
    QTimer::singleShot(0, this, [this, paths, modifiers, globalPos, folder] {
        const QList<QByteArray> made = DropItems(paths, modifiers, globalPos, folder, this);
        if (!made.isEmpty())
            Q_EMIT ItemsTransferred(made);
    });
}
