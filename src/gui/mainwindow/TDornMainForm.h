#pragma once

#include "cli/TStartRequest.h"
#include "filelist/NameFold.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>

class QAction;
class QActionGroup;
class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TAddressBox;
class TElidedLabel;
struct TJournalBatch;
class TFileGrid;
class TShellFolderToolbar;
class TShellHistory;
class TShellListView;
class TShellTreeView;
class TdmClient;
class TdmFileList;

// The main window: the standard page (a shell list of the current folder) and the
// extended page (the grid of the flat file list), the folder tree, the address and
// keyword boxes, and every command of the program.
//
// Its code is split by purpose: building the window (TDornMainForm.cpp, ...Pages.cpp),
// moving between folders and pages (...Navigation.cpp), listing and search
// (...Listing.cpp), the commands on the grid's items (...Commands.cpp), and undo with the
// journal's history (...Undo.cpp).
//
// Names: the actions (`actSearch`) and their handlers (`actSearchExecute`), the data
// modules (`dmFileList`) and the window's named operations (`SwitchView`, `StartGridScan`)
// keep the program's own names; widgets are members named for what they are, handlers of
// their signals `on` plus the event.
class TDornMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // Start: the folder shown first and the items selected in it.
    TDornMainForm(TdmFileList *FileList, TdmClient *Client, const TStartRequest &Start,
                  QWidget *parent = nullptr);
    // Paths are locations as on the command line, without options.
    TDornMainForm(TdmFileList *FileList, TdmClient *Client, const QStringList &Paths,
                  QWidget *parent = nullptr);
    ~TDornMainForm() override;

    QString CurrentFolder() const;
    bool IsGridActive() const;

    // Shows the page of Mode ("std" or "ext"); StartListing lists the current folder on
    // the extended page.
    void SwitchView(const QString &Mode, bool StartListing);
    void StartGridScan();
    void UpdateSubFolderCaption(int Depth);
    void ClearKeyword();
    void FolderChanged();
    // Another program's "show in folder": shows Request's folder with its items selected
    // (and the first item's properties when asked) and comes to the front.
    void ShowRequest(const TStartRequest &Request, bool ShowProperties);

