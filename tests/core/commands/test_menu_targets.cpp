// What one context menu acts on: the folder and relative names for several items, and
// the items that a path or names stand for.

#include "commands/TMenuTargets.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using Paths = QList<QByteArray>;

namespace {

// Makes the fixture's entries: "name" a file, "name->target" a symbolic link.
void makeEntries(const QDir &dir, const QStringList &entries)
{
    // Each entry makes one item, so the fixture holds exactly what a case lists and nothing more.
    for (const QString &entry : entries) {
        const qsizetype arrow = entry.indexOf(QLatin1String("->"));
        if (arrow >= 0) {
            // The text after the arrow becomes the link's target as given and is never checked to
            // exist, so "dead->nowhere" makes a dangling link named "dead".
            QVERIFY(QFile::link(entry.mid(arrow + 2), dir.filePath(entry.left(arrow))));
            continue;
        }
        // Opening for writing creates an empty file, which closes when the QFile leaves scope on
        // each turn.
        QFile file(dir.filePath(entry));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

} // namespace

class TestMenuTargets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void baseFolderAndNames_data();
    void baseFolderAndNames();
    void itemsOfOneName_data();
    void itemsOfOneName();
};

void TestMenuTargets::baseFolderAndNames_data()
{
    QTest::addColumn<Paths>("paths");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<Paths>("names");

    // All three paths share /w/a, so the base is that folder rather than the current /w, and the
    // names are bare file names.
    QTest::newRow("one folder") << Paths{"/w/a/x.txt", "/w/a/y.txt", "/w/a/z.txt"} << QByteArray("/w")
                                << QByteArray("/w/a") << Paths{"x.txt", "y.txt", "z.txt"};
    // With items in two folders the base falls back to the current folder, and each name keeps its
    // sub-folder.
    QTest::newRow("several folders: the current one") << Paths{"/w/a/x.txt", "/w/b/y.txt"} << QByteArray("/w")
                                                      << QByteArray("/w") << Paths{"a/x.txt", "b/y.txt"};
    // "/w/a" is an item beside something inside it; the base still stays /w, and "a" is named as
    // well as "a/b/y.txt".
    QTest::newRow("sub-folder mix") << Paths{"/w/x.txt", "/w/a/b/y.txt", "/w/a"} << QByteArray("/w")
                                    << QByteArray("/w") << Paths{"x.txt", "a/b/y.txt", "a"};
    QTest::newRow("capital letters in the current folder") << Paths{"/Work/Docs/x.txt", "/Work/y.TXT"}
                                                           << QByteArray("/Work") << QByteArray("/Work")
                                                           << Paths{"Docs/x.txt", "y.TXT"};
    QTest::newRow("case twins stay apart") << Paths{"/w/Case.txt", "/w/case.txt"} << QByteArray("/w")
                                           << QByteArray("/w") << Paths{"Case.txt", "case.txt"};
    QTest::newRow("the root folder") << Paths{"/a.txt", "/b.txt"} << QByteArray("/") << QByteArray("/")
                                     << Paths{"a.txt", "b.txt"};
    QTest::newRow("below the root folder") << Paths{"/etc/a", "/usr/b"} << QByteArray("/") << QByteArray("/")
                                           << Paths{"etc/a", "usr/b"};
    // The trailing slash of "/w/" is dropped, giving base "/w" and names "a/x", not "/a/x".
    QTest::newRow("current folder with a trailing slash") << Paths{"/w/a/x", "/w/b/y"} << QByteArray("/w/")
                                                          << QByteArray("/w") << Paths{"a/x", "b/y"};
    // A path outside the current folder is not made relative; its absolute path stands among the
    // relative names.
    QTest::newRow("outside the current folder keeps its whole path")
        << Paths{"/w/a/x", "/other/y"} << QByteArray("/w") << QByteArray("/w") << Paths{"a/x", "/other/y"};
    // "/wide" starts with the same characters as "/w" but is not inside it, so "/wide/y" must stay
    // whole; the test pins a match by whole folder names.
    QTest::newRow("a folder whose name starts like the base") << Paths{"/w/a/x", "/wide/y"} << QByteArray("/w")
                                                              << QByteArray("/w") << Paths{"a/x", "/wide/y"};
}

void TestMenuTargets::baseFolderAndNames()
{
    QFETCH(Paths, paths);
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, base);
    QFETCH(Paths, names);
    const TMenuTargets targets = TMenuTargets::For(paths, current);
    QCOMPARE(targets.BaseFolder, base);
    QCOMPARE(targets.Names, names);
}

