/*
 * Tests CSV handling at three levels. TCsv cuts one text into items by a set of separator
 * characters, with optional quote protection and optional merging of separator runs, and can then
 * strip and undouble quotes. SplitCsvLines cuts text into lines while keeping line breaks that
 * fall inside quotes. TCsvDataSet combines both to load a whole text into field names and records,
 * and throws ERk3UserException on bad input. Every test builds a fresh object, sets its options
 * first, and only then feeds it text.
 */
#include "errors/ERk3UserException.h"
#include "text/SplitCsvLines.h"
#include "text/TCsv.h"
#include "text/TCsvDataSet.h"

#include <QtTest>

using TRecords = QList<QStringList>;

class TestCsv : public QObject
{
    Q_OBJECT

private:
    // Reads one record field by field up to FieldCount through Value. A record with fewer cells
    // therefore shows "" in the missing fields, as the "fewer cells than fields" row expects.
    static QStringList RecordCells(const TCsvDataSet &Table, qsizetype Record)
    {
        QStringList Cells;
        for (qsizetype Field = 0; Field < Table.FieldCount(); ++Field)
            Cells.append(Table.Value(Record, Field));
        return Cells;
    }

private Q_SLOTS:
    // Tokns is a set of separator characters, and each one splits on its own. Strflg makes quotes
    // protect the separators between them. Blockflg merges a run of adjacent separators into one.
    void Split_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Tokns");
        QTest::addColumn<bool>("Strflg");
        QTest::addColumn<bool>("Blockflg");
        QTest::addColumn<QStringList>("Items");

