/*
 * Paints the label's plain text cut in the middle to fit the room inside its frame and margins,
 * and shows the whole text as a tooltip only when it was cut. shownText feeds both paintEvent and
 * the tooltip check, so what is painted and whether a tooltip appears always agree.
 */
#include "TElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The layout gives the label its room; the text's length asks for none.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QRect TElidedLabel::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString TElidedLabel::shownText() const
{
    // The width is measured again on each call, so a resize changes the cut with no stored state
    // to keep in step.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textRect().width());
}

bool TElidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (shownText() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
