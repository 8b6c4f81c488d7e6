/*
 * Keeps cells outside the pugixml document and splices them into its bytes on saving. cell() finds
 * or makes a cell and leaves one marker element in its row; setNumber() or setText() then appends
 * the escaped value to a string shared by all cells, which refer to it by offset and length.
 * save() has pugixml write through a Writer that swaps each marker for its row's cells. setNames()
 * has to come before save(), since the markup around each value is built from those names.
 */
#include "foundation/workbook/XlsxStreamedCells.h"

#include "foundation/workbook/XlsxPackage.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace workbook::xlsx {

namespace {

// The first byte of a marker's name; a parsed name cannot start with it and a
// text or value holding it is written as a character reference.
constexpr char MarkerByte = '\x01';

} // namespace

// The saved sheet, grown in place: a QByteArray's own appending costs more than
// the copying for the many small pieces of each cell.
class StreamedCells::Bytes
{
public:
    // Makes room without counting it as used: m_size stays put, so the next append writes into the
    // new room.
    void reserve(qsizetype size) { m_bytes.resize(std::max<qsizetype>(size, 1024)); }
    void append(const char *data, size_t size)
    {
        // Doubling keeps reallocations few, and the larger size covers a piece that doubling could
        // not hold: with 1000 of 1024 bytes used, 3000 more make room for 4000, not 2048.
        if (m_size + static_cast<qsizetype>(size) > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + static_cast<qsizetype>(size)));
        std::memcpy(m_bytes.data() + m_size, data, size);
        m_size += static_cast<qsizetype>(size);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void append(char c) { append(&c, 1); }
    // Needs at least one byte appended before; the next append writes over the dropped one.
    void dropLast() { --m_size; }
    QByteArray take()
    {
        // Cuts off the room that was never written. The buffer is then moved out while m_size
        // keeps its value, so nothing may be appended afterwards.
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

std::string xmlSafe(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D;
        }))
        return text.toStdString();
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows. Another one becomes four upper-case hex digits, so 0x0B gives _x000B_; toUpper()
        // touches only the digits, leaving the x small.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            out += QStringLiteral("_x") + QString::number(u, 16).rightJustified(4, QLatin1Char('0')).toUpper() + u'_';
        else
            out += c;
    }
    return out.toStdString();
}

void StreamedCells::setNames(const std::string &cell, const std::string &value, const std::string &inlineText,
                             const std::string &text)
{
    // Ends inside the open quote of the "r" attribute: appendRow() adds the reference, the closing
    // quote and perhaps a style. The text head therefore starts with a further attribute, while
    // the number head starts by closing the cell's tag.
    m_open = "<" + cell + " r=\"";
    m_textHead = " t=\"inlineStr\"><" + inlineText + "><" + text;
    m_textTail = "</" + text + "></" + inlineText + "></" + cell + ">";
    m_numberHead = "><" + value + ">";
    m_numberTail = "</" + value + "></" + cell + ">";
}

void StreamedCells::setNumber(Cell &cell, const QString &number)
{
    cell.text = false;
    cell.keepBlanks = false;
    // An offset rather than a pointer, because m_values may move as it grows. A value set earlier
    // for this cell stays in the string, no longer referred to.
    cell.at = m_values.size();
    appendText(m_values, number);
    cell.size = m_values.size() - cell.at;
}

void StreamedCells::setText(Cell &cell, const QString &text, bool keepBlanks)
{
    cell.text = true;
    cell.keepBlanks = keepBlanks;
    cell.at = m_values.size();
    appendText(m_values, text);
    cell.size = m_values.size() - cell.at;
}

// The reference returned holds only until another cell is added to the same row, as the vector may
// then move its cells.
StreamedCells::Cell &StreamedCells::cell(pugi::xml_node rowNode, int row, int column)
{
    // Writing usually stays in one row, so the map is searched only when the row changes. The kept
    // pointer remains valid because a std::map does not move its entries on insertion.
    if (row != m_lastRowIndex) {
        const auto [it, made] = m_rows.try_emplace(row);
        if (made)
            rowNode.append_child((std::string(1, MarkerByte) + std::to_string(row)).c_str());
        m_lastRow = &it->second;
        m_lastRowIndex = row;
    }
    std::vector<Cell> &cells = *m_lastRow;
    // Cells stay sorted by column without duplicates; arriving from left to right they are simply
    // added at the end.
    if (cells.empty() || cells.back().column < column) {
        ++m_cellCount;
        cells.push_back(Cell{column, -1, false, false, 0, 0});
        return cells.back();
    }
    // The last column is at least the one sought, so the search cannot end past the last cell.
    // With columns 2 and 5 present, column 3 finds 5 and goes in before it.
    const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell &c, int col) { return c.column < col; });
    if (at->column == column)
        return *at;
    ++m_cellCount;
    return *cells.insert(at, Cell{column, -1, false, false, 0, 0});
}

