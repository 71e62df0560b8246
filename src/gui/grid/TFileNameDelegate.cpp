/*
 * Draws the grid's cells and decides their tooltips. paint takes the focus flag off every cell and
 * lets DrawFileNameCell draw the name column, falling back to the base painting when that call
 * returns false. sizeHint sets a minimum row height. helpEvent asks isCut whether a cell's text is
 * wider than the room it is drawn in, and shows the whole text as a tooltip only then.
 */
#include "TFileNameDelegate.h"

#include "DrawFileNameCell.h"
#include "grid/TGridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

void TFileNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The focused row gets one frame from the view, not one per cell.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    if (index.column() == TGridColumns::FileName) {
        QStyleOptionViewItem cell = plain;
        initStyleOption(&cell, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const QModelIndex current = view ? view->currentIndex() : QModelIndex();
        // Row and parent are compared instead of the index itself, so a name cell counts as
        // focused whenever any cell of its row is current.
        const bool focused = current.isValid() && current.row() == index.row()
                             && current.parent() == index.parent();
        // A false result falls through to the base painting of the cell.
        if (DrawFileNameCell(cell.text, index.data(TGridModel::IsFolderRole).toBool(), cell, focused, painter))
            return;
    }
    QStyledItemDelegate::paint(painter, plain, index);
}

QSize TFileNameDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // For example, a 13-pixel font gives max(base, 17, 18), so at least 18; a 16-pixel font gives
    // at least 20.
    size.setHeight(std::max({size.height(), option.fontMetrics.height() + 4, 18}));
    return size;
}

bool TFileNameDelegate::isCut(const QStyleOptionViewItem &cell, const QModelIndex &index) const
{
    if (cell.text.isEmpty())
        return false;
    QRect text;
    if (index.column() == TGridColumns::FileName) {
        // The name column measures against the same rectangle the name drawing uses beside its
        // picture.
        text = FileNameTextRect(cell.rect);
    } else {
        // The margins the style's item drawing keeps around the text.
        const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
        text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget).adjusted(margin, 0, -margin, 0);
    }
    // Empty text never counts as cut, so it never shows a tooltip.
    return cell.fontMetrics.horizontalAdvance(cell.text) > text.width();
}

bool TFileNameDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // Other events, invalid indexes and group rows get the base handling.
    if (event->type() != QEvent::ToolTip || !index.isValid() || index.data(TGridModel::IsGroupRole).toBool())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (isCut(cell, index))
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    // Both branches mark the tooltip event as handled; hideText removes a tooltip still showing
    // for an earlier cut cell.
    return true;
}
