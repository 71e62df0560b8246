#pragma once

#include "NameFold.h"
#include "Utf8Text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class QThread;
class TFolderListing;

// Which entries of a folder a walk keeps, and so which it must ask the file system about.
struct TWalkFilter
{
    QByteArray Keyword; // lower-cased UTF-8, folded by KeywordFold; empty keeps every name
    bool IncludeFiles = true;
    bool IncludeFolders = true;
    bool IncludeHidden = false; // names beginning with "."
    NameFold::Options KeywordFold = 0;
    bool operator==(const TWalkFilter &) const = default;

    bool matches(QByteArrayView name) const
    {
        return KeywordFold ? NameFold::contains(name, Keyword, KeywordFold)
                           : Utf8Text::lowerContains(name, Keyword);
    }
};

// What a walk takes from one folder, in listing order: the files that give rows, with
// their sizes and times, then every sub-folder.
struct TFolderContent
{
    struct File
    {
        qint64 Size = 0;
        qint64 UpdateTime = 0;
        qint64 CreateTime = 0;
        qsizetype Name = 0; // in Names
        int NameLength = 0;
        bool HasCreateTime = false;
    };
    struct SubFolder
    {
        qsizetype Name = 0;
        int NameLength = 0;
        bool IsLink = false;  // a row, never entered
        bool GivesRow = false;
    };

    QByteArray Folder;
    std::vector<File> Files;
    std::vector<SubFolder> SubFolders;
    QByteArray Names; // the names, one after the other

    QByteArrayView name(qsizetype at, int length) const { return {Names.constData() + at, length}; }
    void clear();
};

// Reads `folder` once, asking the file system about the entries that `filter` keeps,
// links and entries of unknown kind. Stops early, with what it has, when `stop` is set.
void ReadFolderContent(TFolderListing &listing, const QByteArray &folder, const TWalkFilter &filter,
                       TFolderContent &content, const std::atomic<bool> *stop = nullptr);

// Reads the folders of a breadth-first walk ahead of it, on a thread of its own, while
// the walk turns what it read into rows. It takes folders in the walk's own order (each
// folder's sub-folders, links left out, after every folder queued before), reads each
// folder once, and reads no folder below the walk's depth. It never runs far ahead: a
// few hundred folders at most wait to be taken.
class TFolderReader
{
public:
    TFolderReader();
    ~TFolderReader();
    TFolderReader(const TFolderReader &) = delete;
    TFolderReader &operator=(const TFolderReader &) = delete;

    // Starts reading with `queue`, the folders that wait, in order. `rootLevel` is the
    // number of "/" that the start folder's path counts, `depth` the walk's.
    void start(std::vector<QByteArray> queue, int rootLevel, int depth, const TWalkFilter &filter);
    // Ends the reading; what was read and not taken is dropped.
    void stop();
    bool isRunning() const { return m_thread != nullptr; }
    // Whether the reading was started with these settings.
    bool readsFor(int rootLevel, int depth, const TWalkFilter &filter) const;

    // The content of the next folder read, if that is `folder`: waits for it when it is
    // not read yet. False when the reader has no such folder; it then stops.
    bool take(const QByteArray &folder, TFolderContent &content);

private:
    using Contents = std::vector<std::unique_ptr<TFolderContent>>;
    void run();
    // Hands the reader's batch over to the walk; waits while too much waits already.
    void handOver(Contents &batch, size_t &batchEntries, Contents &spare);

    // Contents change hands in batches, so that the two threads seldom wait for each other.
    static constexpr size_t BatchFolders = 16;
    static constexpr size_t BatchEntries = 4096;
    // How much read content may wait to be taken: folders, and their entries.
    static constexpr size_t MaxWaitingFolders = 256;
    static constexpr size_t MaxWaitingEntries = 64 * 1024;

    std::unique_ptr<QThread> m_thread;
    std::vector<QByteArray> m_queue; // the reader's own copy of the walk's queue
    int m_rootLevel = 0;
    int m_depth = 0;
    TWalkFilter m_filter;
    std::atomic<bool> m_stop = false;

    // The walk's side.
    std::deque<std::unique_ptr<TFolderContent>> m_taken;
    Contents m_used; // contents taken, to go back for reuse

    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<std::unique_ptr<TFolderContent>> m_ready;
    size_t m_readyEntries = 0;
    Contents m_spare;
    bool m_done = false;
    bool m_walkWaits = false;
    bool m_readerWaits = false;
};
