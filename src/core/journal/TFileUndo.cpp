/*
 * Works out which journal batches can be undone or redone, and carries out an undo. TDoneRows
 * tells a batch's done rows from its recorded outcomes and from what is on disk now; StillAsLeft
 * checks that each done item is where the batch left it and that its way back is free; PlanUndo
 * turns the done rows into a reversed batch; Run executes such a plan row by row, reporting each
 * row to an optional TJournalWriter and going through ITrashBin for the trash. Undo and redo
 * candidates are found by scanning the batch list from its end.
 */
#include "journal/TFileUndo.h"

#include "errors/FileErrorText.h"
#include "journal/ITrashBin.h"
#include "journal/TJournalWriter.h"
#include "paths/FileNameParts.h"
#include "rename/TFileRenamer.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace {

using TKind = TJournalBatch::TKind;
using TOutcome = TJournalBatch::TOutcome;
using TRow = TJournalBatch::TRow;

enum class TFound { Same, Missing, Other };

// What is at Path: the row's item (the same device and inode), nothing, or another item.
TFound Look(const QByteArray &Path, const TRow &Row)
{
    struct stat Seen;
    // lstat compares a symbolic link as itself, not its target; an empty path counts as missing.
    if (Path.isEmpty() || ::lstat(Path.constData(), &Seen) != 0)
        return TFound::Missing;
    return quint64(Seen.st_dev) == Row.Device && quint64(Seen.st_ino) == Row.Inode ? TFound::Same : TFound::Other;
}

// Which rows of a batch were done: those whose outcome says so, and those without an
// outcome whose item is where the row moved it. And where each done rename left its item.
class TDoneRows
{
public:
    explicit TDoneRows(const TJournalBatch &Batch) : FBatch(Batch), FDone(Batch.Rows.size(), false)
    {
        for (qsizetype Index = 0; Index < Batch.Rows.size(); ++Index) {
            // Rows recorded done go first, so their renames are in FByOldPath before pending rows
            // are judged from disk.
            if (Batch.Rows[Index].Outcome == TOutcome::Done)
                MarkDone(Index);
        }
        // Later rows first, as they decide where an earlier row's item went on to.
        for (qsizetype Index = Batch.Rows.size() - 1; Index >= 0; --Index) {
            const TRow &Row = Batch.Rows[Index];
            // Only pending rows with a known device and inode are judged; rows with any other
            // outcome stay not done.
            if (Row.Outcome != TOutcome::Pending || !Row.HasIdentity())
                continue;
            // An item sent to the trash without its entry written has left its place.
            if (Batch.Kind == TKind::Trash ? Look(Row.Path, Row) != TFound::Same : IsAsLeft(Index))
                MarkDone(Index);
        }
    }

    bool operator[](qsizetype Index) const { return FDone[Index]; }
    bool Any() const { return FDone.contains(true); }

    // Whether the row's item is where the batch left it.
    bool IsAsLeft(qsizetype Index) const
    {
        const TRow &Row = FBatch.Rows[Index];
        if (!Row.HasIdentity())
            return false;
        switch (FBatch.Kind) {
        // A rename is looked for where later done renames moved it, a trash row at its entry, a
        // restore at its path.
        case TKind::Rename: return Look(LeftPath(Index), Row) == TFound::Same;
        case TKind::Trash: return Look(Row.Entry, Row) == TFound::Same;
        case TKind::Restore: return Look(Row.Path, Row) == TFound::Same;
        }
        return false;
    }

private:
    void MarkDone(qsizetype Index)
    {
        FDone[Index] = true;
        if (FBatch.Kind != TKind::Rename)
            return;
        QList<qsizetype> &Rows = FByOldPath[FBatch.Rows[Index].OldPath()];
        // Indices per old path stay sorted for LeftPath's binary search, as rows are marked out of
        // order: done ones ascending, then pending ones descending.
        Rows.insert(std::lower_bound(Rows.begin(), Rows.end(), Index) - Rows.begin(), Index);
    }

