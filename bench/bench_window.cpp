// Times the main window on a folder of many entries: until it shows, until the standard
// page has read the folder, the extended page's listing, and the longest turn of the
// event loop during a walk of the whole tree.
//
//   bench_window [--entries N] [--tree DIR]
//
// Run under a display server or with QT_QPA_PLATFORM=offscreen.

#include "filelist/TdmFileList.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"
#include "shell/TShellListView.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// N entries: one folder per hundred, each holding ten files; the rest files.
void makeTree(const QString &root, int entries)
{
    QDir dir(root);
    if (dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() >= entries)
        return;
    dir.mkpath(QStringLiteral("."));
    for (int i = 0; i < entries; ++i) {
        if (i % 100 == 0) {
            const QString sub = QStringLiteral("%1_フォルダ_%2").arg(2000 + i % 25).arg(i);
            dir.mkpath(sub);
            for (int j = 0; j < 10; ++j) {
                QFile file(dir.filePath(QStringLiteral("%1/%2_提案書_Ver%3.doc").arg(sub).arg(j).arg(i)));
                file.open(QIODevice::WriteOnly);
            }
            continue;
        }
        QFile file(dir.filePath(QStringLiteral("%1_%2_報告書_Ver%3.txt").arg(2005 + i % 3).arg(i, 5, 10, QLatin1Char('0')).arg(i % 4)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
}

void print(const char *name, double value)
{
    std::printf("%s: %.1f\n", name, value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("entries"), QStringLiteral("entries in the folder"), QStringLiteral("N"), QStringLiteral("10000")});
    parser.addOption({QStringLiteral("tree"), QStringLiteral("folder to build and reuse"), QStringLiteral("DIR")});
    parser.process(app);

    QTemporaryDir temp;
    const QString root = parser.isSet(QStringLiteral("tree")) ? parser.value(QStringLiteral("tree"))
                                                              : temp.path();
    makeTree(root, parser.value(QStringLiteral("entries")).toInt());

    TdmFileList fileList;
    TdmClient client;
    QElapsedTimer clock;
    clock.start();
    TDornMainForm window(&fileList, &client, {root});
    auto *list = window.findChild<TShellListView *>(QStringLiteral("shellList"));
    bool loaded = false;
    QObject::connect(list, &TShellListView::FolderLoaded, &app, [&] { loaded = true; });
    window.show();
    while (!window.isVisible() || !window.windowHandle()->isExposed())
        app.processEvents();
    app.processEvents();
    print("window_shown_ms", clock.nsecsElapsed() / 1e6);
    while (!loaded)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    print("standard_page_listed_ms", clock.nsecsElapsed() / 1e6);

    clock.restart();
    window.findChild<QAction *>(QStringLiteral("actInclude0Depth"))->trigger();
    app.processEvents();
    print("extended_page_listed_ms", clock.nsecsElapsed() / 1e6);

    // The longest time the event loop went without a turn while the walk ran.
    QElapsedTimer turn;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        longest = std::max(longest, turn.nsecsElapsed());
        turn.restart();
    });
    clock.restart();
    window.findChild<QAction *>(QStringLiteral("actIncludeAllDepth"))->trigger();
    const double startMs = clock.nsecsElapsed() / 1e6;
    turn.start();
    tick.start();
    while (fileList.IsScanning())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    print("walk_start_ms", startMs);
    print("walk_all_ms", clock.nsecsElapsed() / 1e6);
    print("walk_longest_turn_ms", longest / 1e6);
    return 0;
}
