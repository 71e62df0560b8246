// The item commands as a user drives them: the context menu and moving to the trash.

#include "commands/DeleteToRecycleBin.h"
#include "commands/ItemProp.h"
#include "desktop/IDesktop.h"
#include "dialogs/TFailureListDialog.h"
#include "journal/TJournal.h"
#include "TDialogAnswerer.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Uses lstat rather than stat, so a symbolic link counts as present even when its target is
// missing; the "a dangling link is an item" row depends on this.
bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Removes an item as the trash or a delete would: a folder with its contents, a link itself.
void removeItem(const QByteArray &path)
{
    // The commands pass native byte paths, while QFileInfo and QDir take text, so the bytes are
    // decoded once here.
    const QString item = QFile::decodeName(path);
    const QFileInfo info(item);
    // isDir follows links, so a link to a folder also reports a folder; the isSymLink check makes
    // sure only the link is removed and the linked folder's contents are left alone.
    if (info.isDir() && !info.isSymLink())
        QDir(item).removeRecursively();
    else
        QFile::remove(item);
}

// Records what the commands ask of the desktop; the trash and deletes remove the item,
// and fail for an item that is not there, as the real ones do.
class TFakeDesktop : public IDesktop
{
public:
    // Records the path and calls done at once with an empty message, so each open reports success
    // without starting a program.
    void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) override
    {
        Opened << path;
        done(QString());
    }
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &) override
    {
        // Offers exactly one program, so the "Open with" submenu in openWithAProgram has one entry
        // and its first action is this one.
        return {{QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QString(), true}};
    }
    bool OpenWith(const QString &id, const QList<QByteArray> &paths, QString *) override
    {
        // The program id and the paths are recorded in separate lists, so openWithAProgram can
        // check each one on its own.
        OpenedWith << id;
        Opened << paths;
        return true;
    }
    TTrashOutcome MoveToTrash(const QByteArray &path) override
    {
        // Starts as not trashed with an empty reason; only the last branch sets Trashed.
        TTrashOutcome outcome{path, false, QString(), QByteArray()};
        // Existence is checked before NoTrash, so a missing path that is also listed in NoTrash is
        // reported as not found and never gets the no-trash reason.
        if (!exists(path)) {
            outcome.Reason = QStringLiteral("ファイルが見つかりません");
        } else if (NoTrash.contains(path)) {
            outcome.Reason = QStringLiteral("この場所ではゴミ箱を使えません。");
        } else {
            // The item is really removed, so rows that lie inside a folder trashed earlier are
            // gone by the time their turn comes; the folder rows in goneItemsAreToldAsTheyAre
            // exercise exactly this.
            removeItem(path);
            outcome.Trashed = true;
            Trashed << path;
        }
        return outcome;
    }
    // Writes reason only when it fails; on success the reason is left untouched and the path is
    // recorded in Deleted.
    bool DeletePermanently(const QByteArray &path, QString *reason) override
    {
        if (!exists(path)) {
            *reason = QStringLiteral("ファイルが見つかりません");
            return false;
        }
        removeItem(path);
        Deleted << path;
        return true;
    }

    // Paths given to either open call, in the order the calls were made.
    QList<QByteArray> Opened;
    QStringList OpenedWith;
    QList<QByteArray> Trashed;
    QList<QByteArray> Deleted;
    // Paths whose move to the trash fails with the no-trash reason; a test sets this before
    // running the command.
    QList<QByteArray> NoTrash;
};

