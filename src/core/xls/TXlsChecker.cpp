/*
 * Splits a workbook stream into records, then walks them as the globals substream followed by one
 * sheet substream per BoundSheet8 entry, adding one text line for each broken rule. Run indexes
 * every record by its header position, so offsets stored in BoundSheet8, ExtSST, Index and DBCell
 * records can be matched against real record starts. Globals records which XFs are styles and how
 * many shared strings exist, and Sheet uses both to judge cells. Checking goes on after most
 * problems but stops where the sequence of records can no longer be followed. ReadWorkbookStream
 * pulls the "Workbook" stream out of the compound file through libgsf.
 */
#include "xls/TXlsChecker.h"

#include "xls/GsfHandles.h"
#include "xls/XlsRecords.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <memory>
#include <vector>

namespace {

// Body points into the checked byte array. U16 and U32 return 0 for reads past the body's end, so
// a short record is not read out of bounds, and its checks simply see zero.
struct TRecord
{
    quint16 Type = 0;
    int Size = 0;
    qint64 At = 0; // of the header
    const uchar *Body = nullptr;

    quint16 U16(int Offset) const { return Offset + 2 <= Size ? qFromLittleEndian<quint16>(Body + Offset) : 0; }
    quint32 U32(int Offset) const { return Offset + 4 <= Size ? qFromLittleEndian<quint32>(Body + Offset) : 0; }
};

class TCheck
{
public:
    explicit TCheck(const QByteArray &Stream) : FStream(Stream) {}
    QStringList Run();

private:
    void Problem(const TRecord &Record, const QString &Text)
    {
        FProblems.append(QStringLiteral("@%1 0x%2: %3")
                             .arg(Record.At)
                             .arg(Record.Type, 4, 16, QLatin1Char('0'))
                             .arg(Text));
    }
    int Globals(int First);
    void SharedStrings(int Sst);
    int Sheet(int First);

