/*
 * Cuts text into lines in one pass, flipping a quote flag at every quote character, so line ends
 * between quotes stay inside the line.
 */
#include "text/SplitCsvLines.h"

QStringList SplitCsvLines(QStringView Text, QChar QuoteChar)
{
    QStringList Lines;
    const bool Quoting = !QuoteChar.isNull();
    const qsizetype Length = Text.size();
    qsizetype Pos = 0;
    while (Pos < Length) {
        const qsizetype Start = Pos;
        bool Inside = false;
        for (; Pos < Length; ++Pos) {
            const QChar Char = Text[Pos];
            if (Quoting && Char == QuoteChar)
                Inside = !Inside;
            else if (!Inside && (Char == u'\r' || Char == u'\n'))
                break;
        }
        Lines.append(Text.sliced(Start, Pos - Start).toString());
        // CR and LF are each skipped at most once, so CR LF is one line end and "a\r\n" yields
        // only "a".
        if (Pos < Length && Text[Pos] == u'\r')
            ++Pos;
        if (Pos < Length && Text[Pos] == u'\n')
            ++Pos;
    }
    return Lines;
}
