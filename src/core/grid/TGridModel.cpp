/*
 * Presents the file table to Qt views as a tree of optional group rows over data rows, in the
 * sorted order that m_order keeps. Each index's internalId holds its parent group + 1, and
 * GroupBit marks indexes that are groups themselves; index, parent, rowCount and the helpers
 * convert between that form, group numbers and positions in m_order.rows(). Inserts in the source
 * model are batched through a single-shot timer and m_sinceUpdate, so merges run at most once per
 * m_interval, except for the first rows of a listing. A change of sort or a merge is a layout
 * change that keeps persistent indexes on their table rows, while a change of grouping, folder
 * hiding or the source resets the model.
 */
#include "TGridModel.h"

#include "filelist/TFileTable.h"

namespace {

using C = TGridColumns::Column;

QString groupedThousands(quint64 value)
{
    // Inserts a comma every three digits from the right: for 1234567, at 4 gives 1234,567 and at 1
    // gives 1,234,567; at stays above 0, so there is never a leading comma.
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace

TGridModel::TGridModel(const TFileTable &table, QAbstractItemModel *source, QObject *parent)
    : QAbstractItemModel(parent), m_table(table), m_order(table)
{
    // A single-shot timer delays merges of inserted rows; the source model is used only for its
    // insert and reset signals, and cells are read from the table directly.
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &TGridModel::flush);
    connect(source, &QAbstractItemModel::rowsInserted, this, &TGridModel::sourceRowsInserted);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &TGridModel::sourceAboutToReset);
    connect(source, &QAbstractItemModel::modelReset, this, &TGridModel::sourceReset);
    // Builds the order from the rows already in the table.
    m_order.rebuild();
}

// ---------------------------------------------------------------------------------------
// The tree

int TGridModel::childBase(int parentGroup) const
{
    // Children of one parent lie together from its FirstChild, and top-level groups start at 0.
    return parentGroup < 0 ? 0 : m_order.groups()[size_t(parentGroup)].FirstChild;
}

bool TGridModel::isLeafLevel(int group) const
{
    // Groups on the last level hold data rows, while the others hold groups.
    return m_order.groups()[size_t(group)].Level == m_order.groupLevels() - 1;
}

int TGridModel::parentGroupOf(const QModelIndex &index) const
{
    // internalId keeps the parent group + 1, so 0 means the top level and GroupBit | 3 gives group
    // 2.
    return int(index.internalId() & ~GroupBit) - 1;
}

bool TGridModel::isGroup(const QModelIndex &index) const
{
    return index.isValid() && (index.internalId() & GroupBit);
}

int TGridModel::groupOf(const QModelIndex &index) const
{
    // A group's number is its parent's first child plus its row.
    return isGroup(index) ? childBase(parentGroupOf(index)) + index.row() : -1;
}

int TGridModel::position(const QModelIndex &index) const
{
    if (!index.isValid() || isGroup(index))
        return -1;
    const int parent = parentGroupOf(index);
    // A data row's position in rows() is its leaf group's Begin plus its row; without grouping it
    // is the row itself.
    return (parent < 0 ? 0 : m_order.groups()[size_t(parent)].Begin) + index.row();
}

int TGridModel::tableRow(const QModelIndex &index) const
{
    const int at = position(index);
    return at < 0 ? -1 : m_order.rows()[size_t(at)];
}

QModelIndex TGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= C::Count || row >= rowCount(parent))
        return {};
    // With grouping, the top rows are groups with no parent; without it, they are data rows with
    // id 0.
    if (!parent.isValid())
        return createIndex(row, column, m_order.groupLevels() > 0 ? GroupBit : quintptr(0));
    const int group = groupOf(parent);
    const quintptr parentId = quintptr(group + 1);
    // Children of a leaf-level group are data rows, so their ids lack GroupBit.
    return createIndex(row, column, isLeafLevel(group) ? parentId : (parentId | GroupBit));
}

