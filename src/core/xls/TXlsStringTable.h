#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TBiffStream;

// The workbook's shared strings: every text cell refers to one entry by its index.
class TXlsStringTable
{
public:
    // The index of Text, added when new; counts one more cell that uses it.
    quint32 Add(const QString &Text);
    // The index of a text that was added.
    quint32 IndexOf(const QString &Text) const { return FIndex.value(Text); }

    int UniqueCount() const { return int(FStrings.size()); }

    // Writes the table (SST and its Continue records) and its lookup table (ExtSST).
    // Positions in ExtSST are Out's positions, so Out must be the workbook stream from
    // its first byte.
    void Write(TBiffStream &Out) const;

    // Strings per ExtSST bucket: at least 8, and no more than 128 buckets.
    static int BucketSize(int UniqueCount);

private:
    QHash<QString, quint32> FIndex;
    QStringList FStrings;
    quint32 FTotal = 0;
};
