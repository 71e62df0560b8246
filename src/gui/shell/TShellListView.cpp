/*
 * Shows one folder's items through a QFileSystemModel behind a TShellItemModel proxy. A QListView
 * serves the icon, list and thumbnail styles and a QTreeView the details style, and a label takes
 * their place when the folder is not there. Both views share the proxy and the same root index,
 * and a QStackedLayout chooses which page shows. Paths given to SelectItems wait in
 * m_selectionToApply and are applied again when the model reports the folder loaded. Drags over
 * the viewports go through this widget's event filter, which picks the target folder and hands the
 * transfer to DropItems in a later event turn.
 */
#include "TShellListView.h"

#include "TShellItemModel.h"
#include "commands/TItemMenu.h"
#include "commands/TransferItems.h"
#include "desktop/IDesktop.h"
#include "menu/TItemMimeData.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>

namespace {

// The icon size of the thumbnail style, also given to the proxy's SetThumbnails.
const QSize ThumbnailSize(128, 128);

// Settings both views share: several items selected at once, renaming only by the edit key,
// dragging out with no drops handled by the view itself, and a context menu signal that ShowMenu
// handles.
template <typename View>
void setUpView(View *view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    // Drops are taken by the list itself, never by the model: it would replace names silently.
    view->setAcceptDrops(true);
    // The viewport is what receives drag events, and the event filter installed on it sees them
    // only if it accepts drops.
    view->viewport()->setAcceptDrops(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Every entry but . and .., folders included, with hidden ones added on request. NewModel and
// SetShowHidden both use it, so a model made by Refresh keeps the current choice.
QDir::Filters entryFilter(bool showHidden)
{
    const QDir::Filters filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
    return showHidden ? filter | QDir::Hidden : filter;
}

} // namespace

TShellListView::TShellListView(QWidget *parent)
    : QWidget(parent),
      m_files(nullptr),
      m_proxy(new TShellItemModel(this)),
      m_stack(new QStackedLayout(this)),
      m_listView(new QListView(this)),
      m_detailsView(new QTreeView(this)),
      m_missing(new QLabel(this))
{
    // NewModel reads m_showHidden, which is already false from its initializer, so the first model
    // hides hidden items.
    m_files = NewModel();
    m_proxy->SetFileSystemModel(m_files);

    setUpView(m_listView);
    m_listView->setModel(m_proxy);
    // Items differ in size: long names take two lines or a wider column.
    m_listView->setUniformItemSizes(false);
    // Batched layout places items in steps, so a large folder shows before all of it is laid out,
    // and Adjust lays the items out again when the widget is resized.
    m_listView->setLayoutMode(QListView::Batched);
    m_listView->setResizeMode(QListView::Adjust);

    setUpView(m_detailsView);
    m_detailsView->setModel(m_proxy);
    m_detailsView->setRootIsDecorated(false);
    m_detailsView->setItemsExpandable(false);
    m_detailsView->setUniformRowHeights(true);
    m_detailsView->setSortingEnabled(true);
    m_detailsView->sortByColumn(0, Qt::AscendingOrder);
    // Column 0 is QFileSystemModel's name column and is given 260 pixels.
    m_detailsView->header()->resizeSection(0, 260);

    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_listView);
    m_stack->addWidget(m_detailsView);
    m_missing->setAlignment(Qt::AlignCenter);
    m_missing->setAutoFillBackground(true);
    m_missing->setBackgroundRole(QPalette::Base);
    // The pages are the list view, the details view and the missing label, and they are always
    // chosen by widget, never by index.
    m_stack->addWidget(m_missing);

    // Both views get the same handlers. The lambda keeps the view that asked, so the menu maps pos
    // in that view's viewport.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_listView),
                                    static_cast<QAbstractItemView *>(m_detailsView)}) {
        connect(view, &QAbstractItemView::activated, this, &TShellListView::ItemActivated);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { ShowMenu(view, pos); });
        // Drag events on each viewport reach eventFilter first, which acts only for the view that
        // shows.
        view->viewport()->installEventFilter(this);
    }
    // m_style already starts as vsReport, and this call sets the proxy's thumbnail state and shows
    // the details page.
    SetViewStyle(vsReport);
}

