// The main window as a user drives it: start-up, the two pages, navigation, the keyword
// box and the listing commands, read back from the window's controls and the file list.

#include "desktop/IDesktop.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridHeader.h"
#include "grid/TGridView.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"
#include "mainwindow/TElidedLabel.h"
#include "shell/TAddressBox.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"
#include "TUrlDesktop.h"
#include "TestWaits.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// Creates or truncates the file and writes one byte, so it exists with a non-zero size. A failed
// open makes QVERIFY return from this helper only: the failure is recorded, but the calling test
// keeps running.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// Each test slot gets a fresh temporary tree, file list and client from init, and cleanup discards
// them. Most slots build the window over them, drive it through actions, keys and mouse clicks,
// and read the result back from controls that are looked up by object name.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no row sees files or
    // listings left by another.
    void init();
    // Called after every test function, even one that failed, so a half-finished walk or an open
    // window does not reach the next row.
    void cleanup();

    void formCreate_data();
    void formCreate();
    void switchView();
    void switchToStandardStopsWalk();
    void folderChangesCoalesce();
    void keywordEnter_data();
    void keywordEnter();
    void clearButton();
    void indexSearch();
    void keywordOptions_data();
    void keywordOptions();
    void depthCommands_data();
    void depthCommands();
    void refreshListsAtDepthOne();
    void backAndNext();
    void viewStyleCycle();
    void upFolder();
    void typedSubFolder();
    void closeDuringWalk();
    void stopButtonFollowsWalk();
    void escapeStopsWalk();
    void addressBoxClicks();
    void addressNotFound();
    void statusTextStays();
    void longPathListing();
    void standardPageChoices();
    void folderPanel();
    void addressBoxGap();
    void aboutBox();

