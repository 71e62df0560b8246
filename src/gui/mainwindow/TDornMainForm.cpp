#include "TDornMainForm.h"

#include "TAboutForm.h"
#include "ToolBarImages.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "index/TdmClient.h"
#include "paths/FileNameParts.h"
#include "shell/ShellPaths.h"
#include "shell/TAddressBox.h"
#include "shell/TShellFolderToolbar.h"
#include "shell/TShellHistory.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int NoPicture = -1;
constexpr int AddressGap = 6; // between the address box and its panel's right edge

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

QRadioButton *newRadio(const char *name, const QString &caption, QWidget *parent)
{
    auto *radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

} // namespace

TDornMainForm::TDornMainForm(TdmFileList *FileList, TdmClient *Client,
                             const QStringList &Arguments, QWidget *parent)
    : QMainWindow(parent), dmFileList(FileList), dmClient(Client)
{
    setObjectName(QStringLiteral("DornMainForm"));
    resize(991, 691);
    // The ordinary folder picture whatever the folder shown.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("folder"), ToolBarImages::Picture(11)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    TreeViewChangedTimer = new QTimer(this);
    TreeViewChangedTimer->setObjectName(QStringLiteral("TreeViewChangedTimer"));
    TreeViewChangedTimer->setInterval(100);
    TreeViewChangedTimer->setSingleShot(true);
    connect(TreeViewChangedTimer, &QTimer::timeout, this, &TDornMainForm::TreeViewChangedTimerTimer);

    VirtualShellHistory1 = new TShellHistory(this);
    VirtualShellHistory1->setObjectName(QStringLiteral("VirtualShellHistory1"));
    connect(VirtualShellHistory1, &TShellHistory::Changed, this,
            &TDornMainForm::VirtualShellHistory1Change);

    CreateActions();
    CreateMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateMainToolBar());

    VirtualShellToolbar1 = new TShellFolderToolbar(central);
    VirtualShellToolbar1->setObjectName(QStringLiteral("VirtualShellToolbar1"));
    connect(VirtualShellToolbar1, &TShellFolderToolbar::FolderClicked, this,
            [this](const QString &path) { ShellComboBox->SetPath(path); });
    layout->addWidget(VirtualShellToolbar1);
    layout->addWidget(CreateAddressStrip());

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(4);
    Splitter1->setChildrenCollapsible(false);

    FolderPanel = new QWidget(Splitter1);
    FolderPanel->setObjectName(QStringLiteral("FolderPanel"));
    auto *folderLayout = new QVBoxLayout(FolderPanel);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    TreeView = new TShellTreeView(FolderPanel);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    folderLayout->addWidget(TreeView);
    connect(TreeView, &TShellTreeView::FolderSelected, this,
            [this](const QString &path) { ShellComboBox->SetPath(path); });

    MainPageControl = new QStackedWidget(Splitter1);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    MainPageControl->addWidget(CreateListPage());
    MainPageControl->addWidget(CreateGridPage());

    Splitter1->addWidget(FolderPanel);
    Splitter1->addWidget(MainPageControl);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({201, 991 - 201});
    FolderPanel->hide();
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("BottomStatusBar"));
    statusBar()->setSizeGripEnabled(true);

    // Esc presses the stop button while it shows.
    auto *cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancelKey, &QShortcut::activated, this, [this] {
        if (ElPopupButton1->isVisible() && actStopScan->isEnabled())
            ElPopupButton1->click();
    });

    FormCreate(Arguments);
}

TDornMainForm::~TDornMainForm()
{
    // The file list outlives the window: it must call nothing of it any more.
    dmFileList->StopScan();
    dmFileList->SetOnScanStarted(nullptr);
    dmFileList->SetOnScanProgress(nullptr);
    dmFileList->SetOnScanFinished(nullptr);
}

// ---------------------------------------------------------------------------------------
// Building the window

QAction *TDornMainForm::NewAction(const char *name, const QString &caption, int picture)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (picture != NoPicture)
        action->setIcon(ToolBarImages::Picture(picture));
    return action;
}

