/*
 * A four-page rename wizard dialog over the TRenameWizard held in m_wizard: an overview, step 1
 * with split options and a field grid, step 2 with field order, slot and delimiter check boxes and
 * an editable preview, and step 3 with the result list and the execute button. The pages only show
 * and forward: every grid is a TColumnMapModel over one of the wizard's tables, check box clicks
 * are written to the wizard, and the wizard's Changed signal runs onWizardChanged to bring
 * captions, checks, visibility and the execute button back in line. Entering step 2 first asks the
 * wizard to update its field slots. Executing writes a journal, renames, lists failures and closes
 * the dialog as accepted.
 */
#include "rename/TDorRenameForm.h"

#include "commands/ExportToXls.h"
#include "dialogs/BeginJournal.h"
#include "dialogs/ShowException.h"
#include "dialogs/TFailureListDialog.h"
#include "journal/TJournalWriter.h"
#include "paths/FileNameParts.h"
#include "rename/TColumnMapModel.h"
#include "rename/ViewSheet.h"
#include "text/TPastedTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using TKind = TColumnMapModel::TKind;

QString Caption()
{
    // Used as window title, message title, journal caption and export caption.
    return QStringLiteral("ファイル名変更");
}

QLabel *Title(const QString &Text)
{
    auto *Label = new QLabel(Text);
    QFont Font = Label->font();
    Font.setBold(true);
    // The program's font may be set in pixels or in points.
    if (Font.pixelSize() > 0)
        Font.setPixelSize(Font.pixelSize() * 4 / 3);
    else
        Font.setPointSizeF(Font.pointSizeF() * 4 / 3);
    // A third larger; e.g. a 12-pixel font becomes 16 pixels and a 9-point font 12 points, and the
    // integer pixel division drops fractions, so 10 pixels become 13.
    Label->setFont(Font);
    return Label;
}

QLabel *Text(const QString &Text)
{
    auto *Label = new QLabel(Text);
    Label->setWordWrap(true);
    return Label;
}

QTableView *CreateGrid(const QString &Name, QAbstractItemModel *Model, QWidget *Parent)
{
    auto *View = new QTableView(Parent);
    View->setObjectName(Name);
    View->setModel(Model);
    View->setSortingEnabled(false);
    // Grids start read-only, one row selected at a time and unsorted; step 2's preview relaxes
    // editing and selection after creation.
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setWordWrap(false);
    View->verticalHeader()->hide();
    // Row height is the font height plus 8 pixels of padding.
    View->verticalHeader()->setDefaultSectionSize(View->fontMetrics().height() + 8);
    View->horizontalHeader()->setHighlightSections(false);
    View->horizontalHeader()->setStretchLastSection(true);
    return View;
}

// Widths that fit the content, with some air so text does not touch the grid lines.
void FitColumns(QTableView *View)
{
    // E.g. a column whose content needs 120 pixels ends at 128.
    View->resizeColumnsToContents();
    for (int Column = 0; Column < View->model()->columnCount(); ++Column)
        View->setColumnWidth(Column, View->columnWidth(Column) + 8);
}

QCheckBox *CheckBox(const QString &Name, const QString &Text, bool Checked)
{
    auto *Box = new QCheckBox(Text);
    Box->setObjectName(Name);
    Box->setChecked(Checked);
    return Box;
}

// A check box of the slot row in its own raised frame.
QFrame *Framed(QCheckBox *Box, const QString &Name)
{
    auto *Frame = new QFrame;
    Frame->setObjectName(Name);
    Frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Frame->setLineWidth(2);
    auto *Layout = new QHBoxLayout(Frame);
    Layout->setContentsMargins(8, 4, 8, 4);
    Layout->addWidget(Box);
    return Frame;
}

} // namespace

