/*
 * Tests TFileRenamer::Rename under each TMethod on real folders. It checks that files and folders
 * are renamed, that a taken name is never replaced, that case-only changes work, and that unusable
 * names and missing items are refused. It also checks where the item ends up when another program
 * saves under its names mid-rename. Rows marked Refusing run on a FUSE mount served by a Python
 * script, where renameat2 with RENAME_NOREPLACE fails with EINVAL. initTestCase mounts it and
 * checks that refusal; cleanupTestCase unmounts it. RowFolder gives each row a fresh folder, and
 * the static WhileAside hook lets a test act while the item is between names.
 */
#include "rename/TFileRenamer.h"

#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

using TMethod = TFileRenamer::TMethod;

// Lets TMethod serve as a QTest data column.
Q_DECLARE_METATYPE(TFileRenamer::TMethod)

namespace {

QByteArray Content(const QString &Path)
{
    QFile File(Path);
    // A file that cannot be opened reads as "(missing)", so a comparison shows this instead of
    // empty contents.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(missing)");
}

void Write(const QString &Path, const QByteArray &Data)
{
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Data);
}

// Saves as an editor does: a new file under a temporary name, renamed over Path.
void SaveOver(const QString &Path, const QByteArray &Data)
{
    Write(Path + ".saving", Data);
    // std::rename replaces Path in one step, so what was under that name is gone rather than
    // rewritten.
    QCOMPARE(std::rename(QFile::encodeName(Path + ".saving").constData(), QFile::encodeName(Path).constData()), 0);
}

QStringList Entries(const QString &Folder)
{
    // System is included so that the dangling link in NeverReplaces is listed. Sorting
    // case-sensitively puts "ABC.txt" before "abc.txt", so the expected lists have a fixed order.
    QStringList Names = QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                   | QDir::System,
                                               QDir::Unsorted);
    Names.sort(Qt::CaseSensitive);
    return Names;
}

// Each method runs on local disk; NoReplace also runs on the refusing mount. RowFolder reads
// Refusing, while the test bodies do not.
void AddMethods()
{
    QTest::addColumn<TMethod>("Method");
    QTest::addColumn<bool>("Refusing");
    QTest::newRow("no-replace rename") << TMethod::NoReplace << false;
    QTest::newRow("link and unlink") << TMethod::LinkUnlink << false;
    QTest::newRow("check, then rename") << TMethod::CheckThenRename << false;
    QTest::newRow("no-replace flag refused by the file system") << TMethod::NoReplace << true;
}

} // namespace