// A name is a name: "*", "?" and "[" are characters of it unless the caller asks for the
// pattern, so the menu never reaches a file beside the one the user picked.
void TestMenuTargets::itemsOfOneName_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("wildcard");
    QTest::addColumn<Paths>("items");

    // Exact matching finds only the file literally named "a*.txt"; ab.txt and a.txt would match
    // the pattern but are left out.
    QTest::newRow("star") << QStringList{"a*.txt", "ab.txt", "a.txt"} << QByteArray("a*.txt") << false
                          << Paths{"a*.txt"};
    QTest::newRow("question mark") << QStringList{"a?.txt", "ab.txt", "ac.txt"} << QByteArray("a?.txt") << false
                                   << Paths{"a?.txt"};
    QTest::newRow("bracket") << QStringList{"[ab].txt", "a.txt", "b.txt"} << QByteArray("[ab].txt") << false
                             << Paths{"[ab].txt"};
    // A lone "*" must reach neither x.txt nor the dot file.
    QTest::newRow("a lone star beside dot files") << QStringList{"*", "x.txt", ".hidden"} << QByteArray("*")
                                                  << false << Paths{"*"};
    // With exact matching, a missing file gives no items even though ab.txt and ac.txt would match
    // the pattern.
    QTest::newRow("a pattern's own file gone") << QStringList{"ab.txt", "ac.txt"} << QByteArray("a*.txt") << false
                                               << Paths{};
    // A dangling link still counts as an item: the link itself exists even though its target does
    // not.
    QTest::newRow("a dangling link") << QStringList{"dead->nowhere"} << QByteArray("dead") << false
                                     << Paths{"dead"};
    // As a pattern, "*.txt" matches the file named "a*.txt" and ab.txt, but not c.doc.
    QTest::newRow("asked-for pattern: star") << QStringList{"a*.txt", "ab.txt", "c.doc"} << QByteArray("*.txt")
                                             << true << Paths{"a*.txt", "ab.txt"};
    // As a pattern, "[ab].txt" means a.txt or b.txt; only a.txt exists, and the file literally
    // named "[ab].txt" is not matched.
    QTest::newRow("asked-for pattern: bracket") << QStringList{"[ab].txt", "a.txt", "c.txt"}
                                                << QByteArray("[ab].txt") << true << Paths{"a.txt"};
    QTest::newRow("asked-for pattern without wildcards") << QStringList{"a.txt", "ab.txt"} << QByteArray("a.txt")
                                                         << true << Paths{"a.txt"};
}

void TestMenuTargets::itemsOfOneName()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, name);
    QFETCH(bool, wildcard);
    QFETCH(Paths, items);
    QTemporaryDir dir;
    makeEntries(QDir(dir.path()), entries);
    // The folder is turned into bytes so that the expected paths are built the same way as the
    // byte paths the targets return.
    const QByteArray folder = QFile::encodeName(dir.path());
    Paths expected;
    for (const QByteArray &item : items)
        expected << folder + '/' + item;

    Paths found = TMenuTargets::ItemsFor(folder + '/' + name, wildcard ? TNameMatch::Wildcard : TNameMatch::Exact);
    // Sorting makes the comparison independent of directory order; each case lists its items
    // already in sorted byte order, such as "a*.txt" before "ab.txt" because '*' sorts before 'b'.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
    // ItemsIn is checked only for exact names; with one name it returns at most one item, so its
    // order needs no sorting.
    if (!wildcard)
        QCOMPARE(TMenuTargets::ItemsIn(folder, {name}), expected);
}

QTEST_GUILESS_MAIN(TestMenuTargets)
#include "test_menu_targets.moc"