TDorRenameForm::TDorRenameForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("DorRenameForm"));
    setWindowTitle(Caption());
    setModal(true);

    // Pages change only through the buttons, so a stack without tabs.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // Pages are added in TPage order, since showPage and CurrentPage treat the stack index as the
    // page.
    m_pages->addWidget(createOverviewPage());
    m_pages->addWidget(createStep1Page());
    m_pages->addWidget(createStep2Page());
    m_pages->addWidget(createStep3Page());
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(m_pages);

    // The wizard's Changed signal keeps every page's widgets in step with its state.
    connect(&m_wizard, &TRenameWizard::Changed, this, &TDorRenameForm::onWizardChanged);
    // Run once by hand so the widgets start from the wizard's state; it needs all pages built
    // first, as it touches widgets on steps 1, 2 and 3.
    onWizardChanged();
    resize(860, 620);
}

TDorRenameForm::~TDorRenameForm() = default;

bool TDorRenameForm::Execute(const QList<QByteArray> &Paths, QWidget *Owner)
{
    // An empty selection returns false without showing the dialog; otherwise the result is true
    // only when the dialog ended accepted, which onExecute does.
    if (Paths.isEmpty())
        return false;
    TDorRenameForm Form(Owner);
    Form.SetExactFileList(Paths);
    return Form.exec() == QDialog::Accepted;
}

void TDorRenameForm::SetExactFileList(const QList<QByteArray> &Paths)
{
    m_wizard.SetExactFileList(Paths);
}

void TDorRenameForm::SetFileList(const QStringList &Paths)
{
    m_wizard.SetFileList(Paths);
}

TDorRenameForm::TPage TDorRenameForm::CurrentPage() const
{
    // The stack index cast back to TPage.
    return TPage(m_pages->currentIndex());
}

QPushButton *TDorRenameForm::createButton(const QString &Text, const QString &Name)
{
    auto *Button = new QPushButton(Text);
    Button->setObjectName(Name);
    // Enter in a grid must never press a button: "実行" renames files.
    Button->setAutoDefault(false);
    // Every wizard button is built here, so none of them takes Enter.
    return Button;
}

QWidget *TDorRenameForm::createButtons(QPushButton *Back, QPushButton *Forward)
{
    auto *Row = new QWidget;
    auto *Layout = new QHBoxLayout(Row);
    Layout->setContentsMargins(0, 8, 0, 0);
    Layout->addStretch();
    // Only the overview page has no Back button.
    if (Back)
        Layout->addWidget(Back);
    Layout->addWidget(Forward);
    Layout->addSpacing(16);
    // Each page's row gets its own Cancel, and each rejects the whole dialog.
    QPushButton *Cancel = createButton(QStringLiteral("キャンセル"), QStringLiteral("cancelButton"));
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Layout->addWidget(Cancel);
    return Row;
}

QWidget *TDorRenameForm::createOverviewPage()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("overviewPage"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("ファイル名の変更を行います")));
    Layout->addSpacing(16);
    // The steps as UTF-16 literals, each converted when its label is made.
    const std::pair<const char16_t *, const char16_t *> Steps[] = {
        {u"Step 1.", u"● まず、選択ファイルのファイル名を分析して、フィールドに分割します"},
        {u"Step 2.", u"● 分析で得られたフィールドを結合して、新しいファイル名を組み立てます"},
        {u"Step 3.", u"● ファイル名の変更を実行に移します"},
    };
    for (const auto &[Step, Description] : Steps) {
        QLabel *StepLabel = Text(QString::fromUtf16(Step));
        QFont Font = StepLabel->font();
        Font.setBold(true);
        StepLabel->setFont(Font);
        Layout->addWidget(StepLabel);
        QLabel *DescriptionLabel = Text(QString::fromUtf16(Description));
        // Each description is indented under its step and spaced from the next one.
        DescriptionLabel->setContentsMargins(24, 0, 0, 12);
        Layout->addWidget(DescriptionLabel);
    }
    Layout->addStretch();
    QPushButton *Next = createButton(QStringLiteral("次へ"), QStringLiteral("nextToStep1Button"));
    // Page changes go through showPage so the step 2 hook is never skipped.
    connect(Next, &QPushButton::clicked, this, [this] { showPage(Step1); });
    Layout->addWidget(createButtons(nullptr, Next));
    return Page;
}

