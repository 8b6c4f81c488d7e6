#include "foundation/workbook/XlsBook.h"

#include "foundation/TextHash.h"
#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/WorkbookError.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace workbook {

namespace {

using namespace biff;

constexpr qsizetype MaxRecordData = 8224;
constexpr int FirstCellXf = 15;
constexpr int MaxCellXfs = 4000;

void put8(QByteArray &b, unsigned v)
{
    b.append(static_cast<char>(v & 0xFF));
}
void put16(QByteArray &b, unsigned v)
{
    char c[2];
    qToLittleEndian<quint16>(static_cast<quint16>(v), c);
    b.append(c, 2);
}
void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

bool needsHighByte(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

void putChars(QByteArray &b, QStringView s, bool high)
{
    const qsizetype at = b.size();
    if (high) {
        b.resize(at + 2 * s.size());
        qToLittleEndian<quint16>(s.utf16(), s.size(), b.data() + at);
    } else {
        b.resize(at + s.size());
        char *out = b.data() + at;
        for (const QChar c : s)
            *out++ = static_cast<char>(c.unicode());
    }
}

// The 30-bit form Excel keeps most numbers of a sheet in: the top of the double, or a
// whole number, either of them optionally a hundredth.  False when neither holds the
// value exactly.
bool rkValue(double value, quint32 &rk)
{
    for (int hundredths = 0; hundredths < 2; ++hundredths) {
        const double v = hundredths ? value * 100 : value;
        if (hundredths && v / 100 != value)
            continue;
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        if ((bits & 0x3FFFFFFFFull) == 0) {
            rk = static_cast<quint32>(bits >> 32) | static_cast<quint32>(hundredths);
            return true;
        }
        if (v >= -536870912.0 && v <= 536870911.0 && v == std::floor(v)) {
            rk = (static_cast<quint32>(static_cast<qint32>(v)) << 2) | 0x2u | static_cast<quint32>(hundredths);
            return true;
        }
    }
    return false;
}

// Count (one or two bytes), flags, characters: Latin-1 when every character fits.
void putString(QByteArray &b, const QString &s, int countBytes)
{
    const bool high = needsHighByte(s);
    if (countBytes == 1)
        put8(b, static_cast<unsigned>(s.size()));
    else
        put16(b, static_cast<unsigned>(s.size()));
    put8(b, high ? 1 : 0);
    putChars(b, s, high);
}

class Stream
{
public:
    QByteArray bytes;

    void record(std::uint16_t type, const QByteArray &data)
    {
        Q_ASSERT(data.size() <= MaxRecordData);
        put16(bytes, type);
        put16(bytes, static_cast<unsigned>(data.size()));
        bytes.append(data);
    }
    // Small fixed records are built in place, without a buffer of their own.
    qsizetype begin(std::uint16_t type)
    {
        put16(bytes, type);
        put16(bytes, 0);
        return bytes.size();
    }
    void end(qsizetype start)
    {
        qToLittleEndian<quint16>(static_cast<quint16>(bytes.size() - start), bytes.data() + start - 2);
    }
    qsizetype pos() const { return bytes.size(); }
};

// The 56 colours of Excel's default palette, from index 8.
constexpr QRgb Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// The nearest colour of the default palette; 0x7FFF is "automatic".
unsigned colourIndex(const QColor &colour)
{
    if (!colour.isValid())
        return 0x7FFF;
    unsigned best = 8;
    long bestDistance = -1;
    for (unsigned i = 0; i < 56; ++i) {
        const long dr = colour.red() - qRed(Palette[i]);
        const long dg = colour.green() - qGreen(Palette[i]);
        const long db = colour.blue() - qBlue(Palette[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = 8 + i;
        }
    }
    return best;
}

QByteArray fontRecord(const CellFont &f)
{
    QByteArray d;
    put16(d, static_cast<unsigned>(std::lround(std::clamp(f.size, 1.0, 409.0) * 20)));
    // Bits 0 and 2 repeat bold and underline, as older readers look for them there.
    put16(d, (f.bold ? 0x01u : 0u) | (f.italic ? 0x02u : 0u) | (f.underline ? 0x04u : 0u) | (f.strikeOut ? 0x08u : 0u));
    put16(d, colourIndex(f.colour));
    put16(d, f.bold ? 700 : 400);
    put16(d, 0); // no superscript or subscript
    put8(d, f.underline ? 1 : 0);
    put8(d, 0); // family
    put8(d, 0); // character set
    put8(d, 0);
    putString(d, f.name.left(31), 1);
    return d;
}

unsigned builtinFormatId(const QString &format)
{
    static const QHash<QString, unsigned> builtins = {
        {QString(), 0},
        {QStringLiteral("General"), 0},
        {QStringLiteral("0"), 1},
        {QStringLiteral("0.00"), 2},
        {QStringLiteral("#,##0"), 3},
        {QStringLiteral("#,##0.00"), 4},
        {QStringLiteral("0%"), 9},
        {QStringLiteral("0.00%"), 10},
        {QStringLiteral("0.00E+00"), 11},
        {QStringLiteral("@"), 49},
    };
    return builtins.value(format, 0xFFFF);
}

QByteArray xfRecord(unsigned font, unsigned format, const CellStyle &s, bool styleXf, unsigned usedFlags)
{
    QByteArray d;
    put16(d, font);
    put16(d, format);
    put16(d, styleXf ? 0xFFF5u : 0x0001u); // locked; a style has no parent, a cell's parent is Normal
    put8(d, static_cast<unsigned>(s.horizontal) | (s.wrap ? 0x08u : 0u) | static_cast<unsigned>(s.vertical) << 4);
    put8(d, 0); // rotation
    put8(d, 0); // indent, shrink, reading order
    put8(d, usedFlags);
    const auto line = [](BorderStyle b) { return static_cast<quint32>(b); };
    const auto colour = [](BorderStyle b) { return b == BorderStyle::None ? 0u : 8u; };
    put32(d, line(s.left) | line(s.right) << 4 | line(s.top) << 8 | line(s.bottom) << 12 | colour(s.left) << 16
                 | colour(s.right) << 23);
    put32(d, colour(s.top) | colour(s.bottom) << 7);
    put16(d, 64 | 65 << 7); // the system's window colours behind a cell without fill
    return d;
}

std::uint8_t errorCode(const QString &text)
{
    static const QHash<QString, std::uint8_t> codes = {
        {QStringLiteral("#NULL!"), 0x00}, {QStringLiteral("#DIV/0!"), 0x07}, {QStringLiteral("#VALUE!"), 0x0F},
        {QStringLiteral("#REF!"), 0x17},  {QStringLiteral("#NAME?"), 0x1D},  {QStringLiteral("#NUM!"), 0x24},
    };
    return codes.value(text, 0x2A);
}

[[noreturn]] void tooLarge(const QString &what)
{
    throw WorkbookError(what);
}

QString tooLargeSheet(const QString &sheet)
{
    return QStringLiteral("แผ่นงาน \"%1\" มีข้อมูลเกิน 65536 แถวหรือ 256 คอลัมน์ ซึ่งแฟ้ม Excel 97-2003 เก็บไม่ได้").arg(sheet);
}

} // namespace

// The shared strings in the order the cells first use them, found again by
// content through an open table of their numbers with each string's hash kept
// beside it: a long sheet looks a text up for every text cell, and growing
// the table only moves numbers.
struct XlsBook::Strings
{
    // A string's hash and number + 1 (0: a free place), side by side so that
    // a probe reads one place.
    struct Place
    {
        quint32 hash = 0;
        quint32 number = 0;
    };

    std::vector<QString> list;
    std::vector<Place> table; // a power of two long
    qint64 uses = 0;
    qint64 bytes = 0; // about what the SST takes

    static quint32 hashOf(QStringView text)
    {
        const std::uint64_t h = PlainTextHash::of(text);
        return static_cast<quint32>(h ^ (h >> 32));
    }

    void grow()
    {
        std::vector<Place> old = std::exchange(table, std::vector<Place>(std::max<std::size_t>(1024, table.size() * 2)));
        const std::size_t mask = table.size() - 1;
        for (const Place &p : old) {
            if (p.number == 0)
                continue;
            std::size_t i = p.hash & mask;
            while (table[i].number != 0)
                i = (i + 1) & mask;
            table[i] = p;
        }
    }

    // The last texts looked up, by where their characters lie: a long sheet
    // writes the same few texts (a period, an order) held in shared strings
    // row after row, and a string kept in `list` holds its characters, so a
    // place names one text for as long as the table lives.
    struct Recent
    {
        const QChar *chars = nullptr;
        qsizetype size = -1;
        quint32 number = 0;
    };
    std::array<Recent, 64> recent{};

    // The text's number; a new text is kept as the caller's string, sharing
    // its characters (a copy of characters lent as raw data).
    quint32 numberOf(const QString &text)
    {
        Recent &r = recent[(reinterpret_cast<std::uintptr_t>(text.constData()) >> 4) & (recent.size() - 1)];
        if (r.chars == text.constData() && r.size == text.size()) {
            ++uses;
            return r.number;
        }
        const quint32 number = lookUp(text);
        // Only characters `list` holds a reference to stay where they are
        // (raw data lent by a caller may go away and its place be reused).
        if (text.data_ptr().isMutable() && list[number].constData() == text.constData())
            r = {text.constData(), text.size(), number};
        return number;
    }

    quint32 lookUp(const QString &text)
    {
        ++uses;
        if (2 * (list.size() + 1) > table.size())
            grow();
        const quint32 h = hashOf(text);
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Place &place = table[i];
            if (place.number == 0) {
                // Characters lent as raw data may change or go away: those are copied.
                list.push_back(text.data_ptr().isMutable() ? text : QString(text.constData(), text.size()));
                place = {h, static_cast<quint32>(list.size())};
                bytes += 3 + 2 * text.size();
                return place.number - 1;
            }
            if (place.hash == h && list[place.number - 1] == text)
                return place.number - 1;
        }
    }
};

// One sheet's cell records, in order, and where its cells lie.  The records
// are written straight into blocks filled one after another: a cell is one
// small copy, and growing never moves what is written (a buffer that doubled
// copied a long sheet's records once more on the way, as much memory traffic
// again as writing them).
struct XlsBook::SheetBody
{
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        qsizetype used = 0;
    };
    std::vector<Block> blocks; // the last one is being filled, up to `end`
    char *at = nullptr;
    char *end = nullptr;
    qsizetype used = 0; // the records' bytes in all
    int firstRow = -1; // -1: no cell yet
    int lastRow = -1;
    int firstColumn = XlsMaxColumns;
    int lastColumn = -1;

