/*
 * Writes a table to a new temporary .xls workbook and hands it to the desktop's default program.
 * If making or writing the file fails, the file is removed and the error is shown over Owner. If
 * the desktop reports that opening failed, showUnopened says where the workbook lies and, on
 * request, opens its folder; a failure there is a plain warning.
 */
#include "ExportToXls.h"

#include "desktop/IDesktop.h"
#include "dialogs/ShowException.h"
#include "temp/CreateTempFileName.h"
#include "xls/TXlsWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

void openFolder(const QString &folder, const QPointer<QWidget> &owner)
{
    // The QPointer turns null if the owner is destroyed before the callback runs, and the warning
    // then has no parent.
    IDesktop::Instance().OpenWithDefault(QFile::encodeName(folder), [owner](const QString &error) {
        if (!error.isEmpty())
            QMessageBox::warning(owner, QStringLiteral("開く"), error);
    });
}

// The workbook stays where it was written: the user learns where, and may open its folder.
void showUnopened(const QString &path, const QString &error, const QPointer<QWidget> &owner)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("開く"),
                    error + QStringLiteral("\n\n書き出したファイルは次の場所にあります。\n") + path,
                    QMessageBox::Ok, owner);
    QPushButton *folderButton = box.addButton(QStringLiteral("フォルダを開く"), QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() == folderButton)
        openFolder(QFileInfo(path).absolutePath(), owner);
}

} // namespace

void ExportToXls(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows,
                 QWidget *Owner)
{
    // path stays empty when CreateTempFileName itself throws, so the cleanup below removes
    // nothing.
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
    IDesktop::Instance().OpenWithDefault(QFile::encodeName(path), [owner, path](const QString &error) {
        if (!error.isEmpty())
            showUnopened(path, error, owner);
    });
}
