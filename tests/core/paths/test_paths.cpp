// Where a path's folder ends and its name begins: one rule for text paths and native
// bytes, whatever the path's shape.

#include "paths/ExactPath.h"
#include "paths/FileNameParts.h"


#include <QtTest>

// Runs the byte and text forms of FileNameParts on the same rows, and checks ExactPath::IsText.
class TestPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderAndName_data();
    void folderAndName();
    void extension_data();
    void extension();
    void exactPath_data();
    void exactPath();
};

// For anything directly under the root the folder is "/", however many slashes there are. Trailing
// slashes give an empty name, and the folder is the parent of the last component: "/home/user/"
// gives "/home". A path with no slash has a null folder. The "not utf-8" row checks that the split
// works on raw bytes.
void TestPaths::folderAndName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("root") << QByteArray("/") << QByteArray("/") << QByteArray("");
    QTest::newRow("double root") << QByteArray("//") << QByteArray("/") << QByteArray("");
    QTest::newRow("below root") << QByteArray("/home") << QByteArray("/") << QByteArray("home");
    QTest::newRow("below double root") << QByteArray("//home") << QByteArray("/") << QByteArray("home");
    QTest::newRow("deeper") << QByteArray("/home/user/a.txt") << QByteArray("/home/user") << QByteArray("a.txt");
    QTest::newRow("trailing slash") << QByteArray("/home/user/") << QByteArray("/home") << QByteArray("");
    QTest::newRow("trailing slashes") << QByteArray("/home/user//") << QByteArray("/home") << QByteArray("");
    QTest::newRow("doubled inside") << QByteArray("/home//user") << QByteArray("/home") << QByteArray("user");
    QTest::newRow("no slash") << QByteArray("network") << QByteArray() << QByteArray("network");
    QTest::newRow("bare name, trailing slash") << QByteArray("network/") << QByteArray() << QByteArray("");
    QTest::newRow("relative") << QByteArray("a/b") << QByteArray("a") << QByteArray("b");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("japanese") << QByteArray("/data/営業部/2005_提案書.doc") << QByteArray("/data/営業部")
                              << QByteArray("2005_提案書.doc");
    QTest::newRow("not utf-8") << QByteArray("/tmp/x\xff/y\xfe_1.txt") << QByteArray("/tmp/x\xff")
                               << QByteArray("y\xfe_1.txt");
}

void TestPaths::folderAndName()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QCOMPARE(FileNameParts::Folder(path), folder);
    QCOMPARE(FileNameParts::FileName(path), name);
    // Text paths follow the same rule, wherever the bytes are text.
    if (QByteArrayView(path).isValidUtf8()) {
        const QString text = QString::fromUtf8(path);
        QCOMPARE(FileNameParts::Folder(text).toString(), QString::fromUtf8(folder));
        QCOMPARE(FileNameParts::FileName(text).toString(), QString::fromUtf8(name));
    }
}

// The extension runs from the last dot in the name, dot included. A leading dot makes the whole
// name the extension, so ".htaccess" has an empty base name. A dot in a folder name does not
// count.
void TestPaths::extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("plain") << "/a/report.doc" << ".doc" << "report";
    QTest::newRow("two dots") << "/a/b.c.d" << ".d" << "b.c";
    QTest::newRow("dot file") << "/a/.htaccess" << ".htaccess" << "";
    QTest::newRow("no dot") << "/a/README" << "" << "README";
    QTest::newRow("dot in folder only") << "/a.b/README" << "" << "README";
}

void TestPaths::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, baseName);
    QCOMPARE(FileNameParts::Extension(path).toString(), extension);
    QCOMPARE(FileNameParts::BaseName(path).toString(), baseName);
}

// Bytes that are not UTF-8 read as a look-alike text, which never stands for them.
void TestPaths::exactPath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("isText");
    QTest::newRow("plain") << QByteArray("/tmp/a.txt") << true;
    QTest::newRow("japanese") << QByteArray("/data/営業部/提案書.doc") << true;
    QTest::newRow("not utf-8") << QByteArray("/tmp/x\xff_1.txt") << false;
    // These bytes are valid UTF-8, so IsText is true even though this path stands beside the "not
    // utf-8" one.
    QTest::newRow("its look-alike") << QByteArray("/tmp/x\xef\xbf\xbd_1.txt") << true;
    // The folder's bytes alone make the whole path fail as text.
    QTest::newRow("folder not utf-8") << QByteArray("/tmp/d\xfe/a.txt") << false;
}

void TestPaths::exactPath()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, isText);
    QCOMPARE(ExactPath::IsText(path), isText);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
