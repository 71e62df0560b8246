/*
 * Keeps walk results compactly and renders each column when it is read. addFolder packs a folder's
 * three texts into one pool entry and returns the index that rows refer to, so a folder is added
 * before its rows. appendRow packs a row into 65536-row blocks, moving numbers that 32 bits do not
 * hold into per-field side lists. value and appendText decode a row through row() and derive the
 * column's text from its folder and name, cut to the column's display width.
 */
#include "TFileTable.h"

#include "NameSplit.h"
#include "QorUtil.h"
#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Indexed by Column, so the names follow the enum's order.
const char *const ColumnNames[TFileTable::ColumnCount] = {
    "Folder1", "Folder2", "Folder3", "Folder4", "Folder5", "Folder6", "Folder7", "Folder8",
    "Folder9", "FileName", "FileExt", "Field1", "Field2", "Field3", "Field4", "Field5",
    "CreateDT", "UpdateDT", "PathName", "IsFolder", "FileSize", "FileSizeKB", "ContentType",
    "FolderName", "ExactPath",
};

// Display widths in characters; longer values are cut. Paths have none.
int widthOf(int column)
{
    // Folder1 to Folder9 open the enum, so one comparison covers them.
    if (column <= TFileTable::Folder9)
        return 200;
    if (column >= TFileTable::Field1 && column <= TFileTable::Field5)
        return 250;
    switch (column) {
    case TFileTable::FileName: return 250;
    case TFileTable::FileExt: return 40;
    case TFileTable::ContentType: return 100;
    case TFileTable::FolderName: return 512;
    default: return std::numeric_limits<int>::max();
    }
}

const QByteArray FolderExtText = QStringLiteral("フォルダ").toUtf8();

// The extension: from the last "." of the name, without the dot; empty if none.
QByteArrayView extensionOf(QByteArrayView name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // "a.tar.gz" gives "gz", ".profile" gives "profile" and "a." gives an empty extension.
    return dot < 0 ? QByteArrayView() : name.sliced(dot + 1);
}

QByteArrayView baseOf(QByteArrayView name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // The name before its last dot, dot excluded; ".profile" gives an empty base.
    return dot < 0 ? name : name.first(dot);
}

void appendNumber(qint64 value, QByteArray &out)
{
    char text[24];
    // 24 bytes hold any qint64 in decimal, sign included, so the conversion does not run out of
    // room.
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr - text);
}

void appendSeparated(const QByteArray &folder, QByteArrayView name, QByteArray &out)
{
    out.append(folder);
    // A "/" goes between only when needed: "/" and "a" give "/a", an empty folder gives "a", and
    // "x" with an empty name gives "x/".
    if (!folder.isEmpty() && !folder.endsWith('/'))
        out.append('/');
    out.append(name);
}

} // namespace

bool TFileTable::derivesFromFolder(int column)
{
    return column <= Folder9 || column == FolderName;
}

QString TFileTable::columnName(int column)
{
    return QString::fromLatin1(ColumnNames[column]);
}

