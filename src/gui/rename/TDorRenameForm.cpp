#include "rename/TDorRenameForm.h"

#include "commands/ExportToXls.h"
#include "dialogs/ShowException.h"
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
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setWordWrap(false);
    View->verticalHeader()->hide();
    View->verticalHeader()->setDefaultSectionSize(View->fontMetrics().height() + 8);
    View->horizontalHeader()->setHighlightSections(false);
    View->horizontalHeader()->setStretchLastSection(true);
    return View;
}

// Widths that fit the content, with some air so text does not touch the grid lines.
void FitColumns(QTableView *View)
{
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
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addWidget(CreateOverviewPage());
    PageControl->addWidget(CreateStep1Page());
    PageControl->addWidget(CreateStep2Page());
    PageControl->addWidget(CreateStep3Page());
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(PageControl);

    connect(&FWizard, &TRenameWizard::Changed, this, &TDorRenameForm::WizardChanged);
    WizardChanged();
    resize(860, 620);
}

TDorRenameForm::~TDorRenameForm() = default;

bool TDorRenameForm::Execute(const QStringList &Paths, QWidget *Owner)
{
    if (Paths.isEmpty())
        return false;
    TDorRenameForm Form(Owner);
    Form.SetFileList(Paths);
    return Form.exec() == QDialog::Accepted;
}

void TDorRenameForm::SetFileList(const QStringList &Paths)
{
    FWizard.SetFileList(Paths);
}

TDorRenameForm::TPage TDorRenameForm::CurrentPage() const
{
    return TPage(PageControl->currentIndex());
}

QPushButton *TDorRenameForm::CreateButton(const QString &Text, const QString &Name)
{
    auto *Button = new QPushButton(Text);
    Button->setObjectName(Name);
    // Enter in a grid must never press a button: "実行" renames files.
    Button->setAutoDefault(false);
    return Button;
}

QWidget *TDorRenameForm::CreateButtons(QPushButton *Back, QPushButton *Forward)
{
    auto *Row = new QWidget;
    auto *Layout = new QHBoxLayout(Row);
    Layout->setContentsMargins(0, 8, 0, 0);
    Layout->addStretch();
    if (Back)
        Layout->addWidget(Back);
    Layout->addWidget(Forward);
    Layout->addSpacing(16);
    QPushButton *Cancel = CreateButton(QStringLiteral("キャンセル"), QStringLiteral("CancelButton"));
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Layout->addWidget(Cancel);
    return Row;
}

QWidget *TDorRenameForm::CreateOverviewPage()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("Step0TabSheet"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("ファイル名の変更を行います")));
    Layout->addSpacing(16);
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
        DescriptionLabel->setContentsMargins(24, 0, 0, 12);
        Layout->addWidget(DescriptionLabel);
    }
    Layout->addStretch();
    QPushButton *Next = CreateButton(QStringLiteral("次へ"), QStringLiteral("NextToStep1Button"));
    connect(Next, &QPushButton::clicked, this, [this] { ShowPage(Step1); });
    Layout->addWidget(CreateButtons(nullptr, Next));
    return Page;
}

