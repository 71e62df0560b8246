// Listing and search on the extended page: the walk's notifications, the keyword box,
// the depth commands, and how the grid presents what the walk found.

#include "TDornMainForm.h"

#include "TElidedLabel.h"
#include "ToolBarImages.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "index/IndexAge.h"
#include "index/TdmClient.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

void TDornMainForm::onScanStarted()
{
    // A new walk shows its first folder at once, whatever the last one left pending.
    m_progressTimer->stop();
    m_progressPending = false;
    actStopScan->setVisible(true);
}

// A walk lists thousands of folders a second, and the screen shows a few frames: the
// texts, columns and widths follow it at most every ProgressInterval, and at once on its
// first folder and at its end, so that what stays on screen is what each step would show.
void TDornMainForm::onScanProgress()
{
    // The status bar keeps the last folder listed, which the walk forgets at its end.
    m_lastScanFolder = dmFileList->CurrentScanFolder();
    if (m_progressTimer->isActive()) {
        m_progressPending = true;
        return;
    }
    showScanProgress();
    m_progressTimer->start();
}

void TDornMainForm::onProgressTimer()
{
    if (!m_progressPending)
        return;
    showScanProgress();
    m_progressTimer->start();
}

void TDornMainForm::showScanProgress()
{
    m_progressPending = false;
    m_grid->ShowScanStatus(m_lastScanFolder, m_statusText, m_scanStatusLabel);
    if (!m_indexStatus.isEmpty())
        m_scanStatusLabel->setText(m_indexStatus + m_scanStatusLabel->text());
    m_grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
    m_grid->FitColumns();
}

void TDornMainForm::onScanFinished()
{
    m_progressTimer->stop();
    if (m_progressPending)
        showScanProgress();
    actStopScan->setVisible(false);
    // An index that cannot be read after all leaves the search to the walk.
    if (!m_indexStatus.isEmpty() && !dmFileList->IndexScanError().isEmpty())
        actIncludeAllDepthExecute();
}

void TDornMainForm::ClearKeyword()
{
    m_keywordEdit->clear();
}

void TDornMainForm::onKeywordReturn()
{
    if (!m_keywordEdit->text().isEmpty()) {
        actSearch->trigger();
    } else {
        ClearKeyword();
        actInclude0Depth->trigger();
    }
}

void TDornMainForm::onKeywordCleared()
{
    if (!m_keywordEdit->text().isEmpty()) {
        ClearKeyword();
        actInclude0Depth->trigger();
    }
}

void TDornMainForm::setDepthAndScan(int Depth, bool clearKeyword)
{
    dmFileList->Context()->SetDepth(Depth);
    if (clearKeyword)
        ClearKeyword();
    StartGridScan();
}

void TDornMainForm::actInclude0DepthExecute() { setDepthAndScan(1, false); }
void TDornMainForm::actInclude1DepthExecute() { setDepthAndScan(2, true); }
void TDornMainForm::actInclude2DepthExecute() { setDepthAndScan(3, true); }
void TDornMainForm::actInclude3DepthExecute() { setDepthAndScan(4, true); }
void TDornMainForm::actIncludeAllDepthExecute() { setDepthAndScan(1000, false); }

void TDornMainForm::StartGridScan()
{
    dmFileList->StopScan();
    m_indexStatus.clear();
    writeListingChoices();
    QorExplorerContext *context = dmFileList->Context();
    if (context->Depth() > 0)
        SwitchView(QStringLiteral("ext"), false);
    m_grid->HideSplitColumns();
    UpdateSubFolderCaption(context->Depth());
    dmFileList->StartScan();
    m_grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
    m_grid->FitColumns();
    if (dmFileList->cdsFiles().rowCount() > 0)
        m_grid->FocusFirstRow();
}

// The kinds of rows and the keyword, as the window's controls choose them.
void TDornMainForm::writeListingChoices()
{
    QorExplorerContext *context = dmFileList->Context();
    context->SetIncludeFiles(!m_gridFoldersRadio->isChecked());
    context->SetIncludeFolders(!m_gridFilesRadio->isChecked());
    context->SetKeyword(m_keywordEdit->text());
    context->SetKeywordFold(keywordFold());
    context->SetIncludeHidden(actShowHiddenFiles->isChecked());
}

void TDornMainForm::UpdateSubFolderCaption(int Depth)
{
    QString caption = QStringLiteral("サブフォルダも表示");
    if (Depth > 100)
        caption = QStringLiteral("サブフォルダ以下全階層を表示中");
    else if (Depth > 1)
        caption = QStringLiteral("サブフォルダ%1階層分を表示中").arg(Depth - 1);
    m_depthButton->setText(caption);
}

