#pragma once

#include "grid/TGridColumns.h"

#include <QWidget>

// The box above the headers that holds the grouped columns, one level after the other.
// A header dropped here groups by its column; a grouped column dragged back onto the
// headers ungroups it; a click on one turns its order round.
class TGroupByBox : public QWidget
{
    Q_OBJECT
public:
    explicit TGroupByBox(QWidget *parent = nullptr);

    void setGrouping(const QList<TGridColumns::SortKey> &grouping);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where each grouped column stands, in the box's coordinates.
    QRect chipRect(int level) const;

Q_SIGNALS:
    // Group by `column` at `level` (a column grouped already moves there).
    void groupDropped(int column, int level);
    void directionClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int levelAt(const QPoint &pos) const;
    int dropLevel(const QPoint &pos) const;

    QList<TGridColumns::SortKey> m_grouping;
    int m_pressed = -1;
    QPoint m_pressPos;
};