QModelIndex TGridModel::parent(const QModelIndex &child) const
{
    const int group = child.isValid() ? parentGroupOf(child) : -1;
    if (group < 0)
        return {};
    const int grandParent = m_order.groups()[size_t(group)].Parent;
    // Returns the parent group's own index, placed by its row among the grandparent's children.
    return createIndex(group - childBase(grandParent), 0, quintptr(grandParent + 1) | GroupBit);
}

int TGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_order.groupLevels() > 0 ? m_order.topGroupCount() : int(m_order.rows().size());
    // Only column 0 of a group row has children.
    if (parent.column() != 0 || !isGroup(parent))
        return 0;
    const TGridOrder::Group &group = m_order.groups()[size_t(groupOf(parent))];
    // A leaf group counts its data rows, and any other group counts its child groups.
    return isLeafLevel(groupOf(parent)) ? group.End - group.Begin : group.ChildCount;
}

int TGridModel::columnCount(const QModelIndex &) const
{
    return C::Count;
}

bool TGridModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex TGridModel::indexOfGroup(int group, int column) const
{
    const int parent = m_order.groups()[size_t(group)].Parent;
    return createIndex(group - childBase(parent), column, quintptr(parent + 1) | GroupBit);
}

QModelIndex TGridModel::indexOfPosition(int position, int column) const
{
    const int levels = m_order.groupLevels();
    // Finds the leaf-level group that holds the position; a position in no group gives an invalid
    // index.
    const int group = levels > 0 ? m_order.groupAt(levels - 1, position) : -1;
    if (levels > 0 && group < 0)
        return {};
    const int begin = group < 0 ? 0 : m_order.groups()[size_t(group)].Begin;
    return createIndex(position - begin, column, quintptr(group + 1));
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isGroup(index))
        flags |= Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    return flags;
}

// ---------------------------------------------------------------------------------------
// Cells

QString TGridModel::CountText(int count)
{
    // "#" shows no digit for a zero.
    return (count == 0 ? QString() : groupedThousands(quint64(count))) + QStringLiteral("件");
}

