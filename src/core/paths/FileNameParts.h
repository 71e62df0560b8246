#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The pieces of a path: folder / name, and name = base + extension, where the extension
// runs from the name's last "." to its end. The one place that knows where a path's
// folder ends: every layer asks here, for text paths and for native bytes alike.
namespace FileNameParts {

// The part after the last "/"; the whole path when there is none.
QStringView FileName(QStringView Path);
QByteArray FileName(const QByteArray &Path);

// The folder that holds Path: the part before its last "/", trailing and repeated "/"
// not counted, so "/a/b/" and "/a//b" are both in "/a". An item of the root, and the
// root itself, are in "/". Empty when the path has no "/" (a bare name has no folder).
QStringView Folder(QStringView Path);
QByteArray Folder(const QByteArray &Path);

// The name's extension, dot included ("a.b.c" → ".c"); empty when the name has no ".".
QStringView Extension(QStringView Path);
// The name without its extension ("a.b.c" → "a.b", ".htaccess" → "").
QStringView BaseName(QStringView Path);

} // namespace FileNameParts
