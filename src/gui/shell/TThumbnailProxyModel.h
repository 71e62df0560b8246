#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QSize>

class QFileSystemModel;
class TThumbnailLoader;

// Gives image files their thumbnail as picture while thumbnails are on; until a
// thumbnail is ready, and for other files, the picture of the file's type shows.
class TThumbnailProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit TThumbnailProxyModel(QObject *parent = nullptr);

    void SetFileSystemModel(QFileSystemModel *model);
    void SetThumbnails(bool on, const QSize &size);
    bool Thumbnails() const { return m_on; }

    QVariant data(const QModelIndex &index, int role) const override;

private:
    void ThumbnailLoaded(const QString &path, const QImage &image);

    QFileSystemModel *m_files = nullptr;
    TThumbnailLoader *m_loader;
    bool m_on = false;
    QSize m_size;
    QHash<QString, QPixmap> m_pixmaps; // null for files without a thumbnail
};
