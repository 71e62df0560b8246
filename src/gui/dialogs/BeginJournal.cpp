/*
 * Records a batch in the journal before its work starts and, when the journal cannot be begun,
 * asks whether to go on without it. The caller reads GoOn to decide whether to proceed, and keeps
 * the returned writer, if any, for recording.
 */
#include "dialogs/BeginJournal.h"

#include "journal/TJournal.h"
#include "journal/TJournalWriter.h"

#include <QMessageBox>
#include <QPushButton>

std::unique_ptr<TJournalWriter> BeginJournal(TJournalBatch &Plan, const QString &Title, QWidget *Owner, bool *GoOn)
{
    *GoOn = true;
    if (Plan.Rows.isEmpty())
        return nullptr;
    TJournal Journal;
    QString Reason;
    // A null writer here means the journal could not be begun; Reason and the journal's path go
    // into the box below.
    std::unique_ptr<TJournalWriter> Writer = Journal.Begin(Plan, &Reason);
    if (Writer)
        return Writer;
    QMessageBox Box(QMessageBox::Warning, Title,
                    QStringLiteral("操作の記録を書き込めないため、この操作は元に戻せません。\n"
                                   "元に戻せないまま続けますか?"),
                    QMessageBox::NoButton, Owner);
    Box.setObjectName(QStringLiteral("journalProblemBox"));
    Box.setInformativeText(QStringLiteral("記録: %1\n理由: %2").arg(Journal.FilePath(), Reason));
    QPushButton *GoOnButton = Box.addButton(QStringLiteral("続ける"), QMessageBox::AcceptRole);
    QPushButton *Cancel = Box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Cancel is both the default and the escape button, so Enter or Esc declines going on without
    // undo.
    Box.setDefaultButton(Cancel);
    Box.setEscapeButton(Cancel);
    Box.exec();
    *GoOn = Box.clickedButton() == GoOnButton;
    return nullptr;
}
