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