private:
    // Builds the window and waits until its start folder timer has stopped. Use
    // createUnsettledWindow instead when the state right after construction is what is checked.
    void createWindow(const QStringList &arguments);
    void createUnsettledWindow(const QStringList &arguments);
    template <typename T>
    T *child(const char *name) const
    {
        // findChild searches the whole widget tree, including toolbars, menus and the stacked
        // pages, and returns the first object with that name. qFatal aborts the whole run rather
        // than failing one check, so a renamed control stops every later test.
        T *found = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Actions are QObjects parented inside the window, so the same name lookup finds them.
    QAction *action(const char *name) const { return child<QAction>(name); }
    bool extendedPageShows() const
    {
        // The standard page is taken to be any page of "pages" other than "gridPage". A missing
        // current widget would crash here rather than fail.
        return child<QStackedWidget>("pages")->currentWidget()->objectName()
               == QLatin1String("gridPage");
    }
    // Whether the toolbar offers the view-style button (its place there is shown).
    bool viewStyleButtonShown() const
    {
        // A button placed on a toolbar is hidden through the action that holds its place, not
        // through the button itself. So this finds the entry whose widget is the view-style button
        // and reports that entry's visibility.
        auto *bar = child<QToolBar>("mainToolBar");
        for (QAction *item : bar->actions()) {
            if (bar->widgetForAction(item) == child<QToolButton>("viewStyleButton"))
                return item->isVisible();
        }
        // Also false when the button was never added to this toolbar.
        return false;
    }
    // Only joins the name onto the temporary root; whether the path exists is not checked.
    QString path(const QString &relative) const { return QDir(m_dir->path()).filePath(relative); }
    // Until the walk said it finished: the stop button goes with the last folder's texts.
    void waitForWalkEnd()
    {
        // Polls with the event loop running until both conditions hold together. Checking only
        // IsScanning could pass before the stop action is hidden, while the last folder's texts
        // are still being written.
        QTRY_VERIFY_WITH_TIMEOUT(!m_fileList->IsScanning() && !action("actStopScan")->isVisible(), kSlowMachineWait);
    }
    // For tests that need real keyboard focus or mouse clicks. qWaitForWindowActive fails where
    // the platform never activates windows.
    void showActive()
    {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Returns an empty string when the folders could not be made, and callers check for that
    // first.
    QString makeLongFolders();

    // The fields are owned here and recreated for every row. The window gets raw pointers to the
    // file list and the client, which is why cleanup releases it before them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TdmFileList> m_fileList;
    std::unique_ptr<TdmClient> m_client;
    std::unique_ptr<TDornMainForm> m_window;
};

void TestMainWindow::init()
{
    // root/ a/ a1/ a2/ deep/   b/   Report.txt  notes_report.doc  file.txt
    m_dir = std::make_unique<QTemporaryDir>();
    // An invalid QTemporaryDir means no folder was created, and every path below would be wrong.
    QVERIFY(m_dir->isValid());
    QDir root(m_dir->path());
    // mkpath creates every missing level at once, giving a, a1, a2 and deep in one call. The tree
    // is five folders deep counting the root, which depthCommands_data relies on.
    QVERIFY(root.mkpath(QStringLiteral("a/a1/a2/deep")));
    QVERIFY(root.mkpath(QStringLiteral("b")));
    // Three file names contain "report" in different cases and at different depths. Report.txt is
    // in the root, notes_report.doc in a, and REPORT_final.xls in a/a1/a2, so a keyword walk must
    // go three levels down to find all three.
    touch(path(QStringLiteral("Report.txt")));
    touch(path(QStringLiteral("file.txt")));
    touch(path(QStringLiteral("a/notes_report.doc")));
    touch(path(QStringLiteral("a/a1/plan.txt")));
    touch(path(QStringLiteral("a/a1/a2/REPORT_final.xls")));
    touch(path(QStringLiteral("a/a1/a2/deep/deep.txt")));
    // A new list and a new client for each row: no listing, depth, keyword or root override
    // carries over between tests.
    m_fileList = std::make_unique<TdmFileList>();
    m_client = std::make_unique<TdmClient>();
}

void TestMainWindow::cleanup()
{
    // The window goes first because it holds raw pointers to the file list and the client.
    // Releasing it first also stops any walk that is still running.
    m_window.reset();
    m_fileList.reset();
    m_client.reset();
    // Deleting the QTemporaryDir removes the whole tree, including folders created by
    // makeLongFolders and by individual tests.
    m_dir.reset();
}

void TestMainWindow::createUnsettledWindow(const QStringList &arguments)
{
    // Returns right after construction, while the start folder timer may still be pending, so the
    // title and any later relisting have not happened yet.
    m_window = std::make_unique<TDornMainForm>(m_fileList.get(), m_client.get(), arguments);
}

// Six levels of long names below the root, deeper than the rest: listed last. Returns the deepest.
QString TestMainWindow::makeLongFolders()
{
    // Each level adds "/levelN_" and 60 w characters, which is 68 characters. Six levels add 408
    // characters to the root path, long enough to overflow a status bar or a grid column.
    QString folder = m_dir->path();
    for (int level = 1; level <= 6; ++level)
        folder += QStringLiteral("/level%1_").arg(level) + QString(60, QLatin1Char('w'));
    // An empty return tells the caller the folders could not be made; QDir() with no argument
    // resolves the absolute path as given.
    if (!QDir().mkpath(folder))
        return QString();
    // The deepest folder gets a file so that a full walk has an item to list there.
    touch(folder + QStringLiteral("/end.txt"));
    return folder;
}

// The start folder's timer lists it again if the extended page shows when it fires: a walk a
// test starts before that would be replaced by a depth-1 one on a slow machine.
void TestMainWindow::createWindow(const QStringList &arguments)
{
    createUnsettledWindow(arguments);
    // QTRY_ polls while processing events, so the timer can fire and finish its relisting before
    // the test starts its own walk.
    QTRY_VERIFY_WITH_TIMEOUT(!child<QTimer>("folderChangedTimer")->isActive(), kSlowMachineWait);
}

void TestMainWindow::formCreate_data()
{
    // Each row gives the arguments, whether the folder tree should be rooted at one folder, and
    // whether the fixture folder or the home folder should show.
    QTest::addColumn<QStringList>("arguments"); // "<root>" stands for the fixture folder
    QTest::addColumn<bool>("rootedAtFolder");
    QTest::addColumn<bool>("showsRoot"); // else the home folder
    // With no argument the window opens the home folder, and the tree is not rooted at a single
    // folder.
    QTest::newRow("no argument") << QStringList() << false << false;
    QTest::newRow("folder") << QStringList{"<root>"} << true << true;
    // Only the first argument is used; the "/" after it changes nothing.
    QTest::newRow("second argument ignored") << QStringList{"<root>", "/"} << true << true;
    QTest::newRow("file: its folder") << QStringList{"<root>/file.txt"} << true << true;
    // A path that does not exist opens the folder above it, here the root, but the tree is then
    // not rooted at that folder.
    QTest::newRow("missing: the folder above") << QStringList{"<root>/nothing"} << false << true;
    // An empty argument behaves like no argument at all.
    QTest::newRow("empty") << QStringList{""} << false << false;
}

void TestMainWindow::formCreate()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, rootedAtFolder);
    QFETCH(bool, showsRoot);
    // Turns "<root>/file.txt" into the real file path under the temporary folder, for example.
    arguments.replaceInStrings(QStringLiteral("<root>"), m_dir->path());
    // The unsettled window is used so the title can be checked before its delayed update below.
    createUnsettledWindow(arguments);

    auto *tree = child<TShellTreeView>("folderTree");
    QCOMPARE(tree->IsRootedAtFolder(), rootedAtFolder);
    const QString expected = showsRoot ? m_dir->path() : QDir::homePath();
    // A rooted tree has exactly one top entry, the given folder. Otherwise the home folder is
    // listed first and the file system root "/" is one of the top entries.
    if (rootedAtFolder) {
        QCOMPARE(tree->TopFolders(), QStringList{m_dir->path()});
    } else {
        QCOMPARE(tree->TopFolders().value(0), QDir::homePath());
        QVERIFY(tree->TopFolders().contains(QStringLiteral("/")));
    }
    // The current folder, the address box and the tree selection must all agree on the folder
    // shown.
    QCOMPARE(m_window->CurrentFolder(), expected);
    QCOMPARE(child<TAddressBox>("addressBox")->Path(), expected);
    QCOMPARE(tree->SelectedPath(), expected);

    // Defaults on start: the standard page, both radio groups on "both", the extended-only actions
    // hidden, report view style, the folder panel hidden, and no history yet.
    QVERIFY(!extendedPageShows());
    QVERIFY(child<QRadioButton>("gridBothRadio")->isChecked());
    QVERIFY(child<QRadioButton>("listBothRadio")->isChecked());
    QCOMPARE(action("actChangeView")->text(), QStringLiteral("拡張表示に切り替える"));
    QVERIFY(!action("actCollapse")->isVisible());
    QVERIFY(!action("actExpand")->isVisible());
    QVERIFY(!action("actExportSelectedToXLS")->isVisible());
    QVERIFY(viewStyleButtonShown());
    QCOMPARE(child<QToolButton>("depthButton")->text(), QStringLiteral("サブフォルダも表示"));
    QVERIFY(child<QWidget>("folderPanel")->isHidden());
    QCOMPARE(action("actShowFolderPanel")->text(), QStringLiteral("フォルダ"));
    QVERIFY(action("actViewStyleReport")->isChecked());
    QCOMPARE(child<TShellListView>("shellList")->ViewStyle(), TShellListView::vsReport);
    QVERIFY(!action("actPrevHistory")->isEnabled());
    QVERIFY(!action("actNextHistory")->isEnabled());
    QVERIFY(action("actUpFolder")->isEnabled());

    // The title follows 100 ms later.
    QVERIFY(m_window->windowTitle() != expected);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->windowTitle(), expected, kSlowMachineWait);
    QVERIFY(!m_window->windowIcon().isNull());
}

