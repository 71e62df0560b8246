#pragma once

#include "TGridColumns.h"
#include "TGridCompare.h"

#include <QList>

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
        int Row;
        quint32 Name; // the row's name by its handle, for the deeper parts of a name key
    };
    void sortRows(std::vector<int> &rows) const;
    void sortItems(int *begin, int *end, int keyIndex, std::vector<Item> &items) const;
    void sortRun(Item *begin, Item *end, int keyIndex, int depth) const;
    void setItemKey(Item &item, int keyIndex, int depth) const;
    // Whether equal keys mean equal cells.
    bool keyIsExact(int keyIndex, quint64 key, int depth) const;
    void rankFolders(int keyIndex);
    // The places of the folders in the order of the leading keys that derive from the
    // folder: one number per folder, equal for folders that tie on all of them.
    std::vector<quint32> leadingFolderPlaces(int leadingKeys, quint32 &places) const;
    bool sameGroup(int level, int r1, int r2) const;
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
    // By key, then folder or table row.
    std::vector<std::vector<quint64>> m_keyValues;
    std::vector<KeyStore> m_keyStore;
    bool byFolder(int keyIndex) const { return m_keyStore[size_t(keyIndex)] == KeyStore::ByFolder; }
    // By key that derives from the folder: the folders in order, and the highest rank.
    std::vector<std::vector<int>> m_folderOrder;
    std::vector<quint64> m_topRank;
    quint64 keyValue(int keyIndex, int row) const;
    bool m_hideFolderRows = false;
    int m_seenRows = 0;
    std::vector<int> m_rows;
    std::vector<Group> m_groups;
    std::vector<int> m_levelBegin{0};
    mutable QByteArray m_scratch;
};
