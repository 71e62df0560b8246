#pragma once

#include <QString>
#include <QStringView>

// The pieces of a path: folder / name, and name = base + extension, where the extension
// runs from the name's last "." to its end.
namespace FileNameParts {

// The part after the last "/"; the whole path when there is none.
QStringView FileName(QStringView Path);
// The part before the last "/", without it; "/" for an item of the root; empty when the
// path has no "/".
QStringView Folder(QStringView Path);
// The name's extension, dot included ("a.b.c" → ".c"); empty when the name has no ".".
QStringView Extension(QStringView Path);
// The name without its extension ("a.b.c" → "a.b", ".htaccess" → "").
QStringView BaseName(QStringView Path);

} // namespace FileNameParts
