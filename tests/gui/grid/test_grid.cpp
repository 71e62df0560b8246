// The extended view's grid: columns after a listing step, grouping, selection, the hooks
// that the window's commands use, the export table and the name cell's colours.

#include "filelist/TFileListModel.h"
#include "filelist/TdmFileList.h"
#include "grid/TFileGrid.h"
#include "grid/TGridHeader.h"
#include "grid/TGridModel.h"
#include "grid/TGridView.h"
#include "grid/TGroupByBox.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using C = TGridColumns::Column;
using SortKey = TGridColumns::SortKey;

namespace {

// Files (and folders, ending in "/") below /r.
void addItems(TdmFileList &list, const QStringList &items)
{
    // Both maxima start at -1 and go through every row call; after the loop they are stored on the
    // search result, the same counters that updateGridColumns later resets to -1 to stand for a
    // step that found less.
    int maxFolder = -1;
    int maxField = -1;
    // The rows and the two maxima are all set between DisableControls and EnableControls, so they
    // land as one batch.
    list.dSrc()->DisableControls();
    // Each file gets seven times the previous size, starting at 700: for Tree that is b.txt 700,
    // a.doc 4900, c.txt 34300, x_y_z.doc 240100 and d.txt 1680700 bytes; folders get no size.
    qint64 size = 100;
    for (const QString &item : items) {
        // A trailing slash marks a folder, and the slash is chopped before the path is built.
        // Every row gets /r as its second argument, whatever its depth. Files get a null creation
        // time and one fixed modification time.
        if (item.endsWith(QLatin1Char('/')))
            list.AddFolderRow(QStringLiteral("/r/") + item.chopped(1), QStringLiteral("/r"), maxFolder, maxField);
        else
            list.AddFileRow(QStringLiteral("/r/") + item, QDateTime(), QDateTime::fromSecsSinceEpoch(1700000000),
                            size *= 7, QStringLiteral("/r"), QString(), maxFolder, maxField);
    }
    list.SearchResult()->SetMaxFolderIndex(maxFolder);
    list.SearchResult()->SetMaxFieldIndex(maxField);
    list.dSrc()->EnableControls();
}

// On screen at that size, for the tests that click, drag or measure.
bool shown(QWidget &widget, int width, int height)
{
    // Callers wrap the result in QVERIFY, so a window that never gets exposed fails the test
    // instead of being clicked or measured while hidden.
    widget.resize(width, height);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

QStringList visibleColumns(const TFileGrid &grid)
{
    // Captions are gathered in logical column order, not in the header's visual order, so moving a
    // section does not change this list.
    QStringList captions;
    for (int column = 0; column < C::Count; ++column) {
        if (grid.IsColumnVisible(column))
            captions << TGridColumns::caption(column);
    }
    return captions;
}

// The rows as shown, groups expanded: "name" or "[group text]".
QStringList shownRows(TFileGrid &grid, const QModelIndex &parent = {})
{
    // Reads the model, not the view, so groups count as expanded whether or not the view has
    // opened them; a group's children follow it directly, depth first.
    QStringList rows;
    TGridModel *model = grid.Model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, C::FileName, parent);
        // Whether a row is a group is asked of its name-column index, while the group's text is
        // read from column 0.
        if (model->isGroup(index)) {
            rows << QLatin1Char('[') + model->index(row, 0, parent).data().toString() + QLatin1Char(']');
            rows << shownRows(grid, model->index(row, 0, parent));
        } else {
            rows << index.data().toString();
        }
    }
    return rows;
}

QStringList texts(const QList<QByteArray> &paths)
{
    QStringList list;
    // Paths are decoded as UTF-8 so that comparison failures print readable text.
    for (const QByteArray &path : paths)
        list << QString::fromUtf8(path);
    return list;
}

const QStringList Tree = {"b.txt", "a.doc", "sub/", "sub/c.txt", "sub/x_y_z.doc", "sub/deep/", "sub/deep/d.txt"};

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnsAtStart();
    void updateGridColumns_data();
    void updateGridColumns();
    void folderFilter();
    void sortByHeaderClicks();
    void grouping();
    void groupingFromTheHeaderMenu();
    void selectedPathsInGridOrder();
    void hooks();
    void dropListsTheFiles();
    void exportTable();
    void fitColumns();
    void nameCellColours();
    void cutCellTooltip_data();
    void cutCellTooltip();
    void scanStatus_data();
    void scanStatus();
};