void TestMainWindow::switchView()
{
    createWindow({m_dir->path()});
    child<QLineEdit>("keywordEdit")->setText(QStringLiteral("report"));

    // With false the page switches without listing anything, so the grid stays empty and the typed
    // keyword is kept.
    m_window->SwitchView(QStringLiteral("ext"), false);
    QVERIFY(extendedPageShows());
    QCOMPARE(m_fileList->cdsFiles().rowCount(), 0); // nothing listed
    QCOMPARE(action("actChangeView")->text(), QStringLiteral("標準表示に切り替える"));
    QVERIFY(action("actCollapse")->isVisible());
    QVERIFY(action("actExportSelectedToXLS")->isVisible());
    QVERIFY(!viewStyleButtonShown());
    QCOMPARE(child<QToolButton>("depthButton")->text(), QStringLiteral("サブフォルダも表示"));
    QCOMPARE(child<QLineEdit>("keywordEdit")->text(), QStringLiteral("report"));

    // With true the switch also lists: the keyword box is cleared and the folder is listed at
    // depth 1, meaning its own items only.
    m_window->SwitchView(QStringLiteral("ext"), true);
    QVERIFY(child<QLineEdit>("keywordEdit")->text().isEmpty());
    QCOMPARE(m_fileList->Context()->Depth(), 1);
    // The folder's own items: a, b, Report.txt, file.txt.
    QCOMPARE(m_fileList->cdsFiles().rowCount(), 4);

    // The same action toggles the pages, and its caption always names the page it would switch to.
    action("actChangeView")->trigger();
    QVERIFY(!extendedPageShows());
    QCOMPARE(action("actChangeView")->text(), QStringLiteral("拡張表示に切り替える"));
    QVERIFY(viewStyleButtonShown());

    // Coming back to the extended page through the action lists again at depth 1.
    action("actChangeView")->trigger();
    QVERIFY(extendedPageShows());
    QCOMPARE(m_fileList->Context()->Depth(), 1);
}

void TestMainWindow::switchToStandardStopsWalk()
{
    createWindow({m_dir->path()});
    // The walk over every depth has started by the time trigger returns, and it is still running
    // when checked.
    action("actIncludeAllDepth")->trigger();
    QVERIFY(m_fileList->IsScanning());
    // Checked straight after the call with no waiting, so switching to the standard page must stop
    // the walk synchronously.
    m_window->SwitchView(QStringLiteral("std"), false);
    QVERIFY(!m_fileList->IsScanning());
    QVERIFY(!extendedPageShows());

    // Going to another folder also returns to the standard page and stops the walk.
    action("actIncludeAllDepth")->trigger();
    QVERIFY(extendedPageShows());
    // Setting the address path is enough to change folder; no Return key is needed.
    child<TAddressBox>("addressBox")->SetPath(path(QStringLiteral("a")));
    QVERIFY(!m_fileList->IsScanning());
    QVERIFY(!extendedPageShows());
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("a")));
}

void TestMainWindow::folderChangesCoalesce()
{
    createWindow({m_dir->path()});
    QCOMPARE(m_window->windowTitle(), m_dir->path());
    // Counts every title change from here on. The title was already settled by createWindow.
    QSignalSpy titles(m_window.get(), &QWidget::windowTitleChanged);
    auto *address = child<TAddressBox>("addressBox");
    // Three folder changes in a row, made without returning to the event loop.
    address->SetPath(path(QStringLiteral("a")));
    address->SetPath(path(QStringLiteral("b")));
    address->SetPath(path(QStringLiteral("a/a1")));
    // No title change has happened synchronously; the changes are applied later, after a delay.
    QCOMPARE(titles.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(titles.size(), 1, kSlowMachineWait);
    // 250 ms is well past the delay, so a second, late title change would be caught here.
    QTest::qWait(250);
    QCOMPARE(titles.size(), 1);
    // Only the last of the three folders reaches the title.
    QCOMPARE(m_window->windowTitle(), path(QStringLiteral("a/a1")));
}

void TestMainWindow::keywordEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("depth");
    // QStringList::sort compares code points, so upper-case names come first. "REPORT_final.xls"
    // sorts before "Report.txt" because 'E' is lower than 'e', and both come before "a".
    QTest::addColumn<QStringList>("names"); // the rows after the walk
    // An empty box lists the folder's own four items at depth 1.
    QTest::newRow("empty box") << QString() << 1
                               << QStringList{"Report.txt", "a", "b", "file.txt"};
    // A keyword walks to depth 1000 and matches regardless of case, so it finds the three report
    // files in the root, in a and in a/a1/a2.
    QTest::newRow("keyword") << QStringLiteral("REPORT") << 1000
                             << QStringList{"REPORT_final.xls", "Report.txt", "notes_report.doc"};
}

void TestMainWindow::keywordEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, depth);
    QFETCH(QStringList, names);
    createWindow({m_dir->path()});
    auto *keyword = child<QLineEdit>("keywordEdit");
    keyword->setText(typed);
    // Return in the keyword box starts the listing and switches to the extended page.
    QTest::keyClick(keyword, Qt::Key_Return);

    QVERIFY(extendedPageShows());
    QCOMPARE(m_fileList->Context()->Depth(), depth);
    // The list context holds the keyword in lower case, while the box keeps exactly what was
    // typed.
    QCOMPARE(m_fileList->Context()->Keyword(), typed.toLower());
    QCOMPARE(keyword->text(), typed);
    waitForWalkEnd();
    QStringList found;
    for (int row = 0; row < m_fileList->cdsFiles().rowCount(); ++row)
        found << QFileInfo(QString::fromUtf8(m_fileList->cdsFiles().exactPath(row))).fileName();
    found.sort();
    QCOMPARE(found, names);
    const QString status = child<QLabel>("scanStatusLabel")->text();
    // The search-result phrase appears only when a keyword was given, and it uses the lower-case
    // keyword.
    if (typed.isEmpty())
        QVERIFY2(!status.contains(QStringLiteral("で検索の結果")), qPrintable(status));
    else
        QVERIFY2(status.startsWith(QStringLiteral("report で検索の結果: ")), qPrintable(status));
}

