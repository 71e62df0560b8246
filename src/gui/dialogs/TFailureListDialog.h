#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// What failed and why, for a person to read: a summary line over a scrollable table whose
// columns the caller names (a file and its reason, say). Rows can be selected and copied
// (Ctrl+C), or the whole list copied as tab-separated text. The dialog is never taller
// than its screen, however many rows it holds.
//
// Object names: summaryLabel, failureTable, copyButton, and okButton, or acceptButton and
// rejectButton when it asks a question.
class TFailureListDialog : public QDialog
{
    Q_OBJECT
public:
    // With `acceptText`, the dialog asks about exactly the listed rows: it is accepted by
    // that button and rejected by `rejectText`'s, the default. Without, it has OK only.
    TFailureListDialog(QWidget *owner, const QString &title, const QString &summary, const QStringList &headers,
                       const QList<QStringList> &rows, const QString &acceptText = QString(),
                       const QString &rejectText = QString());

    // Shows the list until the user closes it.
    static void Show(QWidget *owner, const QString &title, const QString &summary, const QStringList &headers,
                     const QList<QStringList> &rows);
    // Asks about the listed rows; true when the user picks `acceptText`.
    static bool Ask(QWidget *owner, const QString &title, const QString &summary, const QStringList &headers,
                    const QList<QStringList> &rows, const QString &acceptText, const QString &rejectText);

    // The headers' line and the rows (all, or the selected ones), tab-separated; a cell with
    // a tab, a line break or a quote is quoted, as spreadsheets read it.
    QString ListText(bool selectedOnly = false) const;

private:
    void onCopyClicked();
    void fitToScreen();

    QLabel *m_summaryLabel;
    QTableWidget *m_failureTable;
    QPushButton *m_copyButton;
};
