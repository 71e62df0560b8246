/*
 * Builds a fixed-size product information dialog with a banner painted in code, a row holding the
 * version and build date, a hint line, two link labels and an OK button. The link labels pass
 * clicks to the desktop service instead of letting the label open them itself.
 */
#include "TAboutForm.h"

#include "desktop/IDesktop.h"
#include "version/ProgramInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

const char *const TAboutForm::MakerName = "Halvo";
const char *const TAboutForm::MakerUrl = "https://www.halvo.example/";
const char *const TAboutForm::ProductUrl = "https://www.halvo.example/dorn/";

namespace {

QLabel *linkLabel(const QString &text, const char *url, QWidget *parent)
{
    // The caption is HTML-escaped so that characters such as < or & show as text; the URL goes
    // into the href as it stands.
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(QString::fromLatin1(url), text.toHtmlEscaped()),
                             parent);
    // Links accept both mouse clicks and keyboard activation, and either one emits linkActivated.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label is the context object, so the connection ends when the label is destroyed.
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &link) {
        IDesktop::Instance().OpenUrl(QUrl(link));
    });
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("製品情報"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // 332 is the 288 px banner plus the 22 px margin on each side.
    setFixedSize(332, 194);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 12, 22, 12);
    layout->setSpacing(6);

    auto *banner = new QLabel(this);
    banner->setPixmap(Banner());
    banner->setFixedSize(288, 54);
    layout->addWidget(banner, 0, Qt::AlignHCenter);

    auto *versionRow = new QHBoxLayout;
    auto *version = new QLabel(QStringLiteral("Ver.%1").arg(ProgramInfo::Version()), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    versionRow->addWidget(version);
    versionRow->addSpacing(24);
    // Month and day are written without leading zeros.
    auto *date = new QLabel(ProgramInfo::BuildDate().toString(QStringLiteral("yyyy/M/d")), this);
    date->setObjectName(QStringLiteral("buildDateLabel"));
    versionRow->addWidget(date);
    versionRow->addStretch();
    layout->addLayout(versionRow);

    layout->addWidget(new QLabel(QStringLiteral("使い方・紹介記事は製品ホームページをご覧下さい"), this));

    auto *linkRow = new QHBoxLayout;
    QLabel *maker = linkLabel(QString::fromLatin1(MakerName), MakerUrl, this);
    maker->setObjectName(QStringLiteral("makerLink"));
    QLabel *product = linkLabel(QStringLiteral("製品ホームページへ"), ProductUrl, this);
    product->setObjectName(QStringLiteral("productLink"));
    linkRow->addWidget(maker);
    linkRow->addStretch();
    linkRow->addWidget(product);
    layout->addLayout(linkRow);

    layout->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

// Painted rather than loaded: a diagonal gradient across the whole 288 × 54 area, a rounded block
// at the left, and the program name in 30 px bold white starting at x = 60.
QPixmap TAboutForm::Banner()
{
    QPixmap pixmap(288, 54);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 288, 54);
    ground.setColorAt(0, QColor(0x2f, 0x6f, 0xb3));
    ground.setColorAt(1, QColor(0x9c, 0xc6, 0xee));
    // Covers every pixel, so the pixmap's uninitialised contents never show.
    painter.fillRect(pixmap.rect(), ground);
    painter.setBrush(QColor(0xe0, 0xa5, 0x26));
    painter.setPen(QColor(0x9a, 0x6e, 0x0e));
    painter.drawRoundedRect(QRectF(14, 13, 34, 28), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(60, 0, 220, 54), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Dorn"));
    return pixmap;
}
