#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// One entry of a folder as the walk sees it.
struct TFolderEntry
{
    enum Kind { File, Folder, Unresolved };

    QByteArrayView Name;
    Kind Type = Unresolved;
    bool IsLink = false;
    // Filled by TFolderListing::resolve(): the link's target for a link.
    qint64 Size = 0;
    qint64 UpdateTime = 0;
    qint64 CreateTime = 0;
    bool HasCreateTime = false;
};

// Lists one folder with a single read of its entries. Sockets, FIFOs and device nodes are
// passed over, and so are hidden entries (a name beginning with ".") unless asked for.
// Kinds come from the entry itself where the file system gives them, so a folder costs no
// extra call; links and entries of unknown kind are resolved on request.
//
// The entries are read straight from the kernel into a buffer that the listing keeps, so
// one listing can read folder after folder without allocating.
class TFolderListing
{
public:
    TFolderListing();
    explicit TFolderListing(const QByteArray &folder);
    ~TFolderListing();
    TFolderListing(const TFolderListing &) = delete;
    TFolderListing &operator=(const TFolderListing &) = delete;

    // Closes the folder listed before. False when the folder could not be opened (gone,
    // unreadable, not a folder). A folder beside the one listed before is opened from
    // their common parent, which the listing keeps open: a walk lists sisters one after
    // the other, and the system then looks up one name instead of the whole path.
    bool open(const QByteArray &folder);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Whether hidden entries are listed too; off unless set.
    void setIncludeHidden(bool include) { m_includeHidden = include; }

    // The next entry; its name is valid until the next call.
    bool next(TFolderEntry &entry);

    // Reads size and times, following a link. A link to nothing is kept as a file with
    // the link's own data. False for anything that is neither file nor folder, or gone.
    bool resolve(TFolderEntry &entry);

private:
    int m_fd = -1;
    bool m_includeHidden = false;
    int m_parentFd = -1;
    QByteArray m_parent; // the path of m_parentFd
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_filled = 0; // bytes of entries in the buffer
    qsizetype m_at = 0;     // the next entry's offset
};
