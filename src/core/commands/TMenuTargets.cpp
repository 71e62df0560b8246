#include "commands/TMenuTargets.h"

QByteArray TMenuTargets::FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray();
    return path.left(slash == 0 ? 1 : slash);
}

TMenuTargets TMenuTargets::For(const QList<QByteArray> &paths, const QByteArray &currentFolder)
{
    TMenuTargets targets;
    if (paths.isEmpty())
        return targets;
    targets.BaseFolder = FolderOf(paths.first());
    for (const QByteArray &path : paths) {
        if (FolderOf(path) != targets.BaseFolder) {
            targets.BaseFolder = currentFolder;
            break;
        }
    }
    while (targets.BaseFolder.size() > 1 && targets.BaseFolder.endsWith('/'))
        targets.BaseFolder.chop(1);

    const QByteArray prefix = targets.BaseFolder.endsWith('/') ? targets.BaseFolder : targets.BaseFolder + '/';
    for (const QByteArray &path : paths)
        targets.Names << (path.startsWith(prefix) ? path.mid(prefix.size()) : path);
    return targets;
}
