#pragma once

#include <QByteArray>
#include <QList>

class QMimeData;

// Items on the clipboard or in a drag, in the forms other programs of the desktop take:
// a list of file URIs, the paths as text, and the file managers' copy-or-cut marker.
class TItemMimeData
{
public:
    static QMimeData *Create(const QList<QByteArray> &paths, bool cut = false);
    // The items of a drop or a paste, as native paths; entries that are not local files
    // are left out.
    static QList<QByteArray> Paths(const QMimeData *data);
    // Whether the items were cut (to be moved by the paste), as GNOME's and KDE's file
    // managers mark them.
    static bool IsCut(const QMimeData *data);
};
