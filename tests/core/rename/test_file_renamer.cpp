#include "rename/TFileRenamer.h"

#include <QtTest>

using TMethod = TFileRenamer::TMethod;

Q_DECLARE_METATYPE(TFileRenamer::TMethod)

namespace {

QByteArray Content(const QString &Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(missing)");
}

void Write(const QString &Path, const QByteArray &Data)
{
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Data);
}

QStringList Entries(const QString &Folder)
{
    QStringList Names = QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                   | QDir::System,
                                               QDir::Unsorted);
    Names.sort(Qt::CaseSensitive);
    return Names;
}

void AddMethods()
{
    QTest::addColumn<TMethod>("Method");
    QTest::newRow("no-replace rename") << TMethod::NoReplace;
    QTest::newRow("link and unlink") << TMethod::LinkUnlink;
    QTest::newRow("check, then rename") << TMethod::CheckThenRename;
}

} // namespace

class TestFileRenamer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void UsableNames_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<bool>("Usable");

        QTest::newRow("plain") << "a.txt" << true;
        QTest::newRow("Windows-only forbidden characters") << "a:b*c?.txt" << true;
        QTest::newRow("backslash") << "a\\b" << true;
        QTest::newRow("Japanese") << "提案書.doc" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("three dots") << "..." << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
        QTest::newRow("lone surrogate") << QString("a") + QChar(0xD800) << false;
        QTest::newRow("255 bytes") << QString(85, u'あ') << true;
        QTest::newRow("256 bytes") << QString(85, u'あ') + "a" << false;
    }

    void UsableNames()
    {
        QFETCH(QString, Name);
        QFETCH(bool, Usable);
        QCOMPARE(TFileRenamer::IsUsableName(Name), Usable);
    }

    void Renames_data() { AddMethods(); }
    void Renames()
    {
        QFETCH(TMethod, Method);
        QTemporaryDir Dir;
        Write(Dir.filePath("old.txt"), "data");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("old.txt")), "new.txt", Method), QString());
        QCOMPARE(Entries(Dir.path()), QStringList{"new.txt"});
        QCOMPARE(Content(Dir.filePath("new.txt")), "data");
    }

    void RenamesFolders_data() { AddMethods(); }
    void RenamesFolders()
    {
        QFETCH(TMethod, Method);
        QTemporaryDir Dir;
        QVERIFY(QDir(Dir.path()).mkpath("old/inner"));
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("old")), "new", Method), QString());
        QCOMPARE(Entries(Dir.path()), QStringList{"new"});
        QCOMPARE(Entries(Dir.filePath("new")), QStringList{"inner"});
    }

    void NeverReplaces_data() { AddMethods(); }
    void NeverReplaces()
    {
        QFETCH(TMethod, Method);
        QTemporaryDir Dir;
        Write(Dir.filePath("old.txt"), "old");
        Write(Dir.filePath("new.txt"), "new");
        QVERIFY(QDir(Dir.path()).mkpath("empty"));
        QVERIFY(QFile::link("nowhere", Dir.filePath("dangling")));

        const QString Taken("同じ名前のファイルまたはフォルダが既にあります");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("old.txt")), "new.txt", Method), Taken);
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("old.txt")), "dangling", Method), Taken);
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("old.txt")), "empty", Method), Taken);
        QVERIFY(QDir(Dir.path()).mkpath("folder"));
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("folder")), "empty", Method), Taken);
        QCOMPARE(Content(Dir.filePath("old.txt")), "old");
        QCOMPARE(Content(Dir.filePath("new.txt")), "new");
        QCOMPARE(Entries(Dir.path()), (QStringList{"dangling", "empty", "folder", "new.txt", "old.txt"}));
    }

    void CaseOnly_data() { AddMethods(); }
    void CaseOnly()
    {
        QFETCH(TMethod, Method);
        QTemporaryDir Dir;
        Write(Dir.filePath("abc.txt"), "data");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("abc.txt")), "ABC.txt", Method), QString());
        QCOMPARE(Entries(Dir.path()), QStringList{"ABC.txt"});
        QCOMPARE(Content(Dir.filePath("ABC.txt")), "data");

        // Where the file system keeps case apart, another file of the new case is kept.
        Write(Dir.filePath("abc.txt"), "other");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("abc.txt")), "ABC.txt", Method),
                 "同じ名前のファイルまたはフォルダが既にあります");
        QCOMPARE(Entries(Dir.path()), (QStringList{"ABC.txt", "abc.txt"}));
        QCOMPARE(Content(Dir.filePath("abc.txt")), "other");
    }

    void Refusals_data() { AddMethods(); }
    void Refusals()
    {
        QFETCH(TMethod, Method);
        QTemporaryDir Dir;
        Write(Dir.filePath("a.txt"), "a");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("gone.txt")), "b.txt", Method), "ファイルが見つかりません");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("no/a.txt")), "b.txt", Method), "ファイルが見つかりません");
        for (const QString &Bad : {QString(), QString("."), QString(".."), QString("../b.txt"),
                                   QString("sub/b.txt"), QString("b") + QChar(0)})
            QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("a.txt")), Bad, Method), "このファイル名は使用できません");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir.filePath("a.txt")), QString(300, u'x'), Method),
                 "このファイル名は使用できません");
        QCOMPARE(Entries(Dir.path()), QStringList{"a.txt"});
    }
};

QTEST_GUILESS_MAIN(TestFileRenamer)
#include "test_file_renamer.moc"