    // Held by reference, so the array passed to the constructor must outlive the TCheck and every
    // TRecord.
    const QByteArray &FStream;
    std::vector<TRecord> FRecords;
    // Turns a stored stream offset into a record number, or shows that the offset is not a record
    // start.
    QHash<qint64, int> FRecordAt; // header position → record number
    QStringList FProblems;
    // One entry per XF record, in stream order, set for a style XF; its size is also the number of
    // XFs seen so far.
    std::vector<bool> FXfIsStyle;
    std::vector<quint32> FSheetsAt;
    // Taken from the SST; it stays 0 when there is no SST, so every LabelSst index is then
    // reported.
    quint32 FUniqueStrings = 0;
};

QStringList TCheck::Run()
{
    const auto *data = reinterpret_cast<const uchar *>(FStream.constData());
    qint64 at = 0;
    while (at + 4 <= FStream.size()) {
        TRecord record;
        record.Type = qFromLittleEndian<quint16>(data + at);
        record.Size = qFromLittleEndian<quint16>(data + at + 2);
        record.At = at;
        record.Body = data + at + 4;
        // A record whose body runs past the end is reported but not stored, and splitting stops
        // there.
        if (at + 4 + record.Size > FStream.size()) {
            Problem(record, QStringLiteral("record runs past the end of the stream"));
            break;
        }
        if (record.Size > XlsRecord::MaxRecordData)
            Problem(record, QStringLiteral("record body of %1 bytes").arg(record.Size));
        FRecordAt.insert(at, int(FRecords.size()));
        FRecords.push_back(record);
        at += 4 + record.Size;
    }
    // Left-over bytes are 1 to 3 bytes too few for a header, or the rest of the stream after a
    // truncated record.
    if (at != FStream.size())
        FProblems.append(QStringLiteral("stray bytes at the end of the stream"));
    if (FRecords.empty()) {
        FProblems.append(QStringLiteral("empty stream"));
        return FProblems;
    }

    int next = Globals(0);
    if (FSheetsAt.empty())
        FProblems.append(QStringLiteral("no sheet"));
    // Each BoundSheet8 position must be the header of the record right after the previous
    // substream, so sheets must lie in the same order as their BoundSheet8 records.
    for (const quint32 sheetAt : FSheetsAt) {
        const auto found = FRecordAt.constFind(sheetAt);
        if (found == FRecordAt.cend() || found.value() != next) {
            FProblems.append(QStringLiteral("BoundSheet8 position %1 is not the next substream").arg(sheetAt));
            return FProblems;
        }
        next = Sheet(next);
    }
    if (next != int(FRecords.size()))
        FProblems.append(QStringLiteral("records after the last sheet"));
    return FProblems;
}

int TCheck::Globals(int First)
{
    const TRecord &bof = FRecords[First];
    if (bof.Type != XlsRecord::Bof || bof.U16(0) != 0x0600 || bof.U16(2) != 0x0005)
        Problem(bof, QStringLiteral("the stream does not begin with the globals BOF of BIFF8"));
    bool codePage = false;
    bool sst = false, extSst = false;
    int i = First + 1;
    for (; i < int(FRecords.size()); ++i) {
        const TRecord &r = FRecords[i];
        switch (r.Type) {
        case XlsRecord::Eof:
            if (!codePage)
                Problem(r, QStringLiteral("no CodePage 1200"));
            if (sst && !extSst)
                Problem(r, QStringLiteral("SST without ExtSST"));
            if (FXfIsStyle.size() < 16)
                Problem(r, QStringLiteral("fewer than 16 XF records"));
            return i + 1;
        case XlsRecord::CodePage:
            codePage = r.U16(0) == 1200;
            break;
        case XlsRecord::Xf: {
            // Bit 2 of the 16-bit field at offset 4 marks a style XF, and its upper 12 bits name
            // the parent; for example, 0x0010 is a cell XF whose parent is XF 1.
            const bool style = r.U16(4) & 0x0004;
            const int parent = r.U16(4) >> 4;
            const int index = int(FXfIsStyle.size());
            // The first StyleXfCount XFs must be styles, and the one right after them must be a
            // cell XF.
            if (index < XlsLayout::StyleXfCount && !style)
                Problem(r, QStringLiteral("XF %1 must be a style XF").arg(index));
            if (index == XlsLayout::StyleXfCount && style)
                Problem(r, QStringLiteral("XF 15 must be a cell XF"));
            if (style && parent != 0xFFF)
                Problem(r, QStringLiteral("style XF %1 has a parent").arg(index));
            // A cell XF's parent must come earlier and be a style; the parent < index test is
            // checked first, which keeps the FXfIsStyle lookup in range.
            if (!style && (parent >= index || !FXfIsStyle[parent]))
                Problem(r, QStringLiteral("cell XF %1 does not inherit from a style XF").arg(index));
            FXfIsStyle.push_back(style);
            break;
        }
        case XlsRecord::BoundSheet8:
            FSheetsAt.push_back(r.U32(0));
            // Body[6] is the sheet name's character count, which must be 1 to 31; the size test
            // keeps that read inside the body.
            if (r.Size < 8 || r.Body[6] == 0 || r.Body[6] > 31)
                Problem(r, QStringLiteral("sheet name of bad length"));
            break;
        case XlsRecord::Sst:
            sst = true;
            // SharedStrings reads the Continue records after the SST itself; this loop still
            // visits them, but no case matches them.
            SharedStrings(i);
            break;
        case XlsRecord::ExtSst:
            extSst = true;
            break;
        default:
            break;
        }
    }
    FProblems.append(QStringLiteral("globals substream without EOF"));
    return i;
}

void TCheck::SharedStrings(int Sst)
{
    // The SST and the Continue records right after it form one body that strings may cross.
    std::vector<int> segments{Sst};
    for (int i = Sst + 1; i < int(FRecords.size()) && FRecords[i].Type == XlsRecord::Continue; ++i)
        segments.push_back(i);
    const TRecord &sst = FRecords[Sst];
    FUniqueStrings = sst.U32(4);

    size_t segment = 0;
    // The strings start after the two 4-byte fields at offsets 0 and 4.
    int offset = 8;
    std::vector<std::pair<qint64, int>> starts; // stream position, offset in its record
    for (quint32 k = 0; k < FUniqueStrings; ++k) {
        // A string that begins exactly at a record's end starts in the next Continue record, at
        // offset 0, with no flag byte before it.
        if (offset == FRecords[segments[segment]].Size && segment + 1 < segments.size()) {
            ++segment;
            offset = 0;
        }
        const TRecord *r = &FRecords[segments[segment]];
        // The 3-byte string header (a 2-byte character count, then a flag byte) must lie wholly in
        // one record.
        if (offset + 3 > r->Size) {
            Problem(*r, QStringLiteral("string %1: header parted from its record").arg(k));
            return;
        }
        // Saved in the form ExtSST stores: the absolute stream position, and the offset within the
        // record counted from its header, hence the 4.
        starts.emplace_back(r->At + 4 + offset, 4 + offset);
        quint32 remaining = r->U16(offset);
        const quint8 flags = r->Body[offset + 2];
        offset += 3;
        if (flags & 0x0C) {
            Problem(*r, QStringLiteral("string %1: rich text or phonetic data").arg(k));
            return;
        }
        bool wide = flags & 0x01;
        // Only reported: the loop below still follows the string into the next record.
        if (remaining > 0 && offset + (wide ? 2 : 1) > r->Size)
            Problem(*r, QStringLiteral("string %1: first character parted from its header").arg(k));
        bool lastWasHighSurrogate = false;
        while (remaining > 0) {
            const int room = r->Size - offset;
            if (room == 0) {
                if (++segment >= segments.size()) {
                    Problem(*r, QStringLiteral("string %1 runs past the SST").arg(k));
                    return;
                }
                r = &FRecords[segments[segment]];
                if (lastWasHighSurrogate)
                    Problem(*r, QStringLiteral("string %1: surrogate pair parted across records").arg(k));
                if (r->Size < 1) {
                    Problem(*r, QStringLiteral("empty Continue record"));
                    return;
                }
                // Each Continue record that carries on a string opens with a flag byte whose bit 0
                // gives the width of the characters in it, so the width may change from one record
                // to the next.
                wide = r->Body[0] & 0x01;
                offset = 1;
                continue;
            }
            // With 7 bytes of room, wide characters fit 3; if more remain, the byte left over
            // would split a character, which is reported and stops the check.
            const quint32 fits = quint32(room / (wide ? 2 : 1));
            const quint32 count = qMin(remaining, fits);
            if (count < remaining && room % (wide ? 2 : 1) != 0) {
                Problem(*r, QStringLiteral("string %1: a character parted across records").arg(k));
                return;
            }
            if (count == 0) {
                Problem(*r, QStringLiteral("string %1: stuck").arg(k));
                return;
            }
            const int last = offset + int(count - 1) * (wide ? 2 : 1);
            // Noted for the last character placed in this record, so that a pair split at the
            // boundary is reported when the next record is entered.
            lastWasHighSurrogate = wide && QChar::isHighSurrogate(r->U16(last));
            offset += int(count) * (wide ? 2 : 1);
            remaining -= count;
        }
    }
    // After the counted strings, reading must have reached the end of the last segment; unread
    // bytes or unread Continue records mean more data than the count says.
    if (segment + 1 != segments.size() || offset != FRecords[segments[segment]].Size)
        Problem(sst, QStringLiteral("SST holds more than its %1 strings").arg(FUniqueStrings));

    const int after = segments.back() + 1;
    if (after >= int(FRecords.size()) || FRecords[after].Type != XlsRecord::ExtSst) {
        Problem(sst, QStringLiteral("SST not followed by ExtSST"));
        return;
    }
    const TRecord &ext = FRecords[after];
    // The number of strings in each bucket.
    const int bucket = ext.U16(0);
    if (bucket < 8) {
        Problem(ext, QStringLiteral("fewer than 8 strings a bucket"));
        return;
    }
    // Rounded up: 20 strings at 8 a bucket give 3 buckets, and each bucket takes 8 bytes after the
    // 2-byte bucket size.
    const int buckets = int((FUniqueStrings + bucket - 1) / bucket);
    if (ext.Size != 2 + 8 * buckets) {
        Problem(ext, QStringLiteral("%1 buckets for %2 strings").arg((ext.Size - 2) / 8).arg(FUniqueStrings));
        return;
    }
    for (int b = 0; b < buckets; ++b) {
        // b × bucket stays below the string count because of the rounding above, and starts holds
        // an entry for every string, since each failure returned early; so this index stays in
        // range.
        const auto &start = starts[size_t(b) * bucket];
        if (ext.U32(2 + 8 * b) != start.first || ext.U16(6 + 8 * b) != start.second)
            Problem(ext, QStringLiteral("bucket %1 does not point at string %2").arg(b).arg(b * bucket));
    }
}

int TCheck::Sheet(int First)
{
    const TRecord &bof = FRecords[First];
    if (bof.Type != XlsRecord::Bof || bof.U16(0) != 0x0600 || bof.U16(2) != 0x0010) {
        Problem(bof, QStringLiteral("a sheet that does not begin with a worksheet BOF"));
        // Returning the record count means any later BoundSheet8 position no longer matches, which
        // ends Run's checks.
        return int(FRecords.size());
    }
    int wsBools = 0, window2 = 0;
    const TRecord *index = nullptr;
    bool dimensions = false;
    quint32 rwMic = 0, rwMac = 0;
    quint16 colMic = 0, colMac = 0;
    int lastRow = -1, lastCellRow = -1, lastCellCol = -1;
    QSet<qint64> dbCells, defColWidth;
    QHash<qint64, int> rowsAt; // position of a Row record → its row
    int i = First + 1;
    for (; i < int(FRecords.size()); ++i) {
        const TRecord &r = FRecords[i];
        if (r.Type == XlsRecord::Eof)
            break;
        switch (r.Type) {
        case XlsRecord::Bof:
            Problem(r, QStringLiteral("BOF inside a sheet"));
            return int(FRecords.size());
        case XlsRecord::Index:
            // Index must directly follow the worksheet BOF.
            if (i != First + 1)
                Problem(r, QStringLiteral("Index is not the first record of the sheet"));
            index = &r;
            break;
        case XlsRecord::WsBool:
            ++wsBools;
            break;
        case XlsRecord::Window2:
            ++window2;
            break;
        case XlsRecord::DefColWidth:
            defColWidth.insert(r.At);
            break;
        case XlsRecord::Dimensions:
            dimensions = true;
            rwMic = r.U32(0);
            rwMac = r.U32(4);
            colMic = r.U16(8);
            colMac = r.U16(10);
            break;
        case XlsRecord::Row: {
            const int row = r.U16(0);
            if (row <= lastRow)
                Problem(r, QStringLiteral("row %1 after row %2").arg(row).arg(lastRow));
            if (!dimensions || quint32(row) < rwMic || quint32(row) >= rwMac)
                Problem(r, QStringLiteral("row %1 outside the dimensions").arg(row));
            // The row height is the 16-bit field at offset 6; 2 to 8192 is accepted.
            if (r.U16(6) < 2 || r.U16(6) > 8192)
                Problem(r, QStringLiteral("row height %1").arg(r.U16(6)));
            if (r.Body[13] != 1)
                Problem(r, QStringLiteral("reserved byte of Row is not 1"));
            lastRow = row;
            rowsAt.insert(r.At, row);
            break;
        }
        case XlsRecord::LabelSst:
        case XlsRecord::Number:
        case XlsRecord::Rk:
        case XlsRecord::BoolErr:
        case XlsRecord::Blank: {
            const int row = r.U16(0), col = r.U16(2), xf = r.U16(4);
            // rwMac and colMac are one past the last row and column; for rows 0 to 9, rwMic is 0
            // and rwMac is 10.
            if (!dimensions || quint32(row) < rwMic || quint32(row) >= rwMac || col < colMic || col >= colMac)
                Problem(r, QStringLiteral("cell %1,%2 outside the dimensions").arg(row).arg(col));
            if (row < lastCellRow || (row == lastCellRow && col <= lastCellCol))
                Problem(r, QStringLiteral("cell %1,%2 out of order").arg(row).arg(col));
            // Row records come in ascending order, so a cell's row must not exceed the last Row
            // record seen.
            if (row > lastRow)
                Problem(r, QStringLiteral("cell %1,%2 before its Row record").arg(row).arg(col));
            lastCellRow = row;
            lastCellCol = col;
            if (xf >= int(FXfIsStyle.size()) || FXfIsStyle[xf])
                Problem(r, QStringLiteral("cell %1,%2 on XF %3, which is not a cell XF").arg(row).arg(col).arg(xf));
            if (r.Type == XlsRecord::LabelSst && r.U32(6) >= FUniqueStrings)
                Problem(r, QStringLiteral("cell %1,%2 names string %3 of %4").arg(row).arg(col).arg(r.U32(6)).arg(FUniqueStrings));
            break;
        }
        case XlsRecord::DbCell: {
            dbCells.insert(r.At);
            // The DBCell's first field is the distance back from the DBCell to the first Row
            // record of its block; a DBCell at 5000 holding 1200 points at 3800.
            const qint64 firstRowAt = r.At - qint64(r.U32(0));
            if (!rowsAt.contains(firstRowAt))
                Problem(r, QStringLiteral("DBCell does not point at a Row record"));
            break;
        }
        default:
            break;
        }
    }
    // When the loop runs off the end, i equals the record count, so the last record stands in for
    // the missing EOF in the messages.
    const TRecord &last = FRecords[qMin(i, int(FRecords.size()) - 1)];
    if (i == int(FRecords.size()))
        Problem(last, QStringLiteral("sheet without EOF"));
    if (wsBools != 1)
        Problem(last, QStringLiteral("%1 WsBool records in a sheet").arg(wsBools));
    if (window2 != 1)
        Problem(last, QStringLiteral("%1 Window2 records in a sheet").arg(window2));
    if (!index) {
        Problem(last, QStringLiteral("sheet without Index"));
    } else {
        // The Index field at offset 12 must be the position of a DefColWidth record seen in this
        // sheet.
        if (!defColWidth.contains(index->U32(12)))
            Problem(*index, QStringLiteral("Index does not point at DefColWidth"));
        // The Index body has 16 fixed bytes, then one 4-byte DBCell position per block.
        const int blocks = (index->Size - 16) / 4;
        if (blocks != dbCells.size())
            Problem(*index, QStringLiteral("%1 blocks in Index, %2 DBCell records").arg(blocks).arg(dbCells.size()));
        for (int b = 0; b < blocks; ++b)
            if (!dbCells.contains(index->U32(16 + 4 * b)))
                Problem(*index, QStringLiteral("Index block %1 does not point at a DBCell record").arg(b));
    }
    // One past the EOF is the first record of the next substream.
    return i + 1;
}

} // namespace

