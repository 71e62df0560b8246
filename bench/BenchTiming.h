#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// What every benchmark measures the same way: the median of its runs, a program's run
// time, and find's walk of a tree as the yardstick.
namespace BenchTiming {

double median(std::vector<double> values);

struct Timed
{
    double seconds = 0;
    QByteArray err; // the program's standard error, for figures it prints there
};

// Runs the program to its end with its output thrown away.
Timed timeRun(const QString &program, const QStringList &arguments);

// The arguments that make find print what a listing row holds, for the same walk.
QStringList findArguments(const QString &root);
double timeFind(const QString &root);

} // namespace BenchTiming
