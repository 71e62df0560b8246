// The main window's keys as a user presses them: which command each key runs where the
// focus is, the keys a text box or a modal dialog keeps, what the commands then do to real
// files, hidden items, Tab and the names that assistive tools read.

#include "desktop/IDesktop.h"
#include "dialogs/TFailureListDialog.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridView.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"
#include "shell/TAddressBox.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"
#include "TDialogAnswerer.h"
#include "TestWaits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// lstat does not follow links, so this reports whether the entry itself exists; the name is first
// encoded to native bytes.
bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void touch(const QString &path)
{
    // Creates the parent folders, then an empty file, which opening for writing brings into being.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Opens nothing and trashes nothing for real; records what it was asked. Deletes remove
// the item unless it is one of NoDelete.
class TKeysDesktop : public IDesktop
{
public:
    // Records the path and reports completion at once, with an empty string.
    void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) override
    {
        Opened << path;
        done(QString());
    }
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &) override { return {}; }
    bool OpenWith(const QString &, const QList<QByteArray> &, QString *) override { return true; }
    // Records the path and removes the file, then reports success, so the lists see the file go
    // without any real trash.
    TTrashOutcome MoveToTrash(const QByteArray &path) override
    {
        Trashed << path;
        QFile::remove(QFile::decodeName(path));
        return {path, true, QString(), QByteArray()};
    }
    bool DeletePermanently(const QByteArray &path, QString *reason) override
    {
        // Paths in NoDelete fail with a fixed reason, which the failure list then shows; all other
        // paths are recorded and removed.
        if (NoDelete.contains(path)) {
            *reason = QStringLiteral("アクセスが拒否されました");
            return false;
        }
        Deleted << path;
        QFile::remove(QFile::decodeName(path));
        return true;
    }

    // Each list records paths in call order; a test fills NoDelete before any key is pressed.
    QList<QByteArray> Opened, Trashed, Deleted, NoDelete;
};

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keyRunsCommand_data();
    void keyRunsCommand();
    void focusKeys_data();
    void focusKeys();
    void enterOpensAsDoubleClick_data();
    void enterOpensAsDoubleClick();
    void deleteKeys_data();
    void deleteKeys();
    void hiddenItems_data();
    void hiddenItems();
    void menusShowTheKeys();
    void f10OpensTheMenuBar();
    void tabOrder();
    void accessibleNames();

private:
    void createWindow(const QString &folder);
    // Finds a named child of the window; a missing control stops the whole run with qFatal rather
    // than failing a single row.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QAction *action(const char *name) const { return child<QAction>(name); }
    QString path(const QString &relative) const { return QDir(m_dir->path()).filePath(relative); }
    // The list of the page that shows, once its rows are there.
    QAbstractItemView *pageList() const;
    void showPage(const QString &page);
    // Makes the row of `name` the only selected and the current one.
    void selectRow(const QString &name);
    QWidget *focusOn(const QString &where);
    QStringList listedNames() const;
    // Waits until the file list's walk has finished.
    void waitForWalkEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_fileList->IsScanning(), kSlowMachineWait);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TdmFileList> m_fileList;
    std::unique_ptr<TdmClient> m_client;
    std::unique_ptr<TDornMainForm> m_window;
    // Not owned: it points at the fake that IDesktop holds while the test runs.
    TKeysDesktop *m_desktop = nullptr;
    // The instance the fake replaced, restored in cleanup.
    std::unique_ptr<IDesktop> m_real;
};

void TestKeys::init()
{
    // root/ a.txt b.txt .hidden.txt d/ e/ f.txt  .hid/ inner.txt
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    touch(path("a.txt"));
    touch(path("b.txt"));
    touch(path(".hidden.txt"));
    touch(path("d/f.txt"));
    QVERIFY(QDir().mkpath(path("d/e")));
    touch(path(".hid/inner.txt"));
    m_fileList = std::make_unique<TdmFileList>();
    m_client = std::make_unique<TdmClient>();
    // SetInstance hands back the previous instance, which is kept for cleanup; m_desktop keeps a
    // plain pointer to the fake for the checks.
    auto fake = std::make_unique<TKeysDesktop>();
    m_desktop = fake.get();
    m_real = IDesktop::SetInstance(std::move(fake));
}

