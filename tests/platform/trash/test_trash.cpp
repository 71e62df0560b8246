// Moving items to the trash, and deleting for good, on real folders.

#include "GioErrorReason.h"
#include "trash/TTrash.h"

#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>

#include <unistd.h>

namespace {

void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
}

} // namespace

class TestTrash : public QObject
{
    Q_OBJECT
public:
    explicit TestTrash(const QString &home) : m_home(home) {}

private Q_SLOTS:
    void fileAndFolderGoToTheUsersTrash_data();
    void fileAndFolderGoToTheUsersTrash();
    void missingItemIsReportedNotTrashed();
    void permanentDeleteNeverFollowsLinks();
    void permanentDeleteReportsWhatFailed();
    void gioFailuresReadInJapanese_data();
    void gioFailuresReadInJapanese();

private:
    QString m_home;
};

void TestTrash::fileAndFolderGoToTheUsersTrash_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("file") << "report.txt";
    QTest::newRow("folder with contents") << "folder";
    QTest::newRow("Japanese name") << "報告書_最終.txt";
}

void TestTrash::fileAndFolderGoToTheUsersTrash()
{
    QFETCH(QString, item);
    const QString work = m_home + "/work";
    makeFile(work + "/report.txt");
    makeFile(work + "/folder/inner.txt");
    makeFile(work + "/報告書_最終.txt");

    const QByteArray path = QFile::encodeName(work + '/' + item);
    const TTrashOutcome outcome = TTrash::MoveToTrash(path);
    QVERIFY2(outcome.Trashed, qPrintable(outcome.Reason));
    QVERIFY(!QFileInfo::exists(work + '/' + item));
    QVERIFY(QFileInfo::exists(m_home + "/data/Trash/files/" + item));
    QVERIFY(QFileInfo::exists(m_home + "/data/Trash/info/" + item + ".trashinfo"));
}

void TestTrash::missingItemIsReportedNotTrashed()
{
    const TTrashOutcome outcome = TTrash::MoveToTrash(QFile::encodeName(m_home + "/no-such-file"));
    QVERIFY(!outcome.Trashed);
    QCOMPARE(outcome.Reason, QStringLiteral("ファイルが見つかりません"));
}

void TestTrash::permanentDeleteNeverFollowsLinks()
{
    const QString outside = m_home + "/keep/precious.txt";
    makeFile(outside);
    const QString doomed = m_home + "/doomed";
    makeFile(doomed + "/a/b/c.txt");
    QVERIFY(QFile::link(m_home + "/keep", doomed + "/a/link-to-keep"));

    QString reason;
    QVERIFY2(TTrash::DeletePermanently(QFile::encodeName(doomed), &reason), qPrintable(reason));
    QVERIFY(!QFileInfo::exists(doomed));
    QVERIFY(QFileInfo::exists(outside));
}

void TestTrash::permanentDeleteReportsWhatFailed()
{
    QString reason;
    QVERIFY(!TTrash::DeletePermanently(QFile::encodeName(m_home + "/nothing-here"), &reason));
    QCOMPARE(reason, QStringLiteral("ファイルが見つかりません"));
}

// A GIO failure without a reason of its own is named by its code, never by GIO's own
// English message.
void TestTrash::gioFailuresReadInJapanese_data()
{
    QTest::addColumn<quint32>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a reason of its own") << quint32(G_IO_ERROR) << int(G_IO_ERROR_PERMISSION_DENIED)
                                         << QStringLiteral("アクセスが拒否されました");
    QTest::newRow("GIO's catch-all") << quint32(G_IO_ERROR) << int(G_IO_ERROR_FAILED)
                                     << QStringLiteral("システムエラーです (G_IO_ERROR_FAILED)");
    QTest::newRow("a code without a reason") << quint32(G_IO_ERROR) << int(G_IO_ERROR_TIMED_OUT)
                                             << QStringLiteral("システムエラーです (G_IO_ERROR_TIMED_OUT)");
    QTest::newRow("an unknown code") << quint32(G_IO_ERROR) << 9999
                                     << QStringLiteral("システムエラーです (G_IO_ERROR 9999)");
    QTest::newRow("another domain") << quint32(G_FILE_ERROR) << int(G_FILE_ERROR_NOENT)
                                    << QStringLiteral("システムエラーです (g-file-error-quark %1)")
                                           .arg(int(G_FILE_ERROR_NOENT));
}

void TestTrash::gioFailuresReadInJapanese()
{
    QFETCH(quint32, domain);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QCOMPARE(GioErrorText(domain, code), reason);
}

int main(int argc, char *argv[])
{
    // GLib reads where the trash lives once per process: point it into a fixture first.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("GIO_USE_VFS", "local");
    QCoreApplication app(argc, argv);
    TestTrash test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "test_trash.moc"
