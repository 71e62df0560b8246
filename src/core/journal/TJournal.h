#pragma once

#include "journal/TJournalBatch.h"

#include <QList>
#include <QString>

#include <memory>

class TJournalWriter;

// The journal of what the program did to files: every rename batch and every move to and
// from the trash, so that a batch can be taken back. It lives in the user's state folder
// ($XDG_STATE_HOME/dorn, by default ~/.local/state/dorn) as one JSON object a line,
// appended only: a batch's plan first, then an outcome line per row as it happens, then
// an end line. Names and paths are their bytes on disk in base64. A line that does not
// read (the torn end of a crash) is passed over. The last KeptBatches batches are kept.
//
// Several running programs may share the file: every append holds a lock on it, and the
// file is replaced only under that lock.
class TJournal
{
public:
    static constexpr int KeptBatches = 100;

    explicit TJournal(QString FilePath = DefaultFilePath());

    static QString DefaultFilePath();
    const QString &FilePath() const { return FFilePath; }
    QString Folder() const;

    // Gives Plan its id and time, the items their device and inode where the plan has
    // none, and writes it to the disk (synced) before the batch may start. Null, and the
    // reason in Error, when the journal cannot be written.
    std::unique_ptr<TJournalWriter> Begin(TJournalBatch &Plan, QString *Error);

    // Every batch in the file, oldest first, with the outcomes that were written.
    QList<TJournalBatch> Batches() const;

private:
    QString FFilePath;
};
