// dorn-index: builds the index of a folder that the explorer's keyword search uses in
// place of a walk, for a file server to run on the folders it shares.

#include "cli/TCommandLineTranslator.h"
#include "index/FoldedIndex.h"
#include "version/ProgramInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailed = 1;

int fail(const QString &message, int code)
{
    QTextStream(stderr) << "dorn-index: " << message << '\n';
    return code;
}

enum class TFolded { Built, NotPossible, Failed };

// The database of folded names beside `database`, made from the paths the engine lists
// from it, so that both hold the same paths. A path with a newline cannot be a line of
// it: then none is made, and folded keywords take the slow way through `database`.
TFolded buildFolded(const QString &database, const QString &folded, int blockSize, QString &error)
{
    const QString folder = QFileInfo(database).path();
    QString build = QStandardPaths::findExecutable(QStringLiteral("plocate-build"));
    if (build.isEmpty()) // in sbin, outside most users' PATH
        build = QStandardPaths::findExecutable(QStringLiteral("plocate-build"),
                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (build.isEmpty()) {
        error = QStringLiteral("plocate-build が見つかりません。");
        return TFolded::Failed;
    }
    // Created anew (never an existing file) and removed when done.
    QTemporaryFile plain(folder + QStringLiteral("/folded-XXXXXX.txt"));
    if (!plain.open()) {
        error = plain.errorString();
        return TFolded::Failed;
    }
    QProcess lister;
    lister.start(QStandardPaths::findExecutable(QStringLiteral("plocate")),
                 {QStringLiteral("-d"), database, QStringLiteral("-0"), QStringLiteral("--regex"), QString()});
    QByteArray pending;
    bool possible = true;
    const auto take = [&] {
        pending.append(lister.readAllStandardOutput());
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\0', start)) >= 0; start = end + 1) {
            const QByteArray line = FoldedIndex::lineFor(QByteArrayView(pending).sliced(start, end - start));
            if (line.isEmpty()) {
                possible = false;
                return;
            }
            plain.write(line + '\n');
        }
        pending.remove(0, start);
    };
    while (possible && lister.waitForReadyRead(-1))
        take();
    if (!possible) {
        lister.kill();
        lister.waitForFinished(-1);
        return TFolded::NotPossible;
    }
    lister.waitForFinished(-1);
    take();
    if (lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0 || !pending.isEmpty()) {
        error = QStringLiteral("plocate がインデックスを読めません: %1")
                    .arg(QString::fromLocal8Bit(lister.readAllStandardError()).trimmed());
        return TFolded::Failed;
    }
    if (!plain.flush() || plain.error() != QFileDevice::NoError) {
        error = plain.errorString();
        return TFolded::Failed;
    }

    // Built under a name of its own, then put in place at once: a client never reads half a database.
    QTemporaryFile next(folder + QStringLiteral("/folded-XXXXXX.db"));
    if (!next.open()) {
        error = next.errorString();
        return TFolded::Failed;
    }
    QProcess builder;
    builder.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    builder.start(build, {QStringLiteral("--plaintext"), QStringLiteral("--require-visibility"), QStringLiteral("no"),
                          QStringLiteral("--block-size"), QString::number(blockSize), plain.fileName(),
                          next.fileName()});
    if (!builder.waitForFinished(-1) || builder.exitStatus() != QProcess::NormalExit || builder.exitCode() != 0) {
        error = QStringLiteral("plocate-build が失敗しました: %1")
                    .arg(QString::fromLocal8Bit(builder.readAllStandardError()).trimmed());
        return TFolded::Failed;
    }
    QFile::setPermissions(next.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(folded).constData()) != 0) {
        error = QStringLiteral("%1 を置けません。").arg(folded);
        return TFolded::Failed;
    }
    next.setAutoRemove(false);
    return TFolded::Built;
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

    // Keywords that ignore width or kana ask a second database of folded names.
    const QString foldedDatabase = indexFolder + QStringLiteral("/folded.db");
    QString foldedError;
    const TFolded folded = buildFolded(database, foldedDatabase, blockSize, foldedError);
    if (folded != TFolded::Built)
        QFile::remove(foldedDatabase); // one from before would miss what has changed since

    QString keys = QStringLiteral("url=plocate:index.db\nlocalpath=%1\n")
                       .arg(parser.isSet(localOption) ? parser.value(localOption) : folder);
    if (folded == TFolded::Built)
        keys += QStringLiteral("foldedurl=plocate:folded.db\n");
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
    if (folded == TFolded::Failed)
        return fail(QStringLiteral("幅・かなを区別しない検索用のインデックスを作れません: %1").arg(foldedError), ExitFailed);
    if (folded == TFolded::NotPossible)
        QTextStream(stdout) << QStringLiteral(
            "改行を含む名前があるため、幅・かなを区別しない検索用のインデックスは作りません (その検索は遅くなります)。\n");
    QTextStream(stdout) << QStringLiteral("インデックスを作りました: %1\n").arg(database);
    return 0;
}
