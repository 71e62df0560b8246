// Building the main window: its actions, menus, and the frame that holds the tool bars,
// the folder tree and the two pages (whose contents TDornMainFormPages.cpp builds).

#include "TDornMainForm.h"

#include "TElidedLabel.h"
#include "ToolBarImages.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridView.h"
#include "shell/TAddressBox.h"
#include "shell/TShellFolderToolbar.h"
#include "shell/TShellHistory.h"
#include "shell/TShellListView.h"
#include "shell/TShellTreeView.h"
#include "version/ProgramInfo.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Marks a row that has no tool bar picture; newAction then sets no icon.
constexpr int NoPicture = -1;
// Delay of the single-shot progress timer.
constexpr int ProgressInterval = 100; // ms

} // namespace

// Command-line paths are taken relative to the current folder and opened.
TDornMainForm::TDornMainForm(TdmFileList *FileList, TdmClient *Client, const QStringList &Paths,
                             QWidget *parent)
    : TDornMainForm(FileList, Client, TStartRequest::For(Paths, TStartRequest::Open, QDir::currentPath()), parent)
{
}

// Order matters here. Actions must exist before the menus take them. The tool bars and pages must
// be built before createKeys, which gives their widgets keys and tab order. FormCreate runs last,
// once every widget it touches is built.
TDornMainForm::TDornMainForm(TdmFileList *FileList, TdmClient *Client, const TStartRequest &Start,
                             QWidget *parent)
    : QMainWindow(parent), dmFileList(FileList), dmClient(Client)
{
    setObjectName(QStringLiteral("DornMainForm"));
    // 991 is reused below for the splitter's initial split.
    resize(991, 691);
    // The icon of the desktop entry, so that task bars show the same.
    setWindowIcon(QIcon::fromTheme(ProgramInfo::DesktopId(),
                                   QIcon(QStringLiteral(":/dorn/%1.svg").arg(ProgramInfo::DesktopId()))));
    // Centres the window on the primary screen's free area; this must follow resize, because
    // rect() supplies the size. Without a primary screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Single-shot: each start fires onFolderChangedTimer once after 100 ms, and a start while it
    // is running pushes that moment back.
    m_folderChangedTimer = new QTimer(this);
    m_folderChangedTimer->setObjectName(QStringLiteral("folderChangedTimer"));
    m_folderChangedTimer->setInterval(100);
    m_folderChangedTimer->setSingleShot(true);
    connect(m_folderChangedTimer, &QTimer::timeout, this, &TDornMainForm::onFolderChangedTimer);

    // The same single-shot pattern, for progress, with ProgressInterval as its delay.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setObjectName(QStringLiteral("progressTimer"));
    m_progressTimer->setInterval(ProgressInterval);
    m_progressTimer->setSingleShot(true);
    connect(m_progressTimer, &QTimer::timeout, this, &TDornMainForm::onProgressTimer);

    m_history = new TShellHistory(this);
    m_history->setObjectName(QStringLiteral("history"));
    connect(m_history, &TShellHistory::Changed, this, &TDornMainForm::onHistoryChanged);

    createActions();
    createMenus();
    createUndoActions();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);
    layout->addWidget(createMainToolBar());

    m_folderBar = new TShellFolderToolbar(central);
    m_folderBar->setObjectName(QStringLiteral("folderBar"));
    // The folder bar and the tree both lead to goToFolder.
    connect(m_folderBar, &TShellFolderToolbar::FolderClicked, this, &TDornMainForm::goToFolder);
    layout->addWidget(m_folderBar);
    layout->addWidget(createAddressStrip());

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(4);
    // Neither side can be dragged down to nothing, so the handle never squeezes the folder panel
    // to zero width.
    m_splitter->setChildrenCollapsible(false);

    m_folderPanel = new QWidget(m_splitter);
    m_folderPanel->setObjectName(QStringLiteral("folderPanel"));
    auto *folderLayout = new QVBoxLayout(m_folderPanel);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    m_folderTree = new TShellTreeView(m_folderPanel);
    m_folderTree->setObjectName(QStringLiteral("folderTree"));
    m_folderTree->setAccessibleName(QStringLiteral("フォルダ"));
    folderLayout->addWidget(m_folderTree);
    connect(m_folderTree, &TShellTreeView::FolderSelected, this, &TDornMainForm::goToFolder);
    connect(m_folderTree, &TShellTreeView::ItemsTransferred, this, &TDornMainForm::onItemsTransferred);

    // Pages keep the order in which they are added: index 0 is the list page and 1 is the grid
    // page.
    m_pages = new QStackedWidget(m_splitter);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addWidget(createListPage());
    m_pages->addWidget(createGridPage());

    m_splitter->addWidget(m_folderPanel);
    m_splitter->addWidget(m_pages);
    // Extra width goes to the pages. The tree starts at 201 px and the pages take the rest, 790 of
    // the initial 991; the folder panel then starts hidden.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({201, 991 - 201});
    m_folderPanel->hide();
    layout->addWidget(m_splitter, 1);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(true);
    // A label, not a status message: a menu's status tips would wipe a message for good.
    m_statusText = new TElidedLabel(statusBar());
    m_statusText->setObjectName(QStringLiteral("statusText"));
    // Stretch 1 lets the label take all of the status bar's free width.
    statusBar()->addWidget(m_statusText, 1);

    createKeys();
    FormCreate(Start);
}

