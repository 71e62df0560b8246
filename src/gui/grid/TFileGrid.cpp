#include "TFileGrid.h"

#include "filelist/TFileListModel.h"
#include "filelist/TdmFileList.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

// A plain table until the grouping grid lands.
TFileGrid::TFileGrid(TdmFileList *fileList, QWidget *parent)
    : QWidget(parent), m_fileList(fileList), m_view(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(fileList->dSrc());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
}

void TFileGrid::HideSplitColumns()
{
    for (int column = TFileTable::Folder1; column <= TFileTable::Folder9; ++column)
        m_view->setColumnHidden(column, true);
    for (int column = TFileTable::Field1; column <= TFileTable::Field5; ++column)
        m_view->setColumnHidden(column, true);
    m_view->setColumnHidden(TFileTable::FolderName, true);
}

void TFileGrid::UpdateGridColumns(bool showSplitFolder, bool showSplitFields)
{
    const QorSearchResult *result = m_fileList->SearchResult();
    if (showSplitFolder) {
        m_view->setColumnHidden(TFileTable::FolderName, false);
        for (int i = 0; i <= result->MaxFolderIndex(); ++i)
            m_view->setColumnHidden(TFileTable::Folder1 + i, false);
    }
    if (showSplitFields) {
        for (int i = 0; i <= result->MaxFieldIndex(); ++i)
            m_view->setColumnHidden(TFileTable::Field1 + i, false);
    }
}

void TFileGrid::FitColumns()
{
    m_view->resizeColumnsToContents();
}

void TFileGrid::FocusFirstRow()
{
    m_view->setFocus();
    if (m_view->model()->rowCount() > 0)
        m_view->setCurrentIndex(m_view->model()->index(0, 0));
}

void TFileGrid::ShowScanStatus(QStatusBar *bottomStatusBar, QLabel *scanStatusLabel)
{
    bottomStatusBar->showMessage(QStringLiteral("スキャン中: ") + m_fileList->CurrentScanFolder());
    const QorSearchResult *result = m_fileList->SearchResult();
    QString text;
    if (!m_fileList->Context()->Keyword().isEmpty())
        text += m_fileList->Context()->Keyword() + QStringLiteral(" で検索の結果: ");
    if (result->ScannedFolderCount() > 0)
        text += QString::number(result->ScannedFolderCount()) + QStringLiteral(" フォルダ中に ");
    text += QString::number(result->FoundCount()) + QStringLiteral(" ファイルが見つかりました");
    scanStatusLabel->setText(text);
}
