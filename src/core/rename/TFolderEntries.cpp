/*
 * Reads each folder's listing once and keeps its non-folder names, with A–Z lowered, in one set
 * per folder, so HasFile answers repeated lookups from memory. FoldCase and SameFolded lower only
 * the ASCII capitals, so accented or full-width letters compare exactly.
 */
#include "rename/TFolderEntries.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

QString TFolderEntries::FoldCase(QStringView Name)
{
    QString Folded = Name.toString();
    for (QChar &Char : Folded) {
        if (Char >= u'A' && Char <= u'Z')
            Char = QChar(Char.unicode() + (u'a' - u'A'));
    }
    return Folded;
}

bool TFolderEntries::SameFolded(QStringView Left, QStringView Right)
{
    if (Left.size() != Right.size())
        return false;
    const auto Fold = [](char16_t Char) {
        return Char >= u'A' && Char <= u'Z' ? char16_t(Char + (u'a' - u'A')) : Char;
    };
    for (qsizetype Pos = 0; Pos < Left.size(); ++Pos) {
        if (Fold(Left[Pos].unicode()) != Fold(Right[Pos].unicode()))
            return false;
    }
    return true;
}

bool TFolderEntries::HasFile(const QByteArray &Folder, QStringView Name)
{
    // Name is folded here as well, so callers may pass it in any case; folding it a second time
    // changes nothing.
    return FilesOf(Folder).contains(FoldCase(Name));
}

const QSet<QString> &TFolderEntries::FilesOf(const QByteArray &Folder)
{
    auto Found = FFiles.find(Folder);
    if (Found != FFiles.end())
        return *Found;
    // The entry is made before the read, so a folder that cannot be opened or listed stays cached
    // as empty until Clear.
    QSet<QString> &Files = FFiles[Folder];

    const int FolderFd = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd < 0)
        return Files;
    // fdopendir owns the descriptor from here on.
    const auto CloseDir = [](DIR *Handle) { closedir(Handle); };
    const std::unique_ptr<DIR, decltype(CloseDir)> Dir(fdopendir(FolderFd), CloseDir);
    if (!Dir) {
        ::close(FolderFd);
        return Files;
    }
    while (const dirent *Entry = readdir(Dir.get())) {
        bool IsFolder = Entry->d_type == DT_DIR;
        if (Entry->d_type == DT_UNKNOWN || Entry->d_type == DT_LNK) {
            struct stat Info;
            // fstatat follows a link here, so a link to a folder counts as a folder, and a link
            // whose target is gone counts as a file.
            IsFolder = fstatat(FolderFd, Entry->d_name, &Info, 0) == 0 && S_ISDIR(Info.st_mode);
        }
        if (!IsFolder)
            Files.insert(FoldCase(QFile::decodeName(Entry->d_name)));
    }
    return Files;
}
