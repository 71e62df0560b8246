#pragma once

#include "TGridColumns.h"
#include "TGridCompare.h"
#include "TValuePlaces.h"

#include <QList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TFileTable;

// The rows of the grid in view order, and their groups.
//
// Grouped columns sort first, then the sort columns, then the order in which rows were
// appended. Rows appended by a walk are merged into the order already built, so the work
// per update grows with the new rows and a copy of the order, never with a full sort.
//
// The columns that derive from the folder rank the folders once: their keys are the
// folders' ranks, exact, so rows of different folders never compare texts. When the
// order starts with such columns, rows are dealt out to their folders' places first, and
// only the rows of one place are sorted by the remaining keys: many small sorts.
class TGridOrder
{
public:
    using SortKey = TGridColumns::SortKey;

    // Groups of one level lie together, in view order; the children of a group have
    // consecutive numbers.
    struct Group
    {
        int Begin = 0; // positions in rows()
        int End = 0;
        int Parent = -1;
        int FirstChild = -1;
        int ChildCount = 0;
        int Level = 0;
    };

    explicit TGridOrder(const TFileTable &table);

    void setKeys(const QList<SortKey> &grouping, const QList<SortKey> &sorting);
    const QList<SortKey> &grouping() const { return m_grouping; }
    const QList<SortKey> &sorting() const { return m_sorting; }
    // Leaves out the folder rows (the filter FileExt<>'フォルダ').
    void setHideFolderRows(bool hide) { m_hideFolderRows = hide; }
    bool hideFolderRows() const { return m_hideFolderRows; }

    // Orders every row of the table anew.
    void rebuild();
    // Merges the rows appended since the last rebuild or merge.
    void merge();
    void clear();
    // Table rows taken into the order so far.
    int seenRows() const { return m_seenRows; }

    const std::vector<int> &rows() const { return m_rows; }
    int groupLevels() const { return int(m_grouping.size()); }
    const std::vector<Group> &groups() const { return m_groups; }
    // The first group of a level; levelBegin(groupLevels()) is the number of groups.
    int levelBegin(int level) const { return m_levelBegin[size_t(level)]; }
    int topGroupCount() const { return groupLevels() > 0 ? levelBegin(1) : 0; }

    // Where a table row stands in rows(); -1 when it is filtered out or not yet merged.
    int positionOf(int tableRow) const;
    // The group of `level` that holds a position.
    int groupAt(int level, int position) const;

    bool less(int r1, int r2) const;
    const TGridSortKeys &sortKeys() const { return m_sortKeys; }

private:
    bool included(int row) const;
    void updateKeys();
    struct Item
    {
        quint64 Key;
        const char *Name; // the row's name, for the deeper parts of a name key
        qint32 NameLength;
        int Row;
    };
    // What one sort keeps between its parts.
    struct SortPass
    {
        std::vector<Item> items;
        std::vector<int> dealt;
        std::map<int, std::pair<std::vector<quint32>, quint32>> folderPlaces; // by key
    };
    void sortRows(std::vector<int> &rows) const;
    void sortRange(int *begin, int *end, int keyIndex, SortPass &pass) const;
    template <typename PlaceOf, typename Then>
    void deal(int *begin, int *end, quint32 places, PlaceOf placeOf, Then then, SortPass &pass) const;
    void sortItems(int *begin, int *end, int keyIndex, std::vector<Item> &items) const;
    void sortRun(Item *begin, Item *end, int keyIndex, int depth) const;
    void setItemKey(Item &item, int keyIndex, int depth) const;
    // Whether equal keys mean equal cells.
    bool keyIsExact(int keyIndex, quint64 key, int depth) const;
    void rankFolders(int column);
    // The places of the folders in the order of `keys` keys from `firstKey`, all of which
    // derive from the folder: one number per folder, equal for folders that tie on all.
    std::vector<quint32> folderPlaces(int firstKey, int keys, quint32 &places) const;
    // Whether r2 lies in the group of r1, whose key at `level` is `key1`.
    bool sameGroup(int level, quint64 key1, int r1, int r2) const;
    void buildGroups();

    const TFileTable &m_table;
    TGridSortKeys m_sortKeys;
    QList<SortKey> m_grouping;
    QList<SortKey> m_sorting;
    QList<SortKey> m_keys;                    // grouping, then the sort columns not grouped
    // Where a key's values come from: the folder's rank among the folders, for the
    // columns that derive from the folder; made when needed, for the columns whose key
    // costs little to make (names, sizes); else kept by row.
    enum class KeyStore : quint8 { ByFolder, Made, ByRow };
    // The keys kept by row: while a key has few values (an extension, a year), each row
    // keeps the number of its value, two bytes; past that, the key itself.
    struct RowKeys
    {
        std::vector<quint16> Ids;
        std::vector<quint64> Values; // the distinct values, or by row once there are many
        bool ByValue = true;
        quint64 at(int row) const { return ByValue ? Values[Ids[size_t(row)]] : Values[size_t(row)]; }
        int size() const { return int(ByValue ? Ids.size() : Values.size()); }
        void append(quint64 key);

    private:
        std::unique_ptr<TValuePlaces> m_index; // places in Values by key, for appending
    };
    std::vector<RowKeys> m_rowKeys; // by key; empty for the other kinds
    std::vector<KeyStore> m_keyStore;
    bool byFolder(int keyIndex) const { return m_keyStore[size_t(keyIndex)] == KeyStore::ByFolder; }
    // The folders ranked by a column that derives from them, kept across changes of the
    // keys: the folders in order, each one's rank, and the highest rank.
    struct FolderRanks
    {
        std::vector<int> Order;
        std::vector<bool> TiesBefore; // by place in Order: same text as the folder before
        std::vector<quint32> Rank;
        std::vector<quint64> Keys; // by folder: its text's key, made once
        quint32 Top = 0;
    };
    std::map<int, FolderRanks> m_folderRanks; // by column
    const FolderRanks &ranksOf(int keyIndex) const { return m_folderRanks.at(m_keys[keyIndex].Column); }

    quint64 keyValue(int keyIndex, int row) const;
    bool m_hideFolderRows = false;
    int m_seenRows = 0;
    std::vector<int> m_rows;
    std::vector<Group> m_groups;
    std::vector<int> m_levelBegin{0};
    mutable QByteArray m_scratch;
};
