// Times dorn-list against find over one synthetic tree, warm cache, alternating runs.
//
//   bench_walk [--files N] [--folders M] [--runs R] [--tree DIR] [--dorn-list PATH]
//
// The tree is built once per size under DIR and reused by later runs (see BenchTree).

#include "BenchTiming.h"
#include "BenchTree.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace BenchTiming;

namespace {

long long statValue(const QByteArray &err, const QByteArray &name)
{
    for (const QByteArray &line : err.split('\n')) {
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption filesOption("files", "Files in the tree.", "N", "200000");
    const QCommandLineOption foldersOption("folders", "Folders in the tree.", "M", "20000");
    const QCommandLineOption runsOption("runs", "Timed runs of each program.", "R", "5");
    const QCommandLineOption treeOption("tree", "Where the trees are kept.", "DIR",
                                        QDir::tempPath() + "/dorn-bench");
    const QCommandLineOption programOption("dorn-list", "The dorn-list to time.", "PATH", DORN_LIST);
    parser.addOptions({filesOption, foldersOption, runsOption, treeOption, programOption});
    parser.process(app);

    const int files = parser.value(filesOption).toInt();
    const int folders = parser.value(foldersOption).toInt();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString root = BenchTree::ensure(parser.value(treeOption), files, folders);
    if (root.isEmpty())
        return 1;

    const QString dornList = parser.value(programOption);
    const QStringList dornArguments = {"--stats", root};

    // Warm the cache, then alternate so that both see the same machine.
    timeRun(dornList, dornArguments);
    timeFind(root);
    std::vector<double> dornSeconds;
    std::vector<double> findSeconds;
    std::vector<double> rssKb;
    long long rows = 0;
    long long tableBytes = 0;
    for (int run = 0; run < runs; ++run) {
        const Timed dorn = timeRun(dornList, dornArguments);
        dornSeconds.push_back(dorn.seconds);
        rssKb.push_back(double(statValue(dorn.err, "peak_rss_kb")));
        rows = statValue(dorn.err, "rows");
        tableBytes = statValue(dorn.err, "table_bytes");
        findSeconds.push_back(timeFind(root));
    }

    const double dornMedian = median(dornSeconds);
    const double findMedian = median(findSeconds);
    std::printf("dorn_list_s: %.3f\n", dornMedian);
    std::printf("find_s: %.3f\n", findMedian);
    std::printf("dorn_list_vs_find: %.2f\n", dornMedian / findMedian);
    std::printf("rows: %lld\n", rows);
    std::printf("table_bytes_per_row: %.1f\n", rows > 0 ? double(tableBytes) / double(rows) : 0.0);
    std::printf("peak_rss_kb: %.0f\n", median(rssKb));
    return 0;
}
