/*
 * Assembles the result grid from a group-by box over a tree view with a custom header, all on one
 * model over the file list's table, and turns header and box gestures into sorting, grouping and
 * visibility changes. Sorting and grouping live in the model; SetSorting and SetGrouping pass them
 * on to the header and the box, and applyVisibility hides a column while it is unwanted or
 * grouped. Widths are fitted step by step: FitColumns samples only the rows seen since the last
 * fit and measures them with cached character widths, and rowsMerged triggers one more fit after
 * each fit request.
 */
#include "TFileGrid.h"

#include "TGridHeader.h"
#include "TGridView.h"
#include "TGroupByBox.h"
#include "TTextWidths.h"
#include "commands/TransferItems.h"
#include "filelist/TFileListModel.h"
#include "filelist/TdmFileList.h"
#include "grid/TGridModel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

using C = TGridColumns::Column;

// Columns are fitted to at most this many rows, spread over the rows in question.
constexpr int FitSample = 1000;
constexpr int CellPadding = 8;
constexpr int SortArrowRoom = 20;
constexpr int PictureRoom = 20; // the folder picture of the folder and level headers
// The name and folder columns: a long name or path is cut (its cell's tooltip shows it
// whole) rather than pushing the other columns out of view.
constexpr int TextColumnMax = 300;
constexpr int NamePictureRoom = 18;
constexpr int DefaultWidth = 64;

// Picks rows from from to to-1, spaced by count / FitSample and always ending on the last one: for
// 0 to 2500 the step is 2, giving 0, 2, …, 2498 and then 2499. An empty or reversed range gives no
// rows.
std::vector<int> sampleRows(int from, int to)
{
    std::vector<int> rows;
    const int count = to - from;
    if (count <= 0)
        return rows;
    const int step = std::max(1, count / FitSample);
    for (int row = from; row < to; row += step)
        rows.push_back(row);
    if (rows.back() != to - 1)
        rows.push_back(to - 1);
    return rows;
}

} // namespace

