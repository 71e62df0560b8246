#include "TFileNameDelegate.h"

#include "DrawFileNameCell.h"
#include "grid/TGridModel.h"

#include <QAbstractItemView>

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
        const bool focused = current.isValid() && current.row() == index.row()
                             && current.parent() == index.parent();
        if (DrawFileNameCell(cell.text, index.data(TGridModel::IsFolderRole).toBool(), cell, focused, painter))
            return;
    }
    QStyledItemDelegate::paint(painter, plain, index);
}

QSize TFileNameDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max({size.height(), option.fontMetrics.height() + 4, 18}));
    return size;
}
