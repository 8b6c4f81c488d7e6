#include "foundation/workbook/XlsWriter.h"

#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/XlsBook.h"

#include <algorithm>

namespace workbook {

QByteArray XlsWorkbookStream(const Workbook &book)
{
    XlsBook out(book);
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet &sheet = book.sheet(i);
        out.beginSheet();
        // A sheet too large is reported before a text too long in it: the
        // bounds of the whole sheet are judged before its cells are written.
        int lastColumn = -1;
        for (const auto &[row, cells] : sheet.rows())
            if (!cells.empty())
                lastColumn = std::max(lastColumn, cells.back().column);
        out.checkExtent(sheet.lastRow(), lastColumn);
        for (const auto &[row, cells] : sheet.rows())
            for (const Cell &c : cells)
                out.cell(row, c.column, c.type, c.number, c.text, c.style);
    }
    return out.finish();
}

QByteArray XlsFile(const Workbook &book)
{
    return WrapInCompoundFile(XlsWorkbookStream(book));
}

} // namespace workbook
