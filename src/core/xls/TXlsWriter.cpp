/*
 * Turns a table given cell by cell into a BIFF8 workbook inside a compound file, splitting rows
 * into sheets of DataRowsPerSheet rows, each starting with the header. Write first runs
 * TWorkbookRecords::WriteSheet for every sheet in measuring mode on a counting stream. That pass
 * collects the shared strings, the column widths, each sheet's size and the offsets of its
 * DefColWidth and DbCell records. WriteGlobals then writes the global records and the string table
 * into memory, the sheet offsets are patched into its BoundSheet8 records, and each sheet is
 * written a second time straight into the Workbook stream. The second pass checks every offset
 * against the plan and throws if one drifted, because Index and BoundSheet8 point at those bytes.
 */
#include "xls/TXlsWriter.h"

#include "errors/ERk3EnvException.h"
#include "errors/ERk3UserException.h"
#include "errors/FileErrorText.h"
#include "xls/GsfHandles.h"
#include "xls/TBiffStream.h"
#include "xls/TXlsStringTable.h"
#include "xls/XlsRecords.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

using namespace XlsLayout;

// Rows go in blocks of 32: the block's Row records, then its cells, then one DbCell record; Index
// lists one DbCell position per block.
constexpr int RowsPerBlock = 32;
// A Row record is its 4-byte record header plus the 16-byte body WriteSheet writes; DbCell's first
// cell offset counts from the end of the block's first Row record.
constexpr int RowRecordSize = 20;
// Write refuses a table that needs more sheets than this, that is more than 4096 × 65535 data
// rows.
constexpr int MaxSheets = 4096;
constexpr int MaxSheetNameLength = 31;
constexpr quint16 RowHeight = 270; // twips: 13.5 points, the usual height with an 11-point font
// 2^53 = 9007199254740992; past it a double cannot hold every whole number, so TypedCell turns
// larger magnitudes into text.
constexpr qint64 MaxExactInteger = qint64(1) << 53;

// Where a sheet's parts lie, learnt by writing it once without keeping the bytes.
struct TSheetPlan
{
    // Sheet s starts at source row s * DataRowsPerSheet.
    int FirstRow = 0; // the table row of the sheet's first data row
    int DataRows = 0;
    // Bytes from the sheet's BOF through its EOF, learnt on the counting pass and checked on the
    // real one.
    qint64 Size = 0;
    // Known only after WriteGlobals; DefColWidthAt and DbCellsAt are offsets from the sheet's own
    // start, so Index adds Start to them.
    qint64 Start = 0; // in the workbook stream
    qint64 DefColWidthAt = 0;
    std::vector<qint64> DbCellsAt;
    // Widest display width seen per column while measuring; ColInfo derives each column's width
    // from it.
    std::vector<int> Widths; // in characters
};

enum class TCellKind { Empty, Text, Integer, Decimal, Boolean };

// Only the member that matches Kind carries a value.
struct TCell
{
    TCellKind Kind = TCellKind::Empty;
    QString Text;
    qint64 Integer = 0;
    double Decimal = 0;
    bool Boolean = false;
};

