/*
 * Orders grid rows by one column in two ways: on QVariant cell values, and on the file table's own
 * storage through TGridSortKeys. TGridSortKeys caches the names of walk-folder rows and per-folder
 * spans of folder-level texts, and update() extends these caches with rows and folders appended
 * since its last call; it must run before compare() or the keys touch new rows or folders.
 * compare() reads numbers, names or folder texts and falls back to compareText, which orders UTF-8
 * bytes as UTF-16 code units would. keyAt() packs a slice of a text into a 64-bit key with a
 * length byte, so most comparisons of a sort are integer comparisons, and keyIsExact() tells when
 * a tie is final.
 */
#include "TGridCompare.h"

#include "TGridColumns.h"
#include "filelist/NameSplit.h"
#include "filelist/QorUtil.h"
#include "filelist/TFileTable.h"
#include "filelist/Utf8Text.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

using C = TGridColumns::Column;

// UTF-8 orders by code point; UTF-16 puts U+E000..U+FFFF after the supplementary planes.
// Their lead bytes (0xEE, 0xEF) are moved above those of the supplementary planes.
inline quint8 utf16Rank(quint8 byte)
{
    // Maps 0xEE and 0xEF to 0xFE and 0xFF, values no valid UTF-8 byte takes, so they rank above
    // the supplementary lead bytes 0xF0 to 0xF4: U+E000 (EE 80 80) then sorts after U+10000 (F0 90
    // 80 80), as its UTF-16 unit E000 sorts after the surrogate D800.
    return (byte == 0xEE || byte == 0xEF) ? quint8(byte + 0x10) : byte;
}

int sign(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool isTextField(int field)
{
    // Only the two size fields and the folder flag are numeric; a null value in any other field
    // counts as the empty text.
    return field != TFileTable::FileSize && field != TFileTable::FileSizeKB
           && field != TFileTable::IsFolder;
}

// The local stamp as one number that orders as its "yyyy/MM/dd hh:mm" text; -1 for none.
qint64 minuteKey(qint64 seconds)
{
    const TLocalDateTime t = FileTimeToLocalDateTime(seconds);
    // An out-of-range year gives -1, the same key as a missing stamp.
    if (t.Year < 0 || t.Year > 9999)
        return -1;
    // Mixed radix with bases above each field's range (13, 32, 24, 60), so a later field never
    // outweighs an earlier one and the order matches the text; seconds are dropped, so stamps in
    // the same minute tie.
    return ((((qint64(t.Year) * 13 + t.Month) * 32 + t.Day) * 24 + t.Hour) * 60) + t.Minute;
}

} // namespace

