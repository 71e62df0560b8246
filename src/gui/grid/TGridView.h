#pragma once

#include <QByteArray>
#include <QList>
#include <QTreeView>

class QMimeData;
class TGridModel;

// The grid's rows: group rows across the whole width with their expander, whole-row
// selection, dragging the selected items out, items dropped onto a folder row, and files
// dropped anywhere else.
class TGridView : public QTreeView
{
    Q_OBJECT
public:
    explicit TGridView(TGridModel *model, QWidget *parent = nullptr);

    TGridModel *gridModel() const { return m_model; }
    // The exact paths of the selected data rows, in the order they stand in the grid.
    QList<QByteArray> selectedPaths() const;
    // Whether each position of the grid's order (groups expanded) is a selected data row.
    std::vector<bool> selectedPositions() const;
    // What a drag of the selection carries: the items as URIs and as text; null for none.
    QMimeData *dragData() const;
    // Does to the current row what a double-click does: opens a group row or closes it,
    // or reports a data row.
    void openCurrent();

Q_SIGNALS:
    void rowDoubleClicked(const QByteArray &path, bool isFolder);
    void contextMenuRequested(const QPoint &globalPos);
    // The Delete key with any modifiers but Shift alone, which deletes for good elsewhere.
    void deleteKeyPressed();
    void filesDropped(const QList<QByteArray> &paths);
    // Items dropped onto a folder row, to go into it (sent after the drop has returned).
    void itemsDroppedOnFolder(const QList<QByteArray> &paths, const QByteArray &folder,
                              Qt::KeyboardModifiers modifiers, const QPoint &globalPos);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QRect expanderRect(const QModelIndex &group, const QRect &row) const;
    std::vector<int> selectedDataPositions() const;
    // The folder row at pos; empty elsewhere.
    QByteArray folderAt(const QPoint &pos) const;

    TGridModel *m_model;
};
