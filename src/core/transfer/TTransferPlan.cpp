/*
 * Decides what a copy, move or link of each source into a folder will do, before any file is
 * touched. Make refuses items with no name, missing items and folders put into themselves. It
 * marks a move within the item's own folder as unchanged, gives a copy or link beside itself a
 * free numbered name, and otherwise keeps the item's name in the target folder.
 */
#include "transfer/TTransferPlan.h"

#include "errors/FileErrorText.h"
#include "paths/FileNameParts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace {

QByteArray withoutTrailingSlash(QByteArray path)
{
    // A lone "/" is kept so the root never becomes empty; "a//" becomes "a".
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QByteArray resolved(const QByteArray &path)
{
    char buffer[PATH_MAX];
    // A path that realpath cannot resolve, such as one that does not exist, is compared by its own
    // text without trailing slashes.
    return ::realpath(path.constData(), buffer) ? QByteArray(buffer) : withoutTrailingSlash(path);
}

bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace

bool TTransferPlan::IsSameFolder(const QByteArray &a, const QByteArray &b)
{
    struct stat sa, sb;
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0)
        return withoutTrailingSlash(a) == withoutTrailingSlash(b);
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString TTransferPlan::IntoItselfReason()
{
    return QStringLiteral("フォルダをそれ自身やその中のフォルダに入れることはできません");
}

QByteArray TTransferPlan::Join(const QByteArray &folder, const QByteArray &name)
{
    const QByteArray base = withoutTrailingSlash(folder);
    return base == "/" ? base + name : base + '/' + name;
}

bool TTransferPlan::IsWithin(const QByteArray &folder, const QByteArray &source)
{
    const QByteArray inner = resolved(folder);
    const QByteArray outer = resolved(source);
    // Appending "/" keeps "/a/bc" from counting as within "/a/b"; the root already ends in "/", so
    // it is used as it is.
    return inner == outer || inner.startsWith(outer == "/" ? outer : outer + '/');
}

QByteArray TTransferPlan::FreeName(const QByteArray &folder, const QByteArray &name)
{
    // The number goes before the extension, so the name keeps its type; a leading dot is
    // part of a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf('.');
    // "report.txt" gives base "report" and extension ".txt", so the first candidate is "report
    // (2).txt"; ".bashrc" has its dot at 0, so the first candidate is ".bashrc (2)".
    const QByteArray base = dot > 0 ? name.left(dot) : name;
    const QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    // The loop has no upper bound; it ends at the first number whose joined path lstat does not
    // find.
    for (int number = 2;; ++number) {
        const QByteArray candidate = base + " (" + QByteArray::number(number) + ')' + extension;
        if (!exists(Join(folder, candidate)))
            return candidate;
    }
}

QList<TTransferItem> TTransferPlan::Make(TTransferKind kind, const QList<QByteArray> &sources,
                                         const QByteArray &folder)
{
    QList<TTransferItem> plan;
    for (const QByteArray &path : sources) {
        TTransferItem item;
        item.Source = withoutTrailingSlash(path);
        const QByteArray name = FileNameParts::FileName(item.Source);
        struct stat st;
        if (name.isEmpty() || item.Source == "/") {
            item.Refused = FileErrorText::Text(FileErrorText::TReason::InvalidName);
        } else if (::lstat(item.Source.constData(), &st) != 0) {
            item.Refused = FileErrorText::ForErrno(errno);
        } else if (kind != TTransferKind::Link && S_ISDIR(st.st_mode) && IsWithin(folder, item.Source)) {
            // Reached only for a copy or move of an item that lstat, which does not follow links,
            // sees as a folder, when the target folder resolves to that folder or lies inside it.
            item.Refused = IntoItselfReason();
        } else if (IsSameFolder(FileNameParts::Folder(item.Source), folder)) {
            // Beside itself: a move has nothing to do; a copy or a link takes a new name,
            // as the item itself holds the old one.
            if (kind == TTransferKind::Move)
                item.Unchanged = true;
            else
                item.Target = Join(folder, FreeName(folder, name));
        } else {
            // Any item already in the target folder under this name is not looked at here; such
            // conflicts are left for later.
            item.Target = Join(folder, name);
        }
        plan << item;
    }
    return plan;
}
