#pragma once

#include "TGridOrder.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QTimer>

class TFileTable;

// The grid's rows as a tree: group rows at each grouped level, the file list's rows
// below the last. Follows the file list model: rows that a walk appends are merged in at
// most once per update interval, and views keep their selection, current row and
// expanded groups across every re-sort and merge.
class TGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using SortKey = TGridColumns::SortKey;

    enum Role {
        IsGroupRole = Qt::UserRole + 1,
        IsFolderRole,
        TableRowRole,
        ExactPathRole, // QByteArray, native
        GroupCountRole,
    };

    TGridModel(const TFileTable &table, QAbstractItemModel *source, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setSorting(const QList<SortKey> &sorting);
    void setGrouping(const QList<SortKey> &grouping);
    const QList<SortKey> &sorting() const { return m_order.sorting(); }
    const QList<SortKey> &grouping() const { return m_order.grouping(); }
    void setHideFolderRows(bool hide);
    bool hideFolderRows() const { return m_order.hideFolderRows(); }

    // Rows appended to the list are shown at most this often (milliseconds).
    void setUpdateInterval(int ms) { m_interval = ms; }
    // Takes in the rows appended since the last update now.
    void flush();

    const TGridOrder &order() const { return m_order; }
    bool isGroup(const QModelIndex &index) const;
    // The group of a group row; -1 for a data row.
    int groupOf(const QModelIndex &index) const;
    // The table row of a data row; -1 for a group row.
    int tableRow(const QModelIndex &index) const;
    // Where a data row stands in the order of all rows (groups expanded); -1 for a group.
    int position(const QModelIndex &index) const;
    QModelIndex indexOfGroup(int group, int column = 0) const;
    QModelIndex indexOfPosition(int position, int column = 0) const;

    // The cell as the grid shows it, and as its own type (a number for the numeric
    // columns, the size column in KB).
    QString displayText(int tableRow, int column) const;
    QVariant value(int tableRow, int column) const;
    // "拡張子 : txt (1,234件)"
    QString groupText(int group) const;
    int groupRowCount(int group) const;

    // The rows for an export, groups expanded: a data row gives the values of `columns`, a
    // group row its text in the first cell. With `selected` (by position) only the selected
    // data rows and the groups that hold them.
    QList<QVariantList> exportRows(const QList<int> &columns, const std::vector<bool> &selected = {}) const;

    // "###,###件"
    static QString CountText(int count);
    // ",0.KB ;-,0.KB "
    static QString SizeKBText(qint64 kb);

Q_SIGNALS:
    // The rows appended by a walk are in the view.
    void rowsMerged();

private:
    static constexpr quintptr GroupBit = quintptr(1) << (sizeof(quintptr) * 8 - 1);

    void sourceRowsInserted();
    void rebuilt(int seenBefore);
    void sourceAboutToReset();
    void sourceReset();
    // Runs `change` as one layout change, keeping persistent indexes on their rows.
    template <typename F> void relayout(F change);
    int parentGroupOf(const QModelIndex &index) const;
    int childBase(int parentGroup) const; // the first group number below a parent
    bool isLeafLevel(int group) const;

    const TFileTable &m_table;
    TGridOrder m_order;
    QTimer m_updateTimer;
    QElapsedTimer m_sinceUpdate;
    int m_interval = 100;
};
