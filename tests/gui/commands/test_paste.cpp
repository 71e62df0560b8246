// The clipboard keys, paste and drops in the window, on real folders: what lands where,
// and the keys that must leave the items alone.

#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridColumns.h"
#include "grid/TGridModel.h"
#include "grid/TGridView.h"
#include "dialogs/TFailureListDialog.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"
#include "menu/TItemMimeData.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"
#include "transfer/TTransferPlan.h"
#include "NativeNames.h"
#include "TestWaits.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace {

// Answers the next menu or dialog by the object name of an action or a button in it (and
// ticks the check box `check` first); keeps polling for as long as it lives.
class TAnswerer : public QObject
{
public:
    // The first poll is queued on a zero timer, so it runs once the event loop turns, including
    // inside the exec loop of the menu or dialog that the caller's next step opens; build the
    // answerer before that step.
    explicit TAnswerer(const QString &answer, const QString &check = QString()) : m_answer(answer), m_check(check)
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }
    // Counts each Return or click it sent, so a test can compare it with 1 to prove one question
    // was asked and answered, or with 0 when none should appear.
    int Answered = 0;

private:
    // Checks for an open popup menu first, then for a modal dialog; a menu or dialog with no child
    // of the answer name is left alone, and the poll runs again later.
    void poll()
    {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            if (auto *action = menu->findChild<QAction *>(m_answer)) {
                ++Answered;
                // The action is made active and Return is pressed, so the menu triggers it as a
                // user's choice would and then closes.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        } else if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (auto *button = dialog->findChild<QPushButton *>(m_answer)) {
                // The check box is ticked before the button is clicked, because the click closes
                // the dialog.
                if (auto *box = dialog->findChild<QCheckBox *>(m_check))
                    box->setChecked(true);
                ++Answered;
                button->click();
            }
        }
        // Reschedules itself every 10 ms; because the timer's context is `this`, destroying the
        // answerer at the end of its scope ends the polling.
        QTimer::singleShot(10, this, [this] { poll(); });
    }
    QString m_answer;
    QString m_check;
};

// Reads back, in TItemMimeData's format, the item paths on the system clipboard; the tests also
// fill the clipboard in this format.
QList<QByteArray> clipboardPaths()
{
    return TItemMimeData::Paths(QGuiApplication::clipboard()->mimeData());
}

} // namespace

class TestPaste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void clipboardKeys_data();
    void clipboardKeys();
    void keysLeftToTextAndDialogs_data();
    void keysLeftToTextAndDialogs();
    void paste_data();
    void paste();
    void failuresAreListed();
    void pasteConflict_data();
    void pasteConflict();
    void drops_data();
    void drops();
    void dropOntoItsOwnFolderDoesNothing();

private:
    // Looks up window actions by object name, e.g. "actPaste" or "actShowFolderPanel".
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }
    TShellListView *shellList() const { return m_window->findChild<TShellListView *>(QStringLiteral("shellList")); }
    TFileGrid *grid() const { return m_window->findChild<TFileGrid *>(QStringLiteral("grid")); }
    // `inside` names paths in the folder the window shows; `outside` names paths in a second
    // temporary folder that serves as the items' source.
    QString inside(const QString &name) const { return m_dir->filePath(name); }
    QString outside(const QString &name) const { return m_outside->filePath(name); }
    void showPage(const QString &page);
    void selectListItem(const QString &name);
    QModelIndex listIndex(const QString &name) const;
    QModelIndex gridIndex(const QString &name) const;
    QAbstractItemView *pageView() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_outside;
    std::unique_ptr<TdmFileList> m_fileList;
    std::unique_ptr<TdmClient> m_client;
    // Receives raw pointers to `m_fileList` and `m_client`. Being declared last, it is destroyed
    // first; `cleanup` also resets it before the file list.
    std::unique_ptr<TDornMainForm> m_window;
};