QWidget *TDorRenameForm::CreateStep1Page()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("Step1TabSheet"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("Step 1. ファイル名の分析")));
    Layout->addWidget(Text(QStringLiteral("選択されたファイル名を、フィールドに分割します")));

    auto *Example = Text(QStringLiteral("【例】 \n"
                                        "ファイル名「2005_0405_Halvo_提案書_Ver3.doc」は\n"
                                        "「2005」「0405」「Halvo」「提案書」「Ver3」の\n"
                                        "５つのフィールドに分解されます"));
    Example->setContentsMargins(16, 4, 0, 4);
    Layout->addWidget(Example);

    const TSplitOptions Initial;
    SplitByUnserScoreCheckBox = CheckBox(QStringLiteral("SplitByUnserScoreCheckBox"),
                                         QStringLiteral("アンダースコア「 _ 」"), Initial.UnderScore);
    SplitByHyphenCheckBox = CheckBox(QStringLiteral("SplitByHyphenCheckBox"),
                                     QStringLiteral("ハイフン「 - 」"), Initial.Hyphen);
    SplitByTenCheckBox = CheckBox(QStringLiteral("SplitByTenCheckBox"), QStringLiteral("中点「 ・ 」"),
                                  Initial.Ten);
    SplitByZenHanBorderCheckBox = CheckBox(QStringLiteral("SplitByZenHanBorderCheckBox"),
                                           QStringLiteral("全角半角境界"), Initial.ZenHanBorder);
    KanaNormalizeCheckBox = CheckBox(QStringLiteral("KanaNormalizeCheckBox"),
                                     QStringLiteral("カナを全角に/英数を半角に統一"), Initial.KanaNormalize);
    ToUpperCheckBox = CheckBox(QStringLiteral("ToUpperCheckBox"), QStringLiteral("英数は大文字に統一"),
                               Initial.ToUpper);

    auto *SplitGroup = new QGroupBox(QStringLiteral("分割箇所"));
    auto *SplitLayout = new QHBoxLayout(SplitGroup);
    for (QCheckBox *Box : {SplitByUnserScoreCheckBox, SplitByHyphenCheckBox, SplitByTenCheckBox,
                           SplitByZenHanBorderCheckBox})
        SplitLayout->addWidget(Box);
    SplitLayout->addStretch();
    auto *NormalizeGroup = new QGroupBox(QStringLiteral("ファイル名標準化"));
    auto *NormalizeLayout = new QHBoxLayout(NormalizeGroup);
    NormalizeLayout->addWidget(KanaNormalizeCheckBox);
    NormalizeLayout->addWidget(ToUpperCheckBox);
    NormalizeLayout->addStretch();
    for (QCheckBox *Box : {SplitByUnserScoreCheckBox, SplitByHyphenCheckBox, SplitByTenCheckBox,
                           SplitByZenHanBorderCheckBox, KanaNormalizeCheckBox, ToUpperCheckBox})
        connect(Box, &QCheckBox::clicked, this, &TDorRenameForm::AnalyzeCheckBoxClick);

    auto *Options = new QHBoxLayout;
    Options->addWidget(SplitGroup, 3);
    Options->addWidget(NormalizeGroup, 2);
    Layout->addLayout(Options);

    // A push button draws its menu arrow beside the text rather than over it.
    XlsButton = CreateButton(QStringLiteral("XLS編集"), QStringLiteral("XlsButton"));
    auto *XlsMenu = new QMenu(XlsButton);
    QAction *OpenXls = XlsMenu->addAction(QStringLiteral("XLSで編集"), this, &TDorRenameForm::mnuOpenXlsClick);
    OpenXls->setObjectName(QStringLiteral("mnuOpenXls"));
    QAction *Paste = XlsMenu->addAction(QStringLiteral("貼り付け（クリップボードから）"), this,
                                        &TDorRenameForm::mnuPasteClick);
    Paste->setObjectName(QStringLiteral("mnuPaste"));
    XlsButton->setMenu(XlsMenu);
    auto *Tools = new QHBoxLayout;
    Tools->addStretch();
    Tools->addWidget(XlsButton);
    Layout->addLayout(Tools);

    FieldTable = new TColumnMapModel(&FWizard.cdsFields(),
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
    Grid = CreateGrid(QStringLiteral("Grid"), FieldTable, Page);
    // Widths follow the content after every analysis (and paste).
    connect(FieldTable, &QAbstractItemModel::modelReset, Grid, [this] { FitColumns(Grid); });
    Layout->addWidget(Grid, 1);

    QPushButton *Back = CreateButton(QStringLiteral("戻る"), QStringLiteral("BackToStep0Button"));
    connect(Back, &QPushButton::clicked, this, [this] { ShowPage(Overview); });
    QPushButton *Next = CreateButton(QStringLiteral("次へ"), QStringLiteral("NextToStep2Button"));
    connect(Next, &QPushButton::clicked, this, [this] { ShowPage(Step2); });
    Layout->addWidget(CreateButtons(Back, Next));
    return Page;
}

