/*
 * Copies, moves or links items into a folder on the calling thread, following the plan from
 * TTransferPlan::Make. Run first totals the bytes to move, then hands each accepted item to
 * TState::transfer. transfer settles name conflicts through TConflictPolicy and the Ask callback,
 * then picks copyFresh, replaceFile, move, merge or link. A copy is written under a hidden
 * temporary name in the target folder and renamed into place only afterwards. Errors are collected
 * in Failures rather than thrown, one GCancellable stops the work between and inside files, and
 * Made records every path created. SetAsk and SetProgress must come before Run.
 */
#include "transfer/TFileTransfer.h"

#include "GioErrorReason.h"
#include "GioHandles.h"
#include "errors/FileErrorText.h"
#include "paths/FileNameParts.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileErrorText::TReason;

namespace {

GObjectPtr<GFile> fileAt(const QByteArray &path)
{
    return GObjectPtr<GFile>(g_file_new_for_path(path.constData()));
}

// A folder as lstat sees it: a link to a folder is an item of its own.
bool isFolder(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a dangling link at the path still counts as existing.
bool exists(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// The names in a folder; errno in `error` when it cannot be read.
QList<QByteArray> namesIn(const QByteArray &folder, int &error)
{
    QList<QByteArray> names;
    error = 0;
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        error = errno;
        return names;
    }
    // "." and ".." are dropped; the rest come in readdir's order.
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

// Bytes of the regular files in a tree; links are not followed.
qint64 treeSize(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    if (!S_ISDIR(st.st_mode))
        return 0;
    qint64 size = 0;
    int error;
    // An unreadable folder adds nothing; its read error is ignored here.
    for (const QByteArray &name : namesIn(path, error))
        size += treeSize(TTransferPlan::Join(path, name));
    return size;
}

// Renames a finished copy to its final name, never over an existing item. 0 or an errno.
int placeWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    // RENAME_NOREPLACE refuses an existing target atomically with EEXIST.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the flag is not available, so the fallbacks follow; any other errno
    // is final.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link never replaces either.
    if (!isFolder(from)) {
        // link fails with EEXIST rather than replacing. After a successful link, the temporary
        // name is removed.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return 0;
        }
        if (errno == EEXIST)
            return errno;
    }
    // Folders, and files whose hard link failed for another reason, get a check for the name
    // followed by a plain rename.
    if (exists(to))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

// The state one Run works on. Failures and Made grow as items are handled, and Progress is
// reported through Report.
struct TFileTransfer::TState
{
    TTransferKind Kind;
    QList<QByteArray> Sources;
    QByteArray Folder;
    TAsk Ask;
    TReport Report;
    GObjectPtr<GCancellable> Cancellable{g_cancellable_new()};
    // Remembers "for all" answers, so later conflicts are decided without asking.
    TConflictPolicy Policy;
    QList<TFailure> Failures;
    QList<QByteArray> Made;
    TProgress Progress;
    qint64 FileStart = 0; // Progress.Done when the current file began

    bool cancelled() const { return g_cancellable_is_cancelled(Cancellable.get()); }
    void report()
    {
        if (Report)
            Report(Progress);
    }
    void fail(const QByteArray &path, const QString &reason) { Failures << TFailure{path, reason}; }
    // A cancellation is not listed as a failure of the item.
    void fail(const QByteArray &path, const GError *error)
    {
        if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            fail(path, GioErrorText(error->domain, error->code));
    }

    // Progress callback of g_file_copy; current counts bytes of this file only. For example,
    // FileStart 3000 and current 500 give Done 3500.
    static void onBytes(goffset current, goffset, gpointer data)
    {
        auto *state = static_cast<TState *>(data);
        state->Progress.Done = state->FileStart + current;
        state->report();
    }

    // A random hidden name in the target's own folder, so the final rename never crosses file
    // systems.
    QByteArray temporaryName(const QByteArray &folder) const
    {
        return TTransferPlan::Join(folder, ".dorn-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                               + ".part");
    }

    void transfer(const QByteArray &source, QByteArray target);
    bool copyInto(const QByteArray &source, const QByteArray &target);
    bool copyFresh(const QByteArray &source, const QByteArray &target);
    bool replaceFile(const QByteArray &source, const QByteArray &target);
    bool move(const QByteArray &source, const QByteArray &target, bool replace);
    void merge(const QByteArray &source, const QByteArray &target);
    void link(const QByteArray &source, const QByteArray &target);
    bool removeTree(const QByteArray &path, bool reportFailures);
};

// target is taken by value because a Rename answer replaces it.
void TFileTransfer::TState::transfer(const QByteArray &source, QByteArray target)
{
    if (cancelled())
        return;
    Progress.Item = source;
    report();
    struct stat existing;
    // lstat, so even a dangling link at the target counts as a conflict.
    if (::lstat(target.constData(), &existing) == 0) {
        // A link never overwrites; the policy is told that overwriting is not allowed.
        const bool overwriteAllowed = Kind != TTransferKind::Link;
        const TConflictAnswer answer = Policy.Decide(overwriteAllowed, [&](bool &forAll) {
            // With no Ask callback, every conflict is skipped.
            return Ask ? Ask(target, overwriteAllowed, forAll) : TConflictAnswer::Skip;
        });
        switch (answer) {
        case TConflictAnswer::Cancel:
            g_cancellable_cancel(Cancellable.get());
            return;
        case TConflictAnswer::Skip:
            // A skipped item still advances Done by its size, so progress can reach the Total that
            // Run summed.
            Progress.Done += treeSize(source);
            report();
            return;
        case TConflictAnswer::Rename: {
            const QByteArray folder = FileNameParts::Folder(target);
            // After renaming to a free name, the item falls through to the plain copy, move or
            // link below.
            target = TTransferPlan::Join(folder, TTransferPlan::FreeName(folder, FileNameParts::FileName(target)));
            break;
        }
        case TConflictAnswer::Overwrite: {
            const bool sourceFolder = isFolder(source);
            const bool targetFolder = S_ISDIR(existing.st_mode);
            if (sourceFolder && targetFolder) {
                // Two folders merge item by item, each child going through transfer again.
                merge(source, target);
            } else if (sourceFolder != targetFolder) {
                // A folder is never replaced by a file, nor a file by a folder.
                fail(target, FileErrorText::Text(targetFolder ? TReason::IsAFolder : TReason::NotAFolder));
            } else if (Kind == TTransferKind::Copy) {
                replaceFile(source, target);
            } else {
                // A move across items of the same type overwrites through g_file_move with
                // OVERWRITE.
                move(source, target, true);
            }
            return;
        }
        }
    }
    switch (Kind) {
    case TTransferKind::Copy:
        copyFresh(source, target);
        break;
    case TTransferKind::Move:
        move(source, target, false);
        break;
    case TTransferKind::Link:
        link(source, target);
        break;
    }
}

// Copies an item to a path nobody else uses (a temporary name, or inside one).
bool TFileTransfer::TState::copyInto(const QByteArray &source, const QByteArray &target)
{
    if (cancelled())
        return false;
    GErrorPtr error;
    GError *raw = nullptr;
    if (!isFolder(source)) {
        // Marks where this file's bytes begin, so onBytes can add its running count.
        FileStart = Progress.Done;
        const qint64 size = treeSize(source);
        const bool copied = g_file_copy(fileAt(source).get(), fileAt(target).get(),
                                        GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA),
                                        Cancellable.get(), &TState::onBytes, this, &raw);
        error.reset(raw);
        // Done jumps to the file's full size even after a failure, keeping progress aligned with
        // the total.
        Progress.Done = FileStart + size;
        report();
        if (!copied)
            fail(source, error.get());
        return copied;
    }
    // A folder is created first, then filled recursively. One unreadable child marks it incomplete
    // without stopping the others.
    if (!g_file_make_directory(fileAt(target).get(), Cancellable.get(), &raw)) {
        error.reset(raw);
        fail(source, error.get());
        return false;
    }
    int readError;
    const QList<QByteArray> names = namesIn(source, readError);
    bool complete = readError == 0;
    if (!complete)
        fail(source, FileErrorText::ForErrno(readError));
    for (const QByteArray &name : names) {
        if (!copyInto(TTransferPlan::Join(source, name), TTransferPlan::Join(target, name)))
            complete = false;
        // Cancellation stops at once; the folder is left partial, and the caller removes it.
        if (cancelled())
            return false;
    }
    // The folder's permissions and times last: a read-only folder still takes its items.
    g_file_copy_attributes(fileAt(source).get(), fileAt(target).get(),
                           GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA), nullptr, nullptr);
    return complete;
}

bool TFileTransfer::TState::copyFresh(const QByteArray &source, const QByteArray &target)
{
    const QByteArray temporary = temporaryName(FileNameParts::Folder(target));
    const bool complete = copyInto(source, temporary);
    // A folder goes in place with what could be copied, its failures listed; a file whose
    // copy failed or was cancelled goes nowhere.
    if (cancelled() || (!complete && !isFolder(temporary))) {
        removeTree(temporary, false);
        return false;
    }
    // Never replaces an item that appeared at the target meanwhile; if that happens, the temporary
    // copy is removed and the failure recorded.
    if (const int error = placeWithoutReplacing(temporary, target)) {
        fail(source, FileErrorText::ForErrno(error));
        removeTree(temporary, false);
        return false;
    }
    Made << target;
    return complete;
}

// Copies to a temporary name, then rename() swaps it over the old file in one step. On any
// failure, the old target stays as it was.
bool TFileTransfer::TState::replaceFile(const QByteArray &source, const QByteArray &target)
{
    const QByteArray temporary = temporaryName(FileNameParts::Folder(target));
    if (!copyInto(source, temporary) || cancelled()) {
        removeTree(temporary, false);
        return false;
    }
    // The old file goes only as the complete new one takes its name.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        fail(source, FileErrorText::ForErrno(errno));
        removeTree(temporary, false);
        return false;
    }
    Made << target;
    return true;
}

