/*
 * Splits paths into folder, name, base and extension; a single template finds the folder for both
 * text and byte paths.
 */
#include "paths/FileNameParts.h"

namespace FileNameParts {

namespace {

bool isSlash(QChar c) { return c == u'/'; }
bool isSlash(char c) { return c == '/'; }

// The length of Path's folder part; -1 when it has none.
template <typename Text>
qsizetype folderLength(const Text &Path)
{
    qsizetype end = Path.size();
    // Trailing slashes are not counted, but a lone "/" keeps its one character.
    while (end > 1 && isSlash(Path[end - 1]))
        --end;
    qsizetype slash = end - 1;
    while (slash >= 0 && !isSlash(Path[slash]))
        --slash;
    if (slash < 0)
        return -1;
    // Repeated slashes before the name are passed over; reaching the start means the root. "/a//b"
    // gives 2 ("/a"); "/x" and "/" give 1 ("/").
    while (slash > 0 && isSlash(Path[slash - 1]))
        --slash;
    return slash == 0 ? 1 : slash;
}

template <typename Text>
Text folderOf(const Text &Path)
{
    const qsizetype length = folderLength(Path);
    return length < 0 ? Text() : Path.first(length);
}

} // namespace

QStringView FileName(QStringView Path)
{
    // With no "/", lastIndexOf gives -1 and the whole path is the name; a trailing "/" gives an
    // empty name.
    return Path.sliced(Path.lastIndexOf(u'/') + 1);
}

QByteArray FileName(const QByteArray &Path)
{
    return Path.sliced(Path.lastIndexOf('/') + 1);
}

QStringView Folder(QStringView Path) { return folderOf(Path); }
QByteArray Folder(const QByteArray &Path) { return folderOf(Path); }

QStringView Extension(QStringView Path)
{
    const QStringView Name = FileName(Path);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    // A leading dot counts, so ".htaccess" is all extension.
    return Dot < 0 ? QStringView() : Name.sliced(Dot);
}

QStringView BaseName(QStringView Path)
{
    const QStringView Name = FileName(Path);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot < 0 ? Name : Name.first(Dot);
}

} // namespace FileNameParts