    char *room(qsizetype size)
    {
        if (end - at < size)
            newBlock(size);
        char *p = at;
        at += size;
        blocks.back().used += size;
        used += size;
        return p;
    }

    // The records in order, block by block; the blocks are let go as they are handed over.
    template <class Write>
    void handOver(Write &&write)
    {
        for (Block &b : blocks) {
            write(b.bytes.get(), b.used);
            b.bytes.reset();
        }
        blocks.clear();
        at = end = nullptr;
        used = 0;
    }

private:
    void newBlock(qsizetype size)
    {
        // Small sheets stay small; a long one grows by blocks of a megabyte.
        const qsizetype last = blocks.empty() ? 0 : static_cast<qsizetype>(end - blocks.back().bytes.get());
        const qsizetype length = std::max<qsizetype>(size, std::clamp<qsizetype>(2 * last, 64 * 1024, 1024 * 1024));
        blocks.push_back({std::unique_ptr<char[]>(new char[static_cast<std::size_t>(length)]), 0});
        at = blocks.back().bytes.get();
        end = at + length;
    }
};

XlsBook::XlsBook(const Workbook &frame)
    : m_frame(frame)
    , m_strings(std::make_unique<Strings>())
{
}

XlsBook::~XlsBook() = default;

void XlsBook::beginSheet()
{
    m_sheets.emplace_back();
}

