#include "TGridOrder.h"

#include "filelist/TFileTable.h"
#include "TGridCompare.h"
#include "TValuePlaces.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace {

using C = TGridColumns::Column;

} // namespace

TGridOrder::TGridOrder(const TFileTable &table) : m_table(table), m_sortKeys(table)
{
}

void TGridOrder::setKeys(const QList<SortKey> &grouping, const QList<SortKey> &sorting)
{
    m_grouping = grouping;
    m_sorting = sorting;
    m_keys = grouping;
    for (const SortKey &key : sorting) {
        const bool grouped = std::any_of(grouping.begin(), grouping.end(),
                                         [&](const SortKey &g) { return g.Column == key.Column; });
        if (!grouped)
            m_keys.append(key);
    }
    m_rowKeys.clear();
    m_rowKeys.resize(size_t(m_keys.size()));
    m_keyStore.clear();
    for (const SortKey &key : m_keys) {
        const int column = key.Column;
        if (TGridSortKeys::derivesFromFolder(column))
            m_keyStore.push_back(KeyStore::ByFolder);
        else if (column == C::FileName || column == C::SizeKB || column == C::Size || column == C::IsFolder)
            m_keyStore.push_back(KeyStore::Made);
        else
            m_keyStore.push_back(KeyStore::ByRow);
    }
}

quint64 TGridOrder::keyValue(int keyIndex, int row) const
{
    switch (m_keyStore[size_t(keyIndex)]) {
    case KeyStore::ByFolder:
        return ranksOf(keyIndex).Rank[m_table.folderIndex(row)];
    case KeyStore::Made:
        return m_sortKeys.key(m_keys[keyIndex].Column, row);
    default:
        return m_rowKeys[size_t(keyIndex)].at(row);
    }
}

void TGridOrder::clear()
{
    m_sortKeys.clear();
    for (auto &keys : m_rowKeys)
        keys = RowKeys();
    m_folderRanks.clear();
    m_seenRows = 0;
    m_rows.clear();
    m_groups.clear();
    m_levelBegin.assign(size_t(groupLevels()) + 1, 0);
}

bool TGridOrder::included(int row) const
{
    if (!m_hideFolderRows)
        return true;
    if (m_table.flags(row) & TFileTable::FlagWalkFolder)
        return false;
    m_scratch.clear();
    m_table.appendText(row, TFileTable::FileExt, m_scratch);
    return m_scratch != FolderExt;
}

// Ranks the folders appended since the last call among those ranked before: sorted on
// their own, then merged in; ranks are dense, so folders whose texts tie share one.
// Ranks the folders appended since the last call among those ranked before: each new one
// is sought in the order, which is then copied once; ranks are dense, so folders whose
// texts tie share one.
void TGridOrder::rankFolders(int column)
{
    FolderRanks &ranks = m_folderRanks[column];
    const int folders = m_table.folderCount();
    const int before = int(ranks.Order.size());
    if (before == folders)
        return;
    // A walk ranks the folders again at every update: each folder's key is made once.
    for (int folder = int(ranks.Keys.size()); folder < folders; ++folder)
        ranks.Keys.push_back(m_sortKeys.folderKey(column, folder));
    auto lessFolder = [this, column, &ranks](int a, int b) {
        const quint64 ka = ranks.Keys[size_t(a)];
        const quint64 kb = ranks.Keys[size_t(b)];
        if (ka != kb)
            return ka < kb;
        return !TGridSortKeys::keyIsExact(column, ka)
               && TGridCompare::compareText(m_sortKeys.folderText(column, a), m_sortKeys.folderText(column, b)) < 0;
    };
    std::vector<int> added(size_t(folders - before));
    std::iota(added.begin(), added.end(), before);
    std::stable_sort(added.begin(), added.end(), lessFolder);

    std::vector<int> order;
    std::vector<bool> ties;
    order.reserve(size_t(folders));
    ties.reserve(size_t(folders));
    auto tiesWithLast = [&](int folder) { return !order.empty() && !lessFolder(order.back(), folder); };
    auto push = [&](int folder, bool tie) {
        order.push_back(folder);
        ties.push_back(tie);
    };
    // An old folder keeps its tie unless a new one now stands before it.
    bool afterNew = false;
    auto copyOld = [&](std::vector<int>::const_iterator first, std::vector<int>::const_iterator last) {
        for (auto old = first; old != last; ++old) {
            const size_t place = size_t(old - ranks.Order.cbegin());
            push(*old, afterNew ? tiesWithLast(*old) : bool(ranks.TiesBefore[place]));
            afterNew = false;
        }
    };
    auto from = ranks.Order.cbegin();
    for (const int folder : added) {
        const auto at = std::upper_bound(from, ranks.Order.cend(), folder, lessFolder);
        copyOld(from, at);
        push(folder, tiesWithLast(folder));
        afterNew = true;
        from = at;
    }
    copyOld(from, ranks.Order.cend());
    ranks.Order.swap(order);
    ranks.TiesBefore.swap(ties);

    ranks.Rank.resize(size_t(folders));
    quint32 rank = 0;
    for (size_t at = 0; at < ranks.Order.size(); ++at) {
        if (at > 0 && !ranks.TiesBefore[at])
            ++rank;
        ranks.Rank[size_t(ranks.Order[at])] = rank;
    }
    ranks.Top = rank;
}

