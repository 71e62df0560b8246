// Times dorn-list against find over one synthetic tree, warm cache, alternating runs.
//
//   bench_walk [--files N] [--folders M] [--runs R] [--tree DIR] [--dorn-list PATH]
//              [--keyword TEXT [--ignore-width] [--ignore-kana]]
//
// The tree is built once per size under DIR and reused by later runs (see BenchTree).
// Besides find, dorn-list is held against the least a walk can do: a bare walk of its
// own (--limit-walk FOLDER) that reads each folder with getdents64, calls statx once per
// entry and prints a line like find's, nothing more. Memory is counted per row above what
// dorn-list holds for an empty folder.

#include "BenchTiming.h"
#include "BenchTree.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace BenchTiming;

namespace {

// Returns the value of a "name: value" line in the captured standard error, or -1 when no line has
// that name.
long long statValue(const QByteArray &err, const QByteArray &name)
{
    for (const QByteArray &line : err.split('\n')) {
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).toLongLong();
    }
    return -1;
}

// The layout of one record returned by the getdents64 system call. d_reclen is the record's full
// length, name and padding included, and it is how the loop steps to the next record.
struct LinuxDirent64
{
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// The bare walk: breadth-first, getdents64 into one buffer, one statx per entry, one
// line per entry (size, modified, born, path), written in large blocks.
int limitWalk(const char *root)
{
    // Output gathers in a buffer reserved at 2 MiB and is written once it passes 1 MiB, so the
    // walk makes a few large writes instead of one per line.
    std::vector<char> out;
    out.reserve(1 << 21);
    auto flush = [&] {
        if (!out.empty() && ::write(STDOUT_FILENO, out.data(), out.size()) < 0)
            return false;
        out.clear();
        return true;
    };
    // Appends a decimal number with to_chars, which uses no locale; 24 characters hold any 64-bit
    // value with its sign.
    auto number = [&](long long value) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out.insert(out.end(), text, end);
    };