TFileGrid::TFileGrid(TdmFileList *fileList, QWidget *parent)
    : QWidget(parent),
      m_fileList(fileList),
      m_model(new TGridModel(fileList->cdsFiles(), fileList->dSrc(), this)),
      m_groupBox(new TGroupByBox(this)),
      m_header(new TGridHeader(this)),
      m_view(new TGridView(m_model, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_view);

    m_view->setHeader(m_header);
    m_header->setSectionsClickable(true); // the view turns this off with its own sorting
    // The sizing edge fits by our rules, not the view's.
    disconnect(m_header, SIGNAL(sectionHandleDoubleClicked(int)), m_view, SLOT(resizeColumnToContents(int)));
    // Double-clicking a sizing edge refits that column over all rows; the name column's edge also
    // tells listeners.
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) {
        FitColumn(column);
        if (column == C::FileName)
            Q_EMIT FileNameEdgeDoubleClicked();
    });
    // Resizing cannot take a column below its MinWidth; a size of 0, as a hidden section reports,
    // is left alone.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        const int least = TGridColumns::info(column).MinWidth;
        if (size > 0 && size < least)
            m_header->resizeSection(column, least);
    });
    connect(m_header, &TGridHeader::sortClicked, this, &TFileGrid::sortClicked);
    connect(m_header, &TGridHeader::ungroupDropped, this, &TFileGrid::ungroupDropped);
    connect(m_header, &TGridHeader::columnVisibilityChosen, this, &TFileGrid::SetColumnVisible);
    connect(m_header, &TGridHeader::groupChosen, this,
            [this](int column) { groupDropped(column, int(Grouping().size())); });
    connect(m_header, &TGridHeader::ungroupAllChosen, this, &TFileGrid::ungroupAll);
    connect(m_groupBox, &TGroupByBox::groupDropped, this, &TFileGrid::groupDropped);
    connect(m_groupBox, &TGroupByBox::directionClicked, this, &TFileGrid::groupDirectionClicked);

    connect(m_view, &TGridView::rowDoubleClicked, this, &TFileGrid::RowDoubleClicked);
    connect(m_view, &TGridView::deleteKeyPressed, this, &TFileGrid::DeleteRequested);
    connect(m_view, &TGridView::contextMenuRequested, this, [this](const QPoint &pos) {
        const QList<QByteArray> paths = GetSelectedPaths();
        if (!paths.isEmpty())
            Q_EMIT ContextMenuRequested(paths, pos);
    });
    connect(m_view, &TGridView::filesDropped, this, &TFileGrid::showDroppedFiles);
    connect(m_view, &TGridView::itemsDroppedOnFolder, this,
            [this](const QList<QByteArray> &paths, const QByteArray &folder, Qt::KeyboardModifiers modifiers,
                   const QPoint &globalPos) {
                // A drop on a folder row runs the transfer with the grid as owner; only the items
                // actually made are announced.
                const QList<QByteArray> made = DropItems(paths, modifiers, globalPos, folder, this);
                if (!made.isEmpty())
                    Q_EMIT ItemsTransferred(made);
            });
    // Works with m_fitOnMerge, which FitColumns sets: each fit request brings one more fit at the
    // model's next merge, so the rows that merge shows get measured, and the flag is then cleared.
    connect(m_model, &TGridModel::rowsMerged, this, [this] {
        if (m_fitOnMerge)
            FitColumns();
        m_fitOnMerge = false;
    });

    // Each column starts from its table defaults: wanted visibility, width (DefaultWidth when none
    // is given), then hidden or shown to match.
    for (int column = 0; column < C::Count; ++column) {
        const TGridColumns::Info &info = TGridColumns::info(column);
        m_wanted[size_t(column)] = info.Visible;
        m_header->resizeSection(column, info.Width > 0 ? info.Width : DefaultWidth);
        applyVisibility(column);
    }
    // The default order is folder, then name, then the nine folder-level columns, all ascending.
    QList<SortKey> sorting = {{C::FolderName, true}, {C::FileName, true}};
    for (int column = C::Folder1; column <= C::Folder9; ++column)
        sorting.append({column, true});
    SetSorting(sorting);
}

TFileGrid::~TFileGrid() = default;

// ---------------------------------------------------------------------------------------
// Columns

bool TFileGrid::IsColumnVisible(int column) const
{
    return !m_header->isSectionHidden(column);
}

// A column is hidden while it is unwanted or is a grouping level; setColumnHidden is called only
// when that differs from the header's current state.
void TFileGrid::applyVisibility(int column)
{
    const QList<SortKey> &grouping = m_model->grouping();
    const bool grouped = std::any_of(grouping.begin(), grouping.end(),
                                     [column](const SortKey &key) { return key.Column == column; });
    const bool hidden = !m_wanted[size_t(column)] || grouped;
    if (m_header->isSectionHidden(column) != hidden)
        m_view->setColumnHidden(column, hidden);
}

void TFileGrid::SetColumnVisible(int column, bool visible)
{
    // A column that is not Offered can be hidden but never shown.
    if (!TGridColumns::info(column).Offered && visible)
        return;
    m_wanted[size_t(column)] = visible;
    applyVisibility(column);
}

void TFileGrid::HideSplitColumns()
{
    for (int column = 0; column < C::Count; ++column) {
        if (TGridColumns::info(column).Split)
            SetColumnVisible(column, false);
    }
}

