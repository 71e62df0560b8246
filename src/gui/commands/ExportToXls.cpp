#include "ExportToXls.h"

#include "desktop/IDesktop.h"
#include "dialogs/ShowException.h"
#include "temp/CreateTempFileName.h"
#include "xls/TXlsWriter.h"

#include <QFile>
#include <QMessageBox>
#include <QPointer>

void ExportToXls(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows,
                 QWidget *Owner)
{
    QString path;
    try {
        path = CreateTempFileName(QStringLiteral(".xls"));
        TXlsWriter(SheetName, Header, Rows).Write(path);
    } catch (...) {
        // The empty file was ours; a failed export leaves nothing behind.
        if (!path.isEmpty())
            QFile::remove(path);
        ShowException(std::current_exception(), Owner);
        return;
    }
    QPointer<QWidget> owner(Owner);
    IDesktop::Instance().OpenWithDefault(QFile::encodeName(path), [owner](const QString &error) {
        if (!error.isEmpty())
            QMessageBox::warning(owner, QStringLiteral("開く"), error);
    });
}
