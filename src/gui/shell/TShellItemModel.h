#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QSize>

class QFileSystemModel;
class TThumbnailLoader;

// The shell list's items: sizes, kinds and times in Japanese, and, while thumbnails are
// on, image files with their thumbnail as picture. Until a thumbnail is ready, and for
// other files, the picture of the file's type shows.
class TShellItemModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit TShellItemModel(QObject *parent = nullptr);

    void SetFileSystemModel(QFileSystemModel *model);
    void SetThumbnails(bool on, const QSize &size);
    bool Thumbnails() const { return m_on; }

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString KindOf(const QModelIndex &source) const;
    void ThumbnailLoaded(const QString &path, const QImage &image);

    QFileSystemModel *m_files = nullptr;
    TThumbnailLoader *m_loader;
    bool m_on = false;
    QSize m_size;
    QHash<QString, QPixmap> m_pixmaps; // null for files without a thumbnail
    mutable QHash<QString, QString> m_kinds; // by file name suffix
};
