#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>

#include <memory>

namespace workbook {

// Reads an Office Open XML workbook (.xlsx) from its bytes.  Every part is inflated
// with a bound on its size, whatever its header claims; formulas give their cached
// values and are never evaluated.  Throws WorkbookError with a short reason.
Workbook ReadXlsx(const QByteArray &bytes);

// An .xlsx workbook opened for a window that looks at one sheet at a time:
// every sheet is read and checked when it is opened, as ReadXlsx reads it,
// but the cells kept are those of the sheets asked for only, so that a large
// sheet nobody looks at costs its reading, not its cells.
class XlsxSheets
{
public:
    enum class Keep { First, Every };

    // The book's sheets named in `book` (empty), the first one's cells kept, or
    // every one's.  Throws WorkbookError as ReadXlsx does.
    XlsxSheets(const QByteArray &bytes, Workbook &book, Keep keep = Keep::First);
    ~XlsxSheets();
    XlsxSheets(const XlsxSheets &) = delete;
    XlsxSheets &operator=(const XlsxSheets &) = delete;

    // The cells of book's sheet (from 0) read into it, once; throws WorkbookError
    // (only when memory runs out: the sheet was read once already).
    void keep(int index, Workbook &book);
    void keepAll(Workbook &book);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace workbook