// Makes a file model with the current hidden-items filter. Refresh calls it for each fresh model.
QFileSystemModel *TShellListView::NewModel()
{
    auto *files = new QFileSystemModel(this);
    files->setFilter(entryFilter(m_showHidden));
    // Names can be edited in place; drops go through the list's own handling, not the model.
    files->setReadOnly(false);
    // directoryLoaded can come for other folders the model reads. Only the folder shown, cleaned
    // as m_folder is, applies the pending selection and announces the load. The pending selection
    // is cleared afterwards, so it is not applied again at later loads.
    connect(files, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        if (QDir::cleanPath(path) == m_folder) {
            ApplySelection();
            m_selectionToApply.clear();
            Q_EMIT FolderLoaded(m_folder);
        }
    });
    return files;
}

void TShellListView::SetViewStyle(TViewStyle Style)
{
    // Focus is carried over because the page that had it may be hidden by the new style.
    const bool hadFocus = CurrentView()->hasFocus();
    m_style = Style;
    // Thumbnails are on only for vsThumbnail, and every other style turns them off in the proxy.
    m_proxy->SetThumbnails(Style == vsThumbnail, ThumbnailSize);
    switch (Style) {
    case vsIcon:
        m_listView->setViewMode(QListView::IconMode);
        m_listView->setIconSize(QSize(48, 48));
        m_listView->setGridSize(QSize(100, 84));
        m_listView->setWordWrap(true);
        m_listView->setMovement(QListView::Static);
        break;
    case vsList:
        m_listView->setViewMode(QListView::ListMode);
        m_listView->setFlow(QListView::TopToBottom);
        m_listView->setWrapping(true);
        m_listView->setIconSize(QSize(16, 16));
        // An empty grid size lets each item take its own size in list mode.
        m_listView->setGridSize(QSize());
        m_listView->setWordWrap(false);
        break;
    case vsThumbnail:
        m_listView->setViewMode(QListView::IconMode);
        m_listView->setIconSize(ThumbnailSize);
        m_listView->setGridSize(QSize(ThumbnailSize.width() + 28, ThumbnailSize.height() + 40));
        m_listView->setWordWrap(true);
        m_listView->setMovement(QListView::Static);
        break;
    // Details is the tree view, whose settings were all made once in the constructor.
    case vsReport:
        break;
    }
    if (Style != vsReport)
        m_listView->doItemsLayout(); // places laid out for the former style go
    // Picks the view of the new style, or the missing label.
    ShowPage();
    if (hadFocus)
        CurrentView()->setFocus();
}

void TShellListView::ShowPage()
{
    // The model has nothing to show for a folder that is not there: it would show "/".
    if (!m_folder.isEmpty() && !QFileInfo(m_folder).isDir()) {
        m_missing->setText(QStringLiteral("フォルダ「%1」が見つかりません。").arg(m_folder));
        m_stack->setCurrentWidget(m_missing);
        return;
    }
    // Also reached while no folder has been set yet.
    m_stack->setCurrentWidget(CurrentView());
}

QAbstractItemView *TShellListView::CurrentView() const
{
    return m_style == vsReport ? static_cast<QAbstractItemView *>(m_detailsView) : m_listView;
}

QList<QAbstractItemView *> TShellListView::Views() const
{
    return {m_detailsView, m_listView};
}

// Both views keep the same root, so a style switch shows the same folder without browsing again.
// The file model's index is mapped into the proxy because the views see only the proxy.
void TShellListView::SetRootIndex()
{
    const QModelIndex root = m_proxy->mapFromSource(m_files->index(m_folder));
    m_listView->setRootIndex(root);
    m_detailsView->setRootIndex(root);
}