// Puts the name key first and, when the result has folder levels, the folder key ahead of it,
// showing that column; the user's other keys follow in their order. It then shows at most nine
// folder-level and five field columns as the flags ask: a MaxFolderIndex of 2 shows Folder1 to
// Folder3.
void TFileGrid::UpdateGridColumns(bool showSplitFolder, bool showSplitFields)
{
    const QorSearchResult *result = m_fileList->SearchResult();
    QList<SortKey> sorting = Sorting();
    const bool levels = result->MaxFolderIndex() >= 0;
    sorting.removeIf([levels](const SortKey &key) {
        return key.Column == C::FileName || (levels && key.Column == C::FolderName);
    });
    sorting.prepend({C::FileName, true});
    if (levels) {
        SetColumnVisible(C::FolderName, true);
        sorting.prepend({C::FolderName, true});
    }
    SetSorting(sorting);

    if (showSplitFolder) {
        for (int i = 0; i <= std::min(result->MaxFolderIndex(), 8); ++i)
            SetColumnVisible(C::Folder1 + i, true);
    }
    if (showSplitFields) {
        for (int i = 0; i <= std::min(result->MaxFieldIndex(), 4); ++i)
            SetColumnVisible(C::Field1 + i, true);
    }
    m_model->setHideFolderRows(!m_fileList->Context()->IncludeFolders());
}

// ---------------------------------------------------------------------------------------
// Widths

int TFileGrid::headerWidth(int column) const
{
    return m_headerWidths[size_t(column)];
}

// Text layout is slow next to a walk's step: widths come from per-character widths, and
// the captions are measured once per font.
void TFileGrid::prepareMeasuring()
{
    // Rebuilt only when either font has changed, since TTextWidths is built for one font.
    if (m_widths && m_view->font() == m_widthsFont && m_header->font() == m_headerFont)
        return;
    m_widthsFont = m_view->font();
    m_headerFont = m_header->font();
    m_widths = std::make_unique<TTextWidths>(m_widthsFont);
    const QFontMetrics metrics(m_headerFont);
    // Caption widths include padding and room for the sort arrow; split columns before the field
    // columns also get room for their folder picture.
    for (int column = 0; column < C::Count; ++column)
        m_headerWidths[size_t(column)] = metrics.horizontalAdvance(TGridColumns::caption(column)) + CellPadding + SortArrowRoom
                                         + (TGridColumns::info(column).Split && column < C::Field1 ? PictureRoom : 0);
}

// Returns the widest display text among the given rows for one column; for a column derived from
// the folder, a run of rows with the same FolderIndex is measured once.
int TFileGrid::contentWidth(int column, const std::vector<int> &rows)
{
    const TFileTable &table = m_fileList->cdsFiles();
    const bool byFolder = TFileTable::derivesFromFolder(TGridColumns::info(column).Field);
    int widest = 0;
    quint32 lastFolder = ~0u;
    for (int row : rows) {
        // Rows of one folder share these texts: each folder is measured once.
        if (byFolder) {
            if (table.row(row).FolderIndex == lastFolder)
                continue;
            lastFolder = table.row(row).FolderIndex;
        }
        widest = std::max(widest, m_widths->width(m_model->displayText(row, column)));
    }
    return widest;
}

void TFileGrid::applyFit(int column)
{
    // Takes the larger of the caption and the content plus padding. The name column is capped at
    // TextColumnMax and then given picture room, so it can reach 318; folder columns are capped at
    // TextColumnMax; MinWidth is a floor for every column.
    int width = std::max(headerWidth(column), m_content[size_t(column)] + CellPadding);
    if (column == C::FileName)
        width = std::min(width, TextColumnMax) + NamePictureRoom;
    else if (column == C::FolderName || (column >= C::Folder1 && column <= C::Folder9))
        width = std::min(width, TextColumnMax);
    width = std::max(width, TGridColumns::info(column).MinWidth);
    // A resize repaints the rows: only a width that changed is set, so that steps of a
    // walk that find nothing wider cost no paint.
    const int current = m_header->isSectionHidden(column) ? m_fitted[size_t(column)] : m_header->sectionSize(column);
    if (current != width)
        m_header->resizeSection(column, width);
    m_fitted[size_t(column)] = width;
}

