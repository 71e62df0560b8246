#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class QTableView;

// A grid as a spreadsheet gets it: the captions of its visible columns in their shown
// order, then every row with those columns' values (numbers stay numbers).
struct TViewSheet
{
    QStringList Captions;
    QList<QVariantList> Rows;
};

TViewSheet ViewSheet(const QTableView &View);

// Writes Sheet to a new .xls file in the temporary folder and returns its path. Throws
// the writer's error when the file cannot be made or written; no file is left then.
QString WriteSheetToTempXls(const TViewSheet &Sheet, const QString &SheetName);
