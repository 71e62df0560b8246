/*
 * Paints the grid's file-name cells by hand: the background, the type's picture from the shared
 * icon manager, then the name elided to the room right of the picture. FileNameTextRect gives the
 * same text area for use outside drawing.
 */
#include "DrawFileNameCell.h"

#include "icons/TRk3FileIconMgr.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

// The text area inside a cell, as the grid's other cells use it.
constexpr int TextMarginX = 2;
constexpr int TextMarginY = 1;
constexpr int PictureRoom = 17; // the picture and its gap, left of the name

} // namespace

QRect FileNameTextRect(const QRect &Cell)
{
    // For a 200-pixel-wide cell the margins leave 196 pixels, and the picture room leaves 179 for
    // the name.
    QRect text = Cell.adjusted(TextMarginX, TextMarginY, -TextMarginX, -TextMarginY);
    text.setLeft(text.left() + PictureRoom);
    return text;
}

bool DrawFileNameCell(const QString &Name, bool IsFolder, const QStyleOptionViewItem &Cell,
                      bool Focused, QPainter *Canvas)
{
    if (Cell.text.isEmpty())
        return false;
    const bool selected = Cell.state & QStyle::State_Selected;
    // A brush set on the cell wins over the palette's base colour, and selection overrides both.
    QBrush background = Cell.backgroundBrush.style() != Qt::NoBrush ? Cell.backgroundBrush
                                                                    : Cell.palette.brush(QPalette::Base);
    QColor textColor = Qt::black;
    if (selected) {
        background = Focused ? QColor(128, 128, 128) : QColor(160, 160, 160);
        textColor = Qt::white;
    }
    Canvas->save();
    Canvas->fillRect(Cell.rect, background);

    const QImage &icon = FileIcons().GetFileIcon(Name, IsFolder);
    const QRect textRect = FileNameTextRect(Cell.rect);
    // Clipping to the cell keeps a picture wider than the cell from spilling onto its neighbours.
    Canvas->setClipRect(Cell.rect);
    Canvas->drawImage(Cell.rect.topLeft() + QPoint(1, 1), icon);

    Canvas->setFont(Cell.font);
    Canvas->setPen(textColor);
    const QString text = Cell.fontMetrics.elidedText(Cell.text, Qt::ElideRight, textRect.width());
    Canvas->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    Canvas->restore();
    return true;
}