QWidget *TDorRenameForm::createStep1Page()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("step1Page"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("Step 1. ファイル名の分析")));
    Layout->addWidget(Text(QStringLiteral("選択されたファイル名を、フィールドに分割します")));

    auto *Example = Text(QStringLiteral("【例】 \n"
                                        "ファイル名「2005_0405_Halvo_提案書_Ver3.doc」は\n"
                                        "「2005」「0405」「Halvo」「提案書」「Ver3」の\n"
                                        "５つのフィールドに分解されます"));
    Example->setContentsMargins(16, 4, 0, 4);
    Layout->addWidget(Example);

    // A default TSplitOptions gives each check box its starting state, so the boxes start from the
    // option struct's defaults.
    const TSplitOptions Initial;
    m_splitAtUnderscore = CheckBox(QStringLiteral("splitAtUnderscoreCheckBox"),
                                   QStringLiteral("アンダースコア「 _ 」"), Initial.UnderScore);
    m_splitAtHyphen = CheckBox(QStringLiteral("splitAtHyphenCheckBox"), QStringLiteral("ハイフン「 - 」"),
                               Initial.Hyphen);
    m_splitAtMiddleDot = CheckBox(QStringLiteral("splitAtMiddleDotCheckBox"), QStringLiteral("中点「 ・ 」"),
                                  Initial.Ten);
    m_splitAtWidthBorder = CheckBox(QStringLiteral("splitAtWidthBorderCheckBox"), QStringLiteral("全角半角境界"),
                                    Initial.ZenHanBorder);
    m_normalizeWidth = CheckBox(QStringLiteral("normalizeWidthCheckBox"),
                                QStringLiteral("カナを全角に/英数を半角に統一"), Initial.KanaNormalize);
    m_toUpper = CheckBox(QStringLiteral("toUpperCheckBox"), QStringLiteral("英数は大文字に統一"), Initial.ToUpper);

    auto *SplitGroup = new QGroupBox(QStringLiteral("分割箇所"));
    auto *SplitLayout = new QHBoxLayout(SplitGroup);
    for (QCheckBox *Box : {m_splitAtUnderscore, m_splitAtHyphen, m_splitAtMiddleDot, m_splitAtWidthBorder})
        SplitLayout->addWidget(Box);
    SplitLayout->addStretch();
    auto *NormalizeGroup = new QGroupBox(QStringLiteral("ファイル名標準化"));
    auto *NormalizeLayout = new QHBoxLayout(NormalizeGroup);
    NormalizeLayout->addWidget(m_normalizeWidth);
    NormalizeLayout->addWidget(m_toUpper);
    NormalizeLayout->addStretch();
    // clicked rather than toggled, so only user clicks reach onSplitOptionClicked and a
    // programmatic setChecked never does.
    for (QCheckBox *Box : {m_splitAtUnderscore, m_splitAtHyphen, m_splitAtMiddleDot, m_splitAtWidthBorder,
                           m_normalizeWidth, m_toUpper})
        connect(Box, &QCheckBox::clicked, this, &TDorRenameForm::onSplitOptionClicked);

    auto *Options = new QHBoxLayout;
    // The split group takes three parts of the width, the normalisation group two.
    Options->addWidget(SplitGroup, 3);
    Options->addWidget(NormalizeGroup, 2);
    Layout->addLayout(Options);

    // A push button draws its menu arrow beside the text rather than over it.
    m_xlsButton = createButton(QStringLiteral("XLS編集"), QStringLiteral("xlsButton"));
    // The menu is owned by the button and opens from it.
    auto *XlsMenu = new QMenu(m_xlsButton);
    QAction *OpenXls = XlsMenu->addAction(QStringLiteral("XLSで編集"), this, &TDorRenameForm::onEditAsXls);
    OpenXls->setObjectName(QStringLiteral("editAsXlsAction"));
    QAction *Paste = XlsMenu->addAction(QStringLiteral("貼り付け（クリップボードから）"), this,
                                        &TDorRenameForm::onPaste);
    Paste->setObjectName(QStringLiteral("pasteAction"));
    m_xlsButton->setMenu(XlsMenu);
    auto *Tools = new QHBoxLayout;
    Tools->addStretch();
    Tools->addWidget(m_xlsButton);
    Layout->addLayout(Tools);

    // The field grid: line number, file name, the arrow, then the five fields, all read from the
    // wizard's fields table.
    m_fieldTable = new TColumnMapModel(&m_wizard.cdsFields(),
                                       {
                                           {QStringLiteral("#"), TKind::Value, TFieldsTable::LineNo},
                                           {QStringLiteral("ファイル名"), TKind::Value, TFieldsTable::FileName},
                                           {TColumnMapModel::ArrowText(), TKind::Arrow},
                                           {TPastedTable::FieldCaption(1), TKind::Value, TFieldsTable::Field1},
                                           {TPastedTable::FieldCaption(2), TKind::Value, TFieldsTable::Field2},
                                           {TPastedTable::FieldCaption(3), TKind::Value, TFieldsTable::Field3},
                                           {TPastedTable::FieldCaption(4), TKind::Value, TFieldsTable::Field4},
                                           {TPastedTable::FieldCaption(5), TKind::Value, TFieldsTable::Field5},
                                       },
                                       this);
    m_fieldGrid = CreateGrid(QStringLiteral("fieldGrid"), m_fieldTable, Page);
    // Widths follow the content after every analysis (and paste).
    connect(m_fieldTable, &QAbstractItemModel::modelReset, m_fieldGrid, [this] { FitColumns(m_fieldGrid); });
    // The grid takes the page's spare height.
    Layout->addWidget(m_fieldGrid, 1);

    QPushButton *Back = createButton(QStringLiteral("戻る"), QStringLiteral("backToOverviewButton"));
    connect(Back, &QPushButton::clicked, this, [this] { showPage(Overview); });
    QPushButton *Next = createButton(QStringLiteral("次へ"), QStringLiteral("nextToStep2Button"));
    connect(Next, &QPushButton::clicked, this, [this] { showPage(Step2); });
    Layout->addWidget(createButtons(Back, Next));
    return Page;
}