void TestKeys::cleanup()
{
    // The window goes first, before the file list and client it was given, then the fixture
    // folder, and last the previous desktop comes back.
    m_window.reset();
    m_fileList.reset();
    m_client.reset();
    m_dir.reset();
    IDesktop::SetInstance(std::move(m_real));
    m_desktop = nullptr;
}

void TestKeys::createWindow(const QString &folder)
{
    m_window = std::make_unique<TDornMainForm>(m_fileList.get(), m_client.get(), QStringList{folder});
    // Waits for the folder-changed timer to go idle, so the start folder has settled before any
    // key is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(!child<QTimer>("folderChangedTimer")->isActive(), kSlowMachineWait);
    m_window->show();
    m_window->activateWindow();
    // Shortcuts reach only an active window, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QAbstractItemView *TestKeys::pageList() const
{
    // The grid's view while the extended page is active, otherwise the standard list's current
    // view.
    if (m_window->IsGridActive())
        return child<TFileGrid>("grid")->View();
    return child<TShellListView>("shellList")->CurrentView();
}

void TestKeys::showPage(const QString &page)
{
    // The extended page comes from running the walk with actInclude0Depth, and is ready once the
    // walk has ended and rows show.
    if (page == QLatin1String("ext")) {
        action("actInclude0Depth")->trigger();
        waitForWalkEnd();
        QTRY_VERIFY_WITH_TIMEOUT(pageList()->model()->rowCount(pageList()->rootIndex()) > 0, kSlowMachineWait);
    } else {
        auto *list = child<TShellListView>("shellList");
        // The standard page is ready once the file system model has loaded the current folder and
        // the view's root has rows.
        QTRY_VERIFY_WITH_TIMEOUT(list->Model()->rowCount(list->Model()->index(m_window->CurrentFolder())) > 0,
                                 kSlowMachineWait);
        QTRY_VERIFY_WITH_TIMEOUT(pageList()->model()->rowCount(pageList()->rootIndex()) > 0, kSlowMachineWait);
    }
}

void TestKeys::selectRow(const QString &name)
{
    QAbstractItemView *list = pageList();
    QAbstractItemModel *model = list->model();
    QModelIndex found;
    // The name's cell: the first in the standard list, the name column in the grid.
    const int column = m_window->IsGridActive() ? int(TGridColumns::FileName) : 0;
    // Retried until the name shows; if it shows more than once, the last row wins.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, column, list->rootIndex());
                if (index.data().toString() == name)
                    found = index;
            }
            return found.isValid();
        }(),
        kSlowMachineWait);
    // ClearAndSelect with Rows leaves only this row selected and makes it current.
    list->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QWidget *TestKeys::focusOn(const QString &where)
{
    QWidget *widget = nullptr;
    if (where == QLatin1String("list")) {
        widget = pageList();
    } else if (where == QLatin1String("address")) {
        widget = child<TAddressBox>("addressBox")->lineEdit();
    } else if (where == QLatin1String("keyword")) {
        widget = child<QLineEdit>("keywordEdit");
    } else if (where == QLatin1String("editor")) {
        // Opens the editor on the current row's name, then takes the widget placed inside that
        // cell.
        QAbstractItemView *list = pageList();
        list->edit(list->currentIndex());
        widget = list->indexWidget(list->currentIndex());
        if (!widget)
            qFatal("no editor in the list");
    } else if (where == QLatin1String("tree")) {
        // The folder panel is shown first so that the tree can take the focus.
        action("actShowFolderPanel")->trigger();
        widget = child<TShellTreeView>("folderTree");
    }
    widget->setFocus();
    // Missing focus only warns; the key checks that follow then show what went wrong.
    if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }, kSlowMachineWait))
        qWarning("no focus on %s", qPrintable(where));
    return widget;
}

