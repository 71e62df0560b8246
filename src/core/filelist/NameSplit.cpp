/*
 * Cuts a text into columns at "_", and also at "/" for level columns. maxPartIndex walks the parts
 * up to the column limit, columnSpan finds one column's bytes in place, and appendColumn copies
 * them, putting "_" for "/" when the last level column spans several folders.
 */
#include "NameSplit.h"

#include <algorithm>

namespace NameSplit {

namespace {

bool isSeparator(char c, Kind kind)
{
    return c == '_' || (kind == Kind::Level && c == '/');
}

qsizetype nextSeparator(QByteArrayView text, qsizetype from, Kind kind)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (isSeparator(text[i], kind))
            return i;
    }
    return text.size();
}

} // namespace

int maxPartIndex(QByteArrayView text, Kind kind)
{
    const int limit = limitOf(kind);
    int best = -1;
    qsizetype start = 0;
    // For "a__b" as a name, part 0 "a" sets best to 0, part 1 is empty and leaves it, and part 2
    // "b" sets it to 2; stopping at the limit keeps the result below it.
    for (int index = 0; index < limit && start < text.size(); ++index) {
        const qsizetype end = nextSeparator(text, start, kind);
        if (end > start)
            best = index;
        start = end + 1;
    }
    return best;
}

bool columnSpan(QByteArrayView text, Kind kind, int column, qsizetype &start, qsizetype &length)
{
    const int limit = limitOf(kind);
    start = 0;
    length = 0;
    for (int index = 0; index < column; ++index) {
        const qsizetype end = nextSeparator(text, start, kind);
        if (end >= text.size()) { // fewer parts than columns
            start = 0;
            return true;
        }
        start = end + 1;
    }
    if (start >= text.size()) { // a separator at the very end opens no part
        start = 0;
        return true;
    }
    if (column < limit - 1) {
        length = nextSeparator(text, start, kind) - start;
        return true;
    }
    // The last column takes the tail; one separator at the very end is not a part.
    qsizetype end = text.size();
    // start is below the size here, so the text is not empty. For the level text
    // "a/b/c/d/e/f/g/h/i/j", column 8 is "i/j", and the false result makes appendColumn write
    // "i_j".
    if (isSeparator(text[end - 1], kind))
        --end;
    length = end - start;
    return kind != Kind::Level || !text.sliced(start, length).contains('/');
}

void appendColumn(QByteArrayView text, Kind kind, int column, QByteArray &out)
{
    qsizetype start = 0;
    qsizetype length = 0;
    const bool asItStands = columnSpan(text, kind, column, start, length);
    const qsizetype at = out.size();
    out.append(text.sliced(start, length));
    // Only the bytes just appended are changed, not what out held before.
    if (!asItStands)
        std::replace(out.begin() + at, out.end(), '/', '_');
}

} // namespace NameSplit
