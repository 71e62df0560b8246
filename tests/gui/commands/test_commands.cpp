// The item commands as a user drives them: the context menu and moving to the trash.

#include "commands/DeleteToRecycleBin.h"
#include "commands/ItemProp.h"
#include "desktop/IDesktop.h"
#include "TestWaits.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Records what the commands ask of the desktop instead of doing it.
class TFakeDesktop : public IDesktop
{
public:
    void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) override
    {
        Opened << path;
        done(QString());
    }
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &) override
    {
        return {{QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QString(), true}};
    }
    bool OpenWith(const QString &id, const QList<QByteArray> &paths, QString *) override
    {
        OpenedWith << id;
        Opened << paths;
        return true;
    }
    TTrashOutcome MoveToTrash(const QByteArray &path) override
    {
        TTrashOutcome outcome{path, !NoTrash.contains(path), QString()};
        if (!outcome.Trashed)
            outcome.Reason = QStringLiteral("この場所ではゴミ箱を使えません。");
        else
            Trashed << path;
        return outcome;
    }
    bool DeletePermanently(const QByteArray &path, QString *) override
    {
        Deleted << path;
        return true;
    }

    QList<QByteArray> Opened;
    QStringList OpenedWith;
    QList<QByteArray> Trashed;
    QList<QByteArray> Deleted;
    QList<QByteArray> NoTrash;
};

// Answers the next modal message box by the text of one of its buttons; records its text,
// then runs `then`. A box that comes late on a loaded machine is waited for.
void answerBoxWhenShown(const QString &button, QString *text, const std::function<void()> &then,
                        QDeadlineTimer deadline, int delay)
{
    QTimer::singleShot(delay, [button, text, then, deadline] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QVERIFY2(!deadline.hasExpired(), "no message box");
            answerBoxWhenShown(button, text, then, deadline, 10);
            return;
        }
        if (text)
            *text = box->text() + '\n' + box->informativeText();
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                if (then)
                    then();
                return;
            }
        }
        QFAIL(qPrintable("no button " + button));
    });
}

void answerNextBox(const QString &button, QString *text = nullptr, const std::function<void()> &then = {})
{
    answerBoxWhenShown(button, text, then, QDeadlineTimer(kSlowMachineWait), 0);
}

// Picks the command named `command` from the next context menu, or dismisses it.
void pickFromNextMenu(const QString &command)
{
    QTimer::singleShot(0, [command] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        if (command.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        auto *action = menu->findChild<QAction *>(command);
        QVERIFY(action);
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyDeleteAsksNothing();
    void cancelledDeleteTouchesNothing();
    void confirmedDeleteNamesTheItem_data();
    void confirmedDeleteNamesTheItem();
    void itemsWithoutTrashAreDeletedOnlyWhenConfirmed_data();
    void itemsWithoutTrashAreDeletedOnlyWhenConfirmed();
    void menuCommands_data();
    void menuCommands();
    void wildcardMenu();
    void patternCharactersAreNames_data();
    void patternCharactersAreNames();
    void severalNamesSomeGone();
    void openWithAProgram();

private:
    TFakeDesktop *m_desktop = nullptr;
    std::unique_ptr<IDesktop> m_real;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCommands::init()
{
    auto fake = std::make_unique<TFakeDesktop>();
    m_desktop = fake.get();
    m_real = IDesktop::SetInstance(std::move(fake));
    m_dir = std::make_unique<QTemporaryDir>();
    makeFile(m_dir->path() + "/a.txt");
    makeFile(m_dir->path() + "/b.txt");
    makeFile(m_dir->path() + "/c.doc");
    makeFile(m_dir->path() + "/sub/d.txt");
}

void TestCommands::cleanup()
{
    IDesktop::SetInstance(std::move(m_real));
    m_desktop = nullptr;
}

void TestCommands::emptyDeleteAsksNothing()
{
    const TDeleteReport report = DeleteToRecycleBin({}, true, nullptr);
    QVERIFY(!report.Confirmed);
    QVERIFY(m_desktop->Trashed.isEmpty());
}

void TestCommands::cancelledDeleteTouchesNothing()
{
    answerNextBox("キャンセル");
    const TDeleteReport report = DeleteToRecycleBin({native(m_dir->path() + "/a.txt")}, true, nullptr);
    QVERIFY(!report.Confirmed);
    QVERIFY(m_desktop->Trashed.isEmpty());
}

void TestCommands::confirmedDeleteNamesTheItem_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("question");
    QTest::newRow("one item") << QStringList({"a.txt"}) << "「a.txt」をゴミ箱に移動しますか?";
    QTest::newRow("three items") << QStringList({"a.txt", "b.txt", "sub"}) << "3 個の項目をゴミ箱に移動しますか?";
}

void TestCommands::confirmedDeleteNamesTheItem()
{
    QFETCH(QStringList, names);
    QFETCH(QString, question);
    QList<QByteArray> paths;
    for (const QString &name : names)
        paths << native(m_dir->path() + '/' + name);
    QString text;
    answerNextBox("ゴミ箱に移動", &text);
    const TDeleteReport report = DeleteToRecycleBin(paths, true, nullptr);
    QVERIFY(text.startsWith(question));
    QVERIFY(report.Confirmed);
    QCOMPARE(m_desktop->Trashed, paths);
    QVERIFY(m_desktop->Deleted.isEmpty());
}

void TestCommands::itemsWithoutTrashAreDeletedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("kept") << "削除しない" << false;
    QTest::newRow("deleted for good") << "完全に削除" << true;
}

void TestCommands::itemsWithoutTrashAreDeletedOnlyWhenConfirmed()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    const QByteArray a = native(m_dir->path() + "/a.txt");
    const QByteArray b = native(m_dir->path() + "/b.txt");
    const QByteArray c = native(m_dir->path() + "/c.doc");
    m_desktop->NoTrash = {b, c};

    QString listing;
    answerNextBox("ゴミ箱に移動", nullptr, [&] { answerNextBox(answer, &listing); });
    const TDeleteReport report = DeleteToRecycleBin({a, b, c}, true, nullptr);

    QCOMPARE(report.Trashed, QList<QByteArray>({a}));
    QCOMPARE(report.NotTrashed, QList<QByteArray>({b, c}));
    QVERIFY(listing.contains(QFile::decodeName(b)));
    QVERIFY(listing.contains(QFile::decodeName(c)));
    QVERIFY(!listing.contains(QFile::decodeName(a)));
    QVERIFY(listing.contains("この場所ではゴミ箱を使えません。"));
    QCOMPARE(m_desktop->Deleted, deleted ? QList<QByteArray>({b, c}) : QList<QByteArray>());
}

