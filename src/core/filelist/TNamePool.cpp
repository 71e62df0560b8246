#include "TNamePool.h"

#include <cstring>

TNamePool::Handle TNamePool::add(QByteArrayView bytes)
{
    if (bytes.size() > ChunkSize) {
        // Only reachable through row builders fed with made-up paths; a real file
        // name is at most 255 bytes. Such a string gets a chunk of its own.
        auto block = std::make_unique<char[]>(bytes.size());
        std::memcpy(block.get(), bytes.data(), bytes.size());
        m_allocated += bytes.size();
        m_chunks.push_back(std::move(block));
        m_used = ChunkSize;
        return Handle(m_chunks.size() - 1) << ChunkBits;
    }
    if (ChunkSize - m_used < bytes.size()) {
        m_chunks.push_back(std::make_unique<char[]>(ChunkSize));
        m_allocated += ChunkSize;
        m_used = 0;
    }
    const Handle handle = (Handle(m_chunks.size() - 1) << ChunkBits) | Handle(m_used);
    if (!bytes.isEmpty())
        std::memcpy(m_chunks.back().get() + m_used, bytes.data(), bytes.size());
    m_used += bytes.size();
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
