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
        // the tokens, which some tokens follow with data of their own.
        return data.size() >= 22 && data.size() >= 22 + get16(data, 20);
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
