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
    for (int index = 0; index < limit && start < text.size(); ++index) {
        const qsizetype end = nextSeparator(text, start, kind);
        if (end > start)
            best = index;
        start = end + 1;
    }
    return best;
}

void appendColumn(QByteArrayView text, Kind kind, int column, QByteArray &out)
{
    const int limit = limitOf(kind);
    qsizetype start = 0;
    for (int index = 0; index < column; ++index) {
        const qsizetype end = nextSeparator(text, start, kind);
        if (end >= text.size())
            return; // fewer parts than columns
        start = end + 1;
    }
    if (start >= text.size())
        return; // a separator at the very end opens no part

    if (column < limit - 1) {
        out.append(text.sliced(start, nextSeparator(text, start, kind) - start));
        return;
    }
    // The last column takes the tail; one separator at the very end is not a part.
    qsizetype end = text.size();
    if (isSeparator(text[end - 1], kind))
        --end;
    const qsizetype at = out.size();
    out.append(text.sliced(start, end - start));
    if (kind == Kind::Level)
        std::replace(out.begin() + at, out.end(), '/', '_');
}

} // namespace NameSplit
