// The folder walk over real folders: what it lists, in which order, and how it stops.

#include "filelist/TdmFileList.h"
#include "TestWaits.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <queue>

namespace {

// Runs TdmFileList's folder walk over real folders that init rebuilds before each test with
// makeTree: visible and hidden files and folders, three nested levels, and a fifo. Each test sets
// options through Context() before StartScan. walk spins the event loop until the finished
// callback fires, and relativePaths turns the table rows back into root-relative paths. The checks
// cover which rows appear for each depth, mode, keyword and hidden setting, the breadth-first
// order against an independent QDirIterator listing, counters and callbacks, stopping and
// restarting, links, large sizes, byte-exact names, and folders too big for one read.
void makeFile(const QString &path, qint64 size = 0)
{
    // Parent folders are made first, so nested paths such as /x/y/z/deeper.txt can be created in
    // one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // resize sets the length without writing bytes, which lets largeSparseFile make a 5 GiB file
    // cheaply.
    if (size > 0)
        QVERIFY(file.resize(size));
}

// root/ a.txt b.doc .hidden.txt .git/inside.txt fifo
//       x/ Rep1.txt y/ deep.txt z/ deeper.txt
//       Reports/ q1.txt
void makeTree(const QString &root)
{
    makeFile(root + "/a.txt", 10);
    makeFile(root + "/b.doc", 2048);
    makeFile(root + "/.hidden.txt");
    makeFile(root + "/.git/inside.txt");
    makeFile(root + "/x/Rep1.txt");
    makeFile(root + "/x/y/deep.txt");
    makeFile(root + "/x/y/z/deeper.txt");
    makeFile(root + "/Reports/q1.txt");
    // The fifo is neither a folder nor a regular file; none of the expected lists contain it, so
    // the walk must leave it out.
    QCOMPARE(::mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);
}

// Runs a walk to its end on the event loop.
void walk(TdmFileList &list)
{
    bool finished = false;
    // The callback stops the scan before setting the flag; QTRY polls the flag while processing
    // events, up to kSlowMachineWait.
    list.SetOnScanFinished([&](TdmFileList *sender) {
        sender->StopScan();
        finished = true;
    });
    list.StartScan();
    QTRY_VERIFY_WITH_TIMEOUT(finished, kSlowMachineWait);
}

// The rows as paths below `root`, in table order.
QStringList relativePaths(const TdmFileList &list, const QString &root)
{
    QStringList paths;
    for (int row = 0; row < list.cdsFiles().rowCount(); ++row)
        paths << QDir(root).relativeFilePath(list.cdsFiles().text(row, TFileTable::ExactPath));
    return paths;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestWalk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void rowsByDepthModeAndKeyword_data();
    void rowsByDepthModeAndKeyword();
    void breadthFirstFilesBeforeFoldersInListingOrder_data();
    void breadthFirstFilesBeforeFoldersInListingOrder();
    void countersAndNotifications();
    void stopKeepsRowsAndFinishesOnTheTimer();
    void newStartDuringAWalk();
    void settingsChangedDuringAWalkApplyFromTheNextFolder();
    void emptyRootFinishesAtOnce();
    void linksAreListedButNeverEntered();
    void largeSparseFile();
    void caseTwinsAndNamesThatAreNotUtf8();
    void folderLargerThanOneRead();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void TestWalk::init()
{
    // A fresh folder per test function, so links or extra folders added by one test never reach
    // the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = m_dir->path();
    makeTree(m_root);
}

void TestWalk::rowsByDepthModeAndKeyword_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("expected");

    // Depth counts levels of listing: 0 lists nothing, 1 lists only the root's entries, and 2 adds
    // one level below, listing x/y without entering it.
    QTest::newRow("depth 0 lists nothing") << 0 << true << true << "" << false << QStringList();
    QTest::newRow("depth 1") << 1 << true << true << "" << false
                             << QStringList({"Reports", "a.txt", "b.doc", "x"});
    QTest::newRow("depth 2") << 2 << true << true << "" << false
                             << QStringList({"Reports", "Reports/q1.txt", "a.txt", "b.doc", "x",
                                             "x/Rep1.txt", "x/y"});
    QTest::newRow("all levels") << 1000 << true << true << "" << false
                                << QStringList({"Reports", "Reports/q1.txt", "a.txt", "b.doc", "x",
                                                "x/Rep1.txt", "x/y", "x/y/deep.txt", "x/y/z",
                                                "x/y/z/deeper.txt"});
    QTest::newRow("files only") << 1000 << true << false << "" << false
                                << QStringList({"Reports/q1.txt", "a.txt", "b.doc", "x/Rep1.txt",
                                                "x/y/deep.txt", "x/y/z/deeper.txt"});
    QTest::newRow("folders only") << 1000 << false << true << "" << false
                                  << QStringList({"Reports", "x", "x/y", "x/y/z"});
    // REP matches Reports and Rep1.txt in any case; x does not match but is still entered to reach
    // x/Rep1.txt, while Reports/q1.txt does not match and stays out.
    QTest::newRow("keyword in any case, non-matching folders still entered")
        << 1000 << true << true << "REP" << false << QStringList({"Reports", "x/Rep1.txt"});
    QTest::newRow("keyword matching nothing") << 1000 << true << true << "nothing" << false << QStringList();
    QTest::newRow("hidden items listed and entered")
        << 2 << true << true << "" << true
        << QStringList({".git", ".git/inside.txt", ".hidden.txt", "Reports", "Reports/q1.txt", "a.txt", "b.doc",
                        "x", "x/Rep1.txt", "x/y"});
    // With hidden on, .git is entered even though it does not match itself, and only inside.txt is
    // listed.
    QTest::newRow("hidden folder entered for a keyword")
        << 1000 << true << true << "INSIDE" << true << QStringList({".git/inside.txt"});
    // With files excluded, .git shows up but .hidden.txt does not.
    QTest::newRow("hidden folders only") << 1000 << false << true << "" << true
                                         << QStringList({".git", "Reports", "x", "x/y", "x/y/z"});
}

void TestWalk::rowsByDepthModeAndKeyword()
{
    QFETCH(int, depth);
    QFETCH(bool, files);
    QFETCH(bool, folders);
    QFETCH(QString, keyword);
    QFETCH(bool, hidden);
    QFETCH(QStringList, expected);

    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(depth);
    list.Context()->SetIncludeFiles(files);
    list.Context()->SetIncludeFolders(folders);
    list.Context()->SetKeyword(keyword);
    list.Context()->SetIncludeHidden(hidden);
    walk(list);
    QCOMPARE(sorted(relativePaths(list, m_root)), expected);
    // FoundCount must equal the rows listed.
    QCOMPARE(list.SearchResult()->FoundCount(), expected.size());
}

void TestWalk::breadthFirstFilesBeforeFoldersInListingOrder_data()
{
    QTest::addColumn<int>("extraFolders");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("a few folders") << 0 << false;
    // More than the reader keeps read ahead of the steps: it waits for them on the way.
    QTest::newRow("many folders") << 700 << false;
    // Hidden items stand where the file system lists them, among the others.
    QTest::newRow("hidden items too") << 700 << true;
}

void TestWalk::breadthFirstFilesBeforeFoldersInListingOrder()
{
    QFETCH(int, extraFolders);
    QFETCH(bool, hidden);
    // Every seventh index adds a hidden file .h<i> in one of the f folders and a hidden folder
    // .d<i>/e; with 700 extra folders that gives 100 of each.
    for (int i = 0; i < extraFolders; i += 7) {
        makeFile(m_root + QStringLiteral("/many/f%1/.h%2").arg(i % 40).arg(i));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/many/.d%1/e").arg(i)));
    }
    // The 700 g folders are spread over 40 parents, f0 to f39, each g holding one file, so the
    // walk's queue grows well past a few entries.
    for (int i = 0; i < extraFolders; ++i) {
        const QString folder = m_root + QStringLiteral("/many/f%1/g%2").arg(i % 40).arg(i);
        QVERIFY(QDir().mkpath(folder));
        makeFile(folder + QStringLiteral("/file%1.txt").arg(i));
    }

    // The expected order from an independent listing: breadth-first over the queue of
    // folders, each folder's files then its folders, both in the order the file system
    // lists them.
    QStringList expected;
    // Absolute paths throughout, because the comparison below is against ExactPath text in exact
    // order, with no sorting.
    std::queue<QString> folders;
    folders.push(m_root);
    while (!folders.empty()) {
        const QString folder = folders.front();
        folders.pop();
        QStringList files;
        QStringList subFolders;
        // Without QDir::Hidden, dot entries are skipped here exactly as the walk skips them;
        // anything that is neither a folder nor a regular file, such as the fifo, fails both
        // branches below.
        QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | (hidden ? QDir::Hidden : QDir::Filters()));
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.isDir())
                subFolders << info.filePath();
            else if (info.isFile())
                files << info.filePath();
        }
        // Files come before folders, and the subfolders join the queue behind every folder already
        // waiting, so one level is finished before the next begins.
        expected << files << subFolders;
        for (const QString &sub : subFolders)
            folders.push(sub);
    }

    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(1000);
    list.Context()->SetIncludeHidden(hidden);
    walk(list);
    QStringList actual;
    for (int row = 0; row < list.cdsFiles().rowCount(); ++row)
        actual << list.cdsFiles().text(row, TFileTable::ExactPath);
    QCOMPARE(actual, expected);
}

