#include "foundation/workbook/CellReaderGuard.h"

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/Workbook.h"

#include <algorithm>

namespace workbook {

using namespace biff;

namespace {

// The cell reader takes a string's characters from at most two records and its
// header, formatting runs and phonetic data from one; anything else it reads past the
// record it holds.  A shared string table it would misread is refused here, before it
// is handed over.  Excel splits a string only where a record is full, so the rules
// hold for every text of up to some 4000 Thai or 8000 Latin characters.
void checkSharedStrings(const QByteArray &stream, const Record &sst, std::uint32_t count)
{
    QByteArrayView rec = sst.data;
    qsizetype next = sst.next;
    qsizetype at = 8;
    const auto nextRecord = [&] {
        Record r;
        if (!recordAt(stream, next, r) || r.type != RecContinue)
            damaged();
        rec = r.data;
        next = r.next;
        at = 0;
    };
    const auto byteAt = [&](qsizetype i) { return static_cast<std::uint8_t>(rec[i]); };
    const auto u16At = [&](qsizetype i) { return qFromLittleEndian<quint16>(rec.data() + i); };
    const auto u32At = [&](qsizetype i) { return qFromLittleEndian<quint32>(rec.data() + i); };
    const auto unreadable = [] { throw WorkbookError(reason::textLayout()); };
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at >= rec.size())
            nextRecord();
        if (rec.size() - at < 3)
            unreadable();
        const qsizetype cch = u16At(at);
        const std::uint8_t flags = byteAt(at + 2);
        at += 3;
        qsizetype extra = 0;
        if (flags & 0x08) {
            if (rec.size() - at < 2)
                unreadable();
            extra += 4 * static_cast<qsizetype>(u16At(at));
            at += 2;
        }
        if (flags & 0x04) {
            if (rec.size() - at < 4)
                unreadable();
            extra += u32At(at);
            at += 4;
        }
        const qsizetype bytes = cch * ((flags & 0x01) ? 2 : 1);
        if (bytes <= rec.size() - at) {
            at += bytes;
        } else {
            const qsizetype charsDone = (rec.size() - at) / ((flags & 0x01) ? 2 : 1);
            nextRecord();
            if (rec.isEmpty())
                damaged();
            const qsizetype rest = (cch - charsDone) * ((byteAt(0) & 0x01) ? 2 : 1);
            if (rest > rec.size() - 1)
                unreadable();
            at = 1 + rest;
        }
        if (extra > rec.size() - at)
            unreadable();
        at += extra;
    }
}

} // namespace

// The cell reader walks the stream from end to end, records between the substreams
// included.  It sizes its cell tables by every SST and DIMENSIONS record it meets, or
// by the largest row and column of a substream that has no DIMENSIONS, and copies the
// characters of LABEL and FORMAT records by their counts alone.  Whatever it would
// allocate beyond the bounds, or read beyond its record, is refused here.
void CheckForCellReader(const QByteArray &stream, bool biff8)
{
    Record rec;
    qsizetype pos = 0;
    qint64 cells = 0;
    bool declared = false;
    qint64 maxRow = -1, maxColumn = -1;
    const auto addCells = [&](qint64 n) {
        cells += n;
        if (cells > MaxCells)
            throw WorkbookError(reason::tooLarge());
    };
    // The characters of a string whose count is at `at`, or its end past the record.
    const auto unicodeFits = [&](const Cursor &start, qsizetype at, bool wide) {
        Cursor cur = start;
        cur.skip(at);
        const qsizetype cch = cur.u16();
        if (!wide)
            return cch <= cur.left();
        const std::uint8_t flags = cur.u8();
        if (flags & 0x08)
            cur.u16();
        if (flags & 0x04)
            cur.u32();
        return cch * ((flags & 0x01) ? 2 : 1) <= cur.left();
    };
    while (pos + 4 <= stream.size()) {
        const auto type = qFromLittleEndian<quint16>(stream.constData() + pos);
        const auto size = qFromLittleEndian<quint16>(stream.constData() + pos + 2);
        if (type == 0 && size == 0)
            return; // where the reader stops, as at a cut record
        if (pos + 4 + size > stream.size())
            return;
        // It copies every record into a buffer of the largest size Excel 97 writes.
        if (size > MaxRecordSize)
            damaged();
        recordAt(stream, pos, rec);
        Cursor cur(rec.data);
        switch (rec.type) {
        case RecBof:
            declared = false;
            maxRow = maxColumn = -1;
            break;
        case RecEof:
            if (!declared && maxRow >= 0)
                addCells((maxRow + 1) * (maxColumn + 1));
            maxRow = maxColumn = -1;
            break;
        case RecSst: {
            cur.u32();
            // Every string takes at least three bytes, so a larger count is a lie that
            // would only make the reader allocate.
            const std::uint32_t count = cur.u32();
            if (count > static_cast<std::uint32_t>(stream.size() / 3))
                damaged();
            if (biff8)
                checkSharedStrings(stream, rec, count);
            break;
        }
        case RecDimensions: {
            const std::uint32_t lastRow = biff8 ? (cur.u32(), cur.u32()) : (cur.u16(), cur.u16());
            cur.u16();
            const int lastCol = cur.u16();
            if (lastRow > static_cast<std::uint32_t>(XlsMaxRows) || lastCol > XlsMaxColumns)
                damaged();
            addCells(static_cast<qint64>(lastRow) * lastCol);
            declared = true;
            break;
        }
        case RecLabel:
            if (!unicodeFits(cur, 6, biff8))
                damaged();
            [[fallthrough]];
        case RecNumber:
        case RecRk:
        case RecMulRk:
        case RecBoolErr:
        case RecLabelSst: {
            const qint64 row = cur.u16();
            qint64 column = cur.u16();
            if (rec.type == RecMulRk)
                column += std::max<qint64>(0, (rec.data.size() - 6) / 6 - 1);
            if (column >= XlsMaxColumns)
                damaged();
            maxRow = std::max(maxRow, row);
            maxColumn = std::max(maxColumn, column);
            break;
        }
        case RecFormat:
            if (biff8 && !unicodeFits(cur, 2, true))
                damaged();
            break;
        default:
            break;
        }
        pos = rec.next;
    }
}

} // namespace workbook