void TGridOrder::RowKeys::append(quint64 key)
{
    if (ByValue) {
        if (!m_index)
            m_index = std::make_unique<TValuePlaces>(size_t(std::numeric_limits<quint16>::max()) + 1);
        const size_t known = m_index->size();
        if (m_index->insert(key)) {
            if (m_index->size() > known) {
                m_index->place(key) = quint32(Values.size());
                Values.push_back(key);
            }
            Ids.push_back(quint16(m_index->place(key)));
            return;
        }
        // Too many values: every row keeps its key from now on.
        std::vector<quint64> byRow(Ids.size());
        for (size_t row = 0; row < Ids.size(); ++row)
            byRow[row] = Values[Ids[row]];
        Values.swap(byRow);
        std::vector<quint16>().swap(Ids);
        m_index.reset();
        ByValue = false;
    }
    growFor(Values, int(Values.size()) + 1);
    Values.push_back(key);
}

void TGridOrder::updateKeys()
{
    m_sortKeys.update();
    const int rows = m_table.rowCount();
    for (int k = 0; k < m_keys.size(); ++k) {
        const int column = m_keys[k].Column;
        if (byFolder(k)) {
            rankFolders(column);
        } else if (m_keyStore[size_t(k)] == KeyStore::ByRow) {
            RowKeys &keys = m_rowKeys[size_t(k)];
            if (keys.ByValue)
                growFor(keys.Ids, rows);
            for (int row = keys.size(); row < rows; ++row)
                keys.append(m_sortKeys.key(column, row));
        }
    }
}

bool TGridOrder::keyIsExact(int keyIndex, quint64 key, int depth) const
{
    return byFolder(keyIndex) || TGridSortKeys::keyIsExact(m_keys[keyIndex].Column, key, depth);
}

bool TGridOrder::less(int r1, int r2) const
{
    for (int k = 0; k < m_keys.size(); ++k) {
        const SortKey &key = m_keys[k];
        const quint64 a = keyValue(k, r1);
        const quint64 b = keyValue(k, r2);
        if (a != b)
            return key.Ascending ? a < b : b < a;
        if (keyIsExact(k, a, 0))
            continue;
        const int c = m_sortKeys.compare(key.Column, r1, r2);
        if (c != 0)
            return key.Ascending ? c < 0 : c > 0;
    }
    return r1 < r2;
}

