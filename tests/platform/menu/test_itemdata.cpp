// The forms in which items travel to other programs: drag and clipboard.

#include "menu/TItemMimeData.h"
#include "menu/TItemProperties.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include "NativeNames.h"

class TestItemData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copiedAndCutItems_data();
    void copiedAndCutItems();
    void foreignEntriesAreLeftOut();
    void propertiesOfAFileAndAFolder();
    void kindReadThroughTheExactName();
};

void TestItemData::copiedAndCutItems_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("copy") << false;
    QTest::newRow("cut") << true;
}

void TestItemData::copiedAndCutItems()
{
    QFETCH(bool, cut);
    const QList<QByteArray> paths = {"/tmp/a b.txt", QStringLiteral("/tmp/報告書#1.txt").toUtf8(),
                                     QByteArray("/tmp/odd\xff.txt")};
    const std::unique_ptr<QMimeData> data(TItemMimeData::Create(paths, cut));

    QCOMPARE(data->data("text/uri-list"),
             QByteArray("file:///tmp/a%20b.txt\r\nfile:///tmp/%E5%A0%B1%E5%91%8A%E6%9B%B8%231.txt\r\n"
                        "file:///tmp/odd%FF.txt\r\n"));
    const QByteArray marker = cut ? "cut" : "copy";
    QVERIFY(data->data("x-special/gnome-copied-files").startsWith(marker + "\nfile:///tmp/a%20b.txt\n"));
    QVERIFY(data->text().startsWith(QStringLiteral("/tmp/a b.txt\n/tmp/報告書#1.txt\n")));
    // Every name comes back byte for byte, also one that is not UTF-8.
    QCOMPARE(TItemMimeData::Paths(data.get()), paths);
}

void TestItemData::foreignEntriesAreLeftOut()
{
    QMimeData data;
    data.setData("text/uri-list", "# comment\r\nhttp://example.org/x\r\nfile://otherhost/tmp/y\r\n"
                                  "file://localhost/tmp/z\r\nfile:///tmp/w\n");
    QCOMPARE(TItemMimeData::Paths(&data), QList<QByteArray>({"/tmp/z", "/tmp/w"}));
}

void TestItemData::propertiesOfAFileAndAFolder()
{
    QTemporaryDir dir;
    QFile file(dir.path() + "/notes.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    TItemProperties properties;
    QVERIFY(TItemProperties::Read(QFile::encodeName(file.fileName()), properties));
    QCOMPARE(properties.Name, QStringLiteral("notes.txt"));
    QCOMPARE(properties.Location, dir.path());
    QCOMPARE(properties.Size, qint64(5));
    QCOMPARE(properties.Permissions, QStringLiteral("rw-r-----"));
    QVERIFY(!properties.IsFolder);
    QVERIFY(!properties.Kind.isEmpty());
    QVERIFY(properties.Modified.isValid());

    QVERIFY(TItemProperties::Read(QFile::encodeName(dir.path()), properties));
    QVERIFY(properties.IsFolder);
    QCOMPARE(properties.Size, qint64(-1));
    QCOMPARE(properties.Kind, QStringLiteral("フォルダ"));

    QVERIFY(!TItemProperties::Read(QFile::encodeName(dir.path() + "/gone"), properties));
}

// A name that is not text is read as itself, not as its look-alike beside it.
void TestItemData::kindReadThroughTheExactName()
{
    const QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const TNativeTreeRemover cleanup{root};
    const QByteArray raw = root + "/x\xff";
    makeNativeFile(raw, "%PDF-1.4\n");
    makeNativeFile(root + "/x\xef\xbf\xbd", QByteArray("\x89PNG\r\n\x1a\n", 8));
    TItemProperties properties;
    QVERIFY(TItemProperties::Read(raw, properties));
    QCOMPARE(properties.Kind, QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf")).comment());
}

QTEST_GUILESS_MAIN(TestItemData)
#include "test_itemdata.moc"
