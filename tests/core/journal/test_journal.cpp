// The journal of renames and the undo of a batch, on real folders.

#include "errors/FileErrorText.h"
#include "journal/TFileUndo.h"
#include "journal/TJournal.h"
#include "journal/TJournalWriter.h"
#include "rename/TFileRenamer.h"
#include "rename/TRenameWizard.h"
#include "NativeNames.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TSnapshot = std::map<QString, QByteArray>;

// Creates any missing parent folders first, so a file list can name nested items such as
// "Dir/sub/b.txt". If the open fails, QVERIFY marks the test failed and returns from this helper
// only.
void Write(const QString &Path, const QByteArray &Data)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Data);
}

// Every item under Root: files with their contents, folders as "/".
TSnapshot Snapshot(const QString &Root)
{
    // Keys are paths relative to Root, so equal trees compare equal wherever Root lies, and
    // std::map keeps them sorted. Hidden entries are included. A file that cannot be opened is
    // stored as "?" rather than dropped, so it still shows up in a comparison.
    TSnapshot Items;
    QDirIterator It(Root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString Path = It.next();
        QFile File(Path);
        Items[QDir(Root).relativeFilePath(Path)] =
            It.fileInfo().isDir() ? QByteArray("/") : (File.open(QIODevice::ReadOnly) ? File.readAll() : "?");
    }
    return Items;
}

// Joins "path=contents" in the map's sorted order, so a failed QCOMPARE of two Show results prints
// both trees side by side.
QString Show(const TSnapshot &Items)
{
    QStringList Lines;
    for (const auto &[Path, Data] : Items)
        Lines << Path + '=' + QString::fromUtf8(Data);
    return Lines.join(QLatin1String(", "));
}

// lstat reads the link itself rather than its target. For a path that does not exist, Device and
// Inode keep the row's defaults.
TJournalBatch::TRow IdentityOf(const QString &Path)
{
    TJournalBatch::TRow Row;
    struct stat Info;
    if (::lstat(QFile::encodeName(Path).constData(), &Info) == 0) {
        Row.Device = Info.st_dev;
        Row.Inode = Info.st_ino;
    }
    return Row;
}

// The renames "folder/old>new", in order; each row names the item it moves, which a row
// may have renamed before.
TJournalBatch RenamePlan(const QString &Root, const QStringList &Steps)
{
    TJournalBatch Plan;
    // Maps the path an item will have after the steps so far to its row. A later step naming that
    // path then reuses the row's device and inode instead of calling lstat on a name that is not
    // yet on disk. In "swap", "swap.tmp>b.txt" takes the row stored by "a.txt>swap.tmp", so that
    // row carries a.txt's inode.
    QHash<QString, TJournalBatch::TRow> Items;
    for (const QString &Step : Steps) {
        const QString Old = Step.section('>', 0, 0);
        const QString New = Step.section('>', 1, 1);
        const QString OldPath = Root + '/' + Old;
        // take() drops the old key, so the path is free for another item. In "swap", b.txt's row
        // is stored under a.txt next.
        TJournalBatch::TRow Row = Items.contains(OldPath) ? Items.take(OldPath) : IdentityOf(OldPath);
        Row.Folder = QFile::encodeName(QFileInfo(OldPath).path());
        Row.OldName = QFile::encodeName(QFileInfo(OldPath).fileName());
        Row.NewName = QFile::encodeName(New);
        // Only the renamed item's own key is updated; items inside a renamed folder keep keys
        // under the folder's old path. That is why the folder row renames contents before their
        // folders.
        Items.insert(QFileInfo(OldPath).path() + '/' + New, Row);
        Plan.Rows << Row;
    }
    return Plan;
}

// Begins Plan in Journal and carries it out.
TFileUndo::TReport RunBatch(TJournal &Journal, TJournalBatch Plan)
{
    QString Error;
    // If Begin fails this only warns, and Run is still called, with a null writer.
    const std::unique_ptr<TJournalWriter> Writer = Journal.Begin(Plan, &Error);
    if (!Writer)
        qWarning("journal: %s", qPrintable(Error));
    return TFileUndo::Run(Plan, Writer.get(), nullptr);
}

