// Moving items to the trash, and deleting for good, on real folders.

#include "GioErrorReason.h"
#include "errors/FileErrorText.h"
#include "journal/TFileUndo.h"
#include "journal/TJournal.h"
#include "journal/TJournalWriter.h"
#include "trash/TTrash.h"
#include "trash/TTrashBin.h"

#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>

#include <unistd.h>

namespace {

// Creates missing parent folders first. A failed open ends only this helper through QVERIFY, and
// the calling test goes on.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file reads as "(missing)", so a failed comparison shows that
    // instead of an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Sends the items to the trash as a journaled batch, the way the delete command does.
TFileUndo::TReport trashBatch(TJournal &journal, const QStringList &paths)
{
    // One row per path, with only its encoded path set.
    TJournalBatch plan;
    plan.Kind = TJournalBatch::TKind::Trash;
    for (const QString &path : paths) {
        TJournalBatch::TRow row;
        row.Path = QFile::encodeName(path);
        plan.Rows << row;
    }
    QString error;
    const std::unique_ptr<TJournalWriter> writer = journal.Begin(plan, &error);
    // A journal that cannot begin only warns; the run still goes ahead with the null writer.
    if (!writer)
        qWarning("journal: %s", qPrintable(error));
    TTrashBin trash;
    return TFileUndo::Run(plan, writer.get(), &trash);
}

TFileUndo::TReport undoLatest(TJournal &journal)
{
    const QList<TJournalBatch> batches = journal.Batches();
    // UndoCandidate picks the batch to undo from the whole journal, or null when there is none,
    // which gives an empty report. The undo itself is planned and journaled as a batch of its own.
    const TJournalBatch *batch = TFileUndo::UndoCandidate(batches);
    if (!batch)
        return {};
    TJournalBatch plan = TFileUndo::PlanUndo(*batch);
    QString error;
    const std::unique_ptr<TJournalWriter> writer = journal.Begin(plan, &error);
    TTrashBin trash;
    return TFileUndo::Run(plan, writer.get(), &trash);
}

} // namespace

// All tests share the fixture home set up in main and leave their items there, so each test uses
// its own subfolder and the trash fills up over the run.
class TestTrash : public QObject
{
    Q_OBJECT
public:
    explicit TestTrash(const QString &home) : m_home(home) {}

private Q_SLOTS:
    void fileAndFolderGoToTheUsersTrash_data();
    void fileAndFolderGoToTheUsersTrash();
    void missingItemIsReportedNotTrashed();
    void trashedItemComesBack_data();
    void trashedItemComesBack();
    void trashEntryNotJournaledIsFound();
    void restoreRefused_data();
    void restoreRefused();
    void permanentDeleteNeverFollowsLinks();
    void permanentDeleteReportsWhatFailed();
    void gioFailuresReadInJapanese_data();
    void gioFailuresReadInJapanese();

private:
    QString m_home;
};

void TestTrash::fileAndFolderGoToTheUsersTrash_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("file") << "report.txt";
    QTest::newRow("folder with contents") << "folder";
    QTest::newRow("Japanese name") << "報告書_最終.txt";
}

// Each row recreates all three items and trashes one of them into the trash under XDG_DATA_HOME,
// which main points at m_home/data. The item must land in files/ with a matching .trashinfo in
// info/.
void TestTrash::fileAndFolderGoToTheUsersTrash()
{
    QFETCH(QString, item);
    const QString work = m_home + "/work";
    makeFile(work + "/report.txt");
    makeFile(work + "/folder/inner.txt");
    makeFile(work + "/報告書_最終.txt");

    const QByteArray path = QFile::encodeName(work + '/' + item);
    const TTrashOutcome outcome = TTrash::MoveToTrash(path);
    QVERIFY2(outcome.Trashed, qPrintable(outcome.Reason));
    QVERIFY(!QFileInfo::exists(work + '/' + item));
    QVERIFY(QFileInfo::exists(m_home + "/data/Trash/files/" + item));
    QVERIFY(QFileInfo::exists(m_home + "/data/Trash/info/" + item + ".trashinfo"));
}

void TestTrash::missingItemIsReportedNotTrashed()
{
    const TTrashOutcome outcome = TTrash::MoveToTrash(QFile::encodeName(m_home + "/no-such-file"));
    QVERIFY(!outcome.Trashed);
    QCOMPARE(outcome.Reason, QStringLiteral("ファイルが見つかりません"));
}