public Q_SLOTS:
    void actCollapseExecute();
    void actExpandExecute();
    void actColumnFitExecute();
    void actExportToXLSExecute();
    void actExportSelectedToXLSExecute();
    void actInclude0DepthExecute();
    void actInclude1DepthExecute();
    void actInclude2DepthExecute();
    void actInclude3DepthExecute();
    void actIncludeAllDepthExecute();
    void actViewStyleIconExecute();
    void actViewStyleListExecute();
    void actViewStyleReportExecute();
    void actViewStyleThumbnailExecute();
    void actViewStyleExecute();
    void actPrevHistoryExecute();
    void actNextHistoryExecute();
    void actUpFolderExecute();
    void actShowFolderPanelExecute();
    void actChangeViewExecute();
    void actRefreshExecute();
    void actSearchExecute();
    void actStopScanExecute();
    void actIgnoreWidthExecute();
    void actIgnoreKanaExecute();
    void actDeleteExecute();
    void actRenameWizardExecute();
    void actCutExecute();
    void actCopyExecute();
    void actPasteExecute();
    void actShowSplitFolderExecute();
    void actShowSplitFieldsExecute();
    void actAddNetworkConnectionExecute();
    void actCancelNetworkConnectionExecute();
    void actAboutExecute();
    void actOpenExecute();
    void actSelectAllExecute();
    void actDeletePermanentlyExecute();
    void actFocusAddressExecute();
    void actFocusKeywordExecute();
    void actShowHiddenFilesExecute();
    void actUndoExecute();
    void actRedoExecute();
    void actShowJournalExecute();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the window.
    void createActions();
    void createMenus();
    // The keys of the commands, and the order Tab follows; once the window is built.
    void createKeys();
    QWidget *createAddressStrip();
    QToolBar *createMainToolBar();
    QWidget *createListPage();
    QWidget *createGridPage();
    QAction *newAction(const char *name, const QString &caption, int picture);
    QToolButton *newMenuButton(const char *name, QMenu *menu, QAction *action);
    QCheckBox *newCheckBox(const char *name, QAction *action, QWidget *parent);
    void FormCreate(const TStartRequest &Start);
    // What was asked for and cannot be shown, in a box of its own over the window.
    void showProblems(const QStringList &Problems);

    // Navigation.
    void onClose();
    void layoutAddressPanel();
    void onAddressChanged();
    void onAddressEntered();
    void onAddressClicked();
    void onAddressInvalid(const QString &EnteredText);
    void onFolderChangedTimer();
    void onHistoryChanged();
    void fillBackMenu();
    void fillForwardMenu();
    void fillHistoryMenu(QMenu *Menu, const QStringList &Entries, QString (TShellHistory::*Go)(int));
    void goToFolder(const QString &Folder);

    // Listing and search.
    void onScanStarted();
    void onScanProgress();
    void onProgressTimer();
    void showScanProgress();
    void onScanFinished();
    void onKeywordReturn();
    void onKeywordCleared();
    void onGridKindClicked();
    void onListKindClicked();
    void onGroupingChanged(bool Grouped);
    void onSplitOptionChanged();
    void setDepthAndScan(int Depth, bool clearKeyword);
    void onKeywordPictureClicked();
    void onKeywordFoldChanged();
    NameFold::Options keywordFold() const;
    void startIndexScan(const QString &ServerFolder);
    void writeListingChoices();

    // Commands on the grid's items.
    void onRowDoubleClicked(const QByteArray &Path, bool IsFolder);
    void onContextMenuRequested(const QList<QByteArray> &Paths, const QPoint &Pos);
    // A paste or a drop made these: the page shown is read again, with the new items of
    // the folder shown selected.
    void onItemsTransferred(const QList<QByteArray> &Made);
    void onClipboardChanged();
    QList<QByteArray> clipboardItems();
    void exportGrid(bool SelectedOnly);
    QList<QByteArray> selectedItems();

    // Undo and the journal (TDornMainFormUndo.cpp).
    void createUndoActions();
    void updateUndoActions();
    void undoBatch(const TJournalBatch &Batch, const QString &Title);

    TdmFileList *dmFileList;
    TdmClient *dmClient;

    // Actions.
    QAction *actCollapse, *actExpand, *actColumnFit, *actExportToXLS, *actExportSelectedToXLS;
    QAction *actInclude0Depth, *actInclude1Depth, *actInclude2Depth, *actInclude3Depth,
        *actIncludeAllDepth;
    QAction *actViewStyleIcon, *actViewStyleList, *actViewStyleReport, *actViewStyleThumbnail,
        *actViewStyle;
    QAction *actPrevHistory, *actNextHistory, *actUpFolder, *actShowFolderPanel, *actChangeView,
        *actRefresh;
    QAction *actSearch, *actStopScan, *actDelete, *actRenameWizard;
    QAction *actCut, *actCopy, *actPaste;
    QAction *actIgnoreWidth, *actIgnoreKana;
    QAction *actShowSplitFolder, *actShowSplitFields;
    QAction *actAddNetworkConnection, *actCancelNetworkConnection, *actAbout;
    QAction *actOpen, *actSelectAll, *actDeletePermanently, *actFocusAddress, *actFocusKeyword,
        *actShowHiddenFiles;
    QAction *actUndo, *actRedo, *actShowJournal;
    QAction *m_closeAction;
    QActionGroup *m_viewStyleGroup;

    // Menus.
    QMenu *m_depthMenu, *m_viewStyleMenu, *m_backMenu, *m_forwardMenu, *m_exportMenu, *m_keywordMenu;

    // The main tool bar, the folder bar and the address strip.
    QToolBar *m_mainToolBar;
    QToolButton *m_viewStyleButton;
    QAction *m_viewStyleButtonItem; // the button's place on the tool bar
    QToolButton *m_depthButton;
    TShellFolderToolbar *m_folderBar;
    QWidget *m_addressPanel;
    QLabel *m_addressLabel;
    TAddressBox *m_addressBox;
    QLineEdit *m_keywordEdit;
    QAction *m_keywordPicture; // the search picture in the keyword box: its options

    // The folder tree and the two pages.
    QWidget *m_folderPanel;
    TShellTreeView *m_folderTree;
    QSplitter *m_splitter;
    QStackedWidget *m_pages;
    QWidget *m_listPage, *m_gridPage;
    TShellListView *m_shellList;
    QRadioButton *m_listFoldersRadio, *m_listFilesRadio, *m_listBothRadio;
    QRadioButton *m_gridFoldersRadio, *m_gridFilesRadio, *m_gridBothRadio;
    QLabel *m_scanStatusLabel;
    QToolButton *m_stopButton;
    TFileGrid *m_grid;
    TElidedLabel *m_statusText; // in the status bar: the folder being listed

    QTimer *m_folderChangedTimer; // the title and the listing follow a folder change late
    QTimer *m_progressTimer;      // the walk's texts and columns follow it at this pace
    bool m_progressPending = false;
    QString m_lastScanFolder;
    QString m_indexStatus; // leads the status label while the rows come from an index
    TShellHistory *m_history;
    int m_addressClickState = 0;
    QFileSystemWatcher *m_journalWatcher; // the undo captions follow the journal
    QTimer *m_journalTimer;
};