void TestPaste::init()
{
    // shown/ a.txt  sub/        outside/ in.txt  a.txt
    m_dir = std::make_unique<QTemporaryDir>();
    // The source folder gets its own `a.txt`, with content that differs from the shown one, so the
    // conflict tests can tell which copy ended up where.
    m_outside = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    makeNativeFile(QFile::encodeName(inside("a.txt")), "inside a");
    makeNativeFile(QFile::encodeName(outside("in.txt")), "in");
    makeNativeFile(QFile::encodeName(outside("a.txt")), "outside a");
    // Clears the clipboard so that items left by an earlier test cannot be pasted into this one.
    QGuiApplication::clipboard()->clear();

    m_fileList = std::make_unique<TdmFileList>();
    m_client = std::make_unique<TdmClient>();
    // Opens the window on the shown folder, using the list and client built just above.
    m_window = std::make_unique<TDornMainForm>(m_fileList.get(), m_client.get(), QStringList{m_dir->path()});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *folderTimer = m_window->findChild<QTimer *>(QStringLiteral("folderChangedTimer"));
    // Waits for the folder-change timer to go idle and for both items to appear in the list, so
    // every test starts on a listing that holds `sub` and `a.txt`.
    QTRY_VERIFY_WITH_TIMEOUT(!folderTimer->isActive(), kSlowMachineWait);
    QTRY_VERIFY_WITH_TIMEOUT(listIndex("sub").isValid() && listIndex("a.txt").isValid(), kSlowMachineWait);
}

void TestPaste::cleanup()
{
    m_window.reset();
    m_fileList.reset();
    // A cut left on the clipboard would otherwise still be there for the next test's paste keys.
    QGuiApplication::clipboard()->clear();
}

// The list's model is keyed by path, and the view shows it through a proxy, so the index found by
// path is mapped into the view's index space. The result is invalid until the item has been
// loaded, which `init` polls for.
QModelIndex TestPaste::listIndex(const QString &name) const
{
    QAbstractItemView *view = shellList()->CurrentView();
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(view->model());
    return proxy->mapFromSource(shellList()->Model()->index(inside(name)));
}

// Walks the grid's display positions in order and compares each row's exact path bytes with the
// encoded inside path. It returns the FileName cell of the match, so `visualRect` lands on the
// name, or an invalid index when nothing matches.
QModelIndex TestPaste::gridIndex(const QString &name) const
{
    TGridModel *model = grid()->Model();
    for (int at = 0; at < int(model->order().rows().size()); ++at) {
        const QModelIndex index = model->indexOfPosition(at);
        if (index.data(TGridModel::ExactPathRole).toByteArray() == QFile::encodeName(inside(name)))
            return index.sibling(index.row(), TGridColumns::FileName);
    }
    return {};
}

QAbstractItemView *TestPaste::pageView() const
{
    return m_window->IsGridActive() ? static_cast<QAbstractItemView *>(grid()->View()) : shellList()->CurrentView();
}

