#include "trash/TTrash.h"

#include "GioErrorReason.h"
#include "GioHandles.h"

#include <cerrno>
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

} // namespace

TTrashOutcome TTrash::MoveToTrash(const QByteArray &path)
{
    TTrashOutcome outcome;
    outcome.Path = path;
    const GObjectPtr<GFile> file(g_file_new_for_path(path.constData()));
    GError *error = nullptr;
    outcome.Trashed = g_file_trash(file.get(), nullptr, &error);
    const GErrorPtr owned(error);
    if (!outcome.Trashed)
        outcome.Reason = error ? reasonFor(error) : QStringLiteral("ゴミ箱に移動できませんでした");
    return outcome;
}

bool TTrash::DeletePermanently(const QByteArray &path, QString *reason)
{
    const int error = removeAt(AT_FDCWD, path.constData());
    if (error != 0 && reason)
        *reason = FileErrorText::ForErrno(error);
    return error == 0;
}
