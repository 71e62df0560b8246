#include "TListWriter.h"

#include "filelist/TFileTable.h"
#include "filelist/TRowTextWriter.h"

#include <QByteArray>

#include <algorithm>

namespace {

bool needsEscape(char c)
{
    return c == '\\' || c == '\t' || c == '\r' || c == '\n';
}

bool anyNeedsEscape(QByteArrayView text)
{
    // Branch-free, so that the compiler checks many bytes at a time.
    bool any = false;
    for (const char c : text)
        any |= needsEscape(c);
    return any;
}

// Escapes the bytes of `line` from `from` on, in place.
void escapeFrom(QByteArray &line, qsizetype from)
{
    const char *data = line.constData();
    qsizetype first = from;
    while (first < line.size() && !needsEscape(data[first]))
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

    // Rows come folder by folder: the texts that derive from the folder are made once.
    // Every other text derives from the folder's path and the row's name, so a row whose
    // folder and name need no escape has nothing to escape, and goes out in one piece.
    TRowTextWriter rowWriter(table);
    quint32 cachedFolder = 0;
    bool folderNeedsEscape = false;
    QByteArray folderTexts[TFileTable::ColumnCount];
    for (int row = 0; row < table.rowCount(); ++row) {
        const quint32 folder = table.row(row).FolderIndex;
        const bool cached = row > 0 && folder == cachedFolder;
        if (!cached) {
            cachedFolder = folder;
            folderNeedsEscape = anyNeedsEscape(table.folder(int(folder)).ExactPath);
            for (QByteArray &text : folderTexts)
                text.clear();
        }
        if (!folderNeedsEscape && !anyNeedsEscape(table.name(row))) {
            rowWriter.appendRow(row, buffer);
        } else {
            for (int column = 0; column < TFileTable::ColumnCount; ++column) {
                if (column > 0)
                    buffer.append('\t');
                if (!TFileTable::derivesFromFolder(column)) {
                    const qsizetype from = buffer.size();
                    table.appendText(row, column, buffer);
                    escapeFrom(buffer, from);
                    continue;
                }
                QByteArray &text = folderTexts[column];
                if (text.isEmpty()) {
                    table.appendText(row, column, text);
                    escapeFrom(text, 0);
                }
                buffer.append(text);
            }
            buffer.append('\n');
        }
        if (buffer.size() > (1 << 20) - 4096 && !flush())
            return false;
    }
    return flush() && std::fflush(out) == 0;
}
