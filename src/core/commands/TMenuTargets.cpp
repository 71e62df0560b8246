#include "commands/TMenuTargets.h"

#include "paths/FileNameParts.h"

using FileNameParts::Folder;

TMenuTargets TMenuTargets::For(const QList<QByteArray> &paths, const QByteArray &currentFolder)
{
    TMenuTargets targets;
    if (paths.isEmpty())
        return targets;
    targets.BaseFolder = Folder(paths.first());
    for (const QByteArray &path : paths) {
        if (Folder(path) != targets.BaseFolder) {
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
