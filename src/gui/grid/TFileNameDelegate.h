#pragma once

#include <QStyledItemDelegate>

// The grid's cells: the file-name column draws its picture and name itself; a cell too
// narrow for its text shows the whole text as its tooltip.
class TFileNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Rows leave room for the 16-pixel pictures.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // Whether the cell's text is cut where it is drawn.
    bool isCut(const QStyleOptionViewItem &cell, const QModelIndex &index) const;
};
