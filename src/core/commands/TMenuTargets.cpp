/*
 * Works out what a context menu acts on from exact byte paths: For splits several paths into a
 * base folder and names relative to it, while ItemsFor and ItemsIn return only paths that lstat
 * still finds, ItemsFor expanding a wildcard name by listing its folder.
 */
#include "commands/TMenuTargets.h"

#include "paths/FileNameParts.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

using FileNameParts::Folder;

namespace {

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    // A name that is already an absolute path is returned unchanged.
    if (name.startsWith('/'))
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool isPattern(const QByteArray &name)
{
    return name.contains('*') || name.contains('?') || name.contains('[');
}

// Every entry of `folder` whose name matches the pattern, in listing order.
QList<QByteArray> matches(const QByteArray &folder, const QByteArray &pattern)
{
    QList<QByteArray> found;
    // An empty folder is read as "/".
    DIR *dir = ::opendir(folder.isEmpty() ? "/" : folder.constData());
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // With flags 0 a leading dot is not special, so "*" also matches hidden entries; "." and
        // ".." are always left out.
        if (name != "." && name != ".." && ::fnmatch(pattern.constData(), entry->d_name, 0) == 0)
            found << joined(folder, name);
    }
    ::closedir(dir);
    return found;
}

} // namespace

TMenuTargets TMenuTargets::For(const QList<QByteArray> &paths, const QByteArray &currentFolder)
{
    TMenuTargets targets;
    if (paths.isEmpty())
        return targets;
    targets.BaseFolder = Folder(paths.first());
    for (const QByteArray &path : paths) {
        // One path in another folder is enough to fall back to currentFolder.
        if (Folder(path) != targets.BaseFolder) {
            targets.BaseFolder = currentFolder;
            break;
        }
    }
    // Trailing slashes are chopped, but a lone "/" is kept.
    while (targets.BaseFolder.size() > 1 && targets.BaseFolder.endsWith('/'))
        targets.BaseFolder.chop(1);

    const QByteArray prefix = targets.BaseFolder.endsWith('/') ? targets.BaseFolder : targets.BaseFolder + '/';
    for (const QByteArray &path : paths)
        targets.Names << (path.startsWith(prefix) ? path.mid(prefix.size()) : path);
    return targets;
}

QList<QByteArray> TMenuTargets::ItemsFor(const QByteArray &path, TNameMatch match)
{
    const QByteArray name = FileNameParts::FileName(path);
    // With Exact, or a name without pattern characters, only the path itself is checked.
    if (match == TNameMatch::Wildcard && isPattern(name))
        return matches(Folder(path), name);
    return exists(path) ? QList<QByteArray>{path} : QList<QByteArray>{};
}

QList<QByteArray> TMenuTargets::ItemsIn(const QByteArray &folder, const QList<QByteArray> &names)
{
    QList<QByteArray> items;
    for (const QByteArray &name : names) {
        const QByteArray path = joined(folder, name);
        if (exists(path))
            items << path;
    }
    return items;
}