void StreamedCells::appendEscaped(std::string &out, std::string_view text)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        const char *replacement = nullptr;
        char reference[6];
        if (u == '&') {
            replacement = "&amp;";
        } else if (u == '<') {
            replacement = "&lt;";
        } else if (u == '>') {
            replacement = "&gt;";
        } else if (u < 0x20 && u != '\t' && u != '\n') {
            // Two digits are enough for values up to 31: a carriage return, 13, becomes "&#13;".
            reference[0] = '&';
            reference[1] = '#';
            reference[2] = static_cast<char>('0' + u / 10);
            reference[3] = static_cast<char>('0' + u % 10);
            reference[4] = ';';
            reference[5] = 0;
            replacement = reference;
        } else {
            continue;
        }
        // Unchanged characters are copied in runs: what lies between the last replacement and this
        // one goes out first.
        out.append(text.substr(from, i - from));
        out.append(replacement);
        from = i + 1;
    }
    out.append(text.substr(from));
}

void StreamedCells::appendText(std::string &out, const QString &text)
{
    const size_t start = out.size();
    // Written through a pointer into room for the longest outcome ("&amp;" or three bytes a character).
    out.resize(start + static_cast<size_t>(text.size()) * 5);
    char *p = out.data() + start;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // A character written as _xHHHH_ or as a reference (a carriage return)
        // and a surrogate (paired or not, as Qt converts it) take the long way
        // for the whole text.
        if ((u < 0x20 && u != 0x09 && u != 0x0A) || (u >= 0xD800 && u <= 0xDFFF)) {
            // Drops whatever this call has written so far, so the long way starts again from the
            // text's first character.
            out.resize(start);
            appendEscaped(out, xmlSafe(text));
            return;
        }
        if (u == '&') {
            std::memcpy(p, "&amp;", 5);
            p += 5;
        } else if (u == '<') {
            std::memcpy(p, "&lt;", 4);
            p += 4;
        } else if (u == '>') {
            std::memcpy(p, "&gt;", 4);
            p += 4;
        } else if (u < 0x80) {
            *p++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *p++ = static_cast<char>(0xC0 | (u >> 6));
            *p++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *p++ = static_cast<char>(0xE0 | (u >> 12));
            *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

bool StreamedCells::clashes(const QByteArray &sheet)
{
    return sheet.contains(MarkerByte);
}

// Writes the row's cells in column order; a row without any adds nothing, so its marker just
// disappears.
void StreamedCells::appendRow(Bytes &out, int row) const
{
    const auto found = m_rows.find(row);
    if (found == m_rows.end())
        return;
    char number[24];
    for (const Cell &c : found->second) {
        out.append(m_open);
        // The buffer is used again for the style, which works because the reference has already
        // been copied out.
        out.append(number, writeCellReference(number, row, c.column));
        out.append('"');
        if (c.style >= 0) {
            out.append(std::string_view(" s=\""));
            out.append(number, static_cast<size_t>(std::to_chars(number, number + sizeof number, c.style).ptr - number));
            out.append('"');
        }
        const std::string_view value(m_values.data() + c.at, c.size);
        if (c.text) {
            out.append(m_textHead);
            if (c.keepBlanks)
                out.append(std::string_view(" xml:space=\"preserve\""));
            out.append('>');
            out.append(value);
            out.append(m_textTail);
        } else {
            out.append(m_numberHead);
            out.append(value);
            out.append(m_numberTail);
        }
    }
}

QByteArray StreamedCells::save(const pugi::xml_document &doc, unsigned options, qsizetype reserve) const
{
    // The document's bytes as they come, each marker ("<" + MarkerByte + row +
    // "/>", possibly cut between two pieces) replaced by its row's cells.
    struct Writer : pugi::xml_writer
    {
        const StreamedCells &cells;
        Bytes out;
        // The marker's state lives in members because pugixml hands over its output in pieces, and
        // one write() may end in the middle of a marker.
        bool inMarker = false;
        bool closing = false;
        int row = 0;

        explicit Writer(const StreamedCells &c) : cells(c) {}
        void write(const void *data, size_t size) override
        {
            const char *s = static_cast<const char *>(data);
            const char *const end = s + size;
            while (s < end) {
                if (inMarker) {
                    const char ch = *s++;
                    if (ch >= '0' && ch <= '9') {
                        // Builds the number digit by digit: for row 12, first 1, then 1 * 10 + 2.
                        // Other characters, such as a blank before the slash, are passed over.
                        row = row * 10 + (ch - '0');
                    } else if (ch == '/') {
                        closing = true;
                    } else if (ch == '>' && closing) {
                        cells.appendRow(out, row);
                        inMarker = false;
                    }
                    continue;
                }
                const char *hit = static_cast<const char *>(std::memchr(s, MarkerByte, static_cast<size_t>(end - s)));
                const char *stop = hit ? hit : end;
                WriteKeepingReturns(s, static_cast<size_t>(stop - s), [this](const char *d, size_t n) { out.append(d, n); });
                if (!hit)
                    break;
                // It may have come with an earlier piece, but it is still the last byte in the
                // output.
                out.dropLast(); // the marker's "<"
                inMarker = true;
                closing = false;
                row = 0;
                s = hit + 1;
            }
        }
    } writer(*this);
    writer.out.reserve(reserve);
    // Markers are looked for byte by byte, which UTF-8 allows: the marker byte cannot be part of a
    // longer character.
    doc.save(writer, "", options, pugi::encoding_utf8);
    return writer.out.take();
}

} // namespace workbook::xlsx
