#pragma once

#include <QByteArray>
#include <QString>

// One row of the wizard's rename table: a file and the name it is to get.
struct TRenameRow
{
    int LineNo = 0;
    QString PathName;
    QByteArray ExactPath; // the path as it is on disk
    QString FileName;
    QString NewFileName; // name only, extension included
    QString Ext;         // kept for the table's layout; never filled
    bool OkNg = false;   // true: the new name collides or is unusable, the row blocks execution

    // The new name begins with "." where the old one did not: the file will be hidden.
    bool HidesFile() const { return NewFileName.startsWith(u'.') && !FileName.startsWith(u'.'); }
};
