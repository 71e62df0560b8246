// Times the extended view's grid at scale, offscreen: loading, sorting, grouping and
// fitting a million rows, and following a walk of the benchmark tree through the same
// handlers as the window.
//
//   bench_grid [--rows N] [--files N] [--folders M] [--runs R] [--tree DIR] [--no-walk] [--repeat N]
//
// The walk is a search for "_" (every name of the tree holds one) at all depths, timed
// from its start to the finished notification, against find on the same tree.
// Memory: a fresh process walks the tree with the grid's order following, then groups
// the rows; peak_rss_per_row is its peak above that of the same process on an empty
// folder, per row: the table, the order and its keys together.
// To see where a walk's time goes: BENCH_SKIP=s, u and/or f leaves out the status texts,
// UpdateGridColumns or FitColumns of every step; BENCH_NO_GRID=1 hides the grid and runs
// no handler; BENCH_TRACE=1 names every turn of the event loop longer than 40 ms.

#include "BenchTiming.h"
#include "BenchTree.h"
#include "filelist/QorUtil.h"
#include "filelist/TFileListModel.h"
#include "filelist/TdmFileList.h"
#include "filelist/Utf8Text.h"
#include "grid/TFileGrid.h"
#include "grid/TGridModel.h"
#include "grid/TGridOrder.h"
#include "grid/TGridView.h"
#include "mainwindow/TElidedLabel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>


#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using C = TGridColumns::Column;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lets the grid lay out and paint what changed.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// A million rows in the shape of a walk: folders of fifty items below five levels.
void fillTable(TdmFileList &list, int rows, const std::function<void()> &folderDone = {})
{
    TFileTable &table = list.cdsFiles();
    QRandomGenerator random(7);
    std::vector<QByteArray> rels = {QByteArray()};
    int made = 0;
    for (size_t parent = 0; made < rows; ++parent) {
        const QByteArray rel = rels[parent];
        TFileTable::Folder folder;
        folder.Rel = rel;
        folder.LowerPath = "/bench" + (rel.isEmpty() ? QByteArray() : "/" + rel);
        folder.ExactPath = folder.LowerPath;
        const int index = table.addFolder(folder);
        for (int i = 0; i < 50 && made < rows; ++i, ++made) {
            TFileTable::Row row;
            row.FolderIndex = quint32(index);
            if (i < 3) { // sub-folders
                const QByteArray name = Utf8Text::lower(BenchTree::folderName(made, random));
                row.Flags = TFileTable::FlagIsFolder | TFileTable::FlagWalkFolder | TFileTable::FlagHasSize;
                row.Size = -1;
                table.appendRow(row, name);
                rels.push_back(rel.isEmpty() ? name : rel + "/" + name);
            } else {
                row.Flags = TFileTable::FlagHasSize | TFileTable::FlagHasCreate | TFileTable::FlagHasUpdate;
                row.Size = random.bounded(64 * 1024 * 1024);
                row.UpdateTime = 1500000000 + random.bounded(200000000);
                row.CreateTime = row.UpdateTime - random.bounded(1000000);
                table.appendRow(row, BenchTree::fileName(made, random));
            }
        }
        if (folderDone)
            folderDone();
    }
    list.SearchResult()->SetMaxFolderIndex(8);
    list.SearchResult()->SetMaxFieldIndex(4);
}

template <typename F> double timed(F work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    settle();
    return msSince(timer);
}

struct WalkFigures
{
    double Seconds = 0;
    double MaxStallMs = 0;
    double FirstRowsMs = -1;
    int Rows = 0;
};

// Paints seen on a widget after a mark.
class TPaintWatch : public QObject
{
public:
    bool armed = false;
    double at = -1;
    const QElapsedTimer *clock = nullptr;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && armed && at < 0)
            at = msSince(*clock);
        return false;
    }
};