void TestWalk::countersAndNotifications()
{
    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(2);
    int started = 0;
    QStringList progressFolders;
    // Both callbacks receive the list itself; progress reads the folder being scanned at that
    // moment.
    list.SetOnScanStarted([&](TdmFileList *) { ++started; });
    list.SetOnScanProgress([&](TdmFileList *sender) {
        progressFolders << QDir(m_root).relativeFilePath(sender->CurrentScanFolder());
    });
    walk(list);

    QCOMPARE(started, 1);
    // Folders beyond the depth are taken but neither counted nor reported.
    QCOMPARE(sorted(progressFolders), QStringList({".", "Reports", "x"}));
    QCOMPARE(list.SearchResult()->ScannedFolderCount(), 3);
    QCOMPARE(list.SearchResult()->MaxFolderIndex(), 0);  // x, Reports
    QCOMPARE(list.SearchResult()->MaxFieldIndex(), 0);
    // The current folder is cleared once the walk has finished.
    QVERIFY(list.CurrentScanFolder().isEmpty());
}

void TestWalk::stopKeepsRowsAndFinishesOnTheTimer()
{
    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(1000);
    int finished = 0;
    list.SetOnScanFinished([&](TdmFileList *) { ++finished; });
    // Rows from the root exist right after StartScan returns, before the event loop has run.
    list.StartScan(); // lists the start folder at once
    QCOMPARE(sorted(relativePaths(list, m_root)), QStringList({"Reports", "a.txt", "b.doc", "x"}));

    // IsScanning turns false at once, but the finished callback arrives later from the event loop;
    // the extra wait confirms it fires only once, and the root's four rows and count are kept.
    list.StopScan();
    QVERIFY(!list.IsScanning());
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, kSlowMachineWait);
    QTest::qWait(100);
    QCOMPARE(finished, 1);
    QCOMPARE(list.cdsFiles().rowCount(), 4);
    QCOMPARE(list.SearchResult()->ScannedFolderCount(), 1);
}

