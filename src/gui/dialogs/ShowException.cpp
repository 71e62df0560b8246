/*
 * Turns a captured exception into a modal error box, rethrowing it to choose the text by the
 * exception's type.
 */
#include "dialogs/ShowException.h"

#include "errors/ERk3Exception.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString MessageOf(const std::exception_ptr &Error)
{
    try {
        // Rethrowing is the only way to see what the exception_ptr holds; an object of no standard
        // type falls through to the general message below.
        std::rethrow_exception(Error);
    } catch (const ERk3Exception &Known) {
        return Known.ErrMsg();
    } catch (const std::exception &Other) {
        return QStringLiteral("予期しないエラーが発生しました。\n%1").arg(QString::fromLocal8Bit(Other.what()));
    } catch (...) {
    }
    return QStringLiteral("予期しないエラーが発生しました。");
}

} // namespace

void ShowException(const std::exception_ptr &Error, QWidget *Owner)
{
    if (!Error)
        return;
    if (!Owner)
        Owner = QApplication::activeModalWidget();
    if (!Owner)
        Owner = QApplication::activeWindow();
    QMessageBox Box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), MessageOf(Error),
                    QMessageBox::Ok, Owner);
    Box.exec();
}
