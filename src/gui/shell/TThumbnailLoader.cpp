/*
 * Makes thumbnails on one worker thread and hands them back as the Loaded signal on the loader's
 * own thread. Request records the path in m_queued and queues a job that calls LoadThumbnail. The
 * job then posts back a call that clears the path and emits the signal. LoadThumbnail first tries
 * the desktop thumbnail cache file named by CacheFileFor, and otherwise decodes the image at a
 * reduced size. The cache is only read here, never written.
 */
#include "TThumbnailLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString thumbnailCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/thumbnails");
}

QImage fitInto(const QImage &image, const QSize &size)
{
    // Only shrinks, keeping the aspect ratio: 100×50 into 64×64 gives 64×32, while 40×30 comes
    // back untouched.
    if (image.isNull() || (image.width() <= size.width() && image.height() <= size.height()))
        return image;
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TThumbnailLoader::TThumbnailLoader(QObject *parent) : QObject(parent)
{
    // One reader: the machine's other core stays free for the window.
    m_pool.setMaxThreadCount(1);
}

TThumbnailLoader::~TThumbnailLoader()
{
    // No worker may post to this object once it is gone.
    m_pool.clear();
    m_pool.waitForDone();
}

bool TThumbnailLoader::CanThumbnail(const QString &Path)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(QFileInfo(Path).suffix().toLower().toLatin1());
}

QString TThumbnailLoader::CacheFileFor(const QString &Path, const QSize &Size)
{
    // The cache name is the MD5 hex of the file's absolute file URI, so the same file reached by a
    // relative path finds the same entry.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
    // The longer side picks the folder: a request of 256×192 goes to "large", and 128×128 goes to
    // "normal".
    const QString folder = qMax(Size.width(), Size.height()) > 128 ? QStringLiteral("large")
                                                                   : QStringLiteral("normal");
    return QStringLiteral("%1/%2/%3.png").arg(thumbnailCacheFolder(), folder, name);
}

QImage TThumbnailLoader::LoadThumbnail(const QString &Path, const QSize &Size)
{
    const QFileInfo file(Path);
    // A cached thumbnail is current when it records the file's modification time. The
    // reader's own text lookup cuts keys at ":", so the key is read from the image.
    const QImage cached(CacheFileFor(Path, Size));
    if (!cached.isNull()
        && cached.text(QStringLiteral("Thumb::MTime"))
               == QString::number(file.lastModified().toSecsSinceEpoch()))
        return fitInto(cached, Size);
    QImageReader reader(Path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Decoding straight at the smaller size: a 4000×3000 photo asked for at 256×256 is read as
    // 256×192. When the reader cannot tell the size, the full image is read and fitInto shrinks
    // it.
    if (full.isValid() && (full.width() > Size.width() || full.height() > Size.height()))
        reader.setScaledSize(full.scaled(Size, Qt::KeepAspectRatio));
    return fitInto(reader.read(), Size);
}

void TThumbnailLoader::Request(const QString &Path, const QSize &Size)
{
    // m_queued is only touched on the loader's thread, so a path asked for again while its job is
    // pending starts no second job.
    if (m_queued.contains(Path))
        return;
    m_queued.insert(Path);
    m_pool.start([this, Path, Size] {
        const QImage image = LoadThumbnail(Path, Size);
        // Queued back to this object's thread, so m_queued and the signal's receivers are never
        // used from the worker.
        QMetaObject::invokeMethod(this, [this, Path, image] {
            m_queued.remove(Path);
            Q_EMIT Loaded(Path, image);
        }, Qt::QueuedConnection);
    });
}

void TThumbnailLoader::Cancel()
{
    // Jobs already running still finish and emit Loaded; clearing m_queued lets those paths be
    // requested again at once.
    m_pool.clear();
    m_queued.clear();
}
