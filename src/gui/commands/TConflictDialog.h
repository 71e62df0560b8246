#pragma once

#include "transfer/TConflictPolicy.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QPushButton;

// Asks what to do with an item whose name is taken in the target folder: 上書き, スキップ,
// 名前を変えて保存 or キャンセル, with "以降すべてに適用" for the conflicts still to come.
//
// Object names: overwriteButton, skipButton, renameButton, cancelButton, forAllCheck.
class TConflictDialog : public QDialog
{
    Q_OBJECT
public:
    // overwriteAllowed false leaves 上書き out (links never replace).
    TConflictDialog(const QByteArray &target, bool overwriteAllowed, QWidget *owner);

    static TConflictAnswer Ask(const QByteArray &target, bool overwriteAllowed, bool &forAll, QWidget *owner);

    TConflictAnswer Answer() const { return m_answer; }
    bool ForAll() const;

private:
    QPushButton *addAnswer(const QString &text, const char *name, TConflictAnswer answer);

    TConflictAnswer m_answer = TConflictAnswer::Cancel; // also when the window is closed
    QCheckBox *m_forAllCheck;
    QWidget *m_buttons;
};