void TShellListView::BrowseTo(const QString &Folder)
{
    // A pending selection is dropped first so it cannot be applied in the new folder. setRootPath
    // starts the reading, and the items and directoryLoaded come later.
    m_selectionToApply.clear();
    m_folder = QDir::cleanPath(Folder);
    m_files->setRootPath(m_folder);
    SetRootIndex();
    ShowPage();
}

void TShellListView::Refresh()
{
    // A new model reads the folder afresh; the old one goes with its cached items.
    QFileSystemModel *old = m_files;
    m_files = NewModel();
    m_proxy->SetFileSystemModel(m_files);
    // deleteLater lets the current event finish before the old model goes. The proxy has already
    // moved to the new one.
    old->deleteLater();
    // The thumbnail state is given again after SetFileSystemModel, in the current style.
    m_proxy->SetThumbnails(m_style == vsThumbnail, ThumbnailSize);
    // Gives the new model its root path and the views their root index, and drops any pending
    // selection.
    BrowseTo(m_folder);
}

void TShellListView::SetShowHidden(bool Show)
{
    // Kept so that the model Refresh makes filters the same way.
    m_showHidden = Show;
    m_files->setFilter(entryFilter(Show));
}

void TShellListView::OpenCurrent()
{
    const QModelIndex current = CurrentView()->currentIndex();
    if (current.isValid())
        ItemActivated(current);
}

QStringList TShellListView::SelectedPaths() const
{
    QStringList paths;
    // selectedRows gives one index for each fully selected row in column 0, so a details row
    // counts once. Each index is mapped back to the file model for its path.
    for (const QModelIndex &index : CurrentView()->selectionModel()->selectedRows())
        paths << m_files->filePath(m_proxy->mapToSource(index));
    return paths;
}

void TShellListView::SelectItems(const QStringList &Paths)
{
    // Tried now for items already read, and tried again by directoryLoaded when the folder has
    // been read.
    m_selectionToApply = Paths;
    ApplySelection();
}

// Called again when the folder has been read: until then the model may not hold every item.
void TShellListView::ApplySelection()
{
    if (m_selectionToApply.isEmpty())
        return;
    QItemSelection selection;
    QModelIndex first;
    for (const QString &path : std::as_const(m_selectionToApply)) {
        const QModelIndex index = m_proxy->mapFromSource(m_files->index(path));
        // A path not yet in the model is skipped, and when none is found nothing changes. For
        // example, with Paths {a, b, missing}, a and b are selected and a becomes current.
        if (!index.isValid())
            continue;
        selection.select(index, index);
        if (!first.isValid())
            first = index;
    }
    if (!first.isValid())
        return;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_listView),
                                    static_cast<QAbstractItemView *>(m_detailsView)}) {
        // NoUpdate moves the current item without touching the selection, which the next line
        // replaces. Each view has its own selection model over the shared proxy, so both are set.
        view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(first);
    }
}

void TShellListView::ItemActivated(const QModelIndex &index)
{
    const QModelIndex source = m_proxy->mapToSource(index);
    const QString path = m_files->filePath(source);
    // Folders are not opened here: FolderActivated lets the owner browse to them. Files go to the
    // desktop's default handler with the path as encoded bytes.
    if (m_files->isDir(source)) {
        Q_EMIT FolderActivated(path);
        return;
    }
    // The callback may come after this widget is gone. The QPointer is null then and the warning
    // is skipped. An empty error means the file opened.
    QPointer<TShellListView> self(this);
    IDesktop::Instance().OpenWithDefault(QFile::encodeName(path), [self](const QString &error) {
        if (self && !error.isEmpty())
            QMessageBox::warning(self, QStringLiteral("開く"), error);
    });
}

