#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::xlsx {

// A cell's text in UTF-8, characters XML 1.0 cannot carry written as _xHHHH_,
// which Excel reads back.
std::string xmlSafe(const QString &text);

// A saved document's bytes handed to sink(data, size) with each carriage
// return written as its character reference.  The document holds one only
// where the file wrote "&#13;" in a text (those it wrote as they are were
// read as line ends, and an attribute's it writes as a reference itself), and
// written as it is, any reader would take it for a line feed.
template <typename Sink>
void WriteKeepingReturns(const char *data, size_t size, Sink &&sink)
{
    for (;;) {
        const char *cr = static_cast<const char *>(std::memchr(data, '\r', size));
        if (!cr) {
            sink(data, size);
            return;
        }
        sink(data, static_cast<size_t>(cr - data));
        sink("&#13;", 5);
        size -= static_cast<size_t>(cr - data) + 1;
        data = cr + 1;
    }
}

// Cells the editor writes beyond the last cell a row holds in the sheet's
// document, kept out of the document and written straight into the saved sheet
// where the document would have put them: a merge of many columns into many rows
// no longer builds a node for every cell, nor reads them all back to save them.
// Each row holding such cells carries one empty element in the document, named
// by a byte no parsed name can hold and the row's number, which the saving
// replaces with the cells; the bytes are those the document would have written.
class StreamedCells
{
public:
    struct Cell
    {
        int column = 0;
        long long style = -1; // -1: the cell names no style
        bool text = false;
        bool keepBlanks = false; // a text starting or ending with a blank
        // The value as the sheet holds it, characters already escaped, in `values`.
        size_t at = 0;
        size_t size = 0;
    };

    // The element names with the sheet's prefix.
    void setNames(const std::string &cell, const std::string &value, const std::string &inlineText,
                  const std::string &text);

    // The cell of row and column, made when new; the row's marker is put into
    // rowNode the first time.
    Cell &cell(pugi::xml_node rowNode, int row, int column);
    // The cell's value from here on: a number's text or a text (as xmlSafe makes it), escaped.
    void setNumber(Cell &cell, const QString &number);
    void setText(Cell &cell, const QString &text, bool keepBlanks);
    bool empty() const { return m_rows.empty(); }
    // What the cells add to the saved sheet, roughly, to reserve room for it.
    qsizetype sizeHint() const { return static_cast<qsizetype>(m_values.size() + m_cellCount * 48); }

    // The document saved with every row's cells in place of its marker.
    QByteArray save(const pugi::xml_document &doc, unsigned options, qsizetype reserve) const;

    // Characters as the document escapes the text of an element.
    static void appendEscaped(std::string &out, std::string_view text);
    // xmlSafe(text) escaped, most texts converted in one pass.
    static void appendText(std::string &out, const QString &text);
    // Whether a sheet's bytes could be mistaken for a marker: the cells are then written into the document.
    static bool clashes(const QByteArray &sheet);

private:
    class Bytes;
    void appendRow(Bytes &out, int row) const;

    // The pieces around a cell's reference, style and value.
    std::string m_open, m_textHead, m_textTail, m_numberHead, m_numberTail;
    std::map<int, std::vector<Cell>> m_rows;
    std::vector<Cell> *m_lastRow = nullptr;
    int m_lastRowIndex = -1;
    // Every value, one after the other; a value written again is added anew.
    std::string m_values;
    size_t m_cellCount = 0;
};

} // namespace workbook::xlsx
