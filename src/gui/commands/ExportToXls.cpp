#include "ExportToXls.h"

#include "temp/CreateTempFileName.h"
#include "xls/TXlsWriter.h"

#include <QFile>

QString ExportToXls(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows)
{
    const QString path = CreateTempFileName(QStringLiteral(".xls"));
    try {
        TXlsWriter(SheetName, Header, Rows).Write(path);
    } catch (...) {
        // The empty file was ours; a failed export leaves nothing behind.
        QFile::remove(path);
        throw;
    }
    return path;
}