void TestGrid::columnsAtStart()
{
    TdmFileList list;
    TFileGrid grid(&list);
    QCOMPARE(visibleColumns(grid), (QStringList{"フォルダ", "ファイル名", "拡張子", "サイズ", "作成日時", "更新日時"}));
    // Eleven sort keys are set from the start, the folder ascending first; a plain header click
    // replaces the whole list, as sortByHeaderClicks shows.
    QCOMPARE(grid.Sorting().size(), 11);
    QCOMPARE(grid.Sorting().first(), (SortKey{C::FolderName, true}));
    // Only the right-alignment bit is compared, so other alignment flags on the size header do not
    // matter.
    QCOMPARE(grid.Model()->headerData(C::SizeKB, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                 & Qt::AlignRight, Qt::AlignRight);
    // Columns the user is not offered stay hidden.
    grid.SetColumnVisible(C::IsFolder, true);
    QVERIFY(!grid.IsColumnVisible(C::IsFolder));
    grid.SetColumnVisible(C::PathName, true);
    QVERIFY(grid.IsColumnVisible(C::PathName));
}

void TestGrid::updateGridColumns_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("splitFolder");
    QTest::addColumn<bool>("splitFields");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<int>("firstSort");

    // The columns left once HideSplitColumns has run and nothing is split: no folder column and no
    // level or part columns.
    const QStringList plain = {"ファイル名", "拡張子", "サイズ", "作成日時", "更新日時"};
    // Every item sits directly under /r, so even with the folder split on no folder column appears
    // and sorting starts at the name; b_c.txt gets no part columns because the name split is off.
    QTest::newRow("depth 1: no folder column") << QStringList{"a.txt", "b_c.txt"} << true << false << plain << int(C::FileName);
    // a_b_c.txt has the most parts, three, so three part columns appear between the name and the
    // extension.
    QTest::newRow("three name parts") << QStringList{"a_b_c.txt", "d.txt"} << false << true
                                      << QStringList{"ファイル名", "【1】", "【2】", "【3】", "拡張子", "サイズ", "作成日時", "更新日時"}
                                      << int(C::FileName);
    // x_y/z/a.txt lies two folders deep; with the folder split the folder column and the level
    // columns A to C show, and the sort then starts at the folder.
    QTest::newRow("two levels") << QStringList{"x_y/z/a.txt"} << true << false
                                << QStringList{"フォルダ", "ファイル名", "A", "B", "C", "拡張子", "サイズ", "作成日時", "更新日時"}
                                << int(C::FolderName);
    // Without the split only the folder column comes back, ahead of the plain columns, and it
    // still leads the sort.
    QTest::newRow("levels without the split") << QStringList{"x_y/z/a.txt"} << false << false
                                              << QStringList{"フォルダ"} + plain << int(C::FolderName);
}

void TestGrid::updateGridColumns()
{
    QFETCH(QStringList, items);
    QFETCH(bool, splitFolder);
    QFETCH(bool, splitFields);
    QFETCH(QStringList, visible);
    QFETCH(int, firstSort);
    TdmFileList list;
    TFileGrid grid(&list);
    // Starting from the hidden state means the visible list reflects only what this
    // UpdateGridColumns call shows.
    grid.HideSplitColumns();
    addItems(list, items);
    grid.UpdateGridColumns(splitFolder, splitFields);
    QCOMPARE(visibleColumns(grid), visible);
    QCOMPARE(grid.Sorting().first(), (SortKey{firstSort, true}));
    // Never hides: a later step with smaller counters and no split keeps them.
    list.SearchResult()->SetMaxFolderIndex(-1);
    list.SearchResult()->SetMaxFieldIndex(-1);
    grid.UpdateGridColumns(false, false);
    QCOMPARE(visibleColumns(grid), visible);
}