qint32 TFileTable::SizeToKB(qint64 size)
{
    // Any file that is not empty but under 1 KiB shows 1; 1500 bytes show 1 and 2048 show 2.
    if (size > 0 && size < 1024)
        return 1;
    // Below 2^53 bytes the quotient in double is exact: integers give the same, faster.
    constexpr qint64 exactInDouble = qint64(1) << 53;
    if (size >= 0 && size < exactInDouble)
        return qint32(std::min(size / 1024, qint64(std::numeric_limits<qint32>::max())));
    const double kb = std::trunc(double(size) / 1024.0);
    // A 32-bit column: sizes of 2 TiB and more show its largest value.
    return kb >= double(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                            : qint32(kb);
}

void TFileTable::clear()
{
    // Give the memory back: a new listing may be much smaller than the last.
    std::vector<std::unique_ptr<Stored[]>>().swap(m_blocks);
    m_rowCount = 0;
    for (auto &aside : m_aside)
        std::vector<std::pair<int, qint64>>().swap(aside);
    std::vector<StoredFolder>().swap(m_folders);
    m_folderTexts.clear();
    m_names.clear();
}

int TFileTable::addFolder(const Folder &folder)
{
    // The folder index shares 32 bits with five flag bits, so at most 2^27 folders.
    if (m_folders.size() >= (size_t(1) << (32 - FlagBits)))
        qFatal("TFileTable: more folders than a row can name");
    StoredFolder stored;
    stored.ExactLength = quint32(folder.ExactPath.size());
    stored.LowerLength = quint32(folder.LowerPath.size());
    stored.RelLength = quint32(folder.Rel.size());
    QByteArray texts = folder.ExactPath;
    // When both paths are the same, one copy serves both and LowerAt is 0.
    if (folder.LowerPath == folder.ExactPath) {
        stored.LowerAt = 0;
    } else {
        stored.LowerAt = quint32(texts.size());
        texts.append(folder.LowerPath);
    }
    const QByteArrayView lower(texts.constData() + stored.LowerAt, stored.LowerLength);
    // Rel is then pointed into the lower path's tail: for "/home/u/docs/a" and Rel "docs/a", RelAt
    // is 0 + 14 - 6 = 8.
    if (lower.endsWith(folder.Rel)) {
        stored.RelAt = stored.LowerAt + stored.LowerLength - stored.RelLength;
    } else {
        stored.RelAt = quint32(texts.size());
        texts.append(folder.Rel);
    }
    stored.Texts = m_folderTexts.add(texts);
    // Counted once per folder, so rows need not cut Rel again.
    stored.MaxLevelIndex = NameSplit::maxPartIndex(folder.Rel, NameSplit::Kind::Level);
    m_folders.push_back(stored);
    return int(m_folders.size() - 1);
}

QByteArrayView TFileTable::rel(int index) const
{
    const StoredFolder &stored = m_folders[size_t(index)];
    return {m_folderTexts.view(stored.Texts).data() + stored.RelAt, qsizetype(stored.RelLength)};
}

TFileTable::Folder TFileTable::folder(int index) const
{
    const StoredFolder &stored = m_folders[size_t(index)];
    const char *texts = m_folderTexts.view(stored.Texts).data();
    Folder folder;
    folder.ExactPath = QByteArray::fromRawData(texts, stored.ExactLength);
    folder.LowerPath = QByteArray::fromRawData(texts + stored.LowerAt, stored.LowerLength);
    folder.Rel = QByteArray::fromRawData(texts + stored.RelAt, stored.RelLength);
    folder.MaxLevelIndex = stored.MaxLevelIndex;
    return folder;
}

quint32 TFileTable::store(Aside field, qint64 value, bool fits)
{
    // A value that does not fit gets the Aside32 marker, and the real value goes to the side list
    // under the row being appended. Rows are added in order, so each list stays sorted for the
    // binary search in aside().
    if (fits)
        return quint32(value);
    m_aside[int(field)].emplace_back(m_rowCount, value);
    return Aside32;
}

qint64 TFileTable::aside(Aside field, int index) const
{
    const auto &values = m_aside[int(field)];
    const auto at = std::lower_bound(values.begin(), values.end(), index,
                                     [](const std::pair<int, qint64> &v, int row) { return v.first < row; });
    // A row with no entry in the list reads as 0.
    return at != values.end() && at->first == index ? at->second : 0;
}

void TFileTable::appendRow(const Row &row, QByteArrayView name)
{
    constexpr qint64 limit = qint64(Aside32);
    // A new block opens each time the row count reaches a multiple of 65536; its slots are left
    // unset, and each is written before m_rowCount covers it.
    if ((size_t(m_rowCount) >> BlockBits) == m_blocks.size())
        m_blocks.push_back(std::make_unique_for_overwrite<Stored[]>(size_t(1) << BlockBits));
    Stored s;
    // Size -1 has its own marker; sizes from 0 to 0xFFFFFFFD are stored as they are and all others
    // aside. Times fit from 0 to 0xFFFFFFFE.
    s.Size = row.Size == -1 ? SizeMinusOne : store(Aside::Size, row.Size, row.Size >= 0 && row.Size < SizeMinusOne);
    s.UpdateTime = store(Aside::Update, row.UpdateTime, row.UpdateTime >= 0 && row.UpdateTime < limit);
    s.CreateTime = store(Aside::Create, row.CreateTime, row.CreateTime >= 0 && row.CreateTime < limit);
    s.Name = m_names.add(name);
    // Folder 3 with flags 0x05 packs as 3 << 5 | 5 = 101.
    s.FolderAndFlags = (row.FolderIndex << FlagBits) | (row.Flags & FlagMask);
    m_blocks.back()[size_t(m_rowCount) & ((size_t(1) << BlockBits) - 1)] = s;
    ++m_rowCount;
}

bool TFileTable::isNull(int row, int column) const
{
    return value(row, column).isNull();
}

QVariant TFileTable::value(int row, int column) const
{
    const Row r = this->row(row);
    switch (column) {
    case IsFolder:
        return bool(r.Flags & FlagIsFolder);
    case FileSize:
        return (r.Flags & FlagHasSize) ? QVariant(r.Size) : QVariant();
    case FileSizeKB:
        // Folders have no KB value, even when they have a size.
        return ((r.Flags & FlagHasSize) && !(r.Flags & FlagIsFolder)) ? QVariant(SizeToKB(r.Size))
                                                                      : QVariant();
    default: {
        const QString t = text(row, column);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    }
}

QString TFileTable::text(int row, int column) const
{
    QByteArray bytes;
    appendText(row, column, bytes);
    // ExactPath holds native bytes, so it is decoded with the local 8-bit codec; every other
    // column as UTF-8.
    return column == ExactPath ? QString::fromLocal8Bit(bytes) : QString::fromUtf8(bytes);
}

QByteArray TFileTable::exactPath(int row) const
{
    QByteArray path;
    appendText(row, ExactPath, path);
    return path;
}

void TFileTable::appendText(int row, int column, QByteArray &out) const
{
    const Row r = this->row(row);
    switch (column) {
    case IsFolder:
        out.append((r.Flags & FlagIsFolder) ? "true" : "false");
        return;
    case FileSize:
        if (r.Flags & FlagHasSize)
            appendNumber(r.Size, out);
        return;
    case FileSizeKB:
        if ((r.Flags & FlagHasSize) && !(r.Flags & FlagIsFolder))
            appendNumber(SizeToKB(r.Size), out);
        return;
    default: {
        const qsizetype from = out.size();
        appendDerivedText(r, name(row), column, out);
        // Only the part appended here is cut, not what out held before.
        Utf8Text::cutToWidth(out, from, widthOf(column));
        return;
    }
    }
}

void TFileTable::appendDerivedText(const Row &r, QByteArrayView name, int column, QByteArray &out) const
{
    const Folder folder = this->folder(int(r.FolderIndex));
    const bool walkFolder = r.Flags & FlagWalkFolder;

    if (column <= Folder9) {
        // Rel "docs/a_b" gives Folder1 "docs", Folder2 "a" and Folder3 "b".
        NameSplit::appendColumn(folder.Rel, NameSplit::Kind::Level, column - Folder1, out);
        return;
    }
    // For a file "a_b.txt", Field1 is "a" and Field2 "b"; the extension is left out.
    if (column >= Field1 && column <= Field5) {
        // A folder of the walk is cut whole and lower-cased: it has no extension.
        if (walkFolder)
            NameSplit::appendColumn(Utf8Text::lower(name), NameSplit::Kind::Name, column - Field1, out);
        else
            NameSplit::appendColumn(baseOf(name), NameSplit::Kind::Name, column - Field1, out);
        return;
    }
    switch (column) {
    case FileName:
        // Walk folders show the lower-cased name; other rows show the name as found.
        if (walkFolder)
            Utf8Text::appendLower(name, out);
        else
            out.append(name);
        return;
    case FileExt:
        if (walkFolder)
            out.append(FolderExtText);
        else
            Utf8Text::appendLower(extensionOf(name), out);
        return;
    case CreateDT:
        // Without the flag the cell stays empty and value() gives null.
        if (r.Flags & FlagHasCreate)
            AppendDateTimeText(r.CreateTime, out);
        return;
    case UpdateDT:
        if (r.Flags & FlagHasUpdate)
            AppendDateTimeText(r.UpdateTime, out);
        return;
    case PathName:
        // The lower folder path with a separating "/", then the lower-cased name.
        appendSeparated(folder.LowerPath, {}, out);
        Utf8Text::appendLower(name, out);
        return;
    case FolderName:
        out.append(folder.Rel);
        return;
    case ExactPath:
        // The exact folder bytes and the name as found, neither lower-cased.
        appendSeparated(folder.ExactPath, name, out);
        return;
    default: // ContentType is never written
        return;
    }
}

qint64 TFileTable::bytes() const
{
    // Every block counts in full, the last one too, and the vectors count by capacity, so this is
    // what is held rather than what is used.
    qint64 total = qint64(m_blocks.size() * (sizeof(Stored) << BlockBits)) + m_names.bytes()
                   + qint64(m_folders.capacity() * sizeof(StoredFolder)) + m_folderTexts.bytes();
    for (const auto &aside : m_aside)
        total += qint64(aside.capacity() * sizeof(aside[0]));
    return total;
}
