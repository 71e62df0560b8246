#pragma once

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>

class QAction;
class QActionGroup;
class QCheckBox;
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
class TDornMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // Arguments are the command-line arguments after the program's name.
    TDornMainForm(TdmFileList *FileList, TdmClient *Client, const QStringList &Arguments,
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
    void actDeleteExecute();
    void actRenameWizardExecute();
    void actShowSplitFolderExecute();
    void actShowSplitFieldsExecute();
    void actAddNetworkConnectionExecute();
    void actCancelNetworkConnectionExecute();
    void actAboutExecute();
    void X1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building the window.
    void CreateActions();
    void CreateMenus();
    QWidget *CreateAddressStrip();
    QToolBar *CreateMainToolBar();
    QWidget *CreateListPage();
    QWidget *CreateGridPage();
    QAction *NewAction(const char *name, const QString &caption, int picture);
    QToolButton *NewMenuButton(const char *name, QMenu *menu, QAction *action);
    QCheckBox *NewCheckBox(const char *name, QAction *action, QWidget *parent);
    void FormCreate(const QStringList &Arguments);

    // Handlers.
    void HandleScanStarted();
    void HandleScanProgress();
    void HandleScanFinished();
    void Panel1Resize();
    void ShellComboBoxChange();
    void ShellComboBoxEnter();
    void AddressBoxClick();
    void ShellComboBoxInvalidEntry(const QString &EnteredText);
    void TreeViewChangedTimerTimer();
    void VirtualShellHistory1Change();
    void HistoryPopupBackPopup();
    void HistoryPopupNextPopup();
    void KeyWordEdit1KeyPress();
    void KeyWordEdit1PropertiesButtonClick(int ButtonIndex);
    void ScanFolderAndFileRadioButtonClick();
    void StdViewRadioButtonClick();
    void TableViewDataControllerGroupingChanged(bool Grouped);
    // Grid commands.
    void TableViewDblClick(const QByteArray &Path, bool IsFolder);
    void TableViewMouseDown(const QList<QByteArray> &Paths, const QPoint &Pos);
    void ExportGrid(bool SelectedOnly);
    void SetDepthAndScan(int Depth, bool clearKeyword);
    void SplitOptionChanged();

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
    QAction *actShowSplitFolder, *actShowSplitFields;
    QAction *actAddNetworkConnection, *actCancelNetworkConnection, *actAbout;
    QAction *X1;
    QActionGroup *ViewStyleGroup;

    // Menus.
    QMenu *PopupMenuIncludeSubFolder, *ViewStylePopupMenu, *HistoryPopupBack, *HistoryPopupNext,
        *OtherPopup;

    // Controls.
    QToolBar *ElToolBar2;
    QToolButton *ViewStyleButton;
    QAction *ViewStyleButtonItem; // the button's place on the toolbar
    QToolButton *ShowSubFolderButton;
    TShellFolderToolbar *VirtualShellToolbar1;
    QWidget *Panel1;
    QLabel *AddressLabel;
    TAddressBox *ShellComboBox;
    QLineEdit *KeyWordEdit1;
    QWidget *FolderPanel;
    TShellTreeView *TreeView;
    QSplitter *Splitter1;
    QStackedWidget *MainPageControl;
    QWidget *ListTabSheet, *GridTabSheet;
    TShellListView *MainShellList;
    QRadioButton *StdViewFolderRadio, *StdViewFileRadio, *StdViewBothRadio;
    QRadioButton *ScanFolderOnlyRadioButton, *ScanFileOnlyRadioButton,
        *ScanFolderAndFileRadioButton;
    QLabel *ScanStatusLabel;
    QToolButton *ElPopupButton1;
    TFileGrid *Grid;

    QTimer *TreeViewChangedTimer;
    TShellHistory *VirtualShellHistory1;
    int FAddressClickState = 0;
};
