#pragma once

#include "TGridColumns.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include "filelist/TNamePool.h"

#include <algorithm>
#include <array>
#include <vector>

class TFileTable;

// How the grid orders two rows by one column.
//
// Folders rank below every file by size and before every file by name; texts compare
// ordinally by UTF-16 code unit; an empty cell counts as the empty text or the number 0.
namespace TGridCompare {

// The comparison on cell values: negative, zero or positive; the view applies the
// direction. R1 and R2 give the folder flag of the file-name column.
int TableViewDataControllerCompare(const TFileTable &Table, int R1, int R2, int Column,
                                   const QVariant &V1, const QVariant &V2);

// UTF-8 texts ordered as their UTF-16 forms compare code unit by code unit.
int compareText(QByteArrayView a, QByteArrayView b);

} // namespace TGridCompare

// Room for `size` items, growing by half at least: a walk grows the tables a little at a
// time, and an exact reserve would copy them whole at every step.
template <typename T> void growFor(std::vector<T> &items, int size)
{
    if (items.capacity() < size_t(size))
        items.reserve(std::max(size_t(size), items.capacity() + items.capacity() / 2));
}

// The same comparison on the table's own storage, with an order-keeping 64-bit key per row
// and column so that most comparisons of a sort need no text.
class TGridSortKeys
{
public:
    explicit TGridSortKeys(const TFileTable &table) : m_table(table) {}

    // Catches the caches up with rows and folders appended since the last call.
    void update();
    void clear();

    int compare(int column, int r1, int r2) const;
    // key(a) < key(b) implies a sorts before b; equal keys decide nothing unless
    // keyIsExact() says so for both rows.
    quint64 key(int column, int row) const { return keyAt(column, row, 0); }
    // key() of every row of a folder, for the columns that derive from the folder.
    quint64 folderKey(int column, int folder) const;
    static bool keyIsExact(int column, quint64 key) { return keyIsExact(column, key, 0); }
    // The key of the text's bytes after those of the keys at lower depths: rows whose keys
    // agree up to a depth order by the key at the next one. Numbers have depth 0 only.
    quint64 keyAt(int column, int row, int depth) const;
    static bool keyIsExact(int column, quint64 key, int depth);
    // The text that a column's keys come from, when it stays where it is until the next
    // update (names and folder texts); empty otherwise. Its keys are textKey() of it.
    static bool hasStableText(int column) { return column == TGridColumns::FileName || derivesFromFolder(column); }
    QByteArrayView stableText(int column, int row) const { return text(column, row, m_scratch1); }
    // A file name's text by a handle, for a sort to keep instead of the row.
    quint32 nameHandle(int row) const;
    QByteArrayView nameAt(quint32 handle) const;
    // The text of a column that derives from the folder, for every row of `folder`.
    QByteArrayView folderText(int column, int folder) const;
    static bool derivesFromFolder(int column);
    static quint64 textKey(QByteArrayView text, int column, int depth, bool folder);

private:
    QByteArrayView text(int column, int row, QByteArray &scratch) const;
    qint64 number(int column, int row) const;
    static bool isNumber(int column);

    // Where a folder-level text lies: a part of the folder's Rel, or a text of its own.
    struct Span
    {
        quint32 At;     // in Rel; with OwnText set, a handle into m_ownTexts
        quint32 Length;
    };
    static constexpr quint32 OwnText = 0x80000000;
    static constexpr quint32 LowerName = 0x80000000; // a handle into m_lowerPool
    static constexpr int FolderSlots = 10; // FolderName, then Folder1 to Folder9

    const TFileTable &m_table;
    int m_seenRows = 0;
    // Lower-cased names of the walk's folder rows (their shown name): the rows in order.
    std::vector<int> m_lowerRows;
    std::vector<TNamePool::Handle> m_lowerNames;
    TNamePool m_lowerPool;
    mutable size_t m_lowerHint = 0; // where the last search for a row ended
    // The folder-level texts by folder.
    std::vector<std::array<Span, FolderSlots>> m_folderSpans;
    TNamePool m_ownTexts;
    mutable QByteArray m_scratch1;
    mutable QByteArray m_scratch2;
};
