#include "xls/TXlsStringTable.h"

#include "xls/TBiffStream.h"
#include "xls/XlsRecords.h"

#include <vector>

namespace {

constexpr int MaxBuckets = 128;
// The string's length and flags, which must share a record with its first character.
constexpr int StringHeader = 3;

} // namespace

quint32 TXlsStringTable::Add(const QString &Text)
{
    ++FTotal;
    const auto found = FIndex.constFind(Text);
    if (found != FIndex.cend())
        return found.value();
    const quint32 index = quint32(FStrings.size());
    FIndex.insert(Text, index);
    FStrings.append(Text);
    return index;
}

int TXlsStringTable::BucketSize(int UniqueCount)
{
    return qMax(8, (UniqueCount + MaxBuckets - 1) / MaxBuckets);
}

void TXlsStringTable::Write(TBiffStream &Out) const
{
    struct TBucket
    {
        quint32 Position;
        quint16 OffsetInRecord;
    };
    std::vector<TBucket> buckets;
    const int bucketSize = BucketSize(UniqueCount());

    Out.Begin(XlsRecord::Sst);
    Out.U32(FTotal);
    Out.U32(quint32(FStrings.size()));
    for (int i = 0; i < FStrings.size(); ++i) {
        const QString &text = FStrings[i];
        // The header and the first character (both halves of a surrogate pair) stay
        // together; a string that cannot start here starts a Continue record, which then
        // needs no flags byte.
        if (Out.Room() < StringHeader + 4) {
            Out.End();
            Out.Begin(XlsRecord::Continue);
        }
        if (i % bucketSize == 0)
            buckets.push_back({quint32(Out.Position()), quint16(Out.BodySize() + 4)});
        Out.U16(quint16(text.size()));
        Out.U8(0x01);
        QStringView rest(text);
        while (!rest.isEmpty()) {
            qsizetype count = qMin<qsizetype>(rest.size(), Out.Room() / 2);
            // Never part a surrogate pair across records.
            if (count > 0 && count < rest.size() && rest[count - 1].isHighSurrogate())
                --count;
            if (count == 0) {
                Out.End();
                Out.Begin(XlsRecord::Continue);
                Out.U8(0x01); // the rest is UTF-16 too
                continue;
            }
            Out.Utf16(rest.first(count));
            rest = rest.sliced(count);
        }
    }
    Out.End();

    Out.Begin(XlsRecord::ExtSst);
    Out.U16(quint16(bucketSize));
    for (const TBucket &bucket : buckets) {
        Out.U32(bucket.Position);
        Out.U16(bucket.OffsetInRecord);
        Out.U16(0);
    }
    Out.End();
}
