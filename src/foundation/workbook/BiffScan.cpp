#include "foundation/workbook/BiffScan.h"

#include "foundation/ThaiText.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/WorkbookError.h"

#include <QtEndian>

#include <cstring>

namespace workbook {

namespace {

enum : std::uint16_t {
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecDateMode = 0x0022,
    RecFilePass = 0x002F,
    RecContinue = 0x003C,
    RecCodePage = 0x0042,
    RecBoundSheet = 0x0085,
    RecXf = 0x00E0,
    RecSst = 0x00FC,
    RecDimensions = 0x0200,
    RecBoolErr = 0x0205,
    RecString = 0x0207,
    RecFormat = 0x041E,
    RecBof = 0x0809,
};

constexpr qsizetype MaxRecordSize = 8224;

[[noreturn]] void damaged()
{
    throw WorkbookError(reason::damaged());
}

// Reads little-endian values from one record's data; running past its end means the
// record is damaged.
class Cursor
{
public:
    explicit Cursor(QByteArrayView data) : m_data(data) {}

    qsizetype left() const { return m_data.size() - m_pos; }
    void need(qsizetype n) const
    {
        if (n < 0 || left() < n)
            damaged();
    }
    std::uint8_t u8()
    {
        need(1);
        return static_cast<std::uint8_t>(m_data[m_pos++]);
    }
    std::uint16_t u16()
    {
        need(2);
        const auto v = qFromLittleEndian<quint16>(m_data.data() + m_pos);
        m_pos += 2;
        return v;
    }
    std::uint32_t u32()
    {
        need(4);
        const auto v = qFromLittleEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return v;
    }
    double f64()
    {
        need(8);
        const auto bits = qFromLittleEndian<quint64>(m_data.data() + m_pos);
        m_pos += 8;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QByteArrayView bytes(qsizetype n)
    {
        need(n);
        const auto v = m_data.sliced(m_pos, n);
        m_pos += n;
        return v;
    }
    void skip(qsizetype n) { bytes(n); }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

struct Record
{
    std::uint16_t type = 0;
    QByteArrayView data;
    qsizetype next = 0; // offset of the record after it
};

// The record at `pos`; false at the end of the stream.
bool recordAt(const QByteArray &stream, qsizetype pos, Record &rec)
{
    if (pos + 4 > stream.size())
        return false;
    rec.type = qFromLittleEndian<quint16>(stream.constData() + pos);
    const auto size = qFromLittleEndian<quint16>(stream.constData() + pos + 2);
    if (pos + 4 + size > stream.size())
        damaged();
    rec.data = QByteArrayView(stream).sliced(pos + 4, size);
    rec.next = pos + 4 + size;
    return true;
}

QString decode8Bit(QByteArrayView bytes, int codePage)
{
    if (codePage == 874)
        return AnsiToQString(bytes.toByteArray());
    return QString::fromLatin1(bytes);
}

QString decodeChars(QByteArrayView bytes, bool highByte)
{
    if (!highByte)
        return QString::fromLatin1(bytes); // the low bytes of UTF-16, not a code page
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.data()), bytes.size() / 2);
}

// A Unicode string of Excel 97: the count, a flags byte, then the characters; the
// characters may go on in CONTINUE records, each starting with its own flags byte.
// `next` moves past the CONTINUE records used.
QString readUnicodeString(const QByteArray &stream, Cursor &cur, qsizetype &next, int cchBytes)
{
    const int cch = cchBytes == 1 ? cur.u8() : cur.u16();
    std::uint8_t flags = cur.u8();
    // Formatting runs and phonetic data come after the characters and are not needed.
    if (flags & 0x08)
        cur.u16();
    if (flags & 0x04)
        cur.u32();
    QString text;
    int left = cch;
    Cursor part = cur;
    for (;;) {
        const bool high = flags & 0x01;
        const int fit = static_cast<int>(std::min<qsizetype>(left, part.left() / (high ? 2 : 1)));
        text += decodeChars(part.bytes(static_cast<qsizetype>(fit) * (high ? 2 : 1)), high);
        left -= fit;
        if (left == 0)
            break;
        Record rec;
        if (!recordAt(stream, next, rec) || rec.type != RecContinue)
            damaged();
        next = rec.next;
        part = Cursor(rec.data);
        flags = part.u8();
    }
    cur = part;
    return text;
}

// An Excel 5 string: count and bytes in the workbook's code page.
QString readByteString(Cursor &cur, int cchBytes, int codePage)
{
    const int cch = cchBytes == 1 ? cur.u8() : cur.u16();
    return decode8Bit(cur.bytes(cch), codePage);
}

QString errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

void checkCell(int row, int column)
{
    if (row < 0 || row >= XlsMaxRows || column < 0 || column >= XlsMaxColumns)
        damaged();
}

// The cell reader takes a string's characters from at most two records and its
// header, formatting runs and phonetic data from one; anything else it reads past the
// record it holds.  A shared string table it would misread is refused here, before it
// is handed over: Excel itself splits a string only where a record is full, which
// these rules allow for texts up to some 8000 characters.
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

void scanGlobals(const QByteArray &stream, BiffScan &out)
{
    Record rec;
    qsizetype pos = 0;
    if (!recordAt(stream, 0, rec) || rec.type != RecBof)
        damaged();
    {
        Cursor bof(rec.data);
        const auto version = bof.u16();
        const auto kind = bof.u16();
        if (kind != 0x0005)
            damaged();
        if (version == 0x0600)
            out.biffVersion = 8;
        else if (version == 0x0500)
            out.biffVersion = 5;
        else
            throw WorkbookError(reason::unsupported());
    }
    pos = rec.next;
    const bool biff8 = out.biffVersion == 8;
    for (;;) {
        if (!recordAt(stream, pos, rec))
            damaged(); // the globals must end with EOF
        qsizetype next = rec.next;
        Cursor cur(rec.data);
        switch (rec.type) {
        case RecEof:
            return;
        case RecFilePass:
            throw WorkbookError(reason::encrypted());
        case RecCodePage:
            out.codePage = cur.u16();
            break;
        case RecDateMode:
            out.date1904 = cur.u16() != 0;
            break;
        case RecFormat: {
            const int id = cur.u16();
            const QString text = biff8 ? readUnicodeString(stream, cur, next, 2) : readByteString(cur, 1, out.codePage);
            out.formats[id] = text;
            break;
        }
        case RecXf:
            if (out.xfFormats.size() >= 0x10000)
                throw WorkbookError(reason::tooLarge());
            cur.skip(2);
            out.xfFormats.push_back(cur.u16());
            break;
        case RecBoundSheet: {
            if (out.sheets.size() >= MaxSheets)
                throw WorkbookError(reason::tooLarge());
            BiffScan::SheetInfo sheet;
            sheet.offset = cur.u32();
            cur.u8(); // visibility: hidden sheets are still sheets of the workbook
            sheet.type = cur.u8();
            sheet.name = biff8 ? readUnicodeString(stream, cur, next, 1) : readByteString(cur, 1, out.codePage);
            if (sheet.offset >= static_cast<std::uint32_t>(stream.size()))
                damaged();
            out.sheets.push_back(std::move(sheet));
            break;
        }
        case RecSst: {
            cur.u32();
            out.sharedStrings = cur.u32();
            // Every string takes at least three bytes, so a larger count is a lie that
            // would only make the reader allocate.
            if (out.sharedStrings > static_cast<std::uint32_t>(stream.size() / 3))
                damaged();
            if (out.biffVersion == 8)
                checkSharedStrings(stream, rec, out.sharedStrings);
            break;
        }
        default:
            break;
        }
        pos = next;
    }
}

void scanSheet(const QByteArray &stream, const BiffScan &book, BiffScan::SheetInfo &sheet)
{
    const bool biff8 = book.biffVersion == 8;
    const bool worksheet = sheet.type == 0;
    Record rec;
    if (!recordAt(stream, sheet.offset, rec) || rec.type != RecBof)
        damaged();
    qsizetype pos = rec.next;
    int depth = 1; // charts embedded in the sheet bring their own BOF and EOF
    int stringRow = -1, stringColumn = -1;
    qint64 extras = 0;
    while (depth > 0) {
        if (!recordAt(stream, pos, rec))
            damaged();
        qsizetype next = rec.next;
        Cursor cur(rec.data);
        switch (rec.type) {
        case RecBof:
            ++depth;
            break;
        case RecEof:
            --depth;
            break;
        case RecDimensions: {
            // Checked at every depth: the cell reader sizes its tables by whichever it meets.
            std::uint32_t firstRow, lastRow;
            if (biff8) {
                firstRow = cur.u32();
                lastRow = cur.u32();
            } else {
                firstRow = cur.u16();
                lastRow = cur.u16();
            }
            const int firstCol = cur.u16();
            const int lastCol = cur.u16();
            if (lastRow > static_cast<std::uint32_t>(XlsMaxRows) || lastCol > XlsMaxColumns || firstRow > lastRow
                || firstCol > lastCol)
                damaged();
            if (static_cast<qint64>(lastRow) * lastCol > MaxCells)
                throw WorkbookError(reason::tooLarge());
            if (depth == 1) {
                sheet.rows = static_cast<int>(lastRow);
                sheet.columns = lastCol;
            }
            break;
        }
        case RecFormula:
            if (depth == 1 && worksheet) {
                BiffScan::Extra e;
                e.row = cur.u16();
                e.column = cur.u16();
                checkCell(e.row, e.column);
                const int xf = cur.u16();
                const QByteArrayView result = cur.bytes(8);
                e.value.column = e.column;
                if (static_cast<std::uint8_t>(result[6]) == 0xFF && static_cast<std::uint8_t>(result[7]) == 0xFF) {
                    switch (static_cast<std::uint8_t>(result[0])) {
                    case 0: // the text follows in a STRING record
                        stringRow = e.row;
                        stringColumn = e.column;
                        break;
                    case 1:
                        e.value.type = CellType::Boolean;
                        e.value.number = result[2] ? 1 : 0;
                        break;
                    case 2:
                        e.value.type = CellType::Error;
                        e.value.text = errorText(static_cast<std::uint8_t>(result[2]));
                        break;
                    default: // an empty text
                        break;
                    }
                } else {
                    double v;
                    quint64 bits = qFromLittleEndian<quint64>(result.data());
                    std::memcpy(&v, &bits, sizeof v);
                    e.value.type = book.isDateXf(xf) ? CellType::Date : CellType::Number;
                    e.value.number = v;
                }
                if (e.value.type != CellType::Empty) {
                    if (++extras > MaxCells)
                        throw WorkbookError(reason::tooLarge());
                    sheet.extras.push_back(std::move(e));
                }
            }
            break;
        case RecString:
            if (depth == 1 && worksheet && stringRow >= 0) {
                BiffScan::Extra e;
                e.row = stringRow;
                e.column = stringColumn;
                e.value.column = stringColumn;
                e.value.type = CellType::Text;
                e.value.text = biff8 ? readUnicodeString(stream, cur, next, 2) : readByteString(cur, 2, book.codePage);
                stringRow = stringColumn = -1;
                if (!e.value.text.isEmpty()) {
                    if (++extras > MaxCells)
                        throw WorkbookError(reason::tooLarge());
                    sheet.extras.push_back(std::move(e));
                }
            }
            break;
        case RecBoolErr:
            if (depth == 1 && worksheet) {
                BiffScan::Extra e;
                e.row = cur.u16();
                e.column = cur.u16();
                checkCell(e.row, e.column);
                cur.u16();
                const std::uint8_t value = cur.u8();
                const bool isError = cur.u8() != 0;
                e.value.column = e.column;
                if (isError) {
                    e.value.type = CellType::Error;
                    e.value.text = errorText(value);
                } else {
                    e.value.type = CellType::Boolean;
                    e.value.number = value ? 1 : 0;
                }
                if (++extras > MaxCells)
                    throw WorkbookError(reason::tooLarge());
                sheet.extras.push_back(std::move(e));
            }
            break;
        default:
            break;
        }
        pos = next;
    }
}

// The cell reader walks the stream from end to end, records between the substreams
// included.  It sizes its cell tables by every SST and DIMENSIONS record it meets, or
// by the largest row and column of a substream that has no DIMENSIONS, and copies the
// characters of LABEL and FORMAT records by their counts alone.  Whatever it would
// allocate beyond the bounds, or read beyond its record, is refused here.
void checkEveryRecord(const QByteArray &stream, bool biff8)
{
    enum : std::uint16_t { RecLabel = 0x0204, RecLabelSst = 0x00FD, RecNumber = 0x0203, RecRk = 0x027E,
                           RecMulRk = 0x00BD };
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
        case RecSst:
            cur.u32();
            if (cur.u32() > static_cast<std::uint32_t>(stream.size() / 3))
                damaged();
            break;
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

} // namespace

bool BiffScan::isDateXf(int xf) const
{
    if (xf < 0 || static_cast<size_t>(xf) >= xfFormats.size())
        return false;
    const int id = xfFormats[static_cast<size_t>(xf)];
    const auto custom = formats.find(id);
    if (custom != formats.end())
        return IsDateFormat(custom->second);
    return IsBuiltinDateFormat(id);
}

BiffScan BiffScan::scan(const QByteArray &stream)
{
    BiffScan out;
    scanGlobals(stream, out);
    checkEveryRecord(stream, out.biffVersion == 8);
    if (out.sheets.empty())
        damaged();
    qint64 cells = 0;
    for (auto &sheet : out.sheets) {
        scanSheet(stream, out, sheet);
        cells += static_cast<qint64>(sheet.rows) * sheet.columns;
        if (cells > MaxCells)
            throw WorkbookError(reason::tooLarge());
    }
    return out;
}

} // namespace workbook
