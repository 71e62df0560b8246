// Copies, moves and links into a folder, as a paste or a drop makes them, on real folders.

#include "transfer/TFileTransfer.h"
#include "paths/FileNameParts.h"
#include "transfer/TTransferPlan.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "NativeNames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Registered as metatypes so the enums can be QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(TTransferKind)
Q_DECLARE_METATYPE(TConflictAnswer)

namespace {

// Paths are handled as encoded bytes from here on, so names such as OddName, built by appending
// bytes, never pass through QString.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray linkTarget(const QByteArray &path)
{
    char buffer[4096];
    // readlink adds no terminating null, so the returned length bounds the copy. An error, such as
    // a path that is not a link, gives an empty array.
    const ssize_t size = ::readlink(path.constData(), buffer, sizeof buffer);
    return size < 0 ? QByteArray() : QByteArray(buffer, size);
}

bool isLink(const QByteArray &path)
{
    // lstat looks at the entry itself, so a link to a file still counts as a link.
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The names in a folder as bytes, sorted, hidden ones too: a temporary copy left behind shows.
QStringList namesIn(const QString &folder)
{
    QStringList names;
    // readdir lists every entry; if the folder cannot be opened, the list is empty.
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            // Latin-1 maps each byte to one character, so a name that is not UTF-8, such as
            // OddName, still shows as one distinct entry.
            if (name != "." && name != "..")
                names << QString::fromLatin1(name);
        }
        ::closedir(dir);
    }
    names.sort();
    return names;
}

// A second file system for moves that cannot be a rename; empty when there is none.
QString otherFileSystemBase(const QString &than)
{
    struct stat a, b;
    // /dev/shm counts only if both stat calls succeed, it sits on another device than the given
    // path, and it is writable. The same st_dev would let a move be a plain rename.
    if (::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(than).constData(), &b) != 0 || a.st_dev == b.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        return QString();
    return QStringLiteral("/dev/shm");
}

// Where a test's target folder goes: beside the source, or on the second file system.
QString targetBaseFor(const QString &source, bool otherFileSystem)
{
    // The same-file-system case uses QDir::tempPath, where a default QTemporaryDir also puts the
    // source.
    return otherFileSystem ? otherFileSystemBase(source) : QDir::tempPath();
}

const char *const NoSecondFileSystem =
    "no second file system is writable here (/dev/shm is the temporary folder's or missing)";

const QByteArray OddName("odd\xff.txt");

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void itemsArrive_data();
    void itemsArrive();
    void conflicts_data();
    void conflicts();
    void foldersMergeOnOverwrite_data();
    void foldersMergeOnOverwrite();
    void aFileNeverReplacesAFolder();
    void linksAreNeverReplaced();
    void besideItself_data();
    void besideItself();
    void folderIntoItselfIsRefused_data();
    void folderIntoItselfIsRefused();
    void failedCopyKeepsTheMovedSource();
    void cancelledCopyLeavesNoPartialItem_data();
    void cancelledCopyLeavesNoPartialItem();
};

// Each kind with plain paths; copy and move also run once onto a second file system, where a move
// has to copy the bytes.
void TestTransfer::itemsArrive_data()
{
    QTest::addColumn<TTransferKind>("kind");
    QTest::addColumn<bool>("otherFileSystem");
    QTest::newRow("copy") << TTransferKind::Copy << false;
    QTest::newRow("move") << TTransferKind::Move << false;
    QTest::newRow("copy to another file system") << TTransferKind::Copy << true;
    QTest::newRow("move to another file system") << TTransferKind::Move << true;
    QTest::newRow("link") << TTransferKind::Link << false;
}

