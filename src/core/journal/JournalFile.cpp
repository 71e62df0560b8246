/*
 * Appends lines to a journal file under an exclusive flock, optionally rewriting the whole file
 * first through a temporary file renamed over it. Append opens and locks the file and checks that
 * the locked file is still the one at the path before it reads or writes; Replace and SyncFolderOf
 * make a rewrite or a synced append durable by syncing the file and then its folder. Errors come
 * back as errno values, 0 meaning success.
 */
#include "journal/JournalFile.h"

#include "paths/TFd.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loops over short writes and retries on EINTR; returns 0 or the errno of the failing write.
int WriteAll(int Fd, const QByteArray &Data)
{
    qsizetype Offset = 0;
    while (Offset < Data.size()) {
        const ssize_t Written = ::write(Fd, Data.constData() + Offset, size_t(Data.size() - Offset));
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        Offset += Written;
    }
    return 0;
}

// Reads from the descriptor's offset to end of file; bytes read before an error stay in Data.
int ReadFd(int Fd, QByteArray &Data)
{
    char Buffer[65536];
    for (;;) {
        const ssize_t Read = ::read(Fd, Buffer, sizeof Buffer);
        if (Read < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (Read == 0)
            return 0;
        Data.append(Buffer, Read);
    }
}

// A file's new name reaches the disk with its folder.
int SyncFolderOf(const QByteArray &Path)
{
    const qsizetype Slash = Path.lastIndexOf('/');
    // A path without a slash syncs the current folder, one whose only slash leads syncs "/": /j
    // gives /, a/b gives a.
    const QByteArray Folder = Slash <= 0 ? QByteArray(Slash == 0 ? "/" : ".") : Path.left(Slash);
    const TFd Fd(::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Fd.get() < 0 || ::fsync(Fd.get()) != 0)
        return errno;
    return 0;
}

// A new file beside Path with Contents, synced, then renamed over Path.
int Replace(const QByteArray &Path, const QByteArray &Contents)
{
    // A random base-36 suffix with O_EXCL keeps two writers off the same temporary file; the
    // rename then replaces Path in one step.
    const QByteArray Temporary =
        Path + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const TFd Fd(::open(Temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (Fd.get() < 0)
        return errno;
    int Error = WriteAll(Fd.get(), Contents);
    if (Error == 0 && ::fsync(Fd.get()) != 0)
        Error = errno;
    if (Error == 0 && ::rename(Temporary.constData(), Path.constData()) != 0)
        Error = errno;
    // Every failure here comes before the rename, so Path is left as it was.
    if (Error != 0) {
        ::unlink(Temporary.constData());
        return Error;
    }
    return SyncFolderOf(Path);
}

} // namespace

namespace JournalFile {

int Append(const QString &Path, const QByteArray &Lines, bool Sync,
           const std::function<QByteArray(const QByteArray &)> &Update)
{
    const QByteArray Native = QFile::encodeName(Path);
    // Another program may replace the file between our open and our lock: then the lock
    // is on a file nobody reads any more, and the open is done again.
    for (int Attempt = 0; Attempt < 16; ++Attempt) {
        // O_APPEND puts each write at the end, whatever offset the read for Update left.
        const TFd Fd(::open(Native.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
        if (Fd.get() < 0)
            return errno;
        if (::flock(Fd.get(), LOCK_EX) != 0)
            return errno;
        struct stat Opened, Named;
        if (::fstat(Fd.get(), &Opened) != 0)
            return errno;
        // A failing stat or another device or inode means the path was replaced or removed after
        // the open, and the loop opens it again.
        if (::stat(Native.constData(), &Named) != 0 || Named.st_dev != Opened.st_dev || Named.st_ino != Opened.st_ino)
            continue;
        if (Update) {
            QByteArray Contents;
            if (const int Error = ReadFd(Fd.get(), Contents))
                return Error;
            const QByteArray Updated = Update(Contents);
            // A null result leaves the file as it is and Lines are appended; a replacement is
            // always synced, whatever Sync says.
            if (!Updated.isNull()) {
                // The old file stays locked until the new one is in its place.
                return Replace(Native, Updated + Lines);
            }
        }
        if (const int Error = WriteAll(Fd.get(), Lines))
            return Error;
        if (Sync && ::fsync(Fd.get()) != 0)
            return errno;
        // Syncing the folder also makes the name of a newly created file durable.
        return Sync ? SyncFolderOf(Native) : 0;
    }
    // Gives up with EAGAIN after sixteen replaced files in a row.
    return EAGAIN;
}

QByteArray ReadAll(const QString &Path)
{
    QFile File(Path);
    // A missing or unreadable file gives an empty array, like an empty file.
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return File.readAll();
}

} // namespace JournalFile
