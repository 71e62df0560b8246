/*
 * A set of distinct 64-bit keys with linear probing, where each key holds a place number that the
 * caller writes after inserting it. Callers call insert first, then read or write place(key),
 * which finds the same slot while the key is stored. The table doubles once more than half full,
 * and insertion refuses new keys past the limit.
 */
#pragma once

#include <QtGlobal>

#include <vector>

// The distinct values of a key among many rows, each with its place: open addressing,
// which a sort over a million rows can afford twice per row.
class TValuePlaces
{
public:
    // Sixty-four slots to start; every size stays a power of two, which the masks in slot need.
    explicit TValuePlaces(size_t limit) : m_limit(limit), m_keys(64, 0), m_places(64, 0), m_used(64, false) {}

    // False once there are more values than the limit.
    bool insert(quint64 key)
    {
        size_t at = slot(key);
        if (m_used[at])
            return true;
        // The count rises even when refused, so every later new key fails too.
        if (++m_count > m_limit)
            return false;
        m_used[at] = true;
        m_keys[at] = key;
        // Keeping at most half the slots used guarantees probing reaches an empty slot.
        if (m_count * 2 > m_keys.size())
            resize(m_keys.size() * 2);
        return true;
    }
    quint32 &place(quint64 key) { return m_places[slot(key)]; }
    size_t size() const { return m_count; }
    std::vector<quint64> values() const
    {
        std::vector<quint64> values;
        for (size_t at = 0; at < m_keys.size(); ++at) {
            if (m_used[at])
                values.push_back(m_keys[at]);
        }
        return values;
    }

private:
    size_t slot(quint64 key) const
    {
        // Multiplies the key to mix it, keeps the bits from 32 up, and masks them to the table
        // size.
        size_t at = size_t((key * 0x9E3779B97F4A7C15ULL) >> 32) & (m_keys.size() - 1);
        while (m_used[at] && m_keys[at] != key)
            at = (at + 1) & (m_keys.size() - 1);
        return at;
    }
    void resize(size_t size)
    {
        std::vector<quint64> keys(size, 0);
        std::vector<quint32> places(size, 0);
        std::vector<bool> used(size, false);
        keys.swap(m_keys);
        places.swap(m_places);
        used.swap(m_used);
        // Each used key is slotted again in the larger table, keeping its place.
        for (size_t old = 0; old < keys.size(); ++old) {
            if (!used[old])
                continue;
            const size_t at = slot(keys[old]);
            m_used[at] = true;
            m_keys[at] = keys[old];
            m_places[at] = places[old];
        }
    }

    size_t m_limit;
    size_t m_count = 0;
    std::vector<quint64> m_keys;
    std::vector<quint32> m_places;
    std::vector<bool> m_used;
};

// TGridOrder::included compares a row's extension text with this to leave out folder rows.
const QByteArray FolderExt = QStringLiteral("フォルダ").toUtf8();