// A search over the tree as the window runs it: every step updates the status, the
// columns and the widths; the grid follows on its own.
WalkFigures walk(const QString &root, bool withGrid)
{
    TdmFileList list;
    TFileGrid grid(&list);
    TElidedLabel statusText; // as the window's status bar holds it
    QLabel label;
    grid.resize(1200, 800);
    grid.show();
    settle();

    QElapsedTimer clock;
    TPaintWatch watch;
    watch.clock = &clock;
    grid.View()->viewport()->installEventFilter(&watch);
    QObject::connect(grid.Model(), &TGridModel::rowsMerged, [&] { watch.armed = true; });

    bool finished = false;
    if (!withGrid)
        grid.hide();
    list.SetOnScanStarted([&](TdmFileList *) {
        if (!withGrid)
            return;
        grid.HideSplitColumns();
        grid.FitColumns();
    });
    list.SetOnScanProgress([&](TdmFileList *) {
        if (!withGrid)
            return;
        static const QByteArray skip = qgetenv("BENCH_SKIP");
        if (!skip.contains('s'))
            grid.ShowScanStatus(list.CurrentScanFolder(), &statusText, &label);
        if (!skip.contains('u'))
            grid.UpdateGridColumns(true, true);
        if (!skip.contains('f'))
            grid.FitColumns();
    });
    list.SetOnScanFinished([&](TdmFileList *) { finished = true; });

    // The longest the event loop went without a turn.
    QElapsedTimer sinceTurn;
    double maxStall = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const double gap = msSince(sinceTurn);
        if (gap > 40 && qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "stall %.0f ms at %d rows, %.0f ms into the walk\n", gap,
                         list.cdsFiles().rowCount(), msSince(clock));
        maxStall = std::max(maxStall, gap);
        sinceTurn.restart();
    });

    list.Context()->SetRootFolder(root);
    list.Context()->SetDepth(1000);
    list.Context()->SetKeyword(QStringLiteral("_"));
    clock.start();
    sinceTurn.start();
    turns.start();
    list.StartScan();
    while (!finished)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    WalkFigures figures;
    figures.Seconds = msSince(clock) / 1000;
    turns.stop();
    grid.Model()->flush();
    settle();
    figures.MaxStallMs = maxStall;
    figures.FirstRowsMs = watch.at;
    figures.Rows = int(grid.Model()->order().rows().size());
    return figures;
}

// The peak of this process alone: getrusage() also counts the parent's peak before the
// fork, and the parent holds a table of a million rows.
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The memory child: a walk of `root` on the event loop as the window runs it, the grid's
// order following every update, then grouped by extension as a user does.
int memoryChild(int argc, char *argv[], const QString &root)
{
    QCoreApplication app(argc, argv);
    TdmFileList list;
    TGridModel model(list.cdsFiles(), list.dSrc());
    QList<TGridColumns::SortKey> sorting = {{C::FolderName, true}, {C::FileName, true}};
    for (int column = C::Folder1; column <= C::Folder9; ++column)
        sorting.append({column, true});
    model.setSorting(sorting);
    list.Context()->SetRootFolder(root);
    list.Context()->SetDepth(1000);
    bool finished = false;
    list.SetOnScanFinished([&](TdmFileList *) { finished = true; });
    list.StartScan();
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    model.flush();
    model.setGrouping({{C::FileExt, true}});
    std::printf("rows: %d\npeak_rss_kb: %ld\n", list.cdsFiles().rowCount(), peakRssKb());
    return 0;
}

long long childValue(const QByteArray &out, const QByteArray &name)
{
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).toLongLong();
    }
    return -1;
}

