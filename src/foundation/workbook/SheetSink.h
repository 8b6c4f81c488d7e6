/*
 * Forwards what arrives through CellSink at once: styles to a workbook, cells, widths and merges
 * to one sheet.
 */
#pragma once

#include "foundation/workbook/CellSink.h"

namespace workbook {

// The cells laid out into a sheet of a workbook in memory.
class SheetSink final : public CellSink
{
public:
    SheetSink(Workbook &book, Sheet &sheet)
        : m_book(book)
        , m_sheet(sheet)
    {
    }

    std::uint32_t styleIndex(const CellStyle &style) override { return m_book.styleIndex(style); }
    void setColumnWidth(int column, double width) override { m_sheet.setColumnWidth(column, width); }
    void addMerge(const CellRange &range) override { m_sheet.addMerge(range); }
    void put(int row, int column, CellType type, double number, const QString &text, std::uint32_t style) override
    {
        // An existing cell is overwritten in every field but its column.
        Cell &cell = m_sheet.cellAt(row, column);
        cell.type = type;
        cell.number = number;
        cell.text = text;
        cell.style = style;
    }

private:
    // Held by reference, so both must outlive the sink.
    Workbook &m_book;
    Sheet &m_sheet;
};

} // namespace workbook
