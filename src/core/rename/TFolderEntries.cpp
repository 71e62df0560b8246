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

bool TFolderEntries::HasFile(const QString &Folder, QStringView Name)
{
    return FilesOf(Folder).contains(FoldCase(Name));
}

const QSet<QString> &TFolderEntries::FilesOf(const QString &Folder)
{
    auto Found = FFiles.find(Folder);
    if (Found != FFiles.end())
        return *Found;
    QSet<QString> &Files = FFiles[Folder];

    const int FolderFd = ::open(QFile::encodeName(Folder).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
            IsFolder = fstatat(FolderFd, Entry->d_name, &Info, 0) == 0 && S_ISDIR(Info.st_mode);
        }
        if (!IsFolder)
            Files.insert(FoldCase(QFile::decodeName(Entry->d_name)));
    }
    return Files;
}
