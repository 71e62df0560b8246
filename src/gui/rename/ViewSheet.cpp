#include "rename/ViewSheet.h"

#include <QHeaderView>
#include <QTableView>

TViewSheet ViewSheet(const QTableView &View)
{
    TViewSheet Sheet;
    const QAbstractItemModel *Model = View.model();
    const QHeaderView *Header = View.horizontalHeader();
    QList<int> Columns;
    for (int Visual = 0; Visual < Header->count(); ++Visual) {
        const int Logical = Header->logicalIndex(Visual);
        if (View.isColumnHidden(Logical))
            continue;
        Columns.append(Logical);
        Sheet.Captions.append(Model->headerData(Logical, Qt::Horizontal).toString());
    }
    for (int Row = 0; Row < Model->rowCount(); ++Row) {
        QVariantList Cells;
        Cells.reserve(Columns.size());
        for (const int Column : Columns)
            Cells.append(Model->index(Row, Column).data(Qt::DisplayRole));
        Sheet.Rows.append(std::move(Cells));
    }
    return Sheet;
}