QWidget *TDorRenameForm::createStep2Page()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("step2Page"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("Step 2. ファイル名の結合")));
    Layout->addWidget(Text(QStringLiteral("フィールドを結合して、新しいファイル名を作ります")));
    Layout->addWidget(Text(QStringLiteral(
        "列見出し【1】～【5】を左右にドラッグ＆ドロップして、フィールドの順序を入れ替えできます")));

    QList<TColumnMapModel::TColumn> FieldColumns;
    // One column per field, logical column i showing field i + 1; onWizardChanged hides columns
    // and onFieldColumnMoved reads the order by these logical indexes.
    for (int Field = 1; Field <= TFieldsRow::FieldCount; ++Field)
        FieldColumns.append({TPastedTable::FieldCaption(Field), TKind::Value, TFieldsTable::Field1 + Field - 1});
    auto *FieldOrderModel = new TColumnMapModel(&m_wizard.cdsFields(), FieldColumns, this);
    m_fieldOrderGrid = CreateGrid(QStringLiteral("fieldOrderGrid"), FieldOrderModel, Page);
    // Dragging a header changes only the visual order; logical indexes stay fixed.
    m_fieldOrderGrid->horizontalHeader()->setSectionsMovable(true);
    m_fieldOrderGrid->horizontalHeader()->setStretchLastSection(false);
    m_fieldOrderGrid->horizontalHeader()->setDefaultSectionSize(130);
    // Room for four rows plus the header, e.g. 28-pixel rows and a 30-pixel header give 142
    // pixels.
    m_fieldOrderGrid->setMaximumHeight(m_fieldOrderGrid->verticalHeader()->defaultSectionSize() * 4
                                       + m_fieldOrderGrid->horizontalHeader()->sizeHint().height());
    connect(m_fieldOrderGrid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &TDorRenameForm::onFieldColumnMoved);
    Layout->addWidget(m_fieldOrderGrid);

    Layout->addWidget(Text(QStringLiteral(
        "使用フィールドと区切り文字をチェックボックスで取捨選択してください。新しいファイル名が変わります。")));
    auto *Slots = new QHBoxLayout;
    // Each slot box is followed by a delimiter box except the last slot; both arrays are indexed
    // from 0 by Slot - 1.
    for (int Slot = 1; Slot <= TRenameWizard::SlotCount; ++Slot) {
        QCheckBox *Box = CheckBox(QStringLiteral("slot%1CheckBox").arg(Slot), m_wizard.SlotCaption(Slot),
                                  m_wizard.SlotChecked(Slot));
        // toggled rather than clicked, so keyboard changes count too; onWizardChanged blocks
        // signals while it sets these boxes, so its refresh does not echo back.
        connect(Box, &QCheckBox::toggled, this, &TDorRenameForm::onJoinOptionChanged);
        m_slotCheckBoxes[Slot - 1] = Box;
        m_slotFrames[Slot - 1] = Framed(Box, QStringLiteral("slot%1Frame").arg(Slot));
        Slots->addWidget(m_slotFrames[Slot - 1]);
        if (Slot == TRenameWizard::SlotCount)
            break;
        QCheckBox *Delimiter = CheckBox(QStringLiteral("delimiter%1CheckBox").arg(Slot),
                                        TRenameWizard::DelimiterCaption(), m_wizard.DelimiterChecked(Slot));
        connect(Delimiter, &QCheckBox::toggled, this, &TDorRenameForm::onJoinOptionChanged);
        m_delimiterCheckBoxes[Slot - 1] = Delimiter;
        m_delimiterFrames[Slot - 1] = Framed(Delimiter, QStringLiteral("delimiter%1Frame").arg(Slot));
        Slots->addWidget(m_delimiterFrames[Slot - 1]);
    }
    Slots->addStretch();
    Layout->addLayout(Slots);

    // The preview grid: line number, old name, the arrow and the new name, read from the wizard's
    // rename table.
    auto *PreviewModel = new TColumnMapModel(
        &m_wizard.cdsRename(),
        {
            {QStringLiteral("#"), TKind::Value, TRenameTable::LineNo},
            {QStringLiteral("元のファイル名"), TKind::Value, TRenameTable::FileName},
            {TColumnMapModel::ArrowText(), TKind::Arrow},
            {QStringLiteral("新しいファイル名"), TKind::Value, TRenameTable::NewFileName},
        },
        this);
    m_previewGrid = CreateGrid(QStringLiteral("previewGrid"), PreviewModel, Page);
    // Unlike the other grids this one opens editors, but only on cells whose source flags allow
    // editing, and edits go through TColumnMapModel to the rename table.
    m_previewGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Single cells, so an edit targets one name rather than a row.
    m_previewGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(PreviewModel, &QAbstractItemModel::modelReset, m_previewGrid, [this] { FitColumns(m_previewGrid); });
    Layout->addWidget(m_previewGrid, 1);

    QPushButton *Back = createButton(QStringLiteral("戻る"), QStringLiteral("backToStep1Button"));
    connect(Back, &QPushButton::clicked, this, [this] { showPage(Step1); });
    QPushButton *Next = createButton(QStringLiteral("次へ"), QStringLiteral("nextToStep3Button"));
    connect(Next, &QPushButton::clicked, this, [this] { showPage(Step3); });
    Layout->addWidget(createButtons(Back, Next));
    return Page;
}

