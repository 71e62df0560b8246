// The index lookup and the index search: the settings file and its folder mapping, the
// mount table, and a real plocate database searched in place of a walk.

#include "filelist/TdmFileList.h"
#include "index/IndexAge.h"
#include "index/TdmClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Tests TdmClient's lookup of an index for a folder through a .dorn-index/index.ini settings file,
// and its parsing of a mount table. It also tests the text of IndexAgeText and a TdmFileList index
// scan over a database that the DORN_INDEX program builds. TNoReadOverride drops root's
// read-override capabilities around a lookup, so permission cases behave as for an ordinary user.
// Each test builds its tree under a fresh QTemporaryDir, and tests that need plocate skip without
// it. writeFile creates the parent folders and reports whether every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file at a path of bytes, which need not be UTF-8.
bool writeExact(const QByteArray &path)
{
    // Parent folders are made from the bytes before the last slash. O_EXCL makes it fail if the
    // file exists, and the file is left empty.
    QDir().mkpath(QFile::decodeName(path.first(path.lastIndexOf('/'))));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// Takes away root's right to read any file while it lives, in this thread.
class TNoReadOverride
{
public:
    // Reads the thread's capability sets into m_saved, then clears CAP_DAC_OVERRIDE and
    // CAP_DAC_READ_SEARCH from the effective set. Both numbers are below 32, so they sit in the
    // first of the two data words.
    TNoReadOverride()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, dropped);
    }
    // Restores the saved sets, so later tests run with the capabilities they started with.
    ~TNoReadOverride() { ::syscall(SYS_capset, &m_header, m_saved); }
    TNoReadOverride(const TNoReadOverride &) = delete;
    TNoReadOverride &operator=(const TNoReadOverride &) = delete;

private:
    // Version 3 of the capability interface uses two data words; a pid of 0 means the calling
    // thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
};

// Takes the last part of each row's exact path, decoded as UTF-8, and sorts the names so the order
// of discovery does not matter.
QStringList rowNames(const TdmFileList &list)
{
    QStringList names;
    for (int row = 0; row < list.cdsFiles().rowCount(); ++row)
        names << QFileInfo(QString::fromUtf8(list.cdsFiles().exactPath(row))).fileName();
    names.sort();
    return names;
}

} // namespace

class TestIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void settings_data();
    void settings();
    void mountRoot_data();
    void mountRoot();
    void ageText_data();
    void ageText();
    void search_data();
    void search();
};

