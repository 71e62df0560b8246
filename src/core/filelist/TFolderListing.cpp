#include "TFolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFolderListing::TFolderListing(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    m_dir = ::fdopendir(fd);
    if (!m_dir)
        ::close(fd);
}

TFolderListing::~TFolderListing()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool TFolderListing::next(TFolderEntry &entry)
{
    if (!m_dir)
        return false;
    while (const dirent *e = ::readdir(m_dir)) {
        if (e->d_name[0] == '.') // ".", ".." and hidden entries
            continue;
        entry = TFolderEntry{};
        entry.Name = QByteArrayView(e->d_name);
        switch (e->d_type) {
        case DT_REG: entry.Type = TFolderEntry::File; return true;
        case DT_DIR: entry.Type = TFolderEntry::Folder; return true;
        case DT_LNK: entry.IsLink = true; return true;
        case DT_UNKNOWN: return true;
        default: continue; // sockets, FIFOs, devices
        }
    }
    return false;
}

namespace {

constexpr unsigned Mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;

bool fill(TFolderEntry &entry, const struct statx &st)
{
    if (S_ISDIR(st.stx_mode))
        entry.Type = TFolderEntry::Folder;
    else if (S_ISREG(st.stx_mode) || (entry.IsLink && S_ISLNK(st.stx_mode)))
        entry.Type = TFolderEntry::File;
    else
        return false;
    entry.Size = qint64(st.stx_size);
    entry.UpdateTime = st.stx_mtime.tv_sec;
    entry.HasCreateTime = st.stx_mask & STATX_BTIME;
    entry.CreateTime = entry.HasCreateTime ? st.stx_btime.tv_sec : 0;
    return true;
}

} // namespace

bool TFolderListing::resolve(TFolderEntry &entry)
{
    const int dirFd = ::dirfd(m_dir);
    const char *name = entry.Name.data(); // still the entry's own terminated name
    struct statx st;
    if (entry.Type == TFolderEntry::Unresolved && !entry.IsLink) {
        if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, Mask, &st) != 0)
            return false;
        if (!S_ISLNK(st.stx_mode))
            return fill(entry, st);
        entry.IsLink = true;
    }
    if (::statx(dirFd, name, 0, Mask, &st) == 0)
        return fill(entry, st);
    if (entry.IsLink && ::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, Mask, &st) == 0)
        return fill(entry, st);
    return false;
}
