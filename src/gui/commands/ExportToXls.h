#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// Writes the table to a new workbook in the temporary folder and returns its path. Throws
// the program's errors (the file could not be made or written); nothing is opened then.
QString ExportToXls(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows);