bool TFileTransfer::TState::move(const QByteArray &source, const QByteArray &target, bool replace)
{
    // Measured before moving, because the source is gone afterwards.
    const qint64 size = treeSize(source);
    GError *raw = nullptr;
    // NO_FALLBACK_FOR_MOVE limits g_file_move to a rename. Across file systems it fails with
    // NOT_SUPPORTED or WOULD_RECURSE, and the copy below takes over.
    const auto flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_NO_FALLBACK_FOR_MOVE
                                      | G_FILE_COPY_ALL_METADATA | (replace ? G_FILE_COPY_OVERWRITE : 0));
    if (g_file_move(fileAt(source).get(), fileAt(target).get(), flags, Cancellable.get(), nullptr, nullptr, &raw)) {
        Progress.Done += size;
        report();
        Made << target;
        return true;
    }
    const GErrorPtr error(raw);
    if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)
        && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_RECURSE)) {
        fail(source, error.get());
        return false;
    }
    // Another file system: the source goes only once its copy is complete.
    const qsizetype failuresBefore = Failures.size();
    const bool copied = replace ? replaceFile(source, target) : copyFresh(source, target);
    if (!copied || cancelled() || Failures.size() != failuresBefore)
        return false;
    // Removal failures are listed, since the copy already succeeded.
    return removeTree(source, true);
}