void TGridOrder::setItemKey(Item &item, int keyIndex, int depth) const
{
    if (keyIndex == m_keys.size()) { // all keys tie: the order of appending
        item.Key = quint64(item.Row);
        return;
    }
    const SortKey &key = m_keys[keyIndex];
    quint64 k;
    if (key.Column != C::FileName) {
        k = depth == 0 ? keyValue(keyIndex, item.Row) : m_sortKeys.keyAt(key.Column, item.Row, depth);
    } else {
        if (depth == 0) {
            const QByteArrayView name = m_sortKeys.nameAt(m_sortKeys.nameHandle(item.Row));
            item.Name = name.data();
            item.NameLength = qint32(name.size());
        }
        const bool folder = depth == 0 && (m_table.flags(item.Row) & TFileTable::FlagIsFolder);
        k = TGridSortKeys::textKey(QByteArrayView(item.Name, item.NameLength), key.Column, depth, folder);
    }
    item.Key = key.Ascending ? k : ~k;
}

// Sorts by one key (its part at `depth`) that travels with the row, so that the sort
// touches one array; rows that tie go on to the next part of the text, or to the next key.
// Long shared beginnings of names (dates, project codes) thus cost a pass each, not a
// comparison of whole texts at every step of the sort.
void TGridOrder::sortRun(Item *begin, Item *end, int keyIndex, int depth) const
{
    std::sort(begin, end, [](const Item &a, const Item &b) { return a.Key < b.Key; });
    if (keyIndex == m_keys.size())
        return;
    const SortKey &key = m_keys[keyIndex];
    for (Item *run = begin; run != end;) {
        Item *next = run + 1;
        while (next != end && next->Key == run->Key)
            ++next;
        if (next - run > 1) {
            const quint64 k = key.Ascending ? run->Key : ~run->Key;
            const bool exact = keyIsExact(keyIndex, k, depth);
            const int nextKey = exact ? keyIndex + 1 : keyIndex;
            const int nextDepth = exact ? 0 : depth + 1;
            for (Item *item = run; item != next; ++item)
                setItemKey(*item, nextKey, nextDepth);
            sortRun(run, next, nextKey, nextDepth);
        }
        run = next;
    }
}

// Sorts rows by the keys from `keyIndex` on.
void TGridOrder::sortItems(int *begin, int *end, int keyIndex, std::vector<Item> &items) const
{
    items.resize(size_t(end - begin));
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].Row = begin[i];
        setItemKey(items[i], keyIndex, 0);
    }
    sortRun(items.data(), items.data() + items.size(), keyIndex, 0);
    for (size_t i = 0; i < items.size(); ++i)
        begin[i] = items[i].Row;
}

std::vector<quint32> TGridOrder::folderPlaces(int firstKey, int keys, quint32 &places) const
{
    const size_t folders = size_t(m_table.folderCount());
    auto rankOf = [this](int k, size_t folder) {
        const FolderRanks &ranks = ranksOf(k);
        return m_keys[k].Ascending ? ranks.Rank[folder] : ranks.Top - ranks.Rank[folder];
    };
    std::vector<quint32> place(folders);
    if (keys == 1) {
        for (size_t folder = 0; folder < folders; ++folder)
            place[folder] = quint32(rankOf(firstKey, folder));
        places = folders == 0 ? 0 : ranksOf(firstKey).Top + 1;
        return place;
    }
    std::vector<int> order(folders);
    for (size_t folder = 0; folder < folders; ++folder)
        order[folder] = int(folder);
    auto lessFolder = [&](int a, int b) {
        for (int k = firstKey; k < firstKey + keys; ++k) {
            const quint64 ra = rankOf(k, size_t(a));
            const quint64 rb = rankOf(k, size_t(b));
            if (ra != rb)
                return ra < rb;
        }
        return false;
    };
    std::sort(order.begin(), order.end(), lessFolder);
    quint32 at = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && lessFolder(order[i - 1], order[i]))
            ++at;
        place[size_t(order[i])] = at;
    }
    places = folders == 0 ? 0 : at + 1;
    return place;
}