// "grid" switches the window to the "ext" view and waits for the scan to finish with `sub` listed;
// "list" and "tree" stay on the list. The page view then takes the focus, because the tested
// shortcuts act on the focused view.
void TestPaste::showPage(const QString &page)
{
    if (page == QLatin1String("grid")) {
        m_window->SwitchView(QStringLiteral("ext"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!m_fileList->IsScanning() && gridIndex("sub").isValid(), kSlowMachineWait);
    }
    pageView()->setFocus();
    QTRY_VERIFY(pageView()->hasFocus());
}

void TestPaste::selectListItem(const QString &name)
{
    QAbstractItemView *view = pageView();
    const QModelIndex index = m_window->IsGridActive() ? gridIndex(name) : listIndex(name);
    QVERIFY(index.isValid());
    // Rows selects the whole grid row, and ClearAndSelect drops any earlier selection, so exactly
    // one item is selected.
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TestPaste::clipboardKeys_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+C on the list") << "list" << int(Qt::Key_C);
    QTest::newRow("Ctrl+X on the list") << "list" << int(Qt::Key_X);
    QTest::newRow("Ctrl+C on the grid") << "grid" << int(Qt::Key_C);
    QTest::newRow("Ctrl+X on the grid") << "grid" << int(Qt::Key_X);
    QTest::newRow("Ctrl+C on the tree") << "tree" << int(Qt::Key_C);
}

// The selected items go on the clipboard as the context menu puts them there, copied or cut.
void TestPaste::clipboardKeys()
{
    QFETCH(QString, page);
    QFETCH(int, key);
    showPage(page);
    selectListItem("a.txt");
    QWidget *focus = pageView();
    QString chosen = inside("a.txt");
    // For the tree, the folder panel is shown and browsed to `sub`, and the tree takes the focus;
    // the expected clipboard path is then `sub`, not the list's selected `a.txt`.
    if (page == QLatin1String("tree")) {
        // The tree's folder, while the tree has the focus.
        auto *tree = m_window->findChild<TShellTreeView *>(QStringLiteral("folderTree"));
        action("actShowFolderPanel")->trigger();
        tree->BrowseTo(inside("sub"));
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        focus = tree;
        chosen = inside("sub");
    }
    QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(clipboardPaths(), QList<QByteArray>{QFile::encodeName(chosen)});
    // The cut mark must be set for Ctrl+X only.
    QCOMPARE(TItemMimeData::IsCut(QGuiApplication::clipboard()->mimeData()), key == Qt::Key_X);
    // The plain text holds the path as well, so a text field that takes the clipboard receives the
    // path.
    QCOMPARE(QGuiApplication::clipboard()->text(), chosen);
    // Nothing moves before a paste.
    QVERIFY(QFile::exists(chosen));
}

void TestPaste::keysLeftToTextAndDialogs_data()
{
    QTest::addColumn<bool>("inDialog"); // else in the keyword box
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+C in the keyword box") << false << int(Qt::Key_C);
    QTest::newRow("Ctrl+X in the keyword box") << false << int(Qt::Key_X);
    QTest::newRow("Ctrl+V in the keyword box") << false << int(Qt::Key_V);
    QTest::newRow("Ctrl+C under a dialog") << true << int(Qt::Key_C);
    QTest::newRow("Ctrl+V under a dialog") << true << int(Qt::Key_V);
}

void TestPaste::keysLeftToTextAndDialogs()
{
    QFETCH(bool, inDialog);
    QFETCH(int, key);
    selectListItem("a.txt");
    // Items on the clipboard: a paste would copy in.txt into the folder shown.
    QGuiApplication::clipboard()->setMimeData(TItemMimeData::Create({QFile::encodeName(outside("in.txt"))}));

    auto *keyword = m_window->findChild<QLineEdit *>(QStringLiteral("keywordEdit"));
    if (inDialog) {
        // `exec` blocks, so the keystroke is sent from a zero timer inside the dialog's loop. It
        // goes to the focused widget, or to the dialog itself, and `accept` then ends the loop.
        QDialog dialog(m_window.get());
        QLineEdit text(&dialog);
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key(key),
                            Qt::ControlModifier);
            dialog.accept();
        });
        dialog.exec();
    } else {
        // "abc" is selected in full, so Ctrl+C or Ctrl+X in the box puts exactly "abc" on the
        // clipboard.
        keyword->setText(QStringLiteral("abc"));
        keyword->setFocus();
        keyword->selectAll();
        QTRY_VERIFY(keyword->hasFocus());
        QTest::keyClick(keyword, Qt::Key(key), Qt::ControlModifier);
    }
    // Gives a paste started by the key time to land before the file checks.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(inside("in.txt")));
    QVERIFY(QFile::exists(outside("in.txt")));
    // After Ctrl+V the items stay on the clipboard, and the keyword box has taken their plain
    // text, which is the outside path. After Ctrl+C or Ctrl+X, the box has copied "abc"; under the
    // dialog, the clipboard text is still the path set above.
    if (key == Qt::Key_V) {
        QCOMPARE(clipboardPaths(), QList<QByteArray>{QFile::encodeName(outside("in.txt"))});
        if (!inDialog)
            QCOMPARE(keyword->text(), outside("in.txt")); // the box took the text
    } else {
        // The keyword box copied its text; under a dialog, the window took nothing.
        QCOMPARE(QGuiApplication::clipboard()->text(), inDialog ? outside("in.txt") : QStringLiteral("abc"));
    }
}

void TestPaste::paste_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("how");     // "key", or the menu: "empty area", "folder row"
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("into");    // below the folder shown
    QTest::newRow("Ctrl+V on the list") << "list" << "key" << false << QString();
    QTest::newRow("Ctrl+V on the list, cut") << "list" << "key" << true << QString();
    QTest::newRow("Ctrl+V on the grid") << "grid" << "key" << false << QString();
    QTest::newRow("Ctrl+V on the grid, cut") << "grid" << "key" << true << QString();
    QTest::newRow("list's empty area") << "list" << "empty area" << false << QString();
    QTest::newRow("list's folder row") << "list" << "folder row" << true << "sub";
    QTest::newRow("grid's folder row") << "grid" << "folder row" << false << "sub";
}

