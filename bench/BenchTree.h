#pragma once

#include <QByteArray>
#include <QString>

class QRandomGenerator;

// The synthetic tree of the benchmarks: folders breadth-first, seven per folder down to
// five levels, the rest one level deeper; files with names of the collections users
// keep, spread evenly over the folders.
namespace BenchTree {

// The tree of that size under `dir`, built on first use; empty when it could not be built.
QString ensure(const QString &dir, int files, int folders);

QByteArray fileName(int index, QRandomGenerator &random);
QByteArray folderName(int index, QRandomGenerator &random);

} // namespace BenchTree
