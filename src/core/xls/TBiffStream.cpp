/*
 * Builds BIFF records in a byte buffer. Begin writes the type and a zero length, the value writers
 * append little-endian body bytes, and End writes the real length over that zero. The mode decides
 * what happens to finished records. Count drops their bytes and adds their size to FDone. Keep
 * holds every byte so that PatchU32 can write over them. Stream hands the buffer to the sink once
 * it reaches ChunkSize, and Flush hands on the rest.
 */
#include "xls/TBiffStream.h"

#include "xls/XlsRecords.h"

#include <QtEndian>

#include "errors/ERk3Exception.h"

#include <cstring>

namespace {

// Streaming hands on chunks of about this size.
constexpr qsizetype ChunkSize = 1 << 20;

} // namespace

TBiffStream::TBiffStream(TMode Mode, TSink Sink) : FMode(Mode), FSink(std::move(Sink))
{
    // In Stream mode the reserve is a chunk plus room for two records of the largest size with
    // their headers, above the flush point; Keep mode lets the buffer grow as needed.
    if (FMode != TMode::Keep)
        FBuffer.reserve(FMode == TMode::Stream ? ChunkSize + 2 * (XlsRecord::MaxRecordData + 4) : 1024);
}

TBiffStream TBiffStream::Counting()
{
    return TBiffStream(TMode::Count, {});
}

TBiffStream TBiffStream::Keeping()
{
    return TBiffStream(TMode::Keep, {});
}

TBiffStream TBiffStream::Streaming(TSink Sink)
{
    return TBiffStream(TMode::Stream, std::move(Sink));
}

int TBiffStream::Room() const
{
    return XlsRecord::MaxRecordData - BodySize();
}

void TBiffStream::Begin(quint16 Type)
{
    // Records do not nest; calling Begin while a record is open is a caller error.
    Q_ASSERT(FRecordStart < 0);
    FRecordStart = FBuffer.size();
    U16(Type);
    U16(0);
}

void TBiffStream::End()
{
    Q_ASSERT(FRecordStart >= 0);
    const int size = BodySize();
    // A bug of the writer, never a property of the data: every caller keeps to the limit.
    if (size > XlsRecord::MaxRecordData)
        throw ERk3Exception(QStringLiteral("Excel 形式の書き出しで内部エラーが起きました (レコード長 %1)").arg(size));
    // The length field lies two bytes after the record's start, just after the type.
    qToLittleEndian<quint16>(quint16(size), FBuffer.data() + FRecordStart + 2);
    FRecordStart = -1;
    // In Count mode each record's bytes are counted and dropped, so Position keeps growing while
    // the buffer holds at most one record.
    if (FMode == TMode::Count) {
        FDone += FBuffer.size();
        FBuffer.resize(0);
    } else if (FMode == TMode::Stream && FBuffer.size() >= ChunkSize) {
        Flush();
    }
}

void TBiffStream::Flush()
{
    Q_ASSERT(FRecordStart < 0);
    if (FMode != TMode::Stream || FBuffer.isEmpty())
        return;
    FSink(FBuffer.constData(), FBuffer.size());
    FDone += FBuffer.size();
    FBuffer.resize(0);
}

void TBiffStream::U16(quint16 Value)
{
    char bytes[2];
    qToLittleEndian(Value, bytes);
    FBuffer.append(bytes, 2);
}

void TBiffStream::U32(quint32 Value)
{
    char bytes[4];
    qToLittleEndian(Value, bytes);
    FBuffer.append(bytes, 4);
}

void TBiffStream::F64(double Value)
{
    quint64 bits;
    std::memcpy(&bits, &Value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    FBuffer.append(bytes, 8);
}

void TBiffStream::Utf16(QStringView Text)
{
    const qsizetype at = FBuffer.size();
    FBuffer.resize(at + 2 * Text.size());
    qToLittleEndian<quint16>(Text.utf16(), Text.size(), FBuffer.data() + at);
}

void TBiffStream::LongString(QStringView Text)
{
    U16(quint16(Text.size()));
    U8(0x01);
    Utf16(Text);
}

void TBiffStream::ShortString(QStringView Text)
{
    U8(quint8(Text.size()));
    U8(0x01);
    Utf16(Text);
}

void TBiffStream::PatchU32(qint64 Offset, quint32 Value)
{
    Q_ASSERT(FMode == TMode::Keep && Offset + 4 <= FBuffer.size());
    qToLittleEndian(Value, FBuffer.data() + Offset);
}