void TestPaste::paste()
{
    QFETCH(QString, page);
    QFETCH(QString, how);
    QFETCH(bool, cut);
    QFETCH(QString, into);
    showPage(page);
    QGuiApplication::clipboard()->setMimeData(TItemMimeData::Create({QFile::encodeName(outside("in.txt"))}, cut));
    // E.g. into "sub" gives `inside("sub/in.txt")`, and an empty `into` gives `inside("in.txt")`.
    const QString pasted = inside(into.isEmpty() ? QStringLiteral("in.txt") : into + "/in.txt");

    QAbstractItemView *view = pageView();
    if (how == QLatin1String("key")) {
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Chooses the menu action named "paste" as soon as the menu pops up; the emits below open
        // the menu.
        TAnswerer answerer(QStringLiteral("paste"));
        if (how == QLatin1String("empty area")) {
            // With only two rows shown, a point 5 px in from the viewport's bottom-right corner
            // lies past the items, so the menu is the empty area's.
            Q_EMIT view->customContextMenuRequested(QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5));
        } else if (page == QLatin1String("list")) {
            // The selection is cleared, and the menu is asked for at the centre of `sub`'s row, so
            // the row under the point is the one the paste goes into.
            view->selectionModel()->clearSelection();
            Q_EMIT view->customContextMenuRequested(view->visualRect(listIndex(into)).center());
        } else {
            selectListItem(into);
            // The grid raises its own menu signal, which carries the paths and a global point;
            // `sub` is selected first and passed as the only path.
            Q_EMIT grid()->ContextMenuRequested({QFile::encodeName(inside(into))}, view->mapToGlobal(QPoint(5, 5)));
        }
        QCOMPARE(answerer.Answered, 1);
    }
    // Waits until the pasted file exists and holds the source's content "in".
    QTRY_COMPARE_WITH_TIMEOUT(readNativeFile(QFile::encodeName(pasted)), QByteArray("in"), kSlowMachineWait);
    // The source survives a copy and is gone after a cut.
    QCOMPARE(QFile::exists(outside("in.txt")), !cut);
    // Cut items are pasted once.
    QCOMPARE(clipboardPaths().isEmpty(), cut);
    // The page shows the new item.
    if (into.isEmpty()) {
        // Only a paste into the shown folder is checked on the page: the grid must rescan and list
        // `in.txt`, and the list must select the pasted path.
        if (page == QLatin1String("grid"))
            QTRY_VERIFY_WITH_TIMEOUT(!m_fileList->IsScanning() && gridIndex("in.txt").isValid(), kSlowMachineWait);
        else
            QTRY_VERIFY_WITH_TIMEOUT(shellList()->SelectedPaths() == QStringList{pasted}, kSlowMachineWait);
    }
}

