// Undo, redo and the journal's history: the commands that take a batch of renames or a
// move to the trash back. What they decide is in core (journal/TFileUndo).

#include "TDornMainForm.h"

#include "TJournalDialog.h"
#include "dialogs/BeginJournal.h"
#include "dialogs/TFailureListDialog.h"
#include "filelist/TdmFileList.h"
#include "journal/TFileUndo.h"
#include "journal/TJournal.h"
#include "journal/TJournalWriter.h"
#include "trash/TTrashBin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

namespace {

const QString UndoText = QStringLiteral("元に戻す");
const QString RedoText = QStringLiteral("やり直す");

} // namespace

void TDornMainForm::createUndoActions()
{
    actUndo = newAction("actUndo", UndoText, -1);
    actUndo->setShortcut(QKeySequence::Undo);
    connect(actUndo, &QAction::triggered, this, &TDornMainForm::actUndoExecute);
    actRedo = newAction("actRedo", RedoText, -1);
    actRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(actRedo, &QAction::triggered, this, &TDornMainForm::actRedoExecute);
    actShowJournal = newAction("actShowJournal", QStringLiteral("操作の履歴…"), -1);
    connect(actShowJournal, &QAction::triggered, this, &TDornMainForm::actShowJournalExecute);

    // The edit menu, after the file menu; another command may have made it already.
    const QString editTitle = QStringLiteral("編集(&E)");
    QMenu *edit = nullptr;
    for (QAction *item : menuBar()->actions()) {
        if (item->menu() && item->text() == editTitle)
            edit = item->menu();
    }
    if (!edit) {
        edit = new QMenu(editTitle, menuBar());
        const QList<QAction *> menus = menuBar()->actions();
        menuBar()->insertMenu(menus.value(1), edit);
    }
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction *first = edit->actions().value(0);
    edit->insertActions(first, {actUndo, actRedo});
    if (first)
        edit->insertSeparator(first);
    edit->addSeparator();
    edit->addAction(actShowJournal);

    // Any program's batch, and the end of our own, changes what can be taken back. A
    // running batch appends often: the captions follow once it rests.
    m_journalTimer = new QTimer(this);
    m_journalTimer->setObjectName(QStringLiteral("journalTimer"));
    m_journalTimer->setSingleShot(true);
    m_journalTimer->setInterval(300);
    connect(m_journalTimer, &QTimer::timeout, this, &TDornMainForm::updateUndoActions);
    m_journalWatcher = new QFileSystemWatcher(this);
    m_journalWatcher->setObjectName(QStringLiteral("journalWatcher"));
    const auto changed = [this] { m_journalTimer->start(); };
    connect(m_journalWatcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_journalWatcher, &QFileSystemWatcher::directoryChanged, this, changed);
    // A long journal takes a moment to read: the window shows first.
    actUndo->setEnabled(false);
    actRedo->setEnabled(false);
    m_journalTimer->start();
}

void TDornMainForm::updateUndoActions()
{
    const TJournal journal;
    // The file, and the folder where it is made or replaced (when the journal drops its
    // oldest batches); until the folder exists, the nearest folder above it.
    QString folder = journal.Folder();
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).dir().path() != folder)
        folder = QFileInfo(folder).dir().path();
    for (const QString &watched : m_journalWatcher->directories()) {
        if (watched != folder)
            m_journalWatcher->removePath(watched);
    }
    for (const QString &watched : {journal.FilePath(), folder}) {
        if (QFileInfo::exists(watched) && !m_journalWatcher->files().contains(watched)
            && !m_journalWatcher->directories().contains(watched))
            m_journalWatcher->addPath(watched);
    }
    const QList<TJournalBatch> batches = journal.Batches();
    const TJournalBatch *undo = TFileUndo::UndoCandidate(batches);
    const TJournalBatch *redo = TFileUndo::RedoCandidate(batches);
    actUndo->setEnabled(undo);
    actUndo->setText(undo ? UndoText + QStringLiteral(": ") + TFileUndo::Caption(*undo, false) : UndoText);
    actRedo->setEnabled(redo);
    actRedo->setText(redo ? RedoText + QStringLiteral(": ") + TFileUndo::Caption(*redo, true) : RedoText);
}

void TDornMainForm::actUndoExecute()
{
    const QList<TJournalBatch> batches = TJournal().Batches();
    if (const TJournalBatch *batch = TFileUndo::UndoCandidate(batches))
        undoBatch(*batch, UndoText);
}

void TDornMainForm::actRedoExecute()
{
    const QList<TJournalBatch> batches = TJournal().Batches();
    if (const TJournalBatch *batch = TFileUndo::RedoCandidate(batches))
        undoBatch(*batch, RedoText);
}

void TDornMainForm::actShowJournalExecute()
{
    TJournalDialog dialog(TJournal().FilePath(), this);
    connect(&dialog, &TJournalDialog::UndoRequested, this,
            [this](const TJournalBatch &batch) { undoBatch(batch, UndoText); });
    dialog.exec();
}

void TDornMainForm::undoBatch(const TJournalBatch &Batch, const QString &Title)
{
    dmFileList->StopScan();
    TJournalBatch plan = TFileUndo::PlanUndo(Batch);
    if (plan.Rows.isEmpty()) {
        QMessageBox::information(this, Title, QStringLiteral("元に戻せる項目がありません。"));
        return;
    }
    bool goOn = true;
    const std::unique_ptr<TJournalWriter> journal = BeginJournal(plan, Title, this, &goOn);
    if (!goOn)
        return;
    TTrashBin trash;
    const TFileUndo::TReport report = TFileUndo::Run(plan, journal.get(), &trash);
    if (!report.Failures.isEmpty()) {
        QList<QStringList> rows;
        for (const TFileUndo::TFailure &failure : report.Failures)
            rows << QStringList{QFile::decodeName(failure.Path), failure.Reason};
        TFailureListDialog::Show(this, Title,
                                 QStringLiteral("次の %1 個の項目は元に戻せませんでした。").arg(report.Failures.size()),
                                 {QStringLiteral("ファイル"), QStringLiteral("理由")}, rows);
    }
    updateUndoActions();
    actRefreshExecute();
}
