/*
 * Adapts TTrash to the undo's ITrashBin: MoveToTrash returns the trash entry and fills Reason only
 * on failure, and Restore passes straight through.
 */
#include "trash/TTrashBin.h"

#include "trash/TTrash.h"

QByteArray TTrashBin::MoveToTrash(const QByteArray &Path, QString *Reason)
{
    const TTrashOutcome Outcome = TTrash::MoveToTrash(Path);
    if (!Outcome.Trashed && Reason)
        *Reason = Outcome.Reason;
    return Outcome.Entry;
}

QString TTrashBin::Restore(const QByteArray &Entry, const QByteArray &Path, quint64 Device, quint64 Inode)
{
    return TTrash::Restore(Entry, Path, Device, Inode);
}
