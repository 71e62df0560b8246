// Times the journal: a batch of renames with and without it, and reading a full journal
// (the last 100 batches) as the main window does after every change of it.
//
//   bench_journal [--rows N] [--batches B]
//
// Prints plain_rename_ms, journaled_rename_ms, journal_read_ms, still_as_left_ms and
// journal_bytes.

#include "journal/TFileUndo.h"
#include "journal/TJournal.h"
#include "journal/TJournalWriter.h"
#include "rename/TFileRenamer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication App(argc, argv);
    QCommandLineParser Parser;
    Parser.addHelpOption();
    const QCommandLineOption RowsOption("rows", "Files in a batch.", "N", "1000");
    const QCommandLineOption BatchesOption("batches", "Batches in the journal.", "B", "100");
    Parser.addOptions({RowsOption, BatchesOption});
    Parser.process(App);
    const int Rows = Parser.value(RowsOption).toInt();
    // The minimum of two batches is the journaled rename plus at least one undo or redo batch,
    // since the loop below starts at batch 1.
    const int Batches = std::max(2, Parser.value(BatchesOption).toInt());

    QTemporaryDir Dir;
    if (!Dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QByteArray Folder = QFile::encodeName(Dir.path());
    // O_EXCL fails on a name that already exists, so every file here is one this run created in
    // its fresh temporary folder.
    for (int Index = 0; Index < Rows; ++Index) {
        const QByteArray Path = Folder + "/2005_" + QByteArray::number(Index) + "_提案書.doc";
        const int Fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (Fd < 0) {
            std::fprintf(stderr, "cannot create %s\n", Path.constData());
            return 1;
        }
        ::close(Fd);
    }
    // Gives an index's original or renamed name; renaming swaps the year and the word around the
    // index, so 7 maps between 2005_7_提案書.doc and 提案書_7_2005.doc.
    const auto Name = [](int Index, bool Renamed) {
        return (Renamed ? "提案書_" : "2005_") + QByteArray::number(Index) + (Renamed ? "_2005.doc" : "_提案書.doc");
    };

    // Without the journal: there and back, the back way timed.
    for (int Index = 0; Index < Rows; ++Index)
        TFileRenamer::RenameNative(Folder + '/' + Name(Index, false), Name(Index, true));
    QElapsedTimer Timer;
    Timer.start();
    for (int Index = 0; Index < Rows; ++Index)
        TFileRenamer::RenameNative(Folder + '/' + Name(Index, true), Name(Index, false));
    // Only the pass back to the original names is timed. The forward pass sets it up, and
    // afterwards the files hold their original names again, ready for the journaled batch.
    const qint64 PlainMs = Timer.elapsed();

    // The journal is kept inside the temporary folder, so it goes away with that folder when Dir
    // is destroyed.
    TJournal Journal(Dir.path() + "/state/journal.jsonl");
    TJournalBatch Plan;
    Plan.Kind = TJournalBatch::TKind::Rename;
    for (int Index = 0; Index < Rows; ++Index) {
        TJournalBatch::TRow Row;
        Row.Folder = Folder;
        Row.OldName = Name(Index, false);
        Row.NewName = Name(Index, true);
        Plan.Rows << Row;
    }
    QString Error;
    Timer.restart();
    {
        // The writer lives in its own scope, so its destruction falls inside the span that
        // JournaledMs measures.
        const std::unique_ptr<TJournalWriter> Writer = Journal.Begin(Plan, &Error);
        if (!Writer) {
            std::fprintf(stderr, "journal: %s\n", qPrintable(Error));
            return 1;
        }
        TFileUndo::Run(Plan, Writer.get(), nullptr);
    }
    const qint64 JournaledMs = Timer.elapsed();

    // The rest of the journal: undo and redo, taking the same files back and forth.
    for (int Batch = 1; Batch < Batches; ++Batch) {
        const QList<TJournalBatch> All = Journal.Batches();
        // Odd batches take the undo candidate and even ones the redo candidate, and each plans its
        // reverse with PlanUndo, so the same files move back and forth under a new writer each
        // time.
        const TJournalBatch *Latest = Batch % 2 ? TFileUndo::UndoCandidate(All) : TFileUndo::RedoCandidate(All);
        TJournalBatch Back = TFileUndo::PlanUndo(*Latest);
        const std::unique_ptr<TJournalWriter> Writer = Journal.Begin(Back, &Error);
        TFileUndo::Run(Back, Writer.get(), nullptr);
    }

    Timer.restart();
    const QList<TJournalBatch> All = Journal.Batches();
    const TJournalBatch *Latest = TFileUndo::UndoCandidate(All);
    // ReadMs covers parsing the whole journal and choosing the undo candidate, the work repeated
    // after each change of the journal.
    const qint64 ReadMs = Timer.elapsed();
    Timer.restart();
    // Compares the last batch with the files on disk. Its result also sets the exit code, which is
    // 0 only when the files are still as that batch left them.
    const bool AsLeft = TFileUndo::StillAsLeft(All.last());
    const qint64 AsLeftMs = Timer.elapsed();

    std::printf("rows: %d\nbatches: %lld\n", Rows, static_cast<long long>(All.size()));
    std::printf("plain_rename_ms: %lld\njournaled_rename_ms: %lld\n", static_cast<long long>(PlainMs),
                static_cast<long long>(JournaledMs));
    std::printf("journal_read_ms: %lld\nstill_as_left_ms: %lld\n", static_cast<long long>(ReadMs),
                static_cast<long long>(AsLeftMs));
    std::printf("journal_bytes: %lld\nstill_as_left: %d\n", static_cast<long long>(QFileInfo(Journal.FilePath()).size()),
                AsLeft ? 1 : 0);
    std::printf("undo_candidate: %d\n", Latest ? 1 : 0);
    return AsLeft ? 0 : 1;
}
