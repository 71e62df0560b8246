// The grid's ordering: the comparison, sorting, grouping, the filter and the merge of
// rows that a walk appends.

#include "filelist/TFileListModel.h"
#include "filelist/TdmFileList.h"
#include "grid/TGridCompare.h"
#include "grid/TGridModel.h"
#include "grid/TGridOrder.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <numeric>

using C = TGridColumns::Column;
using SortKey = TGridColumns::SortKey;

namespace {

// Rows below /r: a file by path and size, or a folder (a path ending in "/").
struct Item
{
    // Tests how grid rows built over a TdmFileList's file table are ordered: a per-column value
    // comparison, the sort keys that must agree with it, and TGridOrder, which sorts, groups,
    // hides folder rows and merges appended rows. TGridModel is also tested as it presents that
    // order as a tree. addItems fills a list from Item rows under /r, and names/namesOf read file
    // names back in an order's sequence. orderDifference checks both a one-shot rebuild and a
    // batch-by-batch merge against a stable sort by the comparison. Each test builds its own list,
    // so no state carries between tests.
    QString Path;
    qint64 Size = 0;
    qint64 Updated = 0; // seconds since the epoch, 0 for none
};

// Appends the items in the given order, all between DisableControls and EnableControls on the
// list's data source. The same maxFolder and maxField variables start at -1 and are handed to
// every add call in this batch; each call of addItems starts them afresh.
void addItems(TdmFileList &list, const QList<Item> &items)
{
    int maxFolder = -1;
    int maxField = -1;
    list.dSrc()->DisableControls();
    for (const Item &item : items) {
        if (item.Path.endsWith(QLatin1Char('/'))) {
            // The trailing slash is dropped, so "sub/deep/" becomes the folder /r/sub/deep. The
            // parent text passed is always /r, even for nested paths.
            list.AddFolderRow(QStringLiteral("/r/") + item.Path.chopped(1), QStringLiteral("/r"),
                              maxFolder, maxField);
        } else {
            // An Updated of 0 gives a null QDateTime, so such a file has no update time. The
            // create time passed is always null.
            const QDateTime updated = item.Updated ? QDateTime::fromSecsSinceEpoch(item.Updated) : QDateTime();
            list.AddFileRow(QStringLiteral("/r/") + item.Path, QDateTime(), updated, item.Size,
                            QStringLiteral("/r"), QString(), maxFolder, maxField);
        }
    }
    list.dSrc()->EnableControls();
}

// Lists the name of each row in the order's sequence, so rows the order hides are absent.
QStringList names(const TdmFileList &list, const TGridOrder &order)
{
    QStringList texts;
    for (int row : order.rows())
        texts << list.cdsFiles().text(row, TFileTable::FileName);
    return texts;
}

QStringList namesOf(const TdmFileList &list, const std::vector<int> &rows)
{
    QStringList texts;
    for (int row : rows)
        texts << list.cdsFiles().text(row, TFileTable::FileName);
    return texts;
}

// Reduces a comparison of any magnitude to -1, 0 or 1, so the fast comparison can be matched
// against the value comparison, which the tests expect to return exactly these three values.
int signOf(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Thirteen rows: four folders (zzz, sub, sub/deep, 2024_a) and nine files. Their names differ by
// case, full width, a character outside the BMP, underscores and digits. Row 0 is the folder zzz
// and row 7 is sub/deep/Ａ.doc; 2024_a/b.pdf is appended before its folder row 2024_a/.
const QList<Item> Mixed = {
    {"zzz/"}, {"aaa.txt", 10}, {"B.txt", 2048}, {"a.txt", 0}, {"sub/"}, {"sub/Report.TXT", 5000},
    {"sub/x_y_z.doc", 1}, {"sub/deep/Ａ.doc", 700}, {"sub/deep/😀.doc", 3000}, {"empty", 1024},
    {"sub/deep/"}, {"2024_a/b.pdf", 99999999}, {"2024_a/"},
};

// Where the order of `batches`, sorted in one go and merged batch by batch, departs from a
// plain sort by the comparison of each key, ties in the order of appending; empty if not.
QString orderDifference(TdmFileList &list, const QList<QList<Item>> &batches, const QList<SortKey> &grouping,
                        const QList<SortKey> &sorting)
{
    const TFileTable &table = list.cdsFiles();
    // Rebuilt while the table has no rows from the batches yet, so every row it ends with has come
    // in through merge().
    TGridOrder merged(table);
    merged.setKeys(grouping, sorting);
    merged.rebuild();
    for (const QList<Item> &batch : batches) {
        addItems(list, batch);
        merged.merge();
    }
    // A second order, sorted once over all rows, against which the merged one is also checked.
    TGridOrder full(table);
    full.setKeys(grouping, sorting);
    full.rebuild();

    // The reference key list is the grouping keys followed by each sorting key whose column is not
    // already a grouping column. A column in both keeps the grouping key's direction.
    QList<SortKey> keys = grouping;
    for (const SortKey &key : sorting) {
        if (!std::any_of(grouping.begin(), grouping.end(), [&](const SortKey &g) { return g.Column == key.Column; }))
            keys.append(key);
    }
    // Updated only after all batches are in, so its keys cover every row.
    TGridSortKeys compare(table);
    compare.update();
    // Row indexes 0..n-1 are in appending order; stable_sort keeps that order among rows that tie
    // on every key.
    std::vector<int> expected(size_t(table.rowCount()));
    std::iota(expected.begin(), expected.end(), 0);
    // a goes before b when the first key with a nonzero comparison says so; descending flips it.
    // With c = -1 and Ascending false the result is false, so b stays first.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        for (const SortKey &key : keys) {
            const int c = compare.compare(key.Column, a, b);
            if (c != 0)
                return key.Ascending ? c < 0 : c > 0;
        }
        return false;
    });
    // Both orders must match the expected sequence exactly. The first mismatch is reported with
    // the exact paths of the two rows.
    for (const TGridOrder *order : {&full, &merged}) {
        const std::vector<int> &rows = order->rows();
        if (rows.size() != expected.size())
            return QStringLiteral("%1 rows, expected %2").arg(rows.size()).arg(expected.size());
        for (size_t at = 0; at < rows.size(); ++at) {
            if (rows[at] != expected[at])
                return QStringLiteral("%1 at %2: %3, expected %4").arg(order == &full ? "sorted" : "merged").arg(at)
                    .arg(table.text(rows[at], TFileTable::ExactPath), table.text(expected[at], TFileTable::ExactPath));
        }
    }
    // An empty string means both orders agree with the reference sort.
    return {};
}

} // namespace

class TestGridOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compare_data();
    void compare();
    void keysAgreeWithComparison();
    void sort_data();
    void sort();
    void groups();
    void filter();
    void mergeMatchesFullSort();
    void orderIsTheComparisonsOrder_data();
    void orderIsTheComparisonsOrder();
    void largeTablesSortAsTheComparisonSays_data();
    void largeTablesSortAsTheComparisonSays();
    void formats_data();
    void formats();
    void modelTree();
    void modelKeepsRowsAcrossMerge();
};

void TestGridOrder::compare_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("v1");
    QTest::addColumn<QVariant>("v2");
    // The values compared come from v1 and v2, not from the table, so only the folder status is
    // taken from rows r1 and r2.
    QTest::addColumn<int>("r1"); // rows of the fixture: 0 a folder, 1 a file
    QTest::addColumn<int>("r2");
    QTest::addColumn<int>("expected");

    const QVariant null;
    // For SizeKB a null value, as a folder has, sorts below 0: -1.
    QTest::newRow("size: folder below an empty file") << int(C::SizeKB) << null << QVariant(0) << 1 << 1 << -1;
    QTest::newRow("size: numbers") << int(C::SizeKB) << QVariant(2) << QVariant(10) << 1 << 1 << -1;
    QTest::newRow("size: two folders") << int(C::SizeKB) << null << null << 1 << 1 << 0;
    // By name, the folder row 0 goes before the file row 1 whatever the texts: zzz before aaa
    // gives -1. Swapping the rows gives 1.
    QTest::newRow("name: folder before file") << int(C::FileName) << QVariant("zzz") << QVariant("aaa") << 0 << 1 << -1;
    QTest::newRow("name: file after folder") << int(C::FileName) << QVariant("aaa") << QVariant("zzz") << 1 << 0 << 1;
    // Names compare by code unit without case folding: "B" (0x42) is below "a" (0x61).
    QTest::newRow("name: case by code unit") << int(C::FileName) << QVariant("B.txt") << QVariant("a.txt") << 1 << 1 << -1;
    // Row 99 lies outside the two-row table and counts as no folder, so the plain text order
    // decides: b after a gives 1.
    QTest::newRow("name: row beyond the table is no folder") << int(C::FileName) << QVariant("b") << QVariant("a") << 99 << 1 << 1;
    // For FileExt the folder flag gives no precedence: zzz after aaa gives 1 even though row 0 is
    // the folder.
    QTest::newRow("ext: folder flag ignored") << int(C::FileExt) << QVariant("zzz") << QVariant("aaa") << 0 << 1 << 1;
    QTest::newRow("text: null is empty") << int(C::FolderName) << null << QVariant("") << 1 << 1 << 0;
    QTest::newRow("text: null before text") << int(C::FolderName) << null << QVariant("a") << 1 << 1 << -1;
    // The full-width A (U+FF21) is above the emoji's first UTF-16 code unit (U+D83D), so the
    // result is 1 even though the emoji's code point is higher.
    QTest::newRow("text: utf-16 order") << int(C::Field1) << QVariant(QString::fromUtf8("Ａ")) << QVariant(QString::fromUtf8("😀")) << 1 << 1 << 1;
    QTest::newRow("number: null is 0") << int(C::Size) << null << QVariant(0) << 1 << 1 << 0;
    // A null number counts as 0, so it sorts above -1.
    QTest::newRow("number: null above negative") << int(C::Size) << null << QVariant(-1) << 1 << 1 << 1;
    QTest::newRow("equal") << int(C::CreateDT) << QVariant("2024/01/01 10:00") << QVariant("2024/01/01 10:00") << 1 << 1 << 0;
}

