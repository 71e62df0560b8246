#pragma once

#include <QByteArrayView>

#include <memory>
#include <vector>

// Append-only store for many short byte strings (file names). Chunks never move, so a
// handle stays valid until clear(), and the pool wastes no more than one chunk's tail.
class TNamePool
{
public:
    using Handle = quint64;

    Handle add(QByteArrayView bytes);
    QByteArrayView view(Handle handle, qsizetype length) const
    {
        return {m_chunks[handle >> ChunkBits].get() + (handle & ChunkMask), length};
    }
    void clear();
    qint64 bytes() const;

private:
    static constexpr int ChunkBits = 20;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;
    static constexpr quint64 ChunkMask = quint64(ChunkSize) - 1;

    std::vector<std::unique_ptr<char[]>> m_chunks;
    qsizetype m_used = ChunkSize; // bytes used in the last chunk
    qint64 m_allocated = 0;
};
