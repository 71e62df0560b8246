/*
 * Lists one folder at a time by reading raw getdents64 records into a buffer the listing owns,
 * then walking them one record per next() call. The parent folder's descriptor stays open across
 * open() calls, so sister folders are opened with openat by their last name only. next() returns a
 * name view into the buffer. resolve() passes that same name to statx relative to the open folder,
 * so it must run before the following next() call refills the buffer.
 */
#include "TFolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace {

// Large enough for a folder of a few thousand entries in one read.
constexpr qsizetype BufferSize = 128 * 1024;

// The record that getdents64 fills; glibc declares no type for it.
struct KernelDirent
{
    quint64 Inode;
    qint64 Offset;
    unsigned short Length;
    unsigned char Type;
    char Name[1];
};

} // namespace

// The buffer is allocated once per listing and reused for every folder it opens.
TFolderListing::TFolderListing() : m_buffer(new char[BufferSize])
{
}

TFolderListing::TFolderListing(const QByteArray &folder) : TFolderListing()
{
    open(folder);
}

TFolderListing::~TFolderListing()
{
    close();
    // close() leaves the parent descriptor open so the next open() of a sister can reuse it; only
    // the destructor releases it.
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

bool TFolderListing::open(const QByteArray &folder)
{
    close();
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const qsizetype slash = folder.lastIndexOf('/');
    // A slash at index 0 or none at all (-1) leaves no parent worth keeping; for "/home/a/b" the
    // slash is at 7, giving parent "/home/a" and name "b".
    if (slash <= 0 || slash == folder.size() - 1) { // "/", "name", or a path that ends in "/"
        m_fd = ::open(folder.constData(), Flags);
        return m_fd >= 0;
    }
    const QByteArrayView parent(folder.constData(), slash);
    // The parent is reopened only when it differs from the one kept.
    if (m_parentFd < 0 || parent != m_parent) {
        if (m_parentFd >= 0)
            ::close(m_parentFd);
        m_parent = parent.toByteArray();
        m_parentFd = ::open(m_parent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    // If the parent could not be opened, the whole path is opened instead.
    m_fd = m_parentFd >= 0 ? ::openat(m_parentFd, folder.constData() + slash + 1, Flags)
                           : ::open(folder.constData(), Flags);
    return m_fd >= 0;
}

void TFolderListing::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_filled = 0;
    m_at = 0;
}

bool TFolderListing::next(TFolderEntry &entry)
{
    if (m_fd < 0)
        return false;
    for (;;) {
        if (m_at >= m_filled) {
            // getdents64 continues from the folder's file offset, so each refill returns the
            // records after the last batch.
            const long got = ::syscall(SYS_getdents64, m_fd, m_buffer.get(), size_t(BufferSize));
            if (got <= 0) { // the end, or a folder that went away meanwhile
                m_filled = m_at = 0;
                return false;
            }
            m_filled = got;
            m_at = 0;
        }
        const auto *e = reinterpret_cast<const KernelDirent *>(m_buffer.get() + m_at);
        // Length is the whole record including padding, so adding it lands on the next record.
        m_at += e->Length;
        const char *name = e->Name; // terminated; a view of the array would stop at its size
        // With hidden names included, only "." and ".." are dropped: ".git" passes, because
        // name[1] is neither '\0' nor '.'.
        if (name[0] == '.' && (!m_includeHidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue; // ".", "..", and hidden entries unless asked for
        // Resets the fields so nothing from the previous entry carries over.
        entry = TFolderEntry{};
        entry.Name = QByteArrayView(name, qsizetype(std::strlen(name)));
        switch (e->Type) {
        case DT_REG: entry.Type = TFolderEntry::File; return true;
        case DT_DIR: entry.Type = TFolderEntry::Folder; return true;
        // A link and an entry of unknown kind stay Unresolved; resolve() finds out what they are.
        case DT_LNK: entry.IsLink = true; return true;
        case DT_UNKNOWN: return true;
        default: continue; // sockets, FIFOs, devices
        }
    }
}

namespace {

constexpr unsigned Mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;

bool fill(TFolderEntry &entry, const struct statx &st)
{
    // A link whose target is gone comes here with its own lstat data and counts as a file.
    if (S_ISDIR(st.stx_mode))
        entry.Type = TFolderEntry::Folder;
    else if (S_ISREG(st.stx_mode) || (entry.IsLink && S_ISLNK(st.stx_mode)))
        entry.Type = TFolderEntry::File;
    else
        return false;
    entry.Size = qint64(st.stx_size);
    entry.UpdateTime = st.stx_mtime.tv_sec;
    // HasCreateTime is set only when the file system reported a birth time in stx_mask.
    entry.HasCreateTime = st.stx_mask & STATX_BTIME;
    entry.CreateTime = entry.HasCreateTime ? st.stx_btime.tv_sec : 0;
    return true;
}

} // namespace

bool TFolderListing::resolve(TFolderEntry &entry)
{
    const char *name = entry.Name.data(); // still the entry's own terminated name
    struct statx st;
    // An entry of unknown kind is first examined without following links, to learn whether it is a
    // link at all.
    if (entry.Type == TFolderEntry::Unresolved && !entry.IsLink) {
        if (::statx(m_fd, name, AT_SYMLINK_NOFOLLOW, Mask, &st) != 0)
            return false;
        if (!S_ISLNK(st.stx_mode))
            return fill(entry, st);
        entry.IsLink = true;
    }
    if (::statx(m_fd, name, 0, Mask, &st) == 0)
        return fill(entry, st);
    // The link could not be followed, so its own data is used instead.
    if (entry.IsLink && ::statx(m_fd, name, AT_SYMLINK_NOFOLLOW, Mask, &st) == 0)
        return fill(entry, st);
    return false;
}
