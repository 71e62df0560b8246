#pragma once

#include "text/TCsvDataSet.h"

#include <QString>

#include <array>
#include <optional>

// A table pasted into the rename wizard: tab-separated text, cells quoted with the double
// quote, the first line naming the columns, as a spreadsheet copies a range of cells. Its
// records are matched to the wizard's rows by the "#" column.
class TPastedTable
{
public:
    static constexpr int FieldColumnCount = 5;

    // Column captions, as the wizard's grid and its spreadsheet export name them.
    static QString LineNoCaption();
    static QString FileNameCaption();
    // "【1】" … "【5】"; Index counts from 1.
    static QString FieldCaption(int Index);

    // What the wizard shows, instead of loading, for empty clipboard text.
    static QString EmptyTextMessage();

    // Loads Text; any failure raises ERk3UserException
    // "タブ区切り形式のテキストを取り込んで下さい" through RaiseError.
    explicit TPastedTable(const QString &Text);

    // Empty when every required column is there; else an empty first line, then one line
    // per missing column, in the order "#", "ファイル名", "【1】" … "【5】".
    QString CheckPastedColumns() const;

    qsizetype RecordCount() const { return FTable.RecordCount(); }
    // The record's "#" as a whole number; none when that cell is empty or not a whole
    // number, so the record names no row.
    std::optional<int> LineNo(qsizetype Record) const;
    // The record's "【Index】" cell, as it stands.
    QString Field(qsizetype Record, int Index) const;

    const TCsvDataSet &Table() const { return FTable; }

private:
    QString Cell(qsizetype Record, qsizetype Field) const;

    TCsvDataSet FTable;
    qsizetype FLineNoField = -1;
    std::array<qsizetype, FieldColumnCount> FFieldFields{};
};