// Asks TFileUndo for the batch to undo or redo from the journal's current list and reverses it
// with PlanUndo. It then runs the result through RunBatch, so each undo or redo becomes a batch of
// its own. With no candidate it returns an empty report.
TFileUndo::TReport UndoLatest(TJournal &Journal, bool Redo)
{
    const QList<TJournalBatch> Batches = Journal.Batches();
    const TJournalBatch *Batch = Redo ? TFileUndo::RedoCandidate(Batches) : TFileUndo::UndoCandidate(Batches);
    if (!Batch) {
        qWarning("nothing to %s", Redo ? "redo" : "undo");
        return {};
    }
    return RunBatch(Journal, TFileUndo::PlanUndo(*Batch));
}

} // namespace

// init gives each test a fresh temporary folder. Items go under "files", and the journal goes
// under "state/dorn", outside the tree that Snapshot compares.
class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void renameBatchUndoneAndRedone_data();
    void renameBatchUndoneAndRedone();
    void namesThatAreNoTextComeBack();
    void itemChangedBeforeUndoIsSkipped_data();
    void itemChangedBeforeUndoIsSkipped();
    void journalThatCannotBeWritten_data();
    void journalThatCannotBeWritten();
    void crashHalfWayIsTakenBackExactly_data();
    void crashHalfWayIsTakenBackExactly();
    void keepsTheLastBatches();

private:
    // Replacing this in init destroys the previous test's QTemporaryDir, which removes its folder
    // by default.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FRoot;
    std::unique_ptr<TJournal> FJournal;
};

// Runs before every test function and every data row. The journal's folders are not created here,
// so journalThatCannotBeWritten can put a file or a read-only folder where they would go.
void TestJournal::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FRoot = FDir->path() + "/files";
    QDir().mkpath(FRoot);
    FJournal = std::make_unique<TJournal>(FDir->path() + "/state/dorn/journal.jsonl");
}

// Each row gives the files to create and the steps in RenamePlan's "old>new" form. "swap" makes
// two items trade names through a temporary name.
void TestJournal::renameBatchUndoneAndRedone_data()
{
    QTest::addColumn<QStringList>("Files");
    QTest::addColumn<QStringList>("Steps");
    QTest::newRow("case only") << QStringList{"abc.txt", "Other.txt"}
                               << QStringList{"abc.txt>ABC.txt", "Other.txt>other.txt"};
    QTest::newRow("folder with its contents")
        << QStringList{"Dir/a.txt", "Dir/sub/b.txt", "c.txt"}
        << QStringList{"Dir/sub/b.txt>b2.txt", "Dir/sub>sub2", "Dir/a.txt>a2.txt", "Dir>Dir2", "c.txt>c2.txt"};
    QTest::newRow("swap") << QStringList{"a.txt", "b.txt"}
                          << QStringList{"a.txt>swap.tmp", "b.txt>a.txt", "swap.tmp>b.txt"};
    QTest::newRow("Japanese names") << QStringList{"報告書_第1版.txt", "資料.doc"}
                                    << QStringList{"報告書_第1版.txt>報告書_最終.txt", "資料.doc>しりょう.doc"};
}

void TestJournal::renameBatchUndoneAndRedone()
{
    QFETCH(QStringList, Files);
    QFETCH(QStringList, Steps);
    for (const QString &File : Files)
        Write(FRoot + '/' + File, "content of " + File.toUtf8());
    const TSnapshot Before = Snapshot(FRoot);

    const TFileUndo::TReport Forward = RunBatch(*FJournal, RenamePlan(FRoot, Steps));
    QCOMPARE(Forward.Failures.size(), 0);
    QCOMPARE(Forward.Done, Steps.size());
    const TSnapshot After = Snapshot(FRoot);
    // The batch must change the tree; otherwise restoring Before would prove nothing.
    QVERIFY(After != Before);
    const QList<TJournalBatch> Batches = FJournal->Batches();
    QCOMPARE(Batches.size(), 1);
    QVERIFY(Batches[0].Finished);
    // Nothing has touched the items since the batch ran. itemChangedBeforeUndoIsSkipped checks the
    // opposite case.
    QVERIFY(TFileUndo::StillAsLeft(Batches[0]));
    // The caption carries the step count, for example 3 for "swap".
    QCOMPARE(TFileUndo::Caption(Batches[0], false), QStringLiteral("名前の変更 (%1 個)").arg(Steps.size()));

    const TFileUndo::TReport Undo = UndoLatest(*FJournal, false);
    QVERIFY2(Undo.Failures.isEmpty(), qPrintable(Undo.Failures.value(0).Reason));
    QCOMPARE(Show(Snapshot(FRoot)), Show(Before));
    // Once undone, the same batch is no longer offered for undo.
    QVERIFY(!TFileUndo::UndoCandidate(FJournal->Batches()));

    const TFileUndo::TReport Redo = UndoLatest(*FJournal, true);
    QVERIFY2(Redo.Failures.isEmpty(), qPrintable(Redo.Failures.value(0).Reason));
    QCOMPARE(Show(Snapshot(FRoot)), Show(After));
    const QList<TJournalBatch> Now = FJournal->Batches();
    // After the redo nothing is left to redo, and the undo candidate is the redo's own batch, the
    // newest in the list.
    QVERIFY(!TFileUndo::RedoCandidate(Now));
    QCOMPARE(TFileUndo::UndoCandidate(Now), &Now.last());

    // The redo is undone like any batch.
    QVERIFY(UndoLatest(*FJournal, false).Failures.isEmpty());
    QCOMPARE(Show(Snapshot(FRoot)), Show(Before));
}

