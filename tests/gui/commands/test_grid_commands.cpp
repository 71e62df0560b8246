// The window's commands on the grid's rows: double-click, export, and the commands that
// must do nothing without a selection.

#include "desktop/IDesktop.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridView.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"
#include "shell/TAddressBox.h"
#include "NativeNames.h"
#include "TestWaits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Records the files the commands open instead of starting programs.
class TOpenRecorder : public IDesktop
{
public:
    // Records the path, then reports WorkbookError for .xls files and success for anything else;
    // an empty WorkbookError means exports open normally.
    void OpenWithDefault(const QByteArray &path, TDesktopOpener::TDone done) override
    {
        Opened << path;
        done(path.endsWith(".xls") ? WorkbookError : QString());
    }
    // No programs are offered, and opening with a program always fails.
    QList<TDesktopOpener::TApplication> ApplicationsFor(const QByteArray &) override { return {}; }
    bool OpenWith(const QString &, const QList<QByteArray> &, QString *) override { return false; }
    // Reports success without touching the file; nothingSelected only checks that it is never
    // called.
    TTrashOutcome MoveToTrash(const QByteArray &path) override
    {
        Trashed << path;
        return {path, true, QString(), QByteArray()};
    }
    bool DeletePermanently(const QByteArray &, QString *) override { return false; }

    QList<QByteArray> Opened;
    QList<QByteArray> Trashed;
    QString WorkbookError; // what opening a workbook reports; empty: it opens
};

// Writes bytes copies of 'x', so the files are exactly 10 and 2000 bytes long.
void touch(const QString &path, int bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// Every sheet's rows as xlrd reads them: [[kind, value], ...] per cell.
QJsonArray readSheets(const QString &path)
{
    // Runs the reader script named by XLRD_READER, which prints JSON with a top-level "sheets"
    // array. A timeout after 30 s or a non-zero exit gives an empty array, so the size checks fail
    // instead of waiting forever.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLRD_READER), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("sheets")).toArray();
}

// Closes the next modal dialog and keeps its title and text; nothing is kept when none opens.
// It watches for as long as it lives, so a slow machine only makes it wait longer.
class TModalCatcher : public QObject
{
public:
    // The first poll is queued, so a catcher made before a blocking call gets to run inside the
    // dialog's own event loop.
    TModalCatcher()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }
    bool Seen = false;
    QString Title;
    QString Text;

private:
    void poll()
    {
        // Polls every 10 ms until a modal QDialog is active. After catching one it stops polling,
        // so only the first dialog is caught. The timers are tied to this object, so they stop
        // when the catcher is destroyed.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, this, [this] { poll(); });
            return;
        }
        Seen = true;
        Title = dialog->windowTitle();
        // Text is kept only for message boxes; other dialogs keep just their title.
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            Text = box->text();
        // Reject closes the dialog without accepting it, as Escape would.
        dialog->reject();
    }
};

} // namespace

class TestGridCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void doubleClickFolder();
    void doubleClickUnreadableFolder();
    void doubleClickFile_data();
    void doubleClickFile();
    void exportFromStandardPage();
    void exportSelection();
    void exportGrouped();
    void renameFromContextMenu();
    void contextMenuOnARowNamedStar();
    void exportFailure();
    void exportWithoutProgram_data();
    void exportWithoutProgram();
    void nothingSelected_data();
    void nothingSelected();

private:
    // Found by object name; returns null when no action has that name.
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }
    TFileGrid *grid() const { return m_window->findChild<TFileGrid *>(QStringLiteral("grid")); }
    QString shownPage() const
    {
        // The object name of the current page, "listPage" or "gridPage" in these tests.
        return m_window->findChild<QStackedWidget *>(QStringLiteral("pages"))->currentWidget()->objectName();
    }
    void listAllLevels();

    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder that TMPDIR points to, so exported workbooks land here.
    std::unique_ptr<QTemporaryDir> m_temp;
    // Points into the recorder that IDesktop owns.
    TOpenRecorder *m_desktop = nullptr;
    std::unique_ptr<TdmFileList> m_fileList;
    std::unique_ptr<TdmClient> m_client;
    // Built with raw pointers to the file list and the client, so it has to be destroyed before
    // either of them.
    std::unique_ptr<TDornMainForm> m_window;
};

