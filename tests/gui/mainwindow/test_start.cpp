// The explorer's command line: what the window shows first (its folder, the items
// selected, what it reports) for each kind of argument, and the answers in text.

#include "NativeNames.h"
#include "TestWaits.h"
#include "cli/TCommandLineTranslator.h"
#include "cli/TDornCommandLine.h"
#include "filelist/TdmFileList.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using TArguments = QList<QByteArray>;

// Drives the main window from parsed command lines against a fixture folder, and separately runs
// the built program with no display to check its help, version and error text.
class TestStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void textAnswersNeedNoDisplay_data();
    void textAnswersNeedNoDisplay();

private:
    // Fixture folder; its path is also kept as bytes in m_root so that arguments holding bytes
    // that are not UTF-8 can be spliced into it.
    QTemporaryDir m_dir;
    // Native byte form of the fixture path; it replaces "<root>" in each argument and is passed to
    // Parse as the folder that relative arguments such as "sub/" resolve against.
    QByteArray m_root;
    std::unique_ptr<TNativeTreeRemover> m_remover;
};

void TestStart::initTestCase()
{
    // Installed before any parsing, so the messages the rows compare against come out in
    // translated form.
    QCoreApplication::installTranslator(new TCommandLineTranslator(this));
    // root/ file.txt  other.txt  é.txt  sub/  a b/x y.txt  \xff.txt  \xfe/inner.txt
    QVERIFY(m_dir.isValid());
    // encodeName gives the bytes the file system uses, so replacing "<root>" yields real native
    // paths rather than a text rendering of them.
    m_root = QFile::encodeName(m_dir.path());
    // QTemporaryDir cannot remove names that are not text.
    m_remover = std::make_unique<TNativeTreeRemover>();
    m_remover->root = m_root;
    // The names are built as raw bytes because "\xff" is not valid UTF-8 and could not survive a
    // trip through QString.
    for (const char *name : {"/file.txt", "/other.txt", "/\xc3\xa9.txt", "/\xff.txt"})
        makeNativeFile(m_root + name);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a b")));
    makeNativeFile(m_root + "/a b/x y.txt");
    // Uses mkdir directly because QDir takes text and cannot name this folder; 0 means it was
    // created.
    QCOMPARE(::mkdir(QByteArray(m_root + "/\xfe").constData(), 0755), 0);
    makeNativeFile(m_root + "/\xfe/inner.txt");
}

