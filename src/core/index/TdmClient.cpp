/*
 * Decides whether a folder is covered by a plocate index described in a settings file at the root
 * of its file system, and if so which database to ask and what the folder is called there.
 * IsIndexedFolder resolves the folder, finds its root through RootOf (the override, or the mount
 * table read by MountRootOf), reads the section for that root or share, and maps the folder from
 * globalpath onto localpath. Only a lookup that answers true stores the database, the optional
 * folded database and the database's modification time for the accessors.
 */
#include "TdmClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString SettingsFile = QStringLiteral(".dorn-index/index.ini");
const QString EngineScheme = QStringLiteral("plocate:");

// Mount points escape space, tab, newline and backslash as three octal digits.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash and must read as octal, e.g.
        // "a\040b" gives "a b"; otherwise the backslash is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // The bytes are decoded as a file name in the local 8-bit encoding.
    return QFile::decodeName(out);
}

// True when path is root or lies below it by whole components: /mnt/a holds /mnt/a/b but not
// /mnt/ab.
bool isBelow(const QString &path, const QString &root)
{
    // The root "/" holds every absolute path; appending "/" to it would ask for "//".
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The name of a network share from its mount source: //server/docs, server:/export/docs.
QString shareOf(const QString &source)
{
    QString path = source;
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    // A source with a colon and no leading "//" is host:path, and everything up to the first colon
    // is dropped.
    if (!path.startsWith(QLatin1String("//")) && colon >= 0)
        path = path.mid(colon + 1);
    // Trailing slashes go first, so "server:/export/docs/" still gives docs.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isNetworkType(const QString &type)
{
    // Only these types count as network shares; the desktop's gvfs mount is handled apart by the
    // caller.
    static const QStringList Types = {QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("smbfs"),
                                      QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("fuse.sshfs")};
    return Types.contains(type);
}

// One section of an INI file, key names lower-cased; false when the file cannot be read.
bool readSection(const QString &path, const QString &section, QHash<QString, QString> &keys)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Each header switches the state, so keys count only up to the next header, and a
            // repeated header of the wanted section adds to the same keys.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals > 0 skips lines without "=" and lines whose key would be empty.
        if (inSection && equals > 0) {
            const QString key = line.left(equals).trimmed().toLower();
            if (!keys.contains(key)) // the first of a key counts
                keys.insert(key, line.mid(equals + 1).trimmed());
        }
    }
    // A read error partway answers false even when some keys were collected; a file without the
    // section answers true with no keys.
    return file.error() == QFileDevice::NoError;
}

bool isPlocateDatabase(const QString &path)
{
    QFile file(path);
    // A file shorter than eight bytes, or one that cannot be opened, is not a database.
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\0plocate", 8);
}

// The plocate database a url names; empty for an empty url, a service this program does
// not speak to, or no database there.
QString databaseOf(const QString &settingsFolder, const QString &url)
{
    // The scheme compares without case; a bare scheme or another scheme gives empty.
    if (!url.startsWith(EngineScheme, Qt::CaseInsensitive) || url.size() == EngineScheme.size())
        return {};
    // filePath keeps an absolute path as it is and joins a relative one to the settings folder.
    const QString database = QDir(settingsFolder).filePath(url.mid(EngineScheme.size()));
    return isPlocateDatabase(database) ? database : QString();
}