void TestMainWindow::clearButton()
{
    createWindow({m_dir->path()});
    auto *keyword = child<QLineEdit>("keywordEdit");
    // The clear action is looked up on the keyword box itself rather than on the window.
    QAction *clear = keyword->findChild<QAction *>(QStringLiteral("keywordClearButton"));
    QVERIFY(clear);

    // On an empty box the action does nothing: the page stays the same, and depth 0 shows that no
    // listing has run yet.
    clear->trigger(); // empty box: nothing happens
    QVERIFY(!extendedPageShows());
    QCOMPARE(m_fileList->Context()->Depth(), 0);

    keyword->setText(QStringLiteral("plan"));
    // Clearing a typed keyword also relists the folder at depth 1 with no keyword.
    clear->trigger();
    QVERIFY(keyword->text().isEmpty());
    QVERIFY(extendedPageShows());
    QCOMPARE(m_fileList->Context()->Depth(), 1);
    QVERIFY(m_fileList->Context()->Keyword().isEmpty());
}

// A folder that an index covers is searched in the index: a file deleted since it was
// built is left out, one added since is not found yet, and the status says how old it is.
void TestMainWindow::indexSearch()
{
    // The index builder needs plocate, so without it the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("plocate")).isEmpty())
        QSKIP("plocate is not installed");
    // Resolves symlinks in the temporary path, so the indexer, the client override and the window
    // all receive the same string.
    const QString root = QFileInfo(m_dir->path()).canonicalFilePath();
    QProcess index;
    // DORN_INDEX is defined by the build as the program that builds the index; it gets 30 seconds
    // to finish.
    index.start(QStringLiteral(DORN_INDEX), {root});
    QVERIFY(index.waitForFinished(30000));
    QCOMPARE(index.exitCode(), 0);
    // Changed after indexing: one matching file removed and one added, so the index no longer
    // matches the disk.
    QVERIFY(QFile::remove(path(QStringLiteral("a/notes_report.doc"))));
    touch(path(QStringLiteral("a/late_report.txt")));
    QFile database(root + QStringLiteral("/.dorn-index/index.db"));
    QVERIFY(database.open(QIODevice::ReadWrite));
    // Moves the database's modification time back 11400 s, that is 3 × 3600 + 600. In whole hours
    // that is 3, which is the age the status text is expected to show.
    QVERIFY(database.setFileTime(QDateTime::currentDateTime().addSecs(-(3 * 3600 + 600)),
                                 QFileDevice::FileModificationTime));
    database.close();
    // Makes the client treat this root as the indexed one, so a search under it uses the index.
    m_client->SetRootOverride(root);

    createWindow({root});
    auto *keyword = child<QLineEdit>("keywordEdit");
    keyword->setText(QStringLiteral("Report"));
    QTest::keyClick(keyword, Qt::Key_Return);
    QVERIFY(extendedPageShows());
    waitForWalkEnd();
    QStringList found;
    for (int row = 0; row < m_fileList->cdsFiles().rowCount(); ++row)
        found << QFileInfo(QString::fromUtf8(m_fileList->cdsFiles().exactPath(row))).fileName();
    found.sort();
    // The deleted notes_report.doc is left out and the new late_report.txt is not found, which
    // shows the results came from the index and not from a walk.
    QCOMPARE(found, QStringList({"REPORT_final.xls", "Report.txt"}));
    QCOMPARE(child<QLabel>("scanStatusLabel")->text(),
             QStringLiteral("インデックス検索 (3 時間前に更新): report で検索の結果: 2 ファイルが見つかりました"));

    // The depth commands walk again, and the status says so.
    action("actInclude0Depth")->trigger();
    waitForWalkEnd();
    QVERIFY(!child<QLabel>("scanStatusLabel")->text().startsWith(QStringLiteral("インデックス")));
}

void TestMainWindow::keywordOptions_data()
{
    // Each row sets the two ignore options, the keyword to type, and the sorted file names
    // expected.
    QTest::addColumn<bool>("width");
    QTest::addColumn<bool>("kana");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    // With both options off, half-width katakana does not match the full-width file name.
    QTest::newRow("off") << false << false << QStringLiteral("ﾚﾎﾟｰﾄ") << QStringList();
    // The width option lets half-width katakana match the full-width katakana name.
    QTest::newRow("width") << true << false << QStringLiteral("ﾚﾎﾟｰﾄ") << QStringList{"レポート.txt"};
    // The kana option lets hiragana match the katakana name.
    QTest::newRow("kana") << false << true << QStringLiteral("れぽーと") << QStringList{"レポート.txt"};
    // Full-width Latin letters match the ASCII report files; the katakana file does not match this
    // keyword.
    QTest::newRow("both") << true << true << QStringLiteral("ＲＥＰＯＲＴ")
                          << QStringList{"REPORT_final.xls", "Report.txt", "notes_report.doc"};
}

