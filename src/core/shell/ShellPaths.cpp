/*
 * Decides folder navigation from the path text for going up, and from the file system for a typed
 * sub-folder, which is joined to Current and normalised.
 */
#include "ShellPaths.h"

#include <QDir>
#include <QFileInfo>

namespace ShellPaths {

bool CanGoUp(const QString &Path)
{
    return Path != QLatin1String("/") && Path.contains(QLatin1Char('/'));
}

QString SubFolderEntry(const QString &Current, const QString &Entered)
{
    if (Entered.isEmpty() || Current.isEmpty())
        return QString();
    QString candidate = Current;
    // The "/" is added only when missing, so "/" and "a" give "/a", not "//a".
    if (!candidate.endsWith(QLatin1Char('/')))
        candidate += QLatin1Char('/');
    candidate += Entered;
    if (!QFileInfo(candidate).isDir())
        return QString();
    return QDir::cleanPath(candidate);
}

} // namespace ShellPaths