void TDornMainForm::createKeys()
{
    // Esc presses the stop button while it shows.
    auto *cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works anywhere in the window, but it clicks only when the stop button is shown
    // and actStopScan is enabled; otherwise Esc does nothing here.
    connect(cancelKey, &QShortcut::activated, this, [this] {
        if (m_stopButton->isVisible() && actStopScan->isEnabled())
            m_stopButton->click();
    });
    // F10 opens the menu bar, as Alt does.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // Making the first menu active opens it; an empty menu bar is skipped.
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });

    // Keys that no text box needs act wherever the focus is in the window; a text box
    // keeps Backspace for itself (it claims the keys it edits with before any shortcut).
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actFocusAddress->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)});
    actFocusKeyword->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F3)});
    actPrevHistory->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    actNextHistory->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    actUpFolder->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::Key_Backspace)});
    actShowHiddenFiles->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_closeAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)});

    // Keys on the items act only in the lists themselves: not in a text box, nor in an
    // editor opened on a name, nor on the tree or a tool bar.
    actOpen->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    actSelectAll->setShortcut(QKeySequence::SelectAll);
    actRenameWizard->setShortcut(QKeySequence(Qt::Key_F2));
    actDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    actDeletePermanently->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    // With Qt::WidgetShortcut a key fires only while a widget holding the action has focus, so
    // every list view, both the list page's and the grid's, gets each of these actions.
    QList<QAbstractItemView *> lists = m_shellList->Views();
    lists << m_grid->View();
    for (QAction *action : {actOpen, actSelectAll, actRenameWizard, actDelete, actDeletePermanently}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        for (QAbstractItemView *list : std::as_const(lists))
            list->addAction(action);
    }

    // Tab goes from the address box to the keyword box, the tree and the page's list.
    QWidget::setTabOrder(m_addressBox, m_keywordEdit);
    QWidget::setTabOrder(m_keywordEdit, m_folderTree);
    // The chain continues through each list view in turn, after the tree.
    QWidget *previous = m_folderTree;
    for (QAbstractItemView *list : std::as_const(lists)) {
        QWidget::setTabOrder(previous, list);
        previous = list;
    }
}

TDornMainForm::~TDornMainForm()
{
    // The file list outlives the window: it must call nothing of it any more.
    dmFileList->StopScan();
    dmFileList->SetOnScanStarted(nullptr);
    dmFileList->SetOnScanProgress(nullptr);
    dmFileList->SetOnScanFinished(nullptr);
}

// Owned by the window. The picture indexes ToolBarImages unless it is NoPicture, in which case the
// action has no icon.
QAction *TDornMainForm::newAction(const char *name, const QString &caption, int picture)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (picture != NoPicture)
        action->setIcon(ToolBarImages::Picture(picture));
    return action;
}

