#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThreadPool>

// Thumbnails of image files, made on worker threads: taken from the desktop's thumbnail
// cache when it holds a current one, otherwise read from the file and scaled.
class TThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    explicit TThumbnailLoader(QObject *parent = nullptr);
    ~TThumbnailLoader() override;

    // Queues the file unless it is queued already; Loaded follows on this object's thread.
    void Request(const QString &Path, const QSize &Size);
    // Drops the requests that have not started.
    void Cancel();

    // Whether the file's type is one that images can be read from, judged by its name.
    static bool CanThumbnail(const QString &Path);
    // The thumbnail at most Size large; a null image when there is none. Any thread.
    static QImage LoadThumbnail(const QString &Path, const QSize &Size);
    // The file the thumbnail cache would keep the file's thumbnail of that size in.
    static QString CacheFileFor(const QString &Path, const QSize &Size);

Q_SIGNALS:
    void Loaded(const QString &Path, const QImage &Image);

private:
    QThreadPool m_pool;
    QSet<QString> m_queued;
};
