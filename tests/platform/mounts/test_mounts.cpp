// Network locations without a server: the addresses accepted, the mounts listed, the
// messages for GIO's errors, and GIO's local file system answering a mount.

#include "mounts/TGioNetworkMounts.h"
#include "mounts/TMountErrorText.h"
#include "mounts/TNetworkAddress.h"
#include "TestWaits.h"

#include <gio/gio.h>

#include <QtTest>

class TestMounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addresses_data();
    void addresses();
    void networkSchemes_data();
    void networkSchemes();
    void errorTexts_data();
    void errorTexts();
    void withoutGvfs();
};

void TestMounts::addresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("error"); // the start of the refusal

    QTest::newRow("smb share") << "smb://server/share" << "smb://server/share" << "";
    QTest::newRow("blanks around") << "  sftp://host/home/user \n" << "sftp://host/home/user" << "";
    QTest::newRow("user and port") << "sftp://taro@host:2222/srv" << "sftp://taro@host:2222/srv" << "";
    QTest::newRow("scheme in capitals") << "SMB://Server/Share" << "smb://server/Share" << "";
    QTest::newRow("webdav") << "davs://example.com/remote.php/dav" << "davs://example.com/remote.php/dav" << "";
    QTest::newRow("Japanese share with a blank") << "smb://nas/共有 フォルダ"
                                                 << "smb://nas/%E5%85%B1%E6%9C%89%20%E3%83%95%E3%82%A9%E3%83%AB%E3%83%80"
                                                 << "";
    QTest::newRow("Windows form") << "\\\\server\\share\\docs" << "smb://server/share/docs" << "";
    QTest::newRow("server only") << "smb://server" << "smb://server" << "";

    QTest::newRow("empty") << "   " << "" << "アドレスを入力してください。";
    QTest::newRow("no scheme") << "server/share" << "" << "アドレスは smb://サーバー/共有名 のように";
    QTest::newRow("local file") << "file:///home" << "" << "「file://」はネットワークの場所の種類ではありません。";
    QTest::newRow("web page") << "http://example.com/" << "" << "「http://」はネットワークの場所の種類ではありません。";
    QTest::newRow("no server") << "smb:///share" << "" << "サーバー名がありません。";
    QTest::newRow("bad port") << "sftp://host:port/" << "" << "アドレスの形式が正しくありません。";
    QTest::newRow("password inside") << "ftp://taro:secret@host/" << "" << "アドレスにパスワードを含めないでください。";
}

void TestMounts::addresses()
{
    QFETCH(QString, typed);
    QFETCH(QString, uri);
    QFETCH(QString, error);
    const TNetworkAddress::TParsed parsed = TNetworkAddress::Parse(typed);
    QCOMPARE(parsed.Uri, uri);
    QVERIFY2(error.isEmpty() ? parsed.Error.isEmpty() : parsed.Error.startsWith(error), qPrintable(parsed.Error));
}

void TestMounts::networkSchemes_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("network");
    for (const char *scheme : {"smb", "sftp", "ssh", "ftp", "ftps", "dav", "davs", "nfs", "afp", "SMB"})
        QTest::newRow(scheme) << scheme << true;
    for (const char *scheme : {"file", "trash", "recent", "computer", "mtp", "gphoto2", "burn", "http", ""})
        QTest::newRow(scheme) << scheme << false;
}

void TestMounts::networkSchemes()
{
    QFETCH(QString, scheme);
    QFETCH(bool, network);
    QCOMPARE(TNetworkAddress::IsNetworkScheme(scheme), network);
}

