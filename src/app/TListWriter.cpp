#include "TListWriter.h"

#include "filelist/TFileTable.h"

#include <QByteArray>

namespace {

bool needsEscape(char c)
{
    return c == '\\' || c == '\t' || c == '\r' || c == '\n';
}

// Escapes the bytes of `line` from `from` on, in place.
void escapeFrom(QByteArray &line, qsizetype from)
{
    qsizetype first = from;
    while (first < line.size() && !needsEscape(line[first]))
        ++first;
    if (first == line.size())
        return;
    const QByteArray tail = line.sliced(first);
    line.truncate(first);
    for (const char c : tail) {
        switch (c) {
        case '\\': line.append("\\\\"); break;
        case '\t': line.append("\\t"); break;
        case '\r': line.append("\\r"); break;
        case '\n': line.append("\\n"); break;
        default: line.append(c);
        }
    }
}

} // namespace

bool TListWriter::Write(const TFileTable &table, std::FILE *out)
{
    QByteArray buffer;
    buffer.reserve(1 << 20);
    auto flush = [&] {
        const bool ok = std::fwrite(buffer.constData(), 1, buffer.size(), out) == size_t(buffer.size());
        buffer.clear();
        return ok;
    };

    for (int column = 0; column < TFileTable::ColumnCount; ++column) {
        if (column > 0)
            buffer.append('\t');
        buffer.append(TFileTable::columnName(column).toLatin1());
    }
    buffer.append('\n');

    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < TFileTable::ColumnCount; ++column) {
            if (column > 0)
                buffer.append('\t');
            const qsizetype from = buffer.size();
            table.appendText(row, column, buffer);
            escapeFrom(buffer, from);
        }
        buffer.append('\n');
        if (buffer.size() > (1 << 20) - 4096 && !flush())
            return false;
    }
    return flush() && std::fflush(out) == 0;
}