// The search picture's menu holds the two options; either one marks the picture.
void TestMainWindow::keywordOptions()
{
    QFETCH(bool, width);
    QFETCH(bool, kana);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    // Created for each row before the window is built, inside b, so only a walk below the root
    // finds it.
    touch(path(QStringLiteral("b/レポート.txt")));
    createWindow({m_dir->path()});
    auto *picture = child<QAction>("keywordPicture");
    // The icon's cache key changes whenever the icon is replaced, so comparing keys detects a
    // changed picture without comparing pixels.
    const qint64 plain = picture->icon().cacheKey();
    auto *menu = child<QMenu>("keywordMenu");
    // The menu holds exactly these two actions, in this order.
    QCOMPARE(menu->actions(), QList<QAction *>({action("actIgnoreWidth"), action("actIgnoreKana")}));
    if (width)
        action("actIgnoreWidth")->trigger();
    if (kana)
        action("actIgnoreKana")->trigger();
    // The picture changes when at least one option is on, and stays the same when both are off.
    QCOMPARE(picture->icon().cacheKey() != plain, width || kana);

    auto *keyword = child<QLineEdit>("keywordEdit");
    keyword->setText(typed);
    QTest::keyClick(keyword, Qt::Key_Return);
    waitForWalkEnd();
    QStringList found;
    for (int row = 0; row < m_fileList->cdsFiles().rowCount(); ++row)
        found << QFileInfo(QString::fromUtf8(m_fileList->cdsFiles().exactPath(row))).fileName();
    found.sort();
    QCOMPARE(found, names);
}

void TestMainWindow::depthCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("keywordKept");
    QTest::addColumn<QString>("caption");
    // Counts the folders walked. The root alone is 1; a and b make 3; then a1 makes 4, a2 makes 5,
    // and deep makes 6.
    QTest::addColumn<int>("folders"); // listed: root; a, b; a1; a2; deep
    // Context depth is the command's level plus one, so the "0" command lists at depth 1. Only the
    // "0" and "all" commands keep the typed keyword.
    QTest::newRow("0") << "actInclude0Depth" << 1 << true << "サブフォルダも表示" << 1;
    QTest::newRow("1") << "actInclude1Depth" << 2 << false << "サブフォルダ1階層分を表示中" << 3;
    QTest::newRow("2") << "actInclude2Depth" << 3 << false << "サブフォルダ2階層分を表示中" << 4;
    QTest::newRow("3") << "actInclude3Depth" << 4 << false << "サブフォルダ3階層分を表示中" << 5;
    QTest::newRow("all") << "actIncludeAllDepth" << 1000 << true << "サブフォルダ以下全階層を表示中" << 6;
}

void TestMainWindow::depthCommands()
{
    QFETCH(QString, command);
    QFETCH(int, depth);
    QFETCH(bool, keywordKept);
    QFETCH(QString, caption);
    QFETCH(int, folders);
    createWindow({m_dir->path()});
    // A keyword is typed first so each row can show whether its command keeps or clears it.
    child<QLineEdit>("keywordEdit")->setText(QStringLiteral("t"));
    // The action helper takes a C string, hence the Latin-1 conversion of the row's name.
    action(command.toLatin1().constData())->trigger();
    QVERIFY(extendedPageShows());
    QCOMPARE(m_fileList->Context()->Depth(), depth);
    QCOMPARE(child<QLineEdit>("keywordEdit")->text().isEmpty(), !keywordKept);
    QCOMPARE(child<QToolButton>("depthButton")->text(), caption);
    waitForWalkEnd();
    // ScannedFolderCount reports how many folders the finished walk visited.
    QCOMPARE(m_fileList->SearchResult()->ScannedFolderCount(), folders);
}

void TestMainWindow::refreshListsAtDepthOne()
{
    createWindow({m_dir->path()});
    // Depth 4: the root and three levels below it.
    action("actInclude3Depth")->trigger();
    waitForWalkEnd();
    QVERIFY(m_fileList->SearchResult()->ScannedFolderCount() > 1);

    // Refresh is applied after a delay; once applied it lists at depth 1, only the root, and
    // resets the depth caption.
    action("actRefresh")->trigger();
    QCOMPARE(m_fileList->Context()->Depth(), 4); // not yet: 100 ms later
    QTRY_COMPARE_WITH_TIMEOUT(m_fileList->Context()->Depth(), 1, kSlowMachineWait);
    waitForWalkEnd();
    QCOMPARE(m_fileList->SearchResult()->ScannedFolderCount(), 1);
    QVERIFY(extendedPageShows());
    QCOMPARE(child<QToolButton>("depthButton")->text(), QStringLiteral("サブフォルダも表示"));
}

void TestMainWindow::backAndNext()
{
    createWindow({m_dir->path()});
    auto *address = child<TAddressBox>("addressBox");
    // The history is root, then a, then b, with b current.
    address->SetPath(path(QStringLiteral("a")));
    address->SetPath(path(QStringLiteral("b")));
    QVERIFY(action("actPrevHistory")->isEnabled());
    QVERIFY(!action("actNextHistory")->isEnabled());

    auto menuTexts = [this](const char *name) {
        QMenu *menu = child<QMenu>(name);
        // The menus are filled on aboutToShow, so the signal is emitted by hand before reading
        // their entries.
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (const QAction *item : menu->actions())
            texts << item->text();
        return texts;
    };
    // The back menu lists the newest entry first: a, then the root.
    QCOMPARE(menuTexts("backMenu"), (QStringList{path(QStringLiteral("a")), m_dir->path()}));
    QVERIFY(menuTexts("forwardMenu").isEmpty());

    action("actPrevHistory")->trigger();
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("a")));
    QVERIFY(action("actPrevHistory")->isEnabled());
    QVERIFY(action("actNextHistory")->isEnabled());
    QCOMPARE(menuTexts("forwardMenu"), QStringList{path(QStringLiteral("b"))});

    // Choosing the oldest entry from the drop-down goes there.
    QMenu *back = child<QMenu>("backMenu");
    Q_EMIT back->aboutToShow();
    // The last entry in the back menu is the oldest one, the root. Choosing it jumps two steps at
    // once.
    back->actions().constLast()->trigger();
    QCOMPARE(m_window->CurrentFolder(), m_dir->path());
    QVERIFY(!action("actPrevHistory")->isEnabled());
    // Both later folders are now ahead, listed in order a then b, and nothing is left behind.
    QCOMPARE(menuTexts("forwardMenu"), (QStringList{path(QStringLiteral("a")), path(QStringLiteral("b"))}));
    QVERIFY(menuTexts("backMenu").isEmpty());

    action("actNextHistory")->trigger();
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("a")));
}

