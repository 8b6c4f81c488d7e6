#pragma once

#include "foundation/workbook/Workbook.h"

#include <QString>

namespace workbook {

// Writes the workbook as an Office Open XML workbook (.xlsx) at `path`, which the
// caller has chosen to be a temporary name.  Throws WorkbookError.
void WriteXlsxFile(const Workbook &book, const QString &path);

} // namespace workbook