void TestMounts::errorTexts_data()
{
    using TStep = TMountErrorText::TStep;
    QTest::addColumn<TStep>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("not found") << TStep::Mount << int(G_IO_ERROR_NOT_FOUND)
                               << "指定されたネットワークの場所が見つかりません。アドレスを確認してください。";
    QTest::newRow("unknown host") << TStep::Mount << int(G_IO_ERROR_HOST_NOT_FOUND)
                                  << "サーバーが見つかりません。サーバー名を確認してください。";
    QTest::newRow("wrong password") << TStep::Mount << int(G_IO_ERROR_PERMISSION_DENIED)
                                    << "アクセスが拒否されました。ユーザー名とパスワードを確認してください。";
    QTest::newRow("unmount not allowed") << TStep::Unmount << int(G_IO_ERROR_PERMISSION_DENIED)
                                         << "この場所を切断する権限がありません。";
    QTest::newRow("no backend") << TStep::Mount << int(G_IO_ERROR_NOT_SUPPORTED)
                                << "この種類のアドレスには接続できません。"
                                   "ネットワークの場所を扱う gvfs が入っていないか、動作していません。";
    QTest::newRow("cancelled") << TStep::Mount << int(G_IO_ERROR_CANCELLED) << "接続を取り消しました。";
    QTest::newRow("refused") << TStep::Mount << int(G_IO_ERROR_CONNECTION_REFUSED) << "サーバーが接続を拒否しました。";
    QTest::newRow("busy") << TStep::Unmount << int(G_IO_ERROR_BUSY)
                          << "この場所のファイルが使用中のため切断できません。ファイルを閉じてからもう一度お試しください。";
    QTest::newRow("other mount error keeps GIO's words")
        << TStep::Mount << int(G_IO_ERROR_FAILED) << "ネットワークの場所に接続できませんでした。\n詳細: GIO says";
    QTest::newRow("other unmount error") << TStep::Unmount << int(G_IO_ERROR_READ_ONLY)
                                         << "ネットワークの場所を切断できませんでした。\n詳細: GIO says";
}

void TestMounts::errorTexts()
{
    QFETCH(TMountErrorText::TStep, step);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(TMountErrorText::For(step, code, QStringLiteral("GIO says")), text);
}

void TestMounts::withoutGvfs()
{
    // GIO's local file system (GIO_USE_VFS=local) knows no network location: it lists
    // none, refuses to mount one, and has none to unmount.
    TGioNetworkMounts mounts;
    QVERIFY(mounts.NetworkMounts().isEmpty());

    bool asked = false;
    auto mount = [&](const QString &address) {
        std::optional<INetworkMounts::TMountResult> result;
        INetworkMounts::TPrompts prompts;
        prompts.AskCredentials = [&](const INetworkMounts::TCredentialsRequest &) {
            asked = true;
            return std::optional<INetworkMounts::TCredentials>();
        };
        mounts.Mount(address, prompts, [&](const INetworkMounts::TMountResult &done) { result = done; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kSlowMachineWait); }();
        return result.value_or(INetworkMounts::TMountResult());
    };

    const INetworkMounts::TMountResult unsupported = mount(QStringLiteral("smb://server/share"));
    QCOMPARE(unsupported.Error, TMountErrorText::For(TMountErrorText::TStep::Mount, G_IO_ERROR_NOT_SUPPORTED, {}));
    QVERIFY(!unsupported.Cancelled);

    const INetworkMounts::TMountResult refused = mount(QStringLiteral("server/share"));
    QCOMPARE(refused.Error, TNetworkAddress::Parse(QStringLiteral("server/share")).Error);
    QVERIFY(!asked);

    std::optional<QString> unmountError;
    mounts.Unmount(QStringLiteral("smb://server/share/"), [&](const QString &error) { unmountError = error; });
    QTRY_VERIFY_WITH_TIMEOUT(unmountError.has_value(), kSlowMachineWait);
    QCOMPARE(*unmountError, QString());
}

int main(int argc, char *argv[])
{
    // Before GIO's first use: no gvfs, whatever the session offers.
    qputenv("GIO_USE_VFS", "local");
    QCoreApplication application(argc, argv);
    TestMounts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mounts.moc"
