/*
 * Presents the rename table's rows to Qt views, one column per member of TRenameRow. Only
 * NewFileName can be edited: setData hands the text to SetNewFileName, which stores it as typed
 * and reports just that cell, so the OkNg marks stay as the wizard's last rebuild left them. The
 * whole table is replaced through SetRows, which resets the model.
 */
#include "rename/TRenameTable.h"

#include "rename/TRenameWizard.h"

TRenameTable::TRenameTable(QObject *Parent) : QAbstractTableModel(Parent) {}

QString TRenameTable::FieldName(int Column)
{
    static const char *const Names[ColumnCount] = {"LineNo", "PathName", "FileName",
                                                   "NewFileName", "Ext", "OkNg"};
    // Column must lie in 0 to 5; headerData checks the range before calling.
    return QString::fromLatin1(Names[Column]);
}

int TRenameTable::rowCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : RecordCount();
}

int TRenameTable::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TRenameTable::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid())
        return {};
    const TRenameRow &Value = FRows.at(Index.row());
    // The tooltip is checked before the role filter below, since the tooltip role is neither the
    // display nor the edit role. It shows only on a NewFileName cell whose new name starts with
    // "." while the old name does not.
    if (Role == Qt::ToolTipRole && Index.column() == NewFileName && Value.HidesFile())
        return TRenameWizard::HiddenNameText();
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return {};
    switch (Index.column()) {
    case LineNo:
        return Value.LineNo;
    case PathName:
        return Value.PathName;
    case FileName:
        return Value.FileName;
    case NewFileName:
        return Value.NewFileName;
    case Ext:
        return Value.Ext;
    default:
        return Value.OkNg;
    }
}

QVariant TRenameTable::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0
        && Section < ColumnCount)
        return FieldName(Section);
    return QAbstractTableModel::headerData(Section, Orientation, Role);
}

Qt::ItemFlags TRenameTable::flags(const QModelIndex &Index) const
{
    Qt::ItemFlags Flags = QAbstractTableModel::flags(Index);
    if (Index.isValid() && Index.column() == NewFileName)
        Flags |= Qt::ItemIsEditable;
    return Flags;
}

bool TRenameTable::setData(const QModelIndex &Index, const QVariant &Value, int Role)
{
    if (!Index.isValid() || Index.column() != NewFileName || Role != Qt::EditRole)
        return false;
    SetNewFileName(Index.row(), Value.toString());
    return true;
}

void TRenameTable::Clear()
{
    SetRows({});
}

void TRenameTable::SetRows(QList<TRenameRow> Rows)
{
    beginResetModel();
    FRows = std::move(Rows);
    endResetModel();
}

void TRenameTable::SetNewFileName(int Row, const QString &Name)
{
    FRows[Row].NewFileName = Name;
    const QModelIndex Cell = index(Row, NewFileName);
    Q_EMIT dataChanged(Cell, Cell);
}