// Picks the command named `command` from the next context menu, or dismisses it.
void pickFromNextMenu(const QString &command)
{
    // A zero-delay timer only runs once control is back in an event loop, which is the menu's own
    // loop while ShowItemContextMenu is blocking. That is why this must be called before the menu
    // is shown. A failed QVERIFY in here records the failure and returns only from the lambda.
    QTimer::singleShot(0, [command] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // An empty command dismisses the menu with Escape; the "dismissed" row of menuCommands
        // uses this.
        if (command.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // Actions are found by object name, such as "copyPath", not by their visible text.
        auto *action = menu->findChild<QAction *>(command);
        QVERIFY(action);
        // Making the action current and then pressing Return triggers it the way a keyboard user
        // would.
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

void makeFile(const QString &path)
{
    // mkpath creates any missing parent folders first, so a path like "sub/d.txt" works without a
    // separate step for "sub".
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Opening for writing creates an empty file; the file is closed when it goes out of scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QByteArray native(const QString &path)
{
    // Gives the native byte form that the commands and the fake desktop take.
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
    void goneItemsAreToldAsTheyAre_data();
    void goneItemsAreToldAsTheyAre();
    void trashIsJournaled();
    void unwritableJournalIsToldFirst_data();
    void unwritableJournalIsToldFirst();
    void menuCommands_data();
    void menuCommands();
    void wildcardMenu();
    void patternCharactersAreNames_data();
    void patternCharactersAreNames();
    void severalNamesSomeGone();
    void openWithAProgram();

private:
    // Points into the fake that IDesktop owns after init; it is valid only from init until
    // cleanup.
    TFakeDesktop *m_desktop = nullptr;
    // The instance that was installed before init; cleanup puts it back.
    std::unique_ptr<IDesktop> m_real;
    // Replaced in each init, which runs before every test function, so each test starts with its
    // own fresh folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCommands::init()
{
    auto fake = std::make_unique<TFakeDesktop>();
    // The raw pointer is taken before the unique_ptr is moved into SetInstance, because afterwards
    // fake is empty.
    m_desktop = fake.get();
    m_real = IDesktop::SetInstance(std::move(fake));
    m_dir = std::make_unique<QTemporaryDir>();
    // The journal's location follows XDG_STATE_HOME (unwritableJournalIsToldFirst points it
    // somewhere unwritable), so each test starts with an empty journal inside its own folder;
    // trashIsJournaled expects exactly one batch.
    qputenv("XDG_STATE_HOME", native(m_dir->path() + "/state"));
    // The fixture every test can rely on: a.txt, b.txt, c.doc and sub/d.txt.
    makeFile(m_dir->path() + "/a.txt");
    makeFile(m_dir->path() + "/b.txt");
    makeFile(m_dir->path() + "/c.doc");
    makeFile(m_dir->path() + "/sub/d.txt");
}

void TestCommands::cleanup()
{
    // Swapping the earlier instance back in returns the fake, which is dropped here; m_desktop
    // would dangle afterwards, so it is cleared.
    IDesktop::SetInstance(std::move(m_real));
    m_desktop = nullptr;
}

void TestCommands::emptyDeleteAsksNothing()
{
    // With an empty selection the command reports that nothing was confirmed and trashes nothing.
    const TDeleteReport report = DeleteToRecycleBin({}, true, nullptr);
    QVERIFY(!report.Confirmed);
    QVERIFY(m_desktop->Trashed.isEmpty());
}

void TestCommands::cancelledDeleteTouchesNothing()
{
    // The answerer presses the listed buttons, one per dialog in order, and records each dialog in
    // Seen; the size check below counts how many dialogs appeared.
    TDialogAnswerer answerer({"キャンセル"});
    const TDeleteReport report = DeleteToRecycleBin({native(m_dir->path() + "/a.txt")}, true, nullptr);
    QVERIFY(!report.Confirmed);
    QVERIFY(m_desktop->Trashed.isEmpty());
    // Only the confirmation appeared; cancelling it ends the command without any later dialog.
    QCOMPARE(answerer.Seen.size(), 1);
}

// The question names what goes: one item by its name, several by a count and their first
// few names.
void TestCommands::confirmedDeleteNamesTheItem_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("question");
    // A single item is quoted by name, and the question ends with a newline.
    QTest::newRow("one item") << QStringList({"a.txt"}) << "「a.txt」をゴミ箱に移動しますか?\n";
    QTest::newRow("three items") << QStringList({"a.txt", "b.txt", "sub"})
                                 << "3 個の項目をゴミ箱に移動しますか?\na.txt\nb.txt\nsub";
    // Seven items, five of them named; the remainder line counts the rest: 7 − 5 = 2.
    QTest::newRow("more than it names") << QStringList({"a.txt", "b.txt", "c.doc", "sub", "e1", "e2", "e3"})
                                        << "7 個の項目をゴミ箱に移動しますか?\na.txt\nb.txt\nc.doc\nsub\ne1\n他 2 個";
}

void TestCommands::confirmedDeleteNamesTheItem()
{
    QFETCH(QStringList, names);
    QFETCH(QString, question);
    QList<QByteArray> paths;
    for (const QString &name : names) {
        // "sub" already exists as a folder and is kept as it is; e1 to e3 are made as empty files.
        if (!QFileInfo::exists(m_dir->path() + '/' + name))
            makeFile(m_dir->path() + '/' + name);
        paths << native(m_dir->path() + '/' + name);
    }
    TDialogAnswerer answerer({"ゴミ箱に移動"});
    const TDeleteReport report = DeleteToRecycleBin(paths, true, nullptr);
    QCOMPARE(answerer.Seen.size(), 1);
    QCOMPARE(answerer.Seen.first().Text, question);
    QVERIFY(report.Confirmed);
    // Every item was trashed, in selection order, and nothing was deleted for good.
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
    // a.txt can go to the trash; b.txt and c.doc fail with the no-trash reason.
    m_desktop->NoTrash = {b, c};

    // The first answer confirms the move; the second answers the offer to delete for good the
    // items that could not be trashed.
    TDialogAnswerer answerer({"ゴミ箱に移動", answer});
    const TDeleteReport report = DeleteToRecycleBin({a, b, c}, true, nullptr);

    // a.txt is trashed whatever the second answer is; only b and c depend on it.
    QCOMPARE(report.Trashed, QList<QByteArray>({a}));
    QCOMPARE(report.NotTrashed, QList<QByteArray>({b, c}));
    QCOMPARE(answerer.Seen.size(), 2);
    // The offer lists the files as decoded text with one reason per file, in selection order.
    QCOMPARE(answerer.Seen[1].Files, QStringList({QFile::decodeName(b), QFile::decodeName(c)}));
    QCOMPARE(answerer.Seen[1].Reasons, QStringList(2, "この場所ではゴミ箱を使えません。"));
    // Only the confirming answer deletes, and then it deletes both b.txt and c.doc.
    QCOMPARE(m_desktop->Deleted, deleted ? QList<QByteArray>({b, c}) : QList<QByteArray>());
}

// What the trash finds gone is told as it is: a vanished item is not found, and never
// offered for deleting for good; a row inside a folder the trash took went with it.
void TestCommands::goneItemsAreToldAsTheyAre_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("noTrash");
    QTest::addColumn<QString>("answer"); // to the offer to delete for good
    QTest::addColumn<QStringList>("trashed");
    QTest::addColumn<QStringList>("notFound");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("deleted");

    // gone.txt is never created, so it is reported as not found and is not offered for deleting.
    QTest::newRow("a vanished file") << QStringList{"a.txt", "gone.txt"} << QStringList{} << "削除しない"
                                     << QStringList{"a.txt"} << QStringList{"gone.txt"} << QStringList{}
                                     << QStringList{};
    // sub comes first and its trashing removes sub/d.txt and sub/e/f.txt, yet those rows are still
    // reported as trashed, not as not found.
    QTest::newRow("rows inside a folder trashed before them")
        << QStringList{"sub", "sub/d.txt", "sub/e/f.txt", "b.txt"} << QStringList{} << "削除しない"
        << QStringList{"sub", "sub/d.txt", "sub/e/f.txt", "b.txt"} << QStringList{} << QStringList{}
        << QStringList{};
    // gone.txt is reported as not found, and only b.txt, which has no trash, is offered; the
    // confirming answer deletes it.
    QTest::newRow("a vanished file beside one without a trash")
        << QStringList{"gone.txt", "b.txt"} << QStringList{"b.txt"} << "完全に削除" << QStringList{}
        << QStringList{"gone.txt"} << QStringList{"b.txt"} << QStringList{"b.txt"};
    // Both rows lack a trash; deleting sub removes sub/d.txt along with it, and both rows are
    // still reported as deleted.
    QTest::newRow("rows inside a folder deleted for good")
        << QStringList{"sub", "sub/d.txt"} << QStringList{"sub", "sub/d.txt"} << "完全に削除" << QStringList{}
        << QStringList{} << QStringList{"sub", "sub/d.txt"} << QStringList{"sub", "sub/d.txt"};
    // The link points nowhere but exists itself, so it is trashed rather than reported as not
    // found.
    QTest::newRow("a dangling link is an item") << QStringList{"dead"} << QStringList{} << "削除しない"
                                                << QStringList{"dead"} << QStringList{} << QStringList{}
                                                << QStringList{};
}

void TestCommands::goneItemsAreToldAsTheyAre()
{
    QFETCH(QStringList, selection);
    QFETCH(QStringList, noTrash);
    QFETCH(QString, answer);
    QFETCH(QStringList, trashed);
    QFETCH(QStringList, notFound);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, deleted);
    // A deeper file that init does not make, needed for the folder rows.
    makeFile(m_dir->path() + "/sub/e/f.txt");
    // Makes the link "dead", which points to the missing "nowhere".
    QVERIFY(QFile::link(m_dir->path() + "/nowhere", m_dir->path() + "/dead"));
    // Native paths, to compare with the report's byte lists.
    const auto paths = [this](const QStringList &names) {
        QList<QByteArray> result;
        for (const QString &name : names)
            result << native(m_dir->path() + '/' + name);
        return result;
    };
    // Text paths, to compare with the file lists the dialogs showed.
    const auto texts = [this](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            result << m_dir->path() + '/' + name;
        return result;
    };
    m_desktop->NoTrash = paths(noTrash);

    TDialogAnswerer answerer({"ゴミ箱に移動", answer, "OK"});
    const TDeleteReport report = DeleteToRecycleBin(paths(selection), false, nullptr);

    QCOMPARE(report.Trashed, paths(trashed));
    QCOMPARE(report.NotFound, paths(notFound));
    QCOMPARE(report.DeletedForGood, paths(deleted));
    QVERIFY(report.NotDeleted.isEmpty());
    QStringList offeredFiles, reportedFiles, reportedReasons;
    // Skips the confirmation. Dialogs answered with OK are the not-found reports, and every other
    // dialog is the offer to delete for good.
    for (const TDialogAnswerer::TSeen &seen : answerer.Seen.mid(1)) {
        if (seen.Button == "OK") {
            reportedFiles << seen.Files;
            reportedReasons << seen.Reasons;
        } else {
            offeredFiles << seen.Files;
        }
    }
    QCOMPARE(offeredFiles, texts(offered));
    QCOMPARE(reportedFiles, texts(notFound));
    // Each not-found file carries the same reason, and there is one reason per file.
    QCOMPARE(reportedReasons, QStringList(notFound.size(), "ファイルが見つかりません"));
}

void TestCommands::menuCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("dismissed") << "" << false << "";
    // Picking rename does not rename anything; it only sets the flag for the caller to act on.
    QTest::newRow("rename is left to the caller") << "rename" << true << "";
    QTest::newRow("copy path") << "copyPath" << false << "a.txt";
    QTest::newRow("copy") << "copy" << false << "a.txt";
}

void TestCommands::menuCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, rename);
    QFETCH(QString, clipboard);
    // Cleared first, so a path left over from an earlier row cannot satisfy the check.
    QApplication::clipboard()->clear();

    QWidget owner;
    // Starts true, so the call itself has to clear it when rename is not picked.
    bool renameFlag = true; // a call reports only its own pick
    pickFromNextMenu(command);
    // Returns true for an existing item even when the menu is dismissed.
    QVERIFY(ItemProp::ShowItemContextMenu(native(m_dir->path() + "/a.txt"), &owner, QPoint(10, 10), renameFlag));
    QCOMPARE(renameFlag, rename);
    // Both copy commands put the item's full path on the clipboard as text.
    if (!clipboard.isEmpty())
        QCOMPARE(QApplication::clipboard()->text(), m_dir->path() + '/' + clipboard);
    QVERIFY(m_desktop->Trashed.isEmpty());
    // No busy cursor may be left set after the menu closes.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCommands::wildcardMenu()
{
    QWidget owner;
    bool rename = false;
    pickFromNextMenu("copyPath");
    // In wildcard mode "*.txt" matches a.txt and b.txt in the folder itself, not c.doc and not
    // sub/d.txt; several paths are joined by newlines, so the lines are sorted before they are
    // compared.
    QVERIFY(ItemProp::ShowItemContextMenu(native(m_dir->path() + "/*.txt"), &owner, QPoint(), rename,
                                          TNameMatch::Wildcard));
    QStringList lines = QApplication::clipboard()->text().split('\n');
    lines.sort();
    QCOMPARE(lines, QStringList({m_dir->path() + "/a.txt", m_dir->path() + "/b.txt"}));

    // A pattern that matches nothing, like a plain path that is missing, makes the call return
    // false, and rename stays false.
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
    // A dot file, so that a pattern that matched too widely would show up on the clipboard.
    makeFile(m_dir->path() + "/.hidden");
    const QString path = m_dir->path() + '/' + name;
    QWidget owner;
    bool rename = false;

    pickFromNextMenu("copyPath");
    // Without the wildcard mode the name is taken literally, so the clipboard holds exactly this
    // one path.
    QVERIFY(ItemProp::ShowItemContextMenu(native(path), &owner, QPoint(), rename));
    QCOMPARE(QApplication::clipboard()->text(), path);

    pickFromNextMenu("copyPath");
    // The folder form takes names relative to the folder; the clipboard lists the resolved paths
    // in the given order.
    QVERIFY(ItemProp::ShowFolderItemsContextMenu(native(m_dir->path()), {native(name), "c.doc"}, &owner, QPoint(),
                                                 rename));
    QCOMPARE(QApplication::clipboard()->text(), path + '\n' + m_dir->path() + "/c.doc");
}

