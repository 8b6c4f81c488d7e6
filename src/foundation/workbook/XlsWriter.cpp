#include "foundation/workbook/XlsWriter.h"

#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/WorkbookError.h"

#include <QHash>
#include <QtEndian>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace workbook {

namespace {

enum : std::uint16_t {
    RecEof = 0x000A,
    RecDateMode = 0x0022,
    RecFont = 0x0031,
    RecContinue = 0x003C,
    RecWindow1 = 0x003D,
    RecCodePage = 0x0042,
    RecColInfo = 0x007D,
    RecBoundSheet = 0x0085,
    RecXf = 0x00E0,
    RecMergedCells = 0x00E5,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecExtSst = 0x00FF,
    RecDimensions = 0x0200,
    RecBlank = 0x0201,
    RecNumber = 0x0203,
    RecBoolErr = 0x0205,
    RecRk = 0x027E,
    RecWindow2 = 0x023E,
    RecStyle = 0x0293,
    RecFormat = 0x041E,
    RecBof = 0x0809,
};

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

// A text of the book as the shared-string table finds it: the cell's own
// characters, hashed with the standard library's byte hash, which on the short
// texts of a sheet costs a fraction of the keyed hash of QString.
struct TextKey
{
    QStringView text;
    bool operator==(const TextKey &other) const { return text == other.text; }
};

size_t qHash(const TextKey &key, size_t seed)
{
    const std::u16string_view chars(reinterpret_cast<const char16_t *>(key.text.utf16()),
                                    static_cast<size_t>(key.text.size()));
    return std::hash<std::u16string_view>{}(chars) ^ seed;
}

// Where a sheet's cells lie, found once.
struct SheetExtent
{
    int firstColumn = 0;
    int lastColumn = -1;
};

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

class Writer
{
public:
    explicit Writer(const Workbook &book) : m_book(book) {}