// A folder pasted into itself is refused with its reason, listed as every command lists
// its failures; the item beside it still arrives.
void TestPaste::failuresAreListed()
{
    // Holds `sub` itself next to `in.txt`; pasting onto `sub`'s row asks to put `sub` inside
    // itself.
    QGuiApplication::clipboard()->setMimeData(
        TItemMimeData::Create({QFile::encodeName(inside("sub")), QFile::encodeName(outside("in.txt"))}));
    QString listed;
    // A second poller, because the answerer only clicks a named button and this test needs the
    // failure list's text.
    QTimer poller;
    connect(&poller, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<TFailureListDialog *>(QApplication::activeModalWidget())) {
            listed = dialog->ListText();
            dialog->accept();
        }
    });
    poller.start(10);
    QAbstractItemView *view = pageView();
    view->selectionModel()->clearSelection();
    TAnswerer answerer(QStringLiteral("paste"));
    // The compares that follow rely on the menu, the paste and the failure list all finishing
    // inside this emit, answered by the two pollers.
    Q_EMIT view->customContextMenuRequested(view->visualRect(listIndex("sub")).center());
    // A header line, then one row per failure, with the path and TTransferPlan's reason separated
    // by a tab.
    QCOMPARE(listed, QStringLiteral("ファイル\t理由\n%1\t%2\n").arg(inside("sub"), TTransferPlan::IntoItselfReason()));
    QCOMPARE(readNativeFile(QFile::encodeName(inside("sub/in.txt"))), QByteArray("in"));
    // `sub` holds only `in.txt`, so nothing of `sub` was copied into itself.
    QCOMPARE(QDir(inside("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"in.txt"});
}

void TestPaste::pasteConflict_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("content");   // of a.txt afterwards
    QTest::addColumn<bool>("renamed");         // "a (2).txt" holds the pasted one
    QTest::addColumn<bool>("inArrives");       // the second item, without a conflict
    // Only `a.txt` clashes, with the shown folder's own `a.txt`. "rename" keeps both by writing
    // the pasted one as "a (2).txt", and "cancel" stops the whole paste, so the later `in.txt`
    // does not arrive either.
    QTest::newRow("overwrite") << "overwriteButton" << QByteArray("outside a") << false << true;
    QTest::newRow("skip") << "skipButton" << QByteArray("inside a") << false << true;
    QTest::newRow("rename") << "renameButton" << QByteArray("inside a") << true << true;
    QTest::newRow("cancel") << "cancelButton" << QByteArray("inside a") << false << false;
}

// The question is asked in the window while the work waits; each answer lands as given.
void TestPaste::pasteConflict()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, content);
    QFETCH(bool, renamed);
    QFETCH(bool, inArrives);
    QGuiApplication::clipboard()->setMimeData(
        TItemMimeData::Create({QFile::encodeName(outside("a.txt")), QFile::encodeName(outside("in.txt"))}));
    TAnswerer answerer(button);
    pageView()->setFocus();
    // The page view is focused before the action fires, so the paste goes into the folder it
    // shows.
    action("actPaste")->trigger();
    QCOMPARE(answerer.Answered, 1);
    QCOMPARE(readNativeFile(QFile::encodeName(inside("a.txt"))), content);
    QCOMPARE(QFile::exists(inside("a (2).txt")), renamed);
    QCOMPARE(QFile::exists(inside("in.txt")), inArrives);
    // This is a copy, so the source `a.txt` is never changed, whatever the answer.
    QCOMPARE(readNativeFile(QFile::encodeName(outside("a.txt"))), QByteArray("outside a"));
}

void TestPaste::drops_data()
{
    QTest::addColumn<QString>("target");     // "list", "list row", "tree", "grid row"
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menuAnswer"); // with no key held
    QTest::addColumn<QString>("result");     // "copy", "move", "link" or "" for nothing
    // With Ctrl held the drop copies and with Shift held it moves; with no key held, the drop menu
    // asks, and the row's answer decides.
    QTest::newRow("list's empty area, Ctrl") << "list" << int(Qt::ControlModifier) << QString() << "copy";
    QTest::newRow("list's folder row, Shift") << "list row" << int(Qt::ShiftModifier) << QString() << "move";
    QTest::newRow("list's empty area, menu: move") << "list" << 0 << "dropMove" << "move";
    QTest::newRow("list's empty area, menu: cancel") << "list" << 0 << "dropCancel" << QString();
    QTest::newRow("tree's folder, menu: copy") << "tree" << 0 << "dropCopy" << "copy";
    QTest::newRow("tree's folder, Shift") << "tree" << int(Qt::ShiftModifier) << QString() << "move";
    QTest::newRow("grid's folder row, menu: link") << "grid row" << 0 << "dropLink" << "link";
    QTest::newRow("grid's folder row, Ctrl") << "grid row" << int(Qt::ControlModifier) << QString() << "copy";
}

