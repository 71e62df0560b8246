// The rename wizard over sample files, opened on a chosen page, for a look at it.

#include "dialogs/TDornApplication.h"
#include "rename/TDorRenameForm.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    TDornApplication app(argc, argv);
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
    QTimer::singleShot(0, &form, [&form, page] {
        const char *next[] = {"NextToStep1Button", "NextToStep2Button", "NextToStep3Button"};
        for (int step = 0; step < page && step < 3; ++step)
            form.findChild<QPushButton *>(QString::fromLatin1(next[step]))->click();
    });
    return app.exec();
}
