#include "foundation/workbook/SharedStrings.h"

#include <algorithm>

namespace workbook::biff {

namespace {

// The SST record and its CONTINUE records, read as one run of bytes that knows where
// each record ends.
class ContinuedBytes
{
public:
    ContinuedBytes(const QByteArray &stream, QByteArrayView first, qsizetype next)
        : m_stream(stream), m_data(first), m_next(next)
    {
    }

    qsizetype next() const { return m_next; }
    qsizetype left() const { return m_data.size() - m_pos; }

    // Moves to the next CONTINUE record; a table cut short is damaged.
    void nextRecord()
    {
        Record rec;
        if (!recordAt(m_stream, m_next, rec) || rec.type != RecContinue)
            damaged();
        m_data = rec.data;
        m_next = rec.next;
        m_pos = 0;
    }

    // Bytes that carry no flags byte where a record ends: headers, runs, phonetic data.
    void skip(qint64 n)
    {
        while (n > 0) {
            if (left() == 0)
                nextRecord();
            const qsizetype step = static_cast<qsizetype>(std::min<qint64>(n, left()));
            m_pos += step;
            n -= step;
        }
    }
    std::uint8_t u8()
    {
        if (left() == 0)
            nextRecord();
        return static_cast<std::uint8_t>(m_data[m_pos++]);
    }
    std::uint16_t u16()
    {
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | u8() << 8);
    }
    std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }

    // `count` characters, starting in this record with the given flags; each record the
    // characters go on in starts with its own flags byte.
    QString characters(qsizetype count, std::uint8_t flags)
    {
        QString text;
        text.reserve(count);
        for (;;) {
            const bool high = flags & 0x01;
            const qsizetype fit = std::min<qsizetype>(count, left() / (high ? 2 : 1));
            const QByteArrayView bytes = m_data.sliced(m_pos, fit * (high ? 2 : 1));
            if (high) {
                const qsizetype at = text.size();
                text.resize(at + fit);
                qFromLittleEndian<quint16>(bytes.data(), fit, text.data() + at);
            } else {
                text += QLatin1StringView(bytes); // the low bytes of UTF-16, not a code page
            }
            m_pos += bytes.size();
            count -= fit;
            if (count == 0)
                return text;
            nextRecord();
            if (left() == 0)
                damaged();
            flags = static_cast<std::uint8_t>(m_data[m_pos++]);
        }
    }

private:
    const QByteArray &m_stream;
    QByteArrayView m_data;
    qsizetype m_next;
    qsizetype m_pos = 0;
};

} // namespace

std::vector<QString> ReadSharedStrings(const QByteArray &stream, const Record &sst, qsizetype &next)
{
    Cursor head(sst.data);
    head.u32(); // references in the workbook
    const std::uint32_t count = head.u32();
    // Every string takes at least three bytes, so a larger count is a lie that would
    // only make the reader allocate.
    if (count > static_cast<std::uint32_t>(stream.size() / 3))
        damaged();
    ContinuedBytes in(stream, sst.data, sst.next);
    in.skip(8);
    std::vector<QString> strings;
    strings.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype cch = in.u16();
        const std::uint8_t flags = in.u8();
        const qint64 runs = (flags & 0x08) ? in.u16() : 0;
        const qint64 phonetic = (flags & 0x04) ? in.u32() : 0;
        // Characters that would start at a record's very end start in the next one,
        // behind its flags byte; characters() moves there by itself.
        QString text = in.characters(cch, flags);
        in.skip(4 * runs + phonetic);
        strings.push_back(std::move(text));
    }
    // Bytes left over: the table's size claims records after it.
    if (in.left() != 0)
        damaged();
    next = in.next();
    return strings;
}

} // namespace workbook::biff