void TestTrash::trashedItemComesBack_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("file") << "undo/report.txt";
    QTest::newRow("folder with contents") << "undo/folder";
    QTest::newRow("Japanese name") << "undo/報告書_最終.txt";
}

void TestTrash::trashedItemComesBack()
{
    QFETCH(QString, item);
    const QString path = m_home + '/' + item;
    // For the folder row the file is made inside it, so the folder has contents.
    const QString inner = item.endsWith("folder") ? path + "/inner.txt" : path;
    makeFile(inner);
    TJournal journal(m_home + "/state/journal.jsonl");

    const TFileUndo::TReport trashed = trashBatch(journal, {path});
    QVERIFY2(trashed.Failures.isEmpty(), qPrintable(trashed.Failures.value(0).Reason));
    QVERIFY(!QFileInfo::exists(path));
    const TJournalBatch batch = journal.Batches().last();
    const QByteArray entry = batch.Rows[0].Entry;
    // Entry is where the item now lies in the trash. It is checked by prefix only, since an
    // earlier test may already have left the same name there.
    QVERIFY(entry.startsWith(QFile::encodeName(m_home + "/data/Trash/files/")));
    QVERIFY(QFileInfo::exists(QFile::decodeName(entry)));
    // Right after trashing, the batch still matches the file system, so it can be undone; its
    // caption counts the one item.
    QVERIFY(TFileUndo::StillAsLeft(batch));
    QCOMPARE(TFileUndo::Caption(batch, false), QStringLiteral("ゴミ箱に移動 (1 個)"));

    const TFileUndo::TReport restored = undoLatest(journal);
    QVERIFY2(restored.Failures.isEmpty(), qPrintable(restored.Failures.value(0).Reason));
    QCOMPARE(restored.Done, 1);
    QCOMPARE(readFile(inner), QByteArray("data"));
    QVERIFY(!QFileInfo::exists(QFile::decodeName(entry)));
    // The info file is named after the entry, not the item, for the same reason.
    const QString info = m_home + "/data/Trash/info/" + QFileInfo(QFile::decodeName(entry)).fileName() + ".trashinfo";
    QVERIFY(!QFileInfo::exists(info));
    // The restored item is removed again, whether it is a folder or a file.
    QVERIFY(QDir(path).removeRecursively() || QFile::remove(path));
}

// The program ended after the item went to the trash and before its entry was written:
// the undo finds the entry by the item's path, device and inode.
void TestTrash::trashEntryNotJournaledIsFound()
{
    const QString path = m_home + "/crash/会議メモ.txt";
    makeFile(path);
    makeFile(m_home + "/crash/other/会議メモ.txt"); // the same name, trashed beside it
    TJournal journal(m_home + "/state/journal.jsonl");
    TJournalBatch plan;
    plan.Kind = TJournalBatch::TKind::Trash;
    // The batch is begun with its row still pending, and the returned writer is dropped at once,
    // so nothing more is written to it.
    plan.Rows << TJournalBatch::TRow{};
    plan.Rows[0].Path = QFile::encodeName(path);
    QString error;
    QVERIFY2(journal.Begin(plan, &error), qPrintable(error));
    // The same-named file from other is trashed first, so the trash holds two entries with that
    // name and the undo must tell them apart.
    QVERIFY(TTrash::MoveToTrash(QFile::encodeName(m_home + "/crash/other/会議メモ.txt")).Trashed);
    QVERIFY(TTrash::MoveToTrash(plan.Rows[0].Path).Trashed);
    QCOMPARE(journal.Batches().last().Rows[0].Outcome, TJournalBatch::TOutcome::Pending);

    const TFileUndo::TReport restored = undoLatest(journal);
    QVERIFY2(restored.Failures.isEmpty(), qPrintable(restored.Failures.value(0).Reason));
    QCOMPARE(restored.Done, 1);
    QCOMPARE(readFile(path), QByteArray("data"));
    // The other file's entry stays in the trash.
    QVERIFY(!QFileInfo::exists(m_home + "/crash/other/会議メモ.txt"));
}

void TestTrash::restoreRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    // A file newly at the old path, or an entry deleted from the trash, each refuses the restore
    // with its own reason.
    QTest::newRow("original path taken") << "taken" << FileErrorText::Text(FileErrorText::TReason::Exists);
    QTest::newRow("entry gone from the trash") << "emptied" << QStringLiteral("ゴミ箱に見つかりません");
}

