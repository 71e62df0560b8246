// dorn: the explorer.
//
//   dorn [--select] [LOCATION...]
//
// A folder opens (the first one named becomes the top of the folder tree), a file opens
// its folder with the file selected; locations may be file:// URIs. `dorn --help` says
// the rest. A running Dorn also answers other programs' "show in folder" calls.

#include "cli/TCommandLineTranslator.h"
#include "cli/TDornCommandLine.h"
#include "dbus/TFileManagerService.h"
#include "dialogs/TDornApplication.h"
#include "filelist/TdmFileList.h"
#include "icons/TRk3FileIconMgr.h"
#include "index/TdmClient.h"
#include "mainwindow/FileManagerCalls.h"
#include "mainwindow/TDornMainForm.h"
#include "version/ProgramInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

constexpr int ExitUsage = 2;
// A start by the session bus whose call never comes ends after this long.
constexpr int ServiceCallWait = 30000;

// Qt's own texts (standard buttons, file dialogs) in Japanese.
void loadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// Outside a desktop session Qt's theme is hicolor, which holds almost no pictures; the
// user's own theme wins when there is one.
void chooseIconTheme()
{
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
}

void chooseJapaneseFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), font.family()});
    font.setPixelSize(12);
    QApplication::setFont(font);
}

TDornCommandLine readCommandLine(QCoreApplication &app, const QList<QByteArray> &arguments)
{
    QCoreApplication::installTranslator(new TCommandLineTranslator(&app));
    return TDornCommandLine::Parse(arguments, QFile::encodeName(QDir::currentPath()));
}

// The help and the version on stdout, a mistake on stderr with its exit code.
int answerInText(const TDornCommandLine &command)
{
    if (command.Action == TDornCommandLine::Mistake) {
        QTextStream(stderr) << "dorn: " << command.Output << '\n'
                            << "「dorn --help」で使い方を表示します。\n";
        return ExitUsage;
    }
    QTextStream(stdout) << command.Output;
    return 0;
}

QList<QByteArray> argumentsOf(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // The help and the version need no display.
    if (TDornCommandLine::AsksForText(argumentsOf(argc, argv))) {
        QCoreApplication app(argc, argv);
        return answerInText(readCommandLine(app, argumentsOf(argc, argv)));
    }

    TDornApplication app(argc, argv);
    // The application object has taken out Qt's own options (-platform, -style, ...).
    const QList<QByteArray> arguments = argumentsOf(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorn"));
    QApplication::setApplicationVersion(ProgramInfo::Version());
    // Task bars match the window to the desktop entry by this name.
    QGuiApplication::setDesktopFileName(ProgramInfo::DesktopId());
    const TDornCommandLine command = readCommandLine(app, arguments);
    if (command.Action != TDornCommandLine::Start)
        return answerInText(command);
    for (const QString &problem : command.Request.Problems)
        QTextStream(stderr) << "dorn: " << problem << '\n';

    // Dates, sizes and the descriptions of file types read the Japanese way.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    loadQtTranslations(app);
    chooseIconTheme();
    chooseJapaneseFont();

    // The file type pictures live from here to the end of the process; the theme is set.
    FileIcons();
    TdmFileList dmFileList;
    TdmClient dmClient;
    dmClient.SetRootOverride(qEnvironmentVariable("DORN_INDEX_ROOT"));
    TDornMainForm DornMainForm(&dmFileList, &dmClient, command.Request);
    TFileManagerService fileManager(FileManagerCallsFor(&DornMainForm));
    if (command.Service) {
        // Started by the session bus for a call that comes once the name is ours; the
        // call shows the window.
        if (!fileManager.Register(false))
            return 0;
        QTimer::singleShot(ServiceCallWait, &app, [&DornMainForm] {
            if (!DornMainForm.isVisible())
                QCoreApplication::quit();
        });
    } else {
        // The first Dorn serves other programs; a later one takes over when it ends.
        fileManager.Register(true);
        DornMainForm.show();
    }
    return app.exec();
}