QString TGridModel::SizeKBText(qint64 kb)
{
    // Negating in unsigned arithmetic gives the magnitude even for the smallest qint64, so -1500
    // yields "-1,500KB" followed by a space.
    const QString digits = groupedThousands(kb < 0 ? 0 - quint64(kb) : quint64(kb));
    return (kb < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral("KB ");
}

QString TGridModel::displayText(int tableRow, int column) const
{
    if (tableRow < 0 || tableRow >= m_table.rowCount())
        return {};
    if (column == C::SizeKB) {
        const QVariant kb = m_table.value(tableRow, TFileTable::FileSizeKB);
        // A null KB value shows as an empty cell.
        return kb.isNull() ? QString() : SizeKBText(kb.toLongLong());
    }
    return m_table.text(tableRow, TGridColumns::info(column).Field);
}

QVariant TGridModel::value(int tableRow, int column) const
{
    if (tableRow < 0 || tableRow >= m_table.rowCount())
        return {};
    return m_table.value(tableRow, TGridColumns::info(column).Field);
}

int TGridModel::groupRowCount(int group) const
{
    const TGridOrder::Group &g = m_order.groups()[size_t(group)];
    return g.End - g.Begin;
}

QString TGridModel::groupText(int group) const
{
    const TGridOrder::Group &g = m_order.groups()[size_t(group)];
    const int column = m_order.grouping()[g.Level].Column;
    const int first = m_order.rows()[size_t(g.Begin)];
    // Builds "caption : text (count)" from the level's grouping column and the cell text of the
    // group's first row.
    return TGridColumns::caption(column) + QStringLiteral(" : ") + displayText(first, column)
           + QStringLiteral(" (") + CountText(g.End - g.Begin) + QLatin1Char(')');
}

QList<QVariantList> TGridModel::exportRows(const QList<int> &columns, const std::vector<bool> &selected) const
{
    QList<QVariantList> rows;
    const std::vector<int> &order = m_order.rows();
    // selected is indexed by position in rows(), and an empty vector selects every row.
    auto isSelected = [&](int at) { return selected.empty() || selected[size_t(at)]; };
    auto addData = [&](int begin, int end) {
        for (int at = begin; at < end; ++at) {
            if (!isSelected(at))
                continue;
            QVariantList cells;
            cells.reserve(columns.size());
            for (int column : columns) {
                const int row = order[size_t(at)];
                // The numeric columns export their values; the others export their shown text,
                // with empty text as a null cell.
                if (column == C::SizeKB || column == C::Size || column == C::IsFolder) {
                    cells.append(value(row, column));
                } else {
                    const QString text = displayText(row, column);
                    cells.append(text.isEmpty() ? QVariant() : QVariant(text));
                }
            }
            rows.append(cells);
        }
    };
    auto addGroups = [&](auto &self, int first, int count) -> void {
        for (int group = first; group < first + count; ++group) {
            const TGridOrder::Group &g = m_order.groups()[size_t(group)];
            bool any = selected.empty();
            // A group is written only when it holds a selected row, and its row carries the group
            // text in the first cell only.
            for (int at = g.Begin; !any && at < g.End; ++at)
                any = selected[size_t(at)];
            if (!any)
                continue;
            QVariantList cells(columns.size());
            if (!cells.isEmpty())
                cells[0] = groupText(group);
            rows.append(cells);
            if (isLeafLevel(group))
                addData(g.Begin, g.End);
            else
                self(self, g.FirstChild, g.ChildCount);
        }
    };
    if (m_order.groupLevels() == 0)
        addData(0, int(order.size()));
    else
        addGroups(addGroups, 0, m_order.topGroupCount());
    return rows;
}

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroup(index)) {
        const int group = groupOf(index);
        switch (role) {
        case Qt::DisplayRole:
            // Group rows show text in column 0 only.
            return index.column() == 0 ? QVariant(groupText(group)) : QVariant();
        case IsGroupRole:
            return true;
        case GroupCountRole:
            return groupRowCount(group);
        default:
            return {};
        }
    }
    const int row = tableRow(index);
    if (row >= m_table.rowCount()) // emptied; the reset is on its way
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, index.column());
    case Qt::EditRole:
        return value(row, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(TGridColumns::alignment(index.column()));
    case IsGroupRole:
        return false;
    case IsFolderRole:
        return bool(m_table.flags(row) & TFileTable::FlagIsFolder);
    case TableRowRole:
        return row;
    case ExactPathRole:
        return m_table.exactPath(row);
    default:
        return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= C::Count)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return TGridColumns::caption(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(TGridColumns::alignment(section));
    return {};
}

// ---------------------------------------------------------------------------------------
// Changes

