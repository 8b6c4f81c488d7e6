#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QString>

namespace workbook {

// The Excel 97-2003 workbook stream of the workbook: the global records (fonts,
// number formats, cell formats, sheets and the shared strings) and one substream per
// sheet with its column widths, cells and merged ranges.  Throws WorkbookError when a
// sheet goes beyond 65536 rows or 256 columns or a text beyond 32767 characters.
QByteArray XlsWorkbookStream(const Workbook &book);

// The stream in a compound file, as Excel 97-2003 stores a workbook.
QByteArray XlsFile(const Workbook &book);

} // namespace workbook
