/*
 * Splits text paths into folder, name, base and extension by their last "/" and last ".".
 */
#include "rename/FileNameParts.h"

namespace FileNameParts {

QStringView FileName(QStringView Path)
{
    return Path.sliced(Path.lastIndexOf(u'/') + 1);
}

QStringView Folder(QStringView Path)
{
    const qsizetype Slash = Path.lastIndexOf(u'/');
    if (Slash < 0)
        return {};
    // Only the last "/" counts: "/a/b/" gives "/a/b" and "/a//b" gives "/a/"; a slash at 0 keeps
    // the root "/".
    return Slash == 0 ? Path.first(1) : Path.first(Slash);
}

QStringView Extension(QStringView Path)
{
    const QStringView Name = FileName(Path);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot < 0 ? QStringView() : Name.sliced(Dot);
}

QStringView BaseName(QStringView Path)
{
    const QStringView Name = FileName(Path);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot < 0 ? Name : Name.first(Dot);
}

} // namespace FileNameParts