void TestWalk::newStartDuringAWalk()
{
    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(1000);
    list.StartScan();
    QVERIFY(list.IsScanning());

    // Stopping and starting again with a new root must drop the old rows and counters: 3 folders
    // are scanned (x, x/y, x/y/z) and 5 items found.
    list.StopScan();
    list.Context()->SetRootFolder(m_root + "/x");
    walk(list);
    QCOMPARE(sorted(relativePaths(list, m_root)),
             QStringList({"x/Rep1.txt", "x/y", "x/y/deep.txt", "x/y/z", "x/y/z/deeper.txt"}));
    QCOMPARE(list.SearchResult()->ScannedFolderCount(), 3);
    QCOMPARE(list.SearchResult()->FoundCount(), 5);
}

void TestWalk::settingsChangedDuringAWalkApplyFromTheNextFolder()
{
    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(1000);
    bool finished = false;
    list.SetOnScanFinished([&](TdmFileList *) { finished = true; });
    list.StartScan(); // lists the start folder at once; the next ones are read ahead
    // The keyword is set after the root has been listed, so a.txt, b.doc and Reports remain, while
    // later folders are filtered and only add x/Rep1.txt.
    list.Context()->SetKeyword("rep");
    QTRY_VERIFY_WITH_TIMEOUT(finished, kSlowMachineWait);
    QCOMPARE(sorted(relativePaths(list, m_root)), QStringList({"Reports", "a.txt", "b.doc", "x", "x/Rep1.txt"}));
}

void TestWalk::emptyRootFinishesAtOnce()
{
    TdmFileList list;
    // No root folder is set, so StartScan calls the finished callback itself, before any event
    // loop runs.
    list.Context()->SetDepth(1000);
    int finished = 0;
    list.SetOnScanFinished([&](TdmFileList *) { ++finished; });
    list.StartScan();
    QCOMPARE(finished, 1);
    QCOMPARE(list.cdsFiles().rowCount(), 0);
}

