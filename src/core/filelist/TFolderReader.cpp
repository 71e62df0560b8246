/*
 * Reads the folders of a breadth-first walk on a worker thread, ahead of the walk. run() appends
 * each read folder's non-link sub-folders to its own queue, so it reaches folders in the walk's
 * order. handOver() moves finished batches to m_ready under m_mutex, blocking while too much
 * already waits. take(), on the walk's thread, swaps out whole batches and checks each folder
 * against the one the walk asks for; it stops the reader on any mismatch. TFolderContent objects
 * cycle through the batch, m_ready, m_taken, m_used and m_spare, so their buffers are reused
 * rather than reallocated.
 */
#include "TFolderReader.h"

#include "TFolderListing.h"
#include "Utf8Text.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

int levelOf(QByteArrayView folder)
{
    // "/a/b" and "/a/b/" both give 2, and "/" gives 0.
    return int(std::count(folder.begin(), folder.end(), '/')) - (folder.endsWith('/') ? 1 : 0);
}

size_t entriesOf(const TFolderContent &content)
{
    return content.Files.size() + content.SubFolders.size();
}

} // namespace

void TFolderContent::clear()
{
    Folder.clear();
    Files.clear();
    SubFolders.clear();
    Names.clear();
}

// All names go into one Names array; each row stores an offset and a length into it.
void ReadFolderContent(TFolderListing &listing, const QByteArray &folder, const TWalkFilter &filter,
                       TFolderContent &content, const std::atomic<bool> *stop)
{
    content.clear();
    content.Folder = folder;
    auto keepName = [&](QByteArrayView name) {
        const qsizetype at = content.Names.size();
        content.Names.append(name);
        return at;
    };
    auto addSubFolder = [&](QByteArrayView name, bool isLink) {
        TFolderContent::SubFolder sub;
        sub.NameLength = int(name.size());
        sub.Name = keepName(name);
        sub.IsLink = isLink;
        sub.GivesRow = filter.IncludeFolders && filter.matches(name);
        content.SubFolders.push_back(sub);
    };

    // One read of the folder: file rows as they come, folders after them in the same order.
    listing.setIncludeHidden(filter.IncludeHidden);
    // A failed open is not checked: next() then returns false at once and the content stays empty.
    listing.open(folder);
    TFolderEntry entry;
    while (listing.next(entry)) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        // Folders are always recorded, whatever the filter, because the walk must still descend
        // into them.
        if (entry.Type == TFolderEntry::Folder) {
            addSubFolder(entry.Name, false);
            continue;
        }
        const bool matches = filter.matches(entry.Name);
        // Files that will give no row are skipped without a statx call.
        if (entry.Type == TFolderEntry::File && !(filter.IncludeFiles && matches))
            continue;
        // A link to a folder can only give a row, never an entry into it.
        if (entry.IsLink && !(matches && (filter.IncludeFiles || filter.IncludeFolders)))
            continue;
        if (!listing.resolve(entry))
            continue;
        // An entry of unknown kind that turns out to be a real folder has IsLink false and is
        // entered; a link to a folder keeps IsLink and is not.
        if (entry.Type == TFolderEntry::Folder) {
            addSubFolder(entry.Name, entry.IsLink);
            continue;
        }
        // Needed because entries of unknown kind and links reach this point without the earlier
        // file check.
        if (!filter.IncludeFiles || !matches)
            continue;
        TFolderContent::File file;
        file.Size = entry.Size;
        file.UpdateTime = entry.UpdateTime;
        file.HasCreateTime = entry.HasCreateTime;
        file.CreateTime = entry.CreateTime;
        file.NameLength = int(entry.Name.size());
        file.Name = keepName(entry.Name);
        content.Files.push_back(file);
    }
    listing.close();
}

// ---------------------------------------------------------------------------------------

TFolderReader::TFolderReader() = default;

TFolderReader::~TFolderReader()
{
    stop();
}

void TFolderReader::start(std::vector<QByteArray> queue, int rootLevel, int depth, const TWalkFilter &filter)
{
    // Joins any earlier thread before the members it reads are reset.
    stop();
    m_queue = std::move(queue);
    m_rootLevel = rootLevel;
    m_depth = depth;
    m_filter = filter;
    m_done = false;
    m_walkWaits = false;
    m_readerWaits = false;
    m_stop = false;
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
}