void TestGridOrder::compare()
{
    QFETCH(int, column);
    QFETCH(QVariant, v1);
    QFETCH(QVariant, v2);
    QFETCH(int, r1);
    QFETCH(int, r2);
    QFETCH(int, expected);
    TdmFileList list;
    // Row 0 is the folder and row 1 is the file, as the r1 and r2 columns expect.
    addItems(list, {{"folder/"}, {"file.txt", 1}});
    QCOMPARE(TGridCompare::TableViewDataControllerCompare(list.cdsFiles(), r1, r2, column, v1, v2), expected);
}

// The fast comparison on the table and its keys give what the value comparison gives.
void TestGridOrder::keysAgreeWithComparison()
{
    TdmFileList list;
    // Three extra files share a size but differ in update time, so UpdateDT has distinct values to
    // order. u3 is the oldest although it is appended last.
    addItems(list, Mixed + QList<Item>{{"u1.txt", 5, 1700000000}, {"u2.txt", 5, 1700000030}, {"u3.txt", 5, 1600000000}});
    const TFileTable &table = list.cdsFiles();
    TGridSortKeys keys(table);
    keys.update();
    // Every column and every ordered pair of rows, a row paired with itself included.
    for (int column = 0; column < C::Count; ++column) {
        const int field = TGridColumns::info(column).Field;
        for (int r1 = 0; r1 < table.rowCount(); ++r1) {
            for (int r2 = 0; r2 < table.rowCount(); ++r2) {
                // The reference is fed the table's own value of the column's field for each row.
                const int expected = TGridCompare::TableViewDataControllerCompare(
                    table, r1, r2, column, table.value(r1, field), table.value(r2, field));
                const QString what = QStringLiteral("%1: %2 / %3").arg(TGridColumns::caption(column),
                    table.text(r1, TFileTable::PathName), table.text(r2, TFileTable::PathName));
                QVERIFY2(signOf(keys.compare(column, r1, r2)) == expected, qPrintable(what));
                // Differing raw keys must order the rows as the comparison does. Equal keys prove
                // equality only when keyIsExact says the key holds the whole value; otherwise the
                // tie is left to compare().
                const quint64 k1 = keys.key(column, r1);
                const quint64 k2 = keys.key(column, r2);
                if (k1 != k2)
                    QVERIFY2((k1 < k2 ? -1 : 1) == expected, qPrintable(what));
                else if (TGridSortKeys::keyIsExact(column, k1))
                    QVERIFY2(expected == 0, qPrintable(what));
            }
        }
    }
}