void TDornMainForm::CreateActions()
{
    struct TActionRow
    {
        QAction **action;
        const char *name;
        const char *category;
        const char *caption;
        int picture;
        void (TDornMainForm::*execute)();
    };
    const TActionRow rows[] = {
        {&actCollapse, "actCollapse", "TableView", "畳む", 9, &TDornMainForm::actCollapseExecute},
        {&actExpand, "actExpand", "TableView", "展開", 7, &TDornMainForm::actExpandExecute},
        {&actColumnFit, "actColumnFit", "TableView", "列幅を調整", 8, &TDornMainForm::actColumnFitExecute},
        {&actExportToXLS, "actExportToXLS", "TableView", "XLS書き出し", 10, &TDornMainForm::actExportToXLSExecute},
        {&actExportSelectedToXLS, "actExportSelectedToXLS", "TableView", "選択範囲をXLS書き出し", 10,
         &TDornMainForm::actExportSelectedToXLSExecute},
        {&actInclude0Depth, "actInclude0Depth", "SubFolder", "サブフォルダのファイルは表示しない", NoPicture,
         &TDornMainForm::actInclude0DepthExecute},
        {&actInclude1Depth, "actInclude1Depth", "SubFolder", "１階層下フォルダまで表示", NoPicture,
         &TDornMainForm::actInclude1DepthExecute},
        {&actInclude2Depth, "actInclude2Depth", "SubFolder", "２階層下フォルダまで表示", NoPicture,
         &TDornMainForm::actInclude2DepthExecute},
        {&actInclude3Depth, "actInclude3Depth", "SubFolder", "３階層下フォルダまで表示", NoPicture,
         &TDornMainForm::actInclude3DepthExecute},
        {&actIncludeAllDepth, "actIncludeAllDepth", "SubFolder", "全てのサブフォルダのファイルも表示", NoPicture,
         &TDornMainForm::actIncludeAllDepthExecute},
        {&actViewStyleIcon, "actViewStyleIcon", "View", "アイコン", NoPicture, &TDornMainForm::actViewStyleIconExecute},
        {&actViewStyleList, "actViewStyleList", "View", "一覧", NoPicture, &TDornMainForm::actViewStyleListExecute},
        {&actViewStyleReport, "actViewStyleReport", "View", "詳細", NoPicture, &TDornMainForm::actViewStyleReportExecute},
        {&actViewStyleThumbnail, "actViewStyleThumbnail", "View", "縮小版", NoPicture,
         &TDornMainForm::actViewStyleThumbnailExecute},
        {&actViewStyle, "actViewStyle", "View", "", 6, &TDornMainForm::actViewStyleExecute},
        {&actPrevHistory, "actPrevHistory", "Common", "戻る", 0, &TDornMainForm::actPrevHistoryExecute},
        {&actNextHistory, "actNextHistory", "Common", "", 1, &TDornMainForm::actNextHistoryExecute},
        {&actUpFolder, "actUpFolder", "Common", "", 3, &TDornMainForm::actUpFolderExecute},
        {&actShowFolderPanel, "actShowFolderPanel", "Common", "フォルダ", 4, &TDornMainForm::actShowFolderPanelExecute},
        {&actChangeView, "actChangeView", "Common", "切り替え", 14, &TDornMainForm::actChangeViewExecute},
        {&actRefresh, "actRefresh", "View", "最新の情報に更新(&R)", 18, &TDornMainForm::actRefreshExecute},
        {&actSearch, "actSearch", "Search", "検索", NoPicture, &TDornMainForm::actSearchExecute},
        {&actStopScan, "actStopScan", "Search", "ESCで検索中止", 19, &TDornMainForm::actStopScanExecute},
        {&actDelete, "actDelete", "FileList", "削除", 17, &TDornMainForm::actDeleteExecute},
        {&actRenameWizard, "actRenameWizard", "FileList", "名前の変更", 16, &TDornMainForm::actRenameWizardExecute},
        {&actShowSplitFolder, "actShowSplitFolder", "View", "フォルダ名分割", NoPicture,
         &TDornMainForm::actShowSplitFolderExecute},
        {&actShowSplitFields, "actShowSplitFields", "View", "ファイル名分割", NoPicture,
         &TDornMainForm::actShowSplitFieldsExecute},
        {&actAddNetworkConnection, "actAddNetworkConnection", "Tool", "ネットワークドライブの割り当て(&N)", NoPicture,
         &TDornMainForm::actAddNetworkConnectionExecute},
        {&actCancelNetworkConnection, "actCancelNetworkConnection", "Tool", "ネットワーク ドライブの切断(&X)",
         NoPicture, &TDornMainForm::actCancelNetworkConnectionExecute},
        {&actAbout, "actAbout", "Help", "ヘルプおよび製品情報(&A)", NoPicture, &TDornMainForm::actAboutExecute},
    };
    for (const TActionRow &row : rows) {
        QAction *action = NewAction(row.name, QString::fromUtf8(row.caption), row.picture);
        action->setProperty("category", QString::fromLatin1(row.category));
        connect(action, &QAction::triggered, this, row.execute);
        *row.action = action;
    }
    actNextHistory->setToolTip(QStringLiteral("進む"));
    actUpFolder->setToolTip(QStringLiteral("上へ"));
    actViewStyle->setToolTip(QStringLiteral("表示スタイル"));

    actCollapse->setEnabled(false);
    actCollapse->setVisible(false);
    actExpand->setEnabled(false);
    actExpand->setVisible(false);
    actExportSelectedToXLS->setVisible(false);
    actPrevHistory->setEnabled(false);
    actNextHistory->setEnabled(false);
    actShowSplitFolder->setCheckable(true);
    actShowSplitFields->setCheckable(true);

    ViewStyleGroup = new QActionGroup(this);
    ViewStyleGroup->setExclusive(true);
    for (QAction *style : {actViewStyleIcon, actViewStyleList, actViewStyleReport, actViewStyleThumbnail}) {
        style->setCheckable(true);
        ViewStyleGroup->addAction(style);
    }

    X1 = new QAction(QStringLiteral("閉じる(&C)"), this);
    X1->setObjectName(QStringLiteral("X1"));
    connect(X1, &QAction::triggered, this, &TDornMainForm::X1Click);
}

