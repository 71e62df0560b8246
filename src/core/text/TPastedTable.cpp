/*
 * Reads a range copied from a spreadsheet, given as tab-separated text with a caption line, into a
 * TCsvDataSet. The constructor then finds the "#" column and the five numbered field columns by
 * caption, once. CheckPastedColumns reports which required captions are absent. LineNo and Field
 * read cells through the stored column indexes, so a missing column gives an empty cell rather
 * than an error.
 */
#include "text/TPastedTable.h"

#include "errors/ERk3UserException.h"
#include "errors/RaiseError.h"

QString TPastedTable::LineNoCaption()
{
    return QStringLiteral("#");
}

QString TPastedTable::FileNameCaption()
{
    return QStringLiteral("ファイル名");
}

QString TPastedTable::FieldCaption(int Index)
{
    return QStringLiteral("【%1】").arg(Index);
}

QString TPastedTable::EmptyTextMessage()
{
    return QStringLiteral("クリップボードが空です!");
}

TPastedTable::TPastedTable(const QString &Text)
{
    // The delimiter, quote and header settings must be set before LoadFromText, since they decide
    // how the text is split.
    FTable.SetDelimiter(u'\t');
    FTable.SetQuoteChar(u'"');
    FTable.SetHasHeader(true);
    try {
        FTable.LoadFromText(Text);
    } catch (...) {
        // The parser's own reasons mean nothing to someone who copied cells.
        RaiseError(ERk3ExceptionClass::Of<ERk3UserException>(),
                   QStringLiteral("タブ区切り形式のテキストを取り込んで下さい"));
    }
    // A negative index for an absent caption is stored as it is; Cell turns it into an empty
    // string.
    FLineNoField = FTable.FindField(LineNoCaption());
    for (int Index = 1; Index <= FieldColumnCount; ++Index)
        FFieldFields[Index - 1] = FTable.FindField(FieldCaption(Index));
}

QString TPastedTable::CheckPastedColumns() const
{
    struct TRequired
    {
        QString Caption;
        QString Message;
    };
    QList<TRequired> Required{
        {LineNoCaption(), QStringLiteral("列番号「#」列を、クリップボード範囲に含めて下さい")},
        {FileNameCaption(), QStringLiteral("「ファイル名」列を、クリップボード範囲に含めて下さい")},
    };
    for (int Index = 1; Index <= FieldColumnCount; ++Index)
        Required.append({FieldCaption(Index),
                         QStringLiteral("%1の列を、クリップボード範囲に含めて下さい").arg(FieldCaption(Index))});

    QString Message;
    for (const TRequired &Column : Required) {
        if (FTable.FindField(Column.Caption) < 0)
            Message += u'\n' + Column.Message;
    }
    return Message;
}

std::optional<int> TPastedTable::LineNo(qsizetype Record) const
{
    bool Ok = false;
    // toInt fails on empty text, so an absent column or an empty cell gives nullopt.
    const int Value = Cell(Record, FLineNoField).toInt(&Ok);
    return Ok ? std::optional<int>(Value) : std::nullopt;
}

QString TPastedTable::Field(qsizetype Record, int Index) const
{
    return Cell(Record, FFieldFields.at(Index - 1));
}

QString TPastedTable::Cell(qsizetype Record, qsizetype Field) const
{
    return Field < 0 ? QString() : FTable.Value(Record, Field);
}
