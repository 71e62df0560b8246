// Other programs' "show in folder": the org.freedesktop.FileManager1 calls, sent over a
// private session bus (the test runs under dbus-run-session) to the window that serves them.

#include "NativeNames.h"
#include "TestWaits.h"
#include "commands/TPropertiesDialog.h"
#include "dbus/TFileManagerService.h"
#include "filelist/TdmFileList.h"
#include "index/TdmClient.h"
#include "mainwindow/FileManagerCalls.h"
#include "mainwindow/TDornMainForm.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestFileManagerCalls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void calls_data();
    void calls();
    void firstTakesTheName();

private:
    // Sends Method with Uris from a connection of its own, as another program would, and
    // waits for the answer.
    bool call(const QString &Method, const QStringList &Uris);
    // Builds a file URI from the fixture root and a relative path, percent-encoding every byte
    // except the slashes, so a name that is not text, such as the \xff one, still gives an ASCII
    // URI.
    QString uri(const QByteArray &relative) const
    {
        return QStringLiteral("file://") + QString::fromLatin1(QByteArray(m_root + '/' + relative).toPercentEncoding("/"));
    }

    QTemporaryDir m_dir;
    QByteArray m_root;
    // Deletes the fixture by its native byte names; it is created in initTestCase once m_root is
    // known.
    std::unique_ptr<TNativeTreeRemover> m_remover;
};

void TestFileManagerCalls::initTestCase()
{
    // Every test here talks over the session bus, so without one the whole case is skipped.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus: run under dbus-run-session");
    // root/ file.txt  \xff.txt  sub/inner.txt  a b/
    QVERIFY(m_dir.isValid());
    // The root is kept as native bytes because the file calls below take bytes.
    m_root = QFile::encodeName(m_dir.path());
    m_remover = std::make_unique<TNativeTreeRemover>();
    m_remover->root = m_root; // QTemporaryDir cannot remove names that are not text
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a b")));
    // Files are made through their native byte names, so the \xff name is created even though it
    // is not valid text.
    for (const char *name : {"/file.txt", "/\xff.txt", "/sub/inner.txt"})
        makeNativeFile(m_root + name);
}

bool TestFileManagerCalls::call(const QString &Method, const QStringList &Uris)
{
    // A named connection of its own makes the call come from a bus client other than the one the
    // service registered on.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(TFileManagerService::ServiceName), QString::fromLatin1(TFileManagerService::ObjectPath),
        QStringLiteral("org.freedesktop.FileManager1"), Method);
    // The call carries the URI list and an empty string as its two arguments.
    message << Uris << QString();
    // The window answers on this thread: wait without blocking it.
    const QDBusPendingCall pending = caller.asyncCall(message);
    // qWaitFor keeps the event loop running, so the service on this same thread can answer; a
    // timeout returns false.
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, kSlowMachineWait))
        return false;
    // An error reply is logged, and the call then counts as failed.
    if (pending.isError())
        qWarning() << pending.error();
    return !pending.isError();
}

void TestFileManagerCalls::calls_data()
{
    // Paths relative to the fixture folder; "<home>" is the home folder.
    QTest::addColumn<QString>("startFolder"); // the window starts rooted at it
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArrayList>("items");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("treeRooted");
    QTest::addColumn<bool>("properties");
    QTest::addColumn<bool>("problem");

    // ShowFolders enters the folder itself and selects nothing.
    QTest::newRow("ShowFolders opens the folder")
        << "" << "ShowFolders" << QByteArrayList{"a b"} << "a b" << QStringList() << true << false << false;
    // ShowItems goes to the item's parent folder and selects the item there, here inner.txt inside
    // sub.
    QTest::newRow("ShowItems selects the file's row")
        << "" << "ShowItems" << QByteArrayList{"sub/inner.txt"} << "sub" << QStringList{"sub/inner.txt"} << true
        << false << false;
    // For a folder the parent is the fixture root, where sub is selected.
    QTest::newRow("ShowItems of a folder selects it in its folder")
        << "" << "ShowItems" << QByteArrayList{"sub"} << "" << QStringList{"sub"} << true << false << false;
    QTest::newRow("ShowItems of several files")
        << "" << "ShowItems" << QByteArrayList{"file.txt", "sub"} << "" << QStringList{"file.txt", "sub"} << true
        << false << false;
    // ShowItemProperties also opens the properties dialog for the item.
    QTest::newRow("ShowItemProperties selects and shows the properties")
        << "" << "ShowItemProperties" << QByteArrayList{"file.txt"} << "" << QStringList{"file.txt"} << true << true
        << false;
    // Started in sub, a folder outside it leaves the tree no longer rooted at the start folder.
    QTest::newRow("outside the tree's top folder: the places")
        << "sub" << "ShowFolders" << QByteArrayList{"a b"} << "a b" << QStringList() << false << false << false;
    // A name that is not text cannot be selected: the window shows its folder, the root, and a
    // problem box.
    QTest::newRow("a name that is not text: its folder, and why")
        << "sub" << "ShowItems" << QByteArrayList{"\xff.txt"} << "" << QStringList() << false << false << true;
}