class TestFileRenamer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A file system that refuses the no-replace flag but has links, as NFS does.
        QVERIFY(m_fuse.isValid());
        const QString Source = m_fuse.filePath("source");
        const QString Mount = m_fuse.filePath("mount");
        QVERIFY(QDir().mkpath(Source) && QDir().mkpath(Mount));
        // Without FUSE or python3, only the refusing rows skip, with m_noMount as their reason.
        if (!QFileInfo::exists("/dev/fuse") || !QFileInfo::exists("/usr/bin/python3")) {
            m_noMount = "needs /dev/fuse and /usr/bin/python3";
            return;
        }
        m_fuseServer.start("/usr/bin/python3", {QFINDTESTDATA("norename2_fs.py"), Source, Mount});
        // The server's first output on stdout is taken as the sign that the mount is ready; the
        // wait is 10 seconds.
        if (!m_fuseServer.waitForReadyRead(10000)) {
            m_fuseServer.kill();
            m_fuseServer.waitForFinished();
            m_noMount = "no FUSE mount (python3-fusepy, permission to mount): "
                        + QString::fromLocal8Bit(m_fuseServer.readAllStandardError()).trimmed();
            return;
        }
        // m_mount is set only once the mount is up. RowFolder and cleanupTestCase read an empty
        // value as "no mount".
        m_mount = Mount;
        // Without the refusal these rows would test the flag once more.
        Write(Mount + "/probe", "");
        QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(Mount + "/probe").constData(), AT_FDCWD,
                             QFile::encodeName(Mount + "/probed").constData(), RENAME_NOREPLACE),
                 -1);
        QCOMPARE(errno, EINVAL);
        QVERIFY(QFile::remove(Mount + "/probe"));
    }

    void cleanupTestCase()
    {
        if (m_mount.isEmpty())
            return;
        // Falls back to umount if fusermount3 fails. The server is killed if it has not ended
        // within 10 seconds.
        if (QProcess::execute("fusermount3", {"-u", m_mount}) != 0)
            QProcess::execute("umount", {m_mount});
        if (!m_fuseServer.waitForFinished(10000))
            m_fuseServer.kill();
    }

    void UsableNames_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<bool>("Usable");

        QTest::newRow("plain") << "a.txt" << true;
        // Characters that only other systems forbid are accepted. Apart from the empty name, ".",
        // ".." and names over 255 bytes, only a slash, a NUL or text with no UTF-8 form is
        // refused.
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
        // Length counts UTF-8 bytes: each あ takes three, so 85 × 3 = 255 fits, and one more ASCII
        // byte makes 256, which is refused.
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
        const auto Dir = RowFolder();
        if (!Dir)
            QSKIP(qPrintable(m_noMount));
        Write(Dir->filePath("old.txt"), "data");
        // An empty result means success.
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("old.txt")), "new.txt", Method), QString());
        QCOMPARE(Entries(Dir->path()), QStringList{"new.txt"});
        QCOMPARE(Content(Dir->filePath("new.txt")), "data");
    }

    void RenamesFolders_data() { AddMethods(); }
    void RenamesFolders()
    {
        QFETCH(TMethod, Method);
        const auto Dir = RowFolder();
        if (!Dir)
            QSKIP(qPrintable(m_noMount));
        QVERIFY(QDir(Dir->path()).mkpath("old/inner"));
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("old")), "new", Method), QString());
        QCOMPARE(Entries(Dir->path()), QStringList{"new"});
        QCOMPARE(Entries(Dir->filePath("new")), QStringList{"inner"});
    }

    void NeverReplaces_data() { AddMethods(); }
    void NeverReplaces()
    {
        QFETCH(TMethod, Method);
        const auto Dir = RowFolder();
        if (!Dir)
            QSKIP(qPrintable(m_noMount));
        Write(Dir->filePath("old.txt"), "old");
        Write(Dir->filePath("new.txt"), "new");
        QVERIFY(QDir(Dir->path()).mkpath("empty"));
        // The link points nowhere, so a check that follows links would find the name free.
        QVERIFY(QFile::link("nowhere", Dir->filePath("dangling")));

        const QString Taken("同じ名前のファイルまたはフォルダが既にあります");
        // A file is renamed onto an existing file, a dangling link and an empty folder, then a
        // folder onto an empty folder. A plain rename would replace the link, and the empty folder
        // in the folder case.
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("old.txt")), "new.txt", Method), Taken);
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("old.txt")), "dangling", Method), Taken);
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("old.txt")), "empty", Method), Taken);
        QVERIFY(QDir(Dir->path()).mkpath("folder"));
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("folder")), "empty", Method), Taken);
        QCOMPARE(Content(Dir->filePath("old.txt")), "old");
        QCOMPARE(Content(Dir->filePath("new.txt")), "new");
        // Nothing moved or vanished.
        QCOMPARE(Entries(Dir->path()), (QStringList{"dangling", "empty", "folder", "new.txt", "old.txt"}));
    }

    void CaseOnly_data() { AddMethods(); }
    void CaseOnly()
    {
        QFETCH(TMethod, Method);
        const auto Dir = RowFolder();
        if (!Dir)
            QSKIP(qPrintable(m_noMount));
        Write(Dir->filePath("abc.txt"), "data");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("abc.txt")), "ABC.txt", Method), QString());
        QCOMPARE(Entries(Dir->path()), QStringList{"ABC.txt"});
        QCOMPARE(Content(Dir->filePath("ABC.txt")), "data");

        // Where the file system keeps case apart, another file of the new case is kept.
        Write(Dir->filePath("abc.txt"), "other");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("abc.txt")), "ABC.txt", Method),
                 "同じ名前のファイルまたはフォルダが既にあります");
        QCOMPARE(Entries(Dir->path()), (QStringList{"ABC.txt", "abc.txt"}));
        QCOMPARE(Content(Dir->filePath("abc.txt")), "other");
    }

    void Refusals_data() { AddMethods(); }
    void Refusals()
    {
        QFETCH(TMethod, Method);
        const auto Dir = RowFolder();
        if (!Dir)
            QSKIP(qPrintable(m_noMount));
        Write(Dir->filePath("a.txt"), "a");
        // A missing item and a missing parent folder both give the not-found message.
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("gone.txt")), "b.txt", Method), "ファイルが見つかりません");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("no/a.txt")), "b.txt", Method), "ファイルが見つかりません");
        // Each of these names, as well as one of 300 bytes, is refused with no change on disk.
        for (const QString &Bad : {QString(), QString("."), QString(".."), QString("../b.txt"),
                                   QString("sub/b.txt"), QString("b") + QChar(0)})
            QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("a.txt")), Bad, Method), "このファイル名は使用できません");
        QCOMPARE(TFileRenamer::Rename(QFile::encodeName(Dir->filePath("a.txt")), QString(300, u'x'), Method),
                 "このファイル名は使用できません");
        QCOMPARE(Entries(Dir->path()), QStringList{"a.txt"});
    }

    // Another program saves under the old name, the new one or both while the item is
    // between its names: every file must still be there, each once, and the result say
    // where the item is.
    void SaveWhileAside_data()
    {
        QTest::addColumn<TMethod>("Method");
        QTest::addColumn<bool>("Refusing");
        QTest::addColumn<QString>("NewName");
        QTest::addColumn<bool>("SavesOld");
        QTest::addColumn<bool>("SavesNew");

        // Only these go through a temporary name when the name changes more than its case.
        const QList<std::tuple<const char *, TMethod, bool, QString>> Paths{
            {"link and unlink", TMethod::LinkUnlink, false, "new.txt"},
            {"flag refused", TMethod::NoReplace, true, "new.txt"},
            {"case only, no-replace rename", TMethod::NoReplace, false, "OLD.txt"},
            {"case only, link and unlink", TMethod::LinkUnlink, false, "OLD.txt"},
            {"case only, check, then rename", TMethod::CheckThenRename, false, "OLD.txt"},
            {"case only, flag refused", TMethod::NoReplace, true, "OLD.txt"}};
        for (const auto &[Name, Method, Refusing, NewName] : Paths) {
            QTest::addRow("%s, old name saved", Name) << Method << Refusing << NewName << true << false;
            QTest::addRow("%s, new name saved", Name) << Method << Refusing << NewName << false << true;
            QTest::addRow("%s, both saved", Name) << Method << Refusing << NewName << true << true;
        }
    }

    void SaveWhileAside()
    {
        QFETCH(TMethod, Method);
        QFETCH(QString, NewName);
        QFETCH(bool, SavesOld);
        QFETCH(bool, SavesNew);
        const auto Dir = RowFolder();
        if (!Dir)
            QSKIP(qPrintable(m_noMount));
        Write(Dir->filePath("old.txt"), "renamed");
        int Saves = 0;
        // Runs while the item is under its temporary name, and saves over the old name, the new
        // name or both.
        TFileRenamer::WhileAside = [&] {
            ++Saves;
            if (SavesOld)
                SaveOver(Dir->filePath("old.txt"), "saved meanwhile");
            if (SavesNew)
                SaveOver(Dir->filePath(NewName), "other");
        };
        // Clears the static hook even when a QCOMPARE returns early, so later tests rename without
        // it.
        const auto Reset = qScopeGuard([] { TFileRenamer::WhileAside = nullptr; });

        const QString Result = TFileRenamer::Rename(QFile::encodeName(Dir->filePath("old.txt")), NewName, Method);
        QCOMPARE(Saves, 1);
        // The new name is free: the rename succeeds, and old.txt is the other program's file.
        if (!SavesNew) {
            QCOMPARE(Result, QString());
            QCOMPARE(Entries(Dir->path()), (QStringList{NewName, "old.txt"}));
            QCOMPARE(Content(Dir->filePath(NewName)), "renamed");
            QCOMPARE(Content(Dir->filePath("old.txt")), "saved meanwhile");
            return;
        }
        QCOMPARE(Content(Dir->filePath(NewName)), "other");
        // The new name is taken but the old one is free: the item goes back and the taken message
        // is returned.
        if (!SavesOld) {
            // Back under its old name.
            QCOMPARE(Result, "同じ名前のファイルまたはフォルダが既にあります");
            QCOMPARE(Entries(Dir->path()), (QStringList{NewName, "old.txt"}));
            QCOMPARE(Content(Dir->filePath("old.txt")), "renamed");
            return;
        }
        // Neither name is free: the item stays under its temporary name, which the reason gives.
        const QRegularExpressionMatch Stranded =
            QRegularExpression("^名前を変更できませんでした。ファイルは一時的な名前「(.+)」になっています$")
                .match(Result);
        QVERIFY2(Stranded.hasMatch(), qPrintable(Result));
        const QString Temporary = Stranded.captured(1);
        QStringList Expected{NewName, "old.txt", Temporary};
        Expected.sort(Qt::CaseSensitive);
        QCOMPARE(Entries(Dir->path()), Expected);
        QCOMPARE(Content(Dir->filePath(Temporary)), "renamed");
        QCOMPARE(Content(Dir->filePath("old.txt")), "saved meanwhile");
    }

private:
    // A fresh folder for the row: on the local disk, or on the mount that refuses the
    // no-replace flag (none when it could not be mounted).
    std::unique_ptr<QTemporaryDir> RowFolder() const
    {
        // QFETCH reads the current row, so this may only be called from a test function whose data
        // has a Refusing column. It returns nullptr for a refusing row without a mount, and the
        // caller then skips with m_noMount.
        QFETCH(bool, Refusing);
        if (Refusing && m_mount.isEmpty())
            return nullptr;
        return std::make_unique<QTemporaryDir>(Refusing ? m_mount + "/XXXXXX"
                                                        : QDir::tempPath() + "/dorn-XXXXXX");
    }

    // Holds the "source" and "mount" folders; m_fuseServer keeps the script running until
    // cleanupTestCase.
    QTemporaryDir m_fuse;
    QProcess m_fuseServer;
    QString m_mount;
    QString m_noMount;
};

QTEST_GUILESS_MAIN(TestFileRenamer)
#include "test_file_renamer.moc"