// Only the rows shown since the last fit are measured, so a walk's steps cost what they
// add; rows the grid holds back until its next update are measured when they show.
void TFileGrid::FitColumns()
{
    m_fitOnMerge = true;
    const int rows = m_model->order().seenRows();
    // Fewer seen rows than were measured means the earlier measurements no longer match the rows,
    // so the content widths and the count start again from zero.
    if (rows < m_measuredRows) {
        m_content.fill(0);
        m_measuredRows = 0;
    }
    prepareMeasuring();
    // With 500 rows measured before and 1700 seen now, rows 500 to 1699 are sampled with a step of
    // 1, which is 1200 rows.
    const std::vector<int> sample = sampleRows(m_measuredRows, rows);
    m_measuredRows = rows;
    for (int column = 0; column < C::Count; ++column) {
        if (!TGridColumns::info(column).Offered || column == C::ContentType) // never written
            continue;
        // Content width only grows until the restart above, so a column does not narrow as more
        // rows show.
        m_content[size_t(column)] = std::max(m_content[size_t(column)], contentWidth(column, sample));
        applyFit(column);
    }
}

void TFileGrid::FitColumn(int column)
{
    prepareMeasuring();
    // Unlike FitColumns, this samples the whole table afresh and replaces the column's content
    // width, so it can also narrow the column.
    m_content[size_t(column)] = contentWidth(column, sampleRows(0, m_fileList->cdsFiles().rowCount()));
    applyFit(column);
}

// ---------------------------------------------------------------------------------------
// Sorting and grouping

QList<TGridColumns::SortKey> TFileGrid::Sorting() const
{
    return m_model->sorting();
}

QList<TGridColumns::SortKey> TFileGrid::Grouping() const
{
    return m_model->grouping();
}

bool TFileGrid::IsGrouped() const
{
    return !Grouping().isEmpty();
}

void TFileGrid::SetSorting(const QList<SortKey> &sorting)
{
    // The header shows the grouping keys followed by the sorting keys.
    m_model->setSorting(sorting);
    QList<SortKey> shown = Grouping();
    shown.append(sorting);
    m_header->setSortKeys(shown);
}

void TFileGrid::SetGrouping(const QList<SortKey> &grouping)
{
    const QList<SortKey> before = Grouping();
    // An unchanged grouping returns early, so no relayout and no signal follow.
    if (grouping == before)
        return;
    m_model->setGrouping(grouping);
    m_groupBox->setGrouping(grouping);
    // Both old and new levels are checked again: a column that left the grouping may reappear, and
    // one that joined is hidden.
    for (const SortKey &key : before + grouping)
        applyVisibility(key.Column);
    SetSorting(Sorting());
    m_header->setGrouped(IsGrouped());
    Q_EMIT GroupingChanged(IsGrouped());
}

void TFileGrid::sortClicked(int column, bool add, bool remove)
{
    // remove drops the column's key; add flips an existing key or appends it ascending; a plain
    // click replaces every key. With [Name asc], clicking Name gives [Name desc] and clicking Size
    // gives [Size asc].
    QList<SortKey> sorting = Sorting();
    const auto at = std::find_if(sorting.begin(), sorting.end(),
                                 [column](const SortKey &key) { return key.Column == column; });
    const bool sorted = at != sorting.end();
    if (remove) {
        if (sorted)
            sorting.erase(at);
    } else if (add) {
        if (sorted)
            at->Ascending = !at->Ascending;
        else
            sorting.append({column, true});
    } else {
        // A plain click sorts by this column alone; on the first sort column it turns the order round.
        const bool ascending = !(sorted && at == sorting.begin() && at->Ascending);
        sorting = {{column, ascending}};
    }
    SetSorting(sorting);
}

void TFileGrid::groupDropped(int column, int level)
{
    // Moves an existing level to the target level or inserts a new one there; a column already
    // sorted keeps its direction when grouped. Moving A from 0 to 2 in [A,B,C] removes A, lowers
    // the target to 1 and gives [B,A,C].
    QList<SortKey> grouping = Grouping();
    const qsizetype was = std::find_if(grouping.begin(), grouping.end(),
                                       [column](const SortKey &key) { return key.Column == column; })
                          - grouping.begin();
    SortKey key{column, true};
    if (was < grouping.size()) {
        key = grouping[was];
        grouping.removeAt(was);
        if (was < level)
            --level;
    } else {
        for (const SortKey &sortKey : Sorting()) {
            if (sortKey.Column == column)
                key.Ascending = sortKey.Ascending;
        }
    }
    grouping.insert(std::clamp<qsizetype>(level, 0, grouping.size()), key);
    SetGrouping(grouping);
}