    // Where row Index put its item once the later done rows ran: a later rename of the
    // item itself, or of a folder above it, moves it on.
    QByteArray LeftPath(qsizetype Index) const
    {
        // Checks the path and each folder above it for a done rename after row After, takes the
        // earliest and rewrites the prefix, then goes on from that row; e.g. row 0 renames /a/x to
        // /a/y and row 2 renames /a to /b, so /a/y becomes /b/y.
        QByteArray Path = FBatch.Rows[Index].NewPath();
        for (qsizetype After = Index;;) {
            qsizetype Next = -1;
            // The climb stops after "/" or when the folder comes back empty.
            for (QByteArray Above = Path; !Above.isEmpty(); Above = FileNameParts::Folder(Above)) {
                const auto Found = FByOldPath.constFind(Above);
                if (Found != FByOldPath.constEnd()) {
                    const auto Later = std::upper_bound(Found->begin(), Found->end(), After);
                    if (Later != Found->end() && (Next < 0 || *Later < Next))
                        Next = *Later;
                }
                if (Above == "/")
                    break;
            }
            if (Next < 0)
                return Path;
            const TRow &Row = FBatch.Rows[Next];
            // The part below the renamed item is kept; it is empty when the rename was of the item
            // itself.
            Path = Row.NewPath() + Path.mid(Row.OldPath().size());
            After = Next;
        }
    }

    const TJournalBatch &FBatch;
    QList<bool> FDone;
    QHash<QByteArray, QList<qsizetype>> FByOldPath; // done renames by the path they left, in order
};

bool HasDoneRows(const TJournalBatch &Batch)
{
    // Pending rows count here too; which of them were done is decided from disk later, by
    // TDoneRows.
    return Batch.Count(TOutcome::Done) + Batch.Count(TOutcome::Pending) > 0;
}

} // namespace

QString TFileUndo::ReplacedText()
{
    return QStringLiteral("操作のあとで別の項目に置き換えられています");
}

bool TFileUndo::IsUndone(const QList<TJournalBatch> &Batches, const TJournalBatch &Batch)
{
    // Any batch in the list whose Undoes names this batch's Id and that did something marks it
    // undone.
    return std::any_of(Batches.begin(), Batches.end(), [&Batch](const TJournalBatch &Other) {
        return Other.Undoes == Batch.Id && HasDoneRows(Other);
    });
}

const TJournalBatch *TFileUndo::UndoCandidate(const QList<TJournalBatch> &Batches)
{
    // The newest forward batch that did something and is not undone; undo batches are passed over,
    // so repeated undos walk further back.
    for (auto Batch = Batches.rbegin(); Batch != Batches.rend(); ++Batch) {
        if (!Batch->Reverse && HasDoneRows(*Batch) && !IsUndone(Batches, *Batch))
            return &*Batch;
    }
    return nullptr;
}

const TJournalBatch *TFileUndo::RedoCandidate(const QList<TJournalBatch> &Batches)
{
    for (auto Batch = Batches.rbegin(); Batch != Batches.rend(); ++Batch) {
        if (!HasDoneRows(*Batch))
            continue;
        // Something new was done since: what was undone before it stays undone.
        if (Batch->Undoes.isEmpty())
            return nullptr;
        // A redo, which undoes an undo and is not marked Reverse, is passed over, as is an undo
        // already redone; the search goes on to older batches.
        if (Batch->Reverse && !IsUndone(Batches, *Batch))
            return &*Batch;
    }
    return nullptr;
}

QString TFileUndo::Caption(const TJournalBatch &Batch, bool Redo)
{
    // For a redo the undo batch is shown as its reversed kind; the count takes only rows recorded
    // done.
    const TKind Kind = Redo ? TJournalBatch::ReverseKind(Batch.Kind) : Batch.Kind;
    return QStringLiteral("%1 (%2 個)").arg(TJournalBatch::KindText(Kind)).arg(Batch.Count(TOutcome::Done));
}

bool TFileUndo::StillAsLeft(const TJournalBatch &Batch)
{
    const TDoneRows Done(Batch);
    // With no done row there is nothing to take back.
    if (!Done.Any())
        return false;
    // The identities of all done items: a way back held by one of them is freed during the undo.
    QSet<QPair<quint64, quint64>> Moved;
    for (qsizetype Index = 0; Index < Batch.Rows.size(); ++Index) {
        if (Done[Index])
            Moved.insert({Batch.Rows[Index].Device, Batch.Rows[Index].Inode});
    }
    for (qsizetype Index = 0; Index < Batch.Rows.size(); ++Index) {
        if (!Done[Index])
            continue;
        if (!Done.IsAsLeft(Index))
            return false;
        // The way back must be free, but for an item of the batch itself (a swap).
        const TRow &Row = Batch.Rows[Index];
        // A restore has no way back to check, as its undo sends the item to the trash.
        const QByteArray Back = Batch.Kind == TKind::Rename  ? Row.OldPath()
                                : Batch.Kind == TKind::Trash ? Row.Path
                                                             : QByteArray();
        struct stat Info;
        // A way back that lstat cannot see is free; any item there outside the batch blocks the
        // undo.
        if (!Back.isEmpty() && ::lstat(Back.constData(), &Info) == 0
            && !Moved.contains({quint64(Info.st_dev), quint64(Info.st_ino)}))
            return false;
    }
    return true;
}