void TestPaste::drops()
{
    QFETCH(QString, target);
    QFETCH(int, modifiers);
    QFETCH(QString, menuAnswer);
    QFETCH(QString, result);
    if (target == QLatin1String("grid row"))
        showPage("grid");
    QWidget *receiver = nullptr;
    QPoint pos;
    // Stays the shown folder only for a drop on the list's empty area; a drop on a row or on the
    // tree lands in `sub`.
    QString folder = m_dir->path();
    if (target == QLatin1String("list")) {
        receiver = shellList()->CurrentView()->viewport();
        pos = QPoint(receiver->width() - 5, receiver->height() - 5);
    } else if (target == QLatin1String("list row")) {
        receiver = shellList()->CurrentView()->viewport();
        pos = shellList()->CurrentView()->visualRect(listIndex("sub")).center();
        folder = inside("sub");
    } else if (target == QLatin1String("grid row")) {
        receiver = grid()->View()->viewport();
        pos = grid()->View()->visualRect(gridIndex("sub")).center();
        folder = inside("sub");
    } else {
        auto *tree = m_window->findChild<TShellTreeView *>(QStringLiteral("folderTree"));
        action("actShowFolderPanel")->trigger();
        tree->BrowseTo(inside("sub"));
        QTreeWidgetItem *item = tree->currentItem();
        QVERIFY(item);
        // Scrolls `sub`'s item into view so that its rectangle, and the drop point taken from it,
        // lie inside the viewport.
        tree->scrollToItem(item);
        receiver = tree->viewport();
        pos = tree->visualItemRect(item).center();
        folder = inside("sub");
    }
    // A null point means no visible target was found for the row.
    QVERIFY(!pos.isNull());

    // Drag events do not take ownership of their mime data, so the test keeps it alive across all
    // three events.
    const std::unique_ptr<QMimeData> data(TItemMimeData::Create({QFile::encodeName(outside("in.txt"))}));
    // When a key decides, the answerer looks for "none", a name no row uses, so it answers nothing
    // and `Answered` stays 0.
    TAnswerer answerer(menuAnswer.isEmpty() ? QStringLiteral("none") : menuAnswer);
    const auto actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // Enter, move and drop are sent in that order, as a real drag delivers them, and each must be
    // accepted for the drop to happen.
    QDragEnterEvent enter(pos, actions, data.get(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(receiver, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, actions, data.get(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(receiver, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(pos), actions, data.get(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(receiver, &drop);
    QVERIFY(drop.isAccepted());
    // The program the items came from is told they were copied, so it never removes them.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);

    const QString arrived = folder + "/in.txt";
    if (result.isEmpty()) {
        // The cancel row waits for the menu to be answered, then briefly for any work, and
        // requires nothing to arrive and the source to remain.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Answered, 1, kSlowMachineWait);
        QTest::qWait(50);
        QVERIFY(!QFile::exists(arrived));
        QVERIFY(QFile::exists(outside("in.txt")));
        return;
    }
    // `isSymLink` accepts the link row's result as soon as the link is there.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(arrived) || QFileInfo(arrived).isSymLink(), kSlowMachineWait);
    QCOMPARE(answerer.Answered, menuAnswer.isEmpty() ? 0 : 1);
    QCOMPARE(QFileInfo(arrived).isSymLink(), result == QLatin1String("link"));
    // Only a move removes the source; a copy or a link leaves it.
    QCOMPARE(QFile::exists(outside("in.txt")), result != QLatin1String("move"));
    if (result == QLatin1String("link"))
        QCOMPARE(QFileInfo(arrived).symLinkTarget(), outside("in.txt"));
    else
        QCOMPARE(readNativeFile(QFile::encodeName(arrived)), QByteArray("in"));
}

// Items dropped where they already are, or a folder onto itself: nothing is offered, nothing moves.
void TestPaste::dropOntoItsOwnFolderDoesNothing()
{
    QAbstractItemView *view = shellList()->CurrentView();
    // `a.txt` is dropped on its own folder's empty area, and `sub` on its own row.
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("sub")}) {
        const std::unique_ptr<QMimeData> data(TItemMimeData::Create({QFile::encodeName(inside(name))}));
        const QPoint pos = name == QLatin1String("sub") ? view->visualRect(listIndex("sub")).center()
                                                        : QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5);
        QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // The target is refused at the drag-move step; the drop that follows must be refused too.
        QVERIFY(!move.isAccepted());
        QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        QVERIFY(!drop.isAccepted());
    }
    QTest::qWait(50);
    // No drop menu was opened for either drop.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    // The shown folder still holds exactly its two items.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"a.txt", "sub"}));
}

int main(int argc, char *argv[])
{
    // Put in the environment before the QApplication is built, so it is set before any GLib GIO
    // code can run in this process.
    qputenv("GIO_USE_VFS", "local");
    QApplication app(argc, argv);
    TestPaste test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_paste.moc"