void TestIndex::settings_data()
{
    QTest::addColumn<QString>("ini"); // empty: no settings file; <root> stands for the root
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<QString>("serverFolder");

    // The baseline settings: a ROOT section whose url names index.db in the .dorn-index folder.
    const QString plocate = QStringLiteral("[ROOT]\nurl=plocate:index.db\n");
    QTest::newRow("no file") << QString() << "plocate" << false << QString();
    // Without a usable ROOT url the folder is not indexed, yet the server folder is still reported
    // as the folder itself.
    QTest::newRow("no section") << "[OTHER]\nurl=plocate:index.db\n" << "plocate" << false
                                << "<root>/Sales/2005";
    QTest::newRow("no keys") << "[ROOT]\n" << "plocate" << false << "<root>/Sales/2005";
    QTest::newRow("url empty") << "[ROOT]\nurl=\n" << "plocate" << false << "<root>/Sales/2005";
    // Section and key names match in any case, and a comment line and spaces around = are
    // accepted.
    QTest::newRow("plocate: relative path, names in any case")
        << "; built by hand\n[root]\nURL = plocate:index.db\n" << "plocate" << true << "<root>/Sales/2005";
    // The database column plocate:db places index.db in .dorn-index/db, matching the relative path
    // in url.
    QTest::newRow("plocate: in a sub-folder") << "[ROOT]\nurl=plocate:db/index.db\n" << "plocate:db" << true
                                              << "<root>/Sales/2005";
    // A plocate: url with no path gives no index.
    QTest::newRow("plocate: and nothing after it") << "[ROOT]\nurl=plocate:\n" << "plocate" << false
                                                   << "<root>/Sales/2005";
    QTest::newRow("http: url") << "[ROOT]\nurl=http://127.0.0.1:8099/bin\n" << "plocate" << false
                               << "<root>/Sales/2005";
    QTest::newRow("with folded names") << plocate + "foldedurl=plocate:index.db\n" << "plocate" << true
                                       << "<root>/Sales/2005";
    // foldedurl names folded.db, which is never written, so FoldedDatabase stays empty while the
    // index itself is found.
    QTest::newRow("folded names missing") << plocate + "foldedurl=plocate:folded.db\n" << "plocate" << true
                                          << "<root>/Sales/2005";
    QTest::newRow("database missing") << plocate << "none" << false << "<root>/Sales/2005";
    QTest::newRow("not a plocate database") << plocate << "garbage" << false << "<root>/Sales/2005";
    QTest::newRow("database unreadable") << plocate << "unreadable" << false << "<root>/Sales/2005";
    // The share is /srv/share/docs on the server and the mount point here.
    QTest::newRow("mapped, globalpath the root")
        << plocate + "globalpath=<root>/\nlocalpath=/srv/share/docs\n" << "plocate" << true
        << "/srv/share/docs/Sales/2005";
    // A globalpath without its slash meeting a localpath with one neither doubles nor drops the
    // separator: /srv/sales/2005.
    QTest::newRow("mapped, globalpath without its slash")
        << plocate + "globalpath=<root>/Sales\nlocalpath=/srv/sales/\n" << "plocate" << true << "/srv/sales/2005";
    QTest::newRow("mapped, globalpath the folder itself")
        << plocate + "globalpath=<root>/Sales/2005/\nlocalpath=/srv/2005\n" << "plocate" << true << "/srv/2005";
    QTest::newRow("folder outside globalpath")
        << plocate + "globalpath=<root>/Public/\nlocalpath=/srv/public\n" << "plocate" << false
        << "/srv/Sales/2005";
    QTest::newRow("globalpath on another file system")
        << plocate + "globalpath=/proc/\nlocalpath=/srv/docs\n" << "plocate" << false
        << "/srv/docs<root>/Sales/2005";
    QTest::newRow("unreadable settings") << "<unreadable>" << "plocate" << false << QString();
}

void TestIndex::settings()
{
    QFETCH(QString, ini);
    QFETCH(QString, database);
    QFETCH(bool, indexed);
    QFETCH(QString, serverFolder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The canonical path is used, so the root compared here matches paths the client resolves.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir(root).mkpath(QStringLiteral("Sales/2005")));
    const QString settings = root + QStringLiteral("/.dorn-index/index.ini");
    // A settings file with no permissions, which can only stay unreadable while TNoReadOverride is
    // in force.
    if (ini == QLatin1String("<unreadable>")) {
        QVERIFY(writeFile(settings, "[ROOT]\nurl=plocate:index.db\n"));
        QVERIFY(QFile::setPermissions(settings, QFileDevice::Permissions()));
    } else if (!ini.isEmpty()) {
        QVERIFY(writeFile(settings, QString(ini).replace(QStringLiteral("<root>"), root).toUtf8()));
    }
    const QString dbFolder = root + (database == QLatin1String("plocate:db") ? "/.dorn-index/db" : "/.dorn-index");
    const QString dbPath = dbFolder + QStringLiteral("/index.db");
    // Every plocate case and the unreadable case get a file that starts with the eight bytes
    // "\0plocate" followed by 64 bytes of value 1. The garbage case gets plain text without that
    // start.
    if (database.startsWith(QLatin1String("plocate")) || database == QLatin1String("unreadable"))
        QVERIFY(writeFile(dbPath, QByteArray("\0plocate", 8) + QByteArray(64, '\1')));
    else if (database == QLatin1String("garbage"))
        QVERIFY(writeFile(dbPath, "not an index at all"));
    if (database == QLatin1String("unreadable"))
        QVERIFY(QFile::setPermissions(dbPath, QFileDevice::Permissions()));
    // Skips only cases expecting an index, so the negative cases still run without plocate.
    if (QStandardPaths::findExecutable(QStringLiteral("plocate")).isEmpty() && indexed)
        QSKIP("plocate is not installed");

    TdmClient client;
    client.SetRootOverride(root);
    QString server;
    bool answer;
    {
        // Only the lookup runs without the read override, so files with no permissions stay
        // unreadable even to root.
        const TNoReadOverride asAUser;
        answer = client.IsIndexedFolder(root + QStringLiteral("/Sales/2005"), server);
    }
    QCOMPARE(answer, indexed);
    QCOMPARE(server, QString(serverFolder).replace(QStringLiteral("<root>"), root));
    if (indexed) {
        QCOMPARE(client.Database(), dbPath);
        // FoldedDatabase is expected only when foldedurl names index.db itself, as in "with folded
        // names".
        const bool folded = ini.contains(QLatin1String("foldedurl=plocate:index.db"));
        QCOMPARE(client.FoldedDatabase(), folded ? dbPath : QString());
    }
}

