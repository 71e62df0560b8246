#pragma once

#include <QMessageBox>
#include <QString>

// A message of the network drive dialogs, with a Japanese "OK" whatever translation is loaded.
void ShowMountMessage(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text);
