#include "TNamePool.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

char *TNamePool::chunkFor(qsizetype bytes, Handle &handle)
{
    if (ChunkSize - m_used < bytes) {
        if (m_chunks.size() >= MaxChunks)
            qFatal("TNamePool: more names than the pool can hold");
        // A string longer than a chunk, only reachable through row builders fed with
        // made-up paths (a real file name is at most 255 bytes), gets a chunk of its own.
        const qsizetype size = std::max(bytes, ChunkSize);
        m_chunks.push_back(std::make_unique<char[]>(size_t(size)));
        m_allocated += size;
        m_used = std::min(bytes, ChunkSize);
        handle = Handle(m_chunks.size() - 1) << ChunkBits;
        return m_chunks.back().get();
    }
    handle = (Handle(m_chunks.size() - 1) << ChunkBits) | Handle(m_used);
    char *at = m_chunks.back().get() + m_used;
    m_used += bytes;
    return at;
}

TNamePool::Handle TNamePool::add(QByteArrayView bytes)
{
    quint8 prefix[10];
    int prefixLength = 0;
    quint64 length = quint64(bytes.size());
    do {
        prefix[prefixLength++] = quint8((length & 0x7F) | (length > 0x7F ? 0x80 : 0));
        length >>= 7;
    } while (length > 0);

    Handle handle = 0;
    char *at = chunkFor(prefixLength + bytes.size(), handle);
    std::memcpy(at, prefix, size_t(prefixLength));
    if (!bytes.isEmpty())
        std::memcpy(at + prefixLength, bytes.data(), size_t(bytes.size()));
    return handle;
}

void TNamePool::clear()
{
    m_chunks.clear();
    m_used = ChunkSize;
    m_allocated = 0;
}

qint64 TNamePool::bytes() const
{
    return m_allocated;
}