void TestGridOrder::sort_data()
{
    QTest::addColumn<QList<SortKey>>("sorting");
    QTest::addColumn<QStringList>("expected");

    // Folders come first, then files by code unit: upper case before lower, and the emoji before
    // the full-width letter.
    QTest::newRow("name ascending: folders first")
        << QList<SortKey>{{C::FileName, true}}
        << QStringList{"2024_a", "deep", "sub", "zzz", "B.txt", "Report.TXT", "a.txt", "aaa.txt", "b.pdf", "empty", "x_y_z.doc", "😀.doc", "Ａ.doc"};
    // Descending reverses the whole ascending list, so the folders come last.
    QTest::newRow("name descending: folders last")
        << QList<SortKey>{{C::FileName, false}}
        << QStringList{"Ａ.doc", "😀.doc", "x_y_z.doc", "empty", "b.pdf", "aaa.txt", "a.txt", "Report.TXT", "B.txt", "zzz", "sub", "deep", "2024_a"};
    // a.txt (0 bytes) goes before aaa.txt (10 bytes) although aaa.txt was appended first, so 10
    // bytes already counts above 0 KB. x_y_z.doc (1 byte) and Ａ.doc (700 bytes) follow aaa.txt in
    // appending order, so these three tie.
    QTest::newRow("size: folders first, then by KB, then as appended")
        << QList<SortKey>{{C::SizeKB, true}}
        << QStringList{"zzz", "sub", "deep", "2024_a", "a.txt", "aaa.txt", "x_y_z.doc", "Ａ.doc", "empty", "B.txt", "😀.doc", "Report.TXT", "b.pdf"};
    // Rows sharing a folder text stay together: the folder and file rows directly in /r, then
    // 2024_a's file, then sub's folder and files, then sub/deep's. Within each, FileName puts
    // folders first.
    QTest::newRow("folder, then name")
        << QList<SortKey>{{C::FolderName, true}, {C::FileName, true}}
        << QStringList{"2024_a", "sub", "zzz", "B.txt", "a.txt", "aaa.txt", "empty", "b.pdf", "deep", "Report.TXT", "x_y_z.doc", "😀.doc", "Ａ.doc"};
}

void TestGridOrder::sort()
{
    QFETCH(QList<SortKey>, sorting);
    QFETCH(QStringList, expected);
    TdmFileList list;
    addItems(list, Mixed);
    TGridOrder order(list.cdsFiles());
    order.setKeys({}, sorting);
    order.rebuild();
    QCOMPARE(names(list, order), expected);
}

void TestGridOrder::groups()
{
    TdmFileList list;
    addItems(list, Mixed);
    TGridOrder order(list.cdsFiles());
    // Level 0 groups by extension ascending, level 1 by folder name descending, and rows within a
    // group sort by name.
    order.setKeys({{C::FileExt, true}, {C::FolderName, false}}, {{C::FileName, true}});
    order.rebuild();

    // Level 0 by extension (empty first), level 1 by folder descending.
    QStringList top;
    // Level-0 groups take indexes 0 to levelBegin(1)-1. Each label is the extension of the group's
    // first row plus the group's row count.
    for (int g = 0; g < order.levelBegin(1); ++g) {
        const auto &group = order.groups()[size_t(g)];
        top << QStringLiteral("%1=%2").arg(list.cdsFiles().text(order.rows()[size_t(group.Begin)], TFileTable::FileExt))
                   .arg(group.End - group.Begin);
    }
    // The file named empty has no extension and comes first. The four folder rows share an
    // extension text of their own and form the last group.
    QCOMPARE(top, (QStringList{"=1", "doc=3", "pdf=1", "txt=4", "フォルダ=4"}));

    // Group 1 is doc. Its rows lie in sub/deep and sub; descending folder order puts sub/deep's
    // two files first.
    const auto &doc = order.groups()[1];
    QCOMPARE(doc.ChildCount, 2);
    QStringList docChildren;
    for (int g = doc.FirstChild; g < doc.FirstChild + doc.ChildCount; ++g) {
        const auto &child = order.groups()[size_t(g)];
        QCOMPARE(child.Parent, 1);
        QCOMPARE(child.Level, 1);
        docChildren << namesOf(list, {order.rows().begin() + child.Begin, order.rows().begin() + child.End}).join(',');
    }
    QCOMPARE(docChildren, (QStringList{"😀.doc,Ａ.doc", "x_y_z.doc"}));
    // Row 7, sub/deep/Ａ.doc, sits in level-0 group 1 (doc) and in that group's first child, the
    // sub/deep group.
    QCOMPARE(order.groupAt(0, order.positionOf(7)), 1); // a row of sub/deep
    QCOMPARE(order.groupAt(1, order.positionOf(7)), doc.FirstChild);
}

