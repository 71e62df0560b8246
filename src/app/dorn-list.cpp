// dorn-list: walks a folder as the explorer's extended view does and prints the flat list.

#include "TListWriter.h"
#include "cli/TCommandLineTranslator.h"
#include "errors/ERk3Exception.h"
#include "filelist/TdmFileList.h"
#include "index/TdmClient.h"
#include "version/ProgramInfo.h"
#include "xls/TXlsWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

// Every failure in this program exits with this code, including a failed write and a spreadsheet
// error, not only a mistake on the command line.
constexpr int ExitUsage = 2;

// Prefixes the program's name on stderr and returns the exit code, so that main can end with a
// single `return fail(...)`.
int fail(const QString &message)
{
    QTextStream(stderr) << "dorn-list: " << message << '\n';
    return ExitUsage;
}

bool isFolder(const QString &path)
{
    struct stat st;
    // stat() follows symbolic links, so a link to a folder counts as a folder; any failure, such
    // as a missing path or a refused permission, gives false.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The peak of this process alone: getrusage() would also count the peak that the parent
// had when it started us.
long peakRssKb()
{
    // VmHWM in /proc/self/status is this process's peak resident set, already given in kilobytes.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    // This path is taken when /proc cannot be read or has no VmHWM line. Because usage is zeroed,
    // a failing getrusage() reports 0; on Linux ru_maxrss is in kilobytes too.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorn-list"));
    QCoreApplication::setApplicationVersion(ProgramInfo::Version());
    // The help's headings and the parser's own messages in Japanese too.
    QCoreApplication::installTranslator(new TCommandLineTranslator(&app));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("フォルダとそのサブフォルダのファイルとフォルダを一覧にして、タブ区切りで出力します。"));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("このヘルプを表示します。"));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("バージョンを表示します。"));
    const QCommandLineOption depthOption(QStringLiteral("depth"),
                                         QStringLiteral("一覧にする階層の深さ (既定値 1000)。"),
                                         QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption keywordOption(QStringLiteral("keyword"),
                                           QStringLiteral("名前にこの文字列を含むものだけを一覧にします (大文字と小文字を区別しません)。"),
                                           QStringLiteral("文字列"));
    const QCommandLineOption foldersOnlyOption(QStringLiteral("folders-only"),
                                               QStringLiteral("フォルダのみを一覧にします。"));
    const QCommandLineOption filesOnlyOption(QStringLiteral("files-only"),
                                             QStringLiteral("ファイルのみを一覧にします。"));
    const QCommandLineOption hiddenOption(QStringLiteral("hidden"),
                                          QStringLiteral("隠しファイルと隠しフォルダ (名前が「.」で始まるもの) も一覧にします。"));
    const QCommandLineOption statsOption(QStringLiteral("stats"),
                                         QStringLiteral("一覧の後、集計を標準エラー出力に書きます。"));
    const QCommandLineOption xlsOption(QStringLiteral("xls"),
                                       QStringLiteral("一覧を出力する代わりに、Excel 形式 (.xls) のファイルに書き出します。"),
                                       QStringLiteral("ファイル"));
    const QCommandLineOption ignoreWidthOption(QStringLiteral("ignore-width"),
                                               QStringLiteral("キーワードの全角と半角を区別しません。"));
    const QCommandLineOption ignoreKanaOption(QStringLiteral("ignore-kana"),
                                              QStringLiteral("キーワードのひらがなとカタカナを区別しません。"));
    const QCommandLineOption noIndexOption(QStringLiteral("no-index"),
                                           QStringLiteral("インデックスがあっても使わず、フォルダをたどって検索します。"));
    parser.addOptions({helpOption, versionOption, depthOption, keywordOption, foldersOnlyOption, filesOnlyOption,
                       hiddenOption, statsOption, xlsOption, ignoreWidthOption, ignoreKanaOption, noIndexOption});
    parser.addPositionalArgument(QStringLiteral("フォルダ"), QStringLiteral("一覧にするフォルダ。"));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption)) {
        QTextStream(stdout) << "dorn-list " << ProgramInfo::Version() << '\n';
        return 0;
    }

    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return fail(QStringLiteral("フォルダを一つ指定して下さい。"));
    bool depthOk = false;
    // Any integer passes this check, zero and negative values included; the context receives the
    // value as it is.
    const int depth = parser.value(depthOption).toInt(&depthOk);
    if (!depthOk)
        return fail(QStringLiteral("--depth には整数を指定して下さい: %1").arg(parser.value(depthOption)));
    // Each flag turns off the other kind of entry below, so setting both would switch off files
    // and folders together.
    if (parser.isSet(foldersOnlyOption) && parser.isSet(filesOnlyOption))
        return fail(QStringLiteral("--folders-only と --files-only は同時に指定できません。"));

    // A relative argument is resolved against the current folder and then cleaned without
    // following links. From /home/u, "./a/../b/" becomes "/home/u/b".
    const QString root = QDir::cleanPath(QFileInfo(folders.first()).absoluteFilePath());
    if (!isFolder(root))
        return fail(QStringLiteral("フォルダが見つかりません: %1").arg(folders.first()));

    TdmFileList fileList;
    QorExplorerContext *context = fileList.Context();
    context->SetRootFolder(root);
    context->SetDepth(depth);
    context->SetKeyword(parser.value(keywordOption));
    context->SetIncludeFiles(!parser.isSet(foldersOnlyOption));
    context->SetIncludeFolders(!parser.isSet(filesOnlyOption));
    context->SetIncludeHidden(parser.isSet(hiddenOption));
    // The two folds combine by OR; with neither flag set the value is 0 and the keyword is matched
    // as given.
    context->SetKeywordFold((parser.isSet(ignoreWidthOption) ? NameFold::IgnoreWidth : 0)
                            | (parser.isSet(ignoreKanaOption) ? NameFold::IgnoreKana : 0));

    // The text goes out while the walk runs: each step's rows after the step.
    const TFileTable &table = fileList.cdsFiles();
    const bool toXls = parser.isSet(xlsOption);
    // The writer is built in both modes but used only for text. A failed write is remembered
    // inside the writer, so the results ignored in the callback surface in the final
    // WriteNewRows() and Finish().
    TListWriter writer(table, stdout);
    if (!toXls) {
        writer.WriteHeader();
        // Each progress callback appends only the rows added since the previous call, which keeps
        // memory for the buffer bounded while a long walk runs.
        fileList.SetOnScanProgress([&writer](TdmFileList *) { writer.WriteNewRows(); });
    }

    QElapsedTimer walkTimer;
    walkTimer.start();
    // A keyword search asks the index first, as the window's search does.
    TdmClient client;
    client.SetRootOverride(qEnvironmentVariable("DORN_INDEX_ROOT"));
    QString serverFolder;
    bool walk = true;
    // The index is consulted only for a keyword search without --no-index. IsIndexedFolder fills
    // serverFolder with the folder's path as the index knows it.
    if (!context->Keyword().isEmpty() && !parser.isSet(noIndexOption)
        && client.IsIndexedFolder(root, serverFolder)) {
        QEventLoop loop;
        fileList.SetOnScanFinished([&loop](TdmFileList *) { loop.quit(); });
        fileList.StartIndexScan(client.Database(), client.FoldedDatabase(), serverFolder);
        // The loop runs only while the scan is still going: a quit() that arrives before exec() is
        // lost, so a scan that had already ended would leave exec() waiting forever.
        if (fileList.IsIndexScanning())
            loop.exec();
        // The callback refers to the local loop, so it is cleared before the loop goes out of
        // scope.
        fileList.SetOnScanFinished(nullptr);
        // An index error falls back to a normal walk. An empty error means the index's rows stand,
        // and no walk is made.
        walk = !fileList.IndexScanError().isEmpty();
        if (walk)
            QTextStream(stderr) << "dorn-list: インデックスを読めないため、フォルダをたどります: "
                                << fileList.IndexScanError() << '\n';
    }
    if (walk) {
        fileList.StartScan();
        fileList.ScanToEnd();
    }
    // The time covers the index query or the walk, together with any text written from the
    // progress callback, but not the spreadsheet.
    const qint64 walkMs = walkTimer.elapsed();

    if (toXls) {
        QStringList header;
        for (int column = 0; column < TFileTable::ColumnCount; ++column)
            header.append(TFileTable::columnName(column));
        // A root of "/" has an empty file name, so the sheet is named 一覧 in that case.
        const QString sheetName = QFileInfo(root).fileName();
        const TXlsWriter writer(sheetName.isEmpty() ? QStringLiteral("一覧") : sheetName, header,
                                table.rowCount(),
                                [&table](int row, int column) { return table.value(row, column); });
        try {
            writer.Write(parser.value(xlsOption));
        } catch (const ERk3Exception &error) {
            return fail(error.Message());
        }
    } else if (!writer.WriteNewRows() || !writer.Finish()) {
        // This writes the rows left after the last progress step, then empties the buffer and
        // stdout's own buffer. Any write that failed earlier makes this branch fail as well.
        return fail(QStringLiteral("書き込みに失敗しました。"));
    }

    if (parser.isSet(statsOption)) {
        // The statistics go to stderr so that they never mix into the list on stdout.
        const QorSearchResult *result = fileList.SearchResult();
        std::fprintf(stderr,
                     "rows: %d\nscanned_folders: %d\nmax_folder_index: %d\nmax_field_index: %d\n"
                     "walk_ms: %lld\ntable_bytes: %lld\npeak_rss_kb: %ld\n",
                     table.rowCount(), result->ScannedFolderCount(), result->MaxFolderIndex(),
                     result->MaxFieldIndex(), static_cast<long long>(walkMs),
                     static_cast<long long>(table.bytes()), peakRssKb());
    }
    return 0;
}