void XlsBook::checkExtent(int lastRow, int lastColumn) const
{
    if (lastRow >= XlsMaxRows || lastColumn >= XlsMaxColumns || lastRow < -1 || lastColumn < -1)
        tooLarge(tooLargeSheet(m_frame.sheet(static_cast<int>(m_sheets.size()) - 1).name()));
}

void XlsBook::cell(int row, int column, CellType type, double number, const QString &text, std::uint32_t style)
{
    Q_ASSERT(!m_sheets.empty());
    SheetBody &sheet = m_sheets.back();
    if (row < 0 || column < 0)
        checkExtent(-2, -2);
    checkExtent(row, column);
    if (sheet.firstRow < 0 || row < sheet.firstRow)
        sheet.firstRow = row;
    sheet.lastRow = std::max(sheet.lastRow, row);
    sheet.firstColumn = std::min(sheet.firstColumn, column);
    sheet.lastColumn = std::max(sheet.lastColumn, column);

    // Cell records are small and many: each is built in one buffer and appended once.
    char buf[18];
    const auto put = [&](std::uint16_t recordType, unsigned size) {
        qToLittleEndian<quint16>(recordType, buf);
        qToLittleEndian<quint16>(static_cast<quint16>(size), buf + 2);
        qToLittleEndian<quint16>(static_cast<quint16>(row), buf + 4);
        qToLittleEndian<quint16>(static_cast<quint16>(column), buf + 6);
        qToLittleEndian<quint16>(static_cast<quint16>(FirstCellXf + style), buf + 8);
        std::memcpy(sheet.room(4 + size), buf, static_cast<std::size_t>(4 + size));
    };
    switch (type) {
    case CellType::Number:
    case CellType::Date: {
        quint32 rk;
        if (rkValue(number, rk)) {
            qToLittleEndian<quint32>(rk, buf + 10);
            put(RecRk, 10);
        } else {
            quint64 bits;
            std::memcpy(&bits, &number, sizeof bits);
            qToLittleEndian<quint64>(bits, buf + 10);
            put(RecNumber, 14);
        }
        break;
    }
    case CellType::Text:
        if (text.isEmpty()) {
            put(RecBlank, 6);
            break;
        }
        if (text.size() > MaxTextLength)
            tooLarge(QStringLiteral("ข้อความในแผ่นงาน \"%1\" ยาวเกิน 32767 ตัวอักษร")
                         .arg(m_frame.sheet(static_cast<int>(m_sheets.size()) - 1).name()));
        qToLittleEndian<quint32>(m_strings->numberOf(text), buf + 10);
        put(RecLabelSst, 10);
        break;
    case CellType::Boolean:
        buf[10] = number != 0 ? 1 : 0;
        buf[11] = 0;
        put(RecBoolErr, 8);
        break;
    case CellType::Error:
        buf[10] = static_cast<char>(errorCode(text));
        buf[11] = 1;
        put(RecBoolErr, 8);
        break;
    case CellType::Empty:
        if (style != 0) // a formatted blank; a plain one is nothing to keep
            put(RecBlank, 6);
        break;
    }
}

