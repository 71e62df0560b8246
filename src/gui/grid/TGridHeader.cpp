/*
 * Column header that draws one arrow for each sort key and a folder picture on the folder columns,
 * and turns clicks into sort requests with the shift and control state. A left press away from a
 * sizing edge arms a drag; moving more than LeaveDistance above the header ends the base class's
 * own section move with made-up events and starts a QDrag that carries the column number. Grouped
 * columns dragged from the box and dropped here become ungroupDropped at the visual index under
 * the pointer. The context menu emits the grouping and column-visibility choices without applying
 * them itself.
 */
#include "TGridHeader.h"

#include "icons/TRk3FileIconMgr.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

const QString TGridHeader::ColumnMimeType = QStringLiteral("application/x-dorn-grid-column");
// Header drags carry ColumnMimeType; this header accepts only GroupMimeType, so its own drags are
// never taken back here.
const QString TGridHeader::GroupMimeType = QStringLiteral("application/x-dorn-grid-group");

namespace {

// How far above the headers a dragged header leaves them for the group-by box.
constexpr int LeaveDistance = 6;

void drawSortArrow(QPainter *painter, const QRect &section, bool ascending, const QColor &color)
{
    // The arrow sits 9.5 pixels left of the section's right edge: 8 wide, pointing up (apex 2.5
    // above the centre) for ascending and down for descending.
    const QPointF c(section.right() - 9.5, section.center().y() + 0.5);
    QPainterPath arrow;
    if (ascending) {
        arrow.moveTo(c.x() - 4, c.y() + 2);
        arrow.lineTo(c.x() + 4, c.y() + 2);
        arrow.lineTo(c.x(), c.y() - 2.5);
    } else {
        arrow.moveTo(c.x() - 4, c.y() - 2);
        arrow.lineTo(c.x() + 4, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 2.5);
    }
    arrow.closeSubpath();
    // Saving and restoring keeps the antialiasing hint from reaching the painting that follows.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, color);
    painter->restore();
}

} // namespace

TGridHeader::TGridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent),
      m_folderPicture(QPixmap::fromImage(FileIcons().GetFileIcon(QString(), true)))
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    // The built-in indicator shows only one column; paintSection draws an arrow for each sort key
    // instead.
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setHighlightSections(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionClicked, this, [this](int column) {
        // Set while the made-up release ends a drag-out, so that release sorts nothing.
        if (m_clickSwallowed) {
            m_clickSwallowed = false;
            return;
        }
        const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
        // Modifiers are read when the click arrives; with shift and control both held, both flags
        // are true.
        Q_EMIT sortClicked(column, keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
    });
}

void TGridHeader::setSortKeys(const QList<TGridColumns::SortKey> &keys)
{
    // Unchanged keys skip the repaint.
    if (keys == m_sortKeys)
        return;
    m_sortKeys = keys;
    viewport()->update();
}

// The folder and level columns carry a folder picture.
void TGridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (logicalIndex == TGridColumns::FolderName
        || (logicalIndex >= TGridColumns::Folder1 && logicalIndex <= TGridColumns::Folder9))
        option->icon = m_folderPicture;
}

void TGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base painting is wrapped in save and restore so its painter changes do not reach the
    // arrows.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    for (const TGridColumns::SortKey &key : m_sortKeys) {
        if (key.Column == logicalIndex)
            drawSortArrow(painter, rect, key.Ascending, palette().color(QPalette::ButtonText));
    }
}

void TGridHeader::mousePressEvent(QMouseEvent *event)
{
    m_clickSwallowed = false;
    m_pressPos = event->position().toPoint();
    // Only a left press arms the drag; any other button leaves m_pressed at -1.
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(m_pressPos) : -1;
    // A press on a section's sizing edge resizes; it never drags the header out.
    const int edge = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    if (m_pressed >= 0) {
        const int x = m_pressPos.x();
        const int left = sectionViewportPosition(m_pressed);
        // For example, with a grip margin of 4 and a section at x 100 of width 80, presses at x
        // below 104 or above 176 do not arm the drag.
        if (x - left < edge || left + sectionSize(m_pressed) - x < edge)
            m_pressed = -1;
    }
    QHeaderView::mousePressEvent(event);
}

void TGridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton)
        && event->position().y() < -LeaveDistance) {
        const int column = m_pressed;
        // Clearing m_pressed first lets one press start at most one drag.
        m_pressed = -1;
        // End the header's own move where it began, so that no column moves or sorts.
        QMouseEvent back(QEvent::MouseMove, QPointF(m_pressPos), mapToGlobal(QPointF(m_pressPos)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // A move back to the press point puts any section move the base class began back where it
        // was; the release at the same point then ends it.
        QHeaderView::mouseMoveEvent(&back);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos), mapToGlobal(QPointF(m_pressPos)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The base release can emit sectionClicked; the flag makes the click handler drop that
        // click instead of sorting.
        m_clickSwallowed = true;
        QHeaderView::mouseReleaseEvent(&release);
        m_clickSwallowed = false;
        startColumnDrag(column);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void TGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void TGridHeader::startColumnDrag(int column)
{
    auto *data = new QMimeData;
    // The column number travels as decimal text.
    data->setData(ColumnMimeType, QByteArray::number(column));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The section is painted at the origin of its own pixmap, so the drag picture shows the header
    // with its arrows.
    const QRect section(0, 0, sectionSize(column), height());
    QPixmap picture(section.size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        paintSection(&painter, section, column);
    }
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(section.width() / 2, section.height() / 2));
    drag->exec(Qt::MoveAction);
}

void TGridHeader::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const int clicked = logicalIndexAt(event->pos());
    QAction *group = menu.addAction(QStringLiteral("この列でグループ化"));
    group->setObjectName(QStringLiteral("groupByColumn"));
    // clicked is -1 when the right-click misses every section, so grouping by it is disabled.
    group->setEnabled(clicked >= 0);
    connect(group, &QAction::triggered, this, [this, clicked] { Q_EMIT groupChosen(clicked); });
    QAction *ungroup = menu.addAction(QStringLiteral("グループ化を解除"));
    ungroup->setObjectName(QStringLiteral("ungroupAll"));
    // m_grouped comes only from setGrouped.
    ungroup->setEnabled(m_grouped);
    connect(ungroup, &QAction::triggered, this, &TGridHeader::ungroupAllChosen);
    menu.addSeparator();
    // Only columns marked Offered appear; each check mark shows whether the section is visible
    // now.
    for (int column = 0; column < TGridColumns::Count; ++column) {
        if (!TGridColumns::info(column).Offered)
            continue;
        QAction *action = menu.addAction(TGridColumns::caption(column));
        action->setCheckable(true);
        action->setChecked(!isSectionHidden(column));
        connect(action, &QAction::toggled, this,
                [this, column](bool visible) { Q_EMIT columnVisibilityChosen(column, visible); });
    }
    menu.exec(event->globalPos());
}

void TGridHeader::dragEnterEvent(QDragEnterEvent *event)
{
    // Only grouped columns from the box are taken; header drags and files are refused.
    if (event->mimeData()->hasFormat(GroupMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TGridHeader::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(GroupMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TGridHeader::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(GroupMimeType)) {
        event->ignore();
        return;
    }
    const int column = event->mimeData()->data(GroupMimeType).toInt();
    // visualIndexAt gives -1 past the last section, and the column then goes to the end (count()).
    const int at = visualIndexAt(event->position().toPoint().x());
    event->acceptProposedAction();
    Q_EMIT ungroupDropped(column, at < 0 ? count() : at);
}
