#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace workbook {

// The records of an Excel 97-2003 workbook stream, gathered as the cells come.
// The file puts the global records first, and they depend on every style and
// every text of the book; so each cell's record is made when the cell is handed
// over, its text numbered in the shared strings at once, and the globals are
// made at the end from the frame: the workbook whose styles, sheet names, column
// widths, merged ranges and active sheet the file takes (its cells are not read).
// Both the writer of a whole Workbook and the streaming writer go through here,
// so the two make the same bytes for the same cells.
class XlsBook
{
public:
    explicit XlsBook(const Workbook &frame);
    ~XlsBook();
    XlsBook(const XlsBook &) = delete;
    XlsBook &operator=(const XlsBook &) = delete;

    // The cells that follow belong to the frame's next sheet.
    void beginSheet();
    // Throws WorkbookError when the current sheet reaches past what the format
    // holds, in the words the officer sees.
    void checkExtent(int lastRow, int lastColumn) const;
    // A cell of the current sheet, as Cell holds it.  A plain empty cell (style
    // 0) makes no record but counts in the sheet's dimensions.  Throws
    // WorkbookError for a text the format cannot hold or a cell beyond its bounds.
    void cell(int row, int column, CellType type, double number, const QString &text, std::uint32_t style);
    // The whole stream, handed to `write` in pieces and in order, each piece
    // valid during the call; the cells' records are let go once written.
    // Throws WorkbookError, before anything is written, when the frame has
    // more styles than the format holds.
    using PieceWriter = std::function<void(const char *data, qsizetype size)>;
    void finish(const PieceWriter &write);
    // The same in one array.
    QByteArray finish();

private:
    struct Strings;
    struct SheetBody;

    const Workbook &m_frame;
    std::unique_ptr<Strings> m_strings;
    std::vector<SheetBody> m_sheets;
};

} // namespace workbook
