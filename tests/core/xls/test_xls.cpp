// The .xls writer, read back cell by cell by two independent readers (xlrd and FreeXL),
// and its stream checked against the format's rules.

#include "errors/ERk3EnvException.h"
#include "errors/ERk3UserException.h"
#include "xls/TXlsChecker.h"
#include "xls/TXlsWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <freexl.h>

#include <csignal>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A cell as a reader gives it: "e" empty, "t" text, "n" number, "b" boolean, "x" error.
struct TReadCell
{
    // One of the kind letters listed above, or "*" on the expected side, or "?" and "?N" from the
    // FreeXL reader for cells it could not read or types it does not map.
    QString Kind;
    QVariant Value;
    // Other may be "*": any cell.
    bool operator==(const TReadCell &Other) const
    {
        // The wildcard is honoured only on the right-hand side, so expected cells must be passed
        // second.
        if (Other.Kind == "*")
            return true;
        if (Kind != Other.Kind)
            return false;
        // Numbers are compared as doubles, so an int 1 from JSON and a double 1.0 from FreeXL
        // count as equal.
        if (Kind == "n")
            return Value.toDouble() == Other.Value.toDouble();
        return Value == Other.Value;
    }
};

struct TReadSheet
{
    QString Name;
    QList<QList<TReadCell>> Rows;
};

// QTest finds this overload when a QCOMPARE of cells fails; the value is cut to 60 characters so
// long strings do not flood the log.
char *toString(const TReadCell &Cell)
{
    return QTest::toString(QString(Cell.Kind + u':' + Cell.Value.toString().left(60)));
}

QList<TReadSheet> ReadWithXlrd(const QString &Path)
{
    QProcess python;
    // The reader script is expected to print JSON: a code page and a list of sheets, each with a
    // name and rows of [kind, value] pairs.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLRD_READER), Path});
    // A timeout after 60 s or a non-zero exit gives an empty list, which then fails the sheet
    // count in CompareSheets.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    QJsonParseError parseError;
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        qWarning() << parseError.errorString() << parseError.offset;
    // A different code page is only warned about; the cell comparisons decide whether the test
    // passes.
    if (book.value("codepage").toInt() != 1200)
        qWarning() << "code page" << book.value("codepage");
    QList<TReadSheet> sheets;
    for (const QJsonValue sheetValue : book.value("sheets").toArray()) {
        TReadSheet sheet;
        sheet.Name = sheetValue["name"].toString();
        for (const QJsonValue rowValue : sheetValue["rows"].toArray()) {
            QList<TReadCell> row;
            for (const QJsonValue cellValue : rowValue.toArray()) {
                const QJsonArray pair = cellValue.toArray();
                // Empty cells come as a one-element pair, so a missing value becomes a null
                // QVariant.
                row.append({pair[0].toString(), pair.size() > 1 ? pair[1].toVariant() : QVariant()});
            }
            sheet.Rows.append(row);
        }
        sheets.append(sheet);
    }
    return sheets;
}

QList<TReadSheet> ReadWithFreexl(const QString &Path)
{
    const void *handle = nullptr;
    QList<TReadSheet> sheets;
    // On an open failure the handle is still closed, and the empty list fails the sheet count
    // later.
    if (freexl_open(QFile::encodeName(Path).constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        return sheets;
    }
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short s = 0; s < count; ++s) {
        TReadSheet sheet;
        const char *name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        sheet.Name = QString::fromUtf8(name);
        // Dimensions and cell values refer to the active worksheet, so it is selected before they
        // are read.
        freexl_select_active_worksheet(handle, s);
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        for (unsigned int r = 0; r < rows; ++r) {
            QList<TReadCell> row;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                    // An unreadable cell becomes "?", a kind no expected cell has, so the
                    // comparison fails at that position instead of shifting the row.
                    row.append({QStringLiteral("?"), {}});
                    continue;
                }
                switch (value.type) {
                case FREEXL_CELL_NULL: row.append({QStringLiteral("e"), {}}); break;
                case FREEXL_CELL_INT: row.append({QStringLiteral("n"), double(value.value.int_value)}); break;
                case FREEXL_CELL_DOUBLE: row.append({QStringLiteral("n"), value.value.double_value}); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    row.append({QStringLiteral("t"), QString::fromUtf8(value.value.text_value)});
                    break;
                // Any other cell type keeps its number in the kind, so a failure message shows
                // what FreeXL reported.
                default: row.append({QStringLiteral("?%1").arg(value.type), {}}); break;
                }
            }
            sheet.Rows.append(row);
        }
        sheets.append(sheet);
    }
    freexl_close(handle);
    return sheets;
}

