#pragma once

#include "rename/TRenameWizard.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class TColumnMapModel;

// The rename wizard: an overview and three steps over the wizard's tables. Step 1 cuts
// the names into fields (and lets them be edited in a spreadsheet and pasted back),
// Step 2 joins chosen fields into new names, Step 3 shows the marks and renames.
class TDorRenameForm : public QDialog
{
    Q_OBJECT
public:
    enum TPage { Overview, Step1, Step2, Step3 };

    explicit TDorRenameForm(QWidget *Owner = nullptr);
    ~TDorRenameForm() override;

    // The grid's rename command: opens the wizard over Paths (full paths, in the grid's
    // order), modal and centred on Owner. True when it ended by renaming, so the caller
    // refreshes; an empty list opens nothing and gives false.
    static bool Execute(const QStringList &Paths, QWidget *Owner);

    // Hands the files over; call before showing the dialog.
    void SetFileList(const QStringList &Paths);

    TRenameWizard &Wizard() { return FWizard; }
    TPage CurrentPage() const;

private:
    QWidget *CreateOverviewPage();
    QWidget *CreateStep1Page();
    QWidget *CreateStep2Page();
    QWidget *CreateStep3Page();
    // The page's "戻る", "次へ" or "実行", and "キャンセル" buttons.
    QWidget *CreateButtons(QPushButton *Back, QPushButton *Forward);
    QPushButton *CreateButton(const QString &Text, const QString &Name);

    void ShowPage(TPage Page);
    // Redraws everything outside the tables from the wizard.
    void WizardChanged();

    void AnalyzeCheckBoxClick();
    void Field1CheckBoxPropertiesChange();
    void cxGridDBTableView1ColumnPosChanged();
    void Step2TabSheetShow();
    void mnuOpenXlsClick();
    void mnuPasteClick();
    void OKButtonClick();

    TRenameWizard FWizard;

    QStackedWidget *PageControl = nullptr;

    QCheckBox *SplitByUnserScoreCheckBox = nullptr;
    QCheckBox *SplitByHyphenCheckBox = nullptr;
    QCheckBox *SplitByTenCheckBox = nullptr;
    QCheckBox *SplitByZenHanBorderCheckBox = nullptr;
    QCheckBox *KanaNormalizeCheckBox = nullptr;
    QCheckBox *ToUpperCheckBox = nullptr;
    QPushButton *XlsButton = nullptr;
    QTableView *Grid = nullptr;
    TColumnMapModel *FieldTable = nullptr;

    QTableView *FieldOrderTable = nullptr;
    std::array<QCheckBox *, TRenameWizard::SlotCount> FieldCheckBoxes{};
    std::array<QFrame *, TRenameWizard::SlotCount> FieldFrames{};
    std::array<QCheckBox *, TRenameWizard::DelimiterCount> DelimiterCheckBoxes{};
    std::array<QFrame *, TRenameWizard::DelimiterCount> DelimiterFrames{};
    QTableView *cxGrid2 = nullptr;

    QLabel *RenameStatusLabel = nullptr;
    QTableView *cxGrid3 = nullptr;
    QPushButton *OKButton = nullptr;
};