// The journal keeps a name's bytes, not its text: a name that does not read as UTF-8
// comes back byte for byte.
void TestJournal::namesThatAreNoTextComeBack()
{
    // Works in native bytes throughout, since Odd is not valid UTF-8. The row is built by hand
    // because RenamePlan goes through QString paths.
    const QByteArray Folder = QFile::encodeName(FRoot);
    const QByteArray Odd = "caf\xe9_\xff.txt";
    const TNativeTreeRemover Remover{Folder};
    makeNativeFile(Folder + '/' + Odd, "latin-1");
    TJournalBatch::TRow Row;
    struct stat Info;
    QCOMPARE(::lstat((Folder + '/' + Odd).constData(), &Info), 0);
    Row.Device = Info.st_dev;
    Row.Inode = Info.st_ino;
    Row.Folder = Folder;
    Row.OldName = Odd;
    Row.NewName = "plain.txt";
    TJournalBatch Plan;
    Plan.Rows << Row;
    QCOMPARE(RunBatch(*FJournal, Plan).Done, 1);
    // The journal must give back the same bytes, not a converted text.
    QCOMPARE(FJournal->Batches().first().Rows.first().OldName, Odd);

    QVERIFY(UndoLatest(*FJournal, false).Failures.isEmpty());
    QCOMPARE(readNativeFile(Folder + '/' + Odd), QByteArray("latin-1"));
    QVERIFY(!QFileInfo::exists(FRoot + "/plain.txt"));
}

void TestJournal::itemChangedBeforeUndoIsSkipped_data()
{
    // Each row names a change made after the batch, and the reason expected for the one row whose
    // undo fails.
    QTest::addColumn<QString>("Change");
    QTest::addColumn<QString>("Reason");
    QTest::newRow("saved over by another program") << "save over new" << TFileUndo::ReplacedText();
    QTest::newRow("a new file under the old name")
        << "create old" << QStringLiteral("「a.txt」に戻せません: ") + FileErrorText::Text(FileErrorText::TReason::Exists);
    QTest::newRow("removed") << "remove new" << FileErrorText::Text(FileErrorText::TReason::NotFound);
}

void TestJournal::itemChangedBeforeUndoIsSkipped()
{
    QFETCH(QString, Change);
    QFETCH(QString, Reason);
    Write(FRoot + "/a.txt", "first");
    Write(FRoot + "/c.txt", "third");
    // Two files are renamed: one is disturbed, and the other shows that the undo goes on past a
    // failure.
    QCOMPARE(RunBatch(*FJournal, RenamePlan(FRoot, {"a.txt>b.txt", "c.txt>d.txt"})).Done, 2);

    // b.txt is replaced by a rename, so its name stays but it becomes a different file. Only an
    // identity check sees this change.
    if (Change == "save over new") {
        Write(FRoot + "/b.saving", "edited");
        QCOMPARE(::rename(QFile::encodeName(FRoot + "/b.saving").constData(), QFile::encodeName(FRoot + "/b.txt").constData()), 0);
    } else if (Change == "create old") {
        Write(FRoot + "/a.txt", "newcomer");
    } else {
        QVERIFY(QFile::remove(FRoot + "/b.txt"));
    }
    const TSnapshot Changed = Snapshot(FRoot);
    QVERIFY(!TFileUndo::StillAsLeft(FJournal->Batches().first()));

    const TFileUndo::TReport Undo = UndoLatest(*FJournal, false);
    // d.txt went back to c.txt; b.txt failed, and the failure gives its path as bytes.
    QCOMPARE(Undo.Done, 1);
    QCOMPARE(Undo.Failures.size(), 1);
    QCOMPARE(Undo.Failures[0].Path, QFile::encodeName(FRoot + "/b.txt"));
    QCOMPARE(Undo.Failures[0].Reason, Reason);
    // Only the other file went back; nothing was replaced.
    TSnapshot Expected = Changed;
    Expected.erase("d.txt");
    Expected["c.txt"] = "third";
    QCOMPARE(Show(Snapshot(FRoot)), Show(Expected));
}