void TestGridOrder::filter()
{
    TdmFileList list;
    // The extra file has the same extension text that folder rows show. The expected list leaves
    // it out along with the folder rows.
    addItems(list, Mixed + QList<Item>{{"odd.フォルダ", 1}});
    TGridOrder order(list.cdsFiles());
    order.setKeys({}, {{C::FileName, true}});
    order.setHideFolderRows(true);
    order.rebuild();
    QCOMPARE(names(list, order), (QStringList{"B.txt", "Report.TXT", "a.txt", "aaa.txt", "b.pdf", "empty", "x_y_z.doc", "😀.doc", "Ａ.doc"}));
    // Row 0, the folder zzz, has no position once folder rows are hidden: -1.
    QCOMPARE(order.positionOf(0), -1);
}

// Rows appended in batches and merged stand where a full sort puts them.
void TestGridOrder::mergeMatchesFullSort()
{
    // No grouping, one level by extension, and two levels (first folder level descending, then
    // extension).
    const QList<QList<SortKey>> groupings = {{}, {{C::FileExt, true}}, {{C::Folder1, false}, {C::FileExt, true}}};
    for (const QList<SortKey> &grouping : groupings) {
        TdmFileList list;
        TGridOrder merged(list.cdsFiles());
        merged.setKeys(grouping, {{C::FolderName, true}, {C::FileName, false}});
        merged.rebuild();
        // Four batches of seven files and one folder each. Names repeat across batches, so merged
        // rows tie with and fall among earlier ones: batch 1's i=6 and batch 3's i=0 both give
        // f0_x/n3.doc.
        for (int batch = 0; batch < 4; ++batch) {
            QList<Item> items;
            for (int i = 0; i < 7; ++i)
                items.append({QStringLiteral("f%1_x/n%2.%3").arg(i % 3).arg((i * 5 + batch) % 7).arg(i % 2 ? "txt" : "doc"), i});
            // The folder row of batch b is fb_x. f0_x to f2_x also hold files; f3_x holds none.
            items.append({QStringLiteral("f%1_x/").arg(batch)});
            addItems(list, items);
            merged.merge();
        }
        TGridOrder full(list.cdsFiles());
        full.setKeys(grouping, {{C::FolderName, true}, {C::FileName, false}});
        full.rebuild();
        // The row sequence, and each group's Begin and ChildCount, must equal what a full rebuild
        // gives.
        QCOMPARE(merged.rows(), full.rows());
        QCOMPARE(merged.groups().size(), full.groups().size());
        for (size_t g = 0; g < full.groups().size(); ++g) {
            QCOMPARE(merged.groups()[g].Begin, full.groups()[g].Begin);
            QCOMPARE(merged.groups()[g].ChildCount, full.groups()[g].ChildCount);
        }
    }
}

void TestGridOrder::orderIsTheComparisonsOrder_data()
{
    QTest::addColumn<QList<SortKey>>("grouping");
    QTest::addColumn<QList<SortKey>>("sorting");

    // The sort at start is folder name, file name, then each level column from Folder1 to Folder9,
    // all ascending.
    QList<SortKey> start = {{C::FolderName, true}, {C::FileName, true}};
    for (int column = C::Folder1; column <= C::Folder9; ++column)
        start.append({column, true});
    QTest::newRow("the sort at start") << QList<SortKey>{} << start;
    QTest::newRow("folder descending") << QList<SortKey>{} << QList<SortKey>{{C::FolderName, false}, {C::FileName, true}};
    QTest::newRow("grouped by level A") << QList<SortKey>{{C::Folder1, true}} << start;
    QTest::newRow("grouped by levels B and A descending")
        << QList<SortKey>{{C::Folder2, false}, {C::Folder1, false}} << QList<SortKey>{{C::FileName, false}};
    QTest::newRow("grouped by extension") << QList<SortKey>{{C::FileExt, true}} << start;
    QTest::newRow("field, then folder descending") << QList<SortKey>{} << QList<SortKey>{{C::Field1, true}, {C::FolderName, false}};
    QTest::newRow("size descending, then level C") << QList<SortKey>{} << QList<SortKey>{{C::SizeKB, false}, {C::Folder3, true}};
    QTest::newRow("updated, then folder") << QList<SortKey>{} << QList<SortKey>{{C::UpdateDT, true}, {C::FolderName, true}};
    QTest::newRow("folder alone: rows of tied folders as appended")
        << QList<SortKey>{} << QList<SortKey>{{C::FolderName, true}};
}