// A file, a folder with a file and a link inside, a name that is not UTF-8 and a dangling
// link: each arrives as what it was, links as links.
void TestTransfer::itemsArrive()
{
    QFETCH(TTransferKind, kind);
    QFETCH(bool, otherFileSystem);
    QTemporaryDir sourceDir;
    const QString targetBase = targetBaseFor(sourceDir.path(), otherFileSystem);
    // Without a writable second file system, the cross-device rows are skipped, not failed.
    if (targetBase.isEmpty())
        QSKIP(NoSecondFileSystem);
    // QTemporaryDir replaces the XXXXXX with a unique part, so runs do not collide under the
    // shared base.
    QTemporaryDir targetDir(targetBase + "/dorn-transfer-XXXXXX");
    QVERIFY(targetDir.isValid());
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    const TNativeTreeRemover removeSource{source}, removeTarget{target};

    makeNativeFile(source + "/a.txt", "alpha");
    // Made with 0750 so the mode check at the end can tell a carried-over mode from a new folder's
    // default.
    QVERIFY(::mkdir(source + "/sub", 0750) == 0);
    makeNativeFile(source + "/sub/inner.txt", "inner");
    // A relative link text, which must arrive unchanged rather than resolved.
    QVERIFY(::symlink("inner.txt", source + "/sub/link") == 0);
    makeNativeFile(source + '/' + OddName, "odd");
    // A link to nothing: following it would fail, so it shows that links are carried as links.
    QVERIFY(::symlink("nowhere", source + "/dangling") == 0);
    const QList<QByteArray> items{source + "/a.txt", source + "/sub", source + '/' + OddName, source + "/dangling"};

    TFileTransfer transfer(kind, items, target);
    transfer.Run();
    QVERIFY(transfer.Failures().isEmpty());
    // One made entry per top-level item, four here; the items inside sub are not counted
    // separately.
    QCOMPARE(transfer.Made().size(), items.size());

    if (kind == TTransferKind::Link) {
        // A link is made under the item's file name, and its text is the source path exactly as
        // given, absolute here.
        for (const QByteArray &item : items)
            QCOMPARE(linkTarget(target + '/' + FileNameParts::FileName(item)), item);
        return;
    }
    QCOMPARE(readNativeFile(target + "/a.txt"), QByteArray("alpha"));
    QCOMPARE(readNativeFile(target + "/sub/inner.txt"), QByteArray("inner"));
    QVERIFY(isLink(target + "/sub/link"));
    QCOMPARE(linkTarget(target + "/sub/link"), QByteArray("inner.txt"));
    QCOMPARE(readNativeFile(target + '/' + OddName), QByteArray("odd"));
    QVERIFY(isLink(target + "/dangling"));
    QCOMPARE(linkTarget(target + "/dangling"), QByteArray("nowhere"));
    struct stat st;
    QVERIFY(::stat(target + "/sub", &st) == 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0750));
    // Nothing left under a temporary name.
    QCOMPARE(namesIn(targetDir.path()).size(), 4);

    // A move leaves no source behind; a copy leaves each one.
    const bool moved = kind == TTransferKind::Move;
    for (const QByteArray &item : items)
        QCOMPARE(nativeExists(item), !moved);
}

// Rows for every answer. With forAll set, the first answer also applies to every later conflict,
// so only one question is asked.
void TestTransfer::conflicts_data()
{
    QTest::addColumn<QList<TConflictAnswer>>("answers"); // given in turn
    QTest::addColumn<bool>("forAll");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("names"); // in the target folder afterwards
    QTest::addColumn<QByteArray>("a");      // a.txt's content afterwards
    QTest::addColumn<QByteArray>("b");

    const QStringList both{"a.txt", "b.txt"};
    QTest::newRow("overwrite") << QList{TConflictAnswer::Overwrite, TConflictAnswer::Overwrite} << false << 2 << both
                               << QByteArray("new a") << QByteArray("new b");
    QTest::newRow("skip") << QList{TConflictAnswer::Skip, TConflictAnswer::Skip} << false << 2 << both
                          << QByteArray("old a") << QByteArray("old b");
    // Rename keeps the old file and gives the copy the next free name, a (2).txt beside a.txt.
    QTest::newRow("rename") << QList{TConflictAnswer::Rename, TConflictAnswer::Rename} << false << 2
                            << QStringList{"a (2).txt", "a.txt", "b (2).txt", "b.txt"} << QByteArray("old a")
                            << QByteArray("old b");
    // Cancel at the first question ends the work: b.txt is never asked about.
    QTest::newRow("cancel") << QList{TConflictAnswer::Cancel} << false << 1 << both << QByteArray("old a")
                            << QByteArray("old b");
    QTest::newRow("overwrite then skip") << QList{TConflictAnswer::Overwrite, TConflictAnswer::Skip} << false << 2
                                         << both << QByteArray("new a") << QByteArray("old b");
    QTest::newRow("overwrite for all") << QList{TConflictAnswer::Overwrite} << true << 1 << both
                                       << QByteArray("new a") << QByteArray("new b");
    QTest::newRow("skip for all") << QList{TConflictAnswer::Skip} << true << 1 << both << QByteArray("old a")
                                  << QByteArray("old b");
}

