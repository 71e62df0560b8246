/*
 * Shows the grid's grouping keys as a staircase of chips, each level lower and further right than
 * the one above, joined by tree lines and marked with an arrow for its sort direction. chipRect is
 * the single layout behind painting, hit tests, drop positions and the drag image. A header or
 * chip dropped here becomes groupDropped, carrying its column and the level that the drop's x
 * position picks. Press, move and release share m_pressed and m_pressPos, so a press on a chip
 * ends either as a drag carrying its column or, if released on that chip, as directionClicked.
 */
#include "TGroupByBox.h"

#include "TGridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Gap from the box's top and left edges to the first chip; sizeHint counts it both above and
// below.
const int Margin = 6;
const int Step = 12; // each level stands a little lower and further right, as in a tree

} // namespace

// Takes drops of headers and chips; the fixed vertical policy holds the height at sizeHint, which
// grows with the number of levels.
TGroupByBox::TGroupByBox(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    setPalette(colours);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TGroupByBox::setGrouping(const QList<TGridColumns::SortKey> &grouping)
{
    m_grouping = grouping;
    // sizeHint depends on the number of levels, so the layout must be told to ask again, or the
    // box keeps its old height.
    updateGeometry();
    update();
}

QSize TGroupByBox::sizeHint() const
{
    const int chip = fontMetrics().height() + 8;
    const int levels = std::max<int>(1, int(m_grouping.size()));
    // An empty grouping counts as one level so the hint text has room. With a font 16 px high a
    // chip is 24 px, and three levels give 12 + 24 + 2 * 12 = 60.
    return {200, 2 * Margin + chip + (levels - 1) * (chip / 2)};
}

// Level must lie in [0, size). x adds up each earlier chip's width plus Step, and y drops by half
// a chip per level; a chip is its caption's width plus 30 for padding and the arrow. With captions
// 40 and 60 px wide, level 2 starts at x = 6 + 82 + 102 = 190.
QRect TGroupByBox::chipRect(int level) const
{
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + 8;
    int x = Margin;
    for (int i = 0; i < level; ++i)
        x += metrics.horizontalAdvance(TGridColumns::caption(m_grouping[i].Column)) + 30 + Step;
    const int width = metrics.horizontalAdvance(TGridColumns::caption(m_grouping[level].Column)) + 30;
    return {x, Margin + level * (height / 2), width, height};
}

void TGroupByBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_grouping.isEmpty()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rect().adjusted(Margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("列の見出しをここにドラッグすると、その列でグループ化します"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (int level = 0; level < m_grouping.size(); ++level) {
        const QRect chip = chipRect(level);
        if (level > 0) { // the line from the level above
            const QRect above = chipRect(level - 1);
            painter.setPen(palette().color(QPalette::Shadow));
            // An elbow: down from 8 px inside the upper chip's left edge to this chip's middle,
            // then right to its left edge.
            painter.drawLine(above.left() + 8, above.bottom(), above.left() + 8, chip.center().y());
            painter.drawLine(above.left() + 8, chip.center().y(), chip.left(), chip.center().y());
        }
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Button));
        // The half-pixel inset puts the one-pixel antialiased outline on pixel centres inside the
        // chip.
        painter.drawRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(palette().color(QPalette::ButtonText));
        // Keeps 18 px free at the right for the arrow.
        painter.drawText(chip.adjusted(6, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         TGridColumns::caption(m_grouping[level].Column));
        const QPointF c(chip.right() - 9.5, chip.center().y() + 0.5);
        // d turns the triangle over: ascending puts its base 2 px below the centre and its tip 2.5
        // px above, so it points up; descending points down.
        const qreal d = m_grouping[level].Ascending ? 1 : -1;
        QPainterPath arrow;
        arrow.moveTo(c.x() - 4, c.y() + 2 * d);
        arrow.lineTo(c.x() + 4, c.y() + 2 * d);
        arrow.lineTo(c.x(), c.y() - 2.5 * d);
        arrow.closeSubpath();
        painter.fillPath(arrow, palette().color(QPalette::ButtonText));
    }
}

// Chips never share an x range, since each starts Step past the previous one's right edge, so at
// most one contains pos; -1 means none.
int TGroupByBox::levelAt(const QPoint &pos) const
{
    for (int level = 0; level < m_grouping.size(); ++level) {
        if (chipRect(level).contains(pos))
            return level;
    }
    return -1;
}

// The level a drop at `pos` takes: before the first grouped column whose middle lies right of it.
int TGroupByBox::dropLevel(const QPoint &pos) const
{
    // Only x counts: with chip centres at 41 and 131, x = 100 gives level 1 and x = 200 gives
    // size(), which appends.
    for (int level = 0; level < m_grouping.size(); ++level) {
        if (pos.x() < chipRect(level).center().x())
            return level;
    }
    return int(m_grouping.size());
}

void TGroupByBox::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->position().toPoint();
    // Only the left button arms a chip; any other press clears m_pressed, so the following move
    // and release do nothing.
    m_pressed = event->button() == Qt::LeftButton ? levelAt(m_pressPos) : -1;
}

void TGroupByBox::mouseMoveEvent(QMouseEvent *event)
{
    // No drag starts until a chip is armed and the pointer has moved the platform's drag distance,
    // measured as a Manhattan length, from the press.
    if (m_pressed < 0 || (event->position().toPoint() - m_pressPos).manhattanLength()
                             < QApplication::startDragDistance())
        return;
    const int column = m_grouping[m_pressed].Column;
    const QRect chip = chipRect(m_pressed);
    // Disarmed before exec, which runs the drag to its end, so the release that ends the drag
    // cannot count as a click.
    m_pressed = -1;
    auto *data = new QMimeData;
    // The column travels as decimal text; dropEvent reads it back with toInt.
    data->setData(TGridHeader::GroupMimeType, QByteArray::number(column));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab(chip));
    // The hot spot keeps the pressed point of the chip under the pointer.
    drag->setHotSpot(m_pressPos - chip.topLeft());
    drag->exec(Qt::MoveAction);
}

void TGroupByBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release on the same chip with no drag in between.
    if (m_pressed >= 0 && levelAt(event->position().toPoint()) == m_pressed)
        Q_EMIT directionClicked(m_grouping[m_pressed].Column);
    m_pressed = -1;
}

void TGroupByBox::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(TGridHeader::ColumnMimeType) || data->hasFormat(TGridHeader::GroupMimeType))
        event->acceptProposedAction();
}

void TGroupByBox::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(TGridHeader::ColumnMimeType) || data->hasFormat(TGridHeader::GroupMimeType))
        event->acceptProposedAction();
}

void TGroupByBox::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // The header format wins when both are present; when neither is, the drop is left unaccepted.
    // A payload that is not a number gives column 0 from toInt.
    const QString type = data->hasFormat(TGridHeader::ColumnMimeType) ? TGridHeader::ColumnMimeType
                                                                      : TGridHeader::GroupMimeType;
    if (!data->hasFormat(type))
        return;
    event->acceptProposedAction();
    Q_EMIT groupDropped(data->data(type).toInt(), dropLevel(event->position().toPoint()));
}
