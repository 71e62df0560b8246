// Moving between folders and pages: the address box, the history, Up, the folder panel,
// the view styles of the shell list and the switch between the two pages.

#include "TDornMainForm.h"

#include "filelist/TdmFileList.h"
#include "paths/FileNameParts.h"
#include "shell/ShellPaths.h"
#include "shell/TAddressBox.h"
#include "shell/TShellHistory.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// With a panel 400 wide whose label is 50 wide, the address box gets 400 - 50 - 6 = 344 pixels.
constexpr int AddressGap = 6; // between the address box and its panel's right edge

} // namespace

// The shown folder lives in the file list's context, not in the address box. The two differ
// between an address change and FolderChanged, and onAddressChanged relies on that difference.
QString TDornMainForm::CurrentFolder() const
{
    return dmFileList->Context()->RootFolder();
}

bool TDornMainForm::IsGridActive() const
{
    return m_pages->currentWidget() == m_gridPage;
}

// Only "std" and "ext" change the page. Any other Mode just refreshes the captions and actions for
// the page already shown. StartGridScan calls back here with StartListing false, so listing at
// depth 1 does not loop.
void TDornMainForm::SwitchView(const QString &Mode, bool StartListing)
{
    if (Mode == QLatin1String("std")) {
        dmFileList->StopScan();
        m_pages->setCurrentWidget(m_listPage);
        m_gridBothRadio->setChecked(true);
    } else if (Mode == QLatin1String("ext")) {
        m_pages->setCurrentWidget(m_gridPage);
    }
    const bool GridActive = IsGridActive();
    if (GridActive) {
        actChangeView->setText(QStringLiteral("標準表示に切り替える"));
    } else {
        actChangeView->setText(QStringLiteral("拡張表示に切り替える"));
        m_listBothRadio->setChecked(true);
    }
    actCollapse->setVisible(GridActive);
    actExpand->setVisible(GridActive);
    actExportSelectedToXLS->setVisible(GridActive);
    m_viewStyleButtonItem->setVisible(!GridActive);

    if (StartListing && GridActive) {
        ClearKeyword();
        actInclude0DepthExecute();
    } else {
        UpdateSubFolderCaption(0);
    }
}

// The walk is stopped before the application quits.
void TDornMainForm::onClose()
{
    dmFileList->StopScan();
    QCoreApplication::quit();
}

void TDornMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    layoutAddressPanel();
}

// Keeps the label and box placed whenever the address panel changes size. The event still goes on
// to the base class.
bool TDornMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_addressPanel && event->type() == QEvent::Resize)
        layoutAddressPanel();
    return QMainWindow::eventFilter(watched, event);
}

// The label takes its natural width and the panel's full height. The box is centred vertically:
// for a panel 30 high and a box hint 24 high, top is (30 - 24) / 2 = 3.
void TDornMainForm::layoutAddressPanel()
{
    const int height = m_addressBox->sizeHint().height();
    const int top = (m_addressPanel->height() - height) / 2;
    m_addressLabel->setGeometry(0, 0, m_addressLabel->sizeHint().width(), m_addressPanel->height());
    const int left = m_addressLabel->width();
    m_addressBox->setGeometry(left, top, m_addressPanel->width() - left - AddressGap, height);
}

// An empty folder (no history entry, no such sub-folder) goes nowhere.
void TDornMainForm::goToFolder(const QString &Folder)
{
    if (!Folder.isEmpty())
        m_addressBox->SetPath(Folder);
}

// Setting the same path again changes nothing, so no history entry is added twice.
void TDornMainForm::onAddressChanged()
{
    if (m_addressBox->Path() != CurrentFolder())
        FolderChanged();
    m_addressClickState = 0;
}

void TDornMainForm::onAddressEntered()
{
    m_addressClickState = 1;
}

// Clicks after entering the box alternate. The first click selects the whole path and sets the
// state to 0. The next click only sets it to 1 and leaves the caret where it fell.
void TDornMainForm::onAddressClicked()
{
    if (m_addressClickState == 1) {
        m_addressClickState = 0;
        m_addressBox->lineEdit()->selectAll();
    } else {
        m_addressClickState = 1;
    }
}

void TDornMainForm::actFocusAddressExecute()
{
    m_addressBox->setFocus(Qt::ShortcutFocusReason);
    m_addressBox->lineEdit()->selectAll();
    m_addressClickState = 0; // the path is selected already: the next click places the caret
}

void TDornMainForm::actFocusKeywordExecute()
{
    m_keywordEdit->setFocus(Qt::ShortcutFocusReason);
    m_keywordEdit->selectAll();
}

// Text that is not a folder is tried as an entry under the current folder. An empty result leaves
// the window where it is.
void TDornMainForm::onAddressInvalid(const QString &EnteredText)
{
    goToFolder(ShellPaths::SubFolderEntry(CurrentFolder(), EnteredText));
}

