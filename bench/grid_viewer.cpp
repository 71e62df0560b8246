// Shows the extended view's grid over a walk of a folder, for looking at it by hand.
//
//   grid_viewer FOLDER [--group COLUMN]... [--select N] [--expand]

#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridModel.h"
#include "grid/TGridView.h"
#include "mainwindow/TElidedLabel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

// Builds a bare window around the extended view's grid, hooks the grid to the walk's start,
// progress and end, then walks the folder and runs the event loop until the window is closed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Dorn"));
    QCommandLineParser parser;
    const QCommandLineOption groupOption("group", "Group by a column (its number).", "COLUMN");
    const QCommandLineOption selectOption("select", "Select rows 1 to N after the walk.", "N");
    const QCommandLineOption expandOption("expand", "Expand every group after the walk.");
    const QCommandLineOption splitOption("split", "Show the split columns.");
    parser.addOptions({groupOption, selectOption, expandOption, splitOption});
    parser.addPositionalArgument("folder", "The folder to list.");
    parser.process(app);

    TdmFileList fileList;
    QMainWindow window;
    auto *grid = new TFileGrid(&fileList, &window);
    window.setCentralWidget(grid);
    auto *statusText = new TElidedLabel(&window);
    window.statusBar()->addWidget(statusText, 1);
    auto *label = new QLabel(&window);
    window.statusBar()->addPermanentWidget(label);
    window.resize(1200, 700);
    // The callbacks below capture main's locals by reference; they run only inside app.exec(),
    // while those locals are still alive.
    const bool split = parser.isSet(splitOption);

    // Each new walk hides the split columns; progress shows them again only when --split was
    // given.
    fileList.SetOnScanStarted([grid](TdmFileList *) {
        grid->HideSplitColumns();
        grid->FitColumns();
    });
    fileList.SetOnScanProgress([&](TdmFileList *) {
        grid->ShowScanStatus(fileList.CurrentScanFolder(), statusText, label);
        grid->UpdateGridColumns(split, split);
        grid->FitColumns();
    });
    // Grouping, expansion and selection wait for the walk's end, after the model is flushed.
    fileList.SetOnScanFinished([&](TdmFileList *) {
        grid->Model()->flush();
        QList<TGridColumns::SortKey> grouping;
        // Each --group value becomes one key, in the order given, so --group 3 --group 5 gives {3,
        // true} then {5, true}; text that is not a number becomes column 0.
        for (const QString &column : parser.values(groupOption))
            grouping.append({column.toInt(), true});
        grid->SetGrouping(grouping);
        if (parser.isSet(expandOption))
            grid->ExpandAll();
        grid->FocusFirstRow();
        // Without --select this is 0 and nothing is selected. From the focused first row, --select
        // 3 selects it and the two rows below, stopping early if the view has fewer rows.
        const int select = parser.value(selectOption).toInt();
        auto *view = grid->View();
        QModelIndex index = view->currentIndex();
        for (int i = 0; i < select && index.isValid(); ++i) {
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            index = view->indexBelow(index);
        }
    });

    window.show();
    // Without a folder argument the home folder is listed; the depth of 1000 lets the walk reach
    // far down the tree.
    fileList.Context()->SetRootFolder(parser.positionalArguments().value(0, QDir::homePath()));
    fileList.Context()->SetDepth(1000);
    fileList.StartScan();
    return app.exec();
}