void TestWalk::linksAreListedButNeverEntered()
{
    // loop points back at the root, so entering it would walk the tree again; broken points at a
    // path that does not exist.
    QVERIFY(QFile::link(m_root, m_root + "/x/loop"));
    QVERIFY(QFile::link(m_root + "/b.doc", m_root + "/x/doclink"));
    QVERIFY(QFile::link(m_root + "/gone", m_root + "/x/broken"));

    TdmFileList list;
    list.Context()->SetRootFolder(m_root);
    list.Context()->SetDepth(1000);
    walk(list);

    const QStringList paths = relativePaths(list, m_root);
    QVERIFY(paths.contains("x/loop"));
    QVERIFY(!paths.contains("x/loop/a.txt"));
    // 13 is the 10 rows of a full walk plus the three links, and nothing below loop.
    QCOMPARE(paths.size(), 13);
    const TFileTable &table = list.cdsFiles();
    const int loop = int(paths.indexOf("x/loop"));
    // A link is marked by its target: loop counts as a folder though it is never entered, doclink
    // takes b.doc's 2048 bytes, and broken is listed as a non-folder.
    QCOMPARE(table.value(loop, TFileTable::IsFolder), QVariant(true));
    const int doclink = int(paths.indexOf("x/doclink"));
    QCOMPARE(table.value(doclink, TFileTable::IsFolder), QVariant(false));
    QCOMPARE(table.value(doclink, TFileTable::FileSize), QVariant(qint64(2048)));
    const int broken = int(paths.indexOf("x/broken"));
    QVERIFY(broken >= 0);
    QCOMPARE(table.value(broken, TFileTable::IsFolder), QVariant(false));
}

void TestWalk::largeSparseFile()
{
    // 5 GiB plus 7 bytes does not fit in 32 bits.
    const qint64 size = qint64(5) * 1024 * 1024 * 1024 + 7;
    makeFile(m_root + "/x/huge.bin", size);

    TdmFileList list;
    list.Context()->SetRootFolder(m_root + "/x");
    list.Context()->SetDepth(1);
    list.Context()->SetKeyword("huge");
    walk(list);
    QCOMPARE(list.cdsFiles().rowCount(), 1);
    QCOMPARE(list.cdsFiles().value(0, TFileTable::FileSize), QVariant(size));
    // 5368709127 bytes divided by 1024 is 5242880.007, and the expected 5242880 shows that the 7
    // extra bytes are not rounded up.
    QCOMPARE(list.cdsFiles().value(0, TFileTable::FileSizeKB), QVariant(5 * 1024 * 1024));
}

void TestWalk::caseTwinsAndNamesThatAreNotUtf8()
{
    const QString folder = m_root + "/twins";
    // Two names that differ only in case, plus one whose bytes 0xFF 0xFE are not valid UTF-8,
    // created with open() so that the exact bytes reach the file system.
    makeFile(folder + "/Case.txt", 1);
    makeFile(folder + "/case.txt", 2);
    const QByteArray oddName = QFile::encodeName(folder) + "/odd\xff\xfe.txt";
    const int fd = ::open(oddName.constData(), O_CREAT | O_WRONLY | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt cannot name this file to remove it with the fixture.
    const auto removeOddFile = qScopeGuard([&] { ::unlink(oddName.constData()); });

    TdmFileList list;
    list.Context()->SetRootFolder(folder);
    list.Context()->SetDepth(1);
    walk(list);
    const TFileTable &table = list.cdsFiles();
    QCOMPARE(table.rowCount(), 3);

    QSet<QByteArray> exact;
    QSet<QString> lower;
    for (int row = 0; row < table.rowCount(); ++row) {
        // exactPath keeps the raw bytes, so every row, including the odd name, must still resolve
        // to its own file.
        exact << table.exactPath(row);
        lower << table.text(row, TFileTable::PathName);
        // Every row still names its own file, byte for byte.
        QVERIFY(::access(table.exactPath(row).constData(), F_OK) == 0);
    }
    QVERIFY(exact.contains(oddName));
    QVERIFY(exact.contains(QFile::encodeName(folder + "/Case.txt")));
    QVERIFY(exact.contains(QFile::encodeName(folder + "/case.txt")));
    // Two distinct lower-case paths remain: one shared by Case.txt and case.txt, and one for the
    // odd name.
    QCOMPARE(lower.size(), 2); // the twins share their lower-case path
}

void TestWalk::folderLargerThanOneRead()
{
    // Long names, so that the folder's entries need several reads from the kernel.
    const QString folder = m_root + "/many";
    QVERIFY(QDir().mkpath(folder));
    QStringList expected;
    for (int i = 0; i < 1500; ++i) {
        // Each name is a zero-padded five-digit index, an underscore, 200 n's and .txt, about 210
        // bytes, so 1500 entries come to over 300 KB; the padding also makes the list already
        // sorted in creation order.
        const QString name = QStringLiteral("%1_%2.txt").arg(i, 5, 10, QLatin1Char('0')).arg(QString(200, QLatin1Char('n')));
        const int fd = ::open(QFile::encodeName(folder + "/" + name).constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        expected << name;
    }

    TdmFileList list;
    list.Context()->SetRootFolder(folder);
    list.Context()->SetDepth(1);
    walk(list);
    QStringList names;
    for (int row = 0; row < list.cdsFiles().rowCount(); ++row)
        names << list.cdsFiles().text(row, TFileTable::ExactPath).section('/', -1);
    QCOMPARE(sorted(names), expected);
}

QTEST_GUILESS_MAIN(TestWalk)
#include "test_walk.moc"
