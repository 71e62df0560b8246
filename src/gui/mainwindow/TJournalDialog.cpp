/*
 * Shows the journal's batches newest first in a read-only table and lets the user take one back,
 * list its failures or open the journal's folder. Reload reads the file at FJournalPath, fills
 * FBatches and FUndoable in table order, rebuilds the rows and selects the first one; each
 * selection change then enables or disables the buttons. An undo only emits UndoRequested with a
 * copy of the batch and then reloads, so the receiver does the work and the table shows its
 * outcome.
 */
#include "TJournalDialog.h"

#include "desktop/IDesktop.h"
#include "dialogs/TFailureListDialog.h"
#include "journal/TFileUndo.h"
#include "journal/TJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// ColumnCount ends the enum, so it equals the number of columns (5) and sizes the table.
enum TColumn { TimeColumn, KindColumn, CountColumn, FailedColumn, StateColumn, ColumnCount };

// A batch with an empty Undoes is shown by its kind alone. One that took another batch back is
// wrapped as "元に戻す (kind)" when Reverse is set, and as "やり直す (kind)" otherwise.
QString kindText(const TJournalBatch &batch)
{
    const QString kind = TJournalBatch::KindText(batch.Kind);
    if (batch.Undoes.isEmpty())
        return kind;
    return batch.Reverse ? QStringLiteral("元に戻す (%1)").arg(kind) : QStringLiteral("やり直す (%1)").arg(kind);
}

// The flags leave out ItemIsEditable, so no cell can be edited.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TJournalDialog::TJournalDialog(const QString &JournalPath, QWidget *Owner)
    : QDialog(Owner), FJournalPath(JournalPath)
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(QStringLiteral("操作の履歴"));
    resize(640, 400);

    m_batchTable = new QTableWidget(0, ColumnCount, this);
    m_batchTable->setObjectName(QStringLiteral("batchTable"));
    m_batchTable->setHorizontalHeaderLabels({QStringLiteral("日時"), QStringLiteral("操作"), QStringLiteral("個数"),
                                             QStringLiteral("失敗"), QStringLiteral("状態")});
    m_batchTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_batchTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_batchTable->verticalHeader()->hide();
    m_batchTable->horizontalHeader()->setStretchLastSection(true);
    connect(m_batchTable, &QTableWidget::itemSelectionChanged, this, &TJournalDialog::onSelectionChanged);

    m_undoButton = new QPushButton(QStringLiteral("元に戻す"), this);
    m_undoButton->setObjectName(QStringLiteral("undoButton"));
    connect(m_undoButton, &QPushButton::clicked, this, &TJournalDialog::onUndoClicked);
    m_failuresButton = new QPushButton(QStringLiteral("失敗の一覧…"), this);
    m_failuresButton->setObjectName(QStringLiteral("failuresButton"));
    connect(m_failuresButton, &QPushButton::clicked, this, &TJournalDialog::onFailuresClicked);
    m_openFolderButton = new QPushButton(QStringLiteral("記録のフォルダを開く"), this);
    m_openFolderButton->setObjectName(QStringLiteral("openFolderButton"));
    connect(m_openFolderButton, &QPushButton::clicked, this, &TJournalDialog::onOpenFolderClicked);
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_undoButton);
    buttons->addWidget(m_failuresButton);
    buttons->addStretch(1);
    buttons->addWidget(m_openFolderButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_batchTable, 1);
    layout->addLayout(buttons);

    Reload();
}

