#pragma once

#include "grid/TGridColumns.h"

#include <QHeaderView>
#include <QIcon>

// The grid's column headers: several sort columns with their arrows, dragging a header up
// into the group-by box, taking a grouped column back, and the menu of columns.
class TGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    static const QString ColumnMimeType; // a header dragged out
    static const QString GroupMimeType;  // a grouped column dragged out of the box

    explicit TGridHeader(QWidget *parent = nullptr);

    // Whether any column is grouped: the menu offers to undo it.
    void setGrouped(bool grouped) { m_grouped = grouped; }

    void setSortKeys(const QList<TGridColumns::SortKey> &keys);

Q_SIGNALS:
    // A click on a header; `add` when shift was held, `remove` when control was.
    void sortClicked(int column, bool add, bool remove);
    // A grouped column dropped back onto the headers, to stand at `visualIndex`.
    void ungroupDropped(int column, int visualIndex);
    // The user showed or hid a column through the menu.
    void columnVisibilityChosen(int column, bool visible);
    // The menu's grouping commands: group by the column, or by none.
    void groupChosen(int column);
    void ungroupAllChosen();

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startColumnDrag(int column);

    QList<TGridColumns::SortKey> m_sortKeys;
    QIcon m_folderPicture;
    QPoint m_pressPos;
    int m_pressed = -1;
    bool m_clickSwallowed = false;
    bool m_grouped = false;
};