void TestGridCommands::init()
{
    // root/ a.txt (10 bytes)  b.txt (2000 bytes)  sub/ deep/ c.txt
    m_dir = std::make_unique<QTemporaryDir>();
    m_temp = std::make_unique<QTemporaryDir>();
    QDir root(m_dir->path());
    // Creates sub and sub/deep in one call.
    QVERIFY(root.mkpath(QStringLiteral("sub/deep")));
    touch(root.filePath(QStringLiteral("a.txt")), 10);
    touch(root.filePath(QStringLiteral("b.txt")), 2000);
    touch(root.filePath(QStringLiteral("sub/deep/c.txt")), 1);
    // Exports go to a temporary folder of the test's own.
    qputenv("TMPDIR", QFile::encodeName(m_temp->path()));

    auto desktop = std::make_unique<TOpenRecorder>();
    m_desktop = desktop.get();
    IDesktop::SetInstance(std::move(desktop));
    m_fileList = std::make_unique<TdmFileList>();
    m_client = std::make_unique<TdmClient>();
    // The window keeps the file list and client pointers, so both must outlive it.
    m_window = std::make_unique<TDornMainForm>(m_fileList.get(), m_client.get(), QStringList{m_dir->path()});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The start folder's timer lists it again at depth 1 if the grid shows when it fires:
    // a walk started before that would be replaced on a slow machine.
    auto *folderTimer = m_window->findChild<QTimer *>(QStringLiteral("folderChangedTimer"));
    QVERIFY(folderTimer);
    // Waits until the folder timer has fired, so the walk that listAllLevels starts cannot be
    // replaced afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(!folderTimer->isActive(), kSlowMachineWait);
}

void TestGridCommands::cleanup()
{
    // The window goes first, since it still points at the file list.
    m_window.reset();
    m_fileList.reset();
    IDesktop::SetInstance(nullptr);
    // exportFailure also changes TMPDIR, so removing it here keeps later tests from inheriting
    // that value.
    qunsetenv("TMPDIR");
}

void TestGridCommands::listAllLevels()
{
    action("actIncludeAllDepth")->trigger();
    // The walk is over only when scanning has stopped and the stop action is hidden again.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fileList->IsScanning() && !action("actStopScan")->isVisible(), kSlowMachineWait);
}

void TestGridCommands::doubleClickFolder()
{
    listAllLevels();
    const QString deep = m_dir->filePath(QStringLiteral("sub/deep"));
    Q_EMIT grid()->RowDoubleClicked(QFile::encodeName(deep), true);
    // The window moves to the double-clicked folder, shows the list page, and opens nothing.
    QCOMPARE(m_window->findChild<TAddressBox *>(QStringLiteral("addressBox"))->Path(), deep);
    QCOMPARE(shownPage(), QStringLiteral("listPage"));
    QVERIFY(m_desktop->Opened.isEmpty());
}

// The shell views reach folders by text: a folder whose name is not text is refused with a
// reason, never replaced by its look-alike or a folder that does not exist.
void TestGridCommands::doubleClickUnreadableFolder()
{
    // The raw bytes are appended and mkdir is called directly, because the name is not valid text
    // and could not make a round trip through a QString.
    const QByteArray folder = QFile::encodeName(m_dir->path()) + "/d\xff";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const TNativeTreeRemover cleanup{folder};
    auto *address = m_window->findChild<TAddressBox *>(QStringLiteral("addressBox"));
    const QString before = address->Path();
    TModalCatcher catcher;
    Q_EMIT grid()->RowDoubleClicked(folder, true);
    // The refusal is a message box that may open later, so the test waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(catcher.Seen, kSlowMachineWait);
    QCOMPARE(catcher.Title, QStringLiteral("名前を読めません"));
    // The address is unchanged: the window did not go anywhere else instead.
    QCOMPARE(address->Path(), before);
}

void TestGridCommands::doubleClickFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opened");
    QTest::newRow("existing file") << "a.txt" << true;
    // gone.txt is never created, so nothing is opened and the grid page stays shown.
    QTest::newRow("file deleted meanwhile") << "gone.txt" << false;
}

void TestGridCommands::doubleClickFile()
{
    QFETCH(QString, name);
    QFETCH(bool, opened);
    listAllLevels();
    const QByteArray path = QFile::encodeName(m_dir->filePath(name));
    Q_EMIT grid()->RowDoubleClicked(path, false);
    QCOMPARE(m_desktop->Opened, opened ? QList<QByteArray>{path} : QList<QByteArray>{});
    QCOMPARE(shownPage(), QStringLiteral("gridPage"));
}