QWidget *TDorRenameForm::createStep3Page()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("step3Page"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("Step 3. リネームを実行します")));
    m_statusLabel = Text(QString());
    m_statusLabel->setObjectName(QStringLiteral("renameStatusLabel"));
    QFont StatusFont = m_statusLabel->font();
    StatusFont.setBold(true);
    m_statusLabel->setFont(StatusFont);
    Layout->addWidget(m_statusLabel);

    // Like the preview, with a mark column between arrow and new name: a true OkNg value shows the
    // red ×.
    auto *ResultModel = new TColumnMapModel(
        &m_wizard.cdsRename(),
        {
            {QStringLiteral("#"), TKind::Value, TRenameTable::LineNo},
            {QStringLiteral("元のファイル名"), TKind::Value, TRenameTable::FileName},
            {TColumnMapModel::ArrowText(), TKind::Arrow},
            {QString(), TKind::Mark, TRenameTable::OkNg},
            {QStringLiteral("新しいファイル名"), TKind::Value, TRenameTable::NewFileName},
        },
        this);
    m_resultGrid = CreateGrid(QStringLiteral("resultGrid"), ResultModel, Page);
    connect(ResultModel, &QAbstractItemModel::modelReset, m_resultGrid, [this] { FitColumns(m_resultGrid); });
    Layout->addWidget(m_resultGrid, 1);

    QPushButton *Back = createButton(QStringLiteral("戻る"), QStringLiteral("backToStep2Button"));
    connect(Back, &QPushButton::clicked, this, [this] { showPage(Step2); });
    // Its enabled state is set by onWizardChanged from the wizard.
    m_executeButton = createButton(QStringLiteral("実行"), QStringLiteral("executeButton"));
    connect(m_executeButton, &QPushButton::clicked, this, &TDorRenameForm::onExecute);
    Layout->addWidget(createButtons(Back, m_executeButton));
    return Page;
}

