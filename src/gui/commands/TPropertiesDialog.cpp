/*
 * Lays out one item's properties as a form of selectable, word-wrapped value labels, under a title
 * naming the item, with a single 閉じる button that accepts the dialog. Times show as yyyy/MM/dd
 * hh:mm:ss, or 不明 when invalid.
 */
#include "commands/TPropertiesDialog.h"

#include "menu/TItemProperties.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) : QStringLiteral("不明");
}

QLabel *valueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString TPropertiesDialog::SizeText(qint64 bytes)
{
    // The fixed Japanese locale groups digits with commas whatever the system locale is, so 1536
    // bytes reads "1,536 バイト".
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    const QString exact = QStringLiteral("%1 バイト").arg(locale.toString(bytes));
    // Under 1024 bytes only the exact count is shown. From 1024 up, a base-1024 size with one
    // decimal comes first, so 1536 gives "1.5 KB (1,536 バイト)".
    if (bytes < 1024)
        return exact;
    return QStringLiteral("%1 (%2)").arg(locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat),
                                         exact);
}

TPropertiesDialog::TPropertiesDialog(const TItemProperties &properties, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("%1 のプロパティ").arg(properties.Name));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    form->addRow(QStringLiteral("名前:"), valueLabel(properties.Name, this));
    form->addRow(QStringLiteral("種類:"),
                 valueLabel(properties.IsLink ? QStringLiteral("%1 (リンク)").arg(properties.Kind)
                                              : properties.Kind,
                            this));
    form->addRow(QStringLiteral("場所:"), valueLabel(properties.Location, this));
    // Folders get no size row; the other rows are always present.
    if (!properties.IsFolder)
        form->addRow(QStringLiteral("サイズ:"), valueLabel(SizeText(properties.Size), this));
    form->addRow(QStringLiteral("作成日時:"), valueLabel(timeText(properties.Created), this));
    form->addRow(QStringLiteral("更新日時:"), valueLabel(timeText(properties.Modified), this));
    form->addRow(QStringLiteral("アクセス権:"),
                 valueLabel(QStringLiteral("%1 (所有者: %2)").arg(properties.Permissions, properties.Owner), this));

    auto *buttons = new QDialogButtonBox(this);
    // AcceptRole routes this button's click to accepted, and from there to accept().
    buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}