// What a reader should give for a value written: FreeXL reads booleans as 0 and 1, and
// error cells as numbers of its own.
TReadCell Expected(const QVariant &Value, bool Freexl)
{
    // An empty string is expected back as an empty cell, just like a null value.
    if (Value.isNull() || (Value.typeId() == QMetaType::QString && Value.toString().isEmpty()))
        return {QStringLiteral("e"), {}};
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return Freexl ? TReadCell{QStringLiteral("n"), Value.toBool() ? 1.0 : 0.0}
                      : TReadCell{QStringLiteral("b"), Value.toBool()};
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Doubles hold integers exactly only up to 2^53, so 9007199254740992 is expected as a
        // number and 9007199254740993 as its decimal text.
        const qint64 limit = qint64(1) << 53;
        // Unsigned values are checked as unsigned, so 18446744073709551615 is judged by its own
        // size and becomes text.
        const bool exact = Value.typeId() == QMetaType::ULongLong
                               ? Value.toULongLong() <= quint64(limit)
                               : Value.toLongLong() <= limit && Value.toLongLong() >= -limit;
        if (!exact)
            return {QStringLiteral("t"), Value.toString()};
        return {QStringLiteral("n"), Value.toDouble()};
    }
    case QMetaType::Double:
        if (!std::isfinite(Value.toDouble()))
            return Freexl ? TReadCell{QStringLiteral("*"), {}} : TReadCell{QStringLiteral("x"), 36};
        return {QStringLiteral("n"), Value.toDouble()};
    default:
        return {QStringLiteral("t"), Value.toString()};
    }
}

void CompareSheets(const QList<TReadSheet> &Read, const QStringList &Names, const QStringList &Header,
                   const QList<QVariantList> &Rows, int RowsPerSheet, bool Freexl)
{
    QCOMPARE(Read.size(), Names.size());
    int next = 0;
    for (int s = 0; s < Read.size(); ++s) {
        const TReadSheet &sheet = Read[s];
        QCOMPARE(sheet.Name, Names[s]);
        if (Header.isEmpty()) {
            QCOMPARE(sheet.Rows.size(), 0);
            // With no columns, the first sheet must have no rows at all, and nothing more is
            // checked.
            return;
        }
        QVERIFY(!sheet.Rows.isEmpty());
        // Row 0 of every sheet is the header, so each continued sheet repeats it.
        for (int c = 0; c < Header.size(); ++c)
            QCOMPARE(sheet.Rows[0].value(c, {QStringLiteral("e"), {}}), Expected(Header[c], Freexl));
        // Each sheet takes up to RowsPerSheet of the rows still unread; with 70000 rows and 65535
        // per sheet, the first sheet holds 65535 and the second 4465.
        const int dataRows = qMin(RowsPerSheet, int(Rows.size()) - next);
        for (int r = 0; r < dataRows; ++r, ++next) {
            // A reader may drop empty cells at the end of a row, or whole empty rows at the end.
            const QList<TReadCell> row = sheet.Rows.value(r + 1);
            for (int c = 0; c < Header.size(); ++c) {
                const TReadCell read = row.value(c, {QStringLiteral("e"), {}});
                const TReadCell expected = Expected(Rows[next].value(c), Freexl);
                if (!(read == expected))
                    QFAIL(qPrintable(QStringLiteral("sheet %1 row %2 column %3: read %4:%5, expected %6:%7")
                                         .arg(s).arg(r + 1).arg(c)
                                         .arg(read.Kind, read.Value.toString().left(40))
                                         .arg(expected.Kind, expected.Value.toString().left(40))));
            }
        }
        // A sheet may come back shorter than written, but never with rows beyond its share plus
        // the header.
        QVERIFY(sheet.Rows.size() <= dataRows + 1);
    }
    // Every written row must have been matched on exactly one sheet.
    QCOMPARE(next, Rows.size());
}

