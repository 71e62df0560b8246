// dorn: the explorer. Until the main window lands, a plain window over the file list of
// the given folder and all its sub-folders.

#include "filelist/TFileListModel.h"
#include "filelist/TdmFileList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QMainWindow>
#include <QTableView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorn"));

    const QStringList args = QApplication::arguments();
    QString folder = QDir::homePath();
    if (args.size() > 1 && QFileInfo(args.at(1)).isDir())
        folder = QDir::cleanPath(QFileInfo(args.at(1)).absoluteFilePath());

    TdmFileList fileList;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Dorn - %1").arg(folder));
    auto *view = new QTableView(&window);
    view->setModel(fileList.dSrc());
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    window.setCentralWidget(view);
    auto *status = new QLabel(&window);
    window.statusBar()->addWidget(status, 1);
    window.resize(1100, 700);

    fileList.SetOnScanProgress([status](TdmFileList *sender) {
        status->setText(QStringLiteral("スキャン中: %1").arg(sender->CurrentScanFolder()));
    });
    fileList.SetOnScanFinished([status](TdmFileList *sender) {
        status->setText(QStringLiteral("%1 フォルダ中 %2 件")
                            .arg(sender->SearchResult()->ScannedFolderCount())
                            .arg(sender->SearchResult()->FoundCount()));
    });

    window.show();
    fileList.Context()->SetRootFolder(folder);
    fileList.Context()->SetDepth(1000);
    fileList.StartScan();
    return app.exec();
}