void TestGrid::folderFilter()
{
    TdmFileList list;
    TFileGrid grid(&list);
    addItems(list, Tree);
    // Rows reach the model on its next update; flush pushes them now so that rowCount is exact.
    grid.Model()->flush();
    QCOMPARE(grid.Model()->rowCount(), 7);
    // The setting takes effect on the next UpdateGridColumns, which drops the two folder rows; the
    // files keep the default sort, folder first and then name: a.doc and b.txt at the top, then
    // c.txt and x_y_z.doc in sub, then d.txt in sub/deep.
    list.Context()->SetIncludeFolders(false);
    grid.UpdateGridColumns(false, false);
    QCOMPARE(shownRows(grid), (QStringList{"a.doc", "b.txt", "c.txt", "x_y_z.doc", "d.txt"}));
    list.Context()->SetIncludeFolders(true);
    grid.UpdateGridColumns(false, false);
    // Turning folders back on restores all seven rows.
    QCOMPARE(grid.Model()->rowCount(), 7);
}

void TestGrid::sortByHeaderClicks()
{
    TdmFileList list;
    TFileGrid grid(&list);
    QVERIFY(shown(grid, 900, 400));
    addItems(list, Tree);
    grid.SetColumnVisible(C::FolderName, true);
    // Clicks the middle of the column's section in the header's viewport, with optional modifier
    // keys.
    auto clickHeader = [&](int column, Qt::KeyboardModifiers keys = {}) {
        TGridHeader *header = grid.Header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, at);
    };
    // A plain click replaces all eleven starting keys with that one column ascending.
    clickHeader(C::SizeKB);
    QCOMPARE(grid.Sorting(), (QList<SortKey>{{C::SizeKB, true}}));
    QCOMPARE(shownRows(grid).first(), QStringLiteral("sub")); // folders first by size
    // Clicking the same column again flips only its direction.
    clickHeader(C::SizeKB);
    QCOMPARE(grid.Sorting(), (QList<SortKey>{{C::SizeKB, false}}));
    clickHeader(C::FileName);
    // Shift+click appends a key after the current ones; Shift+click on that key again flips it,
    // and Ctrl+click removes it, leaving the name key alone.
    clickHeader(C::FileExt, Qt::ShiftModifier);
    QCOMPARE(grid.Sorting(), (QList<SortKey>{{C::FileName, true}, {C::FileExt, true}}));
    clickHeader(C::FileExt, Qt::ShiftModifier);
    QCOMPARE(grid.Sorting(), (QList<SortKey>{{C::FileName, true}, {C::FileExt, false}}));
    clickHeader(C::FileExt, Qt::ControlModifier);
    QCOMPARE(grid.Sorting(), (QList<SortKey>{{C::FileName, true}}));
    // By name alone the two folders still come before the files: deep and sub, then the five files
    // by name.
    QCOMPARE(shownRows(grid), (QStringList{"deep", "sub", "a.doc", "b.txt", "c.txt", "d.txt", "x_y_z.doc"}));
}