void TestCommands::severalNamesSomeGone()
{
    QWidget owner;
    bool rename = false;
    pickFromNextMenu("copyPath");
    // gone.txt is dropped from the clipboard while the relative sub/d.txt resolves. When every
    // name is missing, or the list is empty, the call returns false.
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
    // Right opens the submenu; the inner timer runs only once that submenu has become the active
    // popup.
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
            // The single program the fake offers.
            programs->setActiveAction(programs->actions().first());
            QTest::keyClick(programs, Qt::Key_Return);
        });
    });
    const QByteArray file = native(m_dir->path() + "/a.txt");
    QVERIFY(ItemProp::ShowItemContextMenu(file, &owner, QPoint(), rename));
    QCOMPARE(m_desktop->OpenedWith, QStringList({"viewer.desktop"}));
    QCOMPARE(m_desktop->Opened, QList<QByteArray>({file}));
}

// The journal holds the items that went, once each: a row inside a folder of the
// selection goes with the folder.
void TestCommands::trashIsJournaled()
{
    const QByteArray a = native(m_dir->path() + "/a.txt");
    const QByteArray sub = native(m_dir->path() + "/sub");
    TDialogAnswerer answerer({"ゴミ箱に移動"});
    // sub/d.txt lies inside the selected sub, so it is not journaled as a row of its own: three
    // items are selected and two rows are recorded.
    DeleteToRecycleBin({a, sub, native(m_dir->path() + "/sub/d.txt")}, true, nullptr);
    const QList<TJournalBatch> batches = TJournal().Batches();
    QCOMPARE(batches.size(), 1);
    QCOMPARE(batches[0].Kind, TJournalBatch::TKind::Trash);
    QCOMPARE(batches[0].Rows.size(), 2);
    QCOMPARE(batches[0].Rows[0].Path, a);
    QCOMPARE(batches[0].Rows[1].Path, sub);
    // Both rows are marked done, and the batch is marked finished.
    QCOMPARE(batches[0].Count(TJournalBatch::TOutcome::Done), 2);
    QVERIFY(batches[0].Finished);
}

