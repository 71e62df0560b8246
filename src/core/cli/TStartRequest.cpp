/*
 * Turns locations into a start request: each is resolved to a cleaned local path, checked with
 * lstat and for a name that reads as text, and then either opens as the folder or becomes an item
 * selected in its parent. The first location that passes decides Folder; every failure adds a
 * sentence to Problems, and when none passes, the first failing path still picks a folder near it.
 * The text overload encodes its strings and hands over to the byte overload.
 */
#include "cli/TStartRequest.h"

#include "errors/FileErrorText.h"
#include "paths/ExactPath.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

using FileErrorText::TReason;

namespace {

QString problem(const QString &Shown, const QString &Reason)
{
    return QStringLiteral("「%1」を表示できません: %2。").arg(Shown, Reason);
}

// cleanPath only looks at "/" and ".", so Latin-1 carries any bytes through it unchanged.
QByteArray cleanBytes(const QByteArray &Path)
{
    return QDir::cleanPath(QString::fromLatin1(Path)).toLatin1();
}

QByteArray parentOf(const QByteArray &Path)
{
    const qsizetype slash = Path.lastIndexOf('/');
    // No slash, or only a leading one, gives "/": "etc" and "/etc" both yield "/", while "/a/b"
    // gives "/a".
    return slash <= 0 ? QByteArrayLiteral("/") : Path.left(slash);
}

bool isFolder(const QByteArray &Path)
{
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(Path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFileUri(const QByteArray &Location)
{
    return Location.size() >= 5 && qstrnicmp(Location.constData(), "file:", 5) == 0;
}

// "smb://server/share" and the like: a scheme, then "//".
bool isOtherUri(const QByteArray &Location)
{
    const qsizetype end = Location.indexOf("://");
    if (end <= 0 || !QChar::isLetter(uchar(Location.at(0))))
        return false;
    for (qsizetype i = 1; i < end; ++i) {
        const char c = Location.at(i);
        if (!QChar::isLetterOrNumber(uchar(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// QUrl reads a URI as UTF-8; bytes that are not ASCII go in percent-encoded so that they
// come out again as they were.
QByteArray encodeHighBytes(const QByteArray &Uri)
{
    QByteArray encoded;
    for (const char c : Uri) {
        if (uchar(c) < 0x80)
            encoded += c;
        else
            encoded += '%' + QByteArray::number(uchar(c), 16).toUpper();
    }
    return encoded;
}

bool isThisComputer(const QString &Host)
{
    return Host.isEmpty() || Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || Host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The nearest folder at or above Path that the views can show.
QString nearestShownFolder(QByteArray Path)
{
    // Stops at "/" at the latest, so the loop always ends.
    while (Path != "/" && !(isFolder(Path) && ExactPath::IsText(Path)))
        Path = parentOf(Path);
    return QFile::decodeName(Path);
}

// The local path a location names, cleaned; empty, with the reason in Problem, for a URI
// of something not on this computer.
QByteArray localPath(const QByteArray &Location, const QByteArray &WorkingFolder, QString *Problem)
{
    QByteArray path = Location;
    if (isFileUri(Location)) {
        const QUrl url = QUrl::fromEncoded(encodeHighBytes(Location));
        if (!url.isValid() || !isThisComputer(url.host())) {
            *Problem = problem(QString::fromUtf8(Location), FileErrorText::Text(TReason::NotLocal));
            return {};
        }
        // FullyEncoded keeps the escapes, which fromPercentEncoding turns back into the exact
        // bytes, those that are not UTF-8 included.
        path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    } else if (isOtherUri(Location)) {
        *Problem = problem(QString::fromUtf8(Location), FileErrorText::Text(TReason::NotLocal));
        return {};
    }
    // Joined before cleaning, so "../x" from "/home/u" becomes "/home/x".
    if (!path.startsWith('/'))
        path = WorkingFolder + '/' + path;
    return cleanBytes(path);
}

} // namespace

TStartRequest TStartRequest::For(const QList<QByteArray> &Locations, TMode Mode, const QByteArray &WorkingFolder)
{
    TStartRequest request;
    QByteArray unshown; // the first location that names something not shown
    bool decided = false;
    for (const QByteArray &location : Locations) {
        // An empty argument is reported as not found without touching the file system.
        if (location.isEmpty()) {
            request.Problems << problem(QString(), FileErrorText::Text(TReason::NotFound));
            continue;
        }
        QString why;
        const QByteArray path = localPath(location, WorkingFolder, &why);
        if (path.isEmpty()) {
            request.Problems << why;
            continue;
        }
        struct stat info;
        // lstat, so a dangling link still counts as existing.
        if (::lstat(path.constData(), &info) != 0) {
            request.Problems << problem(QFile::decodeName(path), FileErrorText::ForErrno(errno));
            if (unshown.isEmpty())
                unshown = path;
            continue;
        }
        // "/" always opens, having no parent to be selected in; otherwise only a folder in Open
        // mode opens, and anything else is selected in its parent.
        const bool opens = path == "/" || (Mode == Open && isFolder(path));
        const QByteArray folder = opens ? path : parentOf(path);
        if (!ExactPath::IsText(path)) {
            request.Problems << problem(QFile::decodeName(path), FileErrorText::Text(TReason::UnreadableName));
            if (unshown.isEmpty())
                unshown = path;
            continue;
        }
        const QString folderText = QFile::decodeName(folder);
        // Only the first location that passes sets Folder; a later one in another folder adds no
        // item and no problem.
        if (!decided) {
            request.Folder = folderText;
            request.RootAtFolder = true;
            decided = true;
        }
        const QString item = QFile::decodeName(path);
        // An opened folder is never an item, and a file named twice is selected once.
        if (!opens && folderText == request.Folder && !request.Items.contains(item))
            request.Items << item;
    }
    // RootAtFolder stays false here, so the tree is not rooted at this fallback folder.
    if (!decided && !unshown.isEmpty())
        request.Folder = nearestShownFolder(parentOf(unshown));
    return request;
}

TStartRequest TStartRequest::For(const QStringList &Locations, TMode Mode, const QString &WorkingFolder)
{
    QList<QByteArray> locations;
    for (const QString &location : Locations)
        locations << QFile::encodeName(location);
    return For(locations, Mode, QFile::encodeName(WorkingFolder));
}
