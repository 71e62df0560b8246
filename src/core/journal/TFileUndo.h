#pragma once

#include "journal/TJournalBatch.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ITrashBin;
class TJournalWriter;

// Taking batches of the journal back. An undo is a batch of its own, whose rows are the
// done rows of the batch it takes back, in reverse order and reversed; the undo of an undo
// is a redo. Every row acts only on the item it names (the same device and inode); a row
// whose item is gone or is another item is skipped and reported, and nothing is ever
// moved over an existing item.
class TFileUndo
{
public:
    struct TFailure
    {
        QByteArray Path; // the item as the row found it
        QString Reason;
    };
    struct TReport
    {
        int Done = 0;
        QList<TFailure> Failures;
    };

    // Of Batches (oldest first, as TJournal gives them): the latest batch that is no undo
    // and was not taken back, which Undo takes back; null when there is none.
    static const TJournalBatch *UndoCandidate(const QList<TJournalBatch> &Batches);
    // The latest undo not taken back since the last new batch, which Redo takes back.
    static const TJournalBatch *RedoCandidate(const QList<TJournalBatch> &Batches);
    // Whether a later batch took Batch back (at least in part).
    static bool IsUndone(const QList<TJournalBatch> &Batches, const TJournalBatch &Batch);
    // What taking Batch back does, for a menu: "名前の変更 (120 個)"; as a redo, the kind
    // of the batch the undo took back.
    static QString Caption(const TJournalBatch &Batch, bool Redo);

    // Whether every item the batch moved is still where, and what, the batch left it.
    static bool StillAsLeft(const TJournalBatch &Batch);

    // The batch that takes Batch back. A row without its outcome (the program ended
    // half-way) counts as done when its item is where the row would have put it.
    static TJournalBatch PlanUndo(const TJournalBatch &Batch);
    // Carries out Plan row by row, writing each outcome to Writer (when there is one).
    // Trash is needed for trash and restore rows.
    static TReport Run(const TJournalBatch &Plan, TJournalWriter *Writer, ITrashBin *Trash);

    // The reason of a row whose item was replaced after the batch.
    static QString ReplacedText();
};