void TestGrid::grouping()
{
    TdmFileList list;
    TFileGrid grid(&list);
    // The tester checks the grid model's consistency at every change made below and reports
    // through QtTest, so grouping and ungrouping must keep the model's row changes consistent.
    QAbstractItemModelTester tester(grid.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    addItems(list, Tree);
    grid.Model()->flush();
    QSignalSpy changed(&grid, &TFileGrid::GroupingChanged);
    QVERIFY(!grid.IsGrouped());

    // Grouping by extension gives three groups in ascending order, doc, txt and the folders'
    // group, and takes the extension column out of the view.
    grid.SetGrouping({{C::FileExt, true}});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toBool(), true);
    QVERIFY(grid.IsGrouped());
    QVERIFY(!grid.IsColumnVisible(C::FileExt)); // it stands in the box now
    QCOMPARE(grid.Model()->rowCount(), 3);
    // Group text is caption, value and row count: txt holds b.txt, c.txt and d.txt.
    QCOMPARE(grid.Model()->index(1, 0).data().toString(), QStringLiteral("拡張子 : txt (3件)"));

    // Expansion belongs to the view, so it is checked with the view's isExpanded rather than
    // through the model.
    grid.ExpandAll();
    QVERIFY(grid.View()->isExpanded(grid.Model()->index(1, 0)));
    grid.CollapseAll();
    QVERIFY(!grid.View()->isExpanded(grid.Model()->index(1, 0)));

    // A second level, then back to none: the column shows again.
    grid.SetGrouping({{C::FileExt, true}, {C::FolderName, false}});
    // Extension ascending, then folder descending, so the empty top-level folder comes last in
    // each group, and in txt sub/deep comes before sub. The folder rows sit in the folders' group,
    // deep under sub and sub under the empty folder.
    QCOMPARE(shownRows(grid), (QStringList{"[拡張子 : doc (2件)]", "[フォルダ : sub (1件)]", "x_y_z.doc",
                                           "[フォルダ :  (1件)]", "a.doc",
                                           "[拡張子 : txt (3件)]", "[フォルダ : sub/deep (1件)]", "d.txt",
                                           "[フォルダ : sub (1件)]", "c.txt", "[フォルダ :  (1件)]", "b.txt",
                                           "[拡張子 : フォルダ (2件)]", "[フォルダ : sub (1件)]", "deep",
                                           "[フォルダ :  (1件)]", "sub"}));
    // Each SetGrouping call emitted once: the first level, the second level and this clearing make
    // three, the last carrying false.
    grid.SetGrouping({});
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().first().toBool(), false);
    QVERIFY(grid.IsColumnVisible(C::FileExt));

    // Dropping headers into the box groups; dropping back onto the headers ungroups.
    Q_EMIT grid.GroupByBox()->groupDropped(C::FileExt, 0);
    Q_EMIT grid.GroupByBox()->groupDropped(C::Folder1, 0);
    QCOMPARE(grid.Grouping(), (QList<SortKey>{{C::Folder1, true}, {C::FileExt, true}}));
    // Position 2 lies past both levels, so Folder1 moves behind the extension.
    Q_EMIT grid.GroupByBox()->groupDropped(C::Folder1, 2); // moved behind the other level
    QCOMPARE(grid.Grouping(), (QList<SortKey>{{C::FileExt, true}, {C::Folder1, true}}));
    // Dropping the extension back onto the headers at 0 removes its level and puts its column
    // first in visual order, visible again.
    Q_EMIT grid.Header()->ungroupDropped(C::FileExt, 0);
    QCOMPARE(grid.Grouping(), (QList<SortKey>{{C::Folder1, true}}));
    QCOMPARE(grid.Header()->visualIndex(C::FileExt), 0);
    QVERIFY(grid.IsColumnVisible(C::FileExt));
}

// The header's menu groups by the column under the pointer, one level after another, and
// undoes all grouping; the columns then show where they stood.
void TestGrid::groupingFromTheHeaderMenu()
{
    TdmFileList list;
    TFileGrid grid(&list);
    QVERIFY(shown(grid, 900, 400));
    addItems(list, Tree);
    grid.Model()->flush();
    TGridHeader *header = grid.Header();
    // Opens the header's context menu over the column and triggers the named action if it is
    // enabled, returning whether it was.
    const auto pick = [header](int column, const char *command) {
        bool enabled = false;
        // The timer is armed before the event is sent and captures enabled by reference, so it has
        // to fire while sendEvent is still inside the menu's own event loop; the menu is closed
        // from there.
        QTimer::singleShot(0, [&enabled, command] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            auto *item = menu->findChild<QAction *>(command);
            QVERIFY(item);
            enabled = item->isEnabled();
            if (enabled)
                item->trigger();
            menu->close();
        });
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        const QPoint at(x, header->height() / 2);
        // The context-menu event goes straight to the header's viewport at the middle of the
        // section, with the matching global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &event);
        return enabled;
    };
    // Taken before any grouping, to check that ungrouping puts the column back in its old place.
    const int extAt = header->visualIndex(C::FileExt);

    // With nothing grouped the ungroup command is disabled, so pick leaves it untriggered and
    // returns false.
    QVERIFY(!pick(C::FileName, "ungroupAll"));
    QVERIFY(pick(C::FileExt, "groupByColumn"));
    QCOMPARE(grid.Grouping(), (QList<SortKey>{{C::FileExt, true}}));
    QVERIFY(!grid.IsColumnVisible(C::FileExt));
    // A second group command appends a level after the first rather than replacing it.
    QVERIFY(pick(C::FolderName, "groupByColumn"));
    QCOMPARE(grid.Grouping(), (QList<SortKey>{{C::FileExt, true}, {C::FolderName, true}}));
    QCOMPARE(grid.Model()->index(1, 0).data().toString(), QStringLiteral("拡張子 : txt (3件)"));

    // Ungrouping works from any column's menu and brings both grouped columns back.
    QVERIFY(pick(C::FileName, "ungroupAll"));
    QVERIFY(!grid.IsGrouped());
    QVERIFY(grid.IsColumnVisible(C::FileExt));
    QVERIFY(grid.IsColumnVisible(C::FolderName));
    QCOMPARE(header->visualIndex(C::FileExt), extAt);
}