void TestGridCommands::exportFromStandardPage()
{
    QCOMPARE(shownPage(), QStringLiteral("listPage"));
    action("actExportToXLS")->trigger();
    // Exporting from the list page switches to the grid page and opens the workbook. The workbook
    // is in m_temp, its name starts with '~' and it ends in .xls.
    QCOMPARE(shownPage(), QStringLiteral("gridPage"));
    QCOMPARE(m_desktop->Opened.size(), 1);
    const QString path = QFile::decodeName(m_desktop->Opened.first());
    QCOMPARE(QFileInfo(path).absolutePath(), m_temp->path());
    QVERIFY(QFileInfo(path).fileName().startsWith(QLatin1Char('~')));
    QVERIFY(path.endsWith(QLatin1String(".xls")));

    // The current folder's own items, as the grid shows them, header first.
    const TFileGrid::TExport shown = grid()->ExportTable(false);
    // The start folder's own items, a.txt, b.txt and sub, as seen before all levels are listed.
    QCOMPARE(shown.Rows.size(), 3);
    const QJsonArray sheets = readSheets(path);
    QCOMPARE(sheets.size(), 1);
    const QJsonArray rows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
    // The header row comes first, then one sheet row for each grid row.
    QCOMPARE(rows.size(), 1 + shown.Rows.size());
    for (int column = 0; column < shown.Header.size(); ++column)
        QCOMPARE(rows.at(0).toArray().at(column).toArray().at(1).toString(), shown.Header.at(column));
    for (int row = 0; row < shown.Rows.size(); ++row) {
        const QJsonArray cells = rows.at(row + 1).toArray();
        for (int column = 0; column < shown.Header.size(); ++column) {
            const QVariant value = shown.Rows.at(row).value(column);
            const QJsonArray cell = cells.at(column).toArray();
            // Null or empty values must come back with kind "e", text must come back as the same
            // string, and any other value as the same number.
            if (value.isNull() || value.toString().isEmpty())
                QCOMPARE(cell.at(0).toString(), QStringLiteral("e"));
            else if (value.typeId() == QMetaType::QString)
                QCOMPARE(cell.at(1).toString(), value.toString());
            else
                QCOMPARE(cell.at(1).toDouble(), value.toDouble());
        }
    }

    // A second export is a second file; the first stays.
    action("actExportToXLS")->trigger();
    QCOMPARE(m_desktop->Opened.size(), 2);
    QVERIFY(m_desktop->Opened.at(0) != m_desktop->Opened.at(1));
    QVERIFY(QFile::exists(path));
}

void TestGridCommands::exportSelection()
{
    listAllLevels();
    TGridView *view = grid()->View();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Only the first row is selected, so the export holds the header plus one row.
    QCOMPARE(grid()->GetSelectedPaths().size(), 1);
    action("actExportSelectedToXLS")->trigger();
    QCOMPARE(m_desktop->Opened.size(), 1);
    const QJsonArray sheets = readSheets(QFile::decodeName(m_desktop->Opened.first()));
    QCOMPARE(sheets.at(0).toObject().value(QStringLiteral("rows")).toArray().size(), 2);
}

void TestGridCommands::exportGrouped()
{
    listAllLevels();
    grid()->SetGrouping({{TGridColumns::FileExt, true}});
    action("actExportToXLS")->trigger();
    QCOMPARE(m_desktop->Opened.size(), 1);
    const TFileGrid::TExport shown = grid()->ExportTable(false);
    const QJsonArray rows =
        readSheets(QFile::decodeName(m_desktop->Opened.first())).at(0).toObject().value(QStringLiteral("rows")).toArray();
    // A group row for the folders and one for txt, each followed by its rows.
    QCOMPARE(shown.Rows.size(), 2 + 5);
    QCOMPARE(rows.size(), 1 + shown.Rows.size());
    // Group rows are written like ordinary rows, so the first column matches row for row.
    for (int row = 0; row < shown.Rows.size(); ++row)
        QCOMPARE(rows.at(row + 1).toArray().at(0).toArray().at(1).toVariant().toString(),
                 shown.Rows.at(row).value(0).toString());
}

// The menu's rename is the window's rename wizard, over the selection.
void TestGridCommands::renameFromContextMenu()
{
    listAllLevels();
    TGridView *view = grid()->View();
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QList<QByteArray> paths = grid()->GetSelectedPaths();
    QCOMPARE(paths.size(), 1);
    // The menu lambda is queued before the catcher's first poll. It picks rename, and the catcher
    // then closes the wizard that opens without renaming anything.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->setActiveAction(menu->findChild<QAction *>(QStringLiteral("rename")));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    TModalCatcher wizard;
    Q_EMIT grid()->ContextMenuRequested(paths, QPoint(100, 100));
    QTRY_COMPARE_WITH_TIMEOUT(wizard.Title, QStringLiteral("ファイル名変更"), kSlowMachineWait);
}

