/*
 * Keeps a shared-string table as raw record segments and notes where each string starts, by
 * segment and offset. Reading walks the segments once to find those starts and to map plain texts
 * to their indexes; looking up a text then gives its index or appends it at the end. Existing
 * strings never move, so indexes already held by cells stay good. The records are put together at
 * the end from the segments, the starts and the reference count.
 */
#include "foundation/workbook/XlsStringTable.h"

#include "foundation/workbook/BiffRecords.h"

#include <algorithm>

namespace workbook::biff {

namespace {

// Reads the strings across the records, as a reader of the file does: bytes of
// a string's header, runs and phonetic data go on into the next record as they
// are, its characters go on after a new flags byte.
class Walker
{
public:
    explicit Walker(const std::vector<QByteArray> &segments) : m_segments(segments) {}

    int segment() const { return m_segment; }
    qsizetype offset() const { return m_offset; }
    // Moves to the next segment holding unread bytes, passing empty ones; on the last segment the
    // offset may stay at its end, which callers must check.
    void settle()
    {
        while (m_segment + 1 < static_cast<int>(m_segments.size()) && m_offset >= current().size()) {
            ++m_segment;
            m_offset = 0;
        }
    }
    std::uint8_t byte()
    {
        settle();
        if (m_offset >= current().size())
            damaged();
        return static_cast<std::uint8_t>(current()[m_offset++]);
    }
    std::uint32_t number(int bytes)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint32_t(byte()) << (8 * i);
        return v;
    }
    void skip(std::uint64_t n)
    {
        while (n > 0) {
            settle();
            const qsizetype left = current().size() - m_offset;
            if (left <= 0)
                damaged();
            const auto step = static_cast<qsizetype>(std::min<std::uint64_t>(n, static_cast<std::uint64_t>(left)));
            m_offset += step;
            n -= static_cast<std::uint64_t>(step);
        }
    }
    // The width may change at each record: with 5 wide characters to read and 6 bytes left, 3 are
    // taken here, then the next record's flags byte says whether the other 2 are wide. So settle()
    // must not be used here, as it would take that byte for text.
    QString characters(int count, bool high)
    {
        QString text;
        while (count > 0) {
            if (m_offset >= current().size()) {
                if (m_segment + 1 >= static_cast<int>(m_segments.size()))
                    damaged();
                ++m_segment;
                m_offset = 0;
                high = byte() & 0x01;
                continue;
            }
            const int width = high ? 2 : 1;
            const int fit = static_cast<int>(std::min<qsizetype>(count, (current().size() - m_offset) / width));
            if (fit == 0)
                damaged(); // half a character at a record's end
            const char *p = current().constData() + m_offset;
            for (int i = 0; i < fit; ++i)
                text += high ? QChar(char16_t(get16(QByteArrayView(p, 2 * fit), 2 * i))) : QChar(char16_t(static_cast<uchar>(p[i])));
            m_offset += qsizetype(fit) * width;
            count -= fit;
        }
        return text;
    }

private:
    const QByteArray &current() const { return m_segments[static_cast<size_t>(m_segment)]; }

    const std::vector<QByteArray> &m_segments;
    int m_segment = 0;
    qsizetype m_offset = 0;
};

} // namespace

void StringTable::read(std::vector<QByteArray> segments)
{
    m_segments = std::move(segments);
    if (m_segments.empty() || m_segments.front().size() < 8)
        damaged();
    m_total = get32(m_segments.front(), 0);
    const std::uint32_t unique = get32(m_segments.front(), 4);
    Walker w(m_segments);
    w.skip(8);
    // A count too large for the data ends in damaged(), since each string takes at least 3 bytes.
    for (std::uint32_t i = 0; i < unique; ++i) {
        // Settled first, so that a string following a full record is noted at the start of the
        // next one, not at the end of this one.
        w.settle();
        m_starts.push_back({w.segment(), w.offset()});
        const int cch = static_cast<int>(w.number(2));
        const std::uint8_t flags = w.byte();
        const std::uint32_t runs = flags & 0x08 ? w.number(2) : 0;
        const std::uint32_t phonetic = flags & 0x04 ? w.number(4) : 0;
        const QString text = w.characters(cch, flags & 0x01);
        // Summed in 64 bits, as the phonetic size alone can fill 32.
        w.skip(std::uint64_t(runs) * 4 + phonetic);
        // Formatted strings keep their index but are not offered for plain text, which would take
        // on their formatting. Of equal plain strings the first is used.
        if (runs == 0 && phonetic == 0 && !m_plain.contains(text))
            m_plain.insert(text, i);
    }
    // Whatever lies past the last string would be read as the first new one.
    m_segments.resize(static_cast<size_t>(w.segment()) + 1);
    m_segments.back().truncate(w.offset());
}