void TestMainWindow::viewStyleCycle()
{
    createWindow({m_dir->path()});
    auto *list = child<TShellListView>("shellList");
    // Starts the cycle from the icon style. Each trigger of actViewStyle moves to the next style
    // and checks the matching action.
    action("actViewStyleIcon")->trigger();
    QCOMPARE(list->ViewStyle(), TShellListView::vsIcon);
    QVERIFY(action("actViewStyleIcon")->isChecked());
    QVERIFY(!action("actViewStyleReport")->isChecked());

    // The order of the cycle from icon: list, report, thumbnail, then back to icon after four
    // steps.
    const TShellListView::TViewStyle cycle[] = {TShellListView::vsList, TShellListView::vsReport,
                                                TShellListView::vsThumbnail, TShellListView::vsIcon};
    const char *checked[] = {"actViewStyleList", "actViewStyleReport", "actViewStyleThumbnail",
                             "actViewStyleIcon"};
    for (int i = 0; i < 4; ++i) {
        action("actViewStyle")->trigger();
        QCOMPARE(list->ViewStyle(), cycle[i]);
        QVERIFY(action(checked[i])->isChecked());
    }
}

void TestMainWindow::upFolder()
{
    createWindow({path(QStringLiteral("a/a1"))});
    QVERIFY(action("actUpFolder")->isEnabled());
    action("actUpFolder")->trigger();
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("a")));

    // "/" has no folder above it, so the up action is disabled there.
    child<TAddressBox>("addressBox")->SetPath(QStringLiteral("/"));
    QCOMPARE(m_window->CurrentFolder(), QStringLiteral("/"));
    QVERIFY(!action("actUpFolder")->isEnabled());
    child<TAddressBox>("addressBox")->SetPath(QStringLiteral("/tmp"));
    QVERIFY(action("actUpFolder")->isEnabled());
    action("actUpFolder")->trigger();
    // Going up from a top-level folder reaches "/".
    QCOMPARE(m_window->CurrentFolder(), QStringLiteral("/"));
}

void TestMainWindow::typedSubFolder()
{
    createWindow({m_dir->path()});
    auto *address = child<TAddressBox>("addressBox");
    // A relative name is resolved against the current folder, so "a" typed at the root opens
    // root/a.
    address->lineEdit()->setText(QStringLiteral("a"));
    QTest::keyClick(address->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("a")));

    // Resolved from a, "a1/a2" opens a/a1/a2: several levels can be typed at once.
    address->lineEdit()->setText(QStringLiteral("a1/a2"));
    QTest::keyClick(address->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("a/a1/a2")));

    // A full path is taken as it is.
    address->lineEdit()->setText(path(QStringLiteral("b")));
    QTest::keyClick(address->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_window->CurrentFolder(), path(QStringLiteral("b")));
}

void TestMainWindow::closeDuringWalk()
{
    createWindow({m_dir->path()});
    action("actIncludeAllDepth")->trigger();
    QVERIFY(m_fileList->IsScanning());
    // Closing stops the walk before trigger returns.
    action("closeAction")->trigger();
    QVERIFY(!m_fileList->IsScanning());
}

void TestMainWindow::stopButtonFollowsWalk()
{
    createWindow({m_dir->path()});
    // Shown, so that isVisible reflects whether the button is really on screen.
    m_window->show();
    auto *stop = child<QToolButton>("stopButton");
    action("actIncludeAllDepth")->trigger();
    QVERIFY(stop->isVisible());
    QCOMPARE(stop->text(), QStringLiteral("ESCで検索中止"));
    // Clicking stops the walk at once; the button is only hidden afterwards, which is why its
    // hiding is polled.
    stop->click();
    QVERIFY(!m_fileList->IsScanning());
    QTRY_VERIFY_WITH_TIMEOUT(!stop->isVisible(), kSlowMachineWait);
    // Fewer than the six folders of a full walk were counted, so the walk ended early rather than
    // running to its end.
    QVERIFY(m_fileList->SearchResult()->ScannedFolderCount() < 6);
}

void TestMainWindow::escapeStopsWalk()
{
    createWindow({m_dir->path()});
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // On the standard page Esc is left alone.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!extendedPageShows());

    // Wherever the focus is: the listing gives it to the grid.
    for (bool inKeywordBox : {true, false}) {
        action("actIncludeAllDepth")->trigger();
        QVERIFY(m_fileList->IsScanning());
        QWidget *focus = inKeywordBox ? child<QLineEdit>("keywordEdit") : QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Escape);
        // The class name of the focused widget is printed if the walk did not stop.
        QVERIFY2(!m_fileList->IsScanning(), focus->metaObject()->className());
        QVERIFY(extendedPageShows());
    }
}

void TestMainWindow::addressBoxClicks()
{
    createWindow({m_dir->path()});
    showActive();
    auto *address = child<TAddressBox>("addressBox");
    QLineEdit *text = address->lineEdit();
    // Clicks 5 px in from the left, at half the box's height, inside its text.
    auto click = [text] { QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2)); };
    // True only when the selection covers the whole text.
    auto allSelected = [text] { return text->hasSelectedText() && text->selectedText() == text->text(); };

    QVERIFY(!address->hasFocus());
    click(); // one click into the box selects the whole path
    // A single click into the box gives the box focus and also selects the whole path.
    QVERIFY(address->hasFocus());
    QVERIFY(allSelected());
    click(); // the next places the caret
    QVERIFY(!text->hasSelectedText());
    click();
    QVERIFY(allSelected());

    // After a change of folder the next click places the caret, the one after selects all.
    address->SetPath(path(QStringLiteral("a")));
    click();
    QVERIFY(!text->hasSelectedText());
    click();
    QVERIFY(allSelected());

    // Back into the box from elsewhere: one click again.
    child<QLineEdit>("keywordEdit")->setFocus();
    QVERIFY(!address->hasFocus());
    click();
    QVERIFY(allSelected());
    // The clicks must not open the box's drop-down list.
    QVERIFY(!address->view()->isVisible());
}

