/*
 * Turns a table view into a sheet of captions and rows, and writes such a sheet to a new temporary
 * .xls file. ViewSheet reads the columns in the order the header shows them and skips hidden ones.
 * WriteSheetToTempXls removes the file again if the writer throws.
 */
#include "rename/ViewSheet.h"

#include "temp/CreateTempFileName.h"
#include "xls/TXlsWriter.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>

TViewSheet ViewSheet(const QTableView &View)
{
    TViewSheet Sheet;
    const QAbstractItemModel *Model = View.model();
    const QHeaderView *Header = View.horizontalHeader();
    QList<int> Columns;
    // Visual order is what the user sees: if logical column 2 was dragged to the front,
    // logicalIndex(0) gives 2, so its caption and cells come first.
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

QString WriteSheetToTempXls(const TViewSheet &Sheet, const QString &SheetName)
{
    const QString Path = CreateTempFileName(QStringLiteral(".xls"));
    try {
        TXlsWriter(SheetName, Sheet.Captions, Sheet.Rows).Write(Path);
    } catch (...) {
        // No empty file left behind for a sheet that was never written.
        QFile::remove(Path);
        // The writer's error still reaches the caller after the file is gone.
        throw;
    }
    return Path;
}
