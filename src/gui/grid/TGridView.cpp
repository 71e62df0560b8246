/*
 * Tree view over TGridModel that draws group rows itself across the whole width, with their
 * expander, caption and focus frame, and frames the current data row with a dotted line. Selection
 * is turned into the model's data positions, sorted and without duplicates; selectedPaths,
 * selectedPositions, dragData and the context menu all work from that list. Drops onto a folder
 * row pass through DroppableItems and are reported after the drop has returned; drops elsewhere
 * from other sources are reported at once as files. The Delete key, double-clicks and the current
 * row's opening are passed on as signals.
 */
#include "TGridView.h"

#include "TFileNameDelegate.h"
#include "commands/TransferItems.h"
#include "grid/TGridModel.h"
#include "menu/TItemMimeData.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include <algorithm>

TGridView::TGridView(TGridModel *model, QWidget *parent) : QTreeView(parent), m_model(model)
{
    setModel(model);
    // The delegate, parented to the view, draws the name column and the tooltips of cut cells.
    setItemDelegate(new TFileNameDelegate(this));
    setUniformRowHeights(true);
    // Group rows draw their own expander in drawRow, so the tree's root decoration is off.
    setRootIsDecorated(false);
    setAllColumnsShowFocus(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(DragDrop);
    viewport()->setAcceptDrops(true);
    setIndentation(16);

    // Selected cells keep their colours when the grid loses the focus.
    QPalette colours = palette();
    // The active highlight colours are copied into the inactive group so the selection looks the
    // same without focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

QRect TGridView::expanderRect(const QModelIndex &group, const QRect &row) const
{
    // For example, a group at level 2 with an indentation of 16 has its expander at x 32 to 47 of
    // the row.
    const int level = m_model->order().groups()[size_t(m_model->groupOf(group))].Level;
    return {row.left() + level * indentation(), row.top(), indentation(), row.height()};
}

void TGridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QModelIndex current = currentIndex();
    // Only a view with focus frames its row; row and parent are compared so any current column
    // counts.
    const bool focused = hasFocus() && current.isValid() && current.row() == index.row()
                         && current.parent() == index.parent();
    if (!m_model->isGroup(index)) {
        QTreeView::drawRow(painter, option, index);
        if (focused) {
            painter->save();
            painter->setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
            // The frame ends at the last column: header length less the scroll offset, so length
            // 900 scrolled by 100 gives x 799.
            const int right = header()->length() - header()->offset() - 1;
            painter->drawRect(QRect(QPoint(0, option.rect.top()), QPoint(right, option.rect.bottom())));
            painter->restore();
        }
        return;
    }
    // A group row spans the viewport's width whatever the columns or the horizontal scroll.
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    const bool selected = selectionModel()->isSelected(index);
    painter->save();
    painter->fillRect(row, selected ? palette().brush(QPalette::Highlight) : palette().brush(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    QStyleOption branch;
    branch.initFrom(this);
    branch.rect = expanderRect(index, row);
    branch.state = QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index))
        branch.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);

    QRect text = row;
    text.setLeft(branch.rect.right() + 4);
    painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    // The caption is column 0's text of the group row.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.sibling(index.row(), 0).data().toString());
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = row.adjusted(0, 0, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

std::vector<int> TGridView::selectedDataPositions() const
{
    std::vector<int> positions;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // Group rows give a negative position and are left out.
            const int at = m_model->position(m_model->index(row, 0, range.parent()));
            if (at >= 0)
                positions.push_back(at);
        }
    }
    // Sorting puts the positions in grid order, and unique drops any row counted twice.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

QList<QByteArray> TGridView::selectedPaths() const
{
    QList<QByteArray> paths;
    const std::vector<int> positions = selectedDataPositions();
    paths.reserve(qsizetype(positions.size()));
    for (int at : positions)
        paths.append(m_model->data(m_model->indexOfPosition(at), TGridModel::ExactPathRole).toByteArray());
    return paths;
}

std::vector<bool> TGridView::selectedPositions() const
{
    // The vector is indexed by position in the model's order; group positions stay false.
    std::vector<bool> selected(m_model->order().rows().size(), false);
    for (int at : selectedDataPositions())
        selected[size_t(at)] = true;
    return selected;
}

QMimeData *TGridView::dragData() const
{
    const QList<QByteArray> paths = selectedPaths();
    // With nothing selected, no data is made and startDrag does nothing.
    return paths.isEmpty() ? nullptr : TItemMimeData::Create(paths);
}

void TGridView::startDrag(Qt::DropActions)
{
    QMimeData *data = dragData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // What the receiver does with the items is its own affair: the rows stay until the next listing.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void TGridView::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is ignored: plain, control or keypad Delete emits, Shift+Delete goes to the
    // base handling.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) {
        event->accept();
        Q_EMIT deleteKeyPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TGridView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A left press inside a group row's expander only toggles it and returns before the base
    // handling, so the selection and current row stay as they were.
    if (event->button() == Qt::LeftButton && m_model->isGroup(index)
        && expanderRect(index, QRect(0, visualRect(index).top(), viewport()->width(), visualRect(index).height()))
               .contains(pos)) {
        setExpanded(index, !isExpanded(index));
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TGridView::openCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    if (m_model->isGroup(current)) {
        setExpanded(current, !isExpanded(current));
        return;
    }
    Q_EMIT rowDoubleClicked(current.data(TGridModel::ExactPathRole).toByteArray(),
                            current.data(TGridModel::IsFolderRole).toBool());
}

void TGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base handler runs first so group rows still open and close; only a left double-click on
    // a data row emits.
    QTreeView::mouseDoubleClickEvent(event); // a group row opens or closes
    if (!index.isValid() || m_model->isGroup(index) || event->button() != Qt::LeftButton)
        return;
    Q_EMIT rowDoubleClicked(index.data(TGridModel::ExactPathRole).toByteArray(),
                            index.data(TGridModel::IsFolderRole).toBool());
}

void TGridView::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is offered only when the selection holds data rows; group rows alone give nothing.
    if (!selectedDataPositions().empty())
        Q_EMIT contextMenuRequested(event->globalPos());
}

