#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>

namespace workbook {

// Reads an Office Open XML workbook (.xlsx) from its bytes.  Every part is inflated
// with a bound on its size, whatever its header claims; formulas give their cached
// values and are never evaluated.  Throws WorkbookError with a short reason.
Workbook ReadXlsx(const QByteArray &bytes);

} // namespace workbook