void TFileTransfer::TState::merge(const QByteArray &source, const QByteArray &target)
{
    int readError;
    const QList<QByteArray> names = namesIn(source, readError);
    if (readError) {
        fail(source, FileErrorText::ForErrno(readError));
        return;
    }
    const qsizetype failuresBefore = Failures.size();
    for (const QByteArray &name : names) {
        transfer(TTransferPlan::Join(source, name), TTransferPlan::Join(target, name));
        if (cancelled())
            return;
    }
    // A moved folder goes when all its items went; skipped ones keep it.
    if (Kind == TTransferKind::Move && Failures.size() == failuresBefore) {
        int error;
        // The source folder is removed only when it is readable and empty.
        if (namesIn(source, error).isEmpty() && error == 0 && ::rmdir(source.constData()) != 0)
            fail(source, FileErrorText::ForErrno(errno));
    }
}

void TFileTransfer::TState::link(const QByteArray &source, const QByteArray &target)
{
    GError *raw = nullptr;
    // Creates a symbolic link at target whose content is the source path exactly as given.
    if (!g_file_make_symbolic_link(fileAt(target).get(), source.constData(), Cancellable.get(), &raw)) {
        const GErrorPtr error(raw);
        fail(source, error.get());
        return;
    }
    Made << target;
}

// Removes depth first, children before their folder.
bool TFileTransfer::TState::removeTree(const QByteArray &path, bool reportFailures)
{
    bool removed = true;
    if (isFolder(path)) {
        int error;
        for (const QByteArray &name : namesIn(path, error))
            removed = removeTree(TTransferPlan::Join(path, name), reportFailures) && removed;
    }
    // Clearing up is never cancelled.
    GError *raw = nullptr;
    // A folder whose child stayed also fails here, and with reportFailures that failure is listed
    // too.
    if (!g_file_delete(fileAt(path).get(), nullptr, &raw)) {
        const GErrorPtr error(raw);
        if (reportFailures)
            fail(path, error.get());
        return false;
    }
    return removed;
}

// d owns all state, so the header stays free of GIO types.
TFileTransfer::TFileTransfer(TTransferKind kind, const QList<QByteArray> &sources, const QByteArray &folder)
    : d(std::make_unique<TState>())
{
    d->Kind = kind;
    d->Sources = sources;
    d->Folder = folder;
}

TFileTransfer::~TFileTransfer() = default;

void TFileTransfer::SetAsk(TAsk ask)
{
    d->Ask = std::move(ask);
}

void TFileTransfer::SetProgress(TReport report)
{
    d->Report = std::move(report);
}

void TFileTransfer::Run()
{
    const QList<TTransferItem> plan = TTransferPlan::Make(d->Kind, d->Sources, d->Folder);
    // Links move no bytes, so for them Total stays 0.
    if (d->Kind != TTransferKind::Link) {
        for (const TTransferItem &item : plan) {
            // Items refused by the plan or already in place add nothing to Total.
            if (item.Refused.isEmpty() && !item.Unchanged)
                d->Progress.Total += treeSize(item.Source);
        }
    }
    for (const TTransferItem &item : plan) {
        if (d->cancelled())
            break;
        // A refusal from the plan is listed with the plan's own reason.
        if (!item.Refused.isEmpty())
            d->fail(item.Source, item.Refused);
        else if (!item.Unchanged)
            d->transfer(item.Source, item.Target);
    }
    // A last report is sent even when nothing was done or the run was cancelled.
    d->report();
}

void TFileTransfer::Cancel()
{
    // Takes effect at the next cancelled() check or inside the GIO call currently running.
    g_cancellable_cancel(d->Cancellable.get());
}

bool TFileTransfer::Cancelled() const
{
    return d->cancelled();
}

// These references stay valid as long as this object does.
const QList<TFileTransfer::TFailure> &TFileTransfer::Failures() const
{
    return d->Failures;
}

const QList<QByteArray> &TFileTransfer::Made() const
{
    return d->Made;
}