// Deals the rows out to their places in place order, each place keeping the rows' order,
// then hands each place on.
template <typename PlaceOf, typename Then>
void TGridOrder::deal(int *begin, int *end, quint32 places, PlaceOf placeOf, Then then, SortPass &pass) const
{
    std::vector<int> start(size_t(places) + 1, 0);
    for (const int *row = begin; row != end; ++row)
        ++start[placeOf(*row) + 1];
    for (size_t p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    pass.dealt.resize(size_t(end - begin));
    std::vector<int> next(start.begin(), start.end() - 1);
    for (const int *row = begin; row != end; ++row)
        pass.dealt[size_t(next[placeOf(*row)]++)] = *row;
    std::copy(pass.dealt.begin(), pass.dealt.end(), begin);
    for (size_t p = 0; p + 1 < start.size(); ++p)
        then(quint32(p), begin + start[p], begin + start[p + 1]);
}

// Sorts rows by the keys from `keyIndex` on. Rows are dealt out to places where a key has
// few values, all exact: folders by their rank, or a column like the extension; the rest
// is sorted with the keys travelling beside the rows.
void TGridOrder::sortRange(int *begin, int *end, int keyIndex, SortPass &pass) const
{
    constexpr qsizetype SmallRange = 256;
    const qsizetype count = end - begin;
    if (count < 2 || keyIndex == m_keys.size())
        return; // ties keep the order of appending
    if (count <= SmallRange) {
        sortItems(begin, end, keyIndex, pass.items);
        return;
    }
    if (byFolder(keyIndex)) {
        int keys = 1;
        while (keyIndex + keys < m_keys.size() && byFolder(keyIndex + keys))
            ++keys;
        auto &places = pass.folderPlaces[keyIndex];
        if (places.first.empty() && m_table.folderCount() > 0)
            places.first = folderPlaces(keyIndex, keys, places.second);
        if (qsizetype(places.second) * 4 > count) { // sparse: a sort on the ranks costs less
            sortItems(begin, end, keyIndex, pass.items);
            return;
        }
        const std::vector<quint32> &place = places.first;
        deal(begin, end, places.second, [&](int row) { return place[m_table.folderIndex(row)]; },
             [&](quint32, int *b, int *e) { sortRange(b, e, keyIndex + keys, pass); }, pass);
        return;
    }

    // A key kept by row with few values: places by value, each value ranked once. A value
    // that is not exact stands for texts that share its beginning: its place is sorted on
    // by the same key.
    const RowKeys *keys = m_keyStore[size_t(keyIndex)] == KeyStore::ByRow ? &m_rowKeys[size_t(keyIndex)] : nullptr;
    if (!keys || !keys->ByValue || qsizetype(keys->Values.size()) * 4 > count) {
        sortItems(begin, end, keyIndex, pass.items);
        return;
    }
    const SortKey &key = m_keys[keyIndex];
    std::vector<quint32> byRank(keys->Values.size());
    std::iota(byRank.begin(), byRank.end(), 0);
    std::sort(byRank.begin(), byRank.end(), [keys](quint32 a, quint32 b) { return keys->Values[a] < keys->Values[b]; });
    if (!key.Ascending)
        std::reverse(byRank.begin(), byRank.end());
    std::vector<quint32> place(byRank.size());
    for (size_t at = 0; at < byRank.size(); ++at)
        place[byRank[at]] = quint32(at);
    deal(begin, end, quint32(place.size()), [&](int row) { return place[keys->Ids[size_t(row)]]; },
         [&](quint32 at, int *b, int *e) {
             if (e - b < 2)
                 return;
             const bool exact = TGridSortKeys::keyIsExact(key.Column, keys->Values[byRank[at]], 0);
             sortItems(b, e, exact ? keyIndex + 1 : keyIndex, pass.items);
         },
         pass);
}

void TGridOrder::sortRows(std::vector<int> &rows) const
{
    SortPass pass;
    sortRange(rows.data(), rows.data() + rows.size(), 0, pass);
}

void TGridOrder::rebuild()
{
    updateKeys();
    m_seenRows = m_table.rowCount();
    m_rows.clear();
    m_rows.reserve(size_t(m_seenRows));
    for (int row = 0; row < m_seenRows; ++row) {
        if (included(row))
            m_rows.push_back(row);
    }
    sortRows(m_rows);
    buildGroups();
}

void TGridOrder::merge()
{
    const int rows = m_table.rowCount();
    if (rows == m_seenRows)
        return;
    updateKeys();
    std::vector<int> added;
    for (int row = m_seenRows; row < rows; ++row) {
        if (included(row))
            added.push_back(row);
    }
    m_seenRows = rows;
    if (added.empty())
        return;
    sortRows(added);

    // The new rows are in order, so each one's place lies at or after the last one's; a
    // step's rows mostly land together, so the place is sought outward from the last.
    std::vector<int> places(added.size());
    auto from = m_rows.begin();
    const auto lessRow = [this](int a, int b) { return less(a, b); };
    for (size_t i = 0; i < added.size(); ++i) {
        const int row = added[i];
        auto low = from;
        auto bound = from;
        for (ptrdiff_t stride = 1; bound != m_rows.end() && !less(row, *bound); stride *= 2) {
            low = bound + 1;
            bound = stride < m_rows.end() - bound ? bound + stride : m_rows.end();
        }
        from = std::upper_bound(low, bound, row, lessRow);
        places[i] = int(from - m_rows.begin());
    }
    // Merged in place from the back, so that the order is never copied whole.
    size_t read = m_rows.size();
    growFor(m_rows, int(m_rows.size() + added.size()));
    m_rows.resize(m_rows.size() + added.size());
    size_t write = m_rows.size();
    for (size_t i = added.size(); i-- > 0;) {
        while (read > size_t(places[i]))
            m_rows[--write] = m_rows[--read];
        m_rows[--write] = added[i];
    }
    buildGroups();
}

bool TGridOrder::sameGroup(int level, quint64 a, int r1, int r2) const
{
    if (a != keyValue(level, r2))
        return false;
    return keyIsExact(level, a, 0) || m_sortKeys.compare(m_keys[level].Column, r1, r2) == 0;
}

void TGridOrder::buildGroups()
{
    m_groups.clear();
    m_levelBegin.assign(1, 0);
    const int levels = groupLevels();
    if (levels == 0) {
        m_levelBegin.push_back(0);
        return;
    }
    auto split = [this](int level, int parent, int begin, int end) {
        for (int at = begin; at < end;) {
            int next = at + 1;
            const quint64 key = keyValue(level, m_rows[size_t(at)]);
            while (next < end && sameGroup(level, key, m_rows[size_t(at)], m_rows[size_t(next)]))
                ++next;
            Group group;
            group.Begin = at;
            group.End = next;
            group.Parent = parent;
            group.Level = level;
            m_groups.push_back(group);
            at = next;
        }
    };
    split(0, -1, 0, int(m_rows.size()));
    m_levelBegin.push_back(int(m_groups.size()));
    for (int level = 1; level < levels; ++level) {
        for (int parent = m_levelBegin[size_t(level - 1)]; parent < m_levelBegin[size_t(level)]; ++parent) {
            const int first = int(m_groups.size());
            split(level, parent, m_groups[size_t(parent)].Begin, m_groups[size_t(parent)].End);
            m_groups[size_t(parent)].FirstChild = first;
            m_groups[size_t(parent)].ChildCount = int(m_groups.size()) - first;
        }
        m_levelBegin.push_back(int(m_groups.size()));
    }
}

int TGridOrder::positionOf(int tableRow) const
{
    if (tableRow < 0 || tableRow >= m_seenRows || !included(tableRow))
        return -1;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), tableRow,
                                     [this](int a, int b) { return less(a, b); });
    return (at != m_rows.end() && *at == tableRow) ? int(at - m_rows.begin()) : -1;
}

int TGridOrder::groupAt(int level, int position) const
{
    const auto first = m_groups.begin() + levelBegin(level);
    const auto last = m_groups.begin() + levelBegin(level + 1);
    auto at = std::upper_bound(first, last, position,
                               [](int p, const Group &g) { return p < g.Begin; });
    if (at == first)
        return -1;
    --at;
    return position < at->End ? int(at - m_groups.begin()) : -1;
}
