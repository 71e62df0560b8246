#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The two cuts that give a row its level columns (the folder path below the start
// folder, cut at "/" and "_") and its name fields (the base name, cut at "_").
//
// Parts are cut like lines: a separator at the very end opens no part, one at the start
// or two in a row give empty parts, and an empty text gives none. Part i below the limit
// goes to column i; the last column also takes every further part, joined by "_".
// The texts are UTF-8: "_" and "/" never occur inside a multi-byte character.
namespace NameSplit {

enum class Kind { Level, Name };

constexpr int LevelLimit = 9;
constexpr int NameLimit = 5;

constexpr int limitOf(Kind kind) { return kind == Kind::Level ? LevelLimit : NameLimit; }

// The highest column index that the text fills with a non-empty part; -1 if none.
int maxPartIndex(QByteArrayView text, Kind kind);

// Appends the text of column `column` (0-based) to `out`.
void appendColumn(QByteArrayView text, Kind kind, int column, QByteArray &out);

// Where the text of column `column` lies in `text`: false when it is not a part of it as
// it stands (the last level column joins its parts with "_" in place of "/").
bool columnSpan(QByteArrayView text, Kind kind, int column, qsizetype &start, qsizetype &length);

} // namespace NameSplit