QStringList componentsBelow(const QString &path, const QString &root)
{
    // path must begin with root; the rest splits with empty components skipped, e.g. /mnt/a//b/
    // below /mnt gives a and b.
    return path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

TdmClient::TdmClient(QObject *parent) : QObject(parent) {}

TdmClient::TMountRoot TdmClient::MountRootOf(const QString &Path, const QByteArray &MountInfo)
{
    // Keeps the longest mount point holding Path; on equal lengths the later line wins.
    TMountRoot best;
    for (const QByteArray &line : MountInfo.split('\n')) {
        // id parent dev root mountpoint options [optional fields] - type source options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // Skips lines too short for the mount point, without at least six fields before the dash,
        // or without a type and source after it; the empty line after the last newline falls out
        // here too.
        if (fields.size() < 5 || dash < 6 || dash + 2 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountField(fields[4]);
        if (!isBelow(Path, mountPoint) || mountPoint.size() < best.Root.size())
            continue;
        best.Root = mountPoint;
        // Each new best starts without a name, so a longer local mount does not keep a shorter
        // network mount's share.
        best.ShareName.clear();
        const QString type = QString::fromUtf8(fields[dash + 1]);
        const QString source = unescapeMountField(fields[dash + 2]);
        if (isNetworkType(type)) {
            best.ShareName = shareOf(source);
        } else if (type == QLatin1String("fuse.gvfsd-fuse")) {
            // The desktop's shares are folders below one mount: smb-share:server=s,share=docs.
            const QString below = Path.mid(mountPoint.size() + 1).section(QLatin1Char('/'), 0, 0);
            // The root moves down to the first component below the mount and the name runs from
            // "share=" to the next comma; a component without "share=" leaves the mount point as
            // the root with no name.
            const qsizetype share = below.indexOf(QLatin1String("share="));
            if (share >= 0) {
                best.Root = mountPoint + QLatin1Char('/') + below;
                best.ShareName = below.mid(share + 6).section(QLatin1Char(','), 0, 0);
            }
        }
    }
    // No line matched, as with an unreadable table or a relative path: the root falls back to "/".
    if (best.Root.isEmpty())
        best.Root = QStringLiteral("/");
    return best;
}

TdmClient::TMountRoot TdmClient::RootOf(const QString &Path) const
{
    // The override applies only to paths below it, and its section is always ROOT.
    if (!FRootOverride.isEmpty() && isBelow(Path, FRootOverride))
        return {FRootOverride, QString()};
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable mountinfo gives an empty table, and so the root "/".
    return MountRootOf(Path, mounts.open(QIODevice::ReadOnly) ? mounts.readAll() : QByteArray());
}

bool TdmClient::IsIndexedFolder(const QString &Folder, QString &ServerFolderPath)
{
    if (Folder.isEmpty())
        return false;
    const QFileInfo info(Folder);
    // An existing folder is resolved through symbolic links to compare with mount points; a
    // missing one is only made absolute and cleaned.
    const QString folder = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    const TMountRoot root = RootOf(folder);
    const QString settingsPath = withSlash(root.Root) + SettingsFile;
    if (!QFileInfo::exists(settingsPath))
        return false;

    QHash<QString, QString> keys;
    const QString section = root.ShareName.isEmpty() ? QStringLiteral("ROOT") : root.ShareName.toUpper();
    if (!readSection(settingsPath, section, keys))
        return false;
    const QString url = keys.value(QStringLiteral("url"));
    const QString localPath = keys.value(QStringLiteral("localpath"), withSlash(root.Root));
    // A globalpath is a folder, with or without its closing "/": the mount point itself
    // would otherwise lose its last component and its root.
    const QString globalPath = withSlash(QDir::cleanPath(keys.value(QStringLiteral("globalpath"), root.Root)));

    // The folder relative to globalpath, climbing out of it with "../" where it must.
    QString relative;
    // When globalpath lies on another file system than the folder, relative stays the whole folder
    // path and the check below answers false.
    const QString globalRoot = RootOf(globalPath.size() > 1 ? globalPath.chopped(1) : globalPath).Root;
    if (globalRoot != root.Root) {
        relative = folder;
    } else {
        // Leading components that globalpath shares with the folder's, its last one kept apart,
        // are dropped; each remaining globalpath component climbs with "../", e.g. globalpath
        // /mnt/a/b/ and folder /mnt/a/b/x give x.
        QStringList global = componentsBelow(globalPath, globalRoot);
        QStringList own = componentsBelow(folder, root.Root);
        const QString last = own.isEmpty() ? QString() : own.takeLast();
        while (!global.isEmpty() && !own.isEmpty() && global.front() == own.front()) {
            global.removeFirst();
            own.removeFirst();
        }
        relative = QStringLiteral("../").repeated(global.size());
        for (const QString &part : own)
            relative += part + QLatin1Char('/');
        relative += last;
    }
    // cleanPath resolves any "../" against localpath.
    ServerFolderPath = QDir::cleanPath(withSlash(localPath) + relative);
    if (globalRoot != root.Root || !isBelow(folder, QDir::cleanPath(globalPath)))
        return false; // the index holds what lies below globalpath alone

    // The url is resolved against the folder holding index.ini, and without plocate on the search
    // path the index cannot be asked.
    const QString settingsFolder = QFileInfo(settingsPath).path();
    const QString database = databaseOf(settingsFolder, url);
    if (database.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("plocate")).isEmpty())
        return false;
    // Members change only here, so a false lookup leaves the last true one's database in place.
    FDatabase = database;
    // A missing or invalid foldedurl leaves the folded database empty; the answer stays true.
    FFoldedDatabase = databaseOf(settingsFolder, keys.value(QStringLiteral("foldedurl")));
    FDatabaseTime = QFileInfo(database).lastModified();
    return true;
}
