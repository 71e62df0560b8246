// Times a whole-tree keyword search as a user runs it in the real main window on a display:
// type a keyword every name holds into the keyword box, press Enter, wait for the walk's
// end. Compared with find's walk of the same tree, in one run.
//
//   bench_window_search [--files N] [--folders M] [--runs R] [--tree DIR] [--keyword TEXT] [--index]
//                       [--fold width|kana|both]
//
// With --index the search asks an index of the tree's folder instead of walking: the
// index is built once with dorn-index over DIR (beside the tree, which stays as it is)
// and rebuilt when the tree is newer. --fold searches with the keyword options that
// ignore width, kana or both checked.
//
// Without DISPLAY it starts its own Xvfb; it always uses the xcb platform, since an
// offscreen window skips the painting and layout that a user's window pays for.

#include "BenchTiming.h"
#include "BenchTree.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridModel.h"
#include "grid/TGridOrder.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

// An X server of the benchmark's own when there is none to draw on. The server picks a free
// display and names it when it is ready to take clients.
std::unique_ptr<QProcess> startXvfb()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    auto xvfb = std::make_unique<QProcess>();
    xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    QByteArray display;
    while (!display.endsWith('\n') && xvfb->waitForReadyRead(10000))
        display += xvfb->readAllStandardOutput();
    if (!display.endsWith('\n')) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return nullptr;
    }
    qputenv("DISPLAY", ":" + display.trimmed());
    return xvfb;
}

struct TSearch
{
    double SearchMs = 0;   // Enter to the walk's finished notification
    double FirstRowsMs = 0;
    double AllRowsMs = 0;  // until the grid holds every row of the walk
    double LongestTurnMs = 0;     // the longest pass of the event loop: input waits this long at most
    double LongestTimerGapMs = 0; // the longest time between two zero timers, which may span passes
    qsizetype Rows = 0;
};

TSearch search(QApplication &app, TDornMainForm &window, TdmFileList &fileList, const QString &keyword)
{
    auto *keywordEdit = window.findChild<QLineEdit *>(QStringLiteral("keywordEdit"));
    auto *grid = window.findChild<TFileGrid *>(QStringLiteral("grid"));
    QAction *stop = window.findChild<QAction *>(QStringLiteral("actStopScan"));
    // Table rows the grid has taken in (a row it filters out counts as taken).
    const auto shownRows = [grid] { return qsizetype(grid->Model()->order().seenRows()); };

    keywordEdit->clear();
    keywordEdit->setFocus();
    QTest::keyClicks(keywordEdit, keyword);

    TSearch figures;
    QElapsedTimer clock;
    QElapsedTimer turn;
    qint64 longest = 0;
    qint64 longestPass = 0;
    // One pass of the loop as exec() runs it, without the wait for events that has none.
    const auto pass = [&] {
        QElapsedTimer passClock;
        passClock.start();
        app.processEvents();
        longestPass = std::max(longestPass, passClock.nsecsElapsed());
    };
    // The stop button goes when the walk reports its end (it may show before the first one).
    bool finished = false;
    const QMetaObject::Connection watch = QObject::connect(stop, &QAction::changed, &app, [&] {
        if (!stop->isVisible() && !finished) {
            finished = true;
            figures.SearchMs = clock.nsecsElapsed() / 1e6;
        }
    });
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        longest = std::max(longest, turn.nsecsElapsed());
        turn.restart();
        if (figures.FirstRowsMs == 0 && fileList.cdsFiles().rowCount() > 0 && shownRows() > 0)
            figures.FirstRowsMs = clock.nsecsElapsed() / 1e6;
    });

    clock.start();
    turn.start();
    tick.start();
    QTest::keyClick(keywordEdit, Qt::Key_Return);
    while (!finished)
        pass();
    while (shownRows() < fileList.cdsFiles().rowCount())
        pass();
    figures.AllRowsMs = clock.nsecsElapsed() / 1e6;
    // What the screen shows at the end is part of the search.
    pass();
    tick.stop();
    QObject::disconnect(watch);
    figures.LongestTurnMs = longestPass / 1e6;
    figures.LongestTimerGapMs = longest / 1e6;
    figures.Rows = fileList.cdsFiles().rowCount();
    return figures;
}

