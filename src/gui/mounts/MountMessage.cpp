/*
 * Shows a modal message box whose one button is always the fixed "OK" text.
 */
#include "mounts/MountMessage.h"

void ShowMountMessage(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, owner);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}