void TDorRenameForm::showPage(TPage Page)
{
    m_pages->setCurrentIndex(Page);
    // Only entering step 2 has a hook, and it runs after the page has switched.
    if (Page == Step2)
        onStep2Shown();
}

void TDorRenameForm::onWizardChanged()
{
    m_toUpper->setVisible(m_wizard.ToUpperVisible());
    for (int Slot = 1; Slot <= TRenameWizard::SlotCount; ++Slot) {
        QCheckBox *Box = m_slotCheckBoxes[Slot - 1];
        // The blocker keeps setChecked from firing toggled, which would write the same value back
        // through onJoinOptionChanged while the refresh is still running.
        const QSignalBlocker Blocker(Box);
        Box->setText(m_wizard.SlotCaption(Slot));
        Box->setChecked(m_wizard.SlotChecked(Slot));
        m_slotFrames[Slot - 1]->setVisible(m_wizard.SlotVisible(Slot));
        // Hidden columns are also left out of the order onFieldColumnMoved sends.
        m_fieldOrderGrid->setColumnHidden(Slot - 1, !m_wizard.FieldColumnVisible(Slot));
    }
    for (int Delimiter = 1; Delimiter <= TRenameWizard::DelimiterCount; ++Delimiter) {
        QCheckBox *Box = m_delimiterCheckBoxes[Delimiter - 1];
        const QSignalBlocker Blocker(Box);
        Box->setChecked(m_wizard.DelimiterChecked(Delimiter));
        m_delimiterFrames[Delimiter - 1]->setVisible(m_wizard.DelimiterVisible(Delimiter));
    }
    m_statusLabel->setText(m_wizard.StatusText());
    // The status turns red whenever execution is not possible.
    m_statusLabel->setStyleSheet(m_wizard.ExecuteEnabled() ? QString()
                                                              : QStringLiteral("color: #c00000;"));
    m_executeButton->setEnabled(m_wizard.ExecuteEnabled());
}

void TDorRenameForm::onSplitOptionClicked()
{
    TSplitOptions Options;
    Options.UnderScore = m_splitAtUnderscore->isChecked();
    Options.Hyphen = m_splitAtHyphen->isChecked();
    Options.Ten = m_splitAtMiddleDot->isChecked();
    // The whole option set is read from all six boxes on each click, so one click sends every
    // option.
    Options.ZenHanBorder = m_splitAtWidthBorder->isChecked();
    Options.KanaNormalize = m_normalizeWidth->isChecked();
    // Capitals are part of the normalisation: a choice that is shown only with it (and
    // shown again when it comes back, still checked) counts only with it.
    Options.ToUpper = Options.KanaNormalize && m_toUpper->isChecked();
    m_wizard.SetSplitOptions(Options);
}