void TestGrid::selectedPathsInGridOrder()
{
    TdmFileList list;
    TFileGrid grid(&list);
    addItems(list, Tree);
    // Descending by extension the groups run folders, txt, doc, so index 1 is txt and index 2 is
    // doc; inside each group the rows keep the folder-first sort.
    grid.SetGrouping({{C::FileExt, false}});
    grid.ExpandAll();
    TGridModel *model = grid.Model();
    QItemSelectionModel *selection = grid.View()->selectionModel();
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Bottom up, a group row among them.
    const QModelIndex doc = model->index(2, 0);
    const QModelIndex txt = model->index(1, 0);
    // By position, doc's second child is x_y_z.doc, and txt's first and third children are b.txt
    // and d.txt; the txt group row itself is selected as well.
    selection->select(model->index(1, 0, doc), rows);
    selection->select(model->index(0, 0, txt), rows);
    selection->select(txt, rows);
    selection->select(model->index(2, 0, txt), rows);
    // The paths follow grid order, txt before doc, not the order of selection, and the group row
    // adds no path.
    QCOMPARE(texts(grid.GetSelectedPaths()), (QStringList{"/r/b.txt", "/r/sub/deep/d.txt", "/r/sub/x_y_z.doc"}));

    // dragData returns a new object or null; the pointer takes ownership of it.
    std::unique_ptr<QMimeData> data(grid.View()->dragData());
    // The URI list ends every line with CR LF; the plain text joins the paths with newlines and
    // has no trailing one.
    QCOMPARE(data->data("text/uri-list"),
             QByteArray("file:///r/b.txt\r\nfile:///r/sub/deep/d.txt\r\nfile:///r/sub/x_y_z.doc\r\n"));
    QCOMPARE(data->text(), QStringLiteral("/r/b.txt\n/r/sub/deep/d.txt\n/r/sub/x_y_z.doc"));

    selection->clear();
    selection->select(txt, rows);
    // A selection of only a group row yields no paths, and dragData then returns null, so there is
    // nothing to drag.
    QVERIFY(grid.GetSelectedPaths().isEmpty());
    QVERIFY(!grid.View()->dragData());
}

// The signals the window's commands hang on.
void TestGrid::hooks()
{
    TdmFileList list;
    TFileGrid grid(&list);
    QVERIFY(shown(grid, 900, 400));
    addItems(list, Tree);
    // By name with folders first, row 1 is the folder sub.
    grid.SetSorting({{C::FileName, true}});
    TGridView *view = grid.View();

    QSignalSpy doubleClicked(&grid, &TFileGrid::RowDoubleClicked);
    const QRect second = view->visualRect(grid.Model()->index(1, C::FileName));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(doubleClicked.count(), 1);
    // The signal carries the path as bytes and true because the row is a folder.
    QCOMPARE(doubleClicked.first().at(0).toByteArray(), QByteArray("/r/sub"));
    QCOMPARE(doubleClicked.first().at(1).toBool(), true);

    QSignalSpy deleted(&grid, &TFileGrid::DeleteRequested);
    // Ctrl+Delete is the one delete key the grid reports to the window.
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(deleted.count(), 1);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier); // deleting for good is the window's
    QCOMPARE(deleted.count(), 1);

    QSignalSpy menu(&grid, &TFileGrid::ContextMenuRequested);
    // The context-menu signal carries the paths of the clicked row, here sub.
    QContextMenuEvent press(QContextMenuEvent::Mouse, second.center(), view->viewport()->mapToGlobal(second.center()));
    QApplication::sendEvent(view->viewport(), &press);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.first().at(0).value<QList<QByteArray>>(), QList<QByteArray>{"/r/sub"});

    QSignalSpy edge(&grid, &TFileGrid::FileNameEdgeDoubleClicked);
    // Narrowed to 40 first, so the refit after the handle's double-click must widen it past 40 +
    // 18; the edge signal fires once.
    grid.Header()->resizeSection(C::FileName, 40);
    Q_EMIT grid.Header()->sectionHandleDoubleClicked(C::FileName);
    QCOMPARE(edge.count(), 1);
    QVERIFY(grid.Header()->sectionSize(C::FileName) > 40 + 18);

    // Enter does what a double-click does: a data row is reported, a group row opens.
    view->setCurrentIndex(grid.Model()->index(1, C::FileName));
    // With a data row current, OpenCurrent emits the same signal a double-click does.
    grid.OpenCurrent();
    QCOMPARE(doubleClicked.count(), 2);
    QCOMPARE(doubleClicked.last().at(0).toByteArray(), QByteArray("/r/sub"));
    grid.SetGrouping({{C::FileExt, true}});
    // With grouping on, row 0 is a group; OpenCurrent expands it and emits nothing, so the count
    // stays at two.
    view->setCurrentIndex(grid.Model()->index(0, 0));
    grid.OpenCurrent();
    QVERIFY(view->isExpanded(grid.Model()->index(0, 0)));
    QCOMPARE(doubleClicked.count(), 2);
}

