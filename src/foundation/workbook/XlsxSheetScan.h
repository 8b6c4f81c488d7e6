#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workbook::xlsx {

// A row as a worksheet writes it: its number, when it gives one.
struct ScannedRow
{
    std::optional<std::string> number;
};

// A cell as a worksheet writes it, its texts with their entities, character
// references and line ends read as an XML reader reads them.
struct ScannedCell
{
    std::optional<std::string> ref;
    std::string type, style;
    std::optional<std::string> value;       // its "v"
    std::optional<std::string> inlineText;  // its "is": the text and the runs' texts, no phonetic runs
    bool hasFormula = false;
    std::string formulaType, formula, si, formulaRef;
    std::string input1, input2; // a data table's input cells ("r1", "r2")
    // Where the last result of its formula lies in the bytes: the cell's "t"
    // attribute with the blanks before it (unless it marks an inline text,
    // which is the cell's own), and each "v" element.  Begin and end, counted
    // from the first byte fed.
    std::vector<std::pair<qint64, qint64>> result;
};

// A worksheet's rows and cells read straight from its bytes as they come, a
// piece at a time, without building a document: a sheet may hold hundreds of
// thousands of rows, which a document would hold many times over.  What is
// not a row or a cell of the sheet's data is passed over.
class SheetScanner
{
public:
    std::function<void(const ScannedRow &)> onRow;
    std::function<void(const ScannedCell &)> onCell;

    // The next bytes; false once they are not well-formed XML.
    bool feed(const char *data, size_t size);
    // The end of the bytes: false when they were not well-formed, or cut short.
    bool finish();
    // The place, from the first byte fed, before which every cell has been
    // handed over: the start of a cell still being read, or all read so far.
    qint64 settled() const;

private:
    enum Kind : char { Other, Worksheet, SheetData, Row, Cell, Formula, Value, Inline, InlineText, Run, RunText };
    struct Open
    {
        size_t nameAt, nameSize; // in m_names
        Kind kind;
        qint64 start;
    };
    enum class Tag { Read, More, Bad };

    // Whether a whole piece of markup or text at the front could be taken.
    bool step(bool &failed);
    bool markup(bool &failed);
    Tag startTag(std::string_view rest);
    Tag endTag(std::string_view rest);
    void opened(Kind kind, qint64 typeBegin, qint64 typeEnd);
    void closed();
    Kind kindOf(std::string_view name) const;
    void text(std::string_view raw);

    std::string m_buffer;
    size_t m_at = 0;       // in the buffer
    qint64 m_dropped = 0;  // bytes taken out of the buffer's front so far
    std::vector<Open> m_open;
    std::string m_names; // the open elements' names, one after the other
    std::vector<std::pair<std::string_view, std::string_view>> m_attributes; // of the tag being read
    ScannedCell m_cell;
    bool m_valueDone = false;
    bool m_sawRoot = false;
    bool m_failed = false;
};

// Bytes fed as they come, handed on with some ranges (in order, apart, by
// their places from the first byte fed) left out, every other byte as it was.
class RangesLeftOut
{
public:
    // The ranges may grow between two pieces, never before what was fed.
    explicit RangesLeftOut(const std::vector<std::pair<qint64, qint64>> &ranges) : m_ranges(ranges) {}

    template <typename Sink>
    void feed(const char *data, size_t size, Sink &&sink)
    {
        const qint64 begin = m_at, end = m_at + static_cast<qint64>(size);
        qint64 at = begin;
        while (at < end) {
            while (m_next < m_ranges.size() && m_ranges[m_next].second <= at)
                ++m_next;
            const qint64 stop = m_next < m_ranges.size() ? std::min(end, m_ranges[m_next].first) : end;
            if (stop > at)
                sink(data + (at - begin), static_cast<size_t>(stop - at));
            at = m_next < m_ranges.size() ? std::max(stop, std::min(end, m_ranges[m_next].second)) : end;
        }
        m_at = end;
    }

private:
    const std::vector<std::pair<qint64, qint64>> &m_ranges;
    size_t m_next = 0;
    qint64 m_at = 0;
};

} // namespace workbook::xlsx
