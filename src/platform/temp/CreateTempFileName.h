#pragma once

#include <QString>

#include <functional>

// Creates a new empty file in the user's temporary folder (QDir::tempPath()) whose name
// begins with "~" and ends with Extension (".xls"), readable and writable by its owner
// only, and returns its full path. The file is made exclusively, so no file or link
// placed there by someone else is ever opened or touched, and the caller writes to a
// file that is its own. Throws ERk3EnvException when no such file can be made.
QString CreateTempFileName(const QString &Extension);

// The same in Folder, with the part between "~" and Extension drawn from NextStem; kept
// apart so that a test can make names collide.
QString CreateTempFileIn(const QString &Folder, const QString &Extension,
                         const std::function<QString()> &NextStem);
