// dorn: the explorer.
//
//   dorn [FOLDER]
//
// FOLDER, when it names an existing folder, becomes the top of the folder tree and the
// folder shown first.

#include "dialogs/TDornApplication.h"
#include "filelist/TdmFileList.h"
#include "icons/TRk3FileIconMgr.h"
#include "index/TdmClient.h"
#include "mainwindow/TDornMainForm.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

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

} // namespace

int main(int argc, char *argv[])
{
    TDornApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorn"));
    // Dates, sizes and the descriptions of file types read the Japanese way.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    loadQtTranslations(app);
    chooseIconTheme();
    chooseJapaneseFont();

    // The file type pictures live from here to the end of the process; the theme is set.
    FileIcons();
    TdmFileList dmFileList;
    TdmClient dmClient;
    TDornMainForm DornMainForm(&dmFileList, &dmClient, QApplication::arguments().mid(1));
    DornMainForm.show();
    return app.exec();
}