void TestIndex::mountRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("share");

    // Each path maps to the longest mount point that contains it whole: /home/user/docs falls
    // under /.
    QTest::newRow("root file system") << "/home/user/docs" << "/" << "";
    QTest::newRow("a local disk") << "/data/projects/a" << "/data" << "";
    // /database/x is not under /data, since /data must end at a slash boundary.
    QTest::newRow("a name that only begins like a mount") << "/database/x" << "/" << "";
    // A cifs mount's share name is taken from its source //srv/docs; the nfs source
    // srv:/export/proj gives proj.
    QTest::newRow("samba share") << "/mnt/docs/Sales/2005" << "/mnt/docs" << "docs";
    QTest::newRow("nfs export") << "/mnt/proj/src" << "/mnt/proj" << "proj";
    // The space in the mount point is written as \040 in the table; an ext4 mount has no share
    // name.
    QTest::newRow("escaped mount point") << "/mnt/my disk/a" << "/mnt/my disk" << "";
    // Below the gvfs fuse mount, the root is the smb-share folder itself, and the share comes from
    // its share= part.
    QTest::newRow("desktop share")
        << "/run/user/1000/gvfs/smb-share:server=srv,share=public/Sales"
        << "/run/user/1000/gvfs/smb-share:server=srv,share=public" << "public";
}

void TestIndex::mountRoot()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    QFETCH(QString, share);
    // Lines follow the mountinfo layout: the fifth field is the mount point, and after " - " come
    // the file system type and the source.
    const QByteArray mountInfo =
        "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "30 22 254:1 / /data rw,relatime shared:2 - ext4 /dev/vdb rw\n"
        "31 22 0:40 / /mnt/docs rw,relatime shared:3 - cifs //srv/docs rw,vers=3.1.1\n"
        "32 22 0:41 / /mnt/proj rw,relatime - nfs4 srv:/export/proj rw\n"
        "33 22 254:2 / /mnt/my\\040disk rw,relatime - ext4 /dev/vdc rw\n"
        "34 22 0:50 / /run/user/1000/gvfs rw,nosuid - fuse.gvfsd-fuse gvfsd-fuse rw\n";
    const TdmClient::TMountRoot found = TdmClient::MountRootOf(path, mountInfo);
    QCOMPARE(found.Root, root);
    QCOMPARE(found.ShareName, share);
}

void TestIndex::ageText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Twenty seconds falls within the first minute.
    QTest::newRow("just built") << qint64(20) << "1 分以内に更新";
    // 5 min 10 s gives 5, so the minutes are rounded down; 3 h 20 min likewise gives 3 hours.
    QTest::newRow("minutes") << qint64(5 * 60 + 10) << "5 分前に更新";
    QTest::newRow("hours") << qint64(3 * 3600 + 1200) << "3 時間前に更新";
    QTest::newRow("days") << qint64(3 * 86400) << "3 日前に更新";
    // A negative age, from a clock that is behind, gives the same text as an index just built.
    QTest::newRow("a clock behind") << qint64(-600) << "1 分以内に更新";
}

void TestIndex::ageText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(IndexAgeText(now.addSecs(-seconds), now), text);
}