void TestStart::commandLine_data()
{
    // In the arguments "<root>" stands for the fixture folder. The folder shown and the
    // items selected are relative to it; "<home>" is the home folder.
    QTest::addColumn<TArguments>("arguments");
    QTest::addColumn<QString>("folder");
    // When true, the tree's only top folder must equal the folder shown.
    QTest::addColumn<bool>("rooted");
    // Relative to the fixture root; the window's selection is sorted before comparing, so rows
    // must list these in sorted order.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("problem"); // part of the message shown; empty: none

    const QString home = QStringLiteral("<home>");
    const QString unreadable = QStringLiteral("名前に文字として読めないバイトを含みます");
    const QString missing = QStringLiteral("ファイルが見つかりません");
    const QString notLocal = QStringLiteral("このコンピュータのファイルの場所ではありません");

    // With no argument the home folder is shown and the tree is not narrowed to it.
    QTest::newRow("no argument") << TArguments{} << home << false << QStringList() << QString();
    QTest::newRow("folder") << TArguments{"<root>/sub"} << "sub" << true << QStringList() << QString();
    // A relative argument resolves against m_root, the folder handed to Parse.
    QTest::newRow("relative folder") << TArguments{"sub/"} << "sub" << true << QStringList() << QString();
    // An empty folder means the root itself: cleanPath(root + "/") gives root.
    QTest::newRow("file") << TArguments{"<root>/file.txt"} << "" << true << QStringList{"file.txt"} << QString();
    QTest::newRow("two files") << TArguments{"<root>/file.txt", "<root>/other.txt"} << "" << true
                               << QStringList{"file.txt", "other.txt"} << QString();
    QTest::newRow("URI with %20") << TArguments{"file://<root>/a%20b/x%20y.txt"} << "a b" << true
                                  << QStringList{"a b/x y.txt"} << QString();
    QTest::newRow("URI of a folder") << TArguments{"file://<root>/a%20b/"} << "a b" << true << QStringList()
                                     << QString();
    QTest::newRow("URI of localhost") << TArguments{"file://localhost<root>/sub"} << "sub" << true << QStringList()
                                      << QString();
    QTest::newRow("URI with UTF-8 bytes") << TArguments{"file://<root>/%C3%A9.txt"} << "" << true
                                          << QStringList{"é.txt"} << QString();
    QTest::newRow("URI with a byte that is not UTF-8")
        << TArguments{"file://<root>/%FF.txt"} << "" << false << QStringList() << unreadable;
    QTest::newRow("URI into a folder that is not UTF-8")
        << TArguments{"file://<root>/%FE/inner.txt"} << "" << false << QStringList() << unreadable;
    // Read as text, the name would be a look-alike that names nothing.
    QTest::newRow("path with a byte that is not UTF-8")
        << TArguments{"<root>/\xff.txt"} << "" << false << QStringList() << unreadable;
    // Nothing is selected and the tree is not narrowed, while the shown folder is still the root.
    QTest::newRow("missing: the folder above") << TArguments{"<root>/nothing/deeper"} << "" << false << QStringList()
                                               << missing;
    // A missing item does not stop later arguments: other.txt is still selected, and the missing
    // one is still reported.
    QTest::newRow("missing, then a file") << TArguments{"<root>/nothing", "<root>/other.txt"} << "" << true
                                          << QStringList{"other.txt"} << missing;
    // A location on another computer falls back to the home folder, as with no argument.
    QTest::newRow("URI of another computer") << TArguments{"file://elsewhere.example/tmp"} << home << false
                                             << QStringList() << notLocal;
    QTest::newRow("other kind of URI") << TArguments{"sftp://elsewhere.example/tmp"} << home << false
                                       << QStringList() << notLocal;
    QTest::newRow("select a folder") << TArguments{"--select", "<root>/sub"} << "" << true << QStringList{"sub"}
                                     << QString();
    QTest::newRow("select a file and a folder")
        << TArguments{"<root>/other.txt", "--select", "<root>/sub"} << "" << true
        << QStringList{"other.txt", "sub"} << QString();
    // Only items in the first item's folder are selected; "a b/x y.txt" is dropped without any
    // message.
    QTest::newRow("items of another folder are left") << TArguments{"<root>/file.txt", "<root>/a b/x y.txt"} << ""
                                                      << true << QStringList{"file.txt"} << QString();
}