QByteArray TXlsChecker::ReadWorkbookStream(const QString &Path, QString *Error)
{
    GError *error = nullptr;
    TGObject<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(Path).constData(), &error));
    // Each stage runs only if the previous one succeeded; a GError from a failed stage is kept for
    // the message, and each TGObject unrefs what it opened.
    TGObject<GsfInfile> container(input ? gsf_infile_msole_new(input.get(), &error) : nullptr);
    TGObject<GsfInput> workbook(
        container ? gsf_infile_child_by_name(container.get(), "Workbook") : nullptr);
    if (!workbook) {
        *Error = error ? QString::fromUtf8(error->message) : QStringLiteral("no Workbook stream");
        if (error)
            g_error_free(error);
        return {};
    }
    // Qt::Uninitialized skips zeroing the array, since the read is asked to fill all of it.
    QByteArray bytes(qsizetype(gsf_input_size(workbook.get())), Qt::Uninitialized);
    if (!gsf_input_read(workbook.get(), size_t(bytes.size()), reinterpret_cast<guint8 *>(bytes.data()))) {
        *Error = QStringLiteral("cannot read the Workbook stream");
        return {};
    }
    return bytes;
}

QStringList TXlsChecker::Check(const QByteArray &Workbook)
{
    return TCheck(Workbook).Run();
}