QWidget *TDorRenameForm::CreateStep2Page()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("Step2TabSheet"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("Step 2. ファイル名の結合")));
    Layout->addWidget(Text(QStringLiteral("フィールドを結合して、新しいファイル名を作ります")));
    Layout->addWidget(Text(QStringLiteral(
        "列見出し【1】～【5】を左右にドラッグ＆ドロップして、フィールドの順序を入れ替えできます")));

    QList<TColumnMapModel::TColumn> FieldColumns;
    for (int Field = 1; Field <= TFieldsRow::FieldCount; ++Field)
        FieldColumns.append({TPastedTable::FieldCaption(Field), TKind::Value, TFieldsTable::Field1 + Field - 1});
    auto *FieldOrderModel = new TColumnMapModel(&FWizard.cdsFields(), FieldColumns, this);
    FieldOrderTable = CreateGrid(QStringLiteral("FieldOrderTable"), FieldOrderModel, Page);
    FieldOrderTable->horizontalHeader()->setSectionsMovable(true);
    FieldOrderTable->horizontalHeader()->setStretchLastSection(false);
    FieldOrderTable->horizontalHeader()->setDefaultSectionSize(130);
    FieldOrderTable->setMaximumHeight(FieldOrderTable->verticalHeader()->defaultSectionSize() * 4
                                      + FieldOrderTable->horizontalHeader()->sizeHint().height());
    connect(FieldOrderTable->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &TDorRenameForm::cxGridDBTableView1ColumnPosChanged);
    Layout->addWidget(FieldOrderTable);

    Layout->addWidget(Text(QStringLiteral(
        "使用フィールドと区切り文字をチェックボックスで取捨選択してください。新しいファイル名が変わります。")));
    auto *Slots = new QHBoxLayout;
    for (int Slot = 1; Slot <= TRenameWizard::SlotCount; ++Slot) {
        QCheckBox *Box = CheckBox(QStringLiteral("Field%1CheckBox").arg(Slot), FWizard.SlotCaption(Slot),
                                  FWizard.SlotChecked(Slot));
        connect(Box, &QCheckBox::toggled, this, &TDorRenameForm::Field1CheckBoxPropertiesChange);
        FieldCheckBoxes[Slot - 1] = Box;
        FieldFrames[Slot - 1] = Framed(Box, QStringLiteral("Field%1Frame").arg(Slot));
        Slots->addWidget(FieldFrames[Slot - 1]);
        if (Slot == TRenameWizard::SlotCount)
            break;
        QCheckBox *Delimiter = CheckBox(QStringLiteral("Delimiter%1CheckBox").arg(Slot),
                                        TRenameWizard::DelimiterCaption(), FWizard.DelimiterChecked(Slot));
        connect(Delimiter, &QCheckBox::toggled, this, &TDorRenameForm::Field1CheckBoxPropertiesChange);
        DelimiterCheckBoxes[Slot - 1] = Delimiter;
        DelimiterFrames[Slot - 1] = Framed(Delimiter, QStringLiteral("Delimiter%1Frame").arg(Slot));
        Slots->addWidget(DelimiterFrames[Slot - 1]);
    }
    Slots->addStretch();
    Layout->addLayout(Slots);

    auto *PreviewModel = new TColumnMapModel(
        &FWizard.cdsRename(),
        {
            {QStringLiteral("#"), TKind::Value, TRenameTable::LineNo},
            {QStringLiteral("元のファイル名"), TKind::Value, TRenameTable::FileName},
            {TColumnMapModel::ArrowText(), TKind::Arrow},
            {QStringLiteral("新しいファイル名"), TKind::Value, TRenameTable::NewFileName},
        },
        this);
    cxGrid2 = CreateGrid(QStringLiteral("cxGrid2"), PreviewModel, Page);
    cxGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    cxGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(PreviewModel, &QAbstractItemModel::modelReset, cxGrid2, [this] {
        FitColumns(cxGrid2);
    });
    Layout->addWidget(cxGrid2, 1);

    QPushButton *Back = CreateButton(QStringLiteral("戻る"), QStringLiteral("BackToStep1Button"));
    connect(Back, &QPushButton::clicked, this, [this] { ShowPage(Step1); });
    QPushButton *Next = CreateButton(QStringLiteral("次へ"), QStringLiteral("NextToStep3Button"));
    connect(Next, &QPushButton::clicked, this, [this] { ShowPage(Step3); });
    Layout->addWidget(CreateButtons(Back, Next));
    return Page;
}