namespace TGridCompare {

int compareText(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto *pa = reinterpret_cast<const quint8 *>(a.data());
    const auto *pb = reinterpret_cast<const quint8 *>(b.data());
    // memcmp settles only the common prefix; when that prefix matches, the shorter text sorts
    // first.
    const int head = n > 0 ? std::memcmp(pa, pb, size_t(n)) : 0;
    if (head == 0)
        return sign(a.size(), b.size());
    qsizetype i = 0;
    // This is reached only when the prefixes differ, so the scan stops within the first n bytes.
    while (pa[i] == pb[i])
        ++i;
    return utf16Rank(pa[i]) < utf16Rank(pb[i]) ? -1 : 1;
}

int TableViewDataControllerCompare(const TFileTable &Table, int R1, int R2, int Column,
                                   const QVariant &V1, const QVariant &V2)
{
    const int field = TGridColumns::info(Column).Field;
    QVariant A = V1;
    QVariant B = V2;
    bool F1 = false;
    bool F2 = false;
    // A null KB size becomes -1 before the general empty substitution, so such rows sort below
    // files of 0 KB.
    if (Column == C::SizeKB) {
        if (A.isNull())
            A = -1;
        if (B.isNull())
            B = -1;
    } else if (Column == C::FileName) {
        // Folder flags come from the table, guarded by its row count, and they decide the order
        // before any value is compared.
        F1 = R1 < Table.rowCount() && Table.value(R1, TFileTable::IsFolder).toBool();
        F2 = R2 < Table.rowCount() && Table.value(R2, TFileTable::IsFolder).toBool();
    }
    const QVariant empty = isTextField(field) ? QVariant(QString()) : QVariant(0);
    if (A.isNull())
        A = empty;
    if (B.isNull())
        B = empty;
    if (F1 != F2)
        return F1 ? -1 : 1;

    if (A.typeId() == QMetaType::QString && B.typeId() == QMetaType::QString) {
        // A case-sensitive QString::compare orders by UTF-16 code unit, the order compareText
        // reproduces on UTF-8.
        const int c = QString::compare(A.toString(), B.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    bool okA = false;
    bool okB = false;
    const qint64 a = A.toLongLong(&okA);
    const qint64 b = B.toLongLong(&okB);
    if (!okA || !okB)
        return 1; // not comparable
    return a < b ? -1 : (a == b ? 0 : 1);
}

} // namespace TGridCompare

// ---------------------------------------------------------------------------------------

bool TGridSortKeys::isNumber(int column)
{
    // These columns are compared through number(); every other column goes through text() and
    // compareText.
    return column == C::SizeKB || column == C::Size || column == C::IsFolder
           || column == C::CreateDT || column == C::UpdateDT;
}

bool TGridSortKeys::derivesFromFolder(int column)
{
    return TFileTable::derivesFromFolder(TGridColumns::info(column).Field);
}

void TGridSortKeys::clear()
{
    m_seenRows = 0;
    m_lowerHint = 0;
    std::vector<int>().swap(m_lowerRows);
    std::vector<TNamePool::Handle>().swap(m_lowerNames);
    m_lowerPool.clear();
    std::vector<std::array<Span, FolderSlots>>().swap(m_folderSpans);
    m_ownTexts.clear();
}

void TGridSortKeys::update()
{
    const int rows = m_table.rowCount();
    // Only rows appended since the last call are scanned, and walk-folder rows are pushed in
    // ascending row order, which the search in nameHandle relies on.
    for (int row = m_seenRows; row < rows; ++row) {
        if (m_table.flags(row) & TFileTable::FlagWalkFolder) {
            m_scratch1.clear();
            m_table.appendText(row, TFileTable::FileName, m_scratch1);
            m_lowerRows.push_back(row);
            m_lowerNames.push_back(m_lowerPool.add(m_scratch1));
        }
    }
    m_seenRows = rows;

    const int folders = m_table.folderCount();
    growFor(m_folderSpans, folders);
    // The loop starts at the first folder not yet covered, so each folder's spans are computed
    // once.
    for (int folder = int(m_folderSpans.size()); folder < folders; ++folder) {
        const QByteArrayView rel = m_table.rel(folder);
        std::array<Span, FolderSlots> spans;
        // Slot 0 holds the FolderName text, a prefix of Rel whose length Utf8Text::widthLength
        // gives.
        spans[0] = {0, quint32(Utf8Text::widthLength(rel.constData(), rel.size(), 512))};
        for (int level = 0; level < NameSplit::LevelLimit; ++level) {
            qsizetype start = 0;
            qsizetype length = 0;
            // A level found as one piece of Rel is kept as an offset into it; otherwise its text
            // is built, cut to width and stored in m_ownTexts with OwnText set. Index 1 + level
            // must stay below FolderSlots, so LevelLimit may be at most 9.
            if (NameSplit::columnSpan(rel, NameSplit::Kind::Level, level, start, length)) {
                spans[size_t(1 + level)] = {quint32(start), quint32(Utf8Text::widthLength(rel.constData() + start, length, 200))};
            } else {
                QByteArray part;
                NameSplit::appendColumn(rel, NameSplit::Kind::Level, level, part);
                Utf8Text::cutToWidth(part, 0, 200);
                spans[size_t(1 + level)] = {OwnText | m_ownTexts.add(part), quint32(part.size())};
            }
        }
        m_folderSpans.push_back(spans);
    }
}

QByteArrayView TGridSortKeys::folderText(int column, int folder) const
{
    // FolderName uses slot 0 and Folder1 to Folder9 use slots 1 to 9, so Folder3 gives 1 + 2 = 3;
    // the folder must already be covered by update().
    const int slot = column == C::FolderName ? 0 : 1 + column - C::Folder1;
    const Span span = m_folderSpans[size_t(folder)][size_t(slot)];
    if (span.At & OwnText)
        return m_ownTexts.view(span.At & ~OwnText);
    return m_table.rel(folder).sliced(span.At, span.Length);
}

quint32 TGridSortKeys::nameHandle(int row) const
{
    if (!(m_table.flags(row) & TFileTable::FlagWalkFolder))
        return m_table.nameHandle(row);
    // Sorts ask row after row: the search starts where the last one ended.
    size_t at = m_lowerHint < m_lowerRows.size() && m_lowerRows[m_lowerHint] <= row ? m_lowerHint : 0;
    for (size_t step = 1; at + step < m_lowerRows.size() && m_lowerRows[at + step] <= row; step *= 2)
        at += step;
    at = size_t(std::lower_bound(m_lowerRows.begin() + qsizetype(at), m_lowerRows.end(), row) - m_lowerRows.begin());
    m_lowerHint = at;
    // The top bit marks a pool handle so that nameAt can tell it from the table's own handles,
    // which must stay below that bit.
    return LowerName | m_lowerNames[at];
}

QByteArrayView TGridSortKeys::nameAt(quint32 handle) const
{
    return handle & LowerName ? m_lowerPool.view(handle & ~LowerName) : m_table.nameAt(handle);
}

QByteArrayView TGridSortKeys::text(int column, int row, QByteArray &scratch) const
{
    if (column == C::FileName)
        return nameAt(nameHandle(row));
    if (derivesFromFolder(column))
        return folderText(column, int(m_table.folderIndex(row)));
    // Other columns are built into the caller's scratch buffer, and the view lasts only until that
    // buffer is cleared, which is why compare passes two different buffers.
    scratch.clear();
    m_table.appendText(row, TGridColumns::info(column).Field, scratch);
    return scratch;
}

qint64 TGridSortKeys::number(int column, int row) const
{
    const TFileTable::Row &r = m_table.row(row);
    const bool hasSize = r.Flags & TFileTable::FlagHasSize;
    const bool folder = r.Flags & TFileTable::FlagIsFolder;
    switch (column) {
    case C::SizeKB:
        // Folders and rows without a size get -1, below every file including those of 0 KB.
        return hasSize && !folder ? TFileTable::SizeToKB(r.Size) : -1;
    case C::Size:
        return hasSize ? r.Size : 0;
    case C::IsFolder:
        return folder ? 1 : 0;
    case C::CreateDT:
        return (r.Flags & TFileTable::FlagHasCreate) ? minuteKey(r.CreateTime) : -1;
    case C::UpdateDT:
        return (r.Flags & TFileTable::FlagHasUpdate) ? minuteKey(r.UpdateTime) : -1;
    default:
        return 0;
    }
}

int TGridSortKeys::compare(int column, int r1, int r2) const
{
    if (r1 == r2)
        return 0;
    if (isNumber(column))
        return sign(number(column, r1), number(column, r2));
    if (column == C::FileName) {
        const bool f1 = m_table.flags(r1) & TFileTable::FlagIsFolder;
        const bool f2 = m_table.flags(r2) & TFileTable::FlagIsFolder;
        if (f1 != f2)
            return f1 ? -1 : 1;
    } else if (derivesFromFolder(column) && m_table.folderIndex(r1) == m_table.folderIndex(r2)) {
        return 0;
    }
    return TGridCompare::compareText(text(column, r1, m_scratch1), text(column, r2, m_scratch2));
}

// Text keys: bytes of the text in UTF-16 rank, then a byte that holds the count of bytes
// left when they all fitted (so equal keys mean equal texts) and a larger value otherwise.
// The file-name key starts with a byte that puts folders first.
namespace {

int roomAt(int column, int depth)
{
    // The file-name key at depth 0 gives its top byte to the folder flag, which leaves six text
    // bytes; every other key holds seven, and the low byte always carries the length.
    return depth == 0 && column == C::FileName ? 6 : 7;
}

qsizetype offsetAt(int column, int depth)
{
    // Depth d starts after the bytes of all earlier depths: for FileName, depth 2 starts at 6 + 7
    // = 13, and for other columns at 7 + 7 = 14.
    return depth == 0 ? 0 : roomAt(column, 0) + qsizetype(depth - 1) * 7;
}

} // namespace

quint64 TGridSortKeys::textKey(QByteArrayView whole, int column, int depth, bool folder)
{
    const int room = roomAt(column, depth);
    // The offset is clamped, so a depth past the end of the text gives an empty slice.
    const QByteArrayView t = whole.sliced(std::min(whole.size(), offsetAt(column, depth)));
    const int taken = int(std::min(t.size(), qsizetype(room)));
    // The bytes in UTF-16 rank, first byte highest, then the byte that tells the length.
    quint8 bytes[8] = {};
    if (taken > 0)
        std::memcpy(bytes, t.data(), size_t(taken));
    quint64 k;
    std::memcpy(&k, bytes, sizeof k);
    // Ranking changes only bytes with the top bit set, so an all-ASCII slice skips the loop, and
    // the zero padding is never altered.
    if (k & 0x8080808080808080ULL) {
        for (int i = 0; i < taken; ++i)
            bytes[i] = utf16Rank(bytes[i]);
    }
    // Big-endian reading makes the first text byte the most significant, so unsigned key order
    // follows byte order, and a shorter slice sorts first because its padding is zero.
    k = qFromBigEndian<quint64>(bytes);
    if (room == 6) // the file-name key: folders first, in the top byte
        k = (quint64(folder ? 0 : 1) << 56) | (k >> 8);
    // In a seven-byte key, "ab" gives 0x6162000000000000 | 2; a slice longer than room gets room +
    // 1, which keyIsExact reports as undecided.
    return k | quint64(t.size() <= room ? t.size() : room + 1);
}

quint64 TGridSortKeys::keyAt(int column, int row, int depth) const
{
    if (isNumber(column))
        return quint64(number(column, row)) ^ (quint64(1) << 63);
    if (column == C::FileExt && depth == 0 && !(m_table.flags(row) & TFileTable::FlagWalkFolder)) {
        // The extension's key straight from the name when it is ASCII: a grouping by
        // extension makes one for every row, and a sort keeps none.
        const QByteArrayView name = m_table.name(row);
        const qsizetype dot = name.lastIndexOf('.');
        // A name without a dot gives an empty extension.
        const QByteArrayView ext = dot < 0 ? QByteArrayView() : name.sliced(dot + 1);
        char lower[8];
        const qsizetype taken = std::min(ext.size(), qsizetype(sizeof lower));
        bool ascii = true;
        for (qsizetype i = 0; i < taken; ++i) {
            const char c = ext[i];
            ascii = ascii && !(c & 0x80);
            lower[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
        }
        if (ascii) // eight bytes tell a text longer than the key's room: the rest is not read
            return textKey(QByteArrayView(lower, taken), column, 0, false);
    }
    return textKey(text(column, row, m_scratch1), column, depth,
                   m_table.flags(row) & TFileTable::FlagIsFolder);
}

quint64 TGridSortKeys::folderKey(int column, int folder) const
{
    // This is depth 0 with no folder flag, the same key keyAt gives any row of the folder for
    // these columns.
    return textKey(folderText(column, folder), column, 0, false);
}

bool TGridSortKeys::keyIsExact(int column, quint64 key, int depth)
{
    // A text key decides the order when its length byte is within room, meaning the whole
    // remaining text fitted.
    return isNumber(column) || int(key & 0xFF) <= roomAt(column, depth);
}