QByteArray runChild(const QString &root)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-child"), root});
    child.waitForFinished(-1);
    return child.readAllStandardOutput();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--memory-child") == 0)
        return memoryChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rowsOption("rows", "Rows of the synthetic table.", "N", "1000000");
    const QCommandLineOption filesOption("files", "Files in the walked tree.", "N", "200000");
    const QCommandLineOption foldersOption("folders", "Folders in the walked tree.", "M", "20000");
    const QCommandLineOption runsOption("runs", "Timed walks and finds.", "R", "3");
    const QCommandLineOption treeOption("tree", "Where the trees are kept.", "DIR", QDir::tempPath() + "/dorn-bench");
    const QCommandLineOption noWalkOption("no-walk", "Only the figures of the synthetic table.");
    const QCommandLineOption repeatOption("repeat", "Times each sort and grouping of the table is timed.", "N", "3");
    parser.addOptions({rowsOption, filesOption, foldersOption, runsOption, treeOption, noWalkOption, repeatOption});
    parser.process(app);

    {
        TdmFileList list;
        TFileGrid grid(&list);
        grid.resize(1200, 800);
        grid.show();
        settle();
        fillTable(list, parser.value(rowsOption).toInt());
        std::printf("rows: %d\n", list.cdsFiles().rowCount());

        const double load = timed([&] {
            list.dSrc()->TableAppended();
            grid.UpdateGridColumns(false, false);
        });
        const double fit = timed([&] { grid.FitColumns(); });
        // Each change from the same state, several times: the median.
        const int repeats = std::max(1, parser.value(repeatOption).toInt());
        const QList<TGridColumns::SortKey> startSorting = grid.Sorting();
        auto median = [repeats](const std::function<void()> &setUp, const std::function<void()> &work) {
            std::vector<double> times;
            for (int r = 0; r < repeats; ++r) {
                setUp();
                settle();
                times.push_back(timed(work));
            }
            return BenchTiming::median(times);
        };
        // The order alone, without the view.
        TGridOrder order(list.cdsFiles());
        order.setKeys({}, {{C::FileName, true}});
        const double orderName = median([] {}, [&] { order.rebuild(); });
        std::printf("order_name_ms: %.0f\n", orderName);
        const double sortName = median([&] { grid.SetSorting(startSorting); }, [&] { grid.SetSorting({{C::FileName, true}}); });
        const double sortSize = median([&] { grid.SetSorting(startSorting); }, [&] { grid.SetSorting({{C::SizeKB, true}}); });
        const double groupExt = median([&] { grid.SetGrouping({}); }, [&] { grid.SetGrouping({{C::FileExt, true}}); });
        const double expand = timed([&] { grid.ExpandAll(); });
        const double groupFolder1 = median([&] { grid.SetGrouping({}); }, [&] { grid.SetGrouping({{C::Folder1, true}}); });
        grid.View()->selectAll();
        const double selected = timed([&] { (void)grid.GetSelectedPaths(); });

        std::printf("grid_load_ms: %.0f\n", load);
        std::printf("sort_name_ms: %.0f\n", sortName);
        std::printf("sort_size_ms: %.0f\n", sortSize);
        std::printf("sort_ms: %.0f\n", std::max(sortName, sortSize));
        std::printf("group_ext_ms: %.0f\n", groupExt);
        std::printf("group_folder1_ms: %.0f\n", groupFolder1);
        std::printf("group_ms: %.0f\n", std::max(groupExt, groupFolder1));
        std::printf("expand_all_ms: %.0f\n", expand);
        std::printf("fit_ms: %.0f\n", fit);
        std::printf("selected_paths_ms: %.0f\n", selected);
        std::fflush(stdout);
    }

    {
        // A walk of a million rows without the disk: folders of fifty rows appended one
        // per turn of the event loop, through the window's handlers.
        TdmFileList list;
        TFileGrid grid(&list);
        grid.resize(1200, 800);
        grid.show();
        settle();
        QElapsedTimer turn;
        QElapsedTimer total;
        double worst = 0;
        total.start();
        turn.start();
        fillTable(list, parser.value(rowsOption).toInt(), [&] {
            list.dSrc()->TableAppended();
            grid.UpdateGridColumns(true, true);
            grid.FitColumns();
            QApplication::processEvents();
            const double gap = msSince(turn);
            if (gap > 40 && qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::fprintf(stderr, "append stall %.0f ms at %d rows\n", gap, list.cdsFiles().rowCount());
            worst = std::max(worst, gap);
            turn.restart();
        });
        std::printf("append_walk_s: %.3f\n", msSince(total) / 1000);
        std::printf("append_max_stall_ms: %.0f\n", worst);
        std::fflush(stdout);
    }

    if (parser.isSet(noWalkOption))
        return 0;
    const QString root = BenchTree::ensure(parser.value(treeOption), parser.value(filesOption).toInt(),
                                           parser.value(foldersOption).toInt());
    if (root.isEmpty())
        return 1;

    {
        QTemporaryDir empty;
        const long long emptyKb = childValue(runChild(empty.path()), "peak_rss_kb");
        const QByteArray walked = runChild(root);
        const long long rows = childValue(walked, "rows");
        const long long peakKb = childValue(walked, "peak_rss_kb");
        std::printf("memory_rows: %lld\n", rows);
        std::printf("peak_rss_kb: %lld\n", peakKb);
        std::printf("empty_rss_kb: %lld\n", emptyKb);
        std::printf("peak_rss_per_row: %.1f\n", rows > 0 ? double(peakKb - emptyKb) * 1024.0 / double(rows) : 0.0);
        std::fflush(stdout);
    }

    BenchTiming::timeFind(root); // warm the cache
    std::vector<double> walks;
    std::vector<double> finds;
    WalkFigures worst;
    for (int run = 0; run < std::max(1, parser.value(runsOption).toInt()); ++run) {
        const WalkFigures figures = walk(root, !qEnvironmentVariableIsSet("BENCH_NO_GRID"));
        walks.push_back(figures.Seconds);
        worst.MaxStallMs = std::max(worst.MaxStallMs, figures.MaxStallMs);
        worst.FirstRowsMs = std::max(worst.FirstRowsMs, figures.FirstRowsMs);
        worst.Rows = figures.Rows;
        finds.push_back(BenchTiming::timeFind(root));
    }
    std::printf("walk_rows: %d\n", worst.Rows);
    std::printf("max_stall_ms: %.0f\n", worst.MaxStallMs);
    std::printf("first_rows_ms: %.0f\n", worst.FirstRowsMs);
    std::printf("search_s: %.3f\n", BenchTiming::median(walks));
    std::printf("find_s: %.3f\n", BenchTiming::median(finds));
    std::printf("search_vs_find: %.2f\n", BenchTiming::median(walks) / BenchTiming::median(finds));
    return 0;
}