QStringList TestKeys::listedNames() const
{
    QStringList names;
    // Names come from the file list's rows, the walk's results, not from any view, and are sorted
    // for comparison.
    for (int row = 0; row < m_fileList->cdsFiles().rowCount(); ++row)
        names << QFileInfo(QString::fromUtf8(m_fileList->cdsFiles().exactPath(row))).fileName();
    names.sort();
    return names;
}

// Which command each key runs where the focus is, and which keys run none: those a text
// box edits with, the item keys outside the lists, and every key under a modal dialog.
void TestKeys::keyRunsCommand_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focus"); // list, editor, address, keyword, tree, or dialog (modal)
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command"); // the action run first; empty for none

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int shift = Qt::ShiftModifier;
    // One row per case: page, focus, key, modifiers and the first action expected, empty for none.
    struct TRow
    {
        const char *page, *focus;
        int key, modifiers;
        const char *command;
    };
    const TRow rows[] = {
        {"std", "list", Qt::Key_F5, none, "actRefresh"},
        {"ext", "keyword", Qt::Key_F5, none, "actRefresh"},
        {"std", "list", Qt::Key_L, ctrl, "actFocusAddress"},
        {"ext", "list", Qt::Key_F6, none, "actFocusAddress"},
        {"std", "keyword", Qt::Key_L, ctrl, "actFocusAddress"},
        {"std", "list", Qt::Key_Left, alt, "actPrevHistory"},
        {"std", "address", Qt::Key_Left, alt, "actPrevHistory"},
        {"ext", "list", Qt::Key_Right, alt, "actNextHistory"},
        {"std", "list", Qt::Key_Up, alt, "actUpFolder"},
        {"std", "list", Qt::Key_Backspace, none, "actUpFolder"},
        {"ext", "list", Qt::Key_Backspace, none, "actUpFolder"},
        {"std", "tree", Qt::Key_Backspace, none, "actUpFolder"},
        {"std", "address", Qt::Key_Backspace, none, ""},
        {"std", "keyword", Qt::Key_Backspace, none, ""},
        {"std", "list", Qt::Key_F, ctrl, "actFocusKeyword"},
        {"ext", "address", Qt::Key_F3, none, "actFocusKeyword"},
        {"std", "list", Qt::Key_Return, none, "actOpen"},
        {"ext", "list", Qt::Key_Enter, none, "actOpen"},
        {"std", "keyword", Qt::Key_Return, none, "actInclude0Depth"}, // the keyword box's own Enter
        {"std", "tree", Qt::Key_Return, none, ""},
        {"std", "list", Qt::Key_F2, none, "actRenameWizard"},
        {"ext", "list", Qt::Key_F2, none, "actRenameWizard"},
        {"std", "keyword", Qt::Key_F2, none, ""},
        {"std", "list", Qt::Key_Delete, none, "actDelete"},
        {"ext", "list", Qt::Key_Delete, none, "actDelete"},
        {"std", "address", Qt::Key_Delete, none, ""},
        {"std", "keyword", Qt::Key_Delete, none, ""},
        {"std", "tree", Qt::Key_Delete, none, ""},
        // The editor a name is changed in, inside the list.
        {"std", "editor", Qt::Key_Return, none, ""},
        {"std", "editor", Qt::Key_Delete, none, ""},
        {"std", "editor", Qt::Key_Backspace, none, ""},
        {"std", "editor", Qt::Key_F2, none, ""},
        {"std", "editor", Qt::Key_A, ctrl, ""},
        {"std", "list", Qt::Key_Delete, shift, "actDeletePermanently"},
        {"ext", "list", Qt::Key_Delete, shift, "actDeletePermanently"},
        {"std", "keyword", Qt::Key_Delete, shift, ""},
        {"std", "list", Qt::Key_A, ctrl, "actSelectAll"},
        {"ext", "list", Qt::Key_A, ctrl, "actSelectAll"},
        {"std", "keyword", Qt::Key_A, ctrl, ""},
        {"std", "list", Qt::Key_H, ctrl, "actShowHiddenFiles"},
        {"std", "keyword", Qt::Key_H, ctrl, "actShowHiddenFiles"},
        {"std", "list", Qt::Key_Q, ctrl, "closeAction"},
        {"ext", "list", Qt::Key_W, ctrl, "closeAction"},
        {"std", "dialog", Qt::Key_F5, none, ""},
        {"std", "dialog", Qt::Key_L, ctrl, ""},
        {"std", "dialog", Qt::Key_Left, alt, ""},
        {"std", "dialog", Qt::Key_Backspace, none, ""},
        {"std", "dialog", Qt::Key_Delete, none, ""},
        {"ext", "dialog", Qt::Key_Delete, shift, ""},
        {"std", "dialog", Qt::Key_H, ctrl, ""},
        {"std", "dialog", Qt::Key_Q, ctrl, ""},
    };
    for (const TRow &row : rows) {
        // Each row is named after its page, its focus and the key sequence text made from the key
        // and the modifiers together.
        const QString name = QStringLiteral("%1 %2 %3").arg(row.page, row.focus,
                                                            QKeySequence(row.key | row.modifiers).toString());
        QTest::newRow(qPrintable(name)) << row.page << row.focus << row.key << row.modifiers << row.command;
    }
}

