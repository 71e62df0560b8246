#pragma once

#include <QStyledItemDelegate>

// The grid's cells: the file-name column draws its picture and name itself.
class TFileNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Rows leave room for the 16-pixel pictures.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