void TDornMainForm::CreateMenus()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(X1);
    QMenu *view = MainMenu1->addMenu(QStringLiteral("表示(&V)"));
    view->addActions({actViewStyleIcon, actViewStyleList, actViewStyleReport, actViewStyleThumbnail});
    view->addSeparator();
    view->addAction(actRefresh);
    QMenu *tools = MainMenu1->addMenu(QStringLiteral("ツール(&T)"));
    tools->addActions({actAddNetworkConnection, actCancelNetworkConnection});
    QMenu *help = MainMenu1->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(actAbout);

    PopupMenuIncludeSubFolder = new QMenu(this);
    PopupMenuIncludeSubFolder->setObjectName(QStringLiteral("PopupMenuIncludeSubFolder"));
    PopupMenuIncludeSubFolder->addActions(
        {actInclude0Depth, actInclude1Depth, actInclude2Depth, actInclude3Depth, actIncludeAllDepth});

    ViewStylePopupMenu = new QMenu(this);
    ViewStylePopupMenu->setObjectName(QStringLiteral("ViewStylePopupMenu"));
    ViewStylePopupMenu->addActions({actViewStyleIcon, actViewStyleList, actViewStyleReport, actViewStyleThumbnail});

    HistoryPopupBack = new QMenu(this);
    HistoryPopupBack->setObjectName(QStringLiteral("HistoryPopupBack"));
    connect(HistoryPopupBack, &QMenu::aboutToShow, this, &TDornMainForm::HistoryPopupBackPopup);
    HistoryPopupNext = new QMenu(this);
    HistoryPopupNext->setObjectName(QStringLiteral("HistoryPopupNext"));
    connect(HistoryPopupNext, &QMenu::aboutToShow, this, &TDornMainForm::HistoryPopupNextPopup);

    OtherPopup = new QMenu(this);
    OtherPopup->setObjectName(QStringLiteral("OtherPopup"));
    OtherPopup->addActions({actExportToXLS, actExportSelectedToXLS});
}