void TestKeys::keyRunsCommand()
{
    QFETCH(QString, page);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);

    // In d, with a folder to go back to and one to go on to.
    createWindow(m_dir->path());
    // Going to d, then d/e, then back to d leaves a folder behind and one ahead, so both history
    // keys have somewhere to go.
    auto *address = child<TAddressBox>("addressBox");
    address->SetPath(path("d"));
    address->SetPath(path("d/e"));
    action("actPrevHistory")->trigger();
    QCOMPARE(m_window->CurrentFolder(), path("d"));
    showPage(page);
    selectRow("f.txt");

    // The dialog rows get no focus target; their key goes to a modal dialog instead.
    QWidget *target = focus == QLatin1String("dialog") ? nullptr : focusOn(focus);
    QStringList run;
    // Every window action records its name when triggered; only the first one recorded is
    // compared, so further actions a command runs do not matter.
    for (QAction *item : m_window->findChildren<QAction *>()) {
        connect(item, &QAction::triggered, this, [&run, item] { run << item->objectName(); });
    }

    if (!target) {
        // An application-modal dialog with a text field takes the key; it must stay open, and no
        // window action may run.
        QDialog dialog(m_window.get());
        auto *field = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(field);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(dialog.isVisible());
    } else {
        // What a command asks is dismissed: these rows are about which command runs.
        TDialogAnswerer dismiss;
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(run.value(0), command);
    // With no command run, the folder must still be d.
    if (command.isEmpty())
        QCOMPARE(m_window->CurrentFolder(), path("d"));
    QCOMPARE(QFileInfo::exists(path("d/f.txt")), true); // the fake desktop would have removed it
}

void TestKeys::focusKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("selected");
    // The address box selects the current folder's path, written <folder> here and filled in
    // below; the keyword box selects its text, plan.
    QTest::newRow("Ctrl+L") << int(Qt::Key_L) << int(Qt::ControlModifier) << "address" << "<folder>";
    QTest::newRow("F6") << int(Qt::Key_F6) << int(Qt::NoModifier) << "address" << "<folder>";
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << "keyword" << "plan";
    QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "keyword" << "plan";
}

