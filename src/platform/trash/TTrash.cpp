#include "trash/TTrash.h"

#include "GioErrorReason.h"
#include "GioHandles.h"
#include "errors/FileErrorText.h"
#include "paths/FileNameParts.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reasonFor(const GError *error)
{
    // Said in the trash's own terms: the place has no trash, though it may be written.
    if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_SUPPORTED)
        return QStringLiteral("この場所ではゴミ箱を使えません");
    return GioErrorText(error->domain, error->code);
}

// Removes `name` in the folder `dirFd`; a folder with its contents, depth first.
int removeAt(int dirFd, const char *name)
{
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0 ? 0 : errno;

    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int error = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        error = removeAt(::dirfd(dir), entry->d_name);
        if (error != 0)
            break;
    }
    ::closedir(dir);
    if (error != 0)
        return error;
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

struct TTrashDir
{
    QByteArray Path;   // the trash folder, holding files/ and info/
    QByteArray TopDir; // the mount its information's relative paths start from; empty: absolute
};

// The folder at the top of the mount that holds path: the last folder upwards on the same
// device.
QByteArray mountTop(const QByteArray &path, dev_t device)
{
    QByteArray top = FileNameParts::Folder(path);
    while (top != "/" && !top.isEmpty()) {
        const QByteArray above = FileNameParts::Folder(top);
        struct stat st;
        if (above.isEmpty() || ::lstat(above.constData(), &st) != 0 || st.st_dev != device)
            break;
        top = above;
    }
    return top;
}

// Where GIO may have put an item of the device: the user's trash, and the trash folders
// at the top of the item's mount.
QList<TTrashDir> trashDirs(const QByteArray &path, dev_t device)
{
    QList<TTrashDir> dirs{{QByteArray(g_get_user_data_dir()) + "/Trash", {}}};
    const QByteArray top = mountTop(path, device);
    if (!top.isEmpty()) {
        const QByteArray base = top == "/" ? QByteArray() : top;
        const QByteArray uid = QByteArray::number(::getuid());
        dirs << TTrashDir{base + "/.Trash/" + uid, top} << TTrashDir{base + "/.Trash-" + uid, top};
    }
    return dirs;
}

// The original path an entry's information file names.
QByteArray infoPath(const QByteArray &infoFile, const QByteArray &topDir)
{
    QFile file(QFile::decodeName(infoFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("Path="))
            continue;
        const QByteArray value = QByteArray::fromPercentEncoding(line.mid(5).trimmed());
        if (value.startsWith('/') || topDir.isEmpty())
            return value;
        return topDir == "/" ? "/" + value : topDir + "/" + value;
    }
    return {};
}

QByteArray infoFileOf(const QByteArray &entry)
{
    const QByteArray trash = FileNameParts::Folder(FileNameParts::Folder(entry));
    return trash + "/info/" + FileNameParts::FileName(entry) + ".trashinfo";
}

// Moves from to to, never over an existing item, where the file system refuses the
// kernel's no-replace flag too. Returns 0 or an errno value.
int moveNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    struct stat st;
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        // A link fails on an existing name.
        if (::link(from.constData(), to.constData()) != 0)
            return errno;
        ::unlink(from.constData());
        return 0;
    }
    // A folder cannot be linked: a folder created between the check and the rename is
    // the only thing that could be replaced, and only when it is empty.
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

QByteArray TTrash::FindEntry(const QByteArray &path, quint64 device, quint64 inode)
{
    for (const TTrashDir &trash : trashDirs(path, dev_t(device))) {
        const QByteArray files = trash.Path + "/files";
        const int fd = ::open(files.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        QByteArray found;
        while (const dirent *entry = ::readdir(dir)) {
            if (entry->d_ino != inode)
                continue;
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || quint64(st.st_dev) != device
                || quint64(st.st_ino) != inode)
                continue;
            const QByteArray candidate = files + '/' + entry->d_name;
            if (infoPath(infoFileOf(candidate), trash.TopDir) == path) {
                found = candidate;
                break;
            }
        }
        ::closedir(dir);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString TTrash::Restore(const QByteArray &entry, const QByteArray &path, quint64 device, quint64 inode)
{
    const QByteArray item = entry.isEmpty() ? FindEntry(path, device, inode) : entry;
    struct stat st;
    if (item.isEmpty() || ::lstat(item.constData(), &st) != 0 || quint64(st.st_dev) != device
        || quint64(st.st_ino) != inode)
        return QStringLiteral("ゴミ箱に見つかりません");
    const QByteArray folder = FileNameParts::Folder(path);
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("元の場所のフォルダがありません");
    if (const int error = moveNoReplace(item, path))
        return FileErrorText::ForErrno(error);
    ::unlink(infoFileOf(item).constData());
    return {};
}

TTrashOutcome TTrash::MoveToTrash(const QByteArray &path)
{
    TTrashOutcome outcome;
    outcome.Path = path;
    struct stat before;
    const bool seen = ::lstat(path.constData(), &before) == 0;
    const GObjectPtr<GFile> file(g_file_new_for_path(path.constData()));
    GError *error = nullptr;
    outcome.Trashed = g_file_trash(file.get(), nullptr, &error);
    const GErrorPtr owned(error);
    if (!outcome.Trashed)
        outcome.Reason = error ? reasonFor(error) : QStringLiteral("ゴミ箱に移動できませんでした");
    else if (seen)
        outcome.Entry = FindEntry(path, before.st_dev, before.st_ino);
    return outcome;
}

bool TTrash::DeletePermanently(const QByteArray &path, QString *reason)
{
    const int error = removeAt(AT_FDCWD, path.constData());
    if (error != 0 && reason)
        *reason = FileErrorText::ForErrno(error);
    return error == 0;
}
