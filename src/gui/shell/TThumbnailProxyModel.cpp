/*
 * Puts thumbnails into column 0's decoration of a QFileSystemModel, seen through an identity
 * proxy. data asks the loader for any image file it has no entry for. ThumbnailLoaded stores the
 * pixmap keyed by path and signals the row changed, so the view asks again and gets the cached
 * picture. Until then, and when the entry is a null pixmap, the source's own icon is returned.
 */
#include "TThumbnailProxyModel.h"

#include "TThumbnailLoader.h"

#include <QFileSystemModel>

TThumbnailProxyModel::TThumbnailProxyModel(QObject *parent)
    : QIdentityProxyModel(parent), m_loader(new TThumbnailLoader(this))
{
    connect(m_loader, &TThumbnailLoader::Loaded, this, &TThumbnailProxyModel::ThumbnailLoaded);
}

void TThumbnailProxyModel::SetFileSystemModel(QFileSystemModel *model)
{
    m_files = model;
    // Results still pending belong to the old model, so they are dropped along with the cached
    // pictures.
    m_loader->Cancel();
    m_pixmaps.clear();
    setSourceModel(model);
}

void TThumbnailProxyModel::SetThumbnails(bool on, const QSize &size)
{
    if (on == m_on && size == m_size)
        return;
    m_on = on;
    // Pictures made at the old size are thrown away. Turning thumbnails off keeps them, so turning
    // back on at the same size needs no reload.
    if (size != m_size)
        m_pixmaps.clear();
    m_size = size;
    if (!on)
        m_loader->Cancel();
    // Every row's picture is refreshed, because either the thumbnails or the plain icons now
    // apply.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant TThumbnailProxyModel::data(const QModelIndex &index, int role) const
{
    if (m_on && m_files && role == Qt::DecorationRole && index.column() == 0) {
        const QString path = m_files->filePath(mapToSource(index));
        const auto found = m_pixmaps.constFind(path);
        if (found != m_pixmaps.constEnd()) {
            // A null entry marks a file that yielded no image; it falls through to the type icon
            // and is never requested again.
            if (!found->isNull())
                return *found;
        } else if (TThumbnailLoader::CanThumbnail(path)) {
            m_loader->Request(path, m_size);
        }
    }
    return QIdentityProxyModel::data(index, role);
}

void TThumbnailProxyModel::ThumbnailLoaded(const QString &path, const QImage &image)
{
    // Results that arrive after thumbnails were turned off, or with no model, are dropped
    // uncached.
    if (!m_on || !m_files)
        return;
    m_pixmaps.insert(path, QPixmap::fromImage(image));
    const QModelIndex source = m_files->index(path);
    if (source.isValid()) {
        const QModelIndex proxy = mapFromSource(source);
        Q_EMIT dataChanged(proxy, proxy, {Qt::DecorationRole});
    }
}