void TestIndex::search_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("fold");
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<bool>("hidden");
    // "folded": as dorn-index builds it; "old settings": an index.ini that names no
    // folded database; "newline": a name with a newline, which a folded database cannot hold.
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("names");

    // Both width and kana folding.
    const int both = NameFold::IgnoreWidth | NameFold::IgnoreKana;
    // The QString that rowNames produces for the name holding the byte 0xE9, which is not valid
    // UTF-8.
    const QString notUtf8 = QString::fromUtf8("caf\xe9_report.txt");
    // The keyword matches in any case and finds files and the folder reports, but not
    // .hidden_report or Other's file.
    QTest::newRow("keyword in any case") << "REPORT" << 0 << true << true << false << "folded"
                                         << QStringList{"Report_2.txt", notUtf8, "reports", "weekly_report.doc"};
    QTest::newRow("files only") << "report" << 0 << true << false << false << "folded"
                                << QStringList{"Report_2.txt", notUtf8, "weekly_report.doc"};
    QTest::newRow("folders only") << "report" << 0 << false << true << false << "folded" << QStringList{"reports"};
    // A keyword starting with - is searched as text, not taken as an option.
    QTest::newRow("a keyword like an option") << "-draft" << 0 << true << true << false << "folded"
                                              << QStringList{"plan-draft.txt"};
    // The * is matched literally, not as a wildcard.
    QTest::newRow("glob characters are plain text") << "a*b" << 0 << true << true << false << "folded"
                                                    << QStringList{"a*b.txt"};
    QTest::newRow("hidden entries when asked for") << "hidden" << 0 << true << true << true << "folded"
                                                   << QStringList{".hidden_report"};
    QTest::newRow("nothing") << "zzz" << 0 << true << true << false << "folded" << QStringList();

    const QStringList test = {"てすとメモ.txt", "テスト.txt", "ﾃｽﾄ計画.doc"};
    // With both folds, the hiragana keyword also finds the katakana and half-width katakana names.
    QTest::newRow("width and kana folded") << "てすと" << both << true << true << false << "folded" << test;
    QTest::newRow("width and kana folded, old settings") << "てすと" << both << true << true << false
                                                         << "old settings" << test;
    // Width folding alone equates half-width and full-width katakana but leaves hiragana apart.
    QTest::newRow("width only: hiragana left out") << "ﾃｽﾄ" << int(NameFold::IgnoreWidth) << true << true << false
                                                   << "folded" << QStringList{"テスト.txt", "ﾃｽﾄ計画.doc"};
    QTest::newRow("kana only: half width left out") << "てすと" << int(NameFold::IgnoreKana) << true << true
                                                    << false << "folded" << QStringList{"てすとメモ.txt", "テスト.txt"};
    // Full-width letters fold to ASCII under width folding and still find the name that is not
    // UTF-8.
    QTest::newRow("full-width letters, a name not UTF-8")
        << "ＲＥＰＯＲＴ" << int(NameFold::IgnoreWidth) << true << true << false << "folded"
        << QStringList{"Report_2.txt", notUtf8, "reports", "weekly_report.doc"};
    QTest::newRow("full-width glob character") << "a＊b" << both << true << true << false << "folded"
                                               << QStringList{"a*b.txt"};
    // With folding, the ASCII slash in the keyword matches the full-width slash in a file name.
    QTest::newRow("full-width slash") << "1/2" << both << true << true << false << "folded"
                                      << QStringList{"1／2計画.txt"};
    // No folded database is built when a name holds a newline. The full-width keyword still finds
    // the ASCII names and the newline name.
    QTest::newRow("a name with a newline") << "ＲＥＰＯＲＴ" << both << true << true << false << "newline"
                                           << QStringList{"Report_2.txt", notUtf8, "reports", "weekly_report.doc",
                                                          "改行\nreport.txt"};
}

