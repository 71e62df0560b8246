/*
 * Two fixed warnings for names whose bytes are not text; each puts the shown form of the path into
 * its message and blocks until the user closes it.
 */
#include "dialogs/UnreadableNameMessage.h"

#include <QMessageBox>
#include <QString>

void ShowUnreadableFolderMessage(QWidget *Owner, const QString &ShownPath)
{
    QMessageBox::warning(Owner, QStringLiteral("名前を読めません"),
                         QStringLiteral("「%1」は名前に文字として読めないバイトを含むため、このフォルダは開けません。\n"
                                        "拡張表示の「名前の変更」で名前を付け直すと開けるようになります。")
                             .arg(ShownPath));
}

void ShowUnreadableItemMessage(QWidget *Owner, const QString &ShownPath)
{
    QMessageBox::warning(Owner, QStringLiteral("名前を読めません"),
                         QStringLiteral("「%1」は名前に文字として読めないバイトを含むため、標準表示では操作できません。\n"
                                        "拡張表示で選んで下さい。")
                             .arg(ShownPath));
}
