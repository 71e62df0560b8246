#pragma once

#include <QByteArray>
#include <QString>

// What became of one item sent to the trash.
struct TTrashOutcome
{
    QByteArray Path;
    bool Trashed = false;
    QString Reason; // why not, in Japanese
    // The item in the trash's files folder; empty when it cannot be told.
    QByteArray Entry;
};

// The desktop's trash (freedesktop.org), through GIO: on the home file system the user's
// own trash, on other mounts their trash folders. An item that cannot go to the trash is
// left where it is; deleting it for good is a separate, explicit step.
class TTrash
{
public:
    static TTrashOutcome MoveToTrash(const QByteArray &path);
    // The trash entry (in a trash's files folder) that holds the item device/inode trashed
    // from path: the entry's information must name path. Empty when there is none.
    static QByteArray FindEntry(const QByteArray &path, quint64 device, quint64 inode);
    // Moves the item device/inode back from the trash entry to path, never over an existing
    // item, and removes the entry's information. An empty entry is looked for with
    // FindEntry. Returns why it failed, or the empty text.
    static QString Restore(const QByteArray &entry, const QByteArray &path, quint64 device, quint64 inode);
    // Removes a file, or a folder with everything in it, without following links.
    static bool DeletePermanently(const QByteArray &path, QString *reason);
};