QToolButton *TDornMainForm::NewMenuButton(const char *name, QMenu *menu, QAction *action)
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
    connect(button, &QWidget::customContextMenuRequested, this,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

QToolBar *TDornMainForm::CreateMainToolBar()
{
    ElToolBar2 = newToolBar("ElToolBar2", 36, this);
    ElToolBar2->addWidget(NewMenuButton("PrevButton", HistoryPopupBack, actPrevHistory));
    ElToolBar2->addWidget(NewMenuButton("NextButton", HistoryPopupNext, actNextHistory));
    ElToolBar2->addAction(actUpFolder);
    ElToolBar2->widgetForAction(actUpFolder)->setObjectName(QStringLiteral("MoveUpButton"));
    ElToolBar2->addSeparator();
    ElToolBar2->addAction(actShowFolderPanel);
    ElToolBar2->widgetForAction(actShowFolderPanel)->setObjectName(QStringLiteral("ShowFolderButton"));
    ViewStyleButton = NewMenuButton("ViewStyleButton", ViewStylePopupMenu, actViewStyle);
    ViewStyleButtonItem = ElToolBar2->addWidget(ViewStyleButton);
    ElToolBar2->addSeparator();
    ElToolBar2->addAction(actRefresh);
    ElToolBar2->widgetForAction(actRefresh)->setObjectName(QStringLiteral("RefreshButton"));
    ElToolBar2->addSeparator();
    ShowSubFolderButton = NewMenuButton("ShowSubFolderButton", PopupMenuIncludeSubFolder, nullptr);
    ShowSubFolderButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ElToolBar2->addWidget(ShowSubFolderButton);
    QToolButton *exportButton = NewMenuButton("ExportButton", OtherPopup, nullptr);
    exportButton->setText(QStringLiteral("Excel書き出し"));
    exportButton->setIcon(ToolBarImages::Picture(10));
    ElToolBar2->addWidget(exportButton);
    return ElToolBar2;
}

QWidget *TDornMainForm::CreateAddressStrip()
{
    auto *ElPanel1 = new QWidget(this);
    ElPanel1->setObjectName(QStringLiteral("ElPanel1"));
    ElPanel1->setFixedHeight(32);
    auto *strip = new QHBoxLayout(ElPanel1);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    // The address box is placed by hand: it ends a fixed gap before the panel's edge.
    Panel1 = new QWidget(ElPanel1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    AddressLabel = new QLabel(QStringLiteral(" アドレス "), Panel1);
    ShellComboBox = new TAddressBox(Panel1);
    ShellComboBox->setObjectName(QStringLiteral("ShellComboBox"));
    Panel1->installEventFilter(this);
    connect(ShellComboBox, &TAddressBox::PathChanged, this, &TDornMainForm::ShellComboBoxChange);
    connect(ShellComboBox, &TAddressBox::Entered, this, &TDornMainForm::ShellComboBoxEnter);
    connect(ShellComboBox, &TAddressBox::InvalidEntry, this, &TDornMainForm::ShellComboBoxInvalidEntry);
    strip->addWidget(Panel1, 1);

    auto *Panel4 = new QWidget(ElPanel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(217);
    auto *keywordRow = new QHBoxLayout(Panel4);
    keywordRow->setContentsMargins(0, 0, 4, 0);
    keywordRow->setSpacing(4);
    KeyWordEdit1 = new QLineEdit(Panel4);
    KeyWordEdit1->setObjectName(QStringLiteral("KeyWordEdit1"));
    KeyWordEdit1->setFixedWidth(161);
    KeyWordEdit1->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    KeyWordEdit1->addAction(ToolBarImages::Picture(5), QLineEdit::LeadingPosition);
    QAction *clearButton = KeyWordEdit1->addAction(
        QIcon::fromTheme(QStringLiteral("edit-clear"), ToolBarImages::Picture(17)), QLineEdit::TrailingPosition);
    clearButton->setObjectName(QStringLiteral("KeyWordClearButton"));
    clearButton->setToolTip(QStringLiteral("クリア"));
    connect(clearButton, &QAction::triggered, this, [this] { KeyWordEdit1PropertiesButtonClick(1); });
    connect(KeyWordEdit1, &QLineEdit::returnPressed, this, &TDornMainForm::KeyWordEdit1KeyPress);
    keywordRow->addWidget(KeyWordEdit1);
    auto *ElGraphicButton1 = new QToolButton(Panel4);
    ElGraphicButton1->setObjectName(QStringLiteral("ElGraphicButton1"));
    ElGraphicButton1->setDefaultAction(actSearch);
    ElGraphicButton1->setFocusPolicy(Qt::NoFocus);
    keywordRow->addWidget(ElGraphicButton1);
    strip->addWidget(Panel4);
    return ElPanel1;
}

QCheckBox *TDornMainForm::NewCheckBox(const char *name, QAction *action, QWidget *parent)
{
    auto *box = new QCheckBox(action->text(), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(action->isChecked());
    connect(box, &QCheckBox::clicked, action, &QAction::trigger);
    connect(action, &QAction::toggled, box, [box](bool checked) {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    });
    return box;
}

QWidget *TDornMainForm::CreateListPage()
{
    ListTabSheet = new QWidget(this);
    ListTabSheet->setObjectName(QStringLiteral("ListTabSheet"));
    auto *layout = new QVBoxLayout(ListTabSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar *ElToolBar1 = newToolBar("ElToolBar1", 34, ListTabSheet);
    StdViewFolderRadio = newRadio("StdViewFolderRadio", QStringLiteral("フォルダのみ"), ElToolBar1);
    StdViewFileRadio = newRadio("StdViewFileRadio", QStringLiteral("ファイルのみ"), ElToolBar1);
    StdViewBothRadio = newRadio("StdViewBothRadio", QStringLiteral("両方"), ElToolBar1);
    StdViewBothRadio->setChecked(true);
    for (QRadioButton *radio : {StdViewFolderRadio, StdViewFileRadio, StdViewBothRadio}) {
        ElToolBar1->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &TDornMainForm::StdViewRadioButtonClick);
    }
    ElToolBar1->addSeparator();
    ElToolBar1->addWidget(NewCheckBox("CheckBox2", actShowSplitFolder, ElToolBar1));
    ElToolBar1->addWidget(NewCheckBox("CheckBox1", actShowSplitFields, ElToolBar1));
    ElToolBar1->addAction(actChangeView);
    layout->addWidget(ElToolBar1);

    MainShellList = new TShellListView(ListTabSheet);
    MainShellList->setObjectName(QStringLiteral("MainShellList"));
    connect(MainShellList, &TShellListView::FolderActivated, this,
            [this](const QString &path) { ShellComboBox->SetPath(path); });
    layout->addWidget(MainShellList, 1);
    return ListTabSheet;
}

QWidget *TDornMainForm::CreateGridPage()
{
    GridTabSheet = new QWidget(this);
    GridTabSheet->setObjectName(QStringLiteral("GridTabSheet"));
    auto *layout = new QVBoxLayout(GridTabSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar *ElToolBar3 = newToolBar("ElToolBar3", 34, GridTabSheet);
    ElToolBar3->addActions({actCollapse, actExpand});
    ElToolBar3->addSeparator();
    ScanFolderOnlyRadioButton = newRadio("ScanFolderOnlyRadioButton", QStringLiteral("フォルダのみ"), ElToolBar3);
    ScanFileOnlyRadioButton = newRadio("ScanFileOnlyRadioButton", QStringLiteral("ファイルのみ"), ElToolBar3);
    ScanFolderAndFileRadioButton = newRadio("ScanFolderAndFileRadioButton", QStringLiteral("両方"), ElToolBar3);
    ScanFolderAndFileRadioButton->setChecked(true);
    for (QRadioButton *radio : {ScanFolderOnlyRadioButton, ScanFileOnlyRadioButton, ScanFolderAndFileRadioButton}) {
        ElToolBar3->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &TDornMainForm::ScanFolderAndFileRadioButtonClick);
    }
    ElToolBar3->addSeparator();
    ElToolBar3->addWidget(NewCheckBox("SplitFolderCheckBox", actShowSplitFolder, ElToolBar3));
    ElToolBar3->addWidget(NewCheckBox("SplitFileNameCheckBox", actShowSplitFields, ElToolBar3));
    ElToolBar3->addActions({actChangeView, actRenameWizard});
    layout->addWidget(ElToolBar3);

    auto *Panel5 = new QWidget(GridTabSheet);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(31);
    auto *statusRow = new QHBoxLayout(Panel5);
    statusRow->setContentsMargins(6, 0, 4, 0);
    ScanStatusLabel = new QLabel(QStringLiteral("-"), Panel5);
    ScanStatusLabel->setObjectName(QStringLiteral("ScanStatusLabel"));
    statusRow->addWidget(ScanStatusLabel, 1);
    ElPopupButton1 = new QToolButton(Panel5);
    ElPopupButton1->setObjectName(QStringLiteral("ElPopupButton1"));
    ElPopupButton1->setDefaultAction(actStopScan);
    ElPopupButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ElPopupButton1->setIconSize(QSize(16, 16));
    statusRow->addWidget(ElPopupButton1);
    // A button shows its action's picture and state, but not whether the action is visible.
    connect(actStopScan, &QAction::changed, ElPopupButton1,
            [this] { ElPopupButton1->setVisible(actStopScan->isVisible()); });
    layout->addWidget(Panel5);

    Grid = new TFileGrid(dmFileList, GridTabSheet);
    Grid->setObjectName(QStringLiteral("Grid"));
    connect(Grid, &TFileGrid::GroupingChanged, this, &TDornMainForm::TableViewDataControllerGroupingChanged);
    connect(Grid, &TFileGrid::RowDoubleClicked, this, &TDornMainForm::TableViewDblClick);
    connect(Grid, &TFileGrid::ContextMenuRequested, this, &TDornMainForm::TableViewMouseDown);
    connect(Grid, &TFileGrid::DeleteRequested, this, &TDornMainForm::actDeleteExecute);
    layout->addWidget(Grid, 1);
    return GridTabSheet;
}

// ---------------------------------------------------------------------------------------
// Start, pages and the walk's handlers

void TDornMainForm::FormCreate(const QStringList &Arguments)
{
    dmFileList->SetOnScanProgress([this](TdmFileList *) { HandleScanProgress(); });
    dmFileList->SetOnScanStarted([this](TdmFileList *) { HandleScanStarted(); });
    dmFileList->SetOnScanFinished([this](TdmFileList *) { HandleScanFinished(); });

    connect(ShellComboBox, &TAddressBox::TextFieldClicked, this, &TDornMainForm::AddressBoxClick);

    const QString candidate = Arguments.value(0);
    QString start;
    if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
        start = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        TreeView->RootAtFolder(start);
    } else {
        TreeView->RootAtPlaces();
        start = TreeView->TopFolders().value(0, QDir::homePath());
    }
    actViewStyleReportExecute();
    actPrevHistory->setEnabled(false);
    actNextHistory->setEnabled(false);

    {
        // The box shows the tree's first folder; FolderChanged takes it up below.
        const QSignalBlocker blocker(ShellComboBox);
        ShellComboBox->SetPath(start);
    }
    FolderChanged();
}

QString TDornMainForm::CurrentFolder() const
{
    return dmFileList->Context()->RootFolder();
}

bool TDornMainForm::IsGridActive() const
{
    return MainPageControl->currentWidget() == GridTabSheet;
}

void TDornMainForm::SwitchView(const QString &Mode, bool StartListing)
{
    if (Mode == QLatin1String("std")) {
        dmFileList->StopScan();
        MainPageControl->setCurrentWidget(ListTabSheet);
        ScanFolderAndFileRadioButton->setChecked(true);
    } else if (Mode == QLatin1String("ext")) {
        MainPageControl->setCurrentWidget(GridTabSheet);
    }
    const bool GridActive = IsGridActive();
    if (GridActive) {
        actChangeView->setText(QStringLiteral("標準表示に切り替える"));
    } else {
        actChangeView->setText(QStringLiteral("拡張表示に切り替える"));
        StdViewBothRadio->setChecked(true);
    }
    actCollapse->setVisible(GridActive);
    actExpand->setVisible(GridActive);
    actExportSelectedToXLS->setVisible(GridActive);
    ViewStyleButtonItem->setVisible(!GridActive);

    if (StartListing && GridActive) {
        ClearKeyword();
        actInclude0DepthExecute();
    } else {
        UpdateSubFolderCaption(0);
    }
}

void TDornMainForm::HandleScanStarted()
{
    actStopScan->setVisible(true);
}

void TDornMainForm::HandleScanProgress()
{
    Grid->ShowScanStatus(statusBar(), ScanStatusLabel);
    Grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
    Grid->FitColumns();
}

void TDornMainForm::HandleScanFinished()
{
    actStopScan->setVisible(false);
}

void TDornMainForm::X1Click()
{
    dmFileList->StopScan();
    QCoreApplication::quit();
}

void TDornMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    Panel1Resize();
}

bool TDornMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return QMainWindow::eventFilter(watched, event);
}

void TDornMainForm::Panel1Resize()
{
    const int height = ShellComboBox->sizeHint().height();
    const int top = (Panel1->height() - height) / 2;
    AddressLabel->setGeometry(0, 0, AddressLabel->sizeHint().width(), Panel1->height());
    const int left = AddressLabel->width();
    ShellComboBox->setGeometry(left, top, Panel1->width() - left - AddressGap, height);
}

// ---------------------------------------------------------------------------------------
// Navigation

void TDornMainForm::ShellComboBoxChange()
{
    if (ShellComboBox->Path() != CurrentFolder())
        FolderChanged();
    FAddressClickState = 0;
}

void TDornMainForm::ShellComboBoxEnter()
{
    FAddressClickState = 1;
}

void TDornMainForm::AddressBoxClick()
{
    if (FAddressClickState == 1) {
        FAddressClickState = 0;
        ShellComboBox->lineEdit()->selectAll();
    } else {
        FAddressClickState = 1;
    }
}

void TDornMainForm::ShellComboBoxInvalidEntry(const QString &EnteredText)
{
    const QString folder = ShellPaths::SubFolderEntry(CurrentFolder(), EnteredText);
    if (!folder.isEmpty())
        ShellComboBox->SetPath(folder);
}

void TDornMainForm::FolderChanged()
{
    dmFileList->Context()->SetRootFolder(ShellComboBox->Path());
    SwitchView(QStringLiteral("std"), false);
    TreeView->BrowseTo(CurrentFolder());
    MainShellList->BrowseTo(CurrentFolder());
    VirtualShellHistory1->Add(CurrentFolder());
    actUpFolder->setEnabled(ShellPaths::CanGoUp(CurrentFolder()));
    TreeViewChangedTimer->start();
}

void TDornMainForm::TreeViewChangedTimerTimer()
{
    TreeViewChangedTimer->stop();
    setWindowTitle(ShellComboBox->Path());
    if (IsGridActive())
        actInclude0DepthExecute();
    else
        UpdateSubFolderCaption(0);
}

void TDornMainForm::VirtualShellHistory1Change()
{
    actPrevHistory->setEnabled(VirtualShellHistory1->ItemIndex() > 0);
    actNextHistory->setEnabled(VirtualShellHistory1->ItemIndex() < VirtualShellHistory1->Count() - 1);
}

void TDornMainForm::actPrevHistoryExecute()
{
    const QString folder = VirtualShellHistory1->Back();
    if (!folder.isEmpty())
        ShellComboBox->SetPath(folder);
}

void TDornMainForm::actNextHistoryExecute()
{
    const QString folder = VirtualShellHistory1->Next();
    if (!folder.isEmpty())
        ShellComboBox->SetPath(folder);
}

void TDornMainForm::HistoryPopupBackPopup()
{
    HistoryPopupBack->clear();
    if (VirtualShellHistory1->Count() <= 1)
        return;
    const QStringList entries = VirtualShellHistory1->EntriesBefore();
    for (int i = 0; i < entries.size(); ++i) {
        connect(HistoryPopupBack->addAction(entries.at(i)), &QAction::triggered, this, [this, i] {
            const QString folder = VirtualShellHistory1->Back(i + 1);
            if (!folder.isEmpty())
                ShellComboBox->SetPath(folder);
        });
    }
}

void TDornMainForm::HistoryPopupNextPopup()
{
    HistoryPopupNext->clear();
    if (VirtualShellHistory1->Count() <= 1)
        return;
    const QStringList entries = VirtualShellHistory1->EntriesAfter();
    for (int i = 0; i < entries.size(); ++i) {
        connect(HistoryPopupNext->addAction(entries.at(i)), &QAction::triggered, this, [this, i] {
            const QString folder = VirtualShellHistory1->Next(i + 1);
            if (!folder.isEmpty())
                ShellComboBox->SetPath(folder);
        });
    }
}

void TDornMainForm::actUpFolderExecute()
{
    ShellComboBox->SetPath(FileNameParts::Folder(ShellComboBox->Path()).toString());
}

void TDornMainForm::actShowFolderPanelExecute()
{
    if (!FolderPanel->isHidden()) {
        FolderPanel->hide();
        actShowFolderPanel->setText(QStringLiteral("フォルダ"));
    } else {
        FolderPanel->show();
        actShowFolderPanel->setText(QStringLiteral("フォルダ隠す"));
    }
}

void TDornMainForm::actViewStyleIconExecute()
{
    actViewStyleIcon->setChecked(true);
    MainShellList->SetViewStyle(TShellListView::vsIcon);
}

void TDornMainForm::actViewStyleListExecute()
{
    actViewStyleList->setChecked(true);
    MainShellList->SetViewStyle(TShellListView::vsList);
}

void TDornMainForm::actViewStyleReportExecute()
{
    actViewStyleReport->setChecked(true);
    MainShellList->SetViewStyle(TShellListView::vsReport);
}

void TDornMainForm::actViewStyleThumbnailExecute()
{
    actViewStyleThumbnail->setChecked(true);
    MainShellList->SetViewStyle(TShellListView::vsThumbnail);
}

void TDornMainForm::actViewStyleExecute()
{
    switch (MainShellList->ViewStyle()) {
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
    dmFileList->StopScan();
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), true);
    else
        SwitchView(QStringLiteral("std"), false);
}