QByteArray TGridView::folderAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    // Group rows, non-folder rows and empty space give an empty path.
    if (!index.isValid() || m_model->isGroup(index) || !index.data(TGridModel::IsFolderRole).toBool())
        return QByteArray();
    return index.data(TGridModel::ExactPathRole).toByteArray();
}

void TGridView::dragEnterEvent(QDragEnterEvent *event)
{
    // Taken for any items: our own rows may still go onto a folder row.
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Onto a folder row, items go into the folder; elsewhere, items from other programs are only
// listed, and our own drags are not taken back.
void TGridView::dragMoveEvent(QDragMoveEvent *event)
{
    const QByteArray folder = folderAt(event->position().toPoint());
    if (!folder.isEmpty()) {
        // An empty result means none of the items can go into that folder, so the drag is refused
        // there.
        if (DroppableItems(event->mimeData(), folder).isEmpty()) {
            event->ignore();
        } else {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
        return;
    }
    // Away from folder rows, the view's own drags are refused and other programs' files taken.
    if (event->source() != this && event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TGridView::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QByteArray folder = folderAt(pos);
    if (!folder.isEmpty()) {
        const QList<QByteArray> paths = DroppableItems(event->mimeData(), folder);
        if (paths.isEmpty()) {
            event->ignore();
            return;
        }
        // The work is done here: the program the items came from must never remove them.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        const QPoint globalPos = viewport()->mapToGlobal(pos);
        // Sending from a zero timer lets dropEvent return and the drag end before the work on the
        // items starts; the values are captured by copy.
        QTimer::singleShot(0, this, [this, paths, folder, modifiers, globalPos] {
            Q_EMIT itemsDroppedOnFolder(paths, folder, modifiers, globalPos);
        });
        return;
    }
    // The view's own rows dropped on anything but a folder row are refused.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    const QList<QByteArray> paths = TItemMimeData::Paths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Unlike folder drops, this is sent before dropEvent returns.
    Q_EMIT filesDropped(paths);
}
