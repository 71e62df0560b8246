#pragma once

#include <QStringView>

// Characters of delimited text, a surrogate pair taken whole, so a separator or quote set
// never matches half of a character outside the basic plane.

// The character that starts at Pos.
inline QStringView CsvCharAt(QStringView Text, qsizetype Pos)
{
    const bool Pair = Text[Pos].isHighSurrogate() && Pos + 1 < Text.size()
                      && Text[Pos + 1].isLowSurrogate();
    return Text.mid(Pos, Pair ? 2 : 1);
}

// The character that ends Text, which is not empty.
inline QStringView CsvLastChar(QStringView Text)
{
    const qsizetype Last = Text.size() - 1;
    const bool Pair = Last > 0 && Text[Last].isLowSurrogate() && Text[Last - 1].isHighSurrogate();
    return Pair ? Text.last(2) : Text.last(1);
}

// Whether Char is one of the characters of Set.
inline bool CsvIsOneOf(QStringView Char, QStringView Set)
{
    for (qsizetype Pos = 0; Pos < Set.size();) {
        const QStringView Member = CsvCharAt(Set, Pos);
        if (Member == Char)
            return true;
        Pos += Member.size();
    }
    return false;
}
