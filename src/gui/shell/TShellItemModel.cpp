/*
 * Wraps a QFileSystemModel, rewriting the size, kind and time text and the column captions. When
 * thumbnails are on, it also supplies column-0 pictures. On a cache miss, data asks the loader for
 * a picture. ThumbnailLoaded caches a square pixmap, or a null one when there was no image, and
 * signals that row so the view asks again. SetFileSystemModel must come before data returns more
 * than the base model's values. It empties both caches and cancels pending loads.
 */
#include "TShellItemModel.h"

#include "TThumbnailLoader.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>

namespace {

// The columns of the file system model.
enum { NameColumn, SizeColumn, KindColumn, TimeColumn };

} // namespace

TShellItemModel::TShellItemModel(QObject *parent)
    : QIdentityProxyModel(parent), m_loader(new TThumbnailLoader(this))
{
    connect(m_loader, &TThumbnailLoader::Loaded, this, &TShellItemModel::ThumbnailLoaded);
}

void TShellItemModel::SetFileSystemModel(QFileSystemModel *model)
{
    // Cached kinds and pictures are keyed by suffix and path of the old model, so they go before
    // the new source is set.
    m_files = model;
    m_kinds.clear();
    m_loader->Cancel();
    m_pixmaps.clear();
    setSourceModel(model);
}

void TShellItemModel::SetThumbnails(bool on, const QSize &size)
{
    // An unchanged setting causes no repaint.
    if (on == m_on && size == m_size)
        return;
    m_on = on;
    // Pictures are drawn into squares of the old size, so a new size makes them all stale.
    // Switching on and off alone keeps them for reuse.
    if (size != m_size)
        m_pixmaps.clear();
    m_size = size;
    if (!on)
        m_loader->Cancel();
    // Only column 0 carries pictures, so only that column of the root rows is refreshed.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QString TShellItemModel::KindOf(const QModelIndex &source) const
{
    // Folders are named before any suffix lookup.
    if (m_files->isDir(source))
        return QStringLiteral("フォルダ");
    const QString name = m_files->fileName(source.siblingAtColumn(NameColumn));
    // The suffix is lowercased, so "A.JPG" and "b.jpg" share one cached kind.
    const QString suffix = QFileInfo(name).suffix().toLower();
    auto found = m_kinds.constFind(suffix);
    if (found == m_kinds.constEnd()) {
        // By name only: the file itself is not read on this thread.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        found = m_kinds.insert(suffix, type.comment());
    }
    return *found;
}

QVariant TShellItemModel::data(const QModelIndex &index, int role) const
{
    if (m_files && role == Qt::DisplayRole && index.column() != NameColumn) {
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (m_files->isDir(source))
                return QString();
            // Rounds up to whole kilobytes: 1 byte gives 1 KB, 1024 gives 1 KB, 1025 gives 2 KB.
            return QStringLiteral("%1 KB").arg(QLocale().toString((m_files->size(source) + 1023) / 1024));
        case KindColumn:
            return KindOf(source);
        case TimeColumn:
            return QLocale().toString(m_files->lastModified(source), QStringLiteral("yyyy/MM/dd hh:mm"));
        default:
            break;
        }
    }
    // Pictures are served only for the first column and only while thumbnails are on.
    if (m_on && m_files && role == Qt::DecorationRole && index.column() == 0) {
        const QString path = m_files->filePath(mapToSource(index));
        const auto found = m_pixmaps.constFind(path);
        if (found != m_pixmaps.constEnd()) {
            // A null entry marks a file that gave no image; it falls through to the base model's
            // icon without a new request.
            if (!found->isNull())
                return *found;
        } else if (TThumbnailLoader::CanThumbnail(path)) {
            // Until the picture arrives, the base icon is returned below.
            m_loader->Request(path, m_size);
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant TShellItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case NameColumn:
            return QStringLiteral("名前");
        case SizeColumn:
            return QStringLiteral("サイズ");
        case KindColumn:
            return QStringLiteral("種類");
        case TimeColumn:
            return QStringLiteral("更新日時");
        default:
            break;
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void TShellItemModel::ThumbnailLoaded(const QString &path, const QImage &image)
{
    // Results arriving after thumbnails were turned off, or with no model, are dropped.
    if (!m_on || !m_files)
        return;
    // Every picture fills the same square, so that the view's layout stays as it is.
    QPixmap pixmap;
    if (!image.isNull()) {
        pixmap = QPixmap(m_size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Centred in the square: a 96×64 image in a 96×96 square is drawn at (0, 16).
        painter.drawImage((m_size.width() - image.width()) / 2, (m_size.height() - image.height()) / 2, image);
    }
    m_pixmaps.insert(path, pixmap);
    const QModelIndex source = m_files->index(path);
    // The file may have left the model while loading; the picture is then only cached.
    if (source.isValid()) {
        const QModelIndex proxy = mapFromSource(source);
        Q_EMIT dataChanged(proxy, proxy, {Qt::DecorationRole});
    }
}