void TDornMainForm::actRefreshExecute()
{
    if (IsGridActive())
        TreeViewChangedTimer->start();
    else
        MainShellList->Refresh();
}

// ---------------------------------------------------------------------------------------
// Listing and search

void TDornMainForm::ClearKeyword()
{
    KeyWordEdit1->clear();
}

void TDornMainForm::KeyWordEdit1KeyPress()
{
    if (!KeyWordEdit1->text().isEmpty()) {
        actSearch->trigger();
    } else {
        ClearKeyword();
        actInclude0Depth->trigger();
    }
}

void TDornMainForm::KeyWordEdit1PropertiesButtonClick(int ButtonIndex)
{
    if (ButtonIndex == 1 && !KeyWordEdit1->text().isEmpty()) {
        ClearKeyword();
        actInclude0Depth->trigger();
    }
}

void TDornMainForm::SetDepthAndScan(int Depth, bool clearKeyword)
{
    dmFileList->Context()->SetDepth(Depth);
    if (clearKeyword)
        ClearKeyword();
    StartGridScan();
}

void TDornMainForm::actInclude0DepthExecute() { SetDepthAndScan(1, false); }
void TDornMainForm::actInclude1DepthExecute() { SetDepthAndScan(2, true); }
void TDornMainForm::actInclude2DepthExecute() { SetDepthAndScan(3, true); }
void TDornMainForm::actInclude3DepthExecute() { SetDepthAndScan(4, true); }
void TDornMainForm::actIncludeAllDepthExecute() { SetDepthAndScan(1000, false); }

