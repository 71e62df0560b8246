#pragma once

#include <QByteArrayView>

#include <memory>
#include <vector>

// Append-only store for many short byte strings (file names). Chunks never move, so a
// handle stays valid until clear(), and the pool wastes no more than one chunk's tail.
// Each string keeps its own length in front of it (one byte below 128), so that a handle
// alone names it.
class TNamePool
{
public:
    // 31 bits: the chunk, then the place in it; two thousand chunks of a megabyte hold
    // the names of some fifty million files. The top bit is left to the user.
    using Handle = quint32;

    Handle add(QByteArrayView bytes);
    QByteArrayView view(Handle handle) const
    {
        const auto *at = reinterpret_cast<const quint8 *>(m_chunks[handle >> ChunkBits].get() + (handle & ChunkMask));
        qsizetype length = *at & 0x7F;
        for (int shift = 7; *at++ & 0x80; shift += 7)
            length |= qsizetype(*at & 0x7F) << shift;
        return {reinterpret_cast<const char *>(at), length};
    }
    void clear();
    qint64 bytes() const;

private:
    static constexpr int ChunkBits = 20;
    static constexpr qsizetype ChunkSize = qsizetype(1) << ChunkBits;
    static constexpr quint32 ChunkMask = quint32(ChunkSize) - 1;
    static constexpr size_t MaxChunks = size_t(1) << (31 - ChunkBits);

    char *chunkFor(qsizetype bytes, Handle &handle);

    std::vector<std::unique_ptr<char[]>> m_chunks;
    qsizetype m_used = ChunkSize; // bytes used in the last chunk
    qint64 m_allocated = 0;
};