void TShellListView::ShowMenu(QAbstractItemView *view, const QPoint &pos)
{
    // A click beside all items shows the folder menu instead.
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid()) {
        ShowFolderMenu(view, pos);
        return;
    }
    // Right-clicking an unselected item makes it the current item and the only selection. On an
    // item that is already selected, the whole selection stays, and the menu acts on every
    // selected path.
    if (!view->selectionModel()->isSelected(index))
        view->setCurrentIndex(index);
    QList<QByteArray> paths;
    for (const QString &path : SelectedPaths())
        paths << QFile::encodeName(path);
    TItemMenu menu(paths, this);
    bool rename = false;
    // Run sets rename when renaming was chosen. The edit then starts in place on the current item,
    // which the read-write model allows.
    menu.Run(view->viewport()->mapToGlobal(pos), rename);
    if (rename)
        view->edit(view->currentIndex());
    if (!menu.Pasted().isEmpty())
        Q_EMIT ItemsTransferred(menu.Pasted());
}

// The menu of the empty area: what goes into the folder shown.
void TShellListView::ShowFolderMenu(QAbstractItemView *view, const QPoint &pos)
{
    // Only for the page that shows. While the missing label shows, neither view matches and no
    // menu opens.
    if (m_stack->currentWidget() != view)
        return;
    view->clearSelection();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("folderMenu"));
    QAction *paste = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-paste")), QStringLiteral("貼り付け"));
    paste->setObjectName(QStringLiteral("paste"));
    paste->setEnabled(ClipboardHasItems());
    // Any choice but paste, and closing the menu, does nothing.
    if (menu.exec(view->viewport()->mapToGlobal(pos)) != paste)
        return;
    // Pastes into the folder shown, given as its encoded bytes.
    const QList<QByteArray> made = PasteItems(QFile::encodeName(m_folder), this);
    if (!made.isEmpty())
        Q_EMIT ItemsTransferred(made);
}

QByteArray TShellListView::DropFolder(QAbstractItemView *view, const QPoint &pos) const
{
    const QModelIndex source = m_proxy->mapToSource(view->indexAt(pos));
    if (source.isValid() && m_files->isDir(source)) {
        // A folder whose name is not text is known here only by its look-alike: no drop.
        const QString path = m_files->filePath(source);
        return path.contains(QChar::ReplacementCharacter) ? QByteArray() : QFile::encodeName(path);
    }
    // Off a folder row the target is the folder shown, unless it is unset or not there. An empty
    // result means no drop.
    return m_folder.isEmpty() || !QFileInfo(m_folder).isDir() ? QByteArray() : QFile::encodeName(m_folder);
}

bool TShellListView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWidget::eventFilter(watched, event);
    // Only drag events on the viewport of the view that shows are handled. Other events, and the
    // hidden view's, go on as usual.
    QAbstractItemView *view = CurrentView();
    if (watched != view->viewport())
        return QWidget::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    // Drags that carry no item paths are refused and kept from the view.
    if (TItemMimeData::Paths(drop->mimeData()).isEmpty()) {
        drop->ignore();
        return true;
    }
    const QPoint pos = drop->position().toPoint();
    const QByteArray folder = DropFolder(view, pos);
    // The paths DroppableItems gives for that folder. If there are none, nothing may be dropped
    // there.
    const QList<QByteArray> paths = folder.isEmpty() ? QList<QByteArray>() : DroppableItems(drop->mimeData(), folder);
    if (paths.isEmpty()) {
        // Entering is still taken, so that the drag can go on to a row that takes it.
        if (type == QEvent::DragEnter)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    // The work is done here: the program the items came from must never remove them.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        const Qt::KeyboardModifiers modifiers = drop->modifiers();
        const QPoint globalPos = view->viewport()->mapToGlobal(pos);
        // The transfer runs in a later event turn, after the drop has returned. DropItems gets the
        // keys held and the drop's screen point along with the paths.
        QTimer::singleShot(0, this, [this, paths, modifiers, globalPos, folder] {
            const QList<QByteArray> made = DropItems(paths, modifiers, globalPos, folder, this);
            if (!made.isEmpty())
                Q_EMIT ItemsTransferred(made);
        });
    }
    // Every drag event on the viewport that shows is consumed here, so the view's own drop
    // handling never runs.
    return true;
}