TJournalBatch TFileUndo::PlanUndo(const TJournalBatch &Batch)
{
    TJournalBatch Plan;
    Plan.Kind = TJournalBatch::ReverseKind(Batch.Kind);
    Plan.Undoes = Batch.Id;
    // Reverse flips, so undoing an undo gives a batch that is not marked Reverse.
    Plan.Reverse = !Batch.Reverse;
    const TDoneRows Done(Batch);
    // Rows go newest first: a folder rename is undone before a rename inside it that it moved.
    for (qsizetype Index = Batch.Rows.size() - 1; Index >= 0; --Index) {
        if (!Done[Index])
            continue;
        const TRow &Row = Batch.Rows[Index];
        TRow Back;
        Back.Device = Row.Device;
        Back.Inode = Row.Inode;
        if (Batch.Kind == TKind::Rename) {
            Back.Folder = Row.Folder;
            // Same folder, names swapped: the undo renames the new name back to the old one.
            Back.OldName = Row.NewName;
            Back.NewName = Row.OldName;
        } else {
            Back.Path = Row.Path;
            if (Batch.Kind == TKind::Trash)
                Back.Entry = Row.Entry;
        }
        Plan.Rows << Back;
    }
    return Plan;
}

TFileUndo::TReport TFileUndo::Run(const TJournalBatch &Plan, TJournalWriter *Writer, ITrashBin *Trash)
{
    TReport Report;
    for (qsizetype Index = 0; Index < Plan.Rows.size(); ++Index) {
        const TRow &Row = Plan.Rows[Index];
        // Where the item is now: its current name for a rename, its path for a trash move, its
        // trash entry for a restore.
        const QByteArray Here = Plan.Kind == TKind::Rename  ? Row.OldPath()
                                : Plan.Kind == TKind::Trash ? Row.Path
                                                            : Row.Entry;
        QString Reason;
        QByteArray Entry;
        // A restore skips this check, as ITrashBin's Restore checks the item and can look up an
        // empty entry itself.
        if (Plan.Kind != TKind::Restore) {
            const TFound Found = Look(Here, Row);
            // A row without device and inode cannot be told from a replacement, so it counts as
            // not found.
            if (Found == TFound::Missing || !Row.HasIdentity())
                Reason = FileErrorText::Text(FileErrorText::TReason::NotFound);
            else if (Found == TFound::Other)
                Reason = ReplacedText();
        }
        if (Reason.isEmpty()) {
            switch (Plan.Kind) {
            case TKind::Rename:
                Reason = TFileRenamer::RenameNative(Here, Row.NewName);
                if (!Reason.isEmpty())
                    Reason = QStringLiteral("「%1」に戻せません: %2").arg(QFile::decodeName(Row.NewName), Reason);
                break;
            case TKind::Trash:
                // An empty Entry with an empty Reason still counts as done; the journal then gets
                // an empty entry.
                Entry = Trash->MoveToTrash(Here, &Reason);
                break;
            case TKind::Restore:
                Reason = Trash->Restore(Row.Entry, Row.Path, Row.Device, Row.Inode);
                break;
            }
        }
        if (!Reason.isEmpty()) {
            // A failure names where the item was looked for; for a restore, the path it was to
            // return to.
            Report.Failures << TFailure{Plan.Kind == TKind::Restore ? Row.Path : Here, Reason};
            if (Writer)
                Writer->Failed(int(Index), Reason);
            // A failed row does not stop the plan; later rows still run.
            continue;
        }
        ++Report.Done;
        if (Writer) {
            struct stat Info;
            // The writer gets the identity at the item's new place when lstat finds it there, else
            // the row's recorded one.
            const QByteArray There = Plan.Kind == TKind::Rename ? Row.NewPath() : Plan.Kind == TKind::Trash ? Entry : Row.Path;
            if (!There.isEmpty() && ::lstat(There.constData(), &Info) == 0)
                Writer->Done(int(Index), Info.st_dev, Info.st_ino, Entry);
            else
                Writer->Done(int(Index), Row.Device, Row.Inode, Entry);
        }
    }
    // Finish runs after every row has been tried, even when all of them failed.
    if (Writer)
        Writer->Finish();
    return Report;
}
