/*
 * Paints the rename mark at 16, 24 and 32 pixels and gathers the three pixmaps into one icon, from
 * which Qt picks the size that best fits what a view asks for. Each shape is laid out on a 16-unit
 * grid scaled by the side length.
 */
#include "rename/RenameMarkIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Drawn rather than shipped, so they stay sharp at every size the view asks for.
QPixmap Paint(bool Collides, int Size)
{
    // Filled transparent first, so only the strokes and the flag show over the cell background.
    QPixmap Pixmap(Size, Size);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    // One unit is a sixteenth of the side; at Size 32 a unit is 2 pixels, so the point (3.5, 3.5)
    // lands at (7, 7).
    const qreal Unit = Size / 16.0;
    // Two crossing strokes make the ×; round caps keep their ends soft.
    if (Collides) {
        QPen Pen(QColor(0xd0, 0x10, 0x10), 2.6 * Unit, Qt::SolidLine, Qt::RoundCap);
        Painter.setPen(Pen);
        Painter.drawLine(QPointF(3.5, 3.5) * Unit, QPointF(12.5, 12.5) * Unit);
        Painter.drawLine(QPointF(12.5, 3.5) * Unit, QPointF(3.5, 12.5) * Unit);
    } else {
        const QColor Green(0x1a, 0x9c, 0x2c);
        // The grey pole, drawn before the flag beside it.
        Painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.4 * Unit, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(QPointF(4, 2) * Unit, QPointF(4, 14.5) * Unit);
        QPainterPath Flag;
        Flag.moveTo(QPointF(4.7, 2.5) * Unit);
        Flag.cubicTo(QPointF(7.5, 1.0) * Unit, QPointF(9.5, 4.5) * Unit, QPointF(13.5, 3.0) * Unit);
        Flag.lineTo(QPointF(13.5, 9.0) * Unit);
        Flag.cubicTo(QPointF(9.5, 10.5) * Unit, QPointF(7.5, 7.0) * Unit, QPointF(4.7, 8.5) * Unit);
        Flag.closeSubpath();
        // The flag is filled with no outline.
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Green);
        Painter.drawPath(Flag);
    }
    return Pixmap;
}

} // namespace

QIcon RenameMarkIcon(bool Collides)
{
    QIcon Icon;
    for (const int Size : {16, 24, 32})
        Icon.addPixmap(Paint(Collides, Size));
    return Icon;
}
