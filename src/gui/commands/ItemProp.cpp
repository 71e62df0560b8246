#include "commands/ItemProp.h"

#include "commands/TItemMenu.h"
#include "paths/FileNameParts.h"

#include <QGuiApplication>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    if (name.startsWith('/'))
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Every entry of `folder` whose name matches the pattern, in listing order.
QList<QByteArray> matches(const QByteArray &folder, const QByteArray &pattern)
{
    QList<QByteArray> found;
    DIR *dir = ::opendir(folder.isEmpty() ? "/" : folder.constData());
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != ".." && ::fnmatch(pattern.constData(), entry->d_name, 0) == 0)
            found << joined(folder, name);
    }
    ::closedir(dir);
    return found;
}

bool showMenu(const QList<QByteArray> &paths, QWidget *owner, const QPoint &pos, bool &rename)
{
    if (paths.isEmpty())
        return false;
    TItemMenu menu(paths, owner);
    return menu.Run(pos, rename);
}

// Shows the wait cursor while the menu is being built; the user's own cursor is back
// before the menu shows and after every call.
class TWaitCursor
{
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { release(); }
    void release()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

} // namespace

bool ItemProp::ShowItemContextMenu(const QByteArray &Path, QWidget *Owner, const QPoint &Pos, bool &Rename)
{
    Rename = false;
    TWaitCursor cursor;
    const QByteArray folder = FileNameParts::Folder(Path);
    const QByteArray name = FileNameParts::FileName(Path);
    QList<QByteArray> paths;
    if (name.contains('*') || name.contains('?'))
        paths = matches(folder, name);
    else if (exists(Path))
        paths << Path;
    cursor.release();
    return showMenu(paths, Owner, Pos, Rename);
}

bool ItemProp::ShowFolderItemsContextMenu(const QByteArray &Folder, const QList<QByteArray> &Names,
                                          QWidget *Owner, const QPoint &Pos, bool &Rename)
{
    Rename = false;
    TWaitCursor cursor;
    QList<QByteArray> paths;
    for (const QByteArray &name : Names) {
        const QByteArray path = joined(Folder, name);
        if (exists(path))
            paths << path;
    }
    cursor.release();
    return showMenu(paths, Owner, Pos, Rename);
}