QWidget *TDorRenameForm::CreateStep3Page()
{
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("Step3TabSheet"));
    auto *Layout = new QVBoxLayout(Page);
    Layout->addWidget(Title(QStringLiteral("Step 3. リネームを実行します")));
    RenameStatusLabel = Text(QString());
    RenameStatusLabel->setObjectName(QStringLiteral("RenameStatusLabel"));
    QFont StatusFont = RenameStatusLabel->font();
    StatusFont.setBold(true);
    RenameStatusLabel->setFont(StatusFont);
    Layout->addWidget(RenameStatusLabel);

    auto *ResultModel = new TColumnMapModel(
        &FWizard.cdsRename(),
        {
            {QStringLiteral("#"), TKind::Value, TRenameTable::LineNo},
            {QStringLiteral("元のファイル名"), TKind::Value, TRenameTable::FileName},
            {TColumnMapModel::ArrowText(), TKind::Arrow},
            {QString(), TKind::Mark, TRenameTable::OkNg},
            {QStringLiteral("新しいファイル名"), TKind::Value, TRenameTable::NewFileName},
        },
        this);
    cxGrid3 = CreateGrid(QStringLiteral("cxGrid3"), ResultModel, Page);
    connect(ResultModel, &QAbstractItemModel::modelReset, cxGrid3, [this] { FitColumns(cxGrid3); });
    Layout->addWidget(cxGrid3, 1);

    QPushButton *Back = CreateButton(QStringLiteral("戻る"), QStringLiteral("BackToStep2Button"));
    connect(Back, &QPushButton::clicked, this, [this] { ShowPage(Step2); });
    OKButton = CreateButton(QStringLiteral("実行"), QStringLiteral("OKButton"));
    connect(OKButton, &QPushButton::clicked, this, &TDorRenameForm::OKButtonClick);
    Layout->addWidget(CreateButtons(Back, OKButton));
    return Page;
}

void TDorRenameForm::ShowPage(TPage Page)
{
    PageControl->setCurrentIndex(Page);
    if (Page == Step2)
        Step2TabSheetShow();
}

void TDorRenameForm::WizardChanged()
{
    ToUpperCheckBox->setVisible(FWizard.ToUpperVisible());
    for (int Slot = 1; Slot <= TRenameWizard::SlotCount; ++Slot) {
        QCheckBox *Box = FieldCheckBoxes[Slot - 1];
        const QSignalBlocker Blocker(Box);
        Box->setText(FWizard.SlotCaption(Slot));
        Box->setChecked(FWizard.SlotChecked(Slot));
        FieldFrames[Slot - 1]->setVisible(FWizard.SlotVisible(Slot));
        FieldOrderTable->setColumnHidden(Slot - 1, !FWizard.FieldColumnVisible(Slot));
    }
    for (int Delimiter = 1; Delimiter <= TRenameWizard::DelimiterCount; ++Delimiter) {
        QCheckBox *Box = DelimiterCheckBoxes[Delimiter - 1];
        const QSignalBlocker Blocker(Box);
        Box->setChecked(FWizard.DelimiterChecked(Delimiter));
        DelimiterFrames[Delimiter - 1]->setVisible(FWizard.DelimiterVisible(Delimiter));
    }
    RenameStatusLabel->setText(FWizard.StatusText());
    RenameStatusLabel->setStyleSheet(FWizard.ExecuteEnabled() ? QString()
                                                              : QStringLiteral("color: #c00000;"));
    OKButton->setEnabled(FWizard.ExecuteEnabled());
}

