#pragma once

#include <QByteArray>

namespace workbook {

// FreeXL, the cell reader of Excel 97-2003 files, sizes its tables by what the records
// claim and copies strings by their counts alone.  This walks the stream as it will and
// throws WorkbookError for whatever would make it allocate beyond the bounds or read
// beyond a record, so that such a stream never reaches it.
void CheckForCellReader(const QByteArray &stream, bool biff8);

} // namespace workbook
