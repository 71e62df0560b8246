// The folder and relative names that one context menu for several items is built on.

#include "commands/TMenuTargets.h"

#include <QtTest>

using Paths = QList<QByteArray>;

class TestMenuTargets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void baseFolderAndNames_data();
    void baseFolderAndNames();
};

void TestMenuTargets::baseFolderAndNames_data()
{
    QTest::addColumn<Paths>("paths");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<Paths>("names");

    QTest::newRow("one folder") << Paths{"/w/a/x.txt", "/w/a/y.txt", "/w/a/z.txt"} << QByteArray("/w")
                                << QByteArray("/w/a") << Paths{"x.txt", "y.txt", "z.txt"};
    QTest::newRow("several folders: the current one") << Paths{"/w/a/x.txt", "/w/b/y.txt"} << QByteArray("/w")
                                                      << QByteArray("/w") << Paths{"a/x.txt", "b/y.txt"};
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
    QTest::newRow("current folder with a trailing slash") << Paths{"/w/a/x", "/w/b/y"} << QByteArray("/w/")
                                                          << QByteArray("/w") << Paths{"a/x", "b/y"};
    QTest::newRow("outside the current folder keeps its whole path")
        << Paths{"/w/a/x", "/other/y"} << QByteArray("/w") << QByteArray("/w") << Paths{"a/x", "/other/y"};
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

QTEST_GUILESS_MAIN(TestMenuTargets)
#include "test_menu_targets.moc"