void TestTrash::restoreRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    // The file is named after the row, so the rows do not meet.
    const QString path = m_home + "/refused/" + change + ".txt";
    makeFile(path);
    TJournal journal(m_home + "/state/journal.jsonl");
    QCOMPARE(trashBatch(journal, {path}).Done, 1);
    const QString entry = QFile::decodeName(journal.Batches().last().Rows[0].Entry);
    if (change == "taken") {
        QFile newcomer(path);
        QVERIFY(newcomer.open(QIODevice::WriteOnly));
        newcomer.write("newcomer");
    } else {
        QVERIFY(QFile::remove(entry));
    }

    const TFileUndo::TReport restored = undoLatest(journal);
    QCOMPARE(restored.Done, 0);
    QCOMPARE(restored.Failures.size(), 1);
    QCOMPARE(restored.Failures[0].Path, QFile::encodeName(path));
    QCOMPARE(restored.Failures[0].Reason, reason);
    // Nothing was overwritten: the newcomer keeps its content and the trashed data stays in its
    // entry.
    if (change == "taken") {
        QCOMPARE(readFile(path), QByteArray("newcomer"));
        QCOMPARE(readFile(entry), QByteArray("data"));
    }
}

void TestTrash::permanentDeleteNeverFollowsLinks()
{
    const QString outside = m_home + "/keep/precious.txt";
    makeFile(outside);
    const QString doomed = m_home + "/doomed";
    makeFile(doomed + "/a/b/c.txt");
    // A link inside the doomed tree points at a folder outside it, which must survive the delete.
    QVERIFY(QFile::link(m_home + "/keep", doomed + "/a/link-to-keep"));

    QString reason;
    QVERIFY2(TTrash::DeletePermanently(QFile::encodeName(doomed), &reason), qPrintable(reason));
    QVERIFY(!QFileInfo::exists(doomed));
    QVERIFY(QFileInfo::exists(outside));
}

void TestTrash::permanentDeleteReportsWhatFailed()
{
    QString reason;
    QVERIFY(!TTrash::DeletePermanently(QFile::encodeName(m_home + "/nothing-here"), &reason));
    QCOMPARE(reason, QStringLiteral("ファイルが見つかりません"));
}

// A GIO failure without a reason of its own is named by its code, never by GIO's own
// English message.
void TestTrash::gioFailuresReadInJapanese_data()
{
    // A code with its own reason gets that reason. Otherwise the code's name, or for an unknown
    // code the domain and number, goes in parentheses: code 9999 gives "(G_IO_ERROR 9999)", and
    // another domain is named by its quark string.
    QTest::addColumn<quint32>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a reason of its own") << quint32(G_IO_ERROR) << int(G_IO_ERROR_PERMISSION_DENIED)
                                         << QStringLiteral("アクセスが拒否されました");
    QTest::newRow("GIO's catch-all") << quint32(G_IO_ERROR) << int(G_IO_ERROR_FAILED)
                                     << QStringLiteral("システムエラーです (G_IO_ERROR_FAILED)");
    QTest::newRow("a code without a reason") << quint32(G_IO_ERROR) << int(G_IO_ERROR_TIMED_OUT)
                                             << QStringLiteral("システムエラーです (G_IO_ERROR_TIMED_OUT)");
    QTest::newRow("an unknown code") << quint32(G_IO_ERROR) << 9999
                                     << QStringLiteral("システムエラーです (G_IO_ERROR 9999)");
    QTest::newRow("another domain") << quint32(G_FILE_ERROR) << int(G_FILE_ERROR_NOENT)
                                    << QStringLiteral("システムエラーです (g-file-error-quark %1)")
                                           .arg(int(G_FILE_ERROR_NOENT));
}

void TestTrash::gioFailuresReadInJapanese()
{
    QFETCH(quint32, domain);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QCOMPARE(GioErrorText(domain, code), reason);
}

int main(int argc, char *argv[])
{
    // GLib reads where the trash lives once per process: point it into a fixture first.
    QTemporaryDir home;
    // home lives in main, so the fixture outlasts every test and is removed when main returns.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    // As in the transfer tests, GIO is kept to its local file implementation.
    qputenv("GIO_USE_VFS", "local");
    QCoreApplication app(argc, argv);
    TestTrash test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "test_trash.moc"