void CheckStream(const QString &Path)
{
    QString error;
    const QByteArray stream = TXlsChecker::ReadWorkbookStream(Path, &error);
    QVERIFY2(!stream.isEmpty(), qPrintable(error));
    const QStringList problems = TXlsChecker::Check(stream);
    // Only the first ten problems are shown in the failure message.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(u'\n')));
}

// FreeXL (1.0.6) reads a string across one Continue record but not across two: it then
// takes the records' headers for characters. Tables with such strings are read by xlrd
// alone.
void ReadBackBoth(const QString &Path, const TXlsWriter &Writer, const QStringList &Header,
                  const QList<QVariantList> &Rows, bool FreexlReads = true)
{
    CheckStream(Path);
    // A broken stream stops the check here, so reader mismatches do not bury the structural
    // problem.
    if (QTest::currentTestFailed())
        return;
    QStringList names;
    for (int s = 0; s < Writer.SheetCount(); ++s)
        names.append(Writer.SheetName(s));
    // xlrd reads every table; FreeXL follows only when the stream and the first reader both
    // passed.
    CompareSheets(ReadWithXlrd(Path), names, Header, Rows, TXlsWriter::DataRowsPerSheet, false);
    if (QTest::currentTestFailed() || !FreexlReads)
        return;
    CompareSheets(ReadWithFreexl(Path), names, Header, Rows, TXlsWriter::DataRowsPerSheet, true);
}

QString Repeat(const QString &Piece, int Times)
{
    return Piece.repeated(Times);
}

QStringList FilesIn(const QString &Folder)
{
    // Hidden files, system entries and folders are listed too, so a temporary file or folder left
    // behind by the writer shows up.
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Lets QTest columns and QFETCH carry a whole table of rows.
Q_DECLARE_METATYPE(QList<QVariantList>)

class TestXls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellsReadBack_data();
    void cellsReadBack();
    void longTableContinuesOnSheets();
    void sheetCountAndNames_data();
    void sheetCountAndNames();
    void tableTheFormatCannotHold_data();
    void tableTheFormatCannotHold();
    void writeFailures_data();
    void writeFailures();
    void replacesThePrivateTempFile();
    void checkerFindsBrokenStreams_data();
    void checkerFindsBrokenStreams();
    void libreOfficeReadsTheWorkbook();
    void dornListWritesItsTable();
    void dornListReportsFailure();
};

void TestXls::cellsReadBack_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<bool>("freexlReads");

    QTest::newRow("Japanese text")
        << QStringList{"#", "ファイル名", "⇒", "【1】"}
        << QList<QVariantList>{{1, "2005_0405_Halvo_提案書_Ver3.doc", "→", "提案書"},
                               {2, "ｶﾀｶﾅ・ひらがな～〜－−￥＼", QVariant(), "𠮷野家"}}
        << true;

    // Strings that part across Continue records at both parities, with surrogate pairs
    // at the parting; first each across one record boundary, then across many.
    const QString pairs = Repeat(QStringLiteral("𠮷"), 1500);
    // Each "𠮷" is a surrogate pair of four bytes, so 1500 of them take 6000 bytes; the "a" and
    // "ab" prefixes shift where that run falls by one and two bytes.
    QTest::newRow("text across a Continue record")
        << QStringList{"text"}
        << QList<QVariantList>{{pairs}, {"a" + pairs}, {"ab" + pairs}, {Repeat("漢字かな", 750)},
                               {"short after long"}}
        << true;
    const QString longPairs = Repeat(QStringLiteral("𠮷"), 6000);
    // "漢字かな" repeated 8191 times plus "end" is 32767 characters, the same length as the run of
    // "x"; one more character is refused in tableTheFormatCannotHold.
    QTest::newRow("text across many Continue records")
        << QStringList{"text"}
        << QList<QVariantList>{{longPairs}, {"a" + longPairs}, {"ab" + longPairs},
                               {Repeat("漢字かな", 8191) + "end"}, {Repeat("x", 32767)}, {"short after long"}}
        << false;

    // The values sit on either side of ±2^29 and of ±2^53, and go out to the unsigned and signed
    // 64-bit maxima.
    QTest::newRow("whole numbers")
        << QStringList{"n"}
        << QList<QVariantList>{{0}, {1}, {-1}, {536870911}, {-536870912}, {536870912}, {qint64(-536870913)},
                               {qint64(1) << 40}, {qint64(9007199254740992)}, {qint64(9007199254740993)},
                               {qint64(-9007199254740993)}, {quint64(18446744073709551615ull)},
                               {qint64(Q_INT64_C(9223372036854775807))}}
        << true;

    // The list runs from the smallest and largest doubles to NaN and both infinities, which
    // Expected maps to error cells.
    QTest::newRow("decimal numbers")
        << QStringList{"d"}
        << QList<QVariantList>{{3.25}, {-0.1}, {1e-300}, {1.7976931348623157e308}, {2.0}, {0.0},
                               {std::nan("")}, {double(INFINITY)}, {-double(INFINITY)}}
        << true;

    // The rows get shorter and shorter; the last has no cells at all, so missing trailing cells
    // must read back as empty.
    QTest::newRow("booleans and empty cells")
        << QStringList{"a", "b", "c", "d"}
        << QList<QVariantList>{{true, false, QVariant(), ""},
                               {QVariant(), QVariant(), QVariant(), QVariant()},
                               {QVariant(), true},
                               {}}
        << true;

    QTest::newRow("header only") << QStringList{"見出し", "", "列3"} << QList<QVariantList>{} << true;
    QTest::newRow("no columns") << QStringList{} << QList<QVariantList>{} << true;
}

