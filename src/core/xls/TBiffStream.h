#pragma once

#include <QByteArray>
#include <QStringView>

#include <functional>

// Writes BIFF records: a 2-byte type, a 2-byte length, then the body. A body is built
// between Begin and End; End refuses a body longer than a record may hold.
//
// The bytes go one of three ways: counted only (to learn the layout before writing),
// kept in memory (to patch positions afterwards), or handed on in large chunks.
class TBiffStream
{
public:
    using TSink = std::function<void(const char *Data, qsizetype Size)>;

    static TBiffStream Counting();
    static TBiffStream Keeping();
    static TBiffStream Streaming(TSink Sink);

    // Where the next byte goes, counted from this stream's first byte.
    qint64 Position() const { return FDone + FBuffer.size(); }
    // Bytes of the body begun so far, and the room left in it.
    int BodySize() const { return int(FBuffer.size() - FRecordStart - 4); }
    int Room() const;

    void Begin(quint16 Type);
    void End();
    void Record(quint16 Type) { Begin(Type); End(); }

    void U8(quint8 Value) { FBuffer.append(char(Value)); }
    void U16(quint16 Value);
    void U32(quint32 Value);
    void F64(double Value);
    void Utf16(QStringView Text);
    void Fill(int Count, char Byte) { FBuffer.append(Count, Byte); }

    // An unformatted string with a 2-byte (XLUnicodeString) or a 1-byte
    // (ShortXLUnicodeString) length, always stored in UTF-16.
    void LongString(QStringView Text);
    void ShortString(QStringView Text);

    // The kept bytes; and a 4-byte value written over kept bytes at Offset.
    const QByteArray &Kept() const { return FBuffer; }
    void PatchU32(qint64 Offset, quint32 Value);

    // Hands on what is buffered (streaming only).
    void Flush();

private:
    enum class TMode { Count, Keep, Stream };
    TBiffStream(TMode Mode, TSink Sink);

    TMode FMode;
    TSink FSink;
    QByteArray FBuffer;
    qint64 FDone = 0;
    qsizetype FRecordStart = -1;
};