void TDornMainForm::actSearchExecute()
{
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), false);
    QString serverFolder;
    if (dmClient->IsIndexedFolder(CurrentFolder(), serverFolder))
        startIndexScan(serverFolder);
    else
        actIncludeAllDepthExecute();
}

void TDornMainForm::actShowHiddenFilesExecute()
{
    const bool show = actShowHiddenFiles->isChecked();
    m_shellList->SetShowHidden(show);
    m_folderTree->SetShowHidden(show);
    if (IsGridActive())
        StartGridScan(); // at the depth it lists now
}

// The index's rows go through the steps of a walk's: the same table, counters, columns
// and notifications, so the grid shows them as they come.
void TDornMainForm::startIndexScan(const QString &ServerFolder)
{
    dmFileList->StopScan();
    writeListingChoices();
    m_indexStatus = QStringLiteral("インデックス検索 (%1): ")
                        .arg(IndexAgeText(dmClient->DatabaseTime(), QDateTime::currentDateTime()));
    m_grid->HideSplitColumns();
    dmFileList->StartIndexScan(dmClient->Database(), dmClient->FoldedDatabase(), ServerFolder);
    m_grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
}

void TDornMainForm::onKeywordPictureClicked()
{
    m_keywordMenu->popup(m_keywordEdit->mapToGlobal(QPoint(0, m_keywordEdit->height())));
}

void TDornMainForm::actIgnoreWidthExecute()
{
    onKeywordFoldChanged();
}

void TDornMainForm::actIgnoreKanaExecute()
{
    onKeywordFoldChanged();
}

NameFold::Options TDornMainForm::keywordFold() const
{
    return (actIgnoreWidth->isChecked() ? NameFold::IgnoreWidth : 0)
           | (actIgnoreKana->isChecked() ? NameFold::IgnoreKana : 0);
}

// The search picture carries a mark while an option is on, and names the options.
void TDornMainForm::onKeywordFoldChanged()
{
    const QIcon picture = ToolBarImages::Picture(5);
    QStringList on;
    for (QAction *option : {actIgnoreWidth, actIgnoreKana}) {
        if (option->isChecked())
            on.append(option->text());
    }
    if (on.isEmpty()) {
        m_keywordPicture->setIcon(picture);
        m_keywordPicture->setToolTip(QStringLiteral("検索の設定"));
        return;
    }
    QIcon marked;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap = picture.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal dot = size * 0.45;
        const QRectF mark(size - dot, size - dot, dot, dot);
        painter.setPen(QPen(Qt::white, size / 16.0));
        painter.setBrush(QColor(0x1e, 0x6f, 0xd9));
        painter.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.end();
        marked.addPixmap(pixmap);
    }
    m_keywordPicture->setIcon(marked);
    m_keywordPicture->setToolTip(QStringLiteral("検索の設定: ") + on.join(QStringLiteral("、")));
}

void TDornMainForm::actStopScanExecute()
{
    dmFileList->StopScan();
}

// ---------------------------------------------------------------------------------------
// The grid's presentation commands

void TDornMainForm::onGroupingChanged(bool Grouped)
{
    actCollapse->setEnabled(Grouped);
    actExpand->setEnabled(Grouped);
}

void TDornMainForm::actCollapseExecute()
{
    m_grid->CollapseAll();
}

void TDornMainForm::actExpandExecute()
{
    m_grid->ExpandAll();
}

void TDornMainForm::actColumnFitExecute()
{
    m_grid->FitColumns();
}

void TDornMainForm::actShowSplitFolderExecute()
{
    onSplitOptionChanged();
}

void TDornMainForm::actShowSplitFieldsExecute()
{
    onSplitOptionChanged();
}

void TDornMainForm::onSplitOptionChanged()
{
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), true);
    m_grid->HideSplitColumns();
    m_grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
}

void TDornMainForm::onGridKindClicked()
{
    if (IsGridActive())
        StartGridScan();
}

void TDornMainForm::onListKindClicked()
{
    if (m_listFoldersRadio->isChecked()) {
        m_gridFoldersRadio->setChecked(true);
        SwitchView(QStringLiteral("ext"), true);
    } else if (m_listFilesRadio->isChecked()) {
        m_gridFilesRadio->setChecked(true);
        SwitchView(QStringLiteral("ext"), true);
    } else {
        m_listBothRadio->setChecked(true);
    }
}
