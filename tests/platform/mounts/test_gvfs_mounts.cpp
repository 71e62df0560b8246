// Network locations through a real gvfs: a session bus of the test's own, a WebDAV share
// served on this machine, the credentials asked through the caller, the location listed,
// read through gvfs's file system and unmounted.

#include "mounts/TGioNetworkMounts.h"
#include "mounts/TMountErrorText.h"
#include "TestWaits.h"

#include <gio/gio.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString g_user = QStringLiteral("taro");
const QString g_password = QStringLiteral("s3cret");

using TResult = INetworkMounts::TMountResult;
using TAnswers = QList<std::optional<INetworkMounts::TCredentials>>;

} // namespace

class TestGvfsMounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cancelledCredentialsMountNothing();
    void wrongPasswordIsAskedAgain();
    void closedPortIsReported();

private:
    TResult mount(const QString &address, TAnswers answers, QList<INetworkMounts::TCredentialsRequest> *asked);
    std::optional<INetworkMounts::TMount> listed();

    QTemporaryDir m_runtime;
    QProcess m_bus;
    QProcess m_server;
    QString m_address;
    std::unique_ptr<TGioNetworkMounts> m_mounts;
};

void TestGvfsMounts::initTestCase()
{
    for (const char *program : {"/usr/bin/dbus-daemon", "/usr/libexec/gvfsd", "/usr/libexec/gvfsd-dav",
                                "/usr/bin/python3"}) {
        if (!QFileInfo::exists(QString::fromLatin1(program)))
            QSKIP(qPrintable(QStringLiteral("%1 is missing (gvfs-backends, dbus, python3)").arg(program)));
    }
    // gvfs shows its mounts as folders under the runtime folder of the bus's session.
    QVERIFY(m_runtime.isValid());
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.remove(QStringLiteral("GIO_USE_VFS"));
    m_bus.setProcessEnvironment(environment);
    m_bus.start(QStringLiteral("/usr/bin/dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    const QByteArray bus = m_bus.waitForReadyRead(10000) ? m_bus.readLine().trimmed() : QByteArray();
    if (bus.isEmpty())
        QSKIP(qPrintable("no session bus could be started: " + m_bus.readAllStandardError()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));

    if (qstrcmp(G_OBJECT_TYPE_NAME(g_vfs_get_default()), "GDaemonVfs") != 0)
        QSKIP("GIO does not use gvfs here");

    m_server.start(QStringLiteral("/usr/bin/python3"),
                   {QFINDTESTDATA("dav_server.py"), g_user, g_password});
    QVERIFY(m_server.waitForReadyRead(10000));
    m_address = QStringLiteral("dav://127.0.0.1:%1/").arg(QString::fromLatin1(m_server.readLine().trimmed()));
    m_mounts = std::make_unique<TGioNetworkMounts>();
}

void TestGvfsMounts::cleanupTestCase()
{
    m_mounts.reset();
    for (QProcess *process : {&m_server, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->closeWriteChannel();
        process->terminate();
        process->waitForFinished(5000);
    }
}

TResult TestGvfsMounts::mount(const QString &address, TAnswers answers,
                              QList<INetworkMounts::TCredentialsRequest> *asked)
{
    std::optional<TResult> result;
    INetworkMounts::TPrompts prompts;
    prompts.AskCredentials = [&](const INetworkMounts::TCredentialsRequest &request) {
        if (asked)
            *asked << request;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    };
    m_mounts->Mount(address, prompts, [&](const TResult &done) { result = done; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, kSlowMachineWait))
        return TResult{QStringLiteral("no answer within 30 s"), false, {}, {}};
    return *result;
}

std::optional<INetworkMounts::TMount> TestGvfsMounts::listed()
{
    for (const INetworkMounts::TMount &mount : m_mounts->NetworkMounts()) {
        if (mount.Uri == m_address)
            return mount;
    }
    return std::nullopt;
}

void TestGvfsMounts::cancelledCredentialsMountNothing()
{
    QList<INetworkMounts::TCredentialsRequest> asked;
    const TResult result = mount(m_address, {}, &asked);
    QCOMPARE(result.Error, QString());
    QVERIFY(result.Cancelled);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().NeedUser);
    QVERIFY(asked.first().NeedPassword);
    QVERIFY(!listed());
}

void TestGvfsMounts::wrongPasswordIsAskedAgain()
{
    QList<INetworkMounts::TCredentialsRequest> asked;
    const TAnswers answers{INetworkMounts::TCredentials{false, g_user, QString(), QStringLiteral("wrong")},
                           INetworkMounts::TCredentials{false, g_user, QString(), g_password}};
    const TResult result = mount(QStringLiteral("  DAV://127.0.0.1:%1/ ").arg(QUrl(m_address).port()), answers, &asked);
    QCOMPARE(result.Error, QString());
    QVERIFY(!result.Cancelled);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(result.Uri, m_address);

    QTRY_VERIFY_WITH_TIMEOUT(listed(), kSlowMachineWait);
    const INetworkMounts::TMount mounted = *listed();
    QCOMPARE(mounted.LocalPath, result.LocalPath);
    if (result.LocalPath.isEmpty()) {
        qInfo("gvfs shows no folder for its mounts here (no FUSE)");
    } else {
        QFile file(result.LocalPath + QStringLiteral("/hello.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("hello\n"));
    }

    // Mounted already: the same place, nothing asked.
    asked.clear();
    const TResult again = mount(m_address, {}, &asked);
    QCOMPARE(again.Error, QString());
    QCOMPARE(again.LocalPath, result.LocalPath);
    QVERIFY(asked.isEmpty());

    std::optional<QString> unmountError;
    m_mounts->Unmount(mounted.Uri, [&](const QString &error) { unmountError = error; });
    QTRY_VERIFY_WITH_TIMEOUT(unmountError.has_value(), kSlowMachineWait);
    QCOMPARE(*unmountError, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!listed(), kSlowMachineWait);
}

void TestGvfsMounts::closedPortIsReported()
{
    const TResult result = mount(QStringLiteral("dav://127.0.0.1:1/"), {}, nullptr);
    QVERIFY(!result.Cancelled);
    QCOMPARE(result.Error, TMountErrorText::For(TMountErrorText::TStep::Mount, G_IO_ERROR_CONNECTION_REFUSED, {}));
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    TestGvfsMounts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_gvfs_mounts.moc"
