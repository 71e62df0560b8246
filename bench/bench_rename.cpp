// Times the rename wizard's rebuild of the rename list over 100,000 files of one folder,
// with the duplicate check reading the folder's entries.
//
//   bench_rename [--rows N] [--runs R]
//
// Prints the median of R rebuilds, and the analysis of the names once.

#include "BenchTiming.h"
#include "rename/TRenameWizard.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

double ThreadCpuMs()
{
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return Now.tv_sec * 1e3 + Now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication App(argc, argv);
    QCommandLineParser Parser;
    Parser.addHelpOption();
    const QCommandLineOption RowsOption("rows", "Files in the list.", "N", "100000");
    const QCommandLineOption RunsOption("runs", "Rebuilds timed.", "R", "5");
    Parser.addOptions({RowsOption, RunsOption});
    Parser.process(App);
    const int Rows = Parser.value(RowsOption).toInt();
    const int Runs = std::max(1, Parser.value(RunsOption).toInt());

    QTemporaryDir Dir;
    if (!Dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // Names of the usual kind; every tenth new name collides with an earlier one.
    QStringList Paths;
    Paths.reserve(Rows);
    for (int Index = 0; Index < Rows; ++Index) {
        const QString Name = QStringLiteral("2005_%1_Halvo_提案書_Ver%2.doc")
                                 .arg(Index / 10 * 10 + (Index % 10 == 9 ? 0 : Index % 10), 6, 10,
                                      QChar(u'0'))
                                 .arg(Index);
        const QString Path = Dir.filePath(Name);
        const int Fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (Fd < 0) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(Path));
            return 1;
        }
        ::close(Fd);
        Paths.append(Path);
    }

    TRenameWizard Wizard;
    QElapsedTimer Timer;
    Timer.start();
    Wizard.SetFileList(Paths);
    const qint64 SetMs = Timer.elapsed();
    // New names without the version: collisions from the duplicated numbers.
    Wizard.SetSlotChecked(5, false);

    // Wall time, and the thread's own processor time, which other load disturbs less.
    std::vector<double> Times;
    std::vector<double> CpuTimes;
    for (int Run = 0; Run < Runs; ++Run) {
        const double CpuStart = ThreadCpuMs();
        Timer.start();
        Wizard.BuildRenameList();
        Times.push_back(Timer.nsecsElapsed() / 1e6);
        CpuTimes.push_back(ThreadCpuMs() - CpuStart);
    }
    int Marked = 0;
    for (int Row = 0; Row < Wizard.cdsRename().RecordCount(); ++Row)
        Marked += Wizard.cdsRename().Row(Row).OkNg;

    std::printf("rows: %d\n", Rows);
    std::printf("marked_rows: %d\n", Marked);
    std::printf("set_file_list_ms: %lld\n", static_cast<long long>(SetMs));
    std::printf("rebuild_100k_ms: %.0f\n", BenchTiming::median(Times));
    std::printf("rebuild_100k_cpu_ms: %.0f\n", BenchTiming::median(CpuTimes));
    return 0;
}
