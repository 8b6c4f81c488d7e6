#pragma once

#include "foundation/workbook/WorkbookError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>

// Records of an Excel 5-2003 workbook stream: a type, a size and that many bytes.
namespace workbook::biff {

enum : std::uint16_t {
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecDateMode = 0x0022,
    RecFilePass = 0x002F,
    RecContinue = 0x003C,
    RecCodePage = 0x0042,
    RecBoundSheet = 0x0085,
    RecMulBlank = 0x00BE,
    RecRString = 0x00D6,
    RecXf = 0x00E0,
    RecSst = 0x00FC,
    RecDimensions = 0x0200,
    RecBlank = 0x0201,
    RecMulRk = 0x00BD,
    RecLabelSst = 0x00FD,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecRk = 0x027E,
    RecString = 0x0207,
    RecFormat = 0x041E,
    RecBof = 0x0809,
    RecRow = 0x0208,
    // After a formula cell: the formula its range shares, its array's, its data table's.
    RecShrFmla = 0x04BC,
    RecArray = 0x0221,
    RecTable = 0x0236,
    // Written, never read.
    RecFont = 0x0031,
    RecWindow1 = 0x003D,
    RecColInfo = 0x007D,
    RecMergedCells = 0x00E5,
    RecExtSst = 0x00FF,
    RecWindow2 = 0x023E,
    RecStyle = 0x0293,
};

[[noreturn]] inline void damaged()
{
    throw WorkbookError(reason::damaged());
}

// A record of one cell or of a run of cells of a row, its row first.
inline bool isCellRecord(std::uint16_t type)
{
    switch (type) {
    case RecBlank:
    case RecNumber:
    case RecLabel:
    case RecBoolErr:
    case RecFormula:
    case RecRk:
    case RecMulRk:
    case RecMulBlank:
    case RecLabelSst:
    case RecRString:
        return true;
    default:
        return false;
    }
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
inline bool recordAt(const QByteArray &stream, qsizetype pos, Record &rec)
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

// A string in the workbook's code page (Excel 5): Windows-874 for Thai, otherwise
// taken as Latin-1.
QString decode8Bit(QByteArrayView bytes, int codePage);
// A Unicode string of Excel 97: the count (one or two bytes), a flags byte, then the
// characters; the characters may go on in CONTINUE records, each starting with its own
// flags byte.  `next`, the offset of the record after the current one, moves past the
// CONTINUE records used.
QString readUnicodeString(const QByteArray &stream, Cursor &cur, qsizetype &next, int cchBytes);
// An Excel 5 string: count and bytes in the workbook's code page.
QString readByteString(Cursor &cur, int cchBytes, int codePage);

} // namespace workbook::biff

namespace workbook::biff {

// The most data one record holds; longer data goes on in CONTINUE records.
inline constexpr qsizetype MaxRecordData = 8224;

inline void put16(char *at, unsigned v)
{
    qToLittleEndian<quint16>(static_cast<quint16>(v), at);
}
inline void put32(char *at, std::uint32_t v)
{
    qToLittleEndian<quint32>(v, at);
}
inline std::uint16_t get16(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.data() + at);
}
inline std::uint32_t get32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

// A record's header and data at the end of `out`.
inline void appendRecord(QByteArray &out, std::uint16_t type, QByteArrayView data)
{
    char head[4];
    put16(head, type);
    put16(head + 2, static_cast<unsigned>(data.size()));
    out.append(head, 4);
    out.append(data.data(), data.size());
}

} // namespace workbook::biff