void TJournalDialog::Reload()
{
    // Each call reads the journal again from the stored path, so a reload shows batches written
    // since the dialog opened.
    const QList<TJournalBatch> batches = TJournal(FJournalPath).Batches();
    FBatches.clear();
    FUndoable.clear();
    // Walking the list backwards makes its last batch row 0; FBatches and FUndoable are filled in
    // step, so one row index serves both.
    for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
        FBatches << *batch;
        FUndoable << (!TFileUndo::IsUndone(batches, *batch) && TFileUndo::StillAsLeft(*batch));
    }
    m_batchTable->setRowCount(int(FBatches.size()));
    for (int row = 0; row < FBatches.size(); ++row) {
        const TJournalBatch &batch = FBatches[row];
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        QString state;
        // The first state that applies wins. Undone beats undoable, and a batch with 0 done items
        // that was never undone reads "変更なし" rather than "changed since". An unfinished batch gets
        // " (途中で終了)" added to whichever state it has.
        if (TFileUndo::IsUndone(batches, batch))
            state = QStringLiteral("元に戻し済み");
        else if (FUndoable[row])
            state = QStringLiteral("元に戻せます");
        else if (batch.Count(TJournalBatch::TOutcome::Done) == 0)
            state = QStringLiteral("変更なし");
        else
            state = QStringLiteral("その後に変更されています");
        if (!batch.Finished)
            state += QStringLiteral(" (途中で終了)");
        m_batchTable->setItem(row, TimeColumn,
                              cell(batch.Time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))));
        m_batchTable->setItem(row, KindColumn, cell(kindText(batch)));
        m_batchTable->setItem(row, CountColumn,
                              cell(QString::number(batch.Count(TJournalBatch::TOutcome::Done)), right));
        m_batchTable->setItem(row, FailedColumn,
                              cell(QString::number(batch.Count(TJournalBatch::TOutcome::Failed)), right));
        m_batchTable->setItem(row, StateColumn, cell(state));
    }
    m_batchTable->resizeColumnsToContents();
    // Selecting row 0 already reports a selection change. The explicit call below also covers an
    // empty table, where both buttons must end up disabled.
    if (!FBatches.isEmpty())
        m_batchTable->selectRow(0);
    onSelectionChanged();
}

// A current row can remain after the selection is cleared, so the row must also be selected. The
// pointer is into FBatches and stays valid only until the next Reload.
const TJournalBatch *TJournalDialog::selectedBatch() const
{
    const int row = m_batchTable->currentRow();
    return row >= 0 && row < FBatches.size() && m_batchTable->selectionModel()->isRowSelected(row)
               ? &FBatches[row]
               : nullptr;
}

void TJournalDialog::onSelectionChanged()
{
    const TJournalBatch *batch = selectedBatch();
    // FUndoable is read at the current row, the same row selectedBatch just checked, so the index
    // is in range whenever batch is set.
    m_undoButton->setEnabled(batch && FUndoable[m_batchTable->currentRow()]);
    m_failuresButton->setEnabled(batch && batch->Count(TJournalBatch::TOutcome::Failed) > 0);
}

void TJournalDialog::onUndoClicked()
{
    if (const TJournalBatch *batch = selectedBatch()) {
        // The batch is copied so the signal's argument stays valid even if FBatches is refilled
        // while or after the handler runs.
        const TJournalBatch chosen = *batch;
        Q_EMIT UndoRequested(chosen);
        Reload();
    }
}

void TJournalDialog::onFailuresClicked()
{
    const TJournalBatch *batch = selectedBatch();
    if (!batch)
        return;
    QList<QStringList> rows;
    for (const TJournalBatch::TRow &row : batch->Rows) {
        if (row.Outcome != TJournalBatch::TOutcome::Failed)
            continue;
        // For a rename, the failure is listed under the path the item had before the rename; for
        // other kinds, under its Path.
        const QByteArray path = batch->Kind == TJournalBatch::TKind::Rename ? row.OldPath() : row.Path;
        rows << QStringList{QFile::decodeName(path), row.Reason};
    }
    TFailureListDialog::Show(this, windowTitle(),
                             QStringLiteral("「%1」で次の %2 個の項目が失敗しました。")
                                 .arg(kindText(*batch))
                                 .arg(rows.size()),
                             {QStringLiteral("ファイル"), QStringLiteral("理由")}, rows);
}

void TJournalDialog::onOpenFolderClicked()
{
    // The folder holding the journal file is opened through the desktop. If that fails, the user
    // gets a warning naming the folder.
    const QString folder = QFileInfo(FJournalPath).absolutePath();
    if (!IDesktop::Instance().OpenUrl(QUrl::fromLocalFile(folder)))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("フォルダ「%1」を開けませんでした。").arg(folder));
}