void TestJournal::journalThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("Obstacle");
    QTest::newRow("state folder under a file") << "file";
    QTest::newRow("read-only state folder") << "read-only";
}

void TestJournal::journalThatCannotBeWritten()
{
    QFETCH(QString, Obstacle);
    const QString State = FDir->path() + "/state";
    // A plain file at "state" keeps the journal's folders from being created below it.
    if (Obstacle == "file") {
        Write(State, "not a folder");
    } else {
        QVERIFY(QDir().mkpath(State + "/dorn"));
        // Leaves the folder readable and enterable, but not writable.
        QVERIFY(QFile::setPermissions(State + "/dorn", QFile::ReadOwner | QFile::ExeOwner));
        // Checks whether this process can still write there despite the mode.
        if (::access(QFile::encodeName(State + "/dorn").constData(), W_OK) == 0) {
            // Root writes into read-only folders: the row runs again without that right.
            const QString Setpriv = QStandardPaths::findExecutable("setpriv");
            // The environment variable marks the re-run child. If the child can still write, it
            // skips instead of starting yet another child.
            if (::geteuid() != 0 || Setpriv.isEmpty() || qEnvironmentVariableIsSet("DORN_TEST_WITHOUT_CAPS"))
                QSKIP("this user writes into read-only folders, and setpriv cannot take that right away");
            QProcess Run;
            QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
            Environment.insert("DORN_TEST_WITHOUT_CAPS", "1");
            Run.setProcessEnvironment(Environment);
            // Drops from the inheritable and bounding sets the capabilities that let root bypass
            // folder permissions, then runs this same binary for this row only.
            Run.start(Setpriv, {"--inh-caps=-dac_override,-dac_read_search",
                                "--bounding-set=-dac_override,-dac_read_search",
                                QCoreApplication::applicationFilePath(),
                                "journalThatCannotBeWritten:read-only state folder"});
            QVERIFY(Run.waitForFinished(-1));
            const QByteArray Output = Run.readAllStandardOutput();
            QVERIFY2(Run.exitCode() == 0, Output.constData());
            // The child must have passed this row, not skipped it.
            QVERIFY2(Output.contains("PASS   : TestJournal::journalThatCannotBeWritten(read-only"), Output.constData());
            return;
        }
    }
    Write(FRoot + "/a.txt", "first");
    TJournalBatch Plan = RenamePlan(FRoot, {"a.txt>b.txt"});
    QString Error;
    QVERIFY(!FJournal->Begin(Plan, &Error));
    QVERIFY(!Error.isEmpty());
    QVERIFY(FJournal->Batches().isEmpty());
    QVERIFY(QFile::exists(FRoot + "/a.txt"));
    // Restores write permission so the folder can be removed when FDir is replaced or destroyed.
    QFile::setPermissions(State + "/dorn", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestJournal::crashHalfWayIsTakenBackExactly_data()
{
    // Renamed counts the renames done before the child exits; the journal then holds one outcome
    // fewer. With 3, three files are renamed and two outcomes are written.
    QTest::addColumn<int>("Renamed");
    QTest::newRow("first rename, its outcome not written") << 1;
    QTest::newRow("three renames, two outcomes written") << 3;
}

// The program ends right after a rename, before that rename's outcome reaches the
// journal: the undo takes back what was renamed, found by the items' inodes, and no more.
void TestJournal::crashHalfWayIsTakenBackExactly()
{
    QFETCH(int, Renamed);
    QStringList Paths;
    for (const QString Name : {"a_1.txt", "b_2.txt", "c_3.txt", "d_4.txt", "e_5.txt"}) {
        Write(FRoot + '/' + Name, Name.toUtf8());
        Paths << FRoot + '/' + Name;
    }
    const TSnapshot Before = Snapshot(FRoot);
    TRenameWizard Wizard;
    Wizard.SetFileList(Paths);
    Wizard.SetSlotChecked(1, false); // "2.txt", "3.txt"…
    QVERIFY(Wizard.ExecuteEnabled());

    // The child process runs the renames, so _exit can stop them without destructors or flushing,
    // as a crash would, while the parent survives to inspect the result.
    const pid_t Child = ::fork();
    QVERIFY(Child >= 0);
    if (Child == 0) {
        int Count = 0;
        // AfterRename is called after each rename; on the Renamed-th call it ends the child with
        // status 0.
        TFileRenamer::AfterRename = [&Count, Renamed] {
            if (++Count == Renamed)
                ::_exit(0);
        };
        TJournalBatch Plan = Wizard.RenamePlan();
        QString Error;
        const std::unique_ptr<TJournalWriter> Writer = FJournal->Begin(Plan, &Error);
        // Statuses 2 and 3 mean that Begin failed or that the batch ran to its end without the
        // hook stopping it; the parent accepts only 0.
        if (!Writer)
            ::_exit(2);
        Wizard.Execute(Writer.get());
        ::_exit(3);
    }
    int Status = 0;
    QCOMPARE(::waitpid(Child, &Status, 0), Child);
    QVERIFY(WIFEXITED(Status));
    QCOMPARE(WEXITSTATUS(Status), 0);
    // A torn line, as a crash in the middle of a write leaves it, is passed over.
    QFile Journal(FJournal->FilePath());
    QVERIFY(Journal.open(QIODevice::Append));
    // Starts a JSON object and stops in the middle of a key.
    Journal.write("{\"of\":\"x\",\"ro");
    Journal.close();

    const QList<TJournalBatch> Batches = FJournal->Batches();
    QCOMPARE(Batches.size(), 1);
    // Not Finished, because the child never completed the batch.
    QVERIFY(!Batches[0].Finished);
    QCOMPARE(Batches[0].Rows.size(), 5);
    QCOMPARE(Batches[0].Count(TJournalBatch::TOutcome::Done), Renamed - 1);
    const TSnapshot Crashed = Snapshot(FRoot);
    // The last renamed row's new name is on disk and the next row's is not. With Renamed = 1,
    // these are rows 0 and 1.
    QCOMPARE(Crashed.count(Wizard.cdsRename().Row(Renamed - 1).NewFileName), size_t(1));
    QCOMPARE(Crashed.count(Wizard.cdsRename().Row(Renamed).NewFileName), size_t(0));

    const TJournalBatch Plan = TFileUndo::PlanUndo(Batches[0]);
    // The plan holds the Renamed - 1 rows journaled as done, plus the one renamed without an
    // outcome.
    QCOMPARE(Plan.Rows.size(), Renamed);
    // No writer is given, so this undo leaves no batch in the journal.
    const TFileUndo::TReport Undo = TFileUndo::Run(Plan, nullptr, nullptr);
    QCOMPARE(Undo.Done, Renamed);
    QVERIFY(Undo.Failures.isEmpty());
    QCOMPARE(Show(Snapshot(FRoot)), Show(Before));
}

void TestJournal::keepsTheLastBatches()
{
    Write(FRoot + "/a.txt", "a");
    QList<QByteArray> Ids;
    // KeptBatches + 5 batches are begun, so the five oldest must be dropped and the list must
    // start at Ids[5].
    for (int Index = 0; Index < TJournal::KeptBatches + 5; ++Index) {
        TJournalBatch Plan = RenamePlan(FRoot, {"a.txt>b.txt"});
        QString Error;
        std::unique_ptr<TJournalWriter> Writer = FJournal->Begin(Plan, &Error);
        QVERIFY2(Writer, qPrintable(Error));
        // Nothing runs the plan, so a.txt stays and the same plan serves every pass. The reason
        // carries Index so the batches can be told apart.
        Writer->Failed(0, QStringLiteral("reason %1").arg(Index));
        Ids << Plan.Id;
    }
    const QList<TJournalBatch> Batches = FJournal->Batches();
    QCOMPARE(Batches.size(), TJournal::KeptBatches);
    QCOMPARE(Batches.first().Id, Ids[5]);
    QCOMPARE(Batches.last().Id, Ids.last());
    QCOMPARE(Batches.first().Rows[0].Reason, QStringLiteral("reason 5"));
    // A batch whose only row got a Failed outcome, and whose writer was then destroyed, reads as
    // Finished.
    QVERIFY(Batches.first().Finished);
    // Neither group nor others may read the journal file.
    QCOMPARE(QFileInfo(FJournal->FilePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
