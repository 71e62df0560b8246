#pragma once

#include "journal/ITrashBin.h"

// The desktop's trash for an undo, through TTrash.
class TTrashBin : public ITrashBin
{
public:
    QByteArray MoveToTrash(const QByteArray &Path, QString *Reason) override;
    QString Restore(const QByteArray &Entry, const QByteArray &Path, quint64 Device, quint64 Inode) override;
};