// Sorted in one go and merged batch by batch, the rows stand as a plain sort by the
// comparison of each key puts them, ties in the order of appending.
void TestGridOrder::orderIsTheComparisonsOrder()
{
    QFETCH(QList<SortKey>, grouping);
    QFETCH(QList<SortKey>, sorting);

    // Folders whose texts tie: twins by case, and names cut at the same length.
    const QString longA = QString(520, QChar(u'あ')) + QStringLiteral("_1");
    const QString longB = QString(520, QChar(u'あ')) + QStringLiteral("_2");
    // The batches contain Sub and sub (folders differing only by case), an update time of 0 for
    // none, and a path deeper than nine folder levels. longB's file is appended before longA's, so
    // tied texts show appending order.
    const QList<QList<Item>> batches = {
        {{"b.txt", 10, 1700000000}, {"Sub/", 0}, {"sub/", 0}, {"A.doc", 5000, 1600000000}},
        {{"Sub/x_1.txt", 2048, 1700000000}, {"Sub/Y.txt", 1, 1700000000}, {"Sub/deep/", 0}, {"sub/x_1.txt", 3, 1600000000},
         {"sub/a.doc", 2047, 0}},
        {{longB + "/n.txt", 7}, {longA + "/n.txt", 7}, {longA + "/m.txt", 9}, {"Sub/deep/2024_b/c/d/e/f/g/h/i/j/k.txt", 4},
         {"Sub/deep/z.pdf", 1 << 20, 1500000000}, {"a_b/", 0}, {"a_b/c.txt", 10}},
        {{"sub/deep/q.txt", 5}, {"Sub/deep/q.txt", 5}, {"2024_a/Ｂ.txt", 6}, {"2024_a/😀.txt", 6}, {"a_b/c_d/e.txt", 99}},
    };

    TdmFileList list;
    // An empty string means both the merged and the sorted orders match the reference sort.
    QCOMPARE(orderDifference(list, batches, grouping, sorting), QString());
}

void TestGridOrder::largeTablesSortAsTheComparisonSays_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<SortKey>>("grouping");
    QTest::addColumn<QList<SortKey>>("sorting");

    QList<SortKey> start = {{C::FolderName, true}, {C::FileName, true}};
    for (int column = C::Folder1; column <= C::Folder9; ++column)
        start.append({column, true});
    QTest::newRow("the sort at start") << 4000 << QList<SortKey>{} << start;
    QTest::newRow("grouped by extension") << 4000 << QList<SortKey>{{C::FileExt, true}} << start;
    QTest::newRow("grouped by extension descending, then level A")
        << 4000 << QList<SortKey>{{C::FileExt, false}, {C::Folder1, true}} << QList<SortKey>{{C::FileName, false}};
    QTest::newRow("grouped by level A descending") << 4000 << QList<SortKey>{{C::Folder1, false}} << start;
    QTest::newRow("name") << 4000 << QList<SortKey>{} << QList<SortKey>{{C::FileName, true}};
    // 70000 files give Field1 more distinct values than 65536.
    QTest::newRow("field with more values than two bytes number")
        << 70000 << QList<SortKey>{} << QList<SortKey>{{C::Field1, false}, {C::FolderName, true}};
}

