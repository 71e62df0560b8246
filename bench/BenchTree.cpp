/*
 * Builds a synthetic folder tree on disk for the benchmarks, once per size, with random but
 * repeatable names made of Latin and Japanese words. buildTree first makes the folders level by
 * level with mkdir, then creates the files and gives each a random size with ftruncate. ensure
 * wraps the build in a marker file, so a finished tree is reused and a half-built one is wiped and
 * rebuilt. The name makers are also exported, so other benchmarks draw names of the same shape.
 */
#include "BenchTree.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The fixed seed means every build of the same size gets the same names and sizes.
    QRandomGenerator random(42);
    std::vector<QByteArray> made;
    std::vector<QByteArray> level = {QFile::encodeName(root)};
    for (int depth = 1; depth <= 6 && int(made.size()) < folders; ++depth) {
        std::vector<QByteArray> next;
        for (const QByteArray &parent : level) {
            // Levels 1 to 5 give each parent seven children and level 6 gives one each, and the
            // loops stop at that depth or at the folder count. For example, 20000 folders take 7 +
            // 49 + 343 + 2401 + 16807 = 19607 in five levels, then 393 more at the sixth.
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
        // As many files as a tenth of the folder count go into the first folder, and the rest are
        // spread round-robin by index. With 20000 folders, files 0 to 1999 all land in made[0].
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

} // namespace

namespace BenchTree {

QByteArray fileName(int index, QRandomGenerator &random)
{
    return ::fileName(index, random);
}

QByteArray folderName(int index, QRandomGenerator &random)
{
    return ::folderName(index, random);
}

QString ensure(const QString &dir, int files, int folders)
{
    const QString root = QStringLiteral("%1/tree-%2-%3").arg(dir).arg(files).arg(folders);
    const QString done = root + ".done";
    if (!QFile::exists(done)) {
        QDir(root).removeRecursively();
        if (!QDir().mkpath(root) || !buildTree(root, files, folders)) {
            std::fprintf(stderr, "could not build the tree at %s\n", qPrintable(root));
            return {};
        }
        // The marker is written only after a complete build, so an interrupted build leaves none,
        // and the next call removes that tree and builds it again.
        QFile(done).open(QIODevice::WriteOnly);
    }
    return root;
}

} // namespace BenchTree