std::uint32_t StringTable::index(const QString &text)
{
    const auto found = m_plain.constFind(text);
    if (found != m_plain.constEnd())
        return *found;
    // Taken before append() adds the new start, so it is the index the string is about to get.
    const auto i = static_cast<std::uint32_t>(m_starts.size());
    append(text);
    m_plain.insert(text, i);
    return i;
}

void StringTable::addReferences(std::int64_t count)
{
    // Held between the number of strings and the 32-bit limit: a total of 5 less 10 references,
    // with 3 strings, gives 3.
    const std::int64_t total = std::max<std::int64_t>(std::int64_t(m_total) + count, std::int64_t(m_starts.size()));
    m_total = static_cast<std::uint32_t>(std::min<std::int64_t>(total, 0xFFFFFFFF));
    m_changed = true;
}

void StringTable::append(const QString &whole)
{
    m_changed = true;
    const QString text = whole.left(32767);
    const bool high = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    const int width = high ? 2 : 1;
    auto room = [this] { return MaxRecordData - m_segments.back().size(); };
    // The 3-byte header and the first character stay in one record; otherwise the string starts a
    // new one, which needs no flags byte before the header.
    if (room() < 3 + width)
        m_segments.emplace_back();
    m_starts.push_back({static_cast<int>(m_segments.size()) - 1, m_segments.back().size()});
    char head[3];
    put16(head, static_cast<unsigned>(text.size()));
    head[2] = high ? 1 : 0;
    m_segments.back().append(head, 3);
    for (qsizetype i = 0; i < text.size();) {
        if (room() < width) {
            // A string running on opens its next record with the flags byte that characters()
            // expects there.
            m_segments.emplace_back(1, high ? '\x01' : '\x00');
            continue;
        }
        const qsizetype fit = std::min<qsizetype>(text.size() - i, room() / width);
        QByteArray &seg = m_segments.back();
        for (qsizetype k = 0; k < fit; ++k) {
            const char16_t c = text[i + k].unicode();
            seg.append(static_cast<char>(c & 0xFF));
            if (high)
                seg.append(static_cast<char>(c >> 8));
        }
        i += fit;
    }
}

QByteArray StringTable::records(qsizetype at) const
{
    QByteArray out;
    std::vector<qsizetype> recordAt;
    for (size_t k = 0; k < m_segments.size(); ++k) {
        recordAt.push_back(at + out.size());
        // A copy, so writing the counts into it leaves the kept segment alone.
        QByteArray data = m_segments[k];
        if (k == 0) {
            put32(data.data(), m_total);
            put32(data.data() + 4, static_cast<std::uint32_t>(m_starts.size()));
        }
        appendRecord(out, k == 0 ? RecSst : RecContinue, data);
    }
    // One bucket for every `perBucket` strings: the record holds at most 1024.
    const qsizetype count = static_cast<qsizetype>(m_starts.size());
    // Rounded up to stay within 1024 buckets: 8192 strings give 8 to a bucket, while 10000 give 10
    // and so 1000 buckets.
    const qsizetype perBucket = std::max<qsizetype>(8, (count + 1023) / 1024);
    QByteArray ext(2, '\0');
    put16(ext.data(), static_cast<unsigned>(perBucket));
    for (qsizetype i = 0; i < count; i += perBucket) {
        const Start &s = m_starts[static_cast<size_t>(i)];
        char info[8] = {};
        // The string's place in the stream, then its place within its own record, both counting
        // the 4-byte record header.
        put32(info, static_cast<std::uint32_t>(recordAt[static_cast<size_t>(s.segment)] + 4 + s.offset));
        put16(info + 4, static_cast<unsigned>(4 + s.offset));
        ext.append(info, 8);
    }
    appendRecord(out, RecExtSst, ext);
    return out;
}

} // namespace workbook::biff