// The box takes the focus with all its text selected, so typing replaces it.
void TestKeys::focusKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, box);
    QFETCH(QString, selected);
    createWindow(m_dir->path());
    child<QLineEdit>("keywordEdit")->setText(QStringLiteral("plan"));
    showPage(QStringLiteral("std"));
    QWidget *list = focusOn(QStringLiteral("list"));
    // The key is pressed with the list focused, so it is the shortcut that moves the focus to the
    // box.
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QLineEdit *edit = box == QLatin1String("address") ? child<TAddressBox>("addressBox")->lineEdit()
                                                       : child<QLineEdit>("keywordEdit");
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), kSlowMachineWait);
    QCOMPARE(edit->selectedText(), selected.replace(QStringLiteral("<folder>"), m_dir->path()));
    // Typing over the fully selected text leaves only the typed text.
    QTest::keyClicks(edit, QStringLiteral("typed"));
    QCOMPARE(edit->text(), QStringLiteral("typed"));
}

void TestKeys::enterOpensAsDoubleClick_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("opened");  // the file handed to the desktop
    QTest::addColumn<QString>("folder");  // the current folder afterwards
    QTest::newRow("file, standard") << "std" << "a.txt" << "a.txt" << "";
    QTest::newRow("file, extended") << "ext" << "a.txt" << "a.txt" << "";
    QTest::newRow("folder, standard") << "std" << "d" << "" << "d";
    QTest::newRow("folder, extended") << "ext" << "d" << "" << "d";
}

void TestKeys::enterOpensAsDoubleClick()
{
    QFETCH(QString, page);
    QFETCH(QString, row);
    QFETCH(QString, opened);
    QFETCH(QString, folder);
    createWindow(m_dir->path());
    showPage(page);
    selectRow(row);
    QTest::keyClick(focusOn(QStringLiteral("list")), Qt::Key_Return);

    // A file goes to the desktop's default opener and the folder stays the same; a folder is
    // entered instead and nothing is opened.
    QCOMPARE(m_desktop->Opened, opened.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{QFile::encodeName(path(opened))});
    QCOMPARE(m_window->CurrentFolder(), folder.isEmpty() ? m_dir->path() : path(folder));
    if (!folder.isEmpty())
        QVERIFY(!m_window->IsGridActive()); // a folder opens on the standard page, as a double-click does
}

// Delete trashes, Shift+Delete deletes for good after its own question, on both pages.
void TestKeys::deleteKeys_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("failing");  // the delete fails for the item
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("trashed");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("failure"); // as the failure list shows it

    // The question names the file, and the permanent one adds that the deletion cannot be undone.
    const QString trash = QStringLiteral("「a.txt」をゴミ箱に移動しますか?");
    const QString forGood = QStringLiteral("「a.txt」を完全に削除しますか?\n完全に削除した項目は元に戻せません。");
    const int shift = Qt::ShiftModifier;
    for (const char *page : {"std", "ext"}) {
        QTest::addRow("%s: Delete", page) << page << int(Qt::NoModifier) << "ゴミ箱に移動" << false << trash << true
                                          << false << "";
        QTest::addRow("%s: Shift+Delete declined", page) << page << shift << "キャンセル" << false << forGood << false
                                                         << false << "";
        QTest::addRow("%s: Shift+Delete accepted", page) << page << shift << "完全に削除" << false << forGood << false
                                                         << true << "";
        // In the failing row the answer is yes, the fake refuses, and the failure list's first
        // line is the path with the fake's reason.
        QTest::addRow("%s: Shift+Delete failing", page) << page << shift << "完全に削除" << true << forGood << false
                                                        << false << "<a.txt>: アクセスが拒否されました";
    }
}