void TDornMainForm::createActions()
{
    // One row per action: where to store it, its object name, a category, its caption in UTF-8,
    // its tool bar picture, and the member function that triggered runs.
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
        {&actIgnoreWidth, "actIgnoreWidth", "Search", "全角・半角を区別しない", NoPicture,
         &TDornMainForm::actIgnoreWidthExecute},
        {&actIgnoreKana, "actIgnoreKana", "Search", "ひらがな・カタカナを区別しない", NoPicture,
         &TDornMainForm::actIgnoreKanaExecute},
        {&actDelete, "actDelete", "FileList", "削除", 17, &TDornMainForm::actDeleteExecute},
        {&actRenameWizard, "actRenameWizard", "FileList", "名前の変更", 16, &TDornMainForm::actRenameWizardExecute},
        {&actCut, "actCut", "FileList", "切り取り", 13, &TDornMainForm::actCutExecute},
        {&actCopy, "actCopy", "FileList", "コピー", 12, &TDornMainForm::actCopyExecute},
        {&actPaste, "actPaste", "FileList", "貼り付け", NoPicture, &TDornMainForm::actPasteExecute},
        {&actShowSplitFolder, "actShowSplitFolder", "View", "フォルダ名分割", NoPicture,
         &TDornMainForm::actShowSplitFolderExecute},
        {&actShowSplitFields, "actShowSplitFields", "View", "ファイル名分割", NoPicture,
         &TDornMainForm::actShowSplitFieldsExecute},
        {&actAddNetworkConnection, "actAddNetworkConnection", "Tool", "ネットワークドライブの割り当て(&N)", NoPicture,
         &TDornMainForm::actAddNetworkConnectionExecute},
        {&actCancelNetworkConnection, "actCancelNetworkConnection", "Tool", "ネットワーク ドライブの切断(&X)",
         NoPicture, &TDornMainForm::actCancelNetworkConnectionExecute},
        {&actAbout, "actAbout", "Help", "ヘルプおよび製品情報(&A)", NoPicture, &TDornMainForm::actAboutExecute},
        {&actOpen, "actOpen", "FileList", "開く(&O)", NoPicture, &TDornMainForm::actOpenExecute},
        {&actSelectAll, "actSelectAll", "FileList", "すべて選択(&A)", NoPicture, &TDornMainForm::actSelectAllExecute},
        {&actDeletePermanently, "actDeletePermanently", "FileList", "完全に削除", NoPicture,
         &TDornMainForm::actDeletePermanentlyExecute},
        {&actFocusAddress, "actFocusAddress", "Common", "アドレスを入力(&D)", NoPicture,
         &TDornMainForm::actFocusAddressExecute},
        {&actFocusKeyword, "actFocusKeyword", "Search", "キーワードを入力(&K)", NoPicture,
         &TDornMainForm::actFocusKeywordExecute},
        {&actShowHiddenFiles, "actShowHiddenFiles", "View", "隠しファイルを表示(&H)", NoPicture,
         &TDornMainForm::actShowHiddenFilesExecute},
    };
    // Each row builds its action, tags it with a dynamic "category" property, connects triggered
    // to the row's function, and stores it in its member through the row's pointer.
    for (const TActionRow &row : rows) {
        QAction *action = newAction(row.name, QString::fromUtf8(row.caption), row.picture);
        action->setProperty("category", QString::fromLatin1(row.category));
        // The checked flag of triggered is dropped, as the row functions take no arguments.
        connect(action, &QAction::triggered, this, row.execute);
        *row.action = action;
    }
    // Named for the menu; their tool bar buttons show the picture alone.
    actNextHistory->setText(QStringLiteral("進む"));
    actUpFolder->setText(QStringLiteral("上へ"));
    actNextHistory->setToolTip(QStringLiteral("進む"));
    actUpFolder->setToolTip(QStringLiteral("上へ"));
    // actViewStyle keeps its empty caption and gets only this tooltip.
    actViewStyle->setToolTip(QStringLiteral("表示スタイル"));

    // Collapse and expand start hidden and disabled, export of the selection starts hidden, and
    // both history moves start disabled.
    actCollapse->setEnabled(false);
    actCollapse->setVisible(false);
    actExpand->setEnabled(false);
    actExpand->setVisible(false);
    actExportSelectedToXLS->setVisible(false);
    actPrevHistory->setEnabled(false);
    actNextHistory->setEnabled(false);
    // Standard key sequences follow the platform's own keys.
    actCut->setShortcut(QKeySequence::Cut);
    actCopy->setShortcut(QKeySequence::Copy);
    actPaste->setShortcut(QKeySequence::Paste);
    // Paste's icon comes from the icon theme, since its row has no picture.
    actPaste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    // Text boxes take these keys first (a line edit claims them while it has the focus).
    addActions({actCut, actCopy, actPaste});
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TDornMainForm::onClipboardChanged);
    // Also called once now, so whatever it updates starts from the clipboard as it is rather than
    // waiting for the first change.
    onClipboardChanged();
    // These toggles keep a checked state; the other actions are plain commands.
    actShowSplitFolder->setCheckable(true);
    actShowSplitFields->setCheckable(true);
    actShowHiddenFiles->setCheckable(true);
    actIgnoreWidth->setCheckable(true);
    actIgnoreKana->setCheckable(true);

    // Exclusive: checking one style unchecks the others. The same four action objects sit in the
    // View menu and in the style pop-up, so both always show the same check.
    m_viewStyleGroup = new QActionGroup(this);
    m_viewStyleGroup->setExclusive(true);
    for (QAction *style : {actViewStyleIcon, actViewStyleList, actViewStyleReport, actViewStyleThumbnail}) {
        style->setCheckable(true);
        m_viewStyleGroup->addAction(style);
    }

    // Built outside the table; createKeys, which runs later, gives it its keys.
    m_closeAction = new QAction(QStringLiteral("閉じる(&C)"), this);
    m_closeAction->setObjectName(QStringLiteral("closeAction"));
    connect(m_closeAction, &QAction::triggered, this, &TDornMainForm::onClose);
}

