// dorn-list as scripts use it: its output format, its errors and folders it may not read.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Outcome of one child run; exitCode stays -1 when the program timed out or did not exit normally,
// a value no test accepts.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits at most 30 seconds; on timeout the empty Run is returned and destroying the QProcess kills
// the child. Output is read only after the exit, as QProcess buffers both streams until then.
Run runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run dornList(const QStringList &arguments)
{
    // DORN_LIST is the path of the built program, set as a macro by the build.
    return runProgram(QStringLiteral(DORN_LIST), arguments);
}

// Creates an empty file and any missing parent folders; a failed QVERIFY here returns from this
// helper only, so the calling test records the failure but goes on.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Reads the --stats report from stderr as name: value lines; lines without the separator, or
// starting with it, are skipped, and a repeated name keeps its last value.
QMap<QByteArray, QByteArray> stats(const QByteArray &err)
{
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray &line : err.split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0)
            values.insert(line.left(colon), line.mid(colon + 2));
    }
    return values;
}

} // namespace

class TestDornList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerAndEscapedValues();
    void options_data();
    void options();
    void badArguments_data();
    void badArguments();
    void textAnswers_data();
    void textAnswers();
    void unreadableFolderIsCountedButGivesNoRows();
};

void TestDornList::headerAndEscapedValues()
{
    QTemporaryDir dir;
    makeFile(dir.path() + "/Tab\there\\and\nnew line.TXT");
    const Run run = dornList({"--stats", dir.path()});
    QCOMPARE(run.exitCode, 0);

    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), 3); // header, one row, and the final line break
    QCOMPARE(lines[0], QByteArray("Folder1\tFolder2\tFolder3\tFolder4\tFolder5\tFolder6\tFolder7\tFolder8\t"
                                  "Folder9\tFileName\tFileExt\tField1\tField2\tField3\tField4\tField5\t"
                                  "CreateDT\tUpdateDT\tPathName\tIsFolder\tFileSize\tFileSizeKB\t"
                                  "ContentType\tFolderName\tExactPath"));
    const QList<QByteArray> cells = lines[1].split('\t');
    QCOMPARE(cells.size(), 25);
    // By the header, cells 9, 10 and 19 to 24 are FileName, FileExt, IsFolder, FileSize,
    // FileSizeKB, ContentType, FolderName and ExactPath; the extension comes out lower-case while
    // the name keeps its capitals.
    QCOMPARE(cells[9], QByteArray("Tab\\there\\\\and\\nnew line.TXT"));
    QCOMPARE(cells[10], QByteArray("txt"));
    QCOMPARE(cells[19], QByteArray("false"));
    QCOMPARE(cells[20], QByteArray("0"));
    QCOMPARE(cells[21], QByteArray("0"));
    QVERIFY(cells[22].isEmpty());
    // ExactPath is the start folder as given followed by the escaped name.
    QCOMPARE(cells[24], QFile::encodeName(dir.path()) + "/Tab\\there\\\\and\\nnew line.TXT");

    const auto values = stats(run.err);
    for (const char *name : {"rows", "scanned_folders", "max_folder_index", "max_field_index", "walk_ms",
                             "table_bytes", "peak_rss_kb"})
        QVERIFY2(values.contains(name), name);
    // One row but one scanned folder: the start folder is walked yet gives no row of its own.
    QCOMPARE(values["rows"], QByteArray("1"));
    QCOMPARE(values["scanned_folders"], QByteArray("1"));
}

// Expected FileName values are compared after sorting both lists. The keyword B finds b.txt and
// sub, so matching ignores ASCII case; half-width ﾃｽﾄ finds nothing unless widths are ignored,
// hiragana needs --ignore-kana, and names starting with a dot appear only with --hidden.
void TestDornList::options_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("indexed"); // an index built before sub/late_b.txt came
    QTest::addColumn<QStringList>("names");

    QTest::newRow("default: everything") << QStringList() << false
                                         << QStringList({"a.txt", "b.txt", "sub", "テスト.txt"});
    // Depth 1 keeps only the start folder's direct entries.
    QTest::newRow("depth 1") << QStringList({"--depth", "1"}) << false << QStringList({"a.txt", "sub", "テスト.txt"});
    QTest::newRow("files only") << QStringList({"--files-only"}) << false
                                << QStringList({"a.txt", "b.txt", "テスト.txt"});
    QTest::newRow("folders only") << QStringList({"--folders-only"}) << false << QStringList({"sub"});
    QTest::newRow("keyword") << QStringList({"--keyword", "B"}) << false << QStringList({"b.txt", "sub"});
    QTest::newRow("keyword of another width") << QStringList({"--keyword", "ﾃｽﾄ"}) << false << QStringList();
    QTest::newRow("width ignored") << QStringList({"--keyword", "ﾃｽﾄ", "--ignore-width"}) << false
                                   << QStringList({"テスト.txt"});
    QTest::newRow("kana ignored") << QStringList({"--keyword", "てすと", "--ignore-kana"}) << false
                                  << QStringList({"テスト.txt"});
    QTest::newRow("keyword through the index") << QStringList({"--keyword", "B"}) << true
                                               << QStringList({"b.txt", "sub"});
    QTest::newRow("index, kana ignored") << QStringList({"--keyword", "てすと", "--ignore-kana"}) << true
                                         << QStringList({"テスト.txt"});
    // late_b.txt is added after the index is built, so only runs that walk the folders list it;
    // with the index and a keyword it is missing.
    QTest::newRow("no index: the walk") << QStringList({"--keyword", "B", "--no-index"}) << true
                                        << QStringList({"b.txt", "late_b.txt", "sub"});
    QTest::newRow("no keyword: the walk") << QStringList({"--files-only"}) << true
                                          << QStringList({"a.txt", "b.txt", "late_b.txt", "テスト.txt"});
    QTest::newRow("hidden") << QStringList({"--hidden"}) << false
                            << QStringList({".cache", ".h.txt", ".inner.txt", "a.txt", "b.txt", "sub", "テスト.txt"});
    QTest::newRow("hidden, files only") << QStringList({"--hidden", "--files-only"}) << false
                                        << QStringList({".h.txt", ".inner.txt", "a.txt", "b.txt", "テスト.txt"});
}