namespace {

// The stream put together once every cell is in.
class Assembly
{
public:
    Assembly(const Workbook &frame, const std::vector<QString> &strings, qint64 stringUses)
        : m_frame(frame)
        , m_strings(strings)
        , m_stringUses(stringUses)
    {
    }

    void globals()
    {
        QByteArray d;
        bof(0x0005);
        d.clear();
        put16(d, 1200); // the workbook's texts are UTF-16
        m_out.record(RecCodePage, d);

        d.clear();
        put16(d, 0x0000);
        put16(d, 0x0000);
        put16(d, 0x4000);
        put16(d, 0x2000);
        put16(d, 0x0038);
        put16(d, static_cast<unsigned>(std::max(0, m_frame.activeSheet())));
        put16(d, 0);
        put16(d, 1);
        put16(d, 0x0258);
        m_out.record(RecWindow1, d);

        d.clear();
        put16(d, 0); // dates count from 1900
        m_out.record(RecDateMode, d);

        fonts();
        formats();
        xfs();

        d.clear();
        put16(d, 0x8000); // the built-in Normal style, XF 0
        put8(d, 0);
        put8(d, 0xFF);
        m_out.record(RecStyle, d);

        for (int i = 0; i < m_frame.sheetCount(); ++i) {
            d.clear();
            put32(d, 0); // the substream's offset, set once it is written
            put8(d, 0);
            put8(d, 0);
            putString(d, m_frame.sheet(i).name(), 1);
            m_sheetOffsets.push_back(m_out.pos() + 4);
            m_out.record(RecBoundSheet, d);
        }
        sharedStrings();
        m_out.record(RecEof, {});
    }

    // Where in the globals each sheet's offset goes.
    const std::vector<qsizetype> &sheetOffsets() const { return m_sheetOffsets; }

    // A sheet's records before its cells.
    QByteArray sheetHead(int index, int firstRow, int lastRow, int firstColumn, int lastColumn)
    {
        const Sheet &sheet = m_frame.sheet(index);
        bof(0x0010);
        QByteArray d;
        for (const auto &[column, width] : sheet.columnWidths()) {
            d.clear();
            put16(d, static_cast<unsigned>(column));
            put16(d, static_cast<unsigned>(column));
            put16(d, static_cast<unsigned>(std::lround(std::clamp(width, 0.0, 255.0) * 256)));
            put16(d, FirstCellXf);
            put16(d, 0);
            put16(d, 0);
            m_out.record(RecColInfo, d);
        }

        d.clear();
        put32(d, static_cast<quint32>(firstRow));
        put32(d, static_cast<quint32>(lastRow + 1));
        put16(d, static_cast<unsigned>(firstColumn));
        put16(d, static_cast<unsigned>(lastColumn + 1));
        put16(d, 0);
        m_out.record(RecDimensions, d);
        return take();
    }