// Tables large enough that rows are dealt out to places before they are sorted.
void TestGridOrder::largeTablesSortAsTheComparisonSays()
{
    QFETCH(int, files);
    QFETCH(QList<SortKey>, grouping);
    QFETCH(QList<SortKey>, sorting);

    // Eight folder bases: case twins, an underscore, a long name and non-ASCII names.
    const QStringList folders = {"a", "A", "b_c", "B_C/d", "b_c/d/e_f", "x/y/z", "long_" + QString(40, QLatin1Char('l')), "日本/語"};
    const QStringList exts = {"txt", "TXT", "doc", "xlsx", "longextension", "ＤＯＣ", "", "pdf"};
    QList<QList<Item>> batches(4);
    for (int i = 0; i < files; ++i) {
        // A folder is one base plus s0..s12: i=20 gives b_c/d/e_f/s7.
        const QString folder = folders[i % folders.size()] + QStringLiteral("/s%1").arg(i % 13);
        // The extension changes every three files: i=20 gives (20/3) mod 8 = 6, the empty
        // extension.
        const QString ext = exts[(i / 3) % exts.size()];
        // The number is (i*7919) mod files, padded to five digits, then _ and i mod 5. For i=20
        // and 4000 files, 158380 mod 4000 = 2380, giving n02380_0.
        const QString name = QStringLiteral("n%1_%2").arg((i * 7919) % files, 5, 10, QLatin1Char('0')).arg(i % 5)
                             + (ext.isEmpty() ? QString() : "." + ext);
        // Files are dealt to batches by i mod 4, with a size of (i mod 2000) * 512 bytes, so i=20
        // is 10240 bytes.
        batches[i % 4].append({folder + "/" + name, qint64(i % 2000) * 512});
        // Every 97th file also adds a folder row sub0..sub6 to the same batch, after that file.
        if (i % 97 == 0)
            batches[i % 4].append({folder + QStringLiteral("/sub%1/").arg(i % 7)});
    }
    TdmFileList list;
    QCOMPARE(orderDifference(list, batches, grouping, sorting), QString());
}

void TestGridOrder::formats_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("size");
    // A count of 0 gives the suffix alone with no digit, while the size still shows 0KB. Every
    // size text ends with a space.
    QTest::newRow("0") << qint64(0) << "件" << "0KB ";
    QTest::newRow("5") << qint64(5) << "5件" << "5KB ";
    QTest::newRow("1234") << qint64(1234) << "1,234件" << "1,234KB ";
    QTest::newRow("1234567") << qint64(1234567) << "1,234,567件" << "1,234,567KB ";
    // Negative numbers are only tried as sizes, which keep the sign and the group separators.
    QTest::newRow("negative size") << qint64(-1234) << "" << "-1,234KB ";
}

void TestGridOrder::formats()
{
    QFETCH(qint64, number);
    QFETCH(QString, count);
    QFETCH(QString, size);
    if (number >= 0)
        QCOMPARE(TGridModel::CountText(int(number)), count);
    QCOMPARE(TGridModel::SizeKBText(number), size);
}

void TestGridOrder::modelTree()
{
    TdmFileList list;
    TGridModel model(list.cdsFiles(), list.dSrc());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With an interval of 0, rows added next are already counted when addItems returns.
    model.setUpdateInterval(0);
    model.setSorting({{C::FileName, true}});
    addItems(list, Mixed);
    QCOMPARE(model.rowCount(), 13);
    QCOMPARE(model.index(0, C::FileName).data().toString(), QStringLiteral("2024_a"));
    // A folder row has an empty SizeKB text.
    QCOMPARE(model.index(0, C::SizeKB).data().toString(), QString());
    QCOMPARE(model.index(12, C::FileExt).data().toString(), QStringLiteral("doc"));

    // Grouping by extension gives five top-level group rows in place of the thirteen rows.
    model.setGrouping({{C::FileExt, true}, {C::FolderName, true}});
    QCOMPARE(model.rowCount(), 5);
    const QModelIndex txt = model.index(3, 0);
    // txt is the fourth extension group, after the empty extension, doc and pdf. Its caption
    // carries its count of 4.
    QCOMPARE(txt.data().toString(), QStringLiteral("拡張子 : txt (4件)"));
    QCOMPARE(model.rowCount(txt), 2); // "" and "sub"
    const QModelIndex inRoot = model.index(0, 0, txt);
    // Under txt, the subgroup of /r holds B.txt, a.txt and aaa.txt; sub's holds Report.TXT.
    QCOMPARE(model.rowCount(inRoot), 3);
    const QModelIndex file = model.index(1, C::SizeKB, inRoot);
    QCOMPARE(file.data().toString(), QStringLiteral("0KB ")); // B.txt, a.txt, aaa.txt
    QCOMPARE(model.parent(file), inRoot);
    // position maps a model index to its place in order().rows(): the group's Begin plus the row
    // within the group.
    QCOMPARE(model.position(file), model.order().groups()[size_t(model.groupOf(inRoot))].Begin + 1);
    QCOMPARE(model.data(file, TGridModel::ExactPathRole).toByteArray(), QByteArray("/r/a.txt"));

    // Hiding folder rows removes the group of folder rows: 5 groups become 4.
    model.setHideFolderRows(true);
    QCOMPARE(model.rowCount(), 4);
    list.ClearList();
    QCOMPARE(model.rowCount(), 0);
    model.setGrouping({});
    addItems(list, Mixed);
    // Without grouping and with folders still hidden, the nine files are the top-level rows.
    QCOMPARE(model.rowCount(), 9);
}

