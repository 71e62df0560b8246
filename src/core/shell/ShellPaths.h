#pragma once

#include <QString>

// The path rules of folder navigation.
namespace ShellPaths {

// Whether there is a folder above Path to go up to: not at "/", and not for a name
// without any "/" (a place that is no folder of the file system).
bool CanGoUp(const QString &Path);

// The folder that typing Entered in the address box means when it is a sub-folder of
// Current; empty when no such folder exists.
QString SubFolderEntry(const QString &Current, const QString &Entered);

} // namespace ShellPaths
