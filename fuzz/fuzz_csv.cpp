// libFuzzer harness for the delimited text parser, its table and the wizard's paste.
//   fuzz_csv [-max_total_time=N] [CORPUS]
// The first input byte picks the settings, the rest is the text (UTF-8, or raw UTF-16 so
// that lone surrogates reach the parser too).

#include "FuzzInput.h"
#include "errors/ERk3Exception.h"
#include "text/SplitCsvLines.h"
#include "text/TCsv.h"
#include "text/TCsvDataSet.h"
#include "text/TPastedTable.h"

#include <QLoggingCategory>
#include <QString>

namespace {

struct TSettings
{
    QChar Delimiter;
    QChar Quote;
    bool HasHeader;
    bool Blockflg;
};

// Bits 0–1 pick the delimiter, bits 2–3 the quote, bit 4 the header and bit 5 the block flag; bit
// 6 is read by the caller. Byte 37 gives ',' and '\'', no header, block on. The tables also allow
// a quote equal to the delimiter, and a null quote.
TSettings SettingsOf(uint8_t Byte)
{
    static const QChar Delimiters[] = {u'\t', u',', u';', u'"'};
    static const QChar Quotes[] = {u'"', u'\'', QChar(0), u'\t'};
    return {Delimiters[Byte & 3], Quotes[(Byte >> 2) & 3], (Byte & 16) != 0, (Byte & 32) != 0};
}

// A null quote means no quote token and quoting turned off.
void CheckSplit(const QString &Text, const TSettings &Settings)
{
    TCsv Csv;
    Csv.SetTokns(QString(Settings.Delimiter));
    Csv.SetStokns(Settings.Quote.isNull() ? QString() : QString(Settings.Quote));
    Csv.SetStrflg(!Settings.Quote.isNull());
    Csv.SetBlockflg(Settings.Blockflg);
    Csv.SetText(Text);
    Csv.Split();
    // Cutting at single separators loses nothing: the items joined again are the line.
    if (!Settings.Blockflg)
        FUZZ_CHECK(Csv.items().join(Settings.Delimiter) == Text);
    // Even with blocks of separators merged, the items together never hold more characters than
    // the text.
    qsizetype Total = 0;
    for (const QString &Item : Csv.items())
        Total += Item.size();
    FUZZ_CHECK(Total <= Text.size());
    // The quote clean-ups are only run to see that they survive the input; their results are not
    // checked.
    Csv.StripQuotes();
    Csv.UndoubleQuotes();
}

void CheckLines(const QString &Text, const TSettings &Settings)
{
    // With no quote a line may never keep a CR or LF, and empty text must give no lines while any
    // other text gives at least one.
    const QStringList Lines = SplitCsvLines(Text, Settings.Quote);
    qsizetype Total = 0;
    for (const QString &Line : Lines) {
        Total += Line.size();
        if (Settings.Quote.isNull())
            FUZZ_CHECK(!Line.contains(u'\r') && !Line.contains(u'\n'));
    }
    FUZZ_CHECK(Total <= Text.size());
    FUZZ_CHECK(Text.isEmpty() == Lines.isEmpty());
}

void CheckTable(const QString &Text, const TSettings &Settings)
{
    TCsvDataSet Table;
    Table.SetDelimiter(Settings.Delimiter);
    Table.SetQuoteChar(Settings.Quote);
    Table.SetHasHeader(Settings.HasHeader);
    // A load that throws must leave the table with no fields and no records.
    try {
        Table.LoadFromText(Text);
    } catch (const ERk3Exception &) {
        FUZZ_CHECK(Table.FieldCount() == 0 && Table.RecordCount() == 0);
        return;
    }
    FUZZ_CHECK(Table.FieldCount() > 0);
    for (qsizetype Field = 0; Field < Table.FieldCount(); ++Field) {
        FUZZ_CHECK(!Table.FieldNames()[Field].isEmpty());
        // FindField returning each name's own position means the field names are all distinct.
        FUZZ_CHECK(Table.FindField(Table.FieldNames()[Field]) == Field);
    }
    for (qsizetype Record = 0; Record < Table.RecordCount(); ++Record) {
        for (qsizetype Field = 0; Field < Table.FieldCount(); ++Field)
            FUZZ_CHECK(Table.Value(Record, Field).size() <= TCsvDataSet::FieldSize);
    }
}

// Pasted text ignores the settings; it is either accepted, with a message that is empty or starts
// with a line break, or rejected with that single exception message.
void CheckPaste(const QString &Text)
{
    try {
        const TPastedTable Table(Text);
        const QString Message = Table.CheckPastedColumns();
        FUZZ_CHECK(Message.isEmpty() || Message.startsWith(u'\n'));
        for (qsizetype Record = 0; Record < Table.RecordCount(); ++Record) {
            (void)Table.LineNo(Record);
            // Fields are read from 1 to FieldColumnCount, every record, to see that each is
            // readable.
            for (int Index = 1; Index <= TPastedTable::FieldColumnCount; ++Index)
                (void)Table.Field(Record, Index);
        }
    } catch (const ERk3Exception &Error) {
        FUZZ_CHECK(Error.Message() == QStringLiteral("タブ区切り形式のテキストを取り込んで下さい"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Every failed load logs; the log would only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("dorn=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // An empty input has no settings byte, so there is nothing to run.
    if (Size == 0)
        return 0;
    const TSettings Settings = SettingsOf(Data[0]);
    // The settings byte is skipped; with UTF-16, FuzzText drops an odd last byte.
    const QString Text = FuzzText(Data + 1, Size - 1, (Data[0] & 64) != 0);
    CheckSplit(Text, Settings);
    CheckLines(Text, Settings);
    CheckTable(Text, Settings);
    CheckPaste(Text);
    return 0;
}