void TestFileManagerCalls::calls()
{
    QFETCH(QString, startFolder);
    QFETCH(QString, method);
    QFETCH(QByteArrayList, items);
    QFETCH(QString, folder);
    QFETCH(QStringList, selected);
    QFETCH(bool, treeRooted);
    QFETCH(bool, properties);
    QFETCH(bool, problem);

    const QString root = m_dir.path();
    auto path = [&root](const QString &relative) { return QDir::cleanPath(root + QLatin1Char('/') + relative); };
    TdmFileList fileList;
    TdmClient client;
    // The window starts rooted at the row's start folder; the service sends its calls to the
    // window and registers without waiting in line.
    TDornMainForm window(&fileList, &client, QStringList{path(startFolder)});
    TFileManagerService service(FileManagerCallsFor(&window));
    QVERIFY(service.Register(false));

    QStringList uris;
    for (const QByteArray &item : std::as_const(items))
        uris << uri(item);
    QVERIFY(call(method, uris));

    // Expected paths go through cleanPath, so an empty relative path means the fixture root
    // itself.
    QCOMPARE(window.CurrentFolder(), path(folder));
    QVERIFY(window.isVisible());
    QCOMPARE(window.findChild<TShellTreeView *>(QStringLiteral("folderTree"))->IsRootedAtFolder(), treeRooted);
    auto *list = window.findChild<TShellListView *>(QStringLiteral("shellList"));
    QStringList expected;
    for (const QString &item : std::as_const(selected))
        expected << path(item);
    // Selected paths are sorted, and the data rows list theirs sorted, so the order of selection
    // does not matter.
    auto selectedPaths = [list] {
        QStringList paths = list->SelectedPaths();
        paths.sort();
        return paths;
    };
    // The selection can arrive after the call has returned, so it is retried until the
    // slow-machine wait runs out.
    QTRY_COMPARE_WITH_TIMEOUT(selectedPaths(), expected, kSlowMachineWait);

    auto *dialog = window.findChild<TPropertiesDialog *>();
    // A properties dialog must be shown exactly when the row expects one, and any dialog found
    // must name file.txt in its title.
    QCOMPARE(dialog && dialog->isVisible(), properties);
    if (dialog)
        QVERIFY(dialog->windowTitle().contains(QLatin1String("file.txt")));
    if (problem)
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QMessageBox *>(QStringLiteral("problemBox")), kSlowMachineWait);
}

// The first Dorn serves; a later one that waits in line takes over when it ends.
void TestFileManagerCalls::firstTakesTheName()
{
    QStringList firstCalls, laterCalls;
    // first is held through a pointer so that it can be destroyed mid-test to free the name.
    auto first = std::make_unique<TFileManagerService>(
        [&firstCalls](TFileManagerService::TCall, const QStringList &Uris, const QString &) { firstCalls << Uris; });
    TFileManagerService later(
        [&laterCalls](TFileManagerService::TCall, const QStringList &Uris, const QString &) { laterCalls << Uris; });
    QVERIFY(first->Register(false));
    // Without waiting in line a second registration fails while the name is held; with it, the
    // registration succeeds and waits.
    QVERIFY(!later.Register(false, QStringLiteral("later")));
    QVERIFY(later.Register(true, QStringLiteral("later")));

    // While both services exist only the first receives calls.
    QVERIFY(call(QStringLiteral("ShowFolders"), {uri("sub")}));
    QCOMPARE(firstCalls, QStringList{uri("sub")});
    QVERIFY(laterCalls.isEmpty());

    // Destroying the first releases the name, and the waiting service receives the next call.
    first.reset();
    QVERIFY(call(QStringLiteral("ShowFolders"), {uri("a b")}));
    QCOMPARE(laterCalls, QStringList{uri("a b")});
}

QTEST_MAIN(TestFileManagerCalls)
#include "test_file_manager_calls.moc"