void TestGrid::dropListsTheFiles()
{
    TdmFileList list;
    TFileGrid grid(&list);
    QVERIFY(shown(grid, 600, 300));
    QSignalSpy dropped(&grid, &TFileGrid::FilesDropped);
    QMimeData data;
    // Two percent-encoded file URIs, one with an escaped space and one with a UTF-8 escape.
    data.setData("text/uri-list", "file:///home/u/a%20b.txt\r\nfile:///home/u/%E8%A6%8B.pdf\r\n");
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.View()->viewport(), &enter);
    // The drop is sent only after the enter event has been accepted, as a real drag would be.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.View()->viewport(), &drop);
    QCOMPARE(dropped.count(), 1);
    // The grid answers the drop with a message box of the decoded local paths, one per line.
    const auto boxes = grid.findChildren<QMessageBox *>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), QStringLiteral("/home/u/a b.txt\n/home/u/見.pdf"));
    boxes.first()->close();
}

void TestGrid::exportTable()
{
    TdmFileList list;
    TFileGrid grid(&list);
    addItems(list, Tree);
    grid.SetSorting({{C::FileName, true}});
    // HideSplitColumns hides the folder and split columns; moving the size section to the front
    // and hiding the creation time then shows that the export follows the visible columns in
    // visual order.
    grid.HideSplitColumns();
    grid.Header()->moveSection(grid.Header()->visualIndex(C::SizeKB), 0);
    grid.SetColumnVisible(C::CreateDT, false);

    TFileGrid::TExport all = grid.ExportTable(false);
    QCOMPARE(all.Header, (QStringList{"サイズ", "ファイル名", "拡張子", "更新日時"}));
    // Sorted by name with folders first: deep, sub, then a.doc at row 2.
    QCOMPARE(all.Rows.size(), 7);
    // A folder row has no size and no time, only the folders' extension text; empty cells go out
    // as null variants.
    QCOMPARE(all.Rows[0], (QVariantList{QVariant(), "deep", "フォルダ", QVariant()}));
    // Size goes out as an integer in kilobytes by integer division: a.doc's 4900 bytes give 4.
    QCOMPARE(all.Rows[2].at(0).typeId(), QMetaType::Int); // a.doc: a number, in KB
    QCOMPARE(all.Rows[2].at(0).toInt(), 4900 / 1024);
    QCOMPARE(all.Rows[2].at(1).toString(), QStringLiteral("a.doc"));

    grid.SetGrouping({{C::FileExt, true}});
    TGridModel *model = grid.Model();
    // Selects the first child of group 1, which with the extension ascending is txt, giving b.txt.
    grid.View()->selectionModel()->select(model->index(0, 0, model->index(1, 0)),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const TFileGrid::TExport selected = grid.ExportTable(true);
    QCOMPARE(selected.Header, (QStringList{"サイズ", "ファイル名", "更新日時"})); // grouped: in the box
    // The selected export holds the group row as well as its selected child: the group's text in
    // the first column and nulls elsewhere, then b.txt.
    QCOMPARE(selected.Rows.size(), 2);
    QCOMPARE(selected.Rows[0], (QVariantList{"拡張子 : txt (3件)", QVariant(), QVariant()}));
    QCOMPARE(selected.Rows[1].at(1).toString(), QStringLiteral("b.txt"));
    // Exporting everything while grouped writes the three group rows along with the seven data
    // rows.
    QCOMPARE(grid.ExportTable(false).Rows.size(), 3 + 7);
}

void TestGrid::fitColumns()
{
    TdmFileList list;
    TFileGrid grid(&list);
    // Fitted with no rows, the name width comes from the header alone; it is the baseline the
    // emptied list must return to.
    grid.FitColumns();
    const int emptyName = grid.Header()->sectionSize(C::FileName);
    QCOMPARE(grid.Header()->sectionSize(C::UpdateDT), 120); // at least 120
    addItems(list, {QString(200, QLatin1Char('n')) + ".txt", "short.txt"});
    grid.FitColumns();
    // Two hundred characters are wider than the name column may grow, so the width stops at 300 +
    // 18.
    QCOMPARE(grid.Header()->sectionSize(C::FileName), 300 + 18);
    QVERIFY(grid.Header()->sectionSize(C::FileName) > emptyName);
    // Emptied: fitted anew from the headers.
    list.ClearList();
    grid.FitColumns();
    QCOMPARE(grid.Header()->sectionSize(C::FileName), emptyName);

    // Rows held back until the grid's next update are measured when they show.
    grid.Model()->setUpdateInterval(60000);
    addItems(list, {"a.txt"});
    grid.FitColumns();
    const int shortName = grid.Header()->sectionSize(C::FileName);
    addItems(list, {QString(100, QLatin1Char('w')) + ".txt"});
    grid.FitColumns();
    QCOMPARE(grid.Header()->sectionSize(C::FileName), shortName);
    // flush lets the held row show, and the grid widens the column with no new FitColumns call.
    grid.Model()->flush();
    QVERIFY(grid.Header()->sectionSize(C::FileName) > shortName);
}

// The name cell of the focused selected row is white on gray 128, of other selected rows
// white on gray 160; other cells of a selected row take the selection colour.
void TestGrid::nameCellColours()
{
    TdmFileList list;
    TFileGrid grid(&list);
    QVERIFY(shown(grid, 900, 300));
    addItems(list, {"a.txt", "b.txt", "c.txt"});
    grid.SetSorting({{C::FileName, true}});
    grid.FitColumns();
    TGridView *view = grid.View();
    TGridModel *model = grid.Model();
    // Row 1 is current and rows 0 and 1 are selected across all columns, so row 1 is focused and
    // selected while row 0 is only selected.
    view->setCurrentIndex(model->index(1, 0));
    view->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, C::Count - 1)),
                                   QItemSelectionModel::ClearAndSelect);
    // One grab of the viewport serves every pixel check below.
    const QImage image = view->viewport()->grab().toImage();

    // Samples the pixel fromRight pixels inside the cell's right edge at its vertical middle, away
    // from the left-aligned text.
    auto pixel = [&](int row, int column, int fromRight) {
        const QRect cell = view->visualRect(model->index(row, column));
        return image.pixelColor(cell.right() - fromRight, cell.center().y());
    };
    QCOMPARE(pixel(1, C::FileName, 2), QColor(128, 128, 128)); // focused and selected
    QCOMPARE(pixel(0, C::FileName, 2), QColor(160, 160, 160));
    // Row 2 is unselected and keeps the base colour.
    QCOMPARE(pixel(2, C::FileName, 2), QColor(view->palette().color(QPalette::Base)));
    QCOMPARE(pixel(0, C::UpdateDT, 1), view->palette().color(QPalette::Highlight));

    // White text on the gray, the picture 1 pixel in from the corner.
    const QRect name = view->visualRect(model->index(0, C::FileName));
    bool white = false;
    // Scans a band from 18 to 40 pixels into the name cell, top to bottom, for any white text
    // pixel.
    for (int x = name.left() + 18; x < name.left() + 40; ++x) {
        for (int y = name.top(); y <= name.bottom(); ++y)
            white = white || image.pixelColor(x, y) == QColor(Qt::white);
    }
    QVERIFY(white);
    // The very corner pixel is gray, not part of the picture.
    QCOMPARE(image.pixelColor(name.left(), name.top()), QColor(160, 160, 160));
}

