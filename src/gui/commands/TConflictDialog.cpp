/*
 * Builds the name-conflict question: a selectable label naming the item and its folder, the
 * 以降すべてに適用 check box, and one button per answer that stores its answer and closes the dialog. Ask
 * runs the dialog modally and reads the answer and the check box once it has closed.
 */
#include "commands/TConflictDialog.h"

#include "paths/FileNameParts.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

TConflictDialog::TConflictDialog(const QByteArray &target, bool overwriteAllowed, QWidget *owner)
    : QDialog(owner), m_forAllCheck(new QCheckBox(QStringLiteral("以降すべてに適用"), this)), m_buttons(new QWidget(this))
{
    setWindowTitle(QStringLiteral("同じ名前の項目"));
    struct stat st;
    // lstat does not follow links, so a link to a folder counts as a plain item and gets neither
    // the folder wording nor the merge note.
    const bool folder = ::lstat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    const QString name = QFile::decodeName(FileNameParts::FileName(target));
    const QString where = QFile::decodeName(FileNameParts::Folder(target));
    QString text = folder ? QStringLiteral("フォルダ「%1」は「%2」に既にあります。").arg(name, where)
                          : QStringLiteral("「%1」は「%2」に既にあります。").arg(name, where);
    if (overwriteAllowed && folder)
        text += QStringLiteral("\n上書きすると、フォルダの中身をまとめます。同じ名前の項目はそのつど確認します。");
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("conflictLabel"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_forAllCheck->setObjectName(QStringLiteral("forAllCheck"));

    // The row layout must exist before addAnswer, which adds each button through
    // m_buttons->layout().
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    if (overwriteAllowed)
        addAnswer(QStringLiteral("上書き"), "overwriteButton", TConflictAnswer::Overwrite);
    addAnswer(QStringLiteral("スキップ"), "skipButton", TConflictAnswer::Skip)->setDefault(true);
    addAnswer(QStringLiteral("名前を変えて保存"), "renameButton", TConflictAnswer::Rename);
    addAnswer(QStringLiteral("キャンセル"), "cancelButton", TConflictAnswer::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_forAllCheck);
    layout->addWidget(m_buttons);
}

QPushButton *TConflictDialog::addAnswer(const QString &text, const char *name, TConflictAnswer answer)
{
    auto *button = new QPushButton(text, m_buttons);
    button->setObjectName(QString::fromLatin1(name));
    // With auto-default off on every button, Enter picks スキップ, the one default, even when another
    // button has focus.
    button->setAutoDefault(false);
    m_buttons->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, answer] {
        m_answer = answer;
        accept();
    });
    return button;
}

bool TConflictDialog::ForAll() const
{
    return m_forAllCheck->isChecked();
}

TConflictAnswer TConflictDialog::Ask(const QByteArray &target, bool overwriteAllowed, bool &forAll, QWidget *owner)
{
    TConflictDialog dialog(target, overwriteAllowed, owner);
    dialog.exec();
    // Closing the window leaves m_answer at Cancel, and a Cancel answer always clears forAll, so
    // the check box cannot turn a cancel into a standing answer.
    forAll = dialog.ForAll() && dialog.Answer() != TConflictAnswer::Cancel;
    return dialog.Answer();
}
