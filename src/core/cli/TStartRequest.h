#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the window shows when it starts, or when another program asks it to show
// something: a folder, the items in it to select, and a sentence for each location that
// names nothing or cannot be shown.
struct TStartRequest
{
    // How a location is shown: Open opens a folder, and opens the folder of anything else
    // with that item selected; Select selects every location, a folder too, in its folder.
    enum TMode { Open, Select };

    // Not an aggregate: a braced path names a location, never a request's folder.
    TStartRequest() = default;

    // Empty: the start places (the home folder first).
    QString Folder;
    // The folder tree starts at Folder: the first location named something that is shown.
    bool RootAtFolder = false;
    // Paths of items in Folder.
    QStringList Items;
    QStringList Problems;

    // Locations are paths (absolute, or relative to WorkingFolder) or file:// URIs, as
    // bytes: a name on Linux may be any bytes, and a URI carries them percent-encoded.
    // The first location that can be shown decides the folder; items of the others are
    // selected when they are in that folder. When none can be shown, the folder shown is
    // the nearest one above the first of them that exists and reads as text.
    static TStartRequest For(const QList<QByteArray> &Locations, TMode Mode, const QByteArray &WorkingFolder);
    // The same for locations given as text (URIs, or paths whose names are text).
    static TStartRequest For(const QStringList &Locations, TMode Mode, const QString &WorkingFolder);
};
