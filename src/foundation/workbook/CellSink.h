#pragma once

#include "foundation/workbook/Workbook.h"

#include <QString>

#include <cstdint>

namespace workbook {

// Where a writer lays out one sheet: a sheet of a Workbook in memory
// (SheetSink), or an Excel 97-2003 file made as the cells come
// (XlsStreamWriter), which never holds a long sheet as cells.  One layout
// written against it serves both: the workbook that is read back or changed,
// and the long one that is only saved.  Cells come row after row and, within
// a row, column after column; a cell is handed over once.
class CellSink
{
public:
    virtual ~CellSink() = default;

    // Style 0 is the default; equal styles share one index.
    virtual std::uint32_t styleIndex(const CellStyle &style) = 0;
    virtual void setColumnWidth(int column, double width) = 0;
    virtual void addMerge(const CellRange &range) = 0;
    // A cell as Cell holds it: the number of a Number, Date or Boolean, the
    // text of a Text or an Error.  An Empty cell of style 0 holds nothing but
    // still counts where the sheet's cells lie.
    virtual void put(int row, int column, CellType type, double number, const QString &text, std::uint32_t style) = 0;
};

} // namespace workbook
