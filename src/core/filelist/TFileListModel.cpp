/*
 * Shows a TFileTable to Qt views while reporting only m_shownRows, the rows the views have been
 * told of. TableAppended and TableCleared come from the table's owner; while controls are disabled
 * they are only recorded, and catchUp later turns the gap between the table and the shown count
 * into one insertion or one reset.
 */
#include "TFileListModel.h"

#include "TFileTable.h"

TFileListModel::TFileListModel(const TFileTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_shownRows(table.rowCount())
{
}

int TFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

int TFileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TFileTable::ColumnCount;
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    // After a clear with notifications held back, the table can be shorter than the rows the views
    // still see.
    if (!index.isValid() || index.row() >= m_table.rowCount()) // emptied, reset pending
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_table.value(index.row(), index.column());
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= TFileTable::ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return TFileTable::columnName(section);
}

void TFileListModel::DisableControls()
{
    ++m_disabled;
}

void TFileListModel::EnableControls()
{
    // An extra enable at zero is ignored; nested disables need as many enables.
    if (m_disabled > 0 && --m_disabled == 0)
        catchUp();
}

void TFileListModel::TableAppended()
{
    if (!ControlsDisabled())
        catchUp();
}

void TFileListModel::TableCleared()
{
    m_resetPending = true;
    if (!ControlsDisabled())
        catchUp();
}

void TFileListModel::catchUp()
{
    if (m_resetPending) {
        // A reset also covers any rows appended since the clear.
        beginResetModel();
        m_resetPending = false;
        m_shownRows = m_table.rowCount();
        endResetModel();
        return;
    }
    const int rows = m_table.rowCount();
    if (rows > m_shownRows) {
        beginInsertRows({}, m_shownRows, rows - 1);
        m_shownRows = rows;
        endInsertRows();
    }
}