// A row named "*" is one file: its menu copies its path alone, not the whole folder's.
void TestGridCommands::contextMenuOnARowNamedStar()
{
    touch(m_dir->filePath(QStringLiteral("*")), 1);
    listAllLevels();
    const QByteArray star = QFile::encodeName(m_dir->filePath(QStringLiteral("*")));
    TGridView *view = grid()->View();
    // Selects one row at a time and stops as soon as the selection is exactly the "*" file.
    for (int row = 0; row < view->model()->rowCount() && grid()->GetSelectedPaths() != QList<QByteArray>{star}; ++row)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(grid()->GetSelectedPaths(), QList<QByteArray>{star});

    QApplication::clipboard()->clear();
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->setActiveAction(menu->findChild<QAction *>(QStringLiteral("copyPath")));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    Q_EMIT grid()->ContextMenuRequested({star}, QPoint(100, 100));
    // Only that one path is copied, not the paths a "*" pattern would match.
    QCOMPARE(QApplication::clipboard()->text(), QFile::decodeName(star));
}

void TestGridCommands::exportFailure()
{
    // A missing folder makes writing the workbook fail, so nothing is opened and an error message
    // appears; cleanup removes this setting.
    qputenv("TMPDIR", QFile::encodeName(m_dir->filePath(QStringLiteral("no such folder"))));
    TModalCatcher catcher;
    action("actExportToXLS")->trigger();
    QVERIFY(m_desktop->Opened.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(catcher.Seen, kSlowMachineWait);
    QVERIFY2(!catcher.Text.isEmpty(), "the error is told");
}

void TestGridCommands::exportWithoutProgram_data()
{
    QTest::addColumn<bool>("openFolder"); // or close the message
    QTest::newRow("open the folder") << true;
    QTest::newRow("close") << false;
}

// No program opens the workbook: the message names where it was written and offers its folder.
void TestGridCommands::exportWithoutProgram()
{
    QFETCH(bool, openFolder);
    m_desktop->WorkbookError = QStringLiteral("このファイルを開くプログラムが見つかりません。");
    QString text;
    bool clicked = false;
    // Runs while trigger() is still inside the message box, so the locals it captures by reference
    // are still alive.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        // Closing means the Ok button, while opening the folder means the button with that text.
        // If neither is found the box is rejected and clicked stays false, and the check below
        // then fails and shows the message text.
        QAbstractButton *choice = openFolder ? nullptr : box->button(QMessageBox::Ok);
        for (QAbstractButton *offered : box->buttons()) {
            if (openFolder && offered->text() == QStringLiteral("フォルダを開く"))
                choice = offered;
        }
        clicked = choice != nullptr;
        if (choice)
            choice->click();
        else
            box->reject();
    });
    action("actExportToXLS")->trigger();
    QVERIFY2(clicked, qPrintable(text));

    QVERIFY(!m_desktop->Opened.isEmpty());
    const QString workbook = QFile::decodeName(m_desktop->Opened.first());
    QVERIFY(workbook.endsWith(QLatin1String(".xls")));
    QVERIFY(QFile::exists(workbook));
    QVERIFY2(text.startsWith(m_desktop->WorkbookError), qPrintable(text));
    QVERIFY2(text.contains(workbook), qPrintable(text));
    // The first recorded path is the workbook. Opening the folder adds m_temp as a second entry;
    // closing adds nothing.
    QCOMPARE(m_desktop->Opened.mid(1),
             openFolder ? QList<QByteArray>{QFile::encodeName(m_temp->path())} : QList<QByteArray>{});
}

void TestGridCommands::nothingSelected_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("delete") << "actDelete";
    QTest::newRow("rename") << "actRenameWizard";
}

void TestGridCommands::nothingSelected()
{
    QFETCH(QString, command);
    listAllLevels();
    // With nothing selected, neither command may open a dialog or move anything to the trash.
    grid()->View()->clearSelection();
    TModalCatcher catcher;
    action(command.toLatin1().constData())->trigger();
    // Gives a dialog 100 ms to appear before checking that none did.
    QTest::qWait(100);
    QVERIFY(!catcher.Seen);
    QVERIFY(m_desktop->Trashed.isEmpty());
}

QTEST_MAIN(TestGridCommands)
#include "test_grid_commands.moc"
