// Building the main window's strips and pages: the main tool bar, the address strip with
// the keyword box, the standard page's tool bar and shell list, and the extended page's
// tool bar, status strip and grid.

#include "TDornMainForm.h"

#include "TElidedLabel.h"
#include "ToolBarImages.h"
#include "grid/TFileGrid.h"
#include "grid/TGridView.h"
#include "shell/TAddressBox.h"
#include "shell/TShellListView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every strip made here is fixed in place: it cannot be moved or floated, its height is set by the
// caller (36 for the main bar, 34 for each page's bar), and its buttons show 24-px icons with text
// beside them unless a button overrides that.
QToolBar *newToolBar(const char *name, int height, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(height);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

// The three radios of one bar all get that bar as parent, so Qt's auto-exclusive radio buttons
// make them one group per bar and the list page's choice does not affect the grid page's.
QRadioButton *newRadio(const char *name, const QString &caption, QWidget *parent)
{
    auto *radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

} // namespace

// With an action, a click runs the action and only the arrow part opens the menu
// (MenuButtonPopup). With none, any click opens the menu (InstantPopup). Either way the button
// also gets the menu, and a right-click pops it up.
QToolButton *TDornMainForm::newMenuButton(const char *name, QMenu *menu, QAction *action)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (action) {
        button->setDefaultAction(action);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    button->setMenu(menu);
    // A right-click opens the menu too.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point (0, height()) is the button's bottom-left corner mapped to the screen, so the menu
    // opens just under the button, as a left-click on the arrow would.
    connect(button, &QWidget::customContextMenuRequested, this,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

// The tool bar holds, in this order: back, forward and up; then folder panel and view style; then
// refresh; then depth and export, with separators between the groups. The history, view-style,
// depth and export menus and the actions are read here, so they must exist before this call.
QToolBar *TDornMainForm::createMainToolBar()
{
    m_mainToolBar = newToolBar("mainToolBar", 36, this);
    m_mainToolBar->addWidget(newMenuButton("backButton", m_backMenu, actPrevHistory));
    // Forward shows only its icon, while back keeps its text beside the icon.
    QToolButton *forwardButton = newMenuButton("forwardButton", m_forwardMenu, actNextHistory);
    forwardButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainToolBar->addWidget(forwardButton);
    m_mainToolBar->addAction(actUpFolder);
    // For an action added with addAction, the tool bar makes a QToolButton of its own;
    // widgetForAction returns it, so its name and style can be changed like those of the buttons
    // made here.
    auto *upButton = qobject_cast<QToolButton *>(m_mainToolBar->widgetForAction(actUpFolder));
    upButton->setObjectName(QStringLiteral("upButton"));
    upButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(actShowFolderPanel);
    m_mainToolBar->widgetForAction(actShowFolderPanel)->setObjectName(QStringLiteral("folderPanelButton"));
    m_viewStyleButton = newMenuButton("viewStyleButton", m_viewStyleMenu, actViewStyle);
    m_viewStyleButton->setAccessibleName(actViewStyle->toolTip()); // it shows no caption
    // addWidget returns the action that stands for the button in the bar. Showing or hiding that
    // action, kept in m_viewStyleButtonItem, is how the button is shown or hidden inside the tool
    // bar.
    m_viewStyleButtonItem = m_mainToolBar->addWidget(m_viewStyleButton);
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(actRefresh);
    m_mainToolBar->widgetForAction(actRefresh)->setObjectName(QStringLiteral("refreshButton"));
    m_mainToolBar->addSeparator();
    // It has no default action, so the whole button opens the depth menu, and it shows text only.
    m_depthButton = newMenuButton("depthButton", m_depthMenu, nullptr);
    m_depthButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_mainToolBar->addWidget(m_depthButton);
    // No action supplies this button's caption or picture, so both are set directly.
    QToolButton *exportButton = newMenuButton("exportButton", m_exportMenu, nullptr);
    exportButton->setText(QStringLiteral("Excel書き出し"));
    exportButton->setIcon(ToolBarImages::Picture(10));
    m_mainToolBar->addWidget(exportButton);
    return m_mainToolBar;
}

// The strip is 32 px high. The address panel takes all width left over (stretch 1), and the
// keyword panel keeps a fixed 217 px at the right edge. The address box reports path changes,
// entered addresses and invalid entries to three separate handlers of the form.
QWidget *TDornMainForm::createAddressStrip()
{
    auto *addressStrip = new QWidget(this);
    addressStrip->setObjectName(QStringLiteral("addressStrip"));
    addressStrip->setFixedHeight(32);
    auto *strip = new QHBoxLayout(addressStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    // The address box is placed by hand: it ends a fixed gap before the panel's edge.
    m_addressPanel = new QWidget(addressStrip);
    m_addressPanel->setObjectName(QStringLiteral("addressPanel"));
    m_addressLabel = new QLabel(QStringLiteral(" アドレス "), m_addressPanel);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressBox = new TAddressBox(m_addressPanel);
    m_addressBox->setObjectName(QStringLiteral("addressBox"));
    m_addressBox->setAccessibleName(QStringLiteral("アドレス"));
    m_addressLabel->setBuddy(m_addressBox);
    // The panel has no layout of its own. The form sees the panel's events through this filter,
    // which fits the hand placement of the label and box described above.
    m_addressPanel->installEventFilter(this);
    connect(m_addressBox, &TAddressBox::PathChanged, this, &TDornMainForm::onAddressChanged);
    connect(m_addressBox, &TAddressBox::Entered, this, &TDornMainForm::onAddressEntered);
    connect(m_addressBox, &TAddressBox::InvalidEntry, this, &TDornMainForm::onAddressInvalid);
    strip->addWidget(m_addressPanel, 1);

    auto *keywordPanel = new QWidget(addressStrip);
    keywordPanel->setObjectName(QStringLiteral("keywordPanel"));
    // The panel is 217 px wide. The edit takes 161, the row's spacing 4 and its right margin 4,
    // which leaves at most 48 px for the search button.
    keywordPanel->setFixedWidth(217);
    auto *keywordRow = new QHBoxLayout(keywordPanel);
    keywordRow->setContentsMargins(0, 0, 4, 0);
    keywordRow->setSpacing(4);
    m_keywordEdit = new QLineEdit(keywordPanel);
    m_keywordEdit->setObjectName(QStringLiteral("keywordEdit"));
    m_keywordEdit->setFixedWidth(161);
    m_keywordEdit->setAccessibleName(QStringLiteral("キーワード"));
    // A leading action puts a clickable picture inside the edit's left end. Its triggers go to
    // onKeywordPictureClicked.
    m_keywordPicture = m_keywordEdit->addAction(ToolBarImages::Picture(5), QLineEdit::LeadingPosition);
    m_keywordPicture->setObjectName(QStringLiteral("keywordPicture"));
    connect(m_keywordPicture, &QAction::triggered, this, &TDornMainForm::onKeywordPictureClicked);
    // Runs once at build time, after the picture action exists, so the keyword box starts in the
    // state this handler sets instead of waiting for a first change.
    onKeywordFoldChanged();
    // The theme's "edit-clear" icon is used when the theme has one; otherwise picture 17 is shown.
    QAction *clearButton = m_keywordEdit->addAction(
        QIcon::fromTheme(QStringLiteral("edit-clear"), ToolBarImages::Picture(17)), QLineEdit::TrailingPosition);
    clearButton->setObjectName(QStringLiteral("keywordClearButton"));
    clearButton->setToolTip(QStringLiteral("クリア"));
    connect(clearButton, &QAction::triggered, this, &TDornMainForm::onKeywordCleared);
    connect(m_keywordEdit, &QLineEdit::returnPressed, this, &TDornMainForm::onKeywordReturn);
    keywordRow->addWidget(m_keywordEdit);
    auto *searchButton = new QToolButton(keywordPanel);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setDefaultAction(actSearch);
    // With no focus of its own, clicking search leaves the keyboard focus in the keyword edit.
    searchButton->setFocusPolicy(Qt::NoFocus);
    keywordRow->addWidget(searchButton);
    strip->addWidget(keywordPanel);
    return addressStrip;
}

// Makes a check box that mirrors a checkable action. It starts with the action's caption and
// state, a user click triggers the action, and each toggle of the action sets the box. Several
// boxes may share one action: both pages bind actShowSplitFolder and actShowSplitFields, so
// checking one page's box updates the other's.
QCheckBox *TDornMainForm::newCheckBox(const char *name, QAction *action, QWidget *parent)
{
    auto *box = new QCheckBox(action->text(), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(action->isChecked());
    // clicked comes only from the user, never from setChecked, so the update below cannot start a
    // loop back into the action.
    connect(box, &QCheckBox::clicked, action, &QAction::trigger);
    connect(action, &QAction::toggled, box, [box](bool checked) {
        // The blocker silences the box's own signals while its state follows the action.
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    });
    return box;
}

// The page is a column with the 34-px list tool bar on top and the shell list below it, taking all
// remaining height. The radios pick folders, files or both, with "両方" checked at start. All three
// send their clicks to one handler.
QWidget *TDornMainForm::createListPage()
{
    m_listPage = new QWidget(this);
    m_listPage->setObjectName(QStringLiteral("listPage"));
    auto *layout = new QVBoxLayout(m_listPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar *listToolBar = newToolBar("listToolBar", 34, m_listPage);
    m_listFoldersRadio = newRadio("listFoldersRadio", QStringLiteral("フォルダのみ"), listToolBar);
    m_listFilesRadio = newRadio("listFilesRadio", QStringLiteral("ファイルのみ"), listToolBar);
    m_listBothRadio = newRadio("listBothRadio", QStringLiteral("両方"), listToolBar);
    m_listBothRadio->setChecked(true);
    for (QRadioButton *radio : {m_listFoldersRadio, m_listFilesRadio, m_listBothRadio}) {
        listToolBar->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &TDornMainForm::onListKindClicked);
    }
    listToolBar->addSeparator();
    // These boxes share their actions with the grid page's boxes, so both pages always show the
    // same split settings.
    listToolBar->addWidget(newCheckBox("listSplitFolderCheckBox", actShowSplitFolder, listToolBar));
    listToolBar->addWidget(newCheckBox("listSplitFieldsCheckBox", actShowSplitFields, listToolBar));
    listToolBar->addAction(actChangeView);
    layout->addWidget(listToolBar);

    m_shellList = new TShellListView(m_listPage);
    m_shellList->setObjectName(QStringLiteral("shellList"));
    // Views() can give more than one view, and each one gets the same accessible name.
    for (QAbstractItemView *view : m_shellList->Views())
        view->setAccessibleName(QStringLiteral("ファイル一覧"));
    // Activating a folder goes straight to goToFolder. Transfers share onItemsTransferred with the
    // grid.
    connect(m_shellList, &TShellListView::FolderActivated, this, &TDornMainForm::goToFolder);
    connect(m_shellList, &TShellListView::ItemsTransferred, this, &TDornMainForm::onItemsTransferred);
    layout->addWidget(m_shellList, 1);
    return m_listPage;
}

// The page is a column: the 34-px grid tool bar, a 31-px status strip, then the grid taking all
// remaining height. The tool bar repeats the list page's radios and shared check boxes, with
// collapse and expand before them and the rename wizard after.
QWidget *TDornMainForm::createGridPage()
{
    m_gridPage = new QWidget(this);
    m_gridPage->setObjectName(QStringLiteral("gridPage"));
    auto *layout = new QVBoxLayout(m_gridPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar *gridToolBar = newToolBar("gridToolBar", 34, m_gridPage);
    gridToolBar->addActions({actCollapse, actExpand});
    gridToolBar->addSeparator();
    m_gridFoldersRadio = newRadio("gridFoldersRadio", QStringLiteral("フォルダのみ"), gridToolBar);
    m_gridFilesRadio = newRadio("gridFilesRadio", QStringLiteral("ファイルのみ"), gridToolBar);
    m_gridBothRadio = newRadio("gridBothRadio", QStringLiteral("両方"), gridToolBar);
    m_gridBothRadio->setChecked(true);
    for (QRadioButton *radio : {m_gridFoldersRadio, m_gridFilesRadio, m_gridBothRadio}) {
        gridToolBar->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &TDornMainForm::onGridKindClicked);
    }
    gridToolBar->addSeparator();
    gridToolBar->addWidget(newCheckBox("gridSplitFolderCheckBox", actShowSplitFolder, gridToolBar));
    gridToolBar->addWidget(newCheckBox("gridSplitFieldsCheckBox", actShowSplitFields, gridToolBar));
    gridToolBar->addActions({actChangeView, actRenameWizard});
    layout->addWidget(gridToolBar);

    auto *statusStrip = new QWidget(m_gridPage);
    statusStrip->setObjectName(QStringLiteral("scanStatusStrip"));
    statusStrip->setFixedHeight(31);
    auto *statusRow = new QHBoxLayout(statusStrip);
    statusRow->setContentsMargins(6, 0, 4, 0);
    // Its counts change with every folder listed: their length must not lay out the window.
    m_scanStatusLabel = new TElidedLabel(statusStrip);
    m_scanStatusLabel->setText(QStringLiteral("-"));
    m_scanStatusLabel->setObjectName(QStringLiteral("scanStatusLabel"));
    statusRow->addWidget(m_scanStatusLabel, 1);
    m_stopButton = new QToolButton(statusStrip);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setDefaultAction(actStopScan);
    m_stopButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_stopButton->setIconSize(QSize(16, 16));
    statusRow->addWidget(m_stopButton);
    // A button shows its action's picture and state, but not whether the action is visible.
    connect(actStopScan, &QAction::changed, m_stopButton,
            [this] { m_stopButton->setVisible(actStopScan->isVisible()); });
    layout->addWidget(statusStrip);

    // The grid is built on dmFileList. Its grouping, double-click, context-menu, transfer and
    // delete signals each go to a handler of the form; delete runs actDeleteExecute directly.
    m_grid = new TFileGrid(dmFileList, m_gridPage);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->View()->setAccessibleName(QStringLiteral("拡張表示の一覧"));
    connect(m_grid, &TFileGrid::GroupingChanged, this, &TDornMainForm::onGroupingChanged);
    connect(m_grid, &TFileGrid::RowDoubleClicked, this, &TDornMainForm::onRowDoubleClicked);
    connect(m_grid, &TFileGrid::ContextMenuRequested, this, &TDornMainForm::onContextMenuRequested);
    connect(m_grid, &TFileGrid::ItemsTransferred, this, &TDornMainForm::onItemsTransferred);
    connect(m_grid, &TFileGrid::DeleteRequested, this, &TDornMainForm::actDeleteExecute);
    layout->addWidget(m_grid, 1);
    return m_gridPage;
}
