/*
 * Tests TPastedTable, which loads tab-separated text laid out as a spreadsheet copies cells. Its
 * constructor throws ERk3UserException with one fixed message whenever the load fails.
 * CheckPastedColumns returns one message line for each required column that is absent, in a fixed
 * column order, or an empty string when all are present. LineNo parses the # cell into an optional
 * int, and Field reads the 【n】 columns by their 1-based number.
 */
#include "errors/ERk3UserException.h"
#include "text/TPastedTable.h"

#include <QtTest>

namespace {

// The whole exported header row, ending in CR LF. Tests append data rows to it.
const QString Header("#\tファイル名\t⇒\t【1】\t【2】\t【3】\t【4】\t【5】\r\n");

// Each message line starts with "\n", so concatenating the lines gives the full expected
// CheckPastedColumns result in column order.
QString MissingLine(const QString &Column)
{
    return "\n" + Column + "の列を、クリップボード範囲に含めて下さい";
}

// The # column and the file-name column have their own wording instead of the MissingLine pattern.
const QString MissingLineNo("\n列番号「#」列を、クリップボード範囲に含めて下さい");
const QString MissingFileName("\n「ファイル名」列を、クリップボード範囲に含めて下さい");

} // namespace

class TestPastedTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void LoadFails_data()
    {
        QTest::addColumn<QString>("Text");

        QTest::newRow("empty text") << "";
        QTest::newRow("empty first line") << "\r\n1\ta.doc";
        QTest::newRow("two columns headed 【1】") << "#\tファイル名\t【1】\t【1】\r\n1\ta\tb\tc";
        // The length limit is TCsvDataSet's FieldSize, so one character more than that fails the
        // load.
        QTest::newRow("cell too long") << Header + "1\t" + QString(TCsvDataSet::FieldSize + 1, u'a');
    }

    void LoadFails()
    {
        QFETCH(QString, Text);

        const QString Message("タブ区切り形式のテキストを取り込んで下さい");
        // Raising the exception logs two info messages. Declaring them here keeps them out of the
        // output, and QtTest fails the row if they are not emitted.
        QTest::ignoreMessage(QtInfoMsg, "RaiseError ClassName = 'ERk3UserException'");
        QTest::ignoreMessage(QtInfoMsg, qUtf8Printable("Error " + Message));
        try {
            TPastedTable Table(Text);
        } catch (const ERk3UserException &Error) {
            // Whatever the cause of the failure, Message and ErrMsg both carry the same generic
            // message.
            QCOMPARE(Error.Message(), Message);
            QCOMPARE(Error.ErrMsg(), Message);
            return;
        }
        // This line is reached only when the constructor did not throw.
        QFAIL("the load did not fail");
    }

    void CheckPastedColumns_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Message");

        // The arrow column is not required. An empty message means every required column was
        // found.
        QTest::newRow("whole exported sheet") << Header + "0\ta.doc\t⇒\ta\tb\tc\td\te" << "";
        // Column order does not matter, and the arrow column may be absent.
        QTest::newRow("another order, no arrow column")
            << "【5】\t【4】\t【3】\t【2】\t【1】\tファイル名\t#" << "";
        QTest::newRow("only # and 【1】")
            << "#\t【1】\r\n0\tx"
            << MissingFileName + MissingLine("【2】") + MissingLine("【3】") + MissingLine("【4】")
                   + MissingLine("【5】");
        // With no header, the first data row is read as the header, so every required column is
        // reported missing.
        QTest::newRow("data rows without the header")
            << "0\ta.doc\t⇒\ta\tb\tc\td\te\r\n1\tb.doc\t⇒\tf\tg\th\ti\tj"
            << MissingLineNo + MissingFileName + MissingLine("【1】") + MissingLine("【2】")
                   + MissingLine("【3】") + MissingLine("【4】") + MissingLine("【5】");
        QTest::newRow("only the last field missing")
            << "#\tファイル名\t【1】\t【2】\t【3】\t【4】" << MissingLine("【5】");
    }

    void CheckPastedColumns()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Message);

        QCOMPARE(TPastedTable(Text).CheckPastedColumns(), Message);
    }

    void Records()
    {
        // As a spreadsheet copies cells: a cell with a tab, a line break or a quote is
        // quoted, with the quote doubled.
        const TPastedTable Table(Header
                                 + "2\tb.doc\t⇒\t\"x\ty\"\t\"行1\r\n行2\"\t\"say \"\"hi\"\"\"\t\te\r\n"
                                   "0\ta.doc\t⇒\t2005\t0405\tHalvo\t提案書\tVer3\r\n");
        QCOMPARE(Table.CheckPastedColumns(), QString());
        QCOMPARE(Table.RecordCount(), 2);

        // Records keep their pasted order, so line number 2 comes before line number 0.
        QCOMPARE(Table.LineNo(0), 2);
        const QStringList First{"x\ty", "行1\r\n行2", "say \"hi\"", "", "e"};
        // Field index 1 to FieldColumnCount maps to columns 【1】 to 【5】. The empty 【4】 cell reads
        // as "".
        for (int Index = 1; Index <= TPastedTable::FieldColumnCount; ++Index)
            QCOMPARE(Table.Field(0, Index), First[Index - 1]);

        QCOMPARE(Table.LineNo(1), 0);
        // Field(1, 3) is the 【3】 cell of the second record.
        QCOMPARE(Table.Field(1, 3), "Halvo");
    }

    // Digits with leading zeros parse. Empty cells, text, decimals and numbers beyond the int
    // range give an empty optional.
    void LineNo_data()
    {
        QTest::addColumn<QString>("Cell");
        QTest::addColumn<std::optional<int>>("LineNo");

        QTest::newRow("number") << "12" << std::optional<int>(12);
        QTest::newRow("leading zero") << "012" << std::optional<int>(12);
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("text") << "abc" << std::optional<int>();
        QTest::newRow("decimal") << "1.5" << std::optional<int>();
        QTest::newRow("too large") << "99999999999" << std::optional<int>();
    }

    void LineNo()
    {
        QFETCH(QString, Cell);
        QFETCH(std::optional<int>, LineNo);

        // The cell goes in the # column of the first data row, under the full header.
        const TPastedTable Table(Header + Cell + "\ta.doc");
        QCOMPARE(Table.LineNo(0), LineNo);
    }
};

QTEST_GUILESS_MAIN(TestPastedTable)
#include "test_pasted_table.moc"
