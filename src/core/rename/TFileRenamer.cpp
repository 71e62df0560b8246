#include "rename/TFileRenamer.h"

#include "errors/FileErrorText.h"
#include "paths/FileNameParts.h"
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

// Closes a descriptor when it goes out of scope.
class TFd
{
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int get() const { return FFd; }

private:
    int FFd;
};

bool FlagRefused(int Error)
{
    return Error == EINVAL || Error == ENOSYS || Error == EOPNOTSUPP;
}

bool LinkRefused(int Error)
{
    // Folders cannot be linked (EPERM), and FAT has no links at all.
    return Error == EPERM || Error == ENOSYS || Error == EOPNOTSUPP || Error == EMLINK;
}

// Moves From to To inside the folder Dir, never over an existing item. Returns 0 or an
// errno value.
int MoveNoReplace(int Dir, const QByteArray &From, const QByteArray &To, TFileRenamer::TMethod Method)
{
    using TMethod = TFileRenamer::TMethod;
    if (Method == TMethod::NoReplace) {
        if (::renameat2(Dir, From.constData(), Dir, To.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        if (!FlagRefused(errno))
            return errno;
        Method = TMethod::LinkUnlink;
    }
    if (Method == TMethod::LinkUnlink) {
        // A link fails on an existing name, so nothing can be replaced.
        if (::linkat(Dir, From.constData(), Dir, To.constData(), 0) == 0) {
            if (::unlinkat(Dir, From.constData(), 0) == 0)
                return 0;
            const int Error = errno;
            ::unlinkat(Dir, To.constData(), 0);
            return Error;
        }
        if (!LinkRefused(errno))
            return errno;
    }
    // The last resort: a file created between this check and the rename is replaced.
    struct stat Info;
    if (::fstatat(Dir, To.constData(), &Info, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(Dir, From.constData(), Dir, To.constData()) == 0 ? 0 : errno;
}

// A name for the middle step of a change of case, free at the time of the call.
QByteArray TemporaryName()
{
    return ".~dorn-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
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

    const QByteArray To = QFile::encodeName(NewFileName);
    if (From == To)
        return {};
    if (!TFolderEntries::SameFolded(QFile::decodeName(From), NewFileName)) {
        const int Error = MoveNoReplace(Dir.get(), From, To, Method);
        return Error == 0 ? QString() : FileErrorText::ForErrno(Error);
    }

    // A change of case alone: where the file system ignores case, the new name is the
    // file itself, so the rename goes through a free temporary name.
    QByteArray Middle;
    int Error = EEXIST;
    for (int Attempt = 0; Attempt < 8 && Error == EEXIST; ++Attempt) {
        Middle = TemporaryName();
        Error = MoveNoReplace(Dir.get(), From, Middle, Method);
    }
    if (Error != 0)
        return FileErrorText::ForErrno(Error);
    Error = MoveNoReplace(Dir.get(), Middle, To, Method);
    if (Error == 0)
        return {};
    if (MoveNoReplace(Dir.get(), Middle, From, Method) != 0)
        return QStringLiteral("名前を変更できませんでした。ファイルは一時的な名前「%1」になっています")
            .arg(QFile::decodeName(Middle));
    return FileErrorText::ForErrno(Error);
}
