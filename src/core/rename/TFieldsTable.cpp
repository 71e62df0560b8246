/*
 * Serves the field table's rows to Qt views as a flat table model: columns map onto the members of
 * TFieldsRow, and the five last ones index its Fields array. The wizard changes rows in only two
 * ways: SetRows swaps in a whole new list and resets the model, and SetFields rewrites one row's
 * fields.
 */
#include "rename/TFieldsTable.h"

TFieldsTable::TFieldsTable(QObject *Parent) : QAbstractTableModel(Parent) {}

QString TFieldsTable::FieldName(int Column)
{
    switch (Column) {
    case LineNo:
        return QStringLiteral("LineNo");
    case PathName:
        return QStringLiteral("PathName");
    case FileName:
        return QStringLiteral("FileName");
    default:
        // Columns from Field1 on are numbered from one: column 3 gives "Field1" and column 7 gives
        // "Field5".
        return QStringLiteral("Field%1").arg(Column - Field1 + 1);
    }
}

int TFieldsTable::rowCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : RecordCount();
}

int TFieldsTable::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TFieldsTable::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole))
        return {};
    const TFieldsRow &Value = FRows.at(Index.row());
    switch (Index.column()) {
    case LineNo:
        return Value.LineNo;
    case PathName:
        return Value.PathName;
    case FileName:
        return Value.FileName;
    default:
        // Columns Field1 to Field5 read Fields[0] to Fields[4].
        return Value.Fields.at(Index.column() - Field1);
    }
}

QVariant TFieldsTable::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0
        && Section < ColumnCount)
        return FieldName(Section);
    return QAbstractTableModel::headerData(Section, Orientation, Role);
}

void TFieldsTable::Clear()
{
    SetRows({});
}

void TFieldsTable::SetRows(QList<TFieldsRow> Rows)
{
    beginResetModel();
    FRows = std::move(Rows);
    endResetModel();
}

void TFieldsTable::SetFields(int Row, const std::array<QString, TFieldsRow::FieldCount> &Fields)
{
    FRows[Row].Fields = Fields;
    // Only the five field cells of the row are reported as changed, since LineNo and the paths
    // keep their values.
    Q_EMIT dataChanged(index(Row, Field1), index(Row, Field5));
}
