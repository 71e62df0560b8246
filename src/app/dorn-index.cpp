// dorn-index: builds the index of a folder that the explorer's keyword search uses in
// place of a walk, for a file server to run on the folders it shares.

#include "cli/TCommandLineTranslator.h"
#include "version/ProgramInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailed = 1;

int fail(const QString &message, int code)
{
    QTextStream(stderr) << "dorn-index: " << message << '\n';
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorn-index"));
    QCoreApplication::setApplicationVersion(ProgramInfo::Version());
    QCoreApplication::installTranslator(new TCommandLineTranslator(&app));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "フォルダのインデックスを plocate で作り、フォルダの .dorn-index/ に設定 index.ini と一緒に置きます。\n"
        "このフォルダを共有したクライアントは、キーワード検索でフォルダをたどる代わりにインデックスを使います。"));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("このヘルプを表示します。"));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("バージョンを表示します。"));
    const QCommandLineOption localOption(QStringLiteral("localpath"),
                                         QStringLiteral("インデックスが知るフォルダのパス (既定値 フォルダ自身)。"),
                                         QStringLiteral("パス"));
    const QCommandLineOption globalOption(QStringLiteral("globalpath"),
                                          QStringLiteral("クライアントから見た同じフォルダのパス (既定値 クライアントのマウントポイント)。"),
                                          QStringLiteral("パス"));
    const QCommandLineOption shareOption(QStringLiteral("share"),
                                         QStringLiteral("フォルダの共有名 (既定値 フォルダの名前)。"),
                                         QStringLiteral("名前"));
    const QCommandLineOption blockOption(QStringLiteral("block-size"),
                                         QStringLiteral("インデックスの一区画に入れる名前の数 (既定値 1)。大きくするとインデックスは"
                                                        "小さくなり、よくある語の検索は遅くなります。"),
                                         QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({helpOption, versionOption, localOption, globalOption, shareOption, blockOption});
    parser.addPositionalArgument(QStringLiteral("フォルダ"), QStringLiteral("インデックスを作るフォルダ。"));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText(), ExitUsage);
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption)) {
        QTextStream(stdout) << "dorn-index " << ProgramInfo::Version() << '\n';
        return 0;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return fail(QStringLiteral("フォルダを一つ指定して下さい。"), ExitUsage);
    bool blockOk = false;
    const int blockSize = parser.value(blockOption).toInt(&blockOk);
    if (!blockOk || blockSize < 1)
        return fail(QStringLiteral("--block-size には 1 以上の整数を指定して下さい: %1").arg(parser.value(blockOption)),
                    ExitUsage);
    const QFileInfo info(folders.first());
    if (!info.isDir())
        return fail(QStringLiteral("フォルダが見つかりません: %1").arg(folders.first()), ExitUsage);
    const QString folder = info.canonicalFilePath();
    const QString updatedb = QStandardPaths::findExecutable(QStringLiteral("updatedb"));
    if (updatedb.isEmpty())
        return fail(QStringLiteral("updatedb が見つかりません (plocate パッケージをインストールして下さい)。"), ExitFailed);

    const QString indexFolder = folder + QStringLiteral("/.dorn-index");
    if (!QDir().mkpath(indexFolder))
        return fail(QStringLiteral("フォルダを作れません: %1").arg(indexFolder), ExitFailed);
    const QString database = indexFolder + QStringLiteral("/index.db");

    // Nothing below the folder is left out: not the system's prune lists, which name
    // /tmp, network file systems and bind mounts, nor hidden names, which the search
    // leaves out by itself. The search runs as the user, with no set-group-ID check.
    // A name per block lets a word that most names share still find its few names
    // without reading every block (a million names: 0.1 s instead of 0.9 s, for an
    // index six times the size).
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(updatedb, {QStringLiteral("--database-root"), folder, QStringLiteral("--output"), database,
                             QStringLiteral("--block-size"), QString::number(blockSize),
                             QStringLiteral("--require-visibility"), QStringLiteral("no"),
                             QStringLiteral("--prune-bind-mounts"), QStringLiteral("no"),
                             QStringLiteral("--prunefs"), QString(), QStringLiteral("--prunenames"), QString(),
                             QStringLiteral("--prunepaths"), QString()});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(QStringLiteral("updatedb が失敗しました: %1").arg(process.errorString()), ExitFailed);
    // Every client reads the one database.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    QString keys = QStringLiteral("url=plocate:index.db\nlocalpath=%1\n")
                       .arg(parser.isSet(localOption) ? parser.value(localOption) : folder);
    if (parser.isSet(globalOption))
        keys += QStringLiteral("globalpath=%1\n").arg(parser.value(globalOption));
    const QString share = (parser.isSet(shareOption) ? parser.value(shareOption) : info.fileName()).toUpper();
    // A client that mounts the share reads its share's section; one that has the folder
    // on a disk of its own reads ROOT.
    QString text = QStringLiteral("; dorn-index が書きました。\n[ROOT]\n") + keys;
    if (!share.isEmpty() && share != QLatin1String("ROOT"))
        text += QStringLiteral("\n[%1]\n").arg(share) + keys;
    QSaveFile ini(indexFolder + QStringLiteral("/index.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(text.toUtf8()) < 0 || !ini.commit())
        return fail(QStringLiteral("index.ini を書けません: %1").arg(ini.errorString()), ExitFailed);
    QTextStream(stdout) << QStringLiteral("インデックスを作りました: %1\n").arg(database);
    return 0;
}