    // A sheet's records after its cells.
    QByteArray sheetTail(int index)
    {
        const Sheet &sheet = m_frame.sheet(index);
        QByteArray d;
        put16(d, index == m_frame.activeSheet() ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline; the active sheet selected
        put16(d, 0);
        put16(d, 0);
        put16(d, 64);
        put16(d, 0);
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        m_out.record(RecWindow2, d);

        const auto &merges = sheet.merges();
        for (size_t i = 0; i < merges.size(); i += 1026) {
            const size_t n = std::min<size_t>(1026, merges.size() - i);
            d.clear();
            put16(d, static_cast<unsigned>(n));
            for (size_t k = i; k < i + n; ++k) {
                const CellRange &r = merges[k];
                if (r.lastRow >= XlsMaxRows || r.lastColumn >= XlsMaxColumns || r.firstRow < 0 || r.firstColumn < 0)
                    continue;
                put16(d, static_cast<unsigned>(r.firstRow));
                put16(d, static_cast<unsigned>(r.lastRow));
                put16(d, static_cast<unsigned>(r.firstColumn));
                put16(d, static_cast<unsigned>(r.lastColumn));
            }
            qToLittleEndian<quint16>(static_cast<quint16>((d.size() - 2) / 8), d.data());
            m_out.record(RecMergedCells, d);
        }
        m_out.record(RecEof, {});
        return take();
    }

    // The records made so far; the next ones start a new array.
    QByteArray take() { return std::exchange(m_out.bytes, QByteArray()); }

private:
    void bof(unsigned kind)
    {
        QByteArray d;
        put16(d, 0x0600);
        put16(d, kind);
        put16(d, 0x0DBB);
        put16(d, 0x07CC);
        put32(d, 0);
        put32(d, 0x06);
        m_out.record(RecBof, d);
    }

    void fonts()
    {
        // Font 0 is the default; the file format skips font index 4.
        const CellFont defaultFont = m_frame.style(0).font;
        std::vector<CellFont> unique{defaultFont};
        m_fontIndex.reserve(m_frame.styles().size());
        for (const CellStyle &s : m_frame.styles()) {
            auto it = std::find(unique.begin(), unique.end(), s.font);
            if (it == unique.end()) {
                unique.push_back(s.font);
                it = unique.end() - 1;
            }
            const auto k = static_cast<unsigned>(it - unique.begin());
            m_fontIndex.push_back(k == 0 ? 0 : k + 4);
        }
        const QByteArray base = fontRecord(defaultFont);
        for (int i = 0; i < 4; ++i)
            m_out.record(RecFont, base);
        for (size_t k = 1; k < unique.size(); ++k)
            m_out.record(RecFont, fontRecord(unique[k]));
    }

    void formats()
    {
        unsigned next = 164; // the first number of a format of the workbook's own
        QHash<QString, unsigned> custom;
        for (const CellStyle &s : m_frame.styles()) {
            unsigned id = builtinFormatId(s.numberFormat);
            if (id == 0xFFFF) {
                const auto it = custom.constFind(s.numberFormat);
                if (it != custom.constEnd()) {
                    id = *it;
                } else {
                    id = next++;
                    custom.insert(s.numberFormat, id);
                    QByteArray d;
                    put16(d, id);
                    putString(d, s.numberFormat.left(255), 2);
                    m_out.record(RecFormat, d);
                }
            }
            m_formatIndex.push_back(id);
        }
    }

    void xfs()
    {
        const CellStyle normal;
        // Fifteen style XFs, as Excel writes them: Normal, then the outline styles that
        // take their attributes from it.
        m_out.record(RecXf, xfRecord(0, 0, normal, true, 0x00));
        for (int i = 1; i < FirstCellXf; ++i)
            m_out.record(RecXf, xfRecord(0, 0, normal, true, 0xF4));
        for (size_t i = 0; i < m_frame.styles().size(); ++i)
            m_out.record(RecXf, xfRecord(m_fontIndex[i], m_formatIndex[i], m_frame.styles()[i], false, 0xFC));
    }

    void sharedStrings()
    {
        // Excel finds strings through EXTSST: every `perBucket`-th string's position.
        const quint32 count = static_cast<quint32>(m_strings.size());
        const quint32 perBucket = std::max<quint32>(8, (count + 127) / 128);
        struct Bucket
        {
            quint32 streamPos;
            quint16 offset;
        };
        std::vector<Bucket> buckets;

        qsizetype recordStart = m_out.begin(RecSst);
        put32(m_out.bytes, static_cast<quint32>(m_stringUses));
        put32(m_out.bytes, count);
        const auto room = [&] { return MaxRecordData - (m_out.pos() - recordStart); };
        const auto startContinue = [&] {
            m_out.end(recordStart);
            recordStart = m_out.begin(RecContinue);
        };
        for (quint32 i = 0; i < count; ++i) {
            const QString &s = m_strings[i];
            const bool high = needsHighByte(s);
            const qsizetype charSize = high ? 2 : 1;
            // The count and flags must not be split from the first character.
            if (room() < 3 + charSize)
                startContinue();
            if (i % perBucket == 0)
                buckets.push_back({static_cast<quint32>(m_out.pos()), static_cast<quint16>(m_out.pos() - recordStart + 4)});
            put16(m_out.bytes, static_cast<unsigned>(s.size()));
            put8(m_out.bytes, high ? 1 : 0);
            qsizetype done = 0;
            for (;;) {
                const qsizetype fit = std::min<qsizetype>(s.size() - done, room() / charSize);
                putChars(m_out.bytes, QStringView(s).sliced(done, fit), high);
                done += fit;
                if (done == s.size())
                    break;
                // Characters that go on in a CONTINUE record repeat the flags byte.
                startContinue();
                put8(m_out.bytes, high ? 1 : 0);
            }
        }
        m_out.end(recordStart);

        QByteArray d;
        put16(d, perBucket);
        for (const Bucket &b : buckets) {
            put32(d, b.streamPos);
            put16(d, b.offset);
            put16(d, 0);
        }
        m_out.record(RecExtSst, d);
    }

    const Workbook &m_frame;
    const std::vector<QString> &m_strings;
    qint64 m_stringUses;
    Stream m_out;
    std::vector<unsigned> m_fontIndex;
    std::vector<unsigned> m_formatIndex;
    std::vector<qsizetype> m_sheetOffsets;
};

} // namespace

void XlsBook::finish(const PieceWriter &write)
{
    if (m_frame.styles().size() > MaxCellXfs)
        tooLarge(QStringLiteral("สมุดงานมีรูปแบบเซลล์ต่าง ๆ เกิน %1 แบบ").arg(MaxCellXfs));
    m_sheets.resize(std::max(m_sheets.size(), static_cast<std::size_t>(m_frame.sheetCount())));
    Assembly out(m_frame, m_strings->list, m_strings->uses);
    out.globals();
    QByteArray globals = out.take();
    // Every sheet's records around its cells are made first, so that each
    // sheet's place in the stream is known before the globals go out.
    std::vector<std::pair<QByteArray, QByteArray>> around;
    qint64 at = globals.size();
    for (int i = 0; i < m_frame.sheetCount(); ++i) {
        const SheetBody &s = m_sheets[static_cast<std::size_t>(i)];
        const bool empty = s.lastColumn < 0;
        qToLittleEndian<quint32>(static_cast<quint32>(at), globals.data() + out.sheetOffsets()[static_cast<std::size_t>(i)]);
        around.emplace_back(out.sheetHead(i, empty ? 0 : s.firstRow, s.lastRow, empty ? 0 : s.firstColumn, s.lastColumn),
                            out.sheetTail(i));
        at += around.back().first.size() + s.used + around.back().second.size();
    }
    write(globals.constData(), globals.size());
    for (std::size_t i = 0; i < around.size(); ++i) {
        SheetBody &s = m_sheets[i];
        write(around[i].first.constData(), around[i].first.size());
        s.handOver(write);
        write(around[i].second.constData(), around[i].second.size());
    }
}

QByteArray XlsBook::finish()
{
    qint64 size = 4096 + m_strings->bytes + m_strings->bytes / 64;
    for (const SheetBody &s : m_sheets)
        size += s.used + 1024;
    QByteArray stream;
    stream.reserve(static_cast<qsizetype>(size));
    finish([&stream](const char *data, qsizetype n) { stream.append(data, n); });
    return stream;
}

} // namespace workbook