// A typed name that is no folder is told, and the box is left as the user can correct it.
void TestMainWindow::addressNotFound()
{
    createWindow({m_dir->path()});
    showActive();
    auto *address = child<TAddressBox>("addressBox");
    QLineEdit *text = address->lineEdit();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
    // Typed with key events, so the text reaches the box the same way a user's typing would.
    QTest::keyClicks(text, QStringLiteral("nothing here"));

    QString message;
    // A zero timer runs inside the message box's own event loop. That loop is started by the
    // Return below, so this lambda can read the box and close it.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        message = box->text();
        // Return closes the message box, which lets the keyClick below return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(message, QStringLiteral("「nothing here」が見つかりません。名前を確認してから、もう一度やり直してください。"));
    // The folder is unchanged, and the typed text is left in place to be corrected.
    QCOMPARE(m_window->CurrentFolder(), m_dir->path());
    QCOMPARE(text->text(), QStringLiteral("nothing here"));
    QTRY_VERIFY_WITH_TIMEOUT(address->hasFocus(), kSlowMachineWait);

    // No list opens, then or on the next clicks; the first of them places the caret.
    QTest::qWait(100);
    QVERIFY(!address->view()->isVisible());
    QVERIFY(!text->completer()->popup()->isVisible());
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!QApplication::activeModalWidget());
    // The first click after the message places the caret, and the second must not open the list.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
    QVERIFY(!text->hasSelectedText());
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
    QTest::qWait(100);
    QVERIFY(!address->view()->isVisible());
    QVERIFY(!QApplication::activePopupWidget());
}

// The folder being listed stays in the status bar whatever passes over it, and a long one
// is cut rather than widening the window.
void TestMainWindow::statusTextStays()
{
    const QString deepest = makeLongFolders();
    QVERIFY(!deepest.isEmpty());
    createWindow({m_dir->path()});
    showActive();
    // Saved so the walk's long status text can be shown not to resize the window.
    const QSize size = m_window->size();
    action("actIncludeAllDepth")->trigger();
    waitForWalkEnd();

    auto *status = m_window->findChild<TElidedLabel *>(QStringLiteral("statusText"));
    QVERIFY(status);
    const QString shown = QStringLiteral("スキャン中: ") + deepest;
    // The deepest long folder is listed last, so it is the text left once the walk ends.
    QCOMPARE(status->text(), shown);
    QCOMPARE(m_window->size(), size);
    // The status bar asks for less width than the window has, so the long text does not force the
    // window wider.
    QVERIFY(m_window->statusBar()->minimumSizeHint().width() < size.width());
    // The label is narrower than the full text would need, so the text shown must be shortened.
    QVERIFY(status->width() < status->fontMetrics().horizontalAdvance(shown));
    // Both ends of the text are kept, the prefix and the trailing w's, so the cut falls somewhere
    // between them.
    QVERIFY(status->shownText().startsWith(QStringLiteral("スキャン中: ")));
    QVERIFY(status->shownText().endsWith(QStringLiteral("w")));
    // A tooltip event on the label shows the full, uncut text.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(status, &help);
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), shown, kSlowMachineWait);
    QToolTip::hideText();

    // A menu's status tips come and go.
    QStatusTipEvent tip(QStringLiteral("ヒント"));
    QApplication::sendEvent(m_window.get(), &tip);
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(m_window.get(), &none);
    m_window->statusBar()->clearMessage();
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), shown);
}

// A listing of long paths keeps the folder columns narrow and opens at the grid's left edge.
void TestMainWindow::longPathListing()
{
    QVERIFY(!makeLongFolders().isEmpty());
    // A 104-character file name in the root, long enough to widen the file name column.
    touch(path(QString(100, QLatin1Char('n')) + QStringLiteral(".txt")));
    createWindow({m_dir->path()});
    showActive();
    // A small window, so the listed columns are wider than the grid and it scrolls sideways.
    m_window->resize(640, 480);
    // Turns on the split folder columns, one column per folder level.
    action("actShowSplitFolder")->setChecked(true);
    auto *grid = child<TFileGrid>("grid");
    QScrollBar *scroll = grid->View()->horizontalScrollBar();
    // The first pass starts from a depth-1 listing and the second from a full one. In both, a new
    // full listing must reset the scroll.
    for (const char *before : {"actInclude0Depth", "actIncludeAllDepth"}) {
        action(before)->trigger();
        waitForWalkEnd();
        QVERIFY(scroll->maximum() > 0);
        // Scrolls to the far right, so a listing that failed to reset the scroll would show here.
        scroll->setValue(scroll->maximum());

        action("actIncludeAllDepth")->trigger();
        // The scroll is back at 0 as soon as the listing starts, and still 0 after it ends.
        QCOMPARE(scroll->value(), 0);
        waitForWalkEnd();
        QCOMPARE(scroll->value(), 0);
        // The six long levels need at least six folder columns.
        QVERIFY(grid->IsColumnVisible(TGridColumns::Folder6));
        // Every visible column from FolderName to Folder9, apart from ContentType, stays at most
        // 300 px wide. The file name column may reach 318 px.
        for (int column = TGridColumns::FolderName; column <= TGridColumns::Folder9; ++column) {
            if (column != TGridColumns::ContentType && grid->IsColumnVisible(column))
                QVERIFY2(grid->Header()->sectionSize(column) <= (column == TGridColumns::FileName ? 318 : 300),
                         qPrintable(TGridColumns::caption(column)));
        }
    }
}

