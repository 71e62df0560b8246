#pragma once

#include "rename/TRenameRow.h"

#include <QAbstractTableModel>
#include <QList>

// The wizard's rename table (cdsRename): one row per row of the field table, rebuilt as a
// whole by each rebuild of the rename list. NewFileName is the only column a view may
// edit; an edit is used as typed and does not change the marks.
class TRenameTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Columns in the table's field order.
    enum TColumn { LineNo, PathName, FileName, NewFileName, Ext, OkNg, ColumnCount };

    explicit TRenameTable(QObject *Parent = nullptr);

    // The field's name ("LineNo", "PathName", "FileName", "NewFileName", "Ext", "OkNg").
    static QString FieldName(int Column);

    int RecordCount() const { return int(FRows.size()); }
    const TRenameRow &Row(int Row) const { return FRows.at(Row); }

    // Display and edit roles give the value: LineNo as int, OkNg as bool, the others as text.
    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex &Index) const override;
    // Only NewFileName takes an edit (edit role).
    bool setData(const QModelIndex &Index, const QVariant &Value, int Role = Qt::EditRole) override;

    // Written by the wizard only.
    void Clear();
    void SetRows(QList<TRenameRow> Rows);
    void SetNewFileName(int Row, const QString &Name);

private:
    QList<TRenameRow> FRows;
};