void TDornMainForm::StartGridScan()
{
    dmFileList->StopScan();
    QorExplorerContext *context = dmFileList->Context();
    context->SetIncludeFiles(!ScanFolderOnlyRadioButton->isChecked());
    context->SetIncludeFolders(!ScanFileOnlyRadioButton->isChecked());
    context->SetKeyword(KeyWordEdit1->text());
    if (context->Depth() > 0)
        SwitchView(QStringLiteral("ext"), false);
    Grid->HideSplitColumns();
    UpdateSubFolderCaption(context->Depth());
    dmFileList->StartScan();
    Grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
    Grid->FitColumns();
    if (dmFileList->cdsFiles().rowCount() > 0)
        Grid->FocusFirstRow();
}

void TDornMainForm::UpdateSubFolderCaption(int Depth)
{
    QString caption = QStringLiteral("サブフォルダも表示");
    if (Depth > 100)
        caption = QStringLiteral("サブフォルダ以下全階層を表示中");
    else if (Depth > 1)
        caption = QStringLiteral("サブフォルダ%1階層分を表示中").arg(Depth - 1);
    ShowSubFolderButton->setText(caption);
}

void TDornMainForm::actSearchExecute()
{
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), false);
    QString serverFolder;
    if (!dmClient->IsIndexedFolder(CurrentFolder(), serverFolder))
        actIncludeAllDepthExecute();
}