// A row that a view holds (selection, current row, expanded group) stays on the same item
// when new rows are merged in before it.
void TestGridOrder::modelKeepsRowsAcrossMerge()
{
    TdmFileList list;
    TGridModel model(list.cdsFiles(), list.dSrc());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // No timer ends within the test, so later additions wait for flush() or a re-sort.
    model.setUpdateInterval(60000);
    model.setSorting({{C::FileName, true}});
    model.setGrouping({{C::FileExt, true}});
    addItems(list, {{"m.txt", 1}, {"n.doc", 1}});
    QCOMPARE(model.rowCount(), 2); // the first update comes at once
    // Group 1 is txt, after doc.
    const QPersistentModelIndex txtGroup = model.index(1, 0);
    const QPersistentModelIndex mRow = model.index(0, C::FileName, txtGroup);
    QCOMPARE(mRow.data().toString(), QStringLiteral("m.txt"));

    // a.txt joins txt ahead of m.txt, and b.bin opens a group bin ahead of txt. After the merge,
    // txt is row 2 and m.txt is row 1 within it.
    addItems(list, {{"a.txt", 1}, {"b.bin", 1}});
    QCOMPARE(model.rowCount(), 2); // held back until the interval ends
    QSignalSpy merged(&model, &TGridModel::rowsMerged);
    model.flush();
    QCOMPARE(merged.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(txtGroup.row(), 2);
    QCOMPARE(txtGroup.data().toString(), QStringLiteral("拡張子 : txt (2件)"));
    QCOMPARE(mRow.row(), 1);
    QCOMPARE(mRow.data().toString(), QStringLiteral("m.txt"));

    // A re-sort takes the held rows in and says so; the update then has nothing to add.
    addItems(list, {{"c.txt", 1}});
    // The re-sort also takes in the held c.txt and emits rowsMerged; txt then holds a, c and m.
    model.setSorting({{C::FileName, false}});
    QCOMPARE(merged.count(), 2);
    QCOMPARE(model.groupRowCount(model.groupOf(txtGroup)), 3);
    model.flush();
    QCOMPARE(merged.count(), 2);
    model.setSorting({{C::FileName, true}});

    // Many held rows (a large selection) stay on their items too.
    model.setGrouping({});
    // 150 names, f000 to f149, in a scrambled order: i*7 mod 150 visits each value once, as 7 and
    // 150 share no factor.
    QList<Item> many;
    for (int i = 0; i < 150; ++i)
        many.append({QStringLiteral("f%1.txt").arg(i * 7 % 150, 3, 10, QLatin1Char('0')), 1});
    addItems(list, many);
    model.flush();
    // The persistent indexes cover every top-level row.
    QList<QPersistentModelIndex> held;
    for (int row = 0; row < model.rowCount(); ++row)
        held.append(model.index(row, C::FileName));
    // e.txt sorts after c.txt and before every f name. f075b.txt goes between f075.txt and
    // f076.txt, since '.' is below 'b'. Both shift the held rows after them.
    addItems(list, {{"e.txt", 1}, {"f075b.txt", 1}});
    model.flush();
    QCOMPARE(model.rowCount(), held.size() + 2);
    // Each held index must still stand on the row whose exact path matches its displayed name.
    for (const QPersistentModelIndex &index : held)
        QCOMPARE(model.data(index, TGridModel::ExactPathRole).toByteArray(), "/r/" + index.data().toString().toUtf8());
    // a.txt stays first, and the last held row, n.doc, stays at the end.
    QCOMPARE(held.first().data().toString(), QStringLiteral("a.txt"));
    QCOMPARE(held.first().row(), 0);
    QCOMPARE(held.last().row(), model.rowCount() - 1);
}

QTEST_GUILESS_MAIN(TestGridOrder)
#include "test_grid_order.moc"