        const QString Comma(",");
        // Empty text gives no item at all, while n separators otherwise give n+1 items, so a lone
        // "," gives two empty items.
        QTest::newRow("empty") << "" << Comma << true << false << QStringList();
        QTest::newRow("two") << "a,b" << Comma << true << false << QStringList{"a", "b"};
        QTest::newRow("trailing separator") << "a,b," << Comma << true << false
                                            << QStringList{"a", "b", ""};
        QTest::newRow("leading separator") << ",a" << Comma << true << false << QStringList{"", "a"};
        QTest::newRow("lone separator") << "," << Comma << true << false << QStringList{"", ""};
        QTest::newRow("adjacent") << "a,,b" << Comma << true << false << QStringList{"a", "", "b"};
        QTest::newRow("adjacent as one") << "a,,b" << Comma << true << true << QStringList{"a", "b"};
        // With Blockflg the run ",,," counts as a single separator, which leaves "a" and one
        // trailing empty item.
        QTest::newRow("run at the end as one") << "a,,," << Comma << true << true
                                               << QStringList{"a", ""};
        // Splitting keeps the quotes inside the item. They are removed only by StripQuotes, as in
        // QuotesRemoved.
        QTest::newRow("quoted separator") << "a,\"b,c\",d" << Comma << true << false
                                          << QStringList{"a", "\"b,c\"", "d"};
        QTest::newRow("quotes not protecting") << "a,\"b,c\",d" << Comma << false << false
                                               << QStringList{"a", "\"b", "c\"", "d"};
        // An opening quote with no closing quote protects every separator up to the end of the
        // text.
        QTest::newRow("unclosed quote") << "a,\"b,c" << Comma << true << false
                                        << QStringList{"a", "\"b,c"};
        QTest::newRow("every character separates") << "a;b c" << "; " << true << false
                                                   << QStringList{"a", "b", "c"};
        QTest::newRow("tab") << "#\tファイル名" << "\t" << true << false
                             << QStringList{"#", "ファイル名"};
        // The separator here is a surrogate pair. It matches only as the whole pair, so the next
        // row, whose character shares only the first unit, stays unsplit.
        QTest::newRow("separator outside the basic plane") << "a😀b" << "😀" << true << false
                                                           << QStringList{"a", "b"};
        // U+1F601 shares its first UTF-16 unit with U+1F600.
        QTest::newRow("half a character never separates") << "a😁b" << "😀" << true << false
                                                          << QStringList{"a😁b"};
    }

    // All options are set before SetText and Split, and items() is read after Split.
    void Split()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Tokns);
        QFETCH(bool, Strflg);
        QFETCH(bool, Blockflg);
        QFETCH(QStringList, Items);

        TCsv Csv;
        Csv.SetTokns(Tokns);
        Csv.SetStrflg(Strflg);
        Csv.SetBlockflg(Blockflg);
        Csv.SetText(Text);
        Csv.Split();
        QCOMPARE(Csv.items(), Items);
    }

    // Stripped is the item after StripQuotes. Undoubled is that stripped item after UndoubleQuotes
    // is applied as well.
    void QuotesRemoved_data()
    {
        QTest::addColumn<QString>("Item");
        QTest::addColumn<QString>("Stripped");
        QTest::addColumn<QString>("Undoubled");

        QTest::newRow("quoted") << "\"b,c\"" << "b,c" << "b,c";
        QTest::newRow("lone quote") << "\"" << "" << "";
        QTest::newRow("only opening") << "\"ab" << "ab" << "ab";
        QTest::newRow("only closing") << "ab\"" << "ab" << "ab";
        // StripQuotes removes only the outer quotes. UndoubleQuotes then turns each pair "" into a
        // single ".
        QTest::newRow("doubled inside") << "\"x\"\"y\"" << "x\"\"y" << "x\"y";
        QTest::newRow("two pairs") << "\"a\"\"\"\"b\"" << "a\"\"\"\"b" << "a\"\"b";
        // Pairs are taken from left to right. In a"""b the first two quotes become one and the
        // third stays, giving a""b.
        QTest::newRow("three in a row") << "\"a\"\"\"b\"" << "a\"\"\"b" << "a\"\"b";
        // UndoubleQuotes also acts on an item that was never quoted.
        QTest::newRow("unquoted") << "a\"\"b" << "a\"\"b" << "a\"b";
    }

    void QuotesRemoved()
    {
        QFETCH(QString, Item);
        QFETCH(QString, Stripped);
        QFETCH(QString, Undoubled);

        TCsv Csv;
        // A tab separator keeps the commas inside Item from splitting it, so each row gives
        // exactly one item.
        Csv.SetTokns("\t");
        Csv.SetText(Item);
        Csv.Split();
        Csv.StripQuotes();
        QCOMPARE(Csv.items(), QStringList{Stripped});
        Csv.UndoubleQuotes();
        QCOMPARE(Csv.items(), QStringList{Undoubled});
    }

    // CR LF, a lone CR and a lone LF each end a line. LF followed by CR counts as two line ends.
    void SplitLines_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QChar>("Quote");
        QTest::addColumn<QStringList>("Lines");

        const QChar Quote(u'"');
        QTest::newRow("empty") << "" << Quote << QStringList();
        QTest::newRow("CR LF") << "a\r\nb" << Quote << QStringList{"a", "b"};
        QTest::newRow("CR") << "a\rb" << Quote << QStringList{"a", "b"};
        QTest::newRow("LF") << "a\nb" << Quote << QStringList{"a", "b"};
        QTest::newRow("LF CR is two ends") << "a\n\rb" << Quote << QStringList{"a", "", "b"};
        // A final line end adds no empty line. A text that is only "\r\n" still gives one empty
        // line.
        QTest::newRow("trailing line end") << "a\r\nb\r\n" << Quote << QStringList{"a", "b"};
        QTest::newRow("blank line") << "a\r\n\r\nb" << Quote << QStringList{"a", "", "b"};
        QTest::newRow("line end alone") << "\r\n" << Quote << QStringList{""};
        QTest::newRow("break inside quotes") << "a\t\"x\r\ny\"\r\nb" << Quote
                                             << QStringList{"a\t\"x\r\ny\"", "b"};
        // An unclosed quote keeps the rest of the text, line ends included, in one line.
        QTest::newRow("unclosed quote") << "a\t\"x\r\nb\tc\r\n" << Quote
                                        << QStringList{"a\t\"x\r\nb\tc\r\n"};
        // QChar(0) turns quoting off, so the break between the quotes splits the line.
        QTest::newRow("quoting off") << "a\"x\r\ny\"" << QChar(0) << QStringList{"a\"x", "y\""};
    }

    void SplitLines()
    {
        QFETCH(QString, Text);
        QFETCH(QChar, Quote);
        QFETCH(QStringList, Lines);

        QCOMPARE(SplitCsvLines(Text, Quote), Lines);
    }

    void Load_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("HasHeader");
        QTest::addColumn<QStringList>("Fields");
        QTest::addColumn<TRecords>("Records");

        QTest::newRow("header and one record")
            << "#\tファイル名\r\n0\ta.doc" << true << QStringList{"#", "ファイル名"}
            << TRecords{{"0", "a.doc"}};
        // Header cells lose their outer quotes but keep doubled quotes. Data cells are undoubled
        // as well.
        QTest::newRow("doubled quotes: undoubled in data, kept in the header")
            << "\"x\"\"y\"\r\n\"x\"\"y\"" << true << QStringList{"x\"\"y"} << TRecords{{"x\"y"}};
        QTest::newRow("quoted cell with tab and line break")
            << "a\tb\r\n\"1\t2\r\n3\"\t4\r\n" << true << QStringList{"a", "b"}
            << TRecords{{"1\t2\r\n3", "4"}};
        // Cells beyond the number of header fields are dropped.
        QTest::newRow("more cells than fields")
            << "a\tb\r\n1\t2\t3" << true << QStringList{"a", "b"} << TRecords{{"1", "2"}};
        QTest::newRow("fewer cells than fields")
            << "a\tb\tc\r\n1" << true << QStringList{"a", "b", "c"} << TRecords{{"1", "", ""}};
        // Without a header, the first line is data. Fields are then named by a fixed prefix
        // followed by their 1-based column number.
        QTest::newRow("no header: numbered fields, first line is data")
            << "x\ty\r\n1\t2" << false << QStringList{"フィールド1", "フィールド2"}
            << TRecords{{"x", "y"}, {"1", "2"}};
        QTest::newRow("empty header cell is numbered")
            << "a\t\tc\r\n1\t2\t3" << true << QStringList{"a", "フィールド2", "c"}
            << TRecords{{"1", "2", "3"}};
        // The unclosed quote pulls the second line into the first cell, so the record's second
        // field is empty.
        QTest::newRow("unclosed quote swallows the rest")
            << "a\tb\r\n\"1\t2\r\n3\t4" << true << QStringList{"a", "b"}
            << TRecords{{"1\t2\r\n3\t4", ""}};
        QTest::newRow("trailing line end adds no record")
            << "a\r\n1\r\n" << true << QStringList{"a"} << TRecords{{"1"}};
        // A blank line becomes a record in which every field is empty.
        QTest::newRow("blank line is an empty record")
            << "a\tb\r\n\r\n1\t2" << true << QStringList{"a", "b"} << TRecords{{"", ""}, {"1", "2"}};
        QTest::newRow("header only") << "a\tb" << true << QStringList{"a", "b"} << TRecords{};
        // A cell of exactly FieldSize characters loads. The LoadFails rows show that FieldSize+1
        // does not.
        QTest::newRow("cell of the largest size")
            << "a\r\n" + QString(TCsvDataSet::FieldSize, u'x') << true << QStringList{"a"}
            << TRecords{{QString(TCsvDataSet::FieldSize, u'x')}};
    }

    void Load()
    {
        QFETCH(QString, Text);
        QFETCH(bool, HasHeader);
        QFETCH(QStringList, Fields);
        QFETCH(TRecords, Records);

        TCsvDataSet Table;
        Table.SetDelimiter(u'\t');
        Table.SetQuoteChar(u'"');
        Table.SetHasHeader(HasHeader);
        Table.LoadFromText(Text);
        QCOMPARE(Table.FieldNames(), Fields);
        QCOMPARE(Table.RecordCount(), Records.size());
        for (qsizetype Record = 0; Record < Records.size(); ++Record)
            QCOMPARE(RecordCells(Table, Record), Records[Record]);
    }

    // Each row must make LoadFromText throw ERk3UserException.
    void LoadFails_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("HasHeader");

        QTest::newRow("no line") << "" << true;
        QTest::newRow("empty first line") << "\r\na\tb" << true;
        QTest::newRow("empty first line without header") << "\r\na\tb" << false;
        // Field names must be unique. Names are compared without regard to case, and this holds
        // for full-width letters too.
        QTest::newRow("same name twice") << "【1】\tx\t【1】\r\n1\t2\t3" << true;
        QTest::newRow("same name in another case") << "Name\tNAME" << true;
        QTest::newRow("same full-width name in another case") << "ＡＢ\tａｂ" << true;
        // The empty second cell would be numbered with the same name the first header cell already
        // uses, which makes a duplicate.
        QTest::newRow("numbered name taken by the header") << "フィールド2\t" << true;
        // One cell that is too long in any record fails the whole load, not just that record.
        QTest::newRow("cell too long, in a later record")
            << "a\tb\r\n1\t2\r\n3\t" + QString(TCsvDataSet::FieldSize + 1, u'x') << true;
        QTest::newRow("cell too long in the first line without header")
            << QString(TCsvDataSet::FieldSize + 1, u'x') << false;
    }

    void LoadFails()
    {
        QFETCH(QString, Text);
        QFETCH(bool, HasHeader);

        TCsvDataSet Table;
        Table.SetDelimiter(u'\t');
        Table.SetHasHeader(HasHeader);
        QVERIFY_THROWS_EXCEPTION(ERk3UserException, Table.LoadFromText(Text));
        // Nothing of a failed load is left to be read as if it were the whole text.
        QCOMPARE(Table.FieldCount(), 0);
        QCOMPARE(Table.RecordCount(), 0);
    }

    // FindField ignores case, full-width letters included, and returns -1 when no field has the
    // name.
    void FindField_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<qsizetype>("Field");

        QTest::newRow("exact") << "ファイル名" << qsizetype(1);
        QTest::newRow("other case") << "name" << qsizetype(2);
        QTest::newRow("other full-width case") << "ｎａｍｅ" << qsizetype(3);
        QTest::newRow("missing") << "【1】" << qsizetype(-1);
    }

    void FindField()
    {
        QFETCH(QString, Name);
        QFETCH(qsizetype, Field);

        TCsvDataSet Table;
        Table.SetHasHeader(true);
        // No delimiter is set and the text is comma-separated, so this test relies on comma as the
        // default. The indices are # = 0, ファイル名 = 1, NAME = 2 and ＮＡＭＥ = 3.
        Table.LoadFromText("#,ファイル名,NAME,ＮＡＭＥ");
        QCOMPARE(Table.FindField(Name), Field);
    }

    // A second load replaces the field names, the records and the name lookup. Nothing of the
    // first table stays findable.
    void SecondLoadReplaces()
    {
        TCsvDataSet Table;
        Table.SetHasHeader(true);
        Table.LoadFromText("a,b\r\n1,2\r\n3,4");
        Table.LoadFromText("c\r\n5");
        QCOMPARE(Table.FieldNames(), QStringList{"c"});
        QCOMPARE(Table.RecordCount(), 1);
        QCOMPARE(Table.Value(0, 0), "5");
        QCOMPARE(Table.FindField("a"), -1);
    }

    // With quoting off, the quoted comma splits the cell and the quote characters are kept. The
    // third cell, "3", is dropped because only two fields exist.
    void QuotingOff()
    {
        TCsvDataSet Table;
        Table.SetQuoteChar(QChar(0));
        Table.SetHasHeader(true);
        Table.LoadFromText("a,b\r\n\"1,2\",3");
        QCOMPARE(RecordCells(Table, 0), (QStringList{"\"1", "2\""}));
    }

    // A load cuts by the table's own separators, whatever was done to its parser since.
    void LoadTakesTheTablesSettings()
    {
        // Changing CSVCtrl's separators and quote flag has no effect on the load. The tab
        // delimiter still splits the text, the quotes around "1\t2" still protect its tab, and the
        // comma in "3,4" is not a separator.
        TCsvDataSet Table;
        Table.SetDelimiter(u'\t');
        Table.SetHasHeader(true);
        Table.CSVCtrl().SetTokns(QStringLiteral(","));
        Table.CSVCtrl().SetStrflg(false);
        Table.LoadFromText("a\tb\r\n\"1\t2\"\t3,4");
        QCOMPARE(Table.FieldNames(), (QStringList{"a", "b"}));
        QCOMPARE(RecordCells(Table, 0), (QStringList{"1\t2", "3,4"}));
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