void TestGrid::cutCellTooltip_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name"); // the row's file name
    QTest::addColumn<QString>("tooltip");
    // The long folder is 70 f's, a slash and 70 g's, too wide for a cell capped at 300 + 18; rows
    // are found by their file name.
    const QString longFolder = QString(70, QLatin1Char('f')) + QStringLiteral("/") + QString(70, QLatin1Char('g'));
    const QString longName = QString(90, QLatin1Char('n')) + QStringLiteral(".txt");
    QTest::newRow("folder cut") << int(C::FolderName) << "deep.txt" << longFolder;
    // The level column Folder2 holds only the second folder, the 70 g's, and its tooltip shows
    // that part alone.
    QTest::newRow("folder level cut") << int(C::Folder2) << "deep.txt" << QString(70, QLatin1Char('g'));
    QTest::newRow("name cut") << int(C::FileName) << longName << longName;
    // near.txt sits in the short folder s and top.txt directly under /r, so their cells either fit
    // or are empty and show no tooltip.
    QTest::newRow("folder fits") << int(C::FolderName) << "near.txt" << "";
    QTest::newRow("name fits") << int(C::FileName) << "near.txt" << "";
    QTest::newRow("empty cell") << int(C::FolderName) << "top.txt" << "";
}

// A cell too narrow for its text shows the whole text as its tooltip, and only such a cell.
void TestGrid::cutCellTooltip()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    // A tooltip left over from an earlier data row would decide the checks below by itself, so it
    // is hidden and awaited gone first.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    TdmFileList list;
    TFileGrid grid(&list);
    QVERIFY(shown(grid, 1200, 300));
    addItems(list, {QString(70, QLatin1Char('f')) + "/" + QString(70, QLatin1Char('g')) + "/deep.txt",
                    QString(90, QLatin1Char('n')) + ".txt", "top.txt", "s/near.txt"});
    // Folder levels are split, the held rows flushed and the columns fitted before any cell is
    // measured.
    grid.UpdateGridColumns(true, false);
    grid.Model()->flush();
    grid.FitColumns();

    TGridModel *model = grid.Model();
    QModelIndex cell;
    // Finds the row by file name and takes the cell in the column under test; if a name repeats,
    // the last match wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, C::FileName).data().toString() == name)
            cell = model->index(row, column);
    }
    QVERIFY(cell.isValid());
    TGridView *view = grid.View();
    // Scrolled into view so that its visual rect lies inside the viewport and the help event hits
    // it.
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    // A ToolTip help event is sent straight to the viewport at the cell's centre, as hovering
    // would send it.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    if (tooltip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        // A cut cell is at most the capped width, and the tooltip then shows the full text.
        QVERIFY(view->visualRect(cell).width() <= 300 + 18);
        QTRY_COMPARE(QToolTip::text(), tooltip);
    }
}

