// Times dorn-list against find over one synthetic tree, warm cache, alternating runs.
//
//   bench_walk [--files N] [--folders M] [--runs R] [--tree DIR] [--dorn-list PATH]
//
// The tree is built once per size under DIR and reused by later runs.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const Words[] = {"Acme", "report", "proposal", "minutes", "estimate", "draft", "final",
                             "Sales", "Plan", "Review", "Spec", "budget", "提案書", "報告書",
                             "議事録", "見積書", "企画", "営業部", "東京", "大阪"};
const char *const Extensions[] = {"doc", "docx", "xls", "xlsx", "pdf", "txt", "jpg", "pptx", "csv", "zip"};

template <typename T, size_t N>
const T &pick(const T (&items)[N], QRandomGenerator &random)
{
    return items[random.bounded(int(N))];
}

QByteArray folderName(int index, QRandomGenerator &random)
{
    return QStringLiteral("%1_%2_%3")
        .arg(2000 + random.bounded(25))
        .arg(QString::fromUtf8(pick(Words, random)))
        .arg(index)
        .toUtf8();
}

QByteArray fileName(int index, QRandomGenerator &random)
{
    return QStringLiteral("%1_%2%3_%4_%5_Ver%6_%7.%8")
        .arg(2000 + random.bounded(25))
        .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
        .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(pick(Words, random)))
        .arg(QString::fromUtf8(pick(Words, random)))
        .arg(1 + random.bounded(5))
        .arg(index)
        .arg(QString::fromLatin1(pick(Extensions, random)))
        .toUtf8();
}

// Folders breadth-first, seven per folder down to five levels, the rest one level deeper;
// files spread evenly over them.
bool buildTree(const QString &root, int files, int folders)
{
    QRandomGenerator random(42);
    std::vector<QByteArray> made;
    std::vector<QByteArray> level = {QFile::encodeName(root)};
    for (int depth = 1; depth <= 6 && int(made.size()) < folders; ++depth) {
        std::vector<QByteArray> next;
        for (const QByteArray &parent : level) {
            const int children = depth < 6 ? 7 : 1;
            for (int i = 0; i < children && int(made.size()) < folders; ++i) {
                const QByteArray path = parent + '/' + folderName(int(made.size()), random);
                if (::mkdir(path.constData(), 0755) != 0)
                    return false;
                made.push_back(path);
                next.push_back(path);
            }
        }
        level.swap(next);
    }
    for (int i = 0; i < files; ++i) {
        const QByteArray &folder = i < int(made.size()) / 10 ? made[0] : made[i % made.size()];
        const QByteArray path = folder + '/' + fileName(i, random);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::ftruncate(fd, random.bounded(4 * 1024 * 1024)) == 0;
        ::close(fd);
        if (!ok)
            return false;
    }
    return true;
}

struct Timed
{
    double seconds = 0;
    QByteArray err;
};

Timed timeRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    Timed timed;
    timed.seconds = double(timer.nsecsElapsed()) / 1e9;
    timed.err = process.readAllStandardError();
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), timed.err.constData());
    return timed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
    const QString root = QStringLiteral("%1/tree-%2-%3").arg(parser.value(treeOption)).arg(files).arg(folders);
    const QString done = root + ".done";

    if (!QFile::exists(done)) {
        QDir(root).removeRecursively();
        if (!QDir().mkpath(root) || !buildTree(root, files, folders)) {
            std::fprintf(stderr, "could not build the tree at %s\n", qPrintable(root));
            return 1;
        }
        QFile(done).open(QIODevice::WriteOnly);
    }

    const QString dornList = parser.value(programOption);
    const QStringList dornArguments = {"--stats", root};
    const QStringList findArguments = {root, "-printf", "%s\\t%T@\\t%B@\\t%p\\n"};

    // Warm the cache, then alternate so that both see the same machine.
    timeRun(dornList, dornArguments);
    timeRun("find", findArguments);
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
        findSeconds.push_back(timeRun("find", findArguments).seconds);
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
