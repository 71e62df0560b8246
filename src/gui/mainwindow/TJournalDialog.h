#pragma once

#include "journal/TJournalBatch.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

// The journal's batches, newest first: time, kind, count, failures and whether the batch
// can still be taken back (its items are where it left them and no undo took it back).
// The user undoes a batch, lists its failures, or opens the journal's folder.
//
// Object names: batchTable, undoButton, failuresButton, openFolderButton, closeButton.
class TJournalDialog : public QDialog
{
    Q_OBJECT
public:
    TJournalDialog(const QString &JournalPath, QWidget *Owner);

    // Reads the journal again and refills the table.
    void Reload();

Q_SIGNALS:
    // The user asked to take Batch back; the dialog reloads once the handler returns.
    void UndoRequested(const TJournalBatch &Batch);

private:
    void onSelectionChanged();
    void onUndoClicked();
    void onFailuresClicked();
    void onOpenFolderClicked();
    const TJournalBatch *selectedBatch() const;

    QString FJournalPath;
    QList<TJournalBatch> FBatches; // in the table's order
    QList<bool> FUndoable;
    QTableWidget *m_batchTable;
    QPushButton *m_undoButton;
    QPushButton *m_failuresButton;
    QPushButton *m_openFolderButton;
    QPushButton *m_closeButton;
};