void TestCommands::menuCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("dismissed") << "" << false << "";
    QTest::newRow("rename is left to the caller") << "rename" << true << "";
    QTest::newRow("copy path") << "copyPath" << false << "a.txt";
    QTest::newRow("copy") << "copy" << false << "a.txt";
}

void TestCommands::menuCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, rename);
    QFETCH(QString, clipboard);
    QApplication::clipboard()->clear();

    QWidget owner;
    bool renameFlag = true; // a call reports only its own pick
    pickFromNextMenu(command);
    QVERIFY(ItemProp::ShowItemContextMenu(native(m_dir->path() + "/a.txt"), &owner, QPoint(10, 10), renameFlag));
    QCOMPARE(renameFlag, rename);
    if (!clipboard.isEmpty())
        QCOMPARE(QApplication::clipboard()->text(), m_dir->path() + '/' + clipboard);
    QVERIFY(m_desktop->Trashed.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCommands::wildcardMenu()
{
    QWidget owner;
    bool rename = false;
    pickFromNextMenu("copyPath");
    QVERIFY(ItemProp::ShowItemContextMenu(native(m_dir->path() + "/*.txt"), &owner, QPoint(), rename,
                                          TNameMatch::Wildcard));
    QStringList lines = QApplication::clipboard()->text().split('\n');
    lines.sort();
    QCOMPARE(lines, QStringList({m_dir->path() + "/a.txt", m_dir->path() + "/b.txt"}));

    QVERIFY(!ItemProp::ShowItemContextMenu(native(m_dir->path() + "/*.xls"), &owner, QPoint(), rename,
                                           TNameMatch::Wildcard));
    QVERIFY(!ItemProp::ShowItemContextMenu(native(m_dir->path() + "/gone.txt"), &owner, QPoint(), rename));
    QVERIFY(!rename);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A selected row whose name holds a pattern character is that one file: the menu's
// commands never reach the files the pattern would match.
void TestCommands::patternCharactersAreNames_data()
{
    QTest::addColumn<QString>("name");
    // The fixture holds a.txt, b.txt, c.doc, sub/ and .hidden beside the row.
    QTest::newRow("star") << "a*.txt";
    QTest::newRow("question mark") << "?.doc";
    QTest::newRow("bracket") << "[ab].txt";
    QTest::newRow("a lone star") << "*";
}

void TestCommands::patternCharactersAreNames()
{
    QFETCH(QString, name);
    makeFile(m_dir->path() + '/' + name);
    makeFile(m_dir->path() + "/.hidden");
    const QString path = m_dir->path() + '/' + name;
    QWidget owner;
    bool rename = false;

    pickFromNextMenu("copyPath");
    QVERIFY(ItemProp::ShowItemContextMenu(native(path), &owner, QPoint(), rename));
    QCOMPARE(QApplication::clipboard()->text(), path);

    pickFromNextMenu("copyPath");
    QVERIFY(ItemProp::ShowFolderItemsContextMenu(native(m_dir->path()), {native(name), "c.doc"}, &owner, QPoint(),
                                                 rename));
    QCOMPARE(QApplication::clipboard()->text(), path + '\n' + m_dir->path() + "/c.doc");
}

void TestCommands::severalNamesSomeGone()
{
    QWidget owner;
    bool rename = false;
    pickFromNextMenu("copyPath");
    QVERIFY(ItemProp::ShowFolderItemsContextMenu(native(m_dir->path()), {"a.txt", "gone.txt", "sub/d.txt"},
                                                 &owner, QPoint(), rename));
    QCOMPARE(QApplication::clipboard()->text(), m_dir->path() + "/a.txt\n" + m_dir->path() + "/sub/d.txt");

    QVERIFY(!ItemProp::ShowFolderItemsContextMenu(native(m_dir->path()), {"gone.txt"}, &owner, QPoint(), rename));
    QVERIFY(!ItemProp::ShowFolderItemsContextMenu(native(m_dir->path()), {}, &owner, QPoint(), rename));
}

void TestCommands::openWithAProgram()
{
    QWidget owner;
    bool rename = false;
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        auto *openWith = menu->findChild<QAction *>("openWith");
        QVERIFY(openWith && openWith->isEnabled());
        menu->setActiveAction(openWith);
        QTest::keyClick(menu, Qt::Key_Right);
        QTimer::singleShot(0, [] {
            auto *programs = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(programs);
            programs->setActiveAction(programs->actions().first());
            QTest::keyClick(programs, Qt::Key_Return);
        });
    });
    const QByteArray file = native(m_dir->path() + "/a.txt");
    QVERIFY(ItemProp::ShowItemContextMenu(file, &owner, QPoint(), rename));
    QCOMPARE(m_desktop->OpenedWith, QStringList({"viewer.desktop"}));
    QCOMPARE(m_desktop->Opened, QList<QByteArray>({file}));
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
