#include "rename/TFileRenamer.h"

#include "errors/FileErrorText.h"
#include "paths/FileNameParts.h"
#include "paths/TFd.h"
#include "rename/TFolderEntries.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype NameMax = 255;

bool FlagRefused(int Error)
{
    return Error == EINVAL || Error == ENOSYS || Error == EOPNOTSUPP;
}

bool LinkRefused(int Error)
{
    // Folders cannot be linked (EPERM), and FAT has no links at all.
    return Error == EPERM || Error == ENOSYS || Error == EOPNOTSUPP || Error == EMLINK;
}

// A name for an item between its old and new name, free at the time of the call.
QByteArray TemporaryName()
{
    return ".~dorn-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}

// Where a move left the item: Error is 0 once it has its new name; Stranded is the
// temporary name it stays under when neither its new nor its old name could take it.
struct TMoved
{
    int Error = 0;
    QByteArray Stranded;
};

// A single rename with the kernel's no-replace flag, or else the last resort: a check for
// To immediately before a plain rename. Returns 0 or an errno value.
int RenameStep(int Dir, const QByteArray &From, const QByteArray &To, bool NoReplaceFlag)
{
    if (NoReplaceFlag) {
        const int Result = ::renameat2(Dir, From.constData(), Dir, To.constData(), RENAME_NOREPLACE);
        return Result == 0 ? 0 : errno;
    }
    // A file created between this check and the rename is replaced.
    struct stat Info;
    if (::fstatat(Dir, To.constData(), &Info, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(Dir, From.constData(), Dir, To.constData()) == 0 ? 0 : errno;
}

void RunAsideHook()
{
    if (TFileRenamer::WhileAside)
        TFileRenamer::WhileAside();
}

// From to a free temporary name, then to To; back to From when To is refused.
TMoved MoveThroughMiddle(int Dir, const QByteArray &From, const QByteArray &To, bool NoReplaceFlag)
{
    QByteArray Middle;
    int Error = EEXIST;
    for (int Attempt = 0; Attempt < 8 && Error == EEXIST; ++Attempt) {
        Middle = TemporaryName();
        Error = RenameStep(Dir, From, Middle, NoReplaceFlag);
    }
    if (Error != 0)
        return {Error, {}};
    RunAsideHook();
    Error = RenameStep(Dir, Middle, To, NoReplaceFlag);
    if (Error == 0)
        return {};
    if (RenameStep(Dir, Middle, From, NoReplaceFlag) != 0)
        return {Error, Middle};
    return {Error, {}};
}

// Whether From can have a second name: folders cannot, and some file systems have no
// links. Returns 0 or an errno value.
int TryLink(int Dir, const QByteArray &From)
{
    for (int Attempt = 0; Attempt < 8; ++Attempt) {
        const QByteArray Probe = TemporaryName();
        if (::linkat(Dir, From.constData(), Dir, Probe.constData(), 0) == 0) {
            // The link made this name, so it names nothing but the item.
            ::unlinkat(Dir, Probe.constData(), 0);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// An empty file under a free temporary name, or the empty name and errno.
QByteArray CreatePlaceholder(int Dir, int &Error)
{
    Error = EEXIST;
    for (int Attempt = 0; Attempt < 8 && Error == EEXIST; ++Attempt) {
        const QByteArray Name = TemporaryName();
        const TFd File(
            ::openat(Dir, Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (File.get() >= 0)
            return Name;
        Error = errno;
    }
    return {};
}

// Moves a non-folder From to To with links, where the no-replace flag is refused. Linking
// To and then unlinking From would remove whatever another program saved under From in
// between (an editor saves by a rename over the name). So the item leaves From first, by a
// rename over an empty file of our own: from then on From is never touched, and a file
// saved there stays. To is made by a link, which fails on an existing name. Only the
// temporary name is ever removed, once To or From names the item again; when both are
// taken, the item stays under it.
TMoved MoveAside(int Dir, const QByteArray &From, const QByteArray &To)
{
    int Error = 0;
    const QByteArray Aside = CreatePlaceholder(Dir, Error);
    if (Aside.isEmpty())
        return {Error, {}};
    if (::renameat(Dir, From.constData(), Dir, Aside.constData()) != 0) {
        Error = errno;
        ::unlinkat(Dir, Aside.constData(), 0);
        return {Error, {}};
    }
    RunAsideHook();
    if (::linkat(Dir, Aside.constData(), Dir, To.constData(), 0) == 0) {
        // Should this fail, the item keeps a second name: nothing is lost.
        ::unlinkat(Dir, Aside.constData(), 0);
        return {};
    }
    Error = errno;
    if (::linkat(Dir, Aside.constData(), Dir, From.constData(), 0) != 0)
        return {Error, Aside};
    ::unlinkat(Dir, Aside.constData(), 0);
    return {Error, {}};
}

// Moves From to To inside the folder Dir, never over an existing item. A change of case
// alone goes through a temporary name: where the file system ignores case, To is the item
// itself until it has left From.
TMoved MoveNoReplace(int Dir, const QByteArray &From, const QByteArray &To, bool CaseOnly,
                     TFileRenamer::TMethod Method)
{
    using TMethod = TFileRenamer::TMethod;
    if (Method == TMethod::NoReplace) {
        const TMoved Moved = CaseOnly ? MoveThroughMiddle(Dir, From, To, true)
                                      : TMoved{RenameStep(Dir, From, To, true), {}};
        if (!FlagRefused(Moved.Error) || !Moved.Stranded.isEmpty())
            return Moved;
        Method = TMethod::LinkUnlink;
    }
    if (Method == TMethod::LinkUnlink) {
        const int Error = TryLink(Dir, From);
        if (Error == 0) {
            // Spares moving the item out and back in when To is plainly taken.
            struct stat Info;
            if (!CaseOnly && ::fstatat(Dir, To.constData(), &Info, AT_SYMLINK_NOFOLLOW) == 0)
                return {EEXIST, {}};
            return MoveAside(Dir, From, To);
        }
        if (!LinkRefused(Error))
            return {Error, {}};
    }
    return CaseOnly ? MoveThroughMiddle(Dir, From, To, false)
                    : TMoved{RenameStep(Dir, From, To, false), {}};
}

} // namespace

bool TFileRenamer::IsUsableName(QStringView Name)
{
    if (Name.isEmpty() || Name == u"." || Name == u"..")
        return false;
    // Counted as UTF-8, the file names' encoding; a lone surrogate would not reach the
    // file system as shown.
    qsizetype Bytes = 0;
    for (qsizetype Pos = 0; Pos < Name.size(); ++Pos) {
        const char16_t Unit = Name[Pos].unicode();
        if (Unit == u'/' || Unit == 0)
            return false;
        if (QChar::isHighSurrogate(Unit)) {
            if (Pos + 1 == Name.size() || !QChar::isLowSurrogate(Name[Pos + 1].unicode()))
                return false;
            ++Pos;
            Bytes += 4;
        } else if (QChar::isLowSurrogate(Unit)) {
            return false;
        } else {
            Bytes += Unit < 0x80 ? 1 : Unit < 0x800 ? 2 : 3;
        }
    }
    return Bytes <= NameMax;
}

QString TFileRenamer::Rename(const QByteArray &ExactPath, const QString &NewFileName, TMethod Method)
{
    if (!IsUsableName(NewFileName))
        return FileErrorText::Text(FileErrorText::TReason::InvalidName);
    return RenameNative(ExactPath, QFile::encodeName(NewFileName), Method);
}

QString TFileRenamer::RenameNative(const QByteArray &ExactPath, const QByteArray &To, TMethod Method)
{
    if (To.isEmpty() || To == "." || To == ".." || To.contains('/') || To.contains('\0')
        || To.size() > NameMax)
        return FileErrorText::Text(FileErrorText::TReason::InvalidName);
    const QByteArray From = FileNameParts::FileName(ExactPath);
    if (From.isEmpty() || From == "." || From == "..")
        return FileErrorText::Text(FileErrorText::TReason::NotFound);
    QByteArray Folder = FileNameParts::Folder(ExactPath);
    if (Folder.isEmpty())
        Folder = ".";
    // Every step works on names inside this folder, so nothing leaves it.
    const TFd Dir(::open(Folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (Dir.get() < 0)
        return FileErrorText::ForErrno(errno);

    if (From == To)
        return {};
    const bool CaseOnly = TFolderEntries::SameFolded(QFile::decodeName(From), QFile::decodeName(To));
    const TMoved Moved = MoveNoReplace(Dir.get(), From, To, CaseOnly, Method);
    if (!Moved.Stranded.isEmpty())
        return QStringLiteral("名前を変更できませんでした。ファイルは一時的な名前「%1」になっています")
            .arg(QFile::decodeName(Moved.Stranded));
    if (Moved.Error != 0)
        return FileErrorText::ForErrno(Moved.Error);
    if (AfterRename)
        AfterRename();
    return {};
}