void TDornMainForm::createMenus()
{
    // A menu entry is the action itself, so an action's enabled, checked and text state shows
    // wherever else that action is added.
    QMenuBar *mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    // The & marks each menu's Alt mnemonic; both F10 and Alt reach these menus.
    QMenu *file = mainMenu->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(actOpen);
    file->addSeparator();
    file->addActions({actRenameWizard, actDelete, actDeletePermanently});
    file->addSeparator();
    file->addAction(m_closeAction);
    QMenu *edit = mainMenu->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->addActions({actCut, actCopy, actPaste});
    edit->addSeparator();
    edit->addAction(actSelectAll);
    QMenu *view = mainMenu->addMenu(QStringLiteral("表示(&V)"));
    view->addActions({actViewStyleIcon, actViewStyleList, actViewStyleReport, actViewStyleThumbnail});
    view->addSeparator();
    view->addAction(actRefresh);
    view->addSeparator();
    view->addAction(actShowHiddenFiles);
    QMenu *go = mainMenu->addMenu(QStringLiteral("移動(&G)"));
    go->addActions({actPrevHistory, actNextHistory, actUpFolder});
    go->addSeparator();
    go->addActions({actFocusAddress, actFocusKeyword});
    QMenu *tools = mainMenu->addMenu(QStringLiteral("ツール(&T)"));
    tools->addActions({actAddNetworkConnection, actCancelNetworkConnection});
    QMenu *help = mainMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(actAbout);

    // Pop-up menus owned by the window but kept off the menu bar.
    m_depthMenu = new QMenu(this);
    m_depthMenu->setObjectName(QStringLiteral("depthMenu"));
    m_depthMenu->addActions(
        {actInclude0Depth, actInclude1Depth, actInclude2Depth, actInclude3Depth, actIncludeAllDepth});

    m_keywordMenu = new QMenu(this);
    m_keywordMenu->setObjectName(QStringLiteral("keywordMenu"));
    m_keywordMenu->addActions({actIgnoreWidth, actIgnoreKana});

    m_viewStyleMenu = new QMenu(this);
    m_viewStyleMenu->setObjectName(QStringLiteral("viewStyleMenu"));
    m_viewStyleMenu->addActions({actViewStyleIcon, actViewStyleList, actViewStyleReport, actViewStyleThumbnail});

    m_backMenu = new QMenu(this);
    m_backMenu->setObjectName(QStringLiteral("backMenu"));
    // The back and forward menus are filled afresh each time they are about to open.
    connect(m_backMenu, &QMenu::aboutToShow, this, &TDornMainForm::fillBackMenu);
    m_forwardMenu = new QMenu(this);
    m_forwardMenu->setObjectName(QStringLiteral("forwardMenu"));
    connect(m_forwardMenu, &QMenu::aboutToShow, this, &TDornMainForm::fillForwardMenu);

    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("exportMenu"));
    m_exportMenu->addActions({actExportToXLS, actExportSelectedToXLS});
}

void TDornMainForm::FormCreate(const TStartRequest &Start)
{
    // Each callback ignores the list pointer and calls the matching handler; the destructor clears
    // all three, because the file list outlives the window.
    dmFileList->SetOnScanProgress([this](TdmFileList *) { onScanProgress(); });
    dmFileList->SetOnScanStarted([this](TdmFileList *) { onScanStarted(); });
    dmFileList->SetOnScanFinished([this](TdmFileList *) { onScanFinished(); });

    connect(m_addressBox, &TAddressBox::TextFieldClicked, this, &TDornMainForm::onAddressClicked);

    // A request rooted at its folder makes that folder the tree's root. Otherwise the tree shows
    // places, and an empty start falls back to the tree's first top folder, or to the home folder
    // when there is none.
    QString start = Start.Folder;
    if (Start.RootAtFolder) {
        m_folderTree->RootAtFolder(start);
    } else {
        m_folderTree->RootAtPlaces();
        if (start.isEmpty())
            start = m_folderTree->TopFolders().value(0, QDir::homePath());
    }
    // The window starts in the report style, with both history moves disabled.
    actViewStyleReportExecute();
    actPrevHistory->setEnabled(false);
    actNextHistory->setEnabled(false);

    {
        // The box shows the tree's first folder; FolderChanged takes it up below.
        const QSignalBlocker blocker(m_addressBox);
        // The blocker lifts at the closing brace, so only this SetPath goes without signals.
        m_addressBox->SetPath(start);
    }
    FolderChanged();
    // Items named in the request are selected after the folder has been taken up, and the problems
    // the request gathered are shown last.
    m_shellList->SelectItems(Start.Items);
    showProblems(Start.Problems);
}