// Each answer to an existing name, once or for all; the new item "c.txt" has no conflict
// and arrives unless the work was cancelled.
void TestTransfer::conflicts()
{
    QFETCH(QList<TConflictAnswer>, answers);
    QFETCH(bool, forAll);
    QFETCH(int, asked);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QTemporaryDir sourceDir, targetDir;
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    for (const char *name : {"a.txt", "b.txt"}) {
        // Source files hold "new a" and "new b", and target files hold "old a" and "old b":
        // left(1) of "a.txt" is "a".
        makeNativeFile(source + '/' + name, "new " + QByteArray(name).left(1));
        makeNativeFile(target + '/' + name, "old " + QByteArray(name).left(1));
    }
    // c.txt exists only in the source, so it never causes a question.
    makeNativeFile(source + "/c.txt", "c");

    TFileTransfer transfer(TTransferKind::Copy, {source + "/a.txt", source + "/b.txt", source + "/c.txt"}, target);
    QList<QByteArray> questions;
    // The callback gets the existing target path, whether overwriting is offered, and an out flag
    // that covers all later conflicts.
    transfer.SetAsk([&](const QByteArray &path, bool overwriteAllowed, bool &all) {
        questions << path;
        all = forAll;
        // questions.size() - 1 is this question's index, so "overwrite then skip" answers a.txt
        // with Overwrite and b.txt with Skip. Past the end of the list, or when overwriting is not
        // offered, the answer is Cancel.
        return overwriteAllowed ? answers.value(questions.size() - 1, TConflictAnswer::Cancel) : TConflictAnswer::Cancel;
    });
    transfer.Run();

    QCOMPARE(questions.size(), asked);
    QCOMPARE(questions.first(), target + "/a.txt");
    // Only the cancel row starts with Cancel.
    const bool cancelled = answers.first() == TConflictAnswer::Cancel;
    QCOMPARE(transfer.Cancelled(), cancelled);
    // c.txt arrives unless the work was cancelled, which shows that a cancel also stops items
    // without a conflict.
    if (!cancelled)
        names << "c.txt";
    names.sort();
    QCOMPARE(namesIn(targetDir.path()), names);
    QCOMPARE(readNativeFile(target + "/a.txt"), a);
    QCOMPARE(readNativeFile(target + "/b.txt"), b);
    if (names.contains("a (2).txt"))
        QCOMPARE(readNativeFile(target + "/a (2).txt"), QByteArray("new a"));
    // Skips and renames are not failures.
    QVERIFY(transfer.Failures().isEmpty());
    // A copy leaves its sources.
    QCOMPARE(readNativeFile(source + "/a.txt"), QByteArray("new a"));
}

void TestTransfer::foldersMergeOnOverwrite_data()
{
    QTest::addColumn<TTransferKind>("kind");
    QTest::newRow("copy") << TTransferKind::Copy;
    QTest::newRow("move") << TTransferKind::Move;
}

// Overwriting a folder merges into it: its own items stay, the same names are asked about
// one by one.
void TestTransfer::foldersMergeOnOverwrite()
{
    QFETCH(TTransferKind, kind);
    QTemporaryDir sourceDir, targetDir;
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    QVERIFY(::mkdir(source + "/f", 0755) == 0);
    QVERIFY(::mkdir(target + "/f", 0755) == 0);
    makeNativeFile(source + "/f/same.txt", "new");
    makeNativeFile(source + "/f/added.txt", "added");
    makeNativeFile(target + "/f/same.txt", "old");
    makeNativeFile(target + "/f/own.txt", "own");

    // Both folders hold f, and the callback answers Overwrite to everything. The expected
    // questions are f itself and then only same.txt, since added.txt has no rival and own.txt has
    // no source.
    TFileTransfer transfer(kind, {source + "/f"}, target);
    QList<QByteArray> questions;
    transfer.SetAsk([&](const QByteArray &path, bool, bool &) {
        questions << path;
        return TConflictAnswer::Overwrite;
    });
    transfer.Run();
    QVERIFY(transfer.Failures().isEmpty());
    QCOMPARE(questions, QList<QByteArray>({target + "/f", target + "/f/same.txt"}));
    // Merging keeps own.txt, adds added.txt and replaces same.txt.
    QCOMPARE(namesIn(targetDir.path() + "/f"), QStringList({"added.txt", "own.txt", "same.txt"}));
    QCOMPARE(readNativeFile(target + "/f/same.txt"), QByteArray("new"));
    // A move removes the source folder once its contents are merged; a copy keeps it.
    QCOMPARE(nativeExists(source + "/f"), kind == TTransferKind::Copy);
}