void TestGrid::scanStatus_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("folders");
    QTest::addColumn<QString>("label");
    // The keyword shows lowercased before the counts; 12 folders and 34 files fill the sentence.
    QTest::newRow("keyword") << "ABC" << 12 << "abc で検索の結果: 12 フォルダ中に 34 ファイルが見つかりました";
    // With no keyword the search prefix is dropped; with zero scanned folders the folder part is
    // dropped too.
    QTest::newRow("no keyword") << "" << 12 << "12 フォルダ中に 34 ファイルが見つかりました";
    QTest::newRow("no folder yet") << "" << 0 << "34 ファイルが見つかりました";
}

void TestGrid::scanStatus()
{
    QFETCH(QString, keyword);
    QFETCH(int, folders);
    QFETCH(QString, label);
    TdmFileList list;
    TFileGrid grid(&list);
    list.Context()->SetKeyword(keyword);
    list.SearchResult()->SetScannedFolderCount(folders);
    list.SearchResult()->SetFoundCount(34);
    QLabel status;
    QLabel text;
    // ShowScanStatus fills both labels: a fixed scanning prefix for the status label, and for the
    // text label a sentence built from the keyword and the two counts.
    grid.ShowScanStatus(list.CurrentScanFolder(), &status, &text);
    QCOMPARE(text.text(), label);
    QCOMPARE(status.text(), QStringLiteral("スキャン中: "));
}

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