    QByteArray run()
    {
        collectStrings();
        globals();
        for (int i = 0; i < m_book.sheetCount(); ++i) {
            qToLittleEndian<quint32>(static_cast<quint32>(m_out.pos()), m_out.bytes.data() + m_sheetOffsets[i]);
            sheet(m_book.sheet(i), m_extents[static_cast<size_t>(i)], i == m_book.activeSheet());
        }
        return std::move(m_out.bytes);
    }

private:
    void collectStrings()
    {
        qint64 estimate = 4096;
        qint64 cells = 0;
        for (int i = 0; i < m_book.sheetCount(); ++i)
            cells += m_book.sheet(i).cellCount();
        // Sized for every cell at once: growing the index string by string
        // rehashes it again and again on a large sheet.
        m_stringIndex.reserve(static_cast<qsizetype>(cells));
        m_cellStrings.reserve(static_cast<std::size_t>(cells));
        for (int i = 0; i < m_book.sheetCount(); ++i) {
            const Sheet &sheet = m_book.sheet(i);
            // The columns found in the pass over the strings: every pass over
            // a long sheet's rows is a walk through scattered memory.
            SheetExtent extent;
            extent.firstColumn = sheet.lastRow() < 0 ? 0 : XlsMaxColumns;
            for (const auto &[row, cells] : sheet.rows()) {
                extent.firstColumn = std::min(extent.firstColumn, cells.front().column);
                extent.lastColumn = std::max(extent.lastColumn, cells.back().column);
            }
            m_extents.push_back(extent);
            if (sheet.lastRow() >= XlsMaxRows || extent.lastColumn >= XlsMaxColumns)
                tooLarge(QStringLiteral("แผ่นงาน \"%1\" มีข้อมูลเกิน 65536 แถวหรือ 256 คอลัมน์ ซึ่งแฟ้ม Excel 97-2003 เก็บไม่ได้")
                             .arg(sheet.name()));
            estimate += sheet.cellCount() * 18;
            for (const auto &[row, cells] : sheet.rows()) {
                for (const Cell &c : cells) {
                    if (c.type != CellType::Text || c.text.isEmpty())
                        continue;
                    if (c.text.size() > MaxTextLength)
                        tooLarge(QStringLiteral("ข้อความในแผ่นงาน \"%1\" ยาวเกิน 32767 ตัวอักษร").arg(sheet.name()));
                    ++m_stringUses;
                    // One look-up per text: a new string finds its slot still 0.
                    quint32 &slot = m_stringIndex[TextKey{c.text}];
                    if (slot == 0) {
                        m_strings.push_back(c.text);
                        slot = static_cast<quint32>(m_strings.size());
                        estimate += 3 + 2 * c.text.size();
                    }
                    m_cellStrings.push_back(slot - 1);
                }
            }
        }
        m_out.bytes.reserve(static_cast<qsizetype>(estimate + estimate / 64));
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
        put16(d, static_cast<unsigned>(std::max(0, m_book.activeSheet())));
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

        for (int i = 0; i < m_book.sheetCount(); ++i) {
            d.clear();
            put32(d, 0); // the substream's offset, set once it is written
            put8(d, 0);
            put8(d, 0);
            putString(d, m_book.sheet(i).name(), 1);
            m_sheetOffsets.push_back(m_out.pos() + 4);
            m_out.record(RecBoundSheet, d);
        }
        sharedStrings();
        m_out.record(RecEof, {});
    }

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
        const CellFont defaultFont = m_book.style(0).font;
        std::vector<CellFont> unique{defaultFont};
        m_fontIndex.reserve(m_book.styles().size());
        for (const CellStyle &s : m_book.styles()) {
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
        for (const CellStyle &s : m_book.styles()) {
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
        if (m_book.styles().size() > MaxCellXfs)
            tooLarge(QStringLiteral("สมุดงานมีรูปแบบเซลล์ต่าง ๆ เกิน %1 แบบ").arg(MaxCellXfs));
        const CellStyle normal;
        // Fifteen style XFs, as Excel writes them: Normal, then the outline styles that
        // take their attributes from it.
        m_out.record(RecXf, xfRecord(0, 0, normal, true, 0x00));
        for (int i = 1; i < FirstCellXf; ++i)
            m_out.record(RecXf, xfRecord(0, 0, normal, true, 0xF4));
        for (size_t i = 0; i < m_book.styles().size(); ++i)
            m_out.record(RecXf, xfRecord(m_fontIndex[i], m_formatIndex[i], m_book.styles()[i], false, 0xFC));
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

    void sheet(const Sheet &sheet, const SheetExtent &extent, bool active)
    {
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
        const int lastRow = sheet.lastRow();
        put32(d, sheet.rows().empty() ? 0 : static_cast<quint32>(sheet.rows().begin()->first));
        put32(d, static_cast<quint32>(lastRow + 1));
        put16(d, static_cast<unsigned>(extent.firstColumn));
        put16(d, static_cast<unsigned>(extent.lastColumn + 1));
        put16(d, 0);
        m_out.record(RecDimensions, d);

        for (const auto &[row, cells] : sheet.rows())
            for (const Cell &c : cells)
                cell(row, c);

        d.clear();
        put16(d, active ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline; the active sheet selected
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
    }

    void cell(int row, const Cell &c)
    {
        // Cell records are small and many: each is built in one buffer and appended once.
        char buf[18];
        const auto header = [&](std::uint16_t type, unsigned size) {
            qToLittleEndian<quint16>(type, buf);
            qToLittleEndian<quint16>(static_cast<quint16>(size), buf + 2);
            qToLittleEndian<quint16>(static_cast<quint16>(row), buf + 4);
            qToLittleEndian<quint16>(static_cast<quint16>(c.column), buf + 6);
            qToLittleEndian<quint16>(static_cast<quint16>(FirstCellXf + c.style), buf + 8);
            m_out.bytes.append(buf, 4 + size);
        };
        switch (c.type) {
        case CellType::Number:
        case CellType::Date: {
            quint32 rk;
            if (rkValue(c.number, rk)) {
                qToLittleEndian<quint32>(rk, buf + 10);
                header(RecRk, 10);
            } else {
                quint64 bits;
                std::memcpy(&bits, &c.number, sizeof bits);
                qToLittleEndian<quint64>(bits, buf + 10);
                header(RecNumber, 14);
            }
            break;
        }
        case CellType::Text:
            if (c.text.isEmpty()) {
                header(RecBlank, 6);
                break;
            }
            qToLittleEndian<quint32>(m_cellStrings[m_nextCellString++], buf + 10);
            header(RecLabelSst, 10);
            break;
        case CellType::Boolean:
            buf[10] = c.number != 0 ? 1 : 0;
            buf[11] = 0;
            header(RecBoolErr, 8);
            break;
        case CellType::Error:
            buf[10] = static_cast<char>(errorCode(c.text));
            buf[11] = 1;
            header(RecBoolErr, 8);
            break;
        case CellType::Empty:
            if (c.style != 0) // a formatted blank; a plain one is nothing to keep
                header(RecBlank, 6);
            break;
        }
    }

    const Workbook &m_book;
    Stream m_out;
    std::vector<QString> m_strings;
    QHash<TextKey, quint32> m_stringIndex; // the string's number + 1
    std::vector<SheetExtent> m_extents;
    std::vector<quint32> m_cellStrings; // the string of each text cell, in writing order
    size_t m_nextCellString = 0;
    qint64 m_stringUses = 0;
    std::vector<unsigned> m_fontIndex;
    std::vector<unsigned> m_formatIndex;
    std::vector<qsizetype> m_sheetOffsets;
};

} // namespace

QByteArray XlsWorkbookStream(const Workbook &book)
{
    return Writer(book).run();
}

QByteArray XlsFile(const Workbook &book)
{
    return WrapInCompoundFile(XlsWorkbookStream(book));
}

} // namespace workbook
