#include "TRowTextWriter.h"

#include "NameSplit.h"
#include "Utf8Text.h"

#include <charconv>
#include <cstring>

namespace {

// The cut widths of the columns that have one (see TFileTable).
constexpr int LevelWidth = 200;
constexpr int NameWidth = 250;
constexpr int ExtWidth = 40;
constexpr int FolderNameWidth = 512;

const QByteArray FolderExtText = QStringLiteral("フォルダ").toUtf8();

char *put(char *out, const char *text, qsizetype length)
{
    std::memcpy(out, text, size_t(length));
    return out + length;
}

char *put(char *out, QByteArrayView text)
{
    return put(out, text.data(), text.size());
}

// Writes the text cut to `width` characters.
char *putCut(char *out, QByteArrayView text, int width)
{
    return put(out, text.data(), Utf8Text::widthLength(text.data(), text.size(), width));
}

char *putNumber(char *out, qint64 value)
{
    return std::to_chars(out, out + 24, value).ptr;
}

QByteArray withSeparator(const QByteArray &folder)
{
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

// The five name fields, each followed by a tab: the text cut at "_" as NameSplit cuts it,
// in one pass.
char *putFields(char *out, QByteArrayView text)
{
    constexpr int Limit = NameSplit::NameLimit;
    qsizetype start = 0;
    for (int column = 0; column < Limit; ++column) {
        if (start < text.size()) {
            qsizetype end;
            if (column < Limit - 1) {
                end = text.indexOf('_', start);
                if (end < 0)
                    end = text.size();
            } else {
                end = text.size() - (text.back() == '_' ? 1 : 0); // one "_" at the end opens no part
            }
            out = putCut(out, text.sliced(start, end - start), NameWidth);
            start = end + 1;
        } else {
            start = text.size() + 1; // no further parts
        }
        *out++ = '\t';
    }
    return out;
}

} // namespace

void TRowTextWriter::useFolder(quint32 index)
{
    m_folder = index;
    m_haveFolder = true;
    const TFileTable::Folder &folder = m_table.folder(int(index));
    m_levels.clear();
    for (int level = 0; level < NameSplit::LevelLimit; ++level) {
        const qsizetype from = m_levels.size();
        NameSplit::appendColumn(folder.Rel, NameSplit::Kind::Level, level, m_levels);
        Utf8Text::cutToWidth(m_levels, from, LevelWidth);
        m_levels.append('\t');
    }
    m_folderName = folder.Rel;
    Utf8Text::cutToWidth(m_folderName, 0, FolderNameWidth);
    m_lowerPath = withSeparator(folder.LowerPath);
    m_exactPath = withSeparator(folder.ExactPath);
}

void TRowTextWriter::appendRow(int row, QByteArray &out)
{
    const TFileTable::Row &r = m_table.row(row);
    if (!m_haveFolder || r.FolderIndex != m_folder)
        useFolder(r.FolderIndex);
    const QByteArrayView name = m_table.name(row);
    // Room for every cell: a lower-cased text takes at most three times its bytes.
    const qsizetype room = m_levels.size() + m_folderName.size() + m_lowerPath.size()
                           + m_exactPath.size() + 16 * name.size() + 256;
    const qsizetype at = out.size();
    out.resize(at + room);
    char *end = writeRow(r, name, out.data() + at);
    out.truncate(end - out.constData());
}

char *TRowTextWriter::writeRow(const TFileTable::Row &r, QByteArrayView name, char *out)
{
    const bool walkFolder = r.Flags & TFileTable::FlagWalkFolder;
    const bool isFolder = r.Flags & TFileTable::FlagIsFolder;

    out = put(out, m_levels);

    // The lower-cased name: the whole of PathName's tail, and the shown name of a
    // folder of the walk. It is written at its place in PathName later on; here it is
    // kept in a scratch area past the end of the row's room.
    char lowered[3 * 4096];
    char *loweredEnd = name.size() <= 4096 ? Utf8Text::writeLower(name, lowered) : nullptr;
    QByteArray longLowered;
    if (!loweredEnd) { // a made-up name longer than any file system allows
        longLowered = Utf8Text::lower(name);
    }
    const QByteArrayView lower = loweredEnd ? QByteArrayView(lowered, loweredEnd - lowered)
                                            : QByteArrayView(longLowered);

    // FileName, FileExt, Field1-5
    if (walkFolder) {
        out = putCut(out, lower, NameWidth);
        *out++ = '\t';
        out = put(out, FolderExtText);
        *out++ = '\t';
        out = putFields(out, lower);
    } else {
        out = putCut(out, name, NameWidth);
        *out++ = '\t';
        const qsizetype dot = name.lastIndexOf('.');
        if (dot >= 0) {
            char *ext = out;
            out = Utf8Text::writeLower(name.sliced(dot + 1), out);
            out = ext + Utf8Text::widthLength(ext, out - ext, ExtWidth);
        }
        *out++ = '\t';
        out = putFields(out, dot < 0 ? name : name.first(dot));
    }

    // CreateDT, UpdateDT
    if (r.Flags & TFileTable::FlagHasCreate)
        out = m_times.writeText(r.CreateTime, out);
    *out++ = '\t';
    if (r.Flags & TFileTable::FlagHasUpdate)
        out = m_times.writeText(r.UpdateTime, out);
    *out++ = '\t';

    // PathName
    out = put(out, m_lowerPath);
    out = put(out, lower);
    *out++ = '\t';

    // IsFolder, FileSize, FileSizeKB, ContentType (never written)
    out = isFolder ? put(out, "true", 4) : put(out, "false", 5);
    *out++ = '\t';
    if (r.Flags & TFileTable::FlagHasSize)
        out = putNumber(out, r.Size);
    *out++ = '\t';
    if ((r.Flags & TFileTable::FlagHasSize) && !isFolder)
        out = putNumber(out, TFileTable::SizeToKB(r.Size));
    *out++ = '\t';
    *out++ = '\t';

    // FolderName, ExactPath
    out = put(out, m_folderName);
    *out++ = '\t';
    out = put(out, m_exactPath);
    out = put(out, name);
    *out++ = '\n';
    return out;
}