void TestXls::cellsReadBack()
{
    QFETCH(QStringList, header);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(bool, freexlReads);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xls");
    // The base name "一覧" is used for the first sheet and for each continued one.
    const TXlsWriter writer(QStringLiteral("一覧"), header, rows);
    writer.Write(path);
    ReadBackBoth(path, writer, header, rows, freexlReads);
}

void TestXls::longTableContinuesOnSheets()
{
    const int count = 70000;
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({i, QStringLiteral("行%1").arg(i), i % 3 == 0 ? QVariant() : QVariant(i % 2 == 0)});
    const QStringList header{"#", "名前", "済"};
    QTemporaryDir dir;
    const QString path = dir.filePath("long.xls");
    const TXlsWriter writer(QStringLiteral("一覧"), header, rows);
    // 70000 data rows do not fit on one sheet, so the table continues on a second one.
    QCOMPARE(writer.SheetCount(), 2);
    writer.Write(path);
    ReadBackBoth(path, writer, header, rows);
}

void TestXls::sheetCountAndNames_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty table") << "一覧" << 0 << QStringList{"一覧"};
    // These rows put the capacity at 65535 data rows per sheet: one row more opens a second sheet,
    // and 131071 rows need three.
    QTest::newRow("a full sheet") << "一覧" << 65535 << QStringList{"一覧"};
    QTest::newRow("one row more") << "一覧" << 65536 << QStringList{"一覧", "一覧 (2)"};
    QTest::newRow("three sheets") << "一覧" << 131071 << QStringList{"一覧", "一覧 (2)", "一覧 (3)"};
    QTest::newRow("forbidden characters") << "a/b\\c?d*e[f]g:h" << 1 << QStringList{"a_b_c_d_e_f_g_h"};
    QTest::newRow("quotes at the ends") << "'名前'" << 1 << QStringList{"名前"};
    // Once the quotes are stripped nothing is left, so the fallback name is used.
    QTest::newRow("nothing left") << "''" << 1 << QStringList{"Sheet"};
    QTest::newRow("a name the spreadsheet keeps") << "history" << 1 << QStringList{"history_"};
    // Names are cut to 31 characters, and the continued sheet cuts its base to 27 so that " (2)"
    // brings it back to 31.
    QTest::newRow("long name cut")
        << QString(Repeat("あ", 40)) << 65536
        << QStringList{Repeat("あ", 31), Repeat("あ", 27) + " (2)"};
}

void TestXls::sheetCountAndNames()
{
    QFETCH(QString, base);
    QFETCH(int, rows);
    QFETCH(QStringList, names);
    // The generator gives an empty value for every cell; only the sheet plan is checked here, and
    // nothing is written.
    const TXlsWriter writer(base, {"a"}, rows, [](int, int) { return QVariant(); });
    QCOMPARE(writer.SheetCount(), names.size());
    for (int s = 0; s < names.size(); ++s)
        QCOMPARE(writer.SheetName(s), names[s]);
}