// The small integer types break out of the switch so the range check below runs, while every other
// case returns at once.
TCell TypedCell(const QVariant &Value)
{
    TCell cell;
    if (Value.isNull())
        return cell;
    switch (Value.typeId()) {
    case QMetaType::Bool:
        cell.Kind = TCellKind::Boolean;
        cell.Boolean = Value.toBool();
        return cell;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        cell.Kind = TCellKind::Integer;
        cell.Integer = Value.toLongLong();
        break;
    case QMetaType::ULongLong: {
        // Checked on the unsigned value because anything above the qint64 range would turn
        // negative when cast; 2^53 itself stays a number, 2^53 + 1 becomes "9007199254740993".
        const quint64 value = Value.toULongLong();
        if (value > quint64(MaxExactInteger)) {
            cell.Kind = TCellKind::Text;
            cell.Text = QString::number(value);
            return cell;
        }
        cell.Kind = TCellKind::Integer;
        cell.Integer = qint64(value);
        return cell;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        cell.Kind = TCellKind::Decimal;
        cell.Decimal = Value.toDouble();
        return cell;
    default:
        // Any other type goes through toString; a value that yields no text becomes an empty cell.
        cell.Text = Value.toString();
        cell.Kind = cell.Text.isEmpty() ? TCellKind::Empty : TCellKind::Text;
        return cell;
    }
    // Only the integer types of the first case group reach here; the bound is inclusive, so ±2^53
    // stays a number.
    if (cell.Integer > MaxExactInteger || cell.Integer < -MaxExactInteger) {
        cell.Kind = TCellKind::Text;
        cell.Text = QString::number(cell.Integer);
    }
    return cell;
}

// Columns a text takes on screen: East Asian wide characters count two.
int DisplayWidth(QStringView Text)
{
    int width = 0;
    for (const QChar c : Text) {
        // Skipping the low half makes a surrogate pair count once, and as two columns, because its
        // high half lies at or above U+1100.
        if (c.isLowSurrogate())
            continue;
        const char16_t u = c.unicode();
        // Every unit from U+1100 up counts two, except the halfwidth range U+FF61–U+FF9F; for
        // example "Aあ" gives 1 + 2 = 3.
        width += (u >= 0x1100 && !(u >= 0xFF61 && u <= 0xFF9F)) ? 2 : 1;
    }
    return width;
}

int DisplayWidth(const TCell &Cell)
{
    // Numbers are measured by their digits, decimals by up to 10 significant digits, and a boolean
    // counts a fixed 5.
    switch (Cell.Kind) {
    case TCellKind::Empty: return 0;
    case TCellKind::Text: return DisplayWidth(Cell.Text);
    case TCellKind::Integer: return int(QString::number(Cell.Integer).size());
    case TCellKind::Decimal: return int(QString::number(Cell.Decimal, 'g', 10).size());
    case TCellKind::Boolean: return 5;
    }
    return 0;
}

// An RK number holds a whole number of 30 bits.
bool FitsRk(qint64 Value)
{
    // The 30 bits give −536870912 to 536870911; WriteCell shifts the value left by two, which
    // leaves the two low bits of the 32 for flags.
    return Value >= -(qint64(1) << 29) && Value < (qint64(1) << 29);
}

QString CleanSheetName(const QString &Name)
{
    QString clean;
    for (const QChar c : Name) {
        // Each forbidden character or control character becomes '_', so the length does not
        // change; SheetName cuts to length afterwards.
        if (QStringLiteral(":\\/?*[]").contains(c) || c.unicode() < 0x20)
            clean.append(u'_');
        else
            clean.append(c);
    }
    // Leading and trailing apostrophes are dropped, so "'a/b'" becomes "a_b".
    while (clean.startsWith(u'\''))
        clean.remove(0, 1);
    while (clean.endsWith(u'\''))
        clean.chop(1);
    if (clean.trimmed().isEmpty())
        return QStringLiteral("Sheet");
    // The spreadsheet keeps this name for itself.
    if (clean.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        clean.append(u'_');
    return clean;
}

// Cuts Text to at most Length UTF-16 units without parting a surrogate pair.
QString CutTo(const QString &Text, int Length)
{
    if (Text.size() <= Length)
        return Text;
    int cut = Length;
    // Text[cut - 1] is the last unit kept; if it is a high surrogate it goes too, so a cut at 31
    // over a pair that starts at index 30 leaves 30 units.
    if (cut > 0 && Text[cut - 1].isHighSurrogate())
        --cut;
    return Text.left(cut);
}

[[noreturn]] void ThrowWriteError(const QString &Path, const QString &Reason)
{
    throw ERk3EnvException(CreateFormatted, QStringLiteral("Excel ファイルを書き込めません: %1\n%2"),
                           QDir::toNativeSeparators(Path), Reason);
}

// Writes the workbook stream's records; one instance for one call of Write.
class TWorkbookRecords
{
public:
    // Keeps references to the writer's header and cell source, so an instance must not outlive
    // them; Write keeps it local.
    TWorkbookRecords(const QStringList &Header, const TXlsWriter::TCellSource &Cells,
                     std::vector<QString> SheetNames)
        : FHeader(Header), FCells(Cells), FSheetNames(std::move(SheetNames))
    {
    }

    // Filled by WriteSheet while measuring; WriteGlobals writes it and the real pass looks indexes
    // up in it, so every sheet must be measured before either runs.
    TXlsStringTable Strings;

    // Returns where each sheet's position is to be written, once it is known.
    std::vector<qint64> WriteGlobals(TBiffStream &Out) const;
    // Measuring: learns the plan and the strings, keeps nothing. Else writes the sheet as
    // the plan says.
    void WriteSheet(TBiffStream &Out, TSheetPlan &Plan, int Sheet, bool Measuring);

private:
    // Row 0 is the header; sheet row r ≥ 1 is source row FirstRow + r − 1, so row 1 of the second
    // sheet is source row 65535.
    TCell CellAt(const TSheetPlan &Plan, int SheetRow, int Column) const;
    void WriteCell(TBiffStream &Out, int SheetRow, int Column, const TCell &Cell, quint16 Xf,
                   bool Measuring);

    const QStringList &FHeader;
    const TXlsWriter::TCellSource &FCells;
    std::vector<QString> FSheetNames;
};

// Kind is 0x0005 for the globals and 0x0010 for each worksheet, as the callers pass.
void WriteBof(TBiffStream &Out, quint16 Kind)
{
    Out.Begin(XlsRecord::Bof);
    Out.U16(0x0600); // BIFF8
    Out.U16(Kind);
    Out.U16(0x0DBB); // build
    Out.U16(0x07CC); // year
    Out.U32(0);
    Out.U32(0x06); // lowest BIFF version that reads it
    Out.End();
}

void WriteU16Record(TBiffStream &Out, quint16 Type, quint16 Value)
{
    Out.Begin(Type);
    Out.U16(Value);
    Out.End();
}

// Written twice: font 0 regular, then font 1 bold, which the header XF refers to.
void WriteFont(TBiffStream &Out, bool Bold)
{
    Out.Begin(XlsRecord::Font);
    Out.U16(220);    // 11 points
    Out.U16(Bold ? 0x0001 : 0); // the old bold flag, which some readers still look at
    Out.U16(0x7FFF); // automatic colour
    Out.U16(Bold ? 700 : 400);
    Out.U16(0); // no super- or subscript
    Out.U8(0);  // no underline
    Out.U8(0);  // family not given
    Out.U8(0x80); // Japanese character set
    Out.U8(0);
    Out.ShortString(u"IPAPGothic");
    Out.End();
}

void WriteXf(TBiffStream &Out, quint16 Font, bool Style, quint8 UsedAttributes)
{
    Out.Begin(XlsRecord::Xf);
    Out.U16(Font);
    Out.U16(0); // General
    // Locked; a style has no parent (0xFFF), a cell's parent is the Normal style.
    Out.U16(Style ? 0xFFF5 : 0x0001);
    Out.U8(0x20); // aligned at the bottom, horizontally by type
    Out.U8(0);    // no rotation
    Out.U8(0);    // no indent
    Out.U8(UsedAttributes);
    Out.U32(0); // no borders
    Out.U32(0);
    Out.U16(0x40 | (0x41 << 7)); // default pattern colours
    Out.End();
}

std::vector<qint64> TWorkbookRecords::WriteGlobals(TBiffStream &Out) const
{
    using namespace XlsRecord;
    WriteBof(Out, 0x0005);
    WriteU16Record(Out, InterfaceHdr, 1200);
    WriteU16Record(Out, Mms, 0);
    Out.Record(InterfaceEnd);

    Out.Begin(WriteAccess);
    // Pads the body to 112 bytes: Fill writes 112 minus what LongString took.
    const qsizetype accessStart = Out.BodySize();
    Out.LongString(u"Dorn");
    Out.Fill(112 - int(Out.BodySize() - accessStart), ' ');
    Out.End();

    WriteU16Record(Out, CodePage, 1200); // UTF-16
    WriteU16Record(Out, Dsf, 0);
    Out.Begin(RRTabId);
    // One id per sheet, numbered from 1 in sheet order.
    for (size_t i = 0; i < FSheetNames.size(); ++i)
        Out.U16(quint16(i + 1));
    Out.End();
    for (const quint16 type : {WinProtect, Protect, Password, Prot4Rev, Prot4RevPass})
        WriteU16Record(Out, type, 0);

    Out.Begin(Window1);
    Out.U16(360);   // left
    Out.U16(270);   // top
    Out.U16(19200); // width
    Out.U16(11400); // height
    Out.U16(0x0038); // scroll bars and sheet tabs shown
    Out.U16(0);      // first sheet active
    Out.U16(0);      // first sheet tab shown
    Out.U16(1);      // one sheet selected
    Out.U16(600);    // tab area ratio
    Out.End();

    WriteU16Record(Out, Backup, 0);
    WriteU16Record(Out, HideObj, 0);
    WriteU16Record(Out, Date1904, 0);
    WriteU16Record(Out, CalcPrecision, 1);
    WriteU16Record(Out, RefreshAll, 0);
    WriteU16Record(Out, BookBool, 0);

    WriteFont(Out, false);
    WriteFont(Out, true);

    // The built-in currency and accounting formats that a workbook carries, in yen.
    const struct
    {
        quint16 Id;
        const char16_t *Code;
    } formats[] = {
        {5, u"\"¥\"#,##0;\"¥\"\\-#,##0"},
        {6, u"\"¥\"#,##0;[Red]\"¥\"\\-#,##0"},
        {7, u"\"¥\"#,##0.00;\"¥\"\\-#,##0.00"},
        {8, u"\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"},
        {42, u"_ \"¥\"* #,##0_ ;_ \"¥\"* \\-#,##0_ ;_ \"¥\"* \"-\"_ ;_ @_ "},
        {41, u"_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ "},
        {44, u"_ \"¥\"* #,##0.00_ ;_ \"¥\"* \\-#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ "},
        {43, u"_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
    };
    for (const auto &format : formats) {
        Out.Begin(Format);
        Out.U16(format.Id);
        Out.LongString(QStringView(format.Code));
        Out.End();
    }

    // XFs 0–14 are the styles every workbook has (Normal, then the outline levels), 15 is
    // the default cell format; cells use 15 and the header 16.
    WriteXf(Out, 0, true, 0x00);
    for (int i = 1; i < StyleXfCount; ++i)
        WriteXf(Out, 0, true, 0xF4);
    WriteXf(Out, 0, false, 0x00);
    WriteXf(Out, 1, false, 0x08); // its own font

    Out.Begin(Style);
    Out.U16(0x8000); // built-in, on XF 0
    Out.U8(0);       // Normal
    Out.U8(0xFF);
    Out.End();

    WriteU16Record(Out, UsesElfs, 0);

    std::vector<qint64> sheetPositions;
    for (size_t i = 0; i < FSheetNames.size(); ++i) {
        Out.Begin(BoundSheet8);
        // Taken after Begin and before the zero, so it points at the 32-bit placeholder that Write
        // later patches with the sheet's BOF offset.
        sheetPositions.push_back(Out.Position());
        Out.U32(0);
        Out.U8(0); // visible
        Out.U8(0); // worksheet
        Out.ShortString(FSheetNames[i]);
        Out.End();
    }

    Out.Begin(Country);
    Out.U16(81);
    Out.U16(81);
    Out.End();

    // ExtSst positions are Out's positions; they hold because this stream is written first, at
    // offset 0 of the Workbook stream.
    Strings.Write(Out);
    Out.Record(Eof);
    return sheetPositions;
}

TCell TWorkbookRecords::CellAt(const TSheetPlan &Plan, int SheetRow, int Column) const
{
    if (SheetRow == 0) {
        TCell cell;
        cell.Text = FHeader[Column];
        cell.Kind = cell.Text.isEmpty() ? TCellKind::Empty : TCellKind::Text;
        return cell;
    }
    return TypedCell(FCells(Plan.FirstRow + SheetRow - 1, Column));
}

// The measuring pass counts each text through Add and the real pass only looks it up, so the cell
// source must give the same texts both times.
void TWorkbookRecords::WriteCell(TBiffStream &Out, int SheetRow, int Column, const TCell &Cell,
                                 quint16 Xf, bool Measuring)
{
    auto begin = [&](quint16 Type) {
        Out.Begin(Type);
        Out.U16(quint16(SheetRow));
        Out.U16(quint16(Column));
        Out.U16(Xf);
    };
    switch (Cell.Kind) {
    case TCellKind::Empty:
        return;
    case TCellKind::Text:
        // This check already throws on the measuring pass, before the file is opened.
        if (Cell.Text.size() > MaxTextLength)
            throw ERk3UserException(
                CreateFormatted,
                QStringLiteral("文字列が長すぎるため Excel 形式で書き出せません (%1 文字まで): %2 行目 %3 列目"),
                MaxTextLength, SheetRow + 1, Column + 1);
        begin(XlsRecord::LabelSst);
        Out.U32(Measuring ? Strings.Add(Cell.Text) : Strings.IndexOf(Cell.Text));
        break;
    case TCellKind::Integer:
        if (FitsRk(Cell.Integer)) {
            begin(XlsRecord::Rk);
            // For example 5 gives (5 << 2) | 2 = 22; the qint32 cast keeps two's complement, so −1
            // gives 0xFFFFFFFE.
            Out.U32((quint32(qint32(Cell.Integer)) << 2) | 0x2);
        } else {
            // Integers past the RK range but within ±2^53 are still exact as a double.
            begin(XlsRecord::Number);
            Out.F64(double(Cell.Integer));
        }
        break;
    case TCellKind::Decimal:
        // NaN and the infinities become an error cell; the second byte is 1 here and 0 for a
        // boolean.
        if (std::isfinite(Cell.Decimal)) {
            begin(XlsRecord::Number);
            Out.F64(Cell.Decimal);
        } else {
            begin(XlsRecord::BoolErr);
            Out.U8(0x24); // #NUM!
            Out.U8(1);
        }
        break;
    case TCellKind::Boolean:
        begin(XlsRecord::BoolErr);
        Out.U8(Cell.Boolean ? 1 : 0);
        Out.U8(0);
        break;
    }
    Out.End();
}

// Runs twice per sheet with the same Plan; the real pass must reproduce the measured layout byte
// for byte or a position check throws.
void TWorkbookRecords::WriteSheet(TBiffStream &Out, TSheetPlan &Plan, int Sheet, bool Measuring)
{
    using namespace XlsRecord;
    const int columns = int(FHeader.size());
    // With no header columns not even the header row is written; otherwise 65536 rows make 2048
    // blocks.
    const int rows = columns > 0 ? 1 + Plan.DataRows : 0;
    const int blocks = (rows + RowsPerBlock - 1) / RowsPerBlock;
    if (Measuring) {
        Plan.Widths.assign(columns, 0);
        Plan.DbCellsAt.clear();
    }

    WriteBof(Out, 0x0010);
    Out.Begin(Index);
    Out.U32(0);
    Out.U32(0);
    Out.U32(quint32(rows));
    // While measuring, Start and DefColWidthAt are still 0 and the DbCell slots are zeros; only
    // the size matters on that pass.
    Out.U32(quint32(Plan.Start + Plan.DefColWidthAt));
    for (int b = 0; b < blocks; ++b)
        Out.U32(Measuring ? 0 : quint32(Plan.Start + Plan.DbCellsAt[b]));
    Out.End();

    WriteU16Record(Out, CalcMode, 1);
    WriteU16Record(Out, CalcCount, 100);
    WriteU16Record(Out, CalcRefMode, 1);
    WriteU16Record(Out, CalcIter, 0);
    Out.Begin(CalcDelta);
    Out.F64(0.001);
    Out.End();
    WriteU16Record(Out, CalcSaveRecalc, 1);
    WriteU16Record(Out, PrintRowCol, 0);
    WriteU16Record(Out, PrintGrid, 0);
    WriteU16Record(Out, GridSet, 1);
    Out.Begin(Guts);
    Out.Fill(8, 0);
    Out.End();
    Out.Begin(DefaultRowHeight);
    Out.U16(0);
    Out.U16(RowHeight);
    Out.End();
    WriteU16Record(Out, WsBool, 0x04C1);

    Out.Record(Header);
    Out.Record(Footer);
    WriteU16Record(Out, HCenter, 0);
    WriteU16Record(Out, VCenter, 0);
    Out.Begin(Setup);
    Out.U16(9);   // A4
    Out.U16(100); // scale
    Out.U16(1);   // first page number
    Out.U16(1);   // fit width
    Out.U16(1);   // fit height
    Out.U16(0x0004); // no printer settings
    Out.U16(600);
    Out.U16(600);
    Out.F64(0.3);
    Out.F64(0.3);
    Out.U16(1);
    Out.End();

    // Measuring records where DefColWidth starts; the real pass throws if anything before it
    // changed length.
    if (Measuring)
        Plan.DefColWidthAt = Out.Position();
    else if (Out.Position() != Plan.DefColWidthAt)
        throw ERk3Exception(QStringLiteral("Excel 形式の書き出しで内部エラーが起きました (列幅の位置)"));
    WriteU16Record(Out, DefColWidth, 8);
    for (int c = 0; c < qMin(columns, MaxColumns - 1); ++c) {
        Out.Begin(ColInfo);
        Out.U16(quint16(c));
        Out.U16(quint16(c));
        // Width in 1/256 of a character: widest text plus 2, kept within 6..80; a widest text of
        // 10 gives 12 × 256 = 3072, and the zeros seen while measuring give 6 × 256.
        Out.U16(quint16(qBound(6, Plan.Widths.empty() ? 0 : Plan.Widths[c] + 2, 80) * 256));
        Out.U16(CellXf);
        Out.U16(0);
        Out.U16(0);
        Out.End();
    }

    Out.Begin(Dimensions);
    Out.U32(0);
    Out.U32(quint32(rows));
    Out.U16(0);
    Out.U16(quint16(columns));
    Out.U16(0);
    Out.End();

    // One block's cells are fetched at a time and the buffer is reused, so the source is read 32
    // rows at a time.
    std::vector<TCell> cells(size_t(RowsPerBlock) * columns);
    std::vector<qint64> firstCellAt;
    for (int b = 0; b < blocks; ++b) {
        const int first = b * RowsPerBlock;
        const int count = qMin(RowsPerBlock, rows - first);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < columns; ++c)
                cells[size_t(r) * columns + c] = CellAt(Plan, first + r, c);

        // All Row records of a block precede its cells; DbCell counts back from here.
        const qint64 rowsAt = Out.Position();
        for (int r = 0; r < count; ++r) {
            // colMic is the first non-empty column and colMac one past the last: cells in columns
            // 2 and 5 give 2 and 6, and an empty row gives 0 and 0.
            int colMic = -1, colMac = 0;
            for (int c = 0; c < columns; ++c) {
                if (cells[size_t(r) * columns + c].Kind != TCellKind::Empty) {
                    if (colMic < 0)
                        colMic = c;
                    colMac = c + 1;
                }
            }
            Out.Begin(Row);
            Out.U16(quint16(first + r));
            Out.U16(quint16(qMax(colMic, 0)));
            Out.U16(quint16(colMac));
            Out.U16(RowHeight);
            Out.U16(0);
            Out.U16(0);
            Out.U16(0x0100); // the reserved byte that must be 1
            Out.U16(CellXf);
            Out.End();
        }

        // One entry per row that has a cell: where its first cell record starts.
        firstCellAt.clear();
        for (int r = 0; r < count; ++r) {
            bool rowStarted = false;
            for (int c = 0; c < columns; ++c) {
                const TCell &cell = cells[size_t(r) * columns + c];
                if (cell.Kind == TCellKind::Empty)
                    continue;
                if (!rowStarted) {
                    firstCellAt.push_back(Out.Position());
                    rowStarted = true;
                }
                if (Measuring)
                    Plan.Widths[c] = qMax(Plan.Widths[c], DisplayWidth(cell) + (first + r == 0 ? 1 : 0));
                WriteCell(Out, first + r, c, cell, first + r == 0 ? HeaderXf : CellXf, Measuring);
            }
        }

        const qint64 dbCellAt = Out.Position();
        if (Measuring)
            Plan.DbCellsAt.push_back(dbCellAt);
        else if (Plan.DbCellsAt[b] != dbCellAt)
            throw ERk3Exception(QStringLiteral("Excel 形式の書き出しで内部エラーが起きました (行ブロックの位置)"));
        Out.Begin(DbCell);
        // First the distance back from this DbCell to the block's first Row record, then each
        // row's first cell relative to the previous one, the first measured from the end of that
        // first Row record.
        Out.U32(quint32(dbCellAt - rowsAt));
        qint64 previous = rowsAt + RowRecordSize;
        for (const qint64 at : firstCellAt) {
            Out.U16(quint16(at - previous));
            previous = at;
        }
        Out.End();
    }

    Out.Begin(Window2);
    // Grid, headers, zeros, outline symbols and a frozen header row; the first sheet is
    // the selected one.
    Out.U16(Sheet == 0 ? 0x07BE : 0x01BE);
    Out.U16(0);
    Out.U16(0);
    Out.U16(0x40);
    Out.U16(0);
    Out.U16(0);
    Out.U16(0);
    Out.U16(0);
    Out.U16(0);
    Out.End();
    Out.Begin(Pane);
    Out.U16(0); // no columns frozen
    Out.U16(1); // the header row frozen
    Out.U16(1); // first row shown below it
    Out.U16(0);
    Out.U8(2); // the lower pane is active
    Out.U8(0);
    Out.End();
    Out.Record(Eof);
}

// gsf_init runs once per process, even if several threads write workbooks.
void InitGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

} // namespace

// A negative row count is taken as 0.
TXlsWriter::TXlsWriter(const QString &SheetName, const QStringList &Header, int RowCount, TCellSource Cells)
    : FSheetName(SheetName), FHeader(Header), FRowCount(qMax(RowCount, 0)), FCells(std::move(Cells))
{
}

// The lambda holds its own copy of Rows; a missing trailing cell becomes a null QVariant, which is
// an empty cell.
TXlsWriter::TXlsWriter(const QString &SheetName, const QStringList &Header, const QList<QVariantList> &Rows)
    : TXlsWriter(SheetName, Header, int(Rows.size()), [Rows](int Row, int Column) {
          const QVariantList &row = Rows[Row];
          return Column < row.size() ? row[Column] : QVariant();
      })
{
}

int TXlsWriter::SheetCount() const
{
    // 0 rows still give one sheet with just the header; 65535 rows give one sheet and 65536 give
    // two.
    return qMax(1, (FRowCount + DataRowsPerSheet - 1) / DataRowsPerSheet);
}

QString TXlsWriter::SheetName(int Index) const
{
    const QString base = CleanSheetName(FSheetName);
    if (Index == 0)
        return CutTo(base, MaxSheetNameLength);
    // Index 1 of "Sales" gives "Sales (2)"; the 4-unit suffix leaves 27 units for the name.
    const QString suffix = QStringLiteral(" (%1)").arg(Index + 1);
    return CutTo(base, MaxSheetNameLength - int(suffix.size())) + suffix;
}

void TXlsWriter::Write(const QString &Path) const
{
    // Both limits are checked before anything is read from the cell source.
    if (FHeader.size() > MaxColumns)
        throw ERk3UserException(CreateFormatted,
                                QStringLiteral("列が多すぎるため Excel 形式で書き出せません (%1 列まで): %2 列"),
                                MaxColumns, FHeader.size());
    const int sheets = SheetCount();
    if (sheets > MaxSheets)
        throw ERk3UserException(CreateFormatted,
                                QStringLiteral("行が多すぎるため Excel 形式で書き出せません: %1 行"), FRowCount);

    std::vector<QString> names;
    for (int s = 0; s < sheets; ++s)
        names.push_back(SheetName(s));
    TWorkbookRecords records(FHeader, FCells, std::move(names));

    // First every sheet is written without keeping it, which gives the shared strings
    // and where each sheet's parts lie; then the workbook is written for real.
    std::vector<TSheetPlan> plans(sheets);
    for (int s = 0; s < sheets; ++s) {
        plans[s].FirstRow = s * DataRowsPerSheet;
        // The last sheet takes the rest: 70000 rows give 65535 and 4465.
        plans[s].DataRows = qMin(DataRowsPerSheet, FRowCount - plans[s].FirstRow);
        TBiffStream counter = TBiffStream::Counting();
        records.WriteSheet(counter, plans[s], s, true);
        plans[s].Size = counter.Position();
    }
    // Kept in memory because its BoundSheet8 fields are patched once its own size is known.
    TBiffStream globals = TBiffStream::Keeping();
    const std::vector<qint64> sheetPositions = records.WriteGlobals(globals);
    // The first sheet starts right after the globals and each next one right after the one before.
    qint64 at = globals.Position();
    for (int s = 0; s < sheets; ++s) {
        globals.PatchU32(sheetPositions[s], quint32(at));
        plans[s].Start = at;
        at += plans[s].Size;
    }
    // BoundSheet8 and Index hold 32-bit offsets.
    if (at > qint64(std::numeric_limits<quint32>::max()))
        throw ERk3UserException(QStringLiteral("表が大きすぎるため Excel 形式で書き出せません。"));

    QSaveFile file(Path);
    // Cleared so that a failure which sets no errno falls back to Qt's error text.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        ThrowWriteError(Path, errno != 0 ? FileErrorText::ForErrno(errno) : file.errorString());
    // gsf writes through a FILE on a duplicate descriptor, which streamCloser closes on every
    // exit, while QSaveFile keeps its own handle for commit.
    const int fd = ::dup(file.handle());
    std::FILE *stream = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!stream) {
        if (fd >= 0)
            ::close(fd);
        ThrowWriteError(Path, FileErrorText::ForErrno(errno));
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> streamCloser(stream, std::fclose);

    InitGsf();
    const QByteArray nativePath = QFile::encodeName(Path);
    TGObject<GsfOutput> sink(gsf_output_stdio_new_FILE(nativePath.constData(), stream, TRUE));
    TGObject<GsfOutfile> container(gsf_outfile_msole_new(sink.get()));
    TGObject<GsfOutput> workbook(gsf_outfile_new_child(container.get(), "Workbook", FALSE));
    if (!sink || !container || !workbook)
        ThrowWriteError(Path, QStringLiteral("複合ファイルを作成できません。"));

    auto put = [&](const char *Data, qsizetype Size) {
        if (!gsf_output_write(workbook.get(), size_t(Size), reinterpret_cast<const guint8 *>(Data)))
            ThrowWriteError(Path, FileErrorText::ForErrno(errno));
    };
    // Globals first, then the sheets in order, so each sheet begins at the Start computed for it.
    put(globals.Kept().constData(), globals.Kept().size());
    for (int s = 0; s < sheets; ++s) {
        TBiffStream out = TBiffStream::Streaming(put);
        records.WriteSheet(out, plans[s], s, false);
        out.Flush();
        if (out.Position() != plans[s].Size)
            throw ERk3Exception(QStringLiteral("Excel 形式の書き出しで内部エラーが起きました (シートの長さ)"));
    }

    // The Workbook child is closed before its container; the sink is closed only if the
    // container's close has not already closed it.
    const bool closed = gsf_output_close(workbook.get()) && gsf_output_close(GSF_OUTPUT(container.get()));
    if (!closed || (!gsf_output_is_closed(sink.get()) && !gsf_output_close(sink.get())))
        ThrowWriteError(Path, FileErrorText::ForErrno(errno));
    // Flushed and synced to disk before commit replaces the file at Path.
    if (std::fflush(stream) != 0 || std::ferror(stream) || ::fsync(fd) != 0)
        ThrowWriteError(Path, FileErrorText::ForErrno(errno));
    if (!file.commit())
        ThrowWriteError(Path, file.errorString());
}
