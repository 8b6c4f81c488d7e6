/*
 * Hands each cell straight to the record builder, while a frame workbook gathers the styles, sheet
 * names, widths and merges. A sheet has to be added before its widths, merges and cells, and these
 * go to the sheet added last. Either finish() closes the writer for good, after which adding or
 * finishing again throws.
 */
#include "foundation/workbook/XlsStreamWriter.h"

#include <stdexcept>

namespace workbook {

XlsStreamWriter::XlsStreamWriter()
    : m_book(m_frame)
{
}

XlsStreamWriter::~XlsStreamWriter() = default;

void XlsStreamWriter::addSheet(const QString &name)
{
    if (m_finished)
        throw std::logic_error("the workbook stream is finished");
    m_frame.addSheet(name);
    m_book.beginSheet();
    // Forgets the last sheet's position, so the new one may start again at row 0, column 0.
    m_row = -1;
    m_column = -1;
}

Sheet &XlsStreamWriter::current()
{
    if (m_frame.sheetCount() == 0 || m_finished)
        throw std::logic_error("no sheet of the workbook stream is open");
    return m_frame.sheet(m_frame.sheetCount() - 1);
}

void XlsStreamWriter::setColumnWidth(int column, double width)
{
    current().setColumnWidth(column, width);
}

void XlsStreamWriter::addMerge(const CellRange &range)
{
    current().addMerge(range);
}

void XlsStreamWriter::put(int row, int column, CellType type, double number, const QString &text, std::uint32_t style)
{
    current();
    // A record once made cannot move: a cell before the last one would land
    // out of the order the file keeps.
    if (row < m_row || (row == m_row && column <= m_column))
        throw std::logic_error("cells of a workbook stream must come in row and column order");
    if (style >= m_frame.styles().size())
        throw std::logic_error("a cell of a workbook stream names a style it does not have");
    m_book.cell(row, column, type, number, text, style);
    // Moved on after the cell is taken: one that throws leaves the last position as it was.
    m_row = row;
    m_column = column;
}

void XlsStreamWriter::close()
{
    if (m_finished)
        throw std::logic_error("the workbook stream is finished");
    // Set before any output is made, so a finish that fails partway cannot be tried again.
    m_finished = true;
}

void XlsStreamWriter::finish(const XlsBook::PieceWriter &write)
{
    close();
    m_book.finish(write);
}

QByteArray XlsStreamWriter::finish()
{
    close();
    return m_book.finish();
}

} // namespace workbook
