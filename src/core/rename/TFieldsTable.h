#pragma once

#include "rename/TFieldsRow.h"

#include <QAbstractTableModel>
#include <QList>

// The wizard's field table (cdsFields): one row per file of the wizard's list, in list
// order, so row r has LineNo r. Views read it through the table model; only the wizard
// writes it.
class TFieldsTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Columns in the table's field order.
    enum TColumn { LineNo, PathName, FileName, Field1, Field2, Field3, Field4, Field5, ColumnCount };

    explicit TFieldsTable(QObject *Parent = nullptr);

    // The field's name ("LineNo", "PathName", "FileName", "Field1" … "Field5").
    static QString FieldName(int Column);

    int RecordCount() const { return int(FRows.size()); }
    const TFieldsRow &Row(int Row) const { return FRows.at(Row); }
    // Field Index (1 … 5) of the row.
    const QString &Field(int Row, int Index) const { return FRows.at(Row).Fields.at(Index - 1); }

    // Display and edit roles give the value: LineNo as int, the others as text.
    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    // Horizontal headers give the field names.
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

    // Written by the wizard only.
    void Clear();
    void SetRows(QList<TFieldsRow> Rows);
    void SetFields(int Row, const std::array<QString, TFieldsRow::FieldCount> &Fields);

private:
    QList<TFieldsRow> FRows;
};