// The root is set first because the switch, both views and the history all read CurrentFolder. The
// switch to the standard page stops any walk. The title and any grid listing wait for the timer.
void TDornMainForm::FolderChanged()
{
    dmFileList->Context()->SetRootFolder(m_addressBox->Path());
    SwitchView(QStringLiteral("std"), false);
    m_folderTree->BrowseTo(CurrentFolder());
    m_shellList->BrowseTo(CurrentFolder());
    m_history->Add(CurrentFolder());
    actUpFolder->setEnabled(ShellPaths::CanGoUp(CurrentFolder()));
    m_folderChangedTimer->start();
}

// The grid branch is reached from Refresh on the extended page or a switch during the delay. It
// lists the folder again at depth 1, the folder alone.
void TDornMainForm::onFolderChangedTimer()
{
    m_folderChangedTimer->stop();
    setWindowTitle(m_addressBox->Path());
    if (IsGridActive())
        actInclude0DepthExecute();
    else
        UpdateSubFolderCaption(0);
}

// With 3 entries at index 0, Back is off and Forward is on. At index 2, Forward is off.
void TDornMainForm::onHistoryChanged()
{
    actPrevHistory->setEnabled(m_history->ItemIndex() > 0);
    actNextHistory->setEnabled(m_history->ItemIndex() < m_history->Count() - 1);
}

void TDornMainForm::actPrevHistoryExecute()
{
    goToFolder(m_history->Back());
}

void TDornMainForm::actNextHistoryExecute()
{
    goToFolder(m_history->Next());
}

void TDornMainForm::fillBackMenu()
{
    fillHistoryMenu(m_backMenu, m_history->EntriesBefore(), &TShellHistory::Back);
}

void TDornMainForm::fillForwardMenu()
{
    fillHistoryMenu(m_forwardMenu, m_history->EntriesAfter(), &TShellHistory::Next);
}

// Entry k of the list is reached by going k + 1 steps.
void TDornMainForm::fillHistoryMenu(QMenu *Menu, const QStringList &Entries, QString (TShellHistory::*Go)(int))
{
    // The menu is emptied each time it is filled, so the entries always match the history at that
    // moment. With one entry or none, it stays empty.
    Menu->clear();
    if (m_history->Count() <= 1)
        return;
    for (int i = 0; i < Entries.size(); ++i) {
        // Each action keeps its own i and calls Back or Next with i + 1 steps when chosen.
        connect(Menu->addAction(Entries.at(i)), &QAction::triggered, this,
                [this, i, Go] { goToFolder((m_history->*Go)(i + 1)); });
    }
}

void TDornMainForm::actUpFolderExecute()
{
    // The parent of the address box's path. An empty parent goes nowhere through goToFolder.
    goToFolder(FileNameParts::Folder(m_addressBox->Path()).toString());
}

void TDornMainForm::actShowFolderPanelExecute()
{
    if (!m_folderPanel->isHidden()) {
        m_folderPanel->hide();
        actShowFolderPanel->setText(QStringLiteral("フォルダ"));
    } else {
        m_folderPanel->show();
        actShowFolderPanel->setText(QStringLiteral("フォルダ隠す"));
    }
}

void TDornMainForm::actViewStyleIconExecute()
{
    actViewStyleIcon->setChecked(true);
    m_shellList->SetViewStyle(TShellListView::vsIcon);
}

void TDornMainForm::actViewStyleListExecute()
{
    actViewStyleList->setChecked(true);
    m_shellList->SetViewStyle(TShellListView::vsList);
}

void TDornMainForm::actViewStyleReportExecute()
{
    actViewStyleReport->setChecked(true);
    m_shellList->SetViewStyle(TShellListView::vsReport);
}

void TDornMainForm::actViewStyleThumbnailExecute()
{
    actViewStyleThumbnail->setChecked(true);
    m_shellList->SetViewStyle(TShellListView::vsThumbnail);
}

void TDornMainForm::actViewStyleExecute()
{
    // The styles cycle Icon, List, Report, Thumbnail, then Icon again.
    switch (m_shellList->ViewStyle()) {
    case TShellListView::vsIcon:
        actViewStyleListExecute();
        break;
    case TShellListView::vsList:
        actViewStyleReportExecute();
        break;
    case TShellListView::vsReport:
        actViewStyleThumbnailExecute();
        break;
    case TShellListView::vsThumbnail:
        actViewStyleIconExecute();
        break;
    }
}

void TDornMainForm::actChangeViewExecute()
{
    // The walk stops before either switch. Going to the extended page lists the current folder
    // afresh with an empty keyword.
    dmFileList->StopScan();
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), true);
    else
        SwitchView(QStringLiteral("std"), false);
}

void TDornMainForm::actRefreshExecute()
{
    // On the grid, refresh takes the folder-change timer's path, so the title is set again and the
    // folder is listed at depth 1 after the delay.
    if (IsGridActive())
        m_folderChangedTimer->start();
    else
        m_shellList->Refresh();
}
