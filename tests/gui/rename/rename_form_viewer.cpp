// The rename wizard over sample files, opened on a chosen page, for a look at it.
//   --collide  two new names collide
//   --failure  on Step 3, one file vanishes and "実行" is pressed: the failure report
//   --upper    an option clicked, so the upper-case choice shows
//   --paste    on Step 1, a table without most columns is pasted: the message

#include "dialogs/TDornApplication.h"
#include "rename/TDorRenameForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    TDornApplication app(argc, argv);
    // The font and Qt's own texts as the program sets them.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), font.family()});
    font.setPixelSize(12);
    QApplication::setFont(font);
    const QStringList args = QApplication::arguments();
    const int page = args.size() > 1 ? args.at(1).toInt() : 0;
    const bool collide = args.contains(QStringLiteral("--collide"));

    QTemporaryDir dir;
    QStringList paths;
    for (const QString &name : {QStringLiteral("2005_0405_Halvo_提案書_Ver3.doc"),
                                QStringLiteral("2005_0406_Halvo_見積書_Ver1.xls"),
                                QStringLiteral("2005_0407_Halvo_提案書_Ver3.doc"),
                                QStringLiteral("2006_1201_Norvane_議事録_ｶﾅ.txt"),
                                QStringLiteral("2007_0101_ABC-DEF_報告書.pdf"),
                                QStringLiteral("memo.txt")}) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        paths << file.fileName();
    }

    TDorRenameForm form;
    form.SetFileList(paths);
    if (collide)
        form.Wizard().SetSlotChecked(2, false);
    form.show();
    QTimer::singleShot(0, &form, [&form, page, args, paths] {
        const char *next[] = {"nextToStep1Button", "nextToStep2Button", "nextToStep3Button"};
        for (int step = 0; step < page && step < 3; ++step)
            form.findChild<QPushButton *>(QString::fromLatin1(next[step]))->click();
        if (args.contains(QStringLiteral("--failure"))) {
            QFile::remove(paths.at(1));
            form.Wizard().SetDelimiterChecked(1, false);
            form.findChild<QPushButton *>(QStringLiteral("executeButton"))->click();
        }
        if (args.contains(QStringLiteral("--upper")))
            form.findChild<QCheckBox *>(QStringLiteral("splitAtHyphenCheckBox"))->click();
        if (args.contains(QStringLiteral("--paste"))) {
            QGuiApplication::clipboard()->setText(QStringLiteral("#\t【1】\r\n0\tx\r\n"));
            form.findChild<QAction *>(QStringLiteral("pasteAction"))->trigger();
        }
    });
    return app.exec();
}