void TFileGrid::ungroupDropped(int column, int visualIndex)
{
    // The column is wanted shown again and then moved to where it was dropped; moving it
    // rightwards takes one off the index, since the section leaves its old place first.
    QList<SortKey> grouping = Grouping();
    grouping.removeIf([column](const SortKey &key) { return key.Column == column; });
    m_wanted[size_t(column)] = true;
    SetGrouping(grouping);
    const int from = m_header->visualIndex(column);
    m_header->moveSection(from, from < visualIndex ? visualIndex - 1 : visualIndex);
}

void TFileGrid::ungroupAll()
{
    // The columns come back where they stood before.
    for (const SortKey &key : Grouping())
        m_wanted[size_t(key.Column)] = true;
    SetGrouping({});
}

void TFileGrid::groupDirectionClicked(int column)
{
    QList<SortKey> grouping = Grouping();
    for (SortKey &key : grouping) {
        if (key.Column == column)
            key.Ascending = !key.Ascending;
    }
    SetGrouping(grouping);
}

void TFileGrid::CollapseAll()
{
    m_view->collapseAll();
}

void TFileGrid::ExpandAll()
{
    m_view->expandAll();
}

// ---------------------------------------------------------------------------------------
// Rows

void TFileGrid::FocusFirstRow()
{
    // Focus moves to the view even when the model is empty and no row can be made current.
    m_view->setFocus();
    const QModelIndex first = m_model->index(0, 0);
    if (first.isValid())
        m_view->setCurrentIndex(first);
}

void TFileGrid::OpenCurrent()
{
    m_view->openCurrent();
}

void TFileGrid::SelectAll()
{
    m_view->selectAll();
}

QList<QByteArray> TFileGrid::GetSelectedPaths() const
{
    return m_view->selectedPaths();
}

TFileGrid::TExport TFileGrid::ExportTable(bool selectedOnly) const
{
    // Exports the shown columns in their visual order, with their captions; an empty position
    // vector is passed when all rows are wanted.
    TExport result;
    QList<int> columns;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(column)) {
            columns.append(column);
            result.Header.append(TGridColumns::caption(column));
        }
    }
    result.Rows = m_model->exportRows(columns, selectedOnly ? m_view->selectedPositions() : std::vector<bool>());
    return result;
}

void TFileGrid::showDroppedFiles(const QList<QByteArray> &paths)
{
    QStringList lines;
    for (const QByteArray &path : paths)
        lines.append(QFile::decodeName(path));
    // The box is opened non-modal and deletes itself on close, so FilesDropped is emitted at once,
    // without waiting for the user.
    auto *box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(),
                                lines.join(QLatin1Char('\n')), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    Q_EMIT FilesDropped(paths);
}

void TFileGrid::ShowScanStatus(const QString &scanFolder, QLabel *statusText, QLabel *scanStatusLabel)
{
    statusText->setText(QStringLiteral("スキャン中: ") + scanFolder);
    const QorSearchResult *result = m_fileList->SearchResult();
    // The keyword part appears only when there is a keyword and the folder count only when it is
    // positive; the found count is always shown.
    QString text;
    if (!m_fileList->Context()->Keyword().isEmpty())
        text += m_fileList->Context()->Keyword() + QStringLiteral(" で検索の結果: ");
    if (result->ScannedFolderCount() > 0)
        text += QString::number(result->ScannedFolderCount()) + QStringLiteral(" フォルダ中に ");
    text += QString::number(result->FoundCount()) + QStringLiteral(" ファイルが見つかりました");
    scanStatusLabel->setText(text);
}
