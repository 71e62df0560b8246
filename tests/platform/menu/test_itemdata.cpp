// The forms in which items travel to other programs: drag and clipboard.

#include "menu/TItemMimeData.h"
#include "menu/TItemProperties.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>

#include "NativeNames.h"

class TestItemData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copiedAndCutItems_data();
    void copiedAndCutItems();
    void readBackAsFileManagersReadIt_data();
    void readBackAsFileManagersReadIt();
    void otherProgramsItems_data();
    void otherProgramsItems();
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

void TestItemData::readBackAsFileManagersReadIt_data()
{
    copiedAndCutItems_data();
}

// GNOME's file manager reads the marker line, then each line as a URI through GIO; the URI
// list is read by GLib's parser. Both give back the exact bytes of every name.
void TestItemData::readBackAsFileManagersReadIt()
{
    QFETCH(bool, cut);
    const QList<QByteArray> paths = {"/tmp/a b.txt", QStringLiteral("/tmp/報告書#1%.txt").toUtf8(),
                                     QByteArray("/tmp/odd\xff\n.txt")};
    const std::unique_ptr<QMimeData> data(TItemMimeData::Create(paths, cut));

    const QList<QByteArray> lines = data->data("x-special/gnome-copied-files").split('\n');
    QCOMPARE(lines.first(), cut ? QByteArray("cut") : QByteArray("copy"));
    QList<QByteArray> copied;
    for (const QByteArray &uri : lines.mid(1)) {
        GFile *file = g_file_new_for_uri(uri.constData());
        char *path = g_file_get_path(file);
        copied << QByteArray(path);
        g_free(path);
        g_object_unref(file);
    }
    QCOMPARE(copied, paths);

    QList<QByteArray> listed;
    char **uris = g_uri_list_extract_uris(data->data("text/uri-list").constData());
    for (char **uri = uris; *uri; ++uri) {
        char *path = g_filename_from_uri(*uri, nullptr, nullptr);
        listed << QByteArray(path);
        g_free(path);
    }
    g_strfreev(uris);
    QCOMPARE(listed, paths);
}

void TestItemData::otherProgramsItems_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cutMarkType");
    QTest::addColumn<QByteArray>("cutMark");
    QTest::addColumn<bool>("cut");
    QTest::newRow("GNOME, copied") << "x-special/gnome-copied-files" << QByteArray("copy\nfile:///tmp/a%20b")
                                   << QString() << QByteArray() << false;
    QTest::newRow("GNOME, cut") << "x-special/gnome-copied-files" << QByteArray("cut\nfile:///tmp/a%20b\n")
                                << QString() << QByteArray() << true;
    QTest::newRow("KDE, cut") << "text/uri-list" << QByteArray("file:///tmp/a%20b\r\n")
                              << "application/x-kde-cutselection" << QByteArray("1") << true;
    QTest::newRow("KDE, copied") << "text/uri-list" << QByteArray("file:///tmp/a%20b\r\n")
                                 << "application/x-kde-cutselection" << QByteArray("0") << false;
    QTest::newRow("a plain URI list") << "text/uri-list" << QByteArray("file:///tmp/a%20b") << QString()
                                      << QByteArray() << false;
}

// What other file managers put on the clipboard: the items, and whether they were cut.
void TestItemData::otherProgramsItems()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, content);
    QFETCH(QString, cutMarkType);
    QFETCH(QByteArray, cutMark);
    QFETCH(bool, cut);
    QMimeData data;
    data.setData(type, content);
    if (!cutMarkType.isEmpty())
        data.setData(cutMarkType, cutMark);
    QCOMPARE(TItemMimeData::Paths(&data), QList<QByteArray>{"/tmp/a b"});
    QCOMPARE(TItemMimeData::IsCut(&data), cut);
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

int main(int argc, char *argv[])
{
    qputenv("GIO_USE_VFS", "local");
    QCoreApplication app(argc, argv);
    TestItemData test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_itemdata.moc"