    std::vector<char> buffer(1 << 16);
    // A deque of paths makes the walk breadth-first, since folders are queued at the back as they
    // are found and taken from the front.
    std::deque<std::string> queue = {root};
    while (!queue.empty()) {
        const std::string folder = std::move(queue.front());
        queue.pop_front();
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that cannot be opened is skipped, just as an entry whose statx call fails is
        // skipped below.
        if (fd < 0)
            continue;
        for (;;) {
            // Each call fills the 64 KiB buffer with as many records as fit. A result of 0 marks
            // the end of the folder and a negative one an error, and both end the reading of that
            // folder.
            const long got = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer.data() + at);
                at += entry->d_reclen;
                const char *name = entry->d_name;
                // Skips the "." and ".." entries, which would otherwise queue the folder itself
                // and its parent.
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                struct statx st;
                // Calling statx relative to the open folder descriptor avoids building a full path
                // per entry. AT_SYMLINK_NOFOLLOW reports a link itself, so a link to a folder is
                // not walked.
                if (::statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME,
                            &st) != 0)
                    continue;
                number((long long)st.stx_size);
                out.push_back('\t');
                number((long long)st.stx_mtime.tv_sec);
                out.push_back('\t');
                number((long long)st.stx_btime.tv_sec);
                out.push_back('\t');
                out.insert(out.end(), folder.begin(), folder.end());
                out.push_back('/');
                out.insert(out.end(), name, name + std::strlen(name));
                out.push_back('\n');
                // Each line holds the size, the modified seconds, the birth seconds and the path,
                // in the order of find's format in findArguments.
                if (S_ISDIR(st.stx_mode))
                    queue.push_back(folder + '/' + name);
            }
            // The size check runs once per getdents64 batch, not per entry, so the buffer can pass
            // 1 MiB by up to one batch of lines before it is written.
            if (out.size() > (1 << 20) && !flush())
                return 1;
        }
        ::close(fd);
    }
    return flush() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // With --limit-walk the same binary acts as the bare walker and returns before any Qt object
    // is made, so its timing includes no application setup.
    if (argc == 3 && std::strcmp(argv[1], "--limit-walk") == 0)
        return limitWalk(argv[2]);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption filesOption("files", "Files in the tree.", "N", "200000");
    const QCommandLineOption foldersOption("folders", "Folders in the tree.", "M", "20000");
    const QCommandLineOption runsOption("runs", "Timed runs of each program.", "R", "5");
    const QCommandLineOption treeOption("tree", "Where the trees are kept.", "DIR",
                                        QDir::tempPath() + "/dorn-bench");
    // The default path comes from the DORN_LIST macro, which is defined at build time.
    const QCommandLineOption programOption("dorn-list", "The dorn-list to time.", "PATH", DORN_LIST);
    const QCommandLineOption keywordOption("keyword", "Walks with this keyword (never through an index).", "TEXT");
    const QCommandLineOption widthOption("ignore-width", "The keyword ignores width.");
    const QCommandLineOption kanaOption("ignore-kana", "The keyword ignores kana.");
    parser.addOptions({filesOption, foldersOption, runsOption, treeOption, programOption, keywordOption, widthOption,
                       kanaOption});
    parser.process(app);

    const int files = parser.value(filesOption).toInt();
    const int folders = parser.value(foldersOption).toInt();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString root = BenchTree::ensure(parser.value(treeOption), files, folders);
    if (root.isEmpty())
        return 1;

    const QString dornList = parser.value(programOption);
    QStringList dornArguments = {"--stats", root};
    // A keyword also adds --no-index, so every keyword run walks the disk.
    if (parser.isSet(keywordOption))
        dornArguments << "--no-index" << "--keyword" << parser.value(keywordOption);
    if (parser.isSet(widthOption))
        dornArguments << "--ignore-width";
    if (parser.isSet(kanaOption))
        dornArguments << "--ignore-kana";
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList limitArguments = {"--limit-walk", root};

    QTemporaryDir empty;
    // One run over an empty folder gives the baseline memory that is subtracted before dividing by
    // the rows.
    const long long emptyRssKb = statValue(timeRun(dornList, {"--stats", empty.path()}).err, "peak_rss_kb");

    // Warm the cache, then alternate so that all see the same machine.
    timeRun(dornList, dornArguments);
    timeFind(root);
    timeRun(self, limitArguments);
    std::vector<double> dornSeconds;
    std::vector<double> findSeconds;
    std::vector<double> limitSeconds;
    std::vector<double> rssKb;
    long long rows = 0;
    long long tableBytes = 0;
    // Each run times dorn-list, then find, then the bare walk in turn, so any drift in machine
    // load falls on all three alike.
    for (int run = 0; run < runs; ++run) {
        const Timed dorn = timeRun(dornList, dornArguments);
        dornSeconds.push_back(dorn.seconds);
        rssKb.push_back(double(statValue(dorn.err, "peak_rss_kb")));
        // rows and table_bytes keep the values of the last run, while peak memory is the median
        // over all runs.
        rows = statValue(dorn.err, "rows");
        tableBytes = statValue(dorn.err, "table_bytes");
        findSeconds.push_back(timeFind(root));
        limitSeconds.push_back(timeRun(self, limitArguments).seconds);
    }

    const double dornMedian = median(dornSeconds);
    const double findMedian = median(findSeconds);
    const double limitMedian = median(limitSeconds);
    const double peakKb = median(rssKb);
    std::printf("dorn_list_s: %.3f\n", dornMedian);
    std::printf("find_s: %.3f\n", findMedian);
    std::printf("limit_s: %.3f\n", limitMedian);
    std::printf("dorn_list_vs_find: %.2f\n", dornMedian / findMedian);
    std::printf("dorn_list_vs_limit: %.2f\n", dornMedian / limitMedian);
    std::printf("limit_vs_find: %.2f\n", limitMedian / findMedian);
    std::printf("rows: %lld\n", rows);
    std::printf("table_bytes_per_row: %.1f\n", rows > 0 ? double(tableBytes) / double(rows) : 0.0);
    std::printf("peak_rss_kb: %.0f\n", peakKb);
    std::printf("empty_rss_kb: %lld\n", emptyRssKb);
    // For example, a peak of 150000 KB, an empty baseline of 10000 KB and 220000 rows give 140000
    // × 1024 / 220000 ≈ 651.6 bytes per row.
    std::printf("peak_rss_per_row: %.1f\n", rows > 0 ? (peakKb - double(emptyRssKb)) * 1024.0 / double(rows) : 0.0);
    return 0;
}