void TestXls::tableTheFormatCannotHold_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // 257 columns is one more than the 256 the writer accepts; the text is empty, so only the
    // column count is refused.
    QTest::newRow("257 columns") << 257 << "" << "列が多すぎる";
    QTest::newRow("text longer than a cell") << 1 << Repeat("x", 32768) << "文字列が長すぎる";
}

void TestXls::tableTheFormatCannotHold()
{
    QFETCH(int, columns);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xls");
    {
        // An existing file must come through a refused write untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header.append(QString::number(c));
    // A single row whose first cell is the text; the other columns stay empty.
    const TXlsWriter writer("一覧", header, {{text}});
    try {
        writer.Write(path);
        QFAIL("written");
    } catch (const ERk3UserException &error) {
        QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
    // Besides the old file keeping its content, the refused write must leave no temporary file
    // beside it.
    QCOMPARE(FilesIn(dir.path()), QStringList{"out.xls"});
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void TestXls::writeFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a file where the folder should be") << "file";
    QTest::newRow("disk full in the middle") << "full";
}

void TestXls::writeFailures()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath("out.xls");
    // In this case the folder named in the path does not exist.
    if (kind == "missing")
        path = dir.filePath("gone/out.xls");
    if (kind == "file") {
        QFile file(dir.filePath("plain"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // In this case the path leads through a regular file, so the folder cannot be opened.
        path = dir.filePath("plain/out.xls");
    }
    if (kind == "full") {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QStringList before = FilesIn(dir.path());

    QList<QVariantList> rows;
    for (int i = 0; i < 20000; ++i)
        rows.append({i, QStringLiteral("名前%1").arg(i)});
    const TXlsWriter writer("一覧", {"#", "名前"}, rows);

    // A file size limit makes the writes fail part way, as a full disk does.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process; ignoring
    // it makes the write fail with an error the writer can report instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (kind == "full") {
        struct rlimit limit = saved;
        // Writes stop at 64 KiB, part way through a 20000-row workbook.
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    QString message;
    try {
        writer.Write(path);
    } catch (const ERk3EnvException &error) {
        message = error.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(message.startsWith(QStringLiteral("Excel ファイルを書き込めません")), qPrintable(message));
    // A failed write must leave the folder exactly as it was: no new file, no temporary file and
    // no created folder.
    QCOMPARE(FilesIn(dir.path()), before);
    if (kind == "full") {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
}

void TestXls::replacesThePrivateTempFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("~1234ABCD.xls");
    // The file is made beforehand with mode 0600 and O_EXCL, as a private temporary file would be.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    const TXlsWriter writer("一覧", {"a"}, {{1}});
    writer.Write(path);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Writing over the file keeps its 0600 mode instead of taking the default permissions.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QVERIFY(st.st_size > 0);
    // The content goes into that same name, and no other file is left in the folder.
    QCOMPARE(FilesIn(dir.path()), QStringList{"~1234ABCD.xls"});
}

void TestXls::checkerFindsBrokenStreams_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("problem");
    QTest::newRow("cell on a style XF") << "styleXf" << "not a cell XF";
    QTest::newRow("no WsBool") << "noWsBool" << "WsBool";
    QTest::newRow("one string more than there are") << "moreStrings" << "string 3";
    QTest::newRow("sheet position off") << "sheetAt" << "BoundSheet8";
    QTest::newRow("character parted") << "oddContinue" << "parted";
}

void TestXls::checkerFindsBrokenStreams()
{
    QFETCH(QString, fault);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xls");
    // A 9000-character text is long enough to need a Continue record, which the "oddContinue"
    // fault moves.
    TXlsWriter("一覧", {"text", "n"}, {{Repeat("あ", 9000), 1}}).Write(path);
    QString error;
    QByteArray stream = TXlsChecker::ReadWorkbookStream(path, &error);
    // The unmodified stream must pass, so each problem found below comes from the one fault put
    // in.
    QVERIFY(TXlsChecker::Check(stream).isEmpty());

    // Finds the first record of a type; its header's position.
    auto find = [&](quint16 type) -> qsizetype {
        // Each record starts with a 4-byte header, the type and then the body size, both 16-bit
        // little-endian; the next header follows after 4 plus that size.
        qsizetype at = 0;
        while (at + 4 <= stream.size()) {
            const quint16 t = qFromLittleEndian<quint16>(stream.constData() + at);
            if (t == type)
                return at;
            at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2);
        }
        return -1;
    };
    // Overwrites one 16-bit little-endian value at a byte offset in the stream.
    auto u16At = [&](qsizetype at, quint16 value) { qToLittleEndian(value, stream.data() + at); };
    if (fault == "styleXf")
        u16At(find(0x00FD) + 4 + 4, 0);
    if (fault == "noWsBool")
        u16At(find(0x0081), 0x0001);
    if (fault == "moreStrings")
        u16At(find(0x00FC) + 4 + 4, qFromLittleEndian<quint16>(stream.constData() + find(0x00FC) + 8) + 1);
    if (fault == "sheetAt")
        u16At(find(0x0085) + 4, qFromLittleEndian<quint16>(stream.constData() + find(0x0085) + 4) + 4);
    if (fault == "oddContinue") {
        // Moves the Continue record's boundary by one byte, parting a character.
        const qsizetype sst = find(0x00FC);
        const quint16 size = qFromLittleEndian<quint16>(stream.constData() + sst + 2);
        const qsizetype cont = sst + 4 + size;
        const quint16 contSize = qFromLittleEndian<quint16>(stream.constData() + cont + 2);
        const QByteArray moved = stream.mid(cont, 4);
        stream.remove(cont, 4);
        // The Continue header is moved one byte earlier and the two sizes are changed by one, so
        // the total length stays the same; with an SST body of 100 bytes, the first record now
        // ends after 99 and the Continue record carries the 100th.
        stream.insert(cont - 1, moved);
        u16At(sst + 2, size - 1);
        u16At(cont - 1 + 2, contSize + 1);
    }
    const QStringList problems = TXlsChecker::Check(stream);
    QVERIFY2(problems.join(u'\n').contains(problem), qPrintable(problems.join(u'\n')));
}

// LibreOffice, the program that opens the exports on this system, converts every sheet to
// CSV with the values unformatted.
void TestXls::libreOfficeReadsTheWorkbook()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    // Each of these 6000 surrogate pairs takes four bytes, so the string crosses many Continue
    // records.
    const QString pairs = Repeat(QStringLiteral("𠮷"), 6000);
    QList<QVariantList> rows{{1, "2005_0405_Halvo_提案書_Ver3.doc", true, 3.25, pairs},
                             {2, "ｶﾀｶﾅ・ひらがな～〜－−￥＼", false, -0.1, "a" + pairs},
                             {qint64(1) << 40, QVariant(), QVariant(), std::nan(""), Repeat("x", 32767)},
                             {qint64(9007199254740993), "a, \"quoted\"\nline", true, 1e300, "short"}};
    // The extra rows push the table past one sheet, so LibreOffice must read the continued sheet
    // too.
    for (int i = 0; i < 66000; ++i)
        rows.append({i, QStringLiteral("行%1").arg(i)});
    const QStringList header{"#", "ファイル名", "済", "数", "長い"};
    QTemporaryDir dir;
    const QString path = dir.filePath("lo.xls");
    const TXlsWriter writer("一覧", header, rows);
    writer.Write(path);

    QProcess convert;
    // A private profile inside the temporary folder keeps the run away from the user's own
    // profile.
    convert.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                            "--headless", "--convert-to",
                            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                            "--outdir", dir.filePath("csv"), path});
    QVERIFY(convert.waitForFinished(180000));
    QCOMPARE(convert.exitCode(), 0);

    QStringList files;
    for (int s = 0; s < writer.SheetCount(); ++s)
        files.append(dir.filePath("csv/lo-" + writer.SheetName(s) + ".csv"));
    QProcess python;
    // Python's csv module parses the files, so quoted fields with commas and newlines come back as
    // single cells.
    python.start("/usr/bin/python3",
                 QStringList{"-c", "import csv, json, sys\n"
                                   "print(json.dumps([list(csv.reader(open(f, encoding='utf-8', newline='')))"
                                   " for f in sys.argv[1:]]))"} + files);
    QVERIFY(python.waitForFinished(60000));
    const QJsonArray sheets = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QCOMPARE(sheets.size(), 2);

    int next = 0;
    for (const QJsonValue sheetValue : sheets) {
        const QJsonArray sheet = sheetValue.toArray();
        for (int c = 0; c < header.size(); ++c)
            QCOMPARE(sheet[0].toArray()[c].toString(), header[c]);
        for (int r = 1; r < sheet.size(); ++r, ++next) {
            const QJsonArray read = sheet[r].toArray();
            for (int c = 0; c < header.size(); ++c) {
                const QString text = read[c].toString();
                const QVariant value = rows[next].value(c);
                const TReadCell expected = Expected(value, false);
                bool same = false;
                // A number is compared by value, so the text "1099511627776" and 2^40 match
                // however the CSV writes it.
                if (expected.Kind == "n")
                    same = text.toDouble() == expected.Value.toDouble();
                else if (expected.Kind == "b")
                    same = text == (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                           || text == (value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                else if (expected.Kind == "x")
                    same = text == QStringLiteral("#NUM!");
                else
                    same = text == expected.Value.toString();
                if (!same)
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3").arg(next).arg(c).arg(text.left(40))));
            }
        }
    }
    // Every row of the table must have been read across the two sheets, header rows aside.
    QCOMPARE(next, rows.size());
}

void TestXls::dornListWritesItsTable()
{
    QTemporaryDir dir;
    for (const QString name : {"2005_0405_Halvo_提案書_Ver3.doc", "ｶﾀｶﾅ.txt"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345");
    }
    // Two files and one folder make the three items in the listing.
    QVERIFY(QDir(dir.path()).mkdir("フォルダA"));
    QTemporaryDir out;
    const QString path = out.filePath("list.xls");

    QProcess list;
    list.start(QStringLiteral(DORN_LIST), {"--xls", path, dir.path()});
    QVERIFY(list.waitForFinished(30000));
    QCOMPARE(list.exitCode(), 0);
    // With --xls nothing goes to standard output; the table goes only into the file.
    QCOMPARE(list.readAllStandardOutput(), QByteArray());

    QProcess tsv;
    // Without --xls the same listing is printed as tab-separated text, which serves as the
    // expected cells.
    tsv.start(QStringLiteral(DORN_LIST), {dir.path()});
    QVERIFY(tsv.waitForFinished(30000));
    const QList<QByteArray> lines = tsv.readAllStandardOutput().split('\n');

    CheckStream(path);
    const QList<TReadSheet> sheets = ReadWithXlrd(path);
    QCOMPARE(sheets.size(), 1);
    const QList<QList<TReadCell>> &rows = sheets[0].Rows;
    // The header row and one row for each of the three items.
    QCOMPARE(rows.size(), 4); // header and three items
    // The same cells as the text output, typed.
    for (int r = 0; r < rows.size(); ++r) {
        const QList<QByteArray> fields = lines[r].split('\t');
        // Each row must have as many cells as the text line has fields, so no empty trailing cell
        // may be dropped.
        QCOMPARE(rows[r].size(), fields.size());
        for (int c = 0; c < fields.size(); ++c) {
            const TReadCell &cell = rows[r][c];
            const QString text = QString::fromUtf8(fields[c]);
            if (cell.Kind == "n")
                QCOMPARE(cell.Value.toDouble(), text.toDouble());
            else if (cell.Kind == "b")
                QCOMPARE(cell.Value.toBool() ? "true" : "false", text);
            else if (cell.Kind == "e")
                QCOMPARE(text, QString());
            else
                QCOMPARE(cell.Value.toString(), text);
        }
    }
}

void TestXls::dornListReportsFailure()
{
    QTemporaryDir dir;
    QProcess list;
    list.start(QStringLiteral(DORN_LIST), {"--xls", dir.filePath("gone/list.xls"), dir.path()});
    QVERIFY(list.waitForFinished(30000));
    // Exit code 2 is the expected result when the workbook cannot be written.
    QCOMPARE(list.exitCode(), 2);
    QCOMPARE(list.readAllStandardOutput(), QByteArray());
    QVERIFY2(QString::fromUtf8(list.readAllStandardError()).contains(QStringLiteral("Excel ファイルを書き込めません")),
             "no message");
    // The failure must not create the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath("gone")));
}

QTEST_GUILESS_MAIN(TestXls)
#include "test_xls.moc"
