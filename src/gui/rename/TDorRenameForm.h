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

    // The grid's rename command: opens the wizard over Paths (exact paths, in the grid's
    // order), modal and centred on Owner. True when it ended by renaming, so the caller
    // refreshes; an empty list opens nothing and gives false.
    static bool Execute(const QList<QByteArray> &Paths, QWidget *Owner);

    // Hands the files over; call before showing the dialog.
    void SetExactFileList(const QList<QByteArray> &Paths);
    void SetFileList(const QStringList &Paths);

    TRenameWizard &Wizard() { return m_wizard; }
    TPage CurrentPage() const;

private:
    QWidget *createOverviewPage();
    QWidget *createStep1Page();
    QWidget *createStep2Page();
    QWidget *createStep3Page();
    // The page's "戻る", "次へ" or "実行", and "キャンセル" buttons.
    QWidget *createButtons(QPushButton *Back, QPushButton *Forward);
    QPushButton *createButton(const QString &Text, const QString &Name);

    void showPage(TPage Page);
    // Redraws everything outside the tables from the wizard.
    void onWizardChanged();

    void onSplitOptionClicked();
    void onJoinOptionChanged();
    void onFieldColumnMoved();
    void onStep2Shown();
    void onEditAsXls();
    void onPaste();
    void onExecute();

    TRenameWizard m_wizard;

    QStackedWidget *m_pages = nullptr;

    QCheckBox *m_splitAtUnderscore = nullptr;
    QCheckBox *m_splitAtHyphen = nullptr;
    QCheckBox *m_splitAtMiddleDot = nullptr;
    QCheckBox *m_splitAtWidthBorder = nullptr;
    QCheckBox *m_normalizeWidth = nullptr;
    QCheckBox *m_toUpper = nullptr;
    QPushButton *m_xlsButton = nullptr;
    QTableView *m_fieldGrid = nullptr;
    TColumnMapModel *m_fieldTable = nullptr;

    QTableView *m_fieldOrderGrid = nullptr;
    std::array<QCheckBox *, TRenameWizard::SlotCount> m_slotCheckBoxes{};
    std::array<QFrame *, TRenameWizard::SlotCount> m_slotFrames{};
    std::array<QCheckBox *, TRenameWizard::DelimiterCount> m_delimiterCheckBoxes{};
    std::array<QFrame *, TRenameWizard::DelimiterCount> m_delimiterFrames{};
    QTableView *m_previewGrid = nullptr;

    QLabel *m_statusLabel = nullptr;
    QTableView *m_resultGrid = nullptr;
    QPushButton *m_executeButton = nullptr;
};
