#include "foundation/workbook/BiffRecordShape.h"

#include "foundation/workbook/SheetDamage.h"

namespace workbook::biff {

namespace {

constexpr std::uint16_t RecDbCell = 0x00D7;
constexpr std::uint16_t RecIndex = 0x020B;

// A BOF: 16 bytes in Excel 97, 8 in Excel 5 (16 from some of its writers).
bool bofFits(qsizetype size, bool biff8)
{
    return size == 16 || (!biff8 && size == 8);
}

// The size of a kind that always holds the same bytes; -1 for the others.
qsizetype fixedSize(std::uint16_t type, bool biff8)
{
    switch (type) {
    case RecNumber: return 14;
    case RecRk: return 10;
    case RecLabelSst: return biff8 ? 10 : -1;
    case RecBlank: return 6;
    case RecBoolErr: return 8;
    case RecRow: return 16;
    case RecDimensions: return biff8 ? 14 : 10;
    case RecEof: return 0;
    default: return -1;
    }
}

// Where a string of the record that starts at `at` ends: its count (of
// cchBytes), in Excel 97 its flags and the runs and extra bytes they add, its
// characters; -1 when the record is too short to tell.
qsizetype stringEnd(QByteArrayView data, qsizetype at, int cchBytes, bool biff8)
{
    if (data.size() < at + cchBytes + (biff8 ? 1 : 0))
        return -1;
    const qsizetype count = cchBytes == 2 ? get16(data, at) : static_cast<std::uint8_t>(data[at]);
    at += cchBytes;
    if (!biff8)
        return at + count;
    const auto flags = static_cast<std::uint8_t>(data[at++]);
    qsizetype extra = 0;
    if (flags & 0x08) {
        if (data.size() < at + 2)
            return -1;
        extra += 4 * qsizetype(get16(data, at));
        at += 2;
    }
    if (flags & 0x04) {
        if (data.size() < at + 4)
            return -1;
        extra += get32(data, at);
        at += 4;
    }
    return at + count * (flags & 0x01 ? 2 : 1) + extra;
}

// A text that ends with its record, or goes on in the CONTINUE record after it.
bool textFits(const QByteArray &stream, const Record &rec, qsizetype end)
{
    if (end < 0 || end < rec.data.size())
        return false;
    if (end == rec.data.size())
        return true;
    return rec.next + 4 <= stream.size() && get16(QByteArrayView(stream), rec.next) == RecContinue;
}

// The bytes of one formula token of Excel 97 after its first, that token
// at `at`; -1 for a token whose size this program does not know, or one
// whose data goes on after the tokens (an array's constants, an area's list).
qsizetype tokenSize(QByteArrayView tokens, qsizetype at)
{
    const auto ptg = static_cast<std::uint8_t>(tokens[at]);
    if (ptg >= 0x03 && ptg <= 0x16)
        return 0; // operators, brackets, a missing argument
    switch (ptg) {
    case 0x01: // the cell keeping a shared or array formula
    case 0x02: // the cell keeping a data table
        return 4;
    case 0x17: { // a text: its count, its flags, its characters
        if (at + 2 >= tokens.size())
            return -1;
        const qsizetype count = static_cast<std::uint8_t>(tokens[at + 1]);
        return 2 + count * (static_cast<std::uint8_t>(tokens[at + 2]) & 0x01 ? 2 : 1);
    }
    case 0x19: { // a hint to the calculation; CHOOSE's lists its jumps
        if (at + 3 >= tokens.size())
            return -1;
        const auto kind = static_cast<std::uint8_t>(tokens[at + 1]);
        return kind & 0x04 ? 3 + 2 * (qsizetype(get16(tokens, at + 2)) + 1) : 3;
    }
    case 0x1C: // an error
    case 0x1D: // a truth value
        return 1;
    case 0x1E: return 2; // a whole number
    case 0x1F: return 8; // a number
    default: break;
    }
    if (ptg < 0x20 || ptg >= 0x80)
        return -1;
    switch (ptg & 0x1F) { // the same token of each class (reference, value, array)
    case 0x01: return 2;  // a function of fixed arguments
    case 0x02: return 3;  // a function of a count of them
    case 0x03: return 4;  // a name
    case 0x04: return 4;  // a cell
    case 0x05: return 8;  // an area
    case 0x07: return 6;  // an area of an error
    case 0x08: return 6;  // an area out of memory
    case 0x09: return 2;  // an area's function
    case 0x0A: return 4;  // a cell that was deleted
    case 0x0B: return 8;  // an area that was deleted
    case 0x0C: return 4;  // a cell relative to the formula's
    case 0x0D: return 8;  // an area relative to it
    case 0x19: return 6;  // a name of another book
    case 0x1A: return 6;  // a cell of another sheet
    case 0x1B: return 10; // an area of another sheet
    case 0x1C: return 6;  // such a cell deleted
    case 0x1D: return 10; // such an area deleted
    default: return -1;   // an array's constants, an area list: data after the tokens
    }
}

// A formula's tokens at `at` (their size before them) fill the record to its
// end, unless a token has data after the tokens or is not known: then they
// need only fit in it.
bool formulaFits(QByteArrayView data, qsizetype at)
{
    if (data.size() < at + 2)
        return false;
    const qsizetype count = get16(data, at);
    at += 2;
    if (data.size() < at + count)
        return false;
    const QByteArrayView tokens = data.sliced(at, count);
    for (qsizetype i = 0; i < tokens.size();) {
        const qsizetype size = tokenSize(tokens, i);
        if (size < 0)
            return true;
        i += 1 + size;
        if (i > tokens.size())
            return true; // the tokens themselves do not add up: no size to hold the record to
    }
    return data.size() == at + count;
}

// A MULRK's or MULBLANK's cells: as many whole elements as its last column says.
bool multipleAddsUp(std::uint16_t type, QByteArrayView data)
{
    const qsizetype element = type == RecMulRk ? 6 : 2;
    const qsizetype n = (data.size() - 6) / element;
    return n >= 1 && data.size() == 6 + n * element && get16(data, data.size() - 2) == get16(data, 2) + n - 1;
}

bool cellFits(const QByteArray &stream, const Record &rec, bool biff8)
{
    const QByteArrayView data = rec.data;
    if (const qsizetype fixed = fixedSize(rec.type, biff8); fixed >= 0)
        return data.size() == fixed;
    switch (rec.type) {
    case RecMulRk:
    case RecMulBlank: return multipleAddsUp(rec.type, data);
    case RecLabel: return textFits(stream, rec, stringEnd(data, 6, 2, biff8));
    case RecRString: {
        const qsizetype text = stringEnd(data, 6, 2, biff8);
        if (text < 0 || !biff8)
            return text >= 0 && text < data.size() && text + 1 + 2 * static_cast<std::uint8_t>(data[text]) == data.size();
        return text + 2 <= data.size() && text + 2 + 4 * qsizetype(get16(data, text)) == data.size();
    }
    case RecFormula:
        // row, column, format, result, flags, chain; then the tokens' size and
        // the tokens.
        return biff8 ? formulaFits(data, 20) : data.size() >= 22 && data.size() >= 22 + get16(data, 20);
    default: return data.size() >= 6;
    }
}

QString recordName(std::uint16_t type)
{
    switch (type) {
    case RecRow: return QStringLiteral("ROW");
    case RecColInfo: return QStringLiteral("COLINFO");
    case RecDimensions: return QStringLiteral("DIMENSIONS");
    case RecEof: return QStringLiteral("EOF");
    case RecString: return QStringLiteral("STRING");
    case RecDbCell: return QStringLiteral("DBCELL");
    case RecIndex: return QStringLiteral("INDEX");
    case RecWindow2: return QStringLiteral("WINDOW2");
    case RecBof: return QStringLiteral("BOF");
    case RecShrFmla: return QStringLiteral("SHRFMLA");
    case RecArray: return QStringLiteral("ARRAY");
    case RecTable: return QStringLiteral("TABLE");
    default: return QStringLiteral("0x") + QStringLiteral("%1").arg(type, 4, 16, QLatin1Char('0')).toUpper();
    }
}

bool recordFits(const QByteArray &stream, const Record &rec, bool biff8)
{
    const qsizetype size = rec.data.size();
    if (const qsizetype fixed = fixedSize(rec.type, biff8); fixed >= 0)
        return size == fixed;
    switch (rec.type) {
    case RecString: return textFits(stream, rec, stringEnd(rec.data, 0, 2, biff8));
    case RecBof: return bofFits(size, biff8);
    // After a formula cell: its shared formula's range, use count and tokens;
    // its array's range, flags, chain and tokens; its data table's range,
    // flags and input cells.
    case RecShrFmla: return !biff8 || formulaFits(rec.data, 8);
    case RecArray: return !biff8 || formulaFits(rec.data, 12);
    case RecTable: return size >= 16; // LibreOffice writes it longer
    case RecWindow2: return size == 10 || (biff8 && size == 18);
    case RecColInfo: return size == 12 || size == 11; // its last byte, unused, left out by some writers
    case RecDbCell: return size >= 4 && size % 2 == 0;
    case RecIndex: return size >= (biff8 ? 16 : 12) && size % 4 == 0;
    default: return true;
    }
}

} // namespace

bool GlobalsRecordFits(const Record &rec, bool biff8)
{
    const QByteArrayView data = rec.data;
    const qsizetype size = data.size();
    switch (rec.type) {
    case RecBof: return bofFits(size, biff8);
    case RecEof: return size == 0;
    case RecCodePage:
    case RecDateMode: return size == 2;
    case RecWindow1: return size == 18;
    case RecXf: return size == (biff8 ? 20 : 16);
    case RecFont: return stringEnd(data, 14, 1, biff8) == size;
    case RecFormat: return stringEnd(data, 2, biff8 ? 2 : 1, biff8) == size;
    case RecBoundSheet: return stringEnd(data, 6, 1, biff8) == size;
    case RecStyle:
        // A built-in style names itself by number; a style of the book's own by its name.
        return size >= 2 && (get16(data, 0) & 0x8000 ? size == 4 : stringEnd(data, 2, biff8 ? 2 : 1, biff8) == size);
    case RecExtSst: return size >= 2 && (size - 2) % 8 == 0;
    default: return true;
    }
}

QString RecordShapeDamage(const QByteArray &stream, const Record &rec, bool biff8, long long lastRow)
{
    if (isCellRecord(rec.type)) {
        if (rec.data.size() < 4)
            return damage::unreadableFrom(lastRow);
        if (cellFits(stream, rec, biff8))
            return {};
        const int row = get16(rec.data, 0);
        return damage::cellNotRead(row + 1, damage::cellName(row, get16(rec.data, 2)));
    }
    return recordFits(stream, rec, biff8) ? QString() : damage::recordNotRead(recordName(rec.type), lastRow);
}

} // namespace workbook::biff