// A database that updatedb built over the server's folder, searched from a client that
// sees the folder elsewhere: a file deleted since is left out, one added since is not
// there yet, hidden entries (unless asked for) and what lies outside the folder are not listed.
void TestIndex::search()
{
    QFETCH(QString, keyword);
    QFETCH(int, fold);
    QFETCH(bool, files);
    QFETCH(bool, folders);
    QFETCH(bool, hidden);
    QFETCH(QString, index);
    QFETCH(QStringList, names);
    if (QStandardPaths::findExecutable(QStringLiteral("plocate")).isEmpty())
        QSKIP("plocate is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    // The index is built under srv/docs; the client later sees the same tree at mnt/docs.
    const QString server = base + QStringLiteral("/srv/docs");
    const QString mount = base + QStringLiteral("/mnt/docs");
    // A name that is not UTF-8 has no QString path to remove it by.
    const auto removeNotUtf8 = qScopeGuard([&] {
        for (const QString &folder : {server, mount})
            ::unlink((QFile::encodeName(folder) + "/Sales/caf\xe9_report.txt").constData());
    });
    // old_report.txt is removed after indexing, and Other lies outside the searched Sales folder.
    QByteArrayList tree = {"Sales/Report_2.txt", "Sales/reports/weekly_report.doc", "Sales/plan-draft.txt",
                           "Sales/a*b.txt", "Sales/テスト.txt", "Sales/てすとメモ.txt", "Sales/sub/ﾃｽﾄ計画.doc",
                           "Sales/1／2計画.txt", "Sales/caf\xe9_report.txt", "Sales/.hidden_report",
                           "Sales/old_report.txt", "Other/report_elsewhere.txt"};
    if (index == QLatin1String("newline"))
        tree.append("Sales/改行\nreport.txt");
    for (const QByteArray &name : tree)
        QVERIFY(writeExact(QFile::encodeName(server) + '/' + name));
    // DORN_INDEX is a path given at build time; the program gets 30 seconds and must exit with 0.
    QProcess indexer;
    indexer.start(QStringLiteral(DORN_INDEX), {server});
    QVERIFY(indexer.waitForFinished(30000));
    QCOMPARE(indexer.exitCode(), 0);
    // Nothing but the databases and their settings is left behind.
    QStringList built = {"index.db", "index.ini"};
    if (index != QLatin1String("newline"))
        built.prepend("folded.db");
    // The listing is sorted by name. folded.db is absent in the newline case, where no folded
    // database is built.
    QCOMPARE(QDir(server + QStringLiteral("/.dorn-index")).entryList(QDir::Files | QDir::Hidden, QDir::Name), built);
    // Drops the foldedurl lines, so the client finds no folded database and must fold the keyword
    // against the plain one.
    if (index == QLatin1String("old settings")) {
        QFile ini(server + QStringLiteral("/.dorn-index/index.ini"));
        QVERIFY(ini.open(QIODevice::ReadWrite));
        QByteArrayList lines = ini.readAll().split('\n');
        lines.removeIf([](const QByteArray &line) { return line.startsWith("foldedurl="); });
        QVERIFY(ini.resize(0));
        QVERIFY(ini.write(lines.join('\n')) > 0);
    }
    // Changed after indexing: the deleted file must drop out of the results, and new_report.txt is
    // expected to be absent.
    QVERIFY(QFile::remove(server + QStringLiteral("/Sales/old_report.txt")));
    QVERIFY(writeFile(server + QStringLiteral("/Sales/new_report.txt"), "x"));
    // The client mounts the share somewhere else.
    QVERIFY(QDir(base).mkpath(QStringLiteral("mnt")));
    // The rename moves the whole tree, .dorn-index included, to the mount point.
    QVERIFY(QDir(base).rename(QStringLiteral("srv/docs"), QStringLiteral("mnt/docs")));

    TdmClient client;
    client.SetRootOverride(mount);
    QString serverFolder;
    QVERIFY(client.IsIndexedFolder(mount + QStringLiteral("/Sales"), serverFolder));
    // The lookup maps the mounted folder back to the server folder named in the database.
    QCOMPARE(serverFolder, server + QStringLiteral("/Sales"));
    // Only the "folded" case keeps a folded database.
    QCOMPARE(client.FoldedDatabase().isEmpty(), index != QLatin1String("folded"));

    TdmFileList list;
    list.Context()->SetRootFolder(mount + QStringLiteral("/Sales"));
    list.Context()->SetKeyword(keyword);
    list.Context()->SetKeywordFold(NameFold::Options(fold));
    list.Context()->SetIncludeFiles(files);
    list.Context()->SetIncludeFolders(folders);
    list.Context()->SetIncludeHidden(hidden);
    bool finished = false;
    // The scan runs asynchronously; the callback sets the flag that QTRY_VERIFY_WITH_TIMEOUT polls
    // for up to 30 seconds.
    list.SetOnScanFinished([&finished](TdmFileList *) { finished = true; });
    list.StartIndexScan(client.Database(), client.FoldedDatabase(), serverFolder);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
    QCOMPARE(list.IndexScanError(), QString());
    QCOMPARE(rowNames(list), names);
    QCOMPARE(list.SearchResult()->FoundCount(), names.size());
    // Every result is translated from the server's paths to paths under the mount.
    for (int row = 0; row < list.cdsFiles().rowCount(); ++row)
        QVERIFY(list.cdsFiles().exactPath(row).startsWith(QFile::encodeName(mount + QStringLiteral("/Sales/"))));
}

QTEST_GUILESS_MAIN(TestIndex)
#include "test_index.moc"
