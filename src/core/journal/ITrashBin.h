#pragma once

#include <QByteArray>
#include <QString>

// The desktop's trash as an undo needs it; the platform layer gives the real one.
class ITrashBin
{
public:
    virtual ~ITrashBin() = default;
    // Moves Path to the trash; returns the entry it became (its path in the trash's files
    // folder), or the empty array and Reason. An item that went to the trash but whose
    // entry cannot be told gives the empty array and an empty Reason.
    virtual QByteArray MoveToTrash(const QByteArray &Path, QString *Reason) = 0;
    // Moves the item Device/Inode from the trash entry Entry back to Path, never over an
    // existing item, and drops the entry's information file. An empty Entry is looked for
    // by Path and the item's device and inode. Returns the reason it failed, or empty.
    virtual QString Restore(const QByteArray &Entry, const QByteArray &Path, quint64 Device, quint64 Inode) = 0;
};