void TestCommands::unwritableJournalIsToldFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("trashed");
    QTest::newRow("cancelled") << "キャンセル" << false;
    QTest::newRow("on without undo") << "続ける" << true;
}

void TestCommands::unwritableJournalIsToldFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, trashed);
    // A state folder under a regular file cannot be made, whoever runs the test.
    qputenv("XDG_STATE_HOME", native(m_dir->path() + "/b.txt/state"));
    const QByteArray a = native(m_dir->path() + "/a.txt");
    // The first answer confirms; the second answers the warning that the journal cannot be
    // written, which comes before anything is moved.
    TDialogAnswerer answerer({"ゴミ箱に移動", answer});
    const TDeleteReport report = DeleteToRecycleBin({a}, true, nullptr);
    QCOMPARE(answerer.Seen.size(), 2);
    QVERIFY2(answerer.Seen[1].Text.startsWith("操作の記録を書き込めない"), qPrintable(answerer.Seen[1].Text));
    // Cancelling leaves a.txt in place and unconfirmed; choosing to continue trashes it even
    // though no journal is written.
    QCOMPARE(report.Confirmed, trashed);
    QCOMPARE(m_desktop->Trashed, trashed ? QList<QByteArray>{a} : QList<QByteArray>());
    QCOMPARE(exists(a), !trashed);
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