// Even an Overwrite answer cannot put the file x in place of the folder x. The one failure names
// the target, the folder keeps its contents, and the move leaves its source file.
void TestTransfer::aFileNeverReplacesAFolder()
{
    QTemporaryDir sourceDir, targetDir;
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    makeNativeFile(source + "/x", "file");
    QVERIFY(::mkdir(target + "/x", 0755) == 0);
    makeNativeFile(target + "/x/kept", "kept");

    TFileTransfer transfer(TTransferKind::Move, {source + "/x"}, target);
    transfer.SetAsk([](const QByteArray &, bool, bool &) { return TConflictAnswer::Overwrite; });
    transfer.Run();
    QCOMPARE(transfer.Failures().size(), 1);
    QCOMPARE(transfer.Failures().first().Path, target + "/x");
    QCOMPARE(readNativeFile(target + "/x/kept"), QByteArray("kept"));
    QCOMPARE(readNativeFile(source + "/x"), QByteArray("file"));
}

void TestTransfer::linksAreNeverReplaced()
{
    QTemporaryDir sourceDir, targetDir;
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    makeNativeFile(source + "/a", "a");
    makeNativeFile(target + "/a", "old");

    TFileTransfer transfer(TTransferKind::Link, {source + "/a"}, target);
    // Starts true so the check below also fails if no question was asked at all.
    bool offered = true;
    transfer.SetAsk([&](const QByteArray &, bool overwriteAllowed, bool &) {
        offered = overwriteAllowed;
        return TConflictAnswer::Overwrite;
    });
    transfer.Run();
    // For links the question is asked with overwriting not offered, and the Overwrite answer given
    // anyway still leaves the old file.
    QVERIFY(!offered);
    QVERIFY(!isLink(target + "/a"));
    QCOMPARE(readNativeFile(target + "/a"), QByteArray("old"));
}

void TestTransfer::besideItself_data()
{
    QTest::addColumn<TTransferKind>("kind");
    QTest::addColumn<QStringList>("names");
    // Copy and link make a "(2)" name for both the file and the folder; a move onto its own folder
    // leaves only the originals.
    QTest::newRow("copy") << TTransferKind::Copy << QStringList{"a (2).txt", "a.txt", "f", "f (2)"};
    QTest::newRow("move") << TTransferKind::Move << QStringList{"a.txt", "f"};
    QTest::newRow("link") << TTransferKind::Link << QStringList{"a (2).txt", "a.txt", "f", "f (2)"};
}

// Items dropped onto their own folder: a copy takes a new name, a move does nothing, and
// no question is asked.
void TestTransfer::besideItself()
{
    QFETCH(TTransferKind, kind);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    const QByteArray folder = native(dir.path());
    makeNativeFile(folder + "/a.txt", "a");
    QVERIFY(::mkdir(folder + "/f", 0755) == 0);
    makeNativeFile(folder + "/f/in", "in");

    // The target ends in a slash, so the folder must be recognised as the items' own folder
    // despite the different spelling.
    TFileTransfer transfer(kind, {folder + "/a.txt", folder + "/f"}, folder + '/');
    bool asked = false;
    transfer.SetAsk([&](const QByteArray &, bool, bool &) {
        asked = true;
        return TConflictAnswer::Overwrite;
    });
    transfer.Run();
    QVERIFY(!asked);
    QVERIFY(transfer.Failures().isEmpty());
    QCOMPARE(namesIn(dir.path()), names);
    QCOMPARE(readNativeFile(folder + "/a.txt"), QByteArray("a"));
    // The originals and the folder's contents are untouched in every row.
    QCOMPARE(readNativeFile(folder + "/f/in"), QByteArray("in"));
}

// An empty into targets f itself; the other rows target folders inside f.
void TestTransfer::folderIntoItselfIsRefused_data()
{
    QTest::addColumn<TTransferKind>("kind");
    QTest::addColumn<QString>("into"); // below the folder "f"
    QTest::newRow("copy into itself") << TTransferKind::Copy << QString();
    QTest::newRow("copy into its sub-folder") << TTransferKind::Copy << "/sub";
    QTest::newRow("move into its sub-folder") << TTransferKind::Move << "/sub/deeper";
}

void TestTransfer::folderIntoItselfIsRefused()
{
    QFETCH(TTransferKind, kind);
    QFETCH(QString, into);
    QTemporaryDir dir;
    const QByteArray f = native(dir.path() + "/f");
    QVERIFY(QDir().mkpath(dir.path() + "/f/sub/deeper"));

    TFileTransfer transfer(kind, {f}, f + native(into));
    transfer.Run();
    QCOMPARE(transfer.Failures().size(), 1);
    QCOMPARE(transfer.Failures().first().Path, f);
    QCOMPARE(transfer.Failures().first().Reason, TTransferPlan::IntoItselfReason());
    // Nothing is made where the transfer was refused: f still holds only sub, sub holds only
    // deeper, and deeper stays empty.
    QCOMPARE(namesIn(dir.path() + "/f" + into), into == "/sub/deeper" ? QStringList() : QStringList{into.isEmpty() ? "sub" : "deeper"});
}

