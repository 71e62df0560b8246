// Writes a table shaped like the file list (text, numbers, booleans, empty cells) as .xls
// and prints how long it took.
//   bench_xls [ROWS]

#include "xls/TXlsWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QStringList header;
    for (int c = 0; c < 25; ++c)
        header.append(QStringLiteral("列%1").arg(c));
    const TXlsWriter writer(QStringLiteral("一覧"), header, rows, [](int row, int column) -> QVariant {
        switch (column % 5) {
        case 0: return QStringLiteral("フォルダ%1").arg(row / 100); // repeats, as folder columns do
        case 1: return QStringLiteral("2005_0405_提案書_%1.doc").arg(row); // unique, as names are
        case 2: return qint64(row) * 4096;
        case 3: return row % 2 == 0;
        default: return QVariant();
        }
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xls"));
    QElapsedTimer timer;
    timer.start();
    writer.Write(path);
    const qint64 ms = timer.elapsed();

    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("xls_rows: %d\nxls_sheets: %d\nxls_write_ms: %lld\nxls_bytes: %lld\nxls_peak_rss_kb: %ld\n", rows,
                writer.SheetCount(), static_cast<long long>(ms), static_cast<long long>(QFileInfo(path).size()),
                usage.ru_maxrss);
    return 0;
}