void TestKeys::deleteKeys()
{
    QFETCH(QString, page);
    QFETCH(int, modifiers);
    QFETCH(QString, answer);
    QFETCH(bool, failing);
    QFETCH(QString, question);
    QFETCH(bool, trashed);
    QFETCH(bool, deleted);
    QFETCH(QString, failure);
    const QByteArray file = QFile::encodeName(path("a.txt"));
    // Marked before the window exists, so the fake refuses a.txt on the first attempt.
    if (failing)
        m_desktop->NoDelete << file;
    createWindow(m_dir->path());
    showPage(page);
    selectRow(QStringLiteral("a.txt"));

    // The first question gets the row's answer; any later box, such as the failure list, gets OK.
    TDialogAnswerer answerer({answer, QStringLiteral("OK")});
    QTest::keyClick(focusOn(QStringLiteral("list")), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));

    // The first box seen must be the question of the command the key chose.
    QCOMPARE(answerer.Seen.value(0).Message, question);
    QCOMPARE(m_desktop->Trashed, trashed ? QList<QByteArray>{file} : QList<QByteArray>());
    QCOMPARE(m_desktop->Deleted, deleted ? QList<QByteArray>{file} : QList<QByteArray>());
    // The file stays only when it was neither trashed nor deleted; exists checks the entry with
    // lstat.
    QCOMPARE(exists(path("a.txt")), !trashed && !deleted);
    QString firstFailure; // the first row of any failure list, "file: reason"
    // Takes the first box that listed any files and joins its first file and reason as the failure
    // list shows them.
    for (const TDialogAnswerer::TSeen &seen : std::as_const(answerer.Seen)) {
        if (firstFailure.isEmpty() && !seen.Files.isEmpty())
            firstFailure = seen.Files[0] + QLatin1String(": ") + seen.Reasons[0];
    }
    QCOMPARE(firstFailure, failure.replace(QStringLiteral("<a.txt>"), path("a.txt")));
    // Only a.txt was selected, so b.txt must still be there.
    QVERIFY(exists(path("b.txt")));
}

void TestKeys::hiddenItems_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("standard") << "std";
    QTest::newRow("extended") << "ext";
}