void TDornMainForm::actStopScanExecute()
{
    dmFileList->StopScan();
}

// ---------------------------------------------------------------------------------------
// The grid's presentation commands

void TDornMainForm::TableViewDataControllerGroupingChanged(bool Grouped)
{
    actCollapse->setEnabled(Grouped);
    actExpand->setEnabled(Grouped);
}

void TDornMainForm::actCollapseExecute()
{
    Grid->CollapseAll();
}

void TDornMainForm::actExpandExecute()
{
    Grid->ExpandAll();
}

void TDornMainForm::actColumnFitExecute()
{
    Grid->FitColumns();
}

void TDornMainForm::actShowSplitFolderExecute()
{
    SplitOptionChanged();
}

void TDornMainForm::actShowSplitFieldsExecute()
{
    SplitOptionChanged();
}

void TDornMainForm::SplitOptionChanged()
{
    if (!IsGridActive())
        SwitchView(QStringLiteral("ext"), true);
    Grid->HideSplitColumns();
    Grid->UpdateGridColumns(actShowSplitFolder->isChecked(), actShowSplitFields->isChecked());
}

void TDornMainForm::ScanFolderAndFileRadioButtonClick()
{
    if (IsGridActive())
        StartGridScan();
}

void TDornMainForm::StdViewRadioButtonClick()
{
    if (StdViewFolderRadio->isChecked()) {
        ScanFolderOnlyRadioButton->setChecked(true);
        SwitchView(QStringLiteral("ext"), true);
    } else if (StdViewFileRadio->isChecked()) {
        ScanFileOnlyRadioButton->setChecked(true);
        SwitchView(QStringLiteral("ext"), true);
    } else {
        StdViewBothRadio->setChecked(true);
    }
}

// ---------------------------------------------------------------------------------------
// Product information

void TDornMainForm::actAboutExecute()
{
    dmFileList->StopScan();
    TAboutForm AboutForm(this);
    AboutForm.exec();
}