void print(const char *name, double value)
{
    std::printf("%s: %.2f\n", name, value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QProcess> xvfb = startXvfb();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption filesOption("files", "Files in the tree.", "N", "200000");
    const QCommandLineOption foldersOption("folders", "Folders in the tree.", "M", "20000");
    const QCommandLineOption runsOption("runs", "Timed searches and finds.", "R", "3");
    const QCommandLineOption treeOption("tree", "Where the trees are kept.", "DIR", QDir::tempPath() + "/dorn-bench");
    const QCommandLineOption keywordOption("keyword", "What to search for (every name holds it).", "TEXT", "_");
    const QCommandLineOption indexOption("index", "Search an index of the tree instead of walking it.");
    const QCommandLineOption foldOption("fold", "Ignore width, kana or both in the keyword.", "width|kana|both");
    parser.addOptions({filesOption, foldersOption, runsOption, treeOption, keywordOption, indexOption, foldOption});
    parser.process(app);
    const QString fold = parser.value(foldOption);
    if (!fold.isEmpty() && fold != "width" && fold != "kana" && fold != "both") {
        std::fprintf(stderr, "--fold takes width, kana or both\n");
        return 1;
    }

    const QString root = BenchTree::ensure(parser.value(treeOption), parser.value(filesOption).toInt(),
                                           parser.value(foldersOption).toInt());
    if (root.isEmpty())
        return 1;
    const int runs = std::max(1, parser.value(runsOption).toInt());

    TdmFileList fileList;
    TdmClient client;
    if (parser.isSet(indexOption)) {
        const QString base = QFileInfo(root).path();
        const QFileInfo database(base + "/.dorn-index/index.db");
        // An index from before folded databases were built is built again.
        if (!database.exists() || database.lastModified() < QFileInfo(root + ".done").lastModified()
            || !QFileInfo::exists(base + "/.dorn-index/folded.db")) {
            QProcess index;
            index.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            index.start(DORN_INDEX, {base});
            if (!index.waitForFinished(-1) || index.exitCode() != 0)
                return 1;
        }
        client.SetRootOverride(base);
        QString serverFolder;
        if (!client.IsIndexedFolder(root, serverFolder)) {
            std::fprintf(stderr, "the index of %s cannot be read\n", qPrintable(base));
            return 1;
        }
    }
    TDornMainForm window(&fileList, &client, {root});
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    if (fold == "width" || fold == "both")
        window.findChild<QAction *>(QStringLiteral("actIgnoreWidth"))->trigger();
    if (fold == "kana" || fold == "both")
        window.findChild<QAction *>(QStringLiteral("actIgnoreKana"))->trigger();
    // The start folder's timer would list it again over the first search.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        app.processEvents();

    BenchTiming::timeFind(root); // warm the cache
    std::vector<double> searches, firsts, alls, turns, gaps, finds;
    qsizetype rows = 0;
    for (int run = 0; run < runs; ++run) {
        const TSearch figures = search(app, window, fileList, parser.value(keywordOption));
        searches.push_back(figures.SearchMs);
        firsts.push_back(figures.FirstRowsMs);
        alls.push_back(figures.AllRowsMs);
        turns.push_back(figures.LongestTurnMs);
        gaps.push_back(figures.LongestTimerGapMs);
        rows = figures.Rows;
        finds.push_back(BenchTiming::timeFind(root) * 1000);
    }
    std::printf("rows: %lld\n", static_cast<long long>(rows));
    print("window_search_ms", BenchTiming::median(searches));
    print("first_rows_ms", BenchTiming::median(firsts));
    print("all_rows_shown_ms", BenchTiming::median(alls));
    print("longest_turn_ms", *std::max_element(turns.begin(), turns.end()));
    print("longest_timer_gap_ms", *std::max_element(gaps.begin(), gaps.end()));
    print("find_ms", BenchTiming::median(finds));
    print("window_search_vs_find", BenchTiming::median(searches) / BenchTiming::median(finds));
    window.close();
    if (xvfb) {
        xvfb->terminate();
        xvfb->waitForFinished(5000);
    }
    return 0;
}
