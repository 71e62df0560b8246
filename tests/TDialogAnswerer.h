#pragma once

#include "dialogs/TFailureListDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// Answers every modal dialog while it lives by the first of `buttons` the dialog has (a
// dialog with none of them fails the test; with no buttons given, every dialog is
// dismissed), and keeps what each one said. It watches for as long as it lives, so a dialog
// that comes late on a loaded machine is still answered.
class TDialogAnswerer : public QObject
{
public:
    struct TSeen
    {
        QString Message;   // a message box's text, a failure list's summary
        QString Text;      // the same, with a message box's informative text
        QString Button;    // the one clicked
        QStringList Files; // a failure list's first column
        QStringList Reasons;
    };

    explicit TDialogAnswerer(const QStringList &buttons = {}) : m_buttons(buttons)
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }
    QList<TSeen> Seen;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            answer(dialog);
        QTimer::singleShot(10, this, [this] { poll(); });
    }
    void answer(QDialog *dialog)
    {
        TSeen seen;
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen.Message = box->text();
            seen.Text = box->text() + '\n' + box->informativeText();
        }
        if (qobject_cast<TFailureListDialog *>(dialog)) {
            seen.Message = seen.Text = dialog->findChild<QLabel *>("summaryLabel")->text();
            auto *table = dialog->findChild<QTableWidget *>("failureTable");
            for (int row = 0; row < table->rowCount(); ++row) {
                seen.Files << table->item(row, 0)->text();
                seen.Reasons << table->item(row, 1)->text();
            }
        }
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (const QString &wanted : m_buttons) {
            for (QAbstractButton *button : buttons) {
                if (button->text() == wanted) {
                    seen.Button = wanted;
                    Seen << seen;
                    button->click();
                    return;
                }
            }
        }
        Seen << seen;
        dialog->reject();
        if (!m_buttons.isEmpty())
            QFAIL(qPrintable("no button of " + m_buttons.join(", ") + " in " + seen.Text));
    }

    QStringList m_buttons;
};
