// The file icon cache: one picture per key, keys from the name alone.

#include "icons/TRk3FileIconMgr.h"

#include <QGuiApplication>
#include <QtTest>

class TestIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keys_data();
    void keys();
    void oneLookupPerKey();
    void picturesFromTheTheme();
};

void TestIcons::keys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("key");
    QTest::newRow("extension kept as given") << "Report.TXT" << false << ".TXT";
    QTest::newRow("last dot") << "archive.tar.gz" << false << ".gz";
    QTest::newRow("no extension") << "README" << false << "";
    QTest::newRow("dot only in a parent folder") << "/home/a.b/readme" << false << "";
    QTest::newRow("folder with a dot") << "v1.2" << true << ".folder_";
    QTest::newRow("file named like the folder key") << "odd.folder_" << false << ".folder_";
    QTest::newRow("hidden file") << "/home/u/.profile" << false << ".profile";
}

void TestIcons::keys()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, key);
    QCOMPARE(TRk3FileIconMgr::KeyOf(name, folder), key);
}

void TestIcons::oneLookupPerKey()
{
    TRk3FileIconMgr icons;
    const QImage *report = &icons.GetFileIcon(QStringLiteral("/x/Report.TXT"), false);
    const QImage *notes = &icons.GetFileIcon(QStringLiteral("notes.txt"), false);
    QCOMPARE(report, notes);
    QCOMPARE(icons.RenderCount(), 1);

    const QImage *folder = &icons.GetFileIcon(QStringLiteral("v1.2"), true);
    QCOMPARE(&icons.GetFileIcon(QStringLiteral("odd.FOLDER_"), false), folder);
    QVERIFY(folder != report);
    QCOMPARE(&icons.GetFileIcon(QStringLiteral("README"), false),
             &icons.GetFileIcon(QStringLiteral("/a.b/readme"), false));
    QCOMPARE(icons.Count(), 3);
    QCOMPARE(icons.RenderCount(), 3);

    icons.ClearIcons();
    QCOMPARE(icons.Count(), 0);
}

// Without a desktop session the pictures still come from an installed theme, drawn on
// white: the corners stay white and the middle is not.
void TestIcons::picturesFromTheTheme()
{
    TRk3FileIconMgr icons;
    for (const auto &[name, folder] : {std::pair{QStringLiteral("a.pdf"), false},
                                       std::pair{QStringLiteral("dir"), true},
                                       std::pair{QStringLiteral("noext"), false}}) {
        const QImage &image = icons.GetFileIcon(name, folder);
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(0, 15), QColor(Qt::white));
        int inked = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                inked += image.pixelColor(x, y) != QColor(Qt::white);
        }
        QVERIFY2(inked > 20, qPrintable(name));
    }
    if (!QDir(QStringLiteral("/usr/share/icons/breeze")).exists())
        QSKIP("the breeze icon theme is not installed");
    QVERIFY(!QIcon::fromTheme(QStringLiteral("application-pdf")).isNull());
}

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