void TFolderReader::stop()
{
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_mutex);
        // Setting m_stop under the mutex and waking makes a blocked handOver() return;
        // ReadFolderContent also polls m_stop between entries.
        m_stop = true;
        m_changed.wakeAll();
    }
    m_thread->wait();
    m_thread.reset();
    std::vector<QByteArray>().swap(m_queue);
    // Contents that were read but not taken go to m_spare for a later start().
    for (auto *contents : {&m_taken, &m_ready}) {
        for (auto &content : *contents)
            m_spare.push_back(std::move(content));
        contents->clear();
    }
    m_readyEntries = 0;
}

bool TFolderReader::readsFor(int rootLevel, int depth, const TWalkFilter &filter) const
{
    return m_thread && rootLevel == m_rootLevel && depth == m_depth && filter == m_filter;
}

bool TFolderReader::take(const QByteArray &folder, TFolderContent &content)
{
    if (!m_thread)
        return false;
    // The mutex is taken only when the local deque runs dry; everything ready is then moved over
    // in one swap.
    if (m_taken.empty()) {
        QMutexLocker lock(&m_mutex);
        while (m_ready.empty() && !m_done) {
            m_walkWaits = true;
            m_changed.wait(&m_mutex);
        }
        m_walkWaits = false;
        m_taken.swap(m_ready);
        m_readyEntries = 0;
        // Contents taken in the last round return to m_spare here, under the lock, where the
        // reader picks them up.
        for (auto &used : m_used)
            m_spare.push_back(std::move(used));
        m_used.clear();
        if (m_readerWaits)
            m_changed.wakeAll();
    }
    std::unique_ptr<TFolderContent> next;
    if (!m_taken.empty()) {
        next = std::move(m_taken.front());
        m_taken.pop_front();
    }
    // When the reader is done and nothing is left, next stays null and the call stops the reader.
    const bool same = next && next->Folder == folder;
    if (same)
        std::swap(content, *next); // the caller's old buffers go back for reuse
    if (next)
        m_used.push_back(std::move(next));
    if (!same) // the walk went its own way
        stop();
    return same;
}

void TFolderReader::handOver(Contents &batch, size_t &batchEntries, Contents &spare)
{
    QMutexLocker lock(&m_mutex);
    // The wait happens only while m_ready is non-empty, so a batch larger than the limits still
    // goes through when nothing waits.
    while (!m_stop && !m_ready.empty()
           && (m_ready.size() >= MaxWaitingFolders || m_readyEntries >= MaxWaitingEntries)) {
        m_readerWaits = true;
        m_changed.wait(&m_mutex);
    }
    m_readerWaits = false;
    for (auto &content : batch)
        m_ready.push_back(std::move(content));
    batch.clear();
    m_readyEntries += batchEntries;
    batchEntries = 0;
    spare.swap(m_spare);
    if (m_walkWaits)
        m_changed.wakeAll();
}

void TFolderReader::run()
{
    TFolderListing listing;
    Contents batch;
    size_t batchEntries = 0;
    Contents spare;
    // Indexing rather than iterators, since push_back below may reallocate m_queue.
    for (size_t at = 0; at < m_queue.size() && !m_stop; ++at) {
        // Exchanging frees each path's memory once it has been read.
        const QByteArray folder = std::exchange(m_queue[at], QByteArray());
        if (levelOf(folder) - m_rootLevel >= m_depth)
            continue; // the walk takes it and passes on
        std::unique_ptr<TFolderContent> content;
        if (!spare.empty()) {
            content = std::move(spare.back());
            spare.pop_back();
        } else {
            content = std::make_unique<TFolderContent>();
        }
        ReadFolderContent(listing, folder, m_filter, *content, &m_stop);
        // Keeps "/" from becoming "//".
        const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
        for (const TFolderContent::SubFolder &sub : content->SubFolders) {
            if (!sub.IsLink) {
                QByteArray path = prefix;
                path.append(content->name(sub.Name, sub.NameLength));
                m_queue.push_back(std::move(path));
            }
        }
        batchEntries += entriesOf(*content);
        batch.push_back(std::move(content));
        if (batch.size() >= BatchFolders || batchEntries >= BatchEntries)
            handOver(batch, batchEntries, spare);
    }
    // The remainder is handed over before m_done is set, so take() sees all of it before it sees
    // the end.
    handOver(batch, batchEntries, spare);
    QMutexLocker lock(&m_mutex);
    m_done = true;
    m_changed.wakeAll();
}
