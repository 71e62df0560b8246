#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Checks a workbook stream against the rules of the format that readers forgive
// silently: record lengths, strings parted badly across Continue records, cells on style
// XFs, a sheet without WsBool, positions (BoundSheet8, Index, DBCell, ExtSST) that point
// elsewhere than they say.
class TXlsChecker
{
public:
    // The "Workbook" stream of the .xls file at Path; empty, with Error set, when there is
    // none.
    static QByteArray ReadWorkbookStream(const QString &Path, QString *Error);

    // One line for every rule the stream breaks; empty when it keeps them all.
    static QStringList Check(const QByteArray &Workbook);
};
