// Folder navigation without widgets: when Up is possible, a typed
// sub-folder, and the history of visited folders.

#include "shell/ShellPaths.h"
#include "shell/TShellHistory.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestShellPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void canGoUp_data();
    void canGoUp();
    void subFolderEntry_data();
    void subFolderEntry();
    void historyBackAndNext();
    void historyVisitAfterBack();
    void historyIgnoresRepeats();
};

void TestShellPaths::canGoUp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("canGoUp");
    QTest::newRow("root") << "/" << false;
    QTest::newRow("below root") << "/home" << true;
    QTest::newRow("deeper") << "/home/user/docs" << true;
    QTest::newRow("trailing slash") << "/home/user/" << true;
    QTest::newRow("japanese") << "/data/営業部/2005_提案書" << true;
    QTest::newRow("no slash") << "network" << false;
}

void TestShellPaths::canGoUp()
{
    QFETCH(QString, path);
    QFETCH(bool, canGoUp);
    QCOMPARE(ShellPaths::CanGoUp(path), canGoUp);
}

void TestShellPaths::subFolderEntry_data()
{
    QTest::addColumn<QString>("current"); // below the fixture folder
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("result"); // below the fixture folder; "-" for none
    QTest::newRow("sub-folder") << "work" << "sub" << "work/sub";
    QTest::newRow("two levels") << "work" << "sub/deep" << "work/sub/deep";
    QTest::newRow("japanese") << "work" << "提案書" << "work/提案書";
    QTest::newRow("current ends in slash") << "work/" << "sub" << "work/sub";
    QTest::newRow("missing") << "work" << "nothing" << "-";
    QTest::newRow("a file") << "work" << "file.txt" << "-";
    QTest::newRow("empty") << "work" << "" << "-";
    QTest::newRow("case differs") << "work" << "SUB" << "-";
}

void TestShellPaths::subFolderEntry()
{
    QFETCH(QString, current);
    QFETCH(QString, entered);
    QFETCH(QString, result);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("work/sub/deep")));
    QVERIFY(root.mkpath(QStringLiteral("work/提案書")));
    QFile file(root.filePath(QStringLiteral("work/file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString expected = result == QLatin1String("-") ? QString() : root.filePath(result);
    QCOMPARE(ShellPaths::SubFolderEntry(root.filePath(current), entered), expected);
}

void TestShellPaths::historyBackAndNext()
{
    TShellHistory history;
    QSignalSpy changed(&history, &TShellHistory::Changed);
    QVERIFY(!history.CanBack());
    QVERIFY(!history.CanNext());
    QVERIFY(history.Back().isEmpty());

    for (const char *folder : {"/a", "/b", "/c", "/d"})
        history.Add(QString::fromLatin1(folder));
    QCOMPARE(changed.size(), 4);
    QVERIFY(history.CanBack());
    QVERIFY(!history.CanNext());
    QCOMPARE(history.EntriesBefore(), (QStringList{"/c", "/b", "/a"}));
    QVERIFY(history.EntriesAfter().isEmpty());

    QCOMPARE(history.Back(2), QStringLiteral("/b"));
    QCOMPARE(history.ItemIndex(), 1);
    QCOMPARE(history.EntriesBefore(), (QStringList{"/a"}));
    QCOMPARE(history.EntriesAfter(), (QStringList{"/c", "/d"}));
    QVERIFY(history.CanNext());

    QCOMPARE(history.Next(), QStringLiteral("/c"));
    QCOMPARE(history.Back(3), QString()); // beyond the first entry: no move
    QCOMPARE(history.Current(), QStringLiteral("/c"));
}

void TestShellPaths::historyVisitAfterBack()
{
    TShellHistory history;
    for (const char *folder : {"/a", "/b", "/c"})
        history.Add(QString::fromLatin1(folder));
    history.Back(2);
    history.Add(QStringLiteral("/x"));
    QCOMPARE(history.Count(), 2);
    QCOMPARE(history.Current(), QStringLiteral("/x"));
    QVERIFY(!history.CanNext());
    QCOMPARE(history.EntriesBefore(), (QStringList{"/a"}));
}

void TestShellPaths::historyIgnoresRepeats()
{
    TShellHistory history;
    history.Add(QStringLiteral("/a"));
    history.Add(QStringLiteral("/b"));
    // The window records the folder that Back led to: it is the current entry already.
    QCOMPARE(history.Back(), QStringLiteral("/a"));
    QSignalSpy changed(&history, &TShellHistory::Changed);
    history.Add(QStringLiteral("/a"));
    history.Add(QString());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(history.Count(), 2);
    QVERIFY(history.CanNext());
}

QTEST_GUILESS_MAIN(TestShellPaths)
#include "test_shell_paths.moc"
