/*
 * Fills a table from delimited text. The first line fixes the field names and their count, and
 * each line after it is cut into a record by the shared TCsv parser. Any exception during a load
 * clears the names and records before it is passed on.
 */
#include "text/TCsvDataSet.h"

#include "errors/ERk3UserException.h"
#include "text/SplitCsvLines.h"

namespace {

[[noreturn]] void ThrowNoFields()
{
    throw ERk3UserException(CreateFormatted, QStringLiteral("フィールドが定義されていません"));
}

} // namespace

TCsvDataSet::TCsvDataSet()
{
    ApplySeparators();
}

void TCsvDataSet::SetDelimiter(QChar Value)
{
    FDelimiter = Value;
    ApplySeparators();
}

void TCsvDataSet::SetQuoteChar(QChar Value)
{
    FQuoteChar = Value;
    ApplySeparators();
}

void TCsvDataSet::ApplySeparators()
{
    FCSVCtrl.SetTokns(QString(FDelimiter));
    // A null quote character gives an empty quote set and turns quote protection off, so quotes
    // become plain text.
    FCSVCtrl.SetStokns(FQuoteChar.isNull() ? QString() : QString(FQuoteChar));
    FCSVCtrl.SetStrflg(!FQuoteChar.isNull());
}

void TCsvDataSet::LoadFromText(const QString &Text)
{
    LoadFromLines(SplitCsvLines(Text, FQuoteChar));
}

void TCsvDataSet::LoadFromLines(const QStringList &Lines)
{
    // The table's own settings at the time of the load, whatever was done to the parser
    // since they were set.
    ApplySeparators();
    try {
        if (Lines.isEmpty())
            throw ERk3UserException(CreateFormatted, QStringLiteral("取り込むテキストに行がありません"));
        // The first line sets the number of columns even when it is data.
        DefineFields(Lines.first());
        if (FieldCount() == 0)
            ThrowNoFields();
        // With a header, the first line is not read as data. Without one, that line was read only
        // for the column count and is also the first record.
        for (qsizetype Line = FHasHeader ? 1 : 0; Line < Lines.size(); ++Line)
            AppendLine(Lines[Line]);
    } catch (...) {
        Clear();
        throw;
    }
}

void TCsvDataSet::DefineFields(const QString &Line)
{
    FCSVCtrl.SetText(Line);
    FCSVCtrl.Split();
    FCSVCtrl.StripQuotes();

    QStringList Names;
    QHash<QString, qsizetype> ByFoldedName;
    const QStringList &Items = FCSVCtrl.items();
    for (qsizetype Column = 0; Column < Items.size(); ++Column) {
        // An empty header item, or any column when there is no header, gets a numbered name:
        // column 3 becomes フィールド3.
        QString Name = FHasHeader ? Items[Column] : QString();
        if (Name.isEmpty())
            Name = QStringLiteral("フィールド") + QString::number(Column + 1);
        // Names are compared case-folded, so "Name" and "NAME" clash and the load fails.
        const QString Folded = Name.toCaseFolded();
        if (ByFoldedName.contains(Folded))
            throw ERk3UserException(CreateFormatted, QStringLiteral("フィールド名「%1」が重複しています"),
                                    Name);
        ByFoldedName.insert(Folded, Column);
        Names.append(Name);
    }
    // Fields and records are replaced only after every name passed, so a duplicate name leaves the
    // old definition in place.
    FRecords.clear();
    FFieldNames = Names;
    FFieldByFoldedName = ByFoldedName;
}

void TCsvDataSet::AppendLine(const QString &Line)
{
    if (FieldCount() == 0)
        ThrowNoFields();
    FCSVCtrl.SetText(Line);
    FCSVCtrl.Split();
    FCSVCtrl.StripQuotes();
    FCSVCtrl.UndoubleQuotes();

    // Extra items are dropped; a short line keeps fewer cells, and Value reads the missing ones as
    // empty.
    const QStringList Cells = FCSVCtrl.items().mid(0, FieldCount());
    for (qsizetype Field = 0; Field < Cells.size(); ++Field) {
        if (Cells[Field].size() > FieldSize)
            throw ERk3UserException(CreateFormatted,
                                    QStringLiteral("%1件目の「%2」の値が長すぎます（%3文字まで）"),
                                    RecordCount() + 1, FFieldNames[Field], FieldSize);
    }
    FRecords.append(Cells);
}

void TCsvDataSet::Clear()
{
    FFieldNames.clear();
    FFieldByFoldedName.clear();
    FRecords.clear();
}

qsizetype TCsvDataSet::FindField(const QString &Name) const
{
    return FFieldByFoldedName.value(Name.toCaseFolded(), -1);
}

QString TCsvDataSet::Value(qsizetype Record, qsizetype Field) const
{
    const QStringList &Cells = FRecords.at(Record);
    return Field < Cells.size() ? Cells[Field] : QString();
}
