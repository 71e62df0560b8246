// Temporary file names for the spreadsheet exports: new, private, never someone else's file.

#include "errors/ERk3EnvException.h"
#include "temp/CreateTempFileName.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Uses lstat, so a symlink reports its own type and permissions, not its target's. A missing path
// gives 0, which fails S_ISREG and so reads as no file.
mode_t ModeOf(const QString &Path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(Path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// Stems handed out in order: a test lets the first ones collide.
std::function<QString()> Stems(QStringList List)
{
    // The lambda owns a mutable copy of the list and hands out its head until one entry is left,
    // which then repeats: {"TAKEN", "FREE"} gives TAKEN, FREE, FREE, and {"TAKEN"} gives TAKEN on
    // every call.
    return [List]() mutable { return List.size() > 1 ? List.takeFirst() : List.first(); };
}

} // namespace

class TestTemp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoCallsGiveTwoNewPrivateFiles();
    void takenNamesAreLeftAlone_data();
    void takenNamesAreLeftAlone();
    void failures_data();
    void failures();
};

void TestTemp::twoCallsGiveTwoNewPrivateFiles()
{
    QTemporaryDir dir;
    // TMPDIR is set only around the two calls and cleared before any check. A failing QVERIFY
    // returns early, so it cannot leave TMPDIR pointing at a folder the QTemporaryDir then
    // removes.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString first = CreateTempFileName(QStringLiteral(".xls"));
    const QString second = CreateTempFileName(QStringLiteral(".xls"));
    qunsetenv("TMPDIR");

    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY2(info.fileName().startsWith(u'~'), qPrintable(path));
        QVERIFY2(info.fileName().endsWith(QStringLiteral(".xls")), qPrintable(path));
        QCOMPARE(info.suffix(), QStringLiteral("xls"));
        const mode_t mode = ModeOf(path);
        QVERIFY(S_ISREG(mode));
        // No group or other bits, and owner read and write: 0600 passes, while 0644 fails because
        // 0644 & 0077 is 0044.
        QCOMPARE(mode & 0077, mode_t(0));
        QCOMPARE(mode & 0600, mode_t(0600));
        // The file itself is made, empty, not just its name.
        QCOMPARE(info.size(), 0);
    }
    // No placeholder files beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

void TestTemp::takenNamesAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << "file";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("folder") << "folder";
}

// The first stem gives ~TAKEN.xls, already present in the row's form. The call must step to the
// next stem and return ~FREE.xls without opening, following or replacing what it found.
void TestTemp::takenNamesAreLeftAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("~TAKEN.xls"));
    const QString target = dir.filePath(QStringLiteral("target"));
    if (kind == "file" || kind == "link") {
        // For a link the content goes into the target and ~TAKEN.xls points at it; a dangling link
        // points at a target that is never made.
        QFile file(kind == "file" ? taken : target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    if (kind == "link" || kind == "dangling")
        QVERIFY(QFile::link(target, taken));
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("~TAKEN.xls")));
    const mode_t before = ModeOf(taken);

    const QString path = CreateTempFileIn(dir.path(), QStringLiteral(".xls"),
                                          Stems({QStringLiteral("TAKEN"), QStringLiteral("FREE")}));

    QCOMPARE(path, dir.filePath(QStringLiteral("~FREE.xls")));
    QCOMPARE(ModeOf(taken), before);
    // Creating through the dangling link would have brought its target into being.
    if (kind == "dangling")
        QVERIFY(!QFileInfo::exists(target));
    if (kind == "file" || kind == "link") {
        QFile file(kind == "file" ? taken : target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }
}

void TestTemp::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("every name taken") << "taken";
    QTest::newRow("slash in the extension") << "slash";
    QTest::newRow("no temporary folder") << "none";
}

void TestTemp::failures()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString folder = dir.path();
    QString extension = QStringLiteral(".xls");
    if (kind == "missing")
        folder = dir.filePath(QStringLiteral("gone"));
    if (kind == "taken") {
        QFile file(dir.filePath(QStringLiteral("~TAKEN.xls")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (kind == "slash")
        extension = QStringLiteral("/../x.xls");
    // The folder is empty and the working folder is set to the fixture, so a file made relative to
    // the current folder would show up in the count at the end.
    if (kind == "none") {
        folder.clear();
        QVERIFY(QDir::setCurrent(dir.path()));
    }

    QString message;
    try {
        CreateTempFileIn(folder, extension, Stems({QStringLiteral("TAKEN")}));
        QFAIL("no error");
    } catch (const ERk3EnvException &error) {
        message = error.Message();
    }
    // The missing folder and the taken names share one message; each expected text is a fragment
    // the message must contain.
    const QString expected = kind == "slash"  ? QStringLiteral("拡張子")
                             : kind == "none" ? QStringLiteral("一時フォルダが見つかりません")
                                              : QStringLiteral("一時ファイルを作成できません");
    QVERIFY2(message.contains(expected), qPrintable(message));
    // Only the file made for the taken row may be there: a failure leaves nothing behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), kind == "taken" ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestTemp)
#include "test_temp.moc"
