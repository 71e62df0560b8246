// The rename wizard's dialog over many files: opening, entering Step 2, one slot change.
//   QT_QPA_PLATFORM=offscreen bench_rename_form [files]
// Prints "name: value" lines (milliseconds).

#include "rename/TDorRenameForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The file count comes from the first argument, or 5000 when no argument is given.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;

    QTemporaryDir dir;
    QStringList paths;
    for (int index = 0; index < count; ++index) {
        // Each name mixes a year, a zero-padded index, full-width and half-width Japanese and a
        // version, so index 42 gives 2002_00042_報告書_ｶﾅ_v0.txt.
        const QString name = QStringLiteral("%1_%2_報告書_ｶﾅ_v%3.txt")
                                 .arg(2000 + index % 20)
                                 .arg(index, 5, 10, QLatin1Char('0'))
                                 .arg(index % 7);
        QFile file(dir.filePath(name));
        // Opening for writing creates each file, empty, on disk.
        file.open(QIODevice::WriteOnly);
        paths << file.fileName();
    }

    const auto report = [count](const char *name, qint64 ms) {
        std::printf("rename_form_%s_%d_files_ms: %lld\n", name, count, static_cast<long long>(ms));
    };
    QElapsedTimer timer;
    timer.start();
    TDorRenameForm form;
    form.SetFileList(paths);
    form.show();
    QApplication::processEvents();
    // restart returns the time elapsed so far and starts the count again, so each reported figure
    // covers one step only.
    report("open", timer.restart());

    form.findChild<QPushButton *>(QStringLiteral("nextToStep1Button"))->click();
    QApplication::processEvents();
    // The move to Step 1 is not timed, because the timer restarts here; only the move from Step 1
    // to Step 2 is measured.
    timer.restart();
    form.findChild<QPushButton *>(QStringLiteral("nextToStep2Button"))->click();
    QApplication::processEvents();
    report("enter_step2", timer.restart());

    form.findChild<QCheckBox *>(QStringLiteral("slot2CheckBox"))->click();
    QApplication::processEvents();
    report("slot_change", timer.restart());
    return 0;
}
