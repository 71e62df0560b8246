#include "TListWriter.h"

#include "filelist/TFileTable.h"

namespace {

constexpr qsizetype BufferSize = 1 << 20;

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

TListWriter::TListWriter(const TFileTable &table, std::FILE *out)
    : m_table(table), m_out(out), m_rowWriter(table)
{
    m_buffer.reserve(BufferSize + 64 * 1024);
}

bool TListWriter::flush()
{
    if (!m_failed && !m_buffer.isEmpty())
        m_failed = std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_out) != size_t(m_buffer.size());
    m_buffer.clear();
    return !m_failed;
}

bool TListWriter::WriteHeader()
{
    for (int column = 0; column < TFileTable::ColumnCount; ++column) {
        if (column > 0)
            m_buffer.append('\t');
        m_buffer.append(TFileTable::columnName(column).toLatin1());
    }
    m_buffer.append('\n');
    return !m_failed;
}

void TListWriter::writeEscapedRow(int row)
{
    for (int column = 0; column < TFileTable::ColumnCount; ++column) {
        if (column > 0)
            m_buffer.append('\t');
        if (!TFileTable::derivesFromFolder(column)) {
            const qsizetype from = m_buffer.size();
            m_table.appendText(row, column, m_buffer);
            escapeFrom(m_buffer, from);
            continue;
        }
        QByteArray &text = m_folderTexts[column];
        if (text.isEmpty()) {
            m_table.appendText(row, column, text);
            escapeFrom(text, 0);
        }
        m_buffer.append(text);
    }
    m_buffer.append('\n');
}

bool TListWriter::WriteNewRows()
{
    // Rows come folder by folder: the texts that derive from the folder are made once.
    // Every other text derives from the folder's path and the row's name, so a row whose
    // folder and name need no escape has nothing to escape, and goes out in one piece.
    for (; m_written < m_table.rowCount(); ++m_written) {
        const int row = m_written;
        const quint32 folder = m_table.folderIndex(row);
        if (qint64(folder) != m_folder) {
            m_folder = folder;
            m_folderNeedsEscape = anyNeedsEscape(m_table.folder(int(folder)).ExactPath);
            for (QByteArray &text : m_folderTexts)
                text.clear();
        }
        if (!m_folderNeedsEscape && !anyNeedsEscape(m_table.name(row)))
            m_rowWriter.appendRow(row, m_buffer);
        else
            writeEscapedRow(row);
        if (m_buffer.size() >= BufferSize && !flush())
            return false;
    }
    return !m_failed;
}

bool TListWriter::Finish()
{
    return flush() && std::fflush(m_out) == 0;
}
