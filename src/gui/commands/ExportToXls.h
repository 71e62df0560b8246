#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class QWidget;

// Writes the table to a new workbook in the temporary folder and opens it with the user's
// spreadsheet program. Errors (the file could not be made, written or opened) are told to
// the user over Owner; a workbook that no program opened is named, with its folder offered.
void ExportToXls(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows,
                 QWidget *Owner);
