/*
 * Reads the program's arguments into an action: help, version, a mistake with its error text, or a
 * start request built from the positional locations. Each entry point builds its own TParser,
 * which declares the options, decodes the bytes and parses in its constructor, so no order of
 * calls is needed; AsksForText only asks whether help or version was set.
 */
#include "cli/TDornCommandLine.h"

#include "version/ProgramInfo.h"

#include <QCommandLineParser>
#include <QStringList>

namespace {

struct TParser
{
    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("このヘルプを表示します。")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("バージョンを表示します。")};
    const QCommandLineOption select{QStringLiteral("select"),
                                    QStringLiteral("指定した項目を、それがあるフォルダを開いて選択します。"
                                                   "フォルダも中を開かずに選択します。")};
    // Not const, unlike the other options, because its flags are set in the constructor before it
    // is added.
    QCommandLineOption service{QStringLiteral("service"),
                               QStringLiteral("他のプログラムからの「フォルダに表示」の呼び出しを待ちます。")};
    QStringList arguments;
    bool parsed = false;

    explicit TParser(const QList<QByteArray> &Arguments)
    {
        parser.setApplicationDescription(
            QStringLiteral("フォルダを開いて、その中のファイルとフォルダを表示します。"
                           "ファイルを指定すると、そのフォルダを開いてファイルを選択します。"));
        service.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOptions({help, version, select, service});
        parser.addPositionalArgument(QStringLiteral("場所"),
                                     QStringLiteral("開くフォルダ、選択するファイル、またはその file:// URI。"),
                                     QStringLiteral("[場所…]"));
        // As QCoreApplication::arguments() reads them.
        for (const QByteArray &argument : Arguments)
            arguments << QString::fromLocal8Bit(argument);
        // parse, not process: a failure is left in errorText and never ends the program, and help
        // and version are answered by the isSet checks.
        parsed = parser.parse(arguments);
    }

    // The positional arguments as the bytes they were given in: their text may have lost
    // bytes that are not UTF-8.
    QList<QByteArray> positionalBytes(const QList<QByteArray> &Arguments) const
    {
        QList<QByteArray> bytes;
        // Starts at 1 to skip the program name and only moves forward, so a repeated location
        // takes its own later argument: for dorn a --select a, the two "a" take indices 1 and 3.
        qsizetype next = 1;
        for (const QString &positional : parser.positionalArguments()) {
            while (next < arguments.size() && arguments.at(next) != positional)
                ++next;
            // With no argument text left to match, the text is encoded back to local bytes.
            bytes << (next < arguments.size() ? Arguments.at(next) : positional.toLocal8Bit());
            ++next;
        }
        return bytes;
    }
};

} // namespace

bool TDornCommandLine::AsksForText(const QList<QByteArray> &Arguments)
{
    const TParser parser(Arguments);
    // A parse failure answers false, so Parse, with an application object, reports it.
    return parser.parsed && (parser.parser.isSet(parser.help) || parser.parser.isSet(parser.version));
}

TDornCommandLine TDornCommandLine::Parse(const QList<QByteArray> &Arguments, const QByteArray &WorkingFolder)
{
    TDornCommandLine command;
    const TParser parser(Arguments);
    // A mistake wins over help and help over version, so dorn --help --version prints only the
    // help.
    if (!parser.parsed) {
        command.Action = Mistake;
        command.Output = parser.parser.errorText();
    } else if (parser.parser.isSet(parser.help)) {
        command.Action = Help;
        command.Output = parser.parser.helpText();
    } else if (parser.parser.isSet(parser.version)) {
        command.Action = Version;
        command.Output = QStringLiteral("dorn %1\n").arg(ProgramInfo::Version());
    } else {
        command.Service = parser.parser.isSet(parser.service);
        command.Request = TStartRequest::For(parser.positionalBytes(Arguments),
                                             parser.parser.isSet(parser.select) ? TStartRequest::Select
                                                                                : TStartRequest::Open,
                                             WorkingFolder);
    }
    return command;
}