template <typename F> void TGridModel::relayout(F change)
{
    Q_EMIT layoutAboutToBeChanged();
    struct Where
    {
        int TableRow; // the row, or a row of the group
        int Level;    // -1 for a data row
        int Column;
    };
    const QModelIndexList before = persistentIndexList();
    std::vector<Where> where;
    where.reserve(size_t(before.size()));
    // Each persistent index is recorded by table row before the change, because positions and
    // group numbers shift; a group is recorded by its first row and its level.
    for (const QModelIndex &index : before) {
        const int group = groupOf(index);
        if (group >= 0) {
            const TGridOrder::Group &g = m_order.groups()[size_t(group)];
            where.push_back({m_order.rows()[size_t(g.Begin)], g.Level, index.column()});
        } else {
            where.push_back({tableRow(index), -1, index.column()});
        }
    }
    change();
    // Many held rows (a large selection) are found through a table of positions.
    std::vector<int> positions;
    // With more than 64 held indexes, a table of positions is built in one pass over rows()
    // instead of calling positionOf for each index.
    if (where.size() > 64) {
        positions.assign(size_t(m_table.rowCount()), -1);
        for (size_t at = 0; at < m_order.rows().size(); ++at)
            positions[size_t(m_order.rows()[at])] = int(at);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const Where &w : where) {
        const int at = w.TableRow < 0 ? -1
                       : positions.empty() ? m_order.positionOf(w.TableRow)
                                           : (size_t(w.TableRow) < positions.size() ? positions[size_t(w.TableRow)] : -1);
        // Rows no longer in the order, and indexes that were invalid before, map to an invalid
        // index.
        if (at < 0) {
            after.append(QModelIndex());
        } else if (w.Level < 0) {
            after.append(indexOfPosition(at, w.Column));
        } else {
            // A group is found again as the group on its level that holds its recorded row's new
            // position.
            const int group = m_order.groupAt(w.Level, at);
            after.append(group < 0 ? QModelIndex() : indexOfGroup(group, w.Column));
        }
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void TGridModel::setSorting(const QList<SortKey> &sorting)
{
    if (sorting == m_order.sorting())
        return;
    // seenRows is noted before the rebuild, which may take in rows still waiting for the timer.
    const int seen = m_order.seenRows();
    // A new sort only moves rows, so a layout change with remapped persistent indexes keeps the
    // selection on its rows; grouping and folder hiding change the tree's shape and reset the
    // model instead.
    relayout([&] {
        m_order.setKeys(m_order.grouping(), sorting);
        m_order.rebuild();
    });
    rebuilt(seen);
}

void TGridModel::setGrouping(const QList<SortKey> &grouping)
{
    if (grouping == m_order.grouping())
        return;
    const int seen = m_order.seenRows();
    beginResetModel();
    m_order.setKeys(grouping, m_order.sorting());
    m_order.rebuild();
    endResetModel();
    rebuilt(seen);
}

void TGridModel::setHideFolderRows(bool hide)
{
    if (hide == m_order.hideFolderRows())
        return;
    const int seen = m_order.seenRows();
    beginResetModel();
    m_order.setHideFolderRows(hide);
    m_order.rebuild();
    endResetModel();
    rebuilt(seen);
}

// A rebuild during a walk takes in the rows waiting for the next update: they are shown.
void TGridModel::rebuilt(int seenBefore)
{
    // When nothing new was taken in, any pending merge stays scheduled.
    if (m_order.seenRows() <= seenBefore)
        return;
    // The waiting rows are already shown, so the timer stops and the interval restarts from now.
    m_updateTimer.stop();
    m_sinceUpdate.restart();
    Q_EMIT rowsMerged();
}

void TGridModel::flush()
{
    m_updateTimer.stop();
    // The order has already caught up, so there is nothing to merge.
    if (m_order.seenRows() == m_table.rowCount())
        return;
    m_sinceUpdate.restart();
    if (m_order.seenRows() > m_table.rowCount()) { // emptied behind our back
        // This is handled as a full reset that rebuilds from the table as it now stands.
        sourceAboutToReset();
        sourceReset();
        return;
    }
    // Merging inside relayout keeps the selection and current index on their rows.
    relayout([this] { m_order.merge(); });
    Q_EMIT rowsMerged();
}

void TGridModel::sourceRowsInserted()
{
    // A merge is already scheduled and will take in these rows too.
    if (m_updateTimer.isActive())
        return;
    // The first rows of a listing show at once.
    const qint64 waited = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : m_interval;
    if (waited >= m_interval)
        flush();
    else
        m_updateTimer.start(int(m_interval - waited));
}

void TGridModel::sourceAboutToReset()
{
    // The reset is paired with endResetModel in sourceReset.
    beginResetModel();
}

void TGridModel::sourceReset()
{
    m_updateTimer.stop();
    // The order is cleared and rebuilt between the begin and end of the reset, while views do not
    // read the model.
    m_order.clear();
    m_order.rebuild();
    endResetModel();
    // Invalidated so that the next listing's first rows show without waiting.
    m_sinceUpdate.invalidate();
}