// Across file systems a folder is copied, then deleted; an item that cannot be copied (a
// FIFO) is listed, and the source folder stays whole.
void TestTransfer::failedCopyKeepsTheMovedSource()
{
    QTemporaryDir sourceDir;
    const QString targetBase = otherFileSystemBase(sourceDir.path());
    if (targetBase.isEmpty())
        QSKIP(NoSecondFileSystem);
    QTemporaryDir targetDir(targetBase + "/dorn-transfer-XXXXXX");
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    QVERIFY(::mkdir(source + "/f", 0755) == 0);
    makeNativeFile(source + "/f/a.txt", "a");
    QVERIFY(::mkfifo(source + "/f/pipe", 0644) == 0);

    TFileTransfer transfer(TTransferKind::Move, {source + "/f"}, target);
    transfer.Run();
    // Only the pipe fails. Because the copy is not whole, nothing of the source folder is deleted,
    // a.txt included.
    QCOMPARE(transfer.Failures().size(), 1);
    QCOMPARE(transfer.Failures().first().Path, source + "/f/pipe");
    QCOMPARE(namesIn(sourceDir.path() + "/f"), QStringList({"a.txt", "pipe"}));
    QCOMPARE(readNativeFile(source + "/f/a.txt"), QByteArray("a"));
}

void TestTransfer::cancelledCopyLeavesNoPartialItem_data()
{
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<bool>("otherFileSystem");
    // A file copy, a folder copy, and a file move to another device, where the move has to copy
    // the bytes too.
    QTest::newRow("file") << false << false;
    QTest::newRow("folder") << true << false;
    QTest::newRow("file moved to another file system") << false << true;
}

// Cancelled while the bytes of a large file flow: the target folder holds nothing new, not
// even the temporary copy, and the source is whole.
void TestTransfer::cancelledCopyLeavesNoPartialItem()
{
    QFETCH(bool, inFolder);
    QFETCH(bool, otherFileSystem);
    QTemporaryDir sourceDir;
    const QString targetBase = targetBaseFor(sourceDir.path(), otherFileSystem);
    if (targetBase.isEmpty())
        QSKIP(NoSecondFileSystem);
    QTemporaryDir targetDir(targetBase + "/dorn-transfer-XXXXXX");
    const QByteArray source = native(sourceDir.path());
    const QByteArray target = native(targetDir.path());
    // A file already sits in the target, so the final listing shows that nothing new remains.
    makeNativeFile(target + "/before", "before");
    QByteArray item = source + "/big.bin";
    if (inFolder) {
        QVERIFY(::mkdir(source + "/f", 0755) == 0);
        makeNativeFile(source + "/f/small", "small");
        item = source + "/f/big.bin";
    }
    // 32 MiB, large enough that the test expects a progress report with 0 < Done < Total. If none
    // comes, cancelledMidway stays false and the test fails.
    const QByteArray content(32 * 1024 * 1024, 'x');
    makeNativeFile(item, content);
    const QByteArray chosen = inFolder ? source + "/f" : item;

    TFileTransfer transfer(otherFileSystem ? TTransferKind::Move : TTransferKind::Copy, {chosen}, target);
    bool cancelledMidway = false;
    transfer.SetProgress([&](const TFileTransfer::TProgress &progress) {
        // Cancels on the first partial report only; the Cancelled() check keeps later reports from
        // calling Cancel again.
        if (progress.Done > 0 && progress.Done < progress.Total && !transfer.Cancelled()) {
            cancelledMidway = true;
            transfer.Cancel();
        }
    });
    transfer.Run();
    QVERIFY(cancelledMidway);
    QVERIFY(transfer.Cancelled());
    // A cancel is not recorded as a failure.
    QVERIFY(transfer.Failures().isEmpty());
    QCOMPARE(namesIn(targetDir.path()), QStringList{"before"});
    // The source still holds all 32 MiB, also after the cancelled move.
    QCOMPARE(readNativeFile(item).size(), content.size());
}

int main(int argc, char *argv[])
{
    // Set before QCoreApplication starts anything, so GIO uses only its local file implementation.
    qputenv("GIO_USE_VFS", "local");
    QCoreApplication app(argc, argv);
    TestTransfer test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_transfer.moc"
