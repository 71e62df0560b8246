// Undo, redo and the history of the journal, as a user reaches them in the main window.

#include "desktop/IDesktop.h"
#include "filelist/TdmFileList.h"
#include "index/TdmClient.h"
#include "journal/TJournal.h"
#include "journal/TJournalWriter.h"
#include "mainwindow/TDornMainForm.h"
#include "rename/TRenameWizard.h"
#include "TUrlDesktop.h"
#include "TestWaits.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Truncates or creates the file and writes the data. A failed open fails the running test through
// QVERIFY, but that only returns from this helper, so the caller goes on.
void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Gives "(missing)" when the file cannot be opened, so a QCOMPARE against the expected contents
// fails and prints that word rather than an empty array.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Renames the files as the wizard's execute button does: "x_1.txt" becomes "1.txt".
void renameBatch(const QStringList &paths)
{
    TRenameWizard wizard;
    wizard.SetFileList(paths);
    wizard.SetSlotChecked(1, false);
    wizard.SetDelimiterChecked(1, false);
    TJournalBatch plan = wizard.RenamePlan();
    QString error;
    // The writer is begun from the wizard's plan before Execute runs, so the batch goes into the
    // journal that the main window reads. A null writer fails the test with the journal's error
    // text, and Execute is then never reached.
    const std::unique_ptr<TJournalWriter> journal = TJournal().Begin(plan, &error);
    QVERIFY2(journal, qPrintable(error));
    wizard.Execute(journal.get());
}

} // namespace

class TestUndoCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void undoAndRedoFromTheMenu();
    void historyUndoesAnOlderBatch();

private:
    QString path(const QString &name) const { return m_dir->path() + "/files/" + name; }
    // Looks the action up by object name in the window and returns null when there is none.
    // undoAndRedoFromTheMenu checks the result, but historyUndoesAnOlderBatch does not.
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TdmFileList> m_fileList;
    std::unique_ptr<TdmClient> m_client;
    std::unique_ptr<TDornMainForm> m_window;
    // Not owned: it points into the desktop handed to IDesktop::SetInstance. It stays valid until
    // cleanup puts m_real back.
    TUrlDesktop *m_desktop = nullptr;
    // The instance that SetInstance returned in init. cleanup hands it back, which releases the
    // TUrlDesktop.
    std::unique_ptr<IDesktop> m_real;
};

void TestUndoCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->path() + "/files"));
    // Set before the window is built, so the journal for each test is written under that test's
    // own temporary directory and starts empty. historyUndoesAnOlderBatch relies on this when it
    // expects the folder "state/dorn".
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->path() + "/state"));
    // Each file's contents is its own original name. After a rename, read("1.txt") therefore shows
    // which file it came from.
    for (const QString name : {"a_1.txt", "b_2.txt", "c_3.txt"})
        write(path(name), name.toUtf8());
    auto desktop = std::make_unique<TUrlDesktop>();
    m_desktop = desktop.get();
    // The window gets the recording desktop, and the one it replaces is kept for cleanup.
    m_real = IDesktop::SetInstance(std::move(desktop));
    m_fileList = std::make_unique<TdmFileList>();
    m_client = std::make_unique<TdmClient>();
    m_window = std::make_unique<TDornMainForm>(m_fileList.get(), m_client.get(), QStringList{m_dir->path() + "/files"});
}

void TestUndoCommands::cleanup()
{
    // The window goes first because it was given raw pointers to the file list and the client. The
    // real desktop is restored before the temporary directory, with its journal, is removed.
    m_window.reset();
    m_fileList.reset();
    m_client.reset();
    IDesktop::SetInstance(std::move(m_real));
    m_dir.reset();
}