// Ctrl+H shows hidden items in the list, the tree and the walk, and hides them again.
void TestKeys::hiddenItems()
{
    QFETCH(QString, page);
    createWindow(m_dir->path());
    action("actShowFolderPanel")->trigger();
    showPage(page);
    QVERIFY(!action("actShowHiddenFiles")->isChecked());
    auto *list = child<TShellListView>("shellList");
    auto *tree = child<TShellTreeView>("folderTree");
    // The standard list's names under the current folder, sorted.
    const auto listNames = [list, this] {
        QStringList names;
        const QModelIndex root = list->Model()->index(m_window->CurrentFolder());
        for (int row = 0; row < list->Model()->rowCount(root); ++row)
            names << list->Model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    // The names of the tree's root node's children, sorted.
    const auto treeNames = [tree] {
        QStringList names;
        const QTreeWidgetItem *top = tree->topLevelItem(0);
        for (int i = 0; i < top->childCount(); ++i)
            names << top->child(i)->text(0);
        names.sort();
        return names;
    };
    const QStringList shown{".hid", ".hidden.txt", "a.txt", "b.txt", "d"};
    const QStringList plain{"a.txt", "b.txt", "d"};
    // Hidden items start off: the tree shows only d and the list only the three plain entries.
    QCOMPARE(treeNames(), QStringList{"d"});
    if (page == QLatin1String("ext"))
        QCOMPARE(listedNames(), plain);
    else
        QTRY_COMPARE_WITH_TIMEOUT(listNames(), plain, kSlowMachineWait);

    // Ctrl+H turns hidden items on, then off again; on adds .hid and .hidden.txt to the list and
    // .hid to the tree.
    for (bool on : {true, false}) {
        QTest::keyClick(focusOn(QStringLiteral("list")), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(action("actShowHiddenFiles")->isChecked(), on);
        QCOMPARE(treeNames(), on ? QStringList({".hid", "d"}) : QStringList({"d"}));
        // On the extended page the walk runs again and the grid stays active, so the names are
        // read from the walk once it ends.
        if (page == QLatin1String("ext")) {
            QVERIFY(m_window->IsGridActive());
            waitForWalkEnd();
            QCOMPARE(listedNames(), on ? shown : plain);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(listNames(), on ? shown : plain, kSlowMachineWait);
        }
    }

    // A hidden folder the user went to keeps its one node while hidden items are off.
    child<TAddressBox>("addressBox")->SetPath(path(".hid"));
    // Checked with hidden items off, then on, then off: the tree keeps the .hid node the window
    // was sent to in every state.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tree->SelectedPath(), path(".hid"));
        QCOMPARE(treeNames(), (QStringList{".hid", "d"}));
        action("actShowHiddenFiles")->trigger();
    }
}

// Every command with a key is in the menu bar, where the key shows beside its caption.
void TestKeys::menusShowTheKeys()
{
    createWindow(m_dir->path());
    QList<QAction *> inMenus;
    // Collects the items of every top-level menu, one level deep.
    for (QAction *top : m_window->menuBar()->actions())
        inMenus << top->menu()->actions();
    QStringList withKeys;
    // Each action with a shortcut must be among those items and have a caption, so that its key
    // shows beside it.
    for (QAction *item : m_window->findChildren<QAction *>()) {
        if (item->shortcut().isEmpty())
            continue;
        withKeys << item->objectName();
        QVERIFY2(inMenus.contains(item), qPrintable(item->objectName()));
        QVERIFY2(!item->text().isEmpty(), qPrintable(item->objectName()));
    }
    QVERIFY(withKeys.contains(QStringLiteral("actRefresh")));
    QCOMPARE(action("closeAction")->text(), QStringLiteral("閉じる(&C)"));
    QCOMPARE(action("actRefresh")->text(), QStringLiteral("最新の情報に更新(&R)"));
}

void TestKeys::f10OpensTheMenuBar()
{
    createWindow(m_dir->path());
    showPage(QStringLiteral("std"));
    // F10 with the list focused opens a menu of the bar as the active popup; its title is checked,
    // then it is closed.
    QTest::keyClick(focusOn(QStringLiteral("list")), Qt::Key_F10);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), kSlowMachineWait);
    QCOMPARE(qobject_cast<QMenu *>(QApplication::activePopupWidget())->title(), QStringLiteral("ファイル(&F)"));
    QApplication::activePopupWidget()->close();
}

void TestKeys::tabOrder()
{
    createWindow(m_dir->path());
    action("actShowFolderPanel")->trigger();
    for (const char *page : {"std", "ext"}) {
        showPage(QString::fromLatin1(page));
        // From the address box, three Tabs reach the keyword box, the folder tree and then the
        // page's list, the same on both pages.
        QWidget *address = focusOn(QStringLiteral("address"));
        QStringList reached;
        QWidget *at = address;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            reached << (at ? at->objectName() : QString());
        }
        QCOMPARE(reached.mid(0, 2), (QStringList{"keywordEdit", "folderTree"}));
        QCOMPARE(at, static_cast<QWidget *>(pageList()));
    }
}

// What a screen reader names each control that takes input by; the address box is named
// by its label too.
void TestKeys::accessibleNames()
{
    createWindow(m_dir->path());
    // The label's buddy is the address box, so the label's text can name it.
    QCOMPARE(child<QLabel>("addressLabel")->buddy(), child<TAddressBox>("addressBox"));
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        // Popups (menus, the address box's list) are windows of their own, named by their items.
        if (widget->window() != m_window.get() || widget->focusPolicy() == Qt::NoFocus || widget->focusProxy()
            || !widget->isEnabled())
            continue;
        // Each widget left must have an accessible interface with a name that is not blank; a
        // failure names the widget and its class.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible, qPrintable(widget->objectName()));
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className())));
    }
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
