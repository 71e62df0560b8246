/*
 * Shared timing helpers for the benchmarks: the median of a set of run times, the wall-clock time
 * of a child program run with its standard output discarded, and a timed find walk used as the
 * yardstick.
 */
#include "BenchTiming.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace BenchTiming {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Even counts average the two middle values, so {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives
    // (2 + 3) / 2 = 2.5, while odd counts take the middle one.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Timed timeRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // A timeout of -1 waits as long as the program runs, so the elapsed time always covers the
    // whole run.
    process.waitForFinished(-1);
    Timed timed;
    timed.seconds = double(timer.nsecsElapsed()) / 1e9;
    timed.err = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), timed.err.constData());
    return timed;
}

QStringList findArguments(const QString &root)
{
    return {root, QStringLiteral("-printf"), QStringLiteral("%s\\t%T@\\t%B@\\t%p\\n")};
}

double timeFind(const QString &root)
{
    return timeRun(QStringLiteral("find"), findArguments(root)).seconds;
}

} // namespace BenchTiming