void TestDornList::options()
{
    QFETCH(QStringList, options);
    QFETCH(bool, indexed);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    makeFile(dir.path() + "/a.txt");
    makeFile(dir.path() + "/sub/b.txt");
    makeFile(dir.path() + "/.h.txt");
    makeFile(dir.path() + "/.cache/.inner.txt");
    makeFile(dir.path() + "/テスト.txt");
    // The canonical path names the folder the same way for dorn-index, DORN_INDEX_ROOT and the
    // listing.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    if (indexed) {
        if (QStandardPaths::findExecutable("plocate").isEmpty())
            QSKIP("plocate is not installed");
        QCOMPARE(runProgram(QStringLiteral(DORN_INDEX), {root}).exitCode, 0);
        makeFile(root + "/sub/late_b.txt");
        // Points dorn-list at the root the index covers; it is unset right after the run so other
        // rows walk the folders.
        qputenv("DORN_INDEX_ROOT", QFile::encodeName(root));
    }

    const Run run = dornList(options << root);
    qunsetenv("DORN_INDEX_ROOT");
    QCOMPARE(run.exitCode, 0);
    QStringList got;
    // The first line is the header; trimmed drops the final line break so no empty line is read as
    // a row.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        got << QString::fromUtf8(lines[i].split('\t')[9]);
    got.sort();
    names.sort();
    QCOMPARE(got, names);
}

// Each of these is refused before any listing: exit code 2, nothing on stdout and a message
// starting with the program's name.
void TestDornList::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("missing folder") << QStringList({"/no/such/folder"});
    QTest::newRow("a file, not a folder") << QStringList({"/etc/hostname"});
    QTest::newRow("no folder") << QStringList();
    QTest::newRow("depth not a number") << QStringList({"--depth", "x", "/tmp"});
    QTest::newRow("both modes") << QStringList({"--files-only", "--folders-only", "/tmp"});
}

void TestDornList::badArguments()
{
    QFETCH(QStringList, arguments);
    const Run run = dornList(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.startsWith("dorn-list: "));
}

// Help and version are written to stdout with exit code 0, parser mistakes to stderr with exit
// code 2; expected must occur in whichever stream applies.
void TestDornList::textAnswers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in the output, or in the message on a mistake
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("使い方:");
    QTest::newRow("help lists the options") << QStringList{"-h"} << 0 << QStringLiteral("--xls <ファイル>");
    // DORN_PROJECT_VERSION comes from the build, so this row follows the version without edits.
    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("dorn-list " DORN_PROJECT_VERSION "\n");
    QTest::newRow("unknown option") << QStringList{"--bogus", "/tmp"} << 2 << QStringLiteral("不明なオプション");
    QTest::newRow("value missing") << QStringList{"/tmp", "--depth"} << 2 << QStringLiteral("--depth の後に値がありません");
}

// The help and the parser's messages in Japanese only, not Qt's English headings and
// messages beside the program's own texts.
void TestDornList::textAnswers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const Run run = dornList(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QString text = QString::fromUtf8(exitCode == 0 ? run.out : run.err);
    QVERIFY2(text.contains(expected), qPrintable(text));
    // Each English word found fails the row and is named in the failure message.
    for (const char *english : {"Usage", "Options", "Arguments", "Displays", "Unknown", "Missing", "FILE", "TEXT"})
        QVERIFY2(!text.contains(QLatin1String(english)), english);
}

void TestDornList::unreadableFolderIsCountedButGivesNoRows()
{
    QTemporaryDir dir;
    makeFile(dir.path() + "/open/a.txt");
    makeFile(dir.path() + "/closed/secret.txt");
    // Mode 0 takes all permissions from closed, so a run without special rights cannot list it.
    QVERIFY(::chmod(QFile::encodeName(dir.path() + "/closed").constData(), 0) == 0);
    // The folders must be reachable by the unprivileged run.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);

    // Root reads every folder: run without the capabilities that let it.
    QString program = QStringLiteral(DORN_LIST);
    QStringList arguments = {"--stats", dir.path()};
    // As root, setpriv starts the program with the two capabilities that bypass file read and
    // search checks removed from its inheritable and bounding sets, so the mode 0 folder stays
    // closed to it.
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            QSKIP("setpriv is needed to drop root's right to read every folder");
        arguments = QStringList({"--inh-caps=-dac_override,-dac_read_search",
                                 "--bounding-set=-dac_override,-dac_read_search", program})
                    + arguments;
        program = setpriv;
    }
    // The permissions of closed are restored straight after the run, before any check can end the
    // test, so QTemporaryDir can remove the folder.
    const Run run = runProgram(program, arguments);
    ::chmod(QFile::encodeName(dir.path() + "/closed").constData(), 0700);

    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.contains("secret.txt"));
    QVERIFY(run.out.contains("a.txt"));
    const auto values = stats(run.err);
    // Three scanned folders: the start folder, open, and closed, which counts though it could not
    // be read.
    QCOMPARE(values["scanned_folders"], QByteArray("3"));
    QCOMPARE(values["rows"], QByteArray("3")); // open, closed, open/a.txt
}

QTEST_GUILESS_MAIN(TestDornList)
#include "test_dornlist.moc"
