/*
 * Rebuilds the globals of a workbook stream with additions. The constructor collects the cell
 * formats and shared strings from the source records. A caller then asks formatId for a number
 * format's id and passes it to xfWithFormat, which finds or adds the cell format that carries it.
 * build walks the source records again, copies them and puts the additions where the record order
 * allows. No format is removed or renumbered, so cells that were not written keep the formats they
 * point to.
 */
#include "foundation/workbook/XlsGlobals.h"

#include "foundation/workbook/BiffRecords.h"

#include <algorithm>
#include <set>

namespace workbook::biff {

namespace {

constexpr std::uint16_t RecRecalcId = 0x01C1;
constexpr qsizetype XfSize = 20;
// A row's format is held in 12 bits.
constexpr int MaxXfs = 4095;

// The records that come after the shared strings in the globals, and those
// that come after the recalculation engine's record.
const std::set<std::uint16_t> AfterStrings{0x0801, 0x080B, 0x0865, 0x0863, 0x0867, 0x0876,
                                           0x0896, 0x089B, 0x088C, 0x0897, RecEof};
// EOF is in AfterStrings, so a workbook without the recalculation record gets one before its EOF
// at the latest.
bool afterRecalcId(std::uint16_t type)
{
    return type == 0x0866 || type == 0x00EB || type == RecSst || type == RecExtSst || AfterStrings.count(type);
}

bool isStyleXf(const QByteArray &xf)
{
    return get16(xf, 4) & 0x0004;
}

QByteArray unicodeString(const QString &text)
{
    // One character above 0xFF makes every character take two bytes, low byte first: "0.00" gives
    // 3 + 4 bytes, "฿0.00" gives 3 + 10.
    const bool high = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    QByteArray out(3, '\0');
    put16(out.data(), static_cast<unsigned>(text.size()));
    out[2] = high ? 1 : 0;
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        if (high)
            out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

} // namespace

XlsGlobals::XlsGlobals(const QByteArray &stream, qsizetype end, const BiffScan &scan)
    : m_stream(stream), m_end(end), m_formats(scan.formats)
{
    std::vector<QByteArray> sst;
    Record rec;
    for (qsizetype pos = 0; pos < m_end && recordAt(m_stream, pos, rec); pos = rec.next) {
        if (rec.type == RecXf) {
            if (rec.data.size() != XfSize)
                damaged();
            m_xfs.push_back(rec.data.toByteArray());
        } else if (rec.type == RecSst && !m_hasStrings) {
            // A long table runs on in CONTINUE records. Each stays a chunk of its own, because a
            // text cut at a record's end starts again with a flag byte, and joined chunks would
            // hide where. rec moves along, so the outer loop resumes after the last one.
            m_hasStrings = true;
            sst.push_back(rec.data.toByteArray());
            Record more;
            while (recordAt(m_stream, rec.next, more) && more.type == RecContinue) {
                sst.push_back(more.data.toByteArray());
                rec = more;
            }
        }
    }
    if (m_xfs.empty())
        damaged();
    m_sourceXfs = m_xfs.size();
    // An empty table: two counts of zero and no texts.
    if (!m_hasStrings)
        sst.push_back(QByteArray(8, '\0'));
    m_strings.read(std::move(sst));
}

int XlsGlobals::formatId(const QString &format)
{
    // The workbook's own formats are asked first, and a built-in id serves only when the workbook
    // has not given that id itself. A new id is 164 or one past the highest held: 49 leads to 164,
    // 170 to 171.
    for (const auto &[id, text] : m_formats)
        if (text == format)
            return id;
    static const std::pair<int, const char *> builtin[] = {{0, "General"}, {1, "0"},          {2, "0.00"},
                                                           {3, "#,##0"},   {4, "#,##0.00"}, {49, "@"}};
    for (const auto &[id, text] : builtin)
        if (format == QLatin1String(text) && !m_formats.count(id))
            return id;
    const int id = std::max(164, m_formats.empty() ? 0 : m_formats.rbegin()->first + 1);
    if (id > 0xFFFF)
        throw WorkbookError(reason::tooLarge());
    // Kept twice: here so that the same text finds this id next time, and in m_newFormats so that
    // build knows which records to add.
    m_formats[id] = format;
    m_newFormats.emplace_back(id, format);
    return id;
}

int XlsGlobals::defaultXf() const
{
    // Excel keeps the default cell format at 15, after the style formats. Where that place is
    // missing or holds a style's, the first cell format serves.
    if (m_xfs.size() > 15 && !isStyleXf(m_xfs[15]))
        return 15;
    for (size_t i = 0; i < m_xfs.size(); ++i)
        if (!isStyleXf(m_xfs[i]))
            return static_cast<int>(i);
    return 0;
}

int XlsGlobals::xfWithFormat(int xf, int formatId)
{
    if (xf < 0 || static_cast<size_t>(xf) >= m_xfs.size())
        xf = defaultXf();
    const auto cached = m_xfCache.find({xf, formatId});
    if (cached != m_xfCache.end())
        return cached->second;
    QByteArray wanted = m_xfs[static_cast<size_t>(xf)];
    put16(wanted.data() + 2, static_cast<unsigned>(formatId));
    // A cell format takes its style's number format unless it says it has its own.
    if (!isStyleXf(wanted))
        wanted[9] = static_cast<char>(wanted[9] | 0x04);
    int found = -1;
    // The cell's own format is tried first, so its index stays the same even when an equal record
    // stands earlier in the list.
    if (wanted == m_xfs[static_cast<size_t>(xf)])
        found = xf;
    for (size_t i = 0; i < m_xfs.size() && found < 0; ++i)
        if (m_xfs[i] == wanted)
            found = static_cast<int>(i);
    if (found < 0) {
        if (static_cast<int>(m_xfs.size()) >= MaxXfs)
            throw WorkbookError(reason::tooLarge());
        found = static_cast<int>(m_xfs.size());
        // Cells name a format by its place in the list, so a new one may only go at the end.
        m_xfs.push_back(wanted);
    }
    m_xfCache[{xf, formatId}] = found;
    return found;
}

QByteArray XlsGlobals::build(std::vector<std::pair<qsizetype, std::uint32_t>> &sheetPositions) const
{
    QByteArray out;
    out.reserve(m_end + 4096);
    // A first pass finds where the runs of FORMAT and XF records lie, since the second has to know
    // the last of each when it gets there.
    qsizetype lastFormat = -1, lastXf = -1, firstXf = -1;
    bool hasRecalcId = false;
    Record rec;
    for (qsizetype pos = 0; pos < m_end && recordAt(m_stream, pos, rec); pos = rec.next) {
        if (rec.type == RecFormat)
            lastFormat = pos;
        if (rec.type == RecXf) {
            lastXf = pos;
            if (firstXf < 0)
                firstXf = pos;
        }
        hasRecalcId = hasRecalcId || rec.type == RecRecalcId;
    }

    bool stringsWritten = false, recalcWritten = hasRecalcId;
    auto addFormats = [&] {
        for (const auto &[id, text] : m_newFormats) {
            QByteArray data(2, '\0');
            put16(data.data(), static_cast<unsigned>(id));
            appendRecord(out, RecFormat, data + unicodeString(text));
        }
    };
    auto addRecalcId = [&] {
        // An engine older than any: Excel calculates every formula again on opening.
        QByteArray data(8, '\0');
        put16(data.data(), RecRecalcId);
        appendRecord(out, RecRecalcId, data);
        recalcWritten = true;
    };
    for (qsizetype pos = 0; pos < m_end && recordAt(m_stream, pos, rec); pos = rec.next) {
        // Tested ahead of the strings, so that when both are added the recalculation record comes
        // first.
        if (!recalcWritten && afterRecalcId(rec.type))
            addRecalcId();
        if (rec.type == RecSst) {
            out += m_strings.records(out.size());
            stringsWritten = true;
            Record more;
            while (recordAt(m_stream, rec.next, more) && more.type == RecContinue)
                rec = more;
            continue;
        }
        // This record indexes the shared strings by stream position, and those positions no longer
        // hold once the table is written anew.
        if (rec.type == RecExtSst)
            continue;
        // Only a workbook that came without shared strings gets here with changed ones; they go
        // before the first record that must follow them.
        if (!stringsWritten && m_strings.changed() && AfterStrings.count(rec.type)) {
            out += m_strings.records(out.size());
            stringsWritten = true;
        }
        if (pos == firstXf && lastFormat < 0)
            addFormats();
        if (rec.type == RecBoundSheet) {
            if (rec.data.size() < 4)
                damaged();
            // The sheet's position is the first field after the 4-byte header. The old value is
            // copied for now, and the caller overwrites it when the sheets have their places.
            sheetPositions.emplace_back(out.size() + 4, get32(rec.data, 0));
        }
        if (rec.type == RecRecalcId && rec.data.size() >= 8) {
            QByteArray data = rec.data.toByteArray();
            put32(data.data() + 4, 0);
            appendRecord(out, rec.type, data);
        } else {
            out.append(m_stream.constData() + pos, rec.next - pos);
        }
        if (pos == lastFormat)
            addFormats();
        // Added right after the last source XF, so that each lands at the index xfWithFormat gave
        // out.
        if (pos == lastXf)
            for (size_t i = m_sourceXfs; i < m_xfs.size(); ++i)
                appendRecord(out, RecXf, m_xfs[i]);
    }
    return out;
}

} // namespace workbook::biff
