/*
 * Finds an item's MIME type. Items that are not regular files, or that cannot be opened, are
 * matched by extension alone. Otherwise the open descriptor's content is given to the MIME
 * database together with the name.
 */
#include "MimeTypeOf.h"

#include <QFile>
#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QMimeType MimeTypeOf(const QByteArray &path)
{
    const QMimeDatabase database;
    const QString name = QFile::decodeName(path);
    struct stat info;
    // Folders, devices and unreadable paths are never opened, so no content is read from them.
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QFile content;
    // The QFile takes over the descriptor and closes it when content goes out of scope, after the
    // database has read from it.
    content.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return database.mimeTypeForFileNameAndData(name, &content);
}
