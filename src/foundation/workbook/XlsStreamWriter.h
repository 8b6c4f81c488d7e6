#pragma once

#include "foundation/workbook/CellSink.h"
#include "foundation/workbook/XlsBook.h"

#include <QByteArray>
#include <QString>

namespace workbook {

// An Excel 97-2003 workbook stream made as its cells are handed over, for a
// sheet too long to be worth holding as a Workbook: each cell becomes its
// record at once and its text a number in the shared strings, so what is held
// is about the size of the file.  For the same sheets, styles and cells it
// makes the very bytes XlsWorkbookStream makes of a Workbook.
//
// Cells come row after row and, within a row, column after column (a cell out
// of that order is the caller's fault: std::logic_error).  What the format
// cannot hold throws WorkbookError when it is handed over, in the words
// XlsWorkbookStream uses; SaveXlsStreamed (WorkbookFile.h) saves it.
class XlsStreamWriter final : public CellSink
{
public:
    XlsStreamWriter();
    ~XlsStreamWriter() override;
    XlsStreamWriter(const XlsStreamWriter &) = delete;
    XlsStreamWriter &operator=(const XlsStreamWriter &) = delete;

    // The next sheet, which the cells, widths and merges that follow belong
    // to; its name is made valid and unique as Workbook::addSheet makes it.
    void addSheet(const QString &name);
    void setActiveSheet(int index) { m_frame.setActiveSheet(index); }

    std::uint32_t styleIndex(const CellStyle &style) override { return m_frame.styleIndex(style); }
    void setColumnWidth(int column, double width) override;
    void addMerge(const CellRange &range) override;
    void put(int row, int column, CellType type, double number, const QString &text, std::uint32_t style) override;

    // The workbook stream, handed to `write` in pieces and in order (see
    // WriteCompoundFile); nothing more may be handed over after.
    void finish(const XlsBook::PieceWriter &write);
    // The same in one array.
    QByteArray finish();

private:
    Sheet &current();
    void close();

    // The styles, sheet names, widths and merges; cells never enter it.
    Workbook m_frame;
    XlsBook m_book;
    int m_row = -1;
    int m_column = -1;
    bool m_finished = false;
};

} // namespace workbook
