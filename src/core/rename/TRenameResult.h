#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the execution did with one row of the rename table.
struct TRenameResult
{
    enum class TOutcome {
        Renamed,   // the file has its new name
        Unchanged, // the new name equals the old one: nothing to do
        Failed,    // the file keeps its old name; Reason says why
    };

    int LineNo = 0;
    QString PathName;    // the path before the execution
    QByteArray ExactPath; // the same, as it was on disk
    QString NewFileName;
    TOutcome Outcome = TOutcome::Unchanged;
    QString Reason;      // Japanese, for the user; empty unless Failed
};

using TRenameResults = QList<TRenameResult>;