void TestStart::commandLine()
{
    QFETCH(TArguments, arguments);
    QFETCH(QString, folder);
    QFETCH(bool, rooted);
    QFETCH(QStringList, selected);
    QFETCH(QString, problem);

    // The program name comes first, as Parse expects a full argument list.
    TArguments commandLine{"dorn"};
    // Each argument is copied, so replace edits the copy and not the data row.
    for (QByteArray argument : std::as_const(arguments))
        commandLine << argument.replace("<root>", m_root);
    const TDornCommandLine command = TDornCommandLine::Parse(commandLine, m_root);
    QCOMPARE(command.Action, TDornCommandLine::Start);
    QVERIFY(!command.Service);

    TdmFileList fileList;
    TdmClient client;
    // The folder and tree are checked straight after construction, so the constructor must set
    // them; only the selection and message box are waited for.
    TDornMainForm window(&fileList, &client, command.Request);

    const QString root = m_dir.path();
    // For folder "sub" this gives root + "/sub"; "<home>" maps to QDir::homePath().
    const QString expected = folder == QLatin1String("<home>") ? QDir::homePath()
                                                                : QDir::cleanPath(root + QLatin1Char('/') + folder);
    QCOMPARE(window.CurrentFolder(), expected);
    auto *tree = window.findChild<TShellTreeView *>(QStringLiteral("folderTree"));
    QCOMPARE(tree->IsRootedAtFolder(), rooted);
    if (rooted)
        QCOMPARE(tree->TopFolders(), QStringList{expected});

    auto *list = window.findChild<TShellListView *>(QStringLiteral("shellList"));
    QStringList expectedPaths;
    for (const QString &item : std::as_const(selected))
        expectedPaths << root + QLatin1Char('/') + item;
    auto selectedPaths = [list] {
        QStringList paths = list->SelectedPaths();
        paths.sort();
        return paths;
    };
    // Retried up to kSlowMachineWait because the selection may be applied only after the list has
    // loaded.
    QTRY_COMPARE_WITH_TIMEOUT(selectedPaths(), expectedPaths, kSlowMachineWait);

    if (problem.isEmpty()) {
        // Checked once with no wait, so a box that appeared later would go unseen.
        QVERIFY(!window.findChild<QMessageBox *>(QStringLiteral("problemBox")));
        QVERIFY(command.Request.Problems.isEmpty());
    } else {
        QMessageBox *box = nullptr;
        // The box is looked up again on each try, since it may be created after the window, and it
        // must also be visible.
        QTRY_VERIFY_WITH_TIMEOUT((box = window.findChild<QMessageBox *>(QStringLiteral("problemBox")))
                                     && box->isVisible(),
                                 kSlowMachineWait);
        QVERIFY2(box->text().contains(problem), qPrintable(box->text()));
        // The same words as on stderr.
        QCOMPARE(box->text(), command.Request.Problems.join(QLatin1Char('\n')));
        box->close();
    }
}

void TestStart::textAnswersNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in the output, or in the message on a mistake
    // The long help must mention the --select option.
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("--select");
    QTest::newRow("help, short") << QStringList{"-h"} << 0 << QStringLiteral("使い方:");
    // The version line must match exactly, including its trailing newline.
    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("dorn " DORN_PROJECT_VERSION "\n");
    // Help wins over a location and still exits 0 without opening a window.
    QTest::newRow("help with a location") << QStringList{"/tmp", "--help"} << 0 << QStringLiteral("[場所…]");
    // An unknown option exits with code 2, and its message goes to stderr.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QStringLiteral("不明なオプションです: bogus");
}

// The real program, with no display to connect to: help and version must not need one.
void TestStart::textAnswersNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these removed, any attempt to open a window has no display to reach.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // A mistake is found once the application object exists, which needs a platform.
    if (exitCode != 0)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess dorn;
    dorn.setProcessEnvironment(environment);
    dorn.start(QStringLiteral(DORN_PROGRAM), arguments);
    // A program that hangs, for example waiting on a display, fails here once kSlowMachineWait
    // runs out.
    QVERIFY(dorn.waitForFinished(kSlowMachineWait));
    QCOMPARE(dorn.exitStatus(), QProcess::NormalExit);
    QCOMPARE(dorn.exitCode(), exitCode);
    // Exit code 0 means the answer is on standard output; otherwise the message is read from
    // standard error.
    const QString text = QString::fromUtf8(exitCode == 0 ? dorn.readAllStandardOutput() : dorn.readAllStandardError());
    QVERIFY2(text.contains(expected), qPrintable(text));
    // Each of these words must be absent, which shows the real program also translates its text; a
    // failure names the word found.
    for (const char *english : {"Usage", "Options", "Arguments", "Displays", "Unknown"})
        QVERIFY2(!text.contains(QLatin1String(english)), english);
}

// QTEST_MAIN creates the application object that the window tests need and then runs every slot.
QTEST_MAIN(TestStart)
#include "test_start.moc"