void TestUndoCommands::undoAndRedoFromTheMenu()
{
    QAction *undo = action("actUndo");
    QAction *redo = action("actRedo");
    QVERIFY(undo && redo);
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // Redo is checked against an explicit Ctrl+Shift+Z rather than the platform's
    // QKeySequence::Redo.
    QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QVERIFY(m_window->findChild<QMenu *>("editMenu")->actions().contains(undo));
    // A fresh state directory means an empty journal, so there is nothing to undo yet.
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す"));

    // The first batch renames a_1.txt to 1.txt and b_2.txt to 2.txt. That is two files, hence "(2
    // 個)" in the captions.
    renameBatch({path("a_1.txt"), path("b_2.txt")});
    QCOMPARE(read(path("1.txt")), QByteArray("a_1.txt"));
    // The captions follow the journal, whoever wrote it.
    QTRY_COMPARE_WITH_TIMEOUT(undo->text(), QStringLiteral("元に戻す: 名前の変更 (2 個)"), kSlowMachineWait);
    QVERIFY(undo->isEnabled());

    // Triggering the action undoes synchronously: the files are back as soon as trigger returns.
    // With the only batch taken back, undo is disabled and redo carries its caption.
    undo->trigger();
    QCOMPARE(read(path("a_1.txt")), QByteArray("a_1.txt"));
    QCOMPARE(read(path("b_2.txt")), QByteArray("b_2.txt"));
    QVERIFY(!QFileInfo::exists(path("1.txt")));
    QCOMPARE(redo->text(), QStringLiteral("やり直す: 名前の変更 (2 個)"));
    QVERIFY(!undo->isEnabled());

    // Redo applies the same two renames again, leaving nothing to redo.
    redo->trigger();
    QCOMPARE(read(path("1.txt")), QByteArray("a_1.txt"));
    QCOMPARE(read(path("2.txt")), QByteArray("b_2.txt"));
    QCOMPARE(undo->text(), QStringLiteral("元に戻す: 名前の変更 (2 個)"));
    QVERIFY(!redo->isEnabled());
}

// Any batch whose files are as it left them can be taken back from the history, however
// old; one taken back already cannot.
void TestUndoCommands::historyUndoesAnOlderBatch()
{
    // Two journal batches: a_1.txt becomes 1.txt, then c_3.txt becomes 3.txt. Each holds one file,
    // hence the count "1".
    renameBatch({path("a_1.txt")});
    renameBatch({path("c_3.txt")});
    bool checked = false;
    // The journal dialog is modal, so the trigger below does not return until it closes. This
    // zero-time timer runs inside the dialog's own event loop and drives it from there. "checked"
    // proves that the lambda reached its end.
    QTimer::singleShot(0, this, [this, &checked] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableWidget *>("batchTable");
        auto *undoButton = dialog->findChild<QPushButton *>("undoButton");
        // Rows run newest first. Row 1 is therefore the older batch, a_1.txt to 1.txt, and undoing
        // it restores a_1.txt while 3.txt, from the newer batch, stays.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("名前の変更"));
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("1"));
        QCOMPARE(table->item(1, 4)->text(), QStringLiteral("元に戻せます"));
        table->selectRow(1);
        QVERIFY(undoButton->isEnabled());
        undoButton->click();
        QCOMPARE(read(path("a_1.txt")), QByteArray("a_1.txt"));
        QCOMPARE(read(path("3.txt")), QByteArray("c_3.txt"));

        // The undo adds its own row at the top. This pushes the taken-back batch down to row 2,
        // which is now marked as undone, and the undo button refuses it.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(2, 4)->text(), QStringLiteral("元に戻し済み"));
        table->selectRow(2);
        QVERIFY(!undoButton->isEnabled());

        dialog->findChild<QPushButton *>("openFolderButton")->click();
        // The folder button asks the desktop to open the journal's folder, which is "dorn" under
        // XDG_STATE_HOME. The request is read back from the Urls member of the TUrlDesktop.
        QCOMPARE(m_desktop->Urls, QList<QUrl>{QUrl::fromLocalFile(m_dir->path() + "/state/dorn")});
        checked = true;
        // Accepting ends the modal loop, so the trigger below returns and "checked" can be read.
        dialog->accept();
    });
    action("actShowJournal")->trigger();
    QVERIFY(checked);
}

QTEST_MAIN(TestUndoCommands)
#include "test_undo_commands.moc"
