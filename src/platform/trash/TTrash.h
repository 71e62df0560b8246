#pragma once

#include <QByteArray>
#include <QString>

// What became of one item sent to the trash.
struct TTrashOutcome
{
    QByteArray Path;
    bool Trashed = false;
    QString Reason; // why not, in Japanese
};

// The desktop's trash (freedesktop.org), through GIO: on the home file system the user's
// own trash, on other mounts their trash folders. An item that cannot go to the trash is
// left where it is; deleting it for good is a separate, explicit step.
class TTrash
{
public:
    static TTrashOutcome MoveToTrash(const QByteArray &path);
    // Removes a file, or a folder with everything in it, without following links.
    static bool DeletePermanently(const QByteArray &path, QString *reason);
};
