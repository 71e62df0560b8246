// The index lookup: every folder is reported as not indexed, settings file or not.

#include "index/TdmClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void notIndexed_data();
    void notIndexed();
};

void TestIndex::notIndexed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing") << QStringLiteral("/no/such/folder/here");
    QTest::newRow("root") << QStringLiteral("/");
    QTest::newRow("network") << QStringLiteral("smb://server/share/docs");
    QTest::newRow("home") << QDir::homePath();
    // A folder whose top carries the settings file of an index service.
    QTest::newRow("with settings") << QStringLiteral("<settings>");
}

void TestIndex::notIndexed()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (folder == QLatin1String("<settings>")) {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("halvo.index")));
        QFile ini(dir.filePath(QStringLiteral("halvo.index/norvane.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[C$]\nurl=http://127.0.0.1:8099/bin\n");
        ini.close();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Sales/2005")));
        folder = dir.filePath(QStringLiteral("Sales/2005"));
    }

    TdmClient client;
    QString serverFolder;
    QVERIFY(!client.IsIndexedFolder(folder, serverFolder));
    QVERIFY(serverFolder.isEmpty());
}

QTEST_GUILESS_MAIN(TestIndex)
#include "test_index.moc"