void TestMainWindow::standardPageChoices()
{
    createWindow({m_dir->path()});
    // The files-only choice on the standard page opens the extended page with files only, and sets
    // the grid's matching radio. That leaves the two files in the root.
    child<QRadioButton>("listFilesRadio")->click();
    QVERIFY(extendedPageShows());
    QVERIFY(child<QRadioButton>("gridFilesRadio")->isChecked());
    QVERIFY(!m_fileList->Context()->IncludeFolders());
    QCOMPARE(m_fileList->cdsFiles().rowCount(), 2); // Report.txt, file.txt

    // On the extended page the choice lists again at the same depth.
    action("actInclude1Depth")->trigger();
    // Changing the choice on the extended page relists at the depth already set: depth 2 from
    // actInclude1Depth.
    child<QRadioButton>("gridFoldersRadio")->click();
    QCOMPARE(m_fileList->Context()->Depth(), 2);
    QVERIFY(!m_fileList->Context()->IncludeFiles());
    QVERIFY(m_fileList->Context()->IncludeFolders());

    // Going back to the standard page resets both radio groups to "both".
    action("actChangeView")->trigger();
    QVERIFY(child<QRadioButton>("listBothRadio")->isChecked());
    QVERIFY(child<QRadioButton>("gridBothRadio")->isChecked());

    // A split option on the standard page opens the extended page with a listing.
    child<QCheckBox>("listSplitFieldsCheckBox")->click();
    QVERIFY(action("actShowSplitFields")->isChecked());
    QVERIFY(child<QCheckBox>("gridSplitFieldsCheckBox")->isChecked());
    QVERIFY(extendedPageShows());
    QCOMPARE(m_fileList->Context()->Depth(), 1);
}

void TestMainWindow::folderPanel()
{
    createWindow({m_dir->path()});
    // The same action shows and hides the panel, and its caption follows the state.
    action("actShowFolderPanel")->trigger();
    QVERIFY(!child<QWidget>("folderPanel")->isHidden());
    QCOMPARE(action("actShowFolderPanel")->text(), QStringLiteral("フォルダ隠す"));
    action("actShowFolderPanel")->trigger();
    QVERIFY(child<QWidget>("folderPanel")->isHidden());
    QCOMPARE(action("actShowFolderPanel")->text(), QStringLiteral("フォルダ"));
}

void TestMainWindow::addressBoxGap()
{
    createWindow({m_dir->path()});
    m_window->show();
    // Waits until the window is exposed, since geometry is only settled once the window is laid
    // out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *panel = child<QWidget>("addressPanel");
    auto *address = child<TAddressBox>("addressBox");
    // At each size, right() is the box's last pixel column, so right() + 1 is where it ends. That
    // must be exactly 6 px short of the panel's width.
    for (const QSize &size : {QSize(991, 691), QSize(700, 500), QSize(1200, 800)}) {
        m_window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(address->geometry().right() + 1, panel->width() - 6, kSlowMachineWait);
    }
}

void TestMainWindow::aboutBox()
{
    // The fake desktop records the URLs it is asked to open instead of opening them. SetInstance
    // returns the previous instance so it can be put back.
    auto fake = std::make_unique<TUrlDesktop>();
    TUrlDesktop *desktop = fake.get();
    std::unique_ptr<IDesktop> real = IDesktop::SetInstance(std::move(fake));

    createWindow({m_dir->path()});
    action("actIncludeAllDepth")->trigger();
    QVERIFY(m_fileList->IsScanning());
    QString caption, version, date;
    QStringList links;
    bool walkStopped = false;
    // A zero timer runs inside the dialog's modal loop that actAbout starts, so the dialog can be
    // read, its links fired, and then closed.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Read while the dialog is open: the walk must already have stopped by the time the box
        // appears.
        walkStopped = !m_fileList->IsScanning();
        caption = box->windowTitle();
        version = box->findChild<QLabel *>(QStringLiteral("versionLabel"))->text();
        date = box->findChild<QLabel *>(QStringLiteral("buildDateLabel"))->text();
        for (const char *name : {"makerLink", "productLink"}) {
            auto *label = box->findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY(label);
            links << label->text();
            // The text between the first pair of double quotes in the label's rich text is used as
            // the link's target.
            const QString href = label->text().section(QLatin1Char('"'), 1, 1);
            // Emitting linkActivated opens the URL through the desktop, so each of the two links
            // is recorded by the fake.
            Q_EMIT label->linkActivated(href);
        }
        box->accept();
    });
    action("actAbout")->trigger();
    // The real desktop is put back before any checks, because a failing QVERIFY returns early and
    // would otherwise leave the fake installed.
    IDesktop::SetInstance(std::move(real));

    QVERIFY(walkStopped);
    QVERIFY(!m_fileList->IsScanning()); // closing the box does not start it again
    QCOMPARE(caption, QStringLiteral("製品情報"));
    // The project's version, not a fixed text; the date as "2007/4/1" is written.
    QCOMPARE(version, QStringLiteral("Ver." DORN_PROJECT_VERSION));
    const QDate built = QDate::fromString(date, QStringLiteral("yyyy/M/d"));
    QVERIFY2(built.isValid() && built.year() >= 2024, qPrintable(date));
    // The day and month are written without leading zeros.
    QVERIFY(!date.contains(QLatin1String("/0")));
    QCOMPARE(links.size(), 2);
    QVERIFY(links.at(1).contains(QStringLiteral("製品ホームページへ")));
    // Two URLs were opened, both valid and different from each other.
    QCOMPARE(desktop->Urls.size(), 2);
    QVERIFY(desktop->Urls.at(0).isValid() && desktop->Urls.at(1).isValid());
    QVERIFY(desktop->Urls.at(0) != desktop->Urls.at(1));
}

// Generates main, which creates the application object and runs every private slot, with its data
// rows, in order.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