void TDorRenameForm::onJoinOptionChanged()
{
    // Only boxes that differ from the wizard are written, so a refresh that already matches causes
    // no setter call.
    for (int Slot = 1; Slot <= TRenameWizard::SlotCount; ++Slot) {
        if (m_wizard.SlotChecked(Slot) != m_slotCheckBoxes[Slot - 1]->isChecked())
            m_wizard.SetSlotChecked(Slot, m_slotCheckBoxes[Slot - 1]->isChecked());
    }
    for (int Delimiter = 1; Delimiter <= TRenameWizard::DelimiterCount; ++Delimiter) {
        if (m_wizard.DelimiterChecked(Delimiter) != m_delimiterCheckBoxes[Delimiter - 1]->isChecked())
            m_wizard.SetDelimiterChecked(Delimiter, m_delimiterCheckBoxes[Delimiter - 1]->isChecked());
    }
}

void TDorRenameForm::onFieldColumnMoved()
{
    const QHeaderView *Header = m_fieldOrderGrid->horizontalHeader();
    QList<int> Order;
    // Walks visual positions left to right and collects the 1-based field numbers of visible
    // columns; e.g. after dragging field 3 to the front with all five shown, Order is 3, 1, 2, 4,
    // 5.
    for (int Visual = 0; Visual < Header->count(); ++Visual) {
        const int Logical = Header->logicalIndex(Visual);
        if (!Header->isSectionHidden(Logical))
            Order.append(Logical + 1);
    }
    m_wizard.FieldColumnsMoved(Order);
}

void TDorRenameForm::onStep2Shown()
{
    m_wizard.UpdateFieldSlots();
}

void TDorRenameForm::onEditAsXls()
{
    // Exports exactly what the field grid shows, taken through ViewSheet.
    const TViewSheet Sheet = ViewSheet(*m_fieldGrid);
    ExportToXls(Caption(), Sheet.Captions, Sheet.Rows, this);
}

void TDorRenameForm::onPaste()
{
    QString Message;
    try {
        // Any exception from the paste is shown and the grid is left as it is.
        Message = m_wizard.PasteText(QGuiApplication::clipboard()->text());
    } catch (...) {
        ShowException(std::current_exception(), this);
        return;
    }
    // A non-empty message is shown as information; an empty one means the paste went through, and
    // the widths are refit to the new content.
    if (!Message.isEmpty())
        QMessageBox::information(this, Caption(), Message);
    else
        FitColumns(m_fieldGrid);
}

void TDorRenameForm::onExecute()
{
    // The same check that enables the button, repeated before any file is touched.
    if (!m_wizard.ExecuteEnabled())
        return;
    TJournalBatch Plan = m_wizard.RenamePlan();
    bool GoOn = true;
    const std::unique_ptr<TJournalWriter> Journal = BeginJournal(Plan, Caption(), this, &GoOn);
    // When BeginJournal clears GoOn, nothing is renamed and the dialog stays open.
    if (!GoOn)
        return;
    const TRenameResults Results = m_wizard.Execute(Journal.get());
    QList<QStringList> Failures;
    for (const TRenameResult &Result : Results) {
        // Only Failed outcomes are listed; no other outcome is reported here.
        if (Result.Outcome == TRenameResult::TOutcome::Failed)
            // Names alone can repeat across folders; the full path tells them apart.
            Failures.append({Result.PathName, Result.NewFileName, Result.Reason});
    }
    // E.g. two failures give a count of 2 in the message and two rows of path, new name and
    // reason.
    if (!Failures.isEmpty())
        TFailureListDialog::Show(this, Caption(),
                                 QStringLiteral("次の %1 個のファイルは名前を変更できませんでした。").arg(Failures.size()),
                                 {QStringLiteral("ファイル"), QStringLiteral("新しいファイル名"), QStringLiteral("理由")},
                                 Failures);
    // Accepted even when some renames failed, so Execute returns true after every run that got
    // past the journal.
    accept();
}