void TDorRenameForm::AnalyzeCheckBoxClick()
{
    TSplitOptions Options;
    Options.UnderScore = SplitByUnserScoreCheckBox->isChecked();
    Options.Hyphen = SplitByHyphenCheckBox->isChecked();
    Options.Ten = SplitByTenCheckBox->isChecked();
    Options.ZenHanBorder = SplitByZenHanBorderCheckBox->isChecked();
    Options.KanaNormalize = KanaNormalizeCheckBox->isChecked();
    // A choice the user cannot see is no choice.
    Options.ToUpper = !ToUpperCheckBox->isHidden() && ToUpperCheckBox->isChecked();
    FWizard.SetSplitOptions(Options);
}

void TDorRenameForm::Field1CheckBoxPropertiesChange()
{
    for (int Slot = 1; Slot <= TRenameWizard::SlotCount; ++Slot) {
        if (FWizard.SlotChecked(Slot) != FieldCheckBoxes[Slot - 1]->isChecked())
            FWizard.SetSlotChecked(Slot, FieldCheckBoxes[Slot - 1]->isChecked());
    }
    for (int Delimiter = 1; Delimiter <= TRenameWizard::DelimiterCount; ++Delimiter) {
        if (FWizard.DelimiterChecked(Delimiter) != DelimiterCheckBoxes[Delimiter - 1]->isChecked())
            FWizard.SetDelimiterChecked(Delimiter, DelimiterCheckBoxes[Delimiter - 1]->isChecked());
    }
}

void TDorRenameForm::cxGridDBTableView1ColumnPosChanged()
{
    const QHeaderView *Header = FieldOrderTable->horizontalHeader();
    QList<int> Order;
    for (int Visual = 0; Visual < Header->count(); ++Visual) {
        const int Logical = Header->logicalIndex(Visual);
        if (!Header->isSectionHidden(Logical))
            Order.append(Logical + 1);
    }
    FWizard.FieldColumnsMoved(Order);
}

void TDorRenameForm::Step2TabSheetShow()
{
    FWizard.UpdateFieldSlots();
}

void TDorRenameForm::mnuOpenXlsClick()
{
    const TViewSheet Sheet = ViewSheet(*Grid);
    ExportToXls(Caption(), Sheet.Captions, Sheet.Rows, this);
}

void TDorRenameForm::mnuPasteClick()
{
    QString Message;
    try {
        Message = FWizard.PasteText(QGuiApplication::clipboard()->text());
    } catch (...) {
        ShowException(std::current_exception(), this);
        return;
    }
    if (!Message.isEmpty())
        QMessageBox::information(this, Caption(), Message);
    else
        FitColumns(Grid);
}

void TDorRenameForm::OKButtonClick()
{
    if (!FWizard.ExecuteEnabled())
        return;
    const TRenameResults Results = FWizard.Execute();
    QStringList Failures;
    QStringList Paths;
    for (const TRenameResult &Result : Results) {
        if (Result.Outcome != TRenameResult::TOutcome::Failed)
            continue;
        Failures << QStringLiteral("%1 ⇒ %2\n    %3")
                        .arg(FileNameParts::FileName(Result.PathName), Result.NewFileName, Result.Reason);
        Paths << Result.PathName;
    }
    if (!Failures.isEmpty()) {
        QMessageBox Box(QMessageBox::Warning, Caption(),
                        QStringLiteral("次のファイルは名前を変更できませんでした。"), QMessageBox::Ok, this);
        Box.setInformativeText(Failures.join(u'\n'));
        // Names alone can repeat across folders; the full paths tell them apart.
        Box.setDetailedText(Paths.join(u'\n'));
        Box.exec();
    }
    accept();
}
