#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QString>

namespace workbook {

// Reads an Excel 5-2003 workbook from the bytes of its file: the records are checked
// by BiffScan, then the cells are read through FreeXL.  Formula cells give their
// cached results.  Throws WorkbookError with a short reason.
Workbook ReadXls(const QByteArray &bytes);

// The workbook stream ("Workbook", or "Book" in Excel 5 files) of a compound file.
QByteArray WorkbookStream(const QByteArray &compoundFile);

} // namespace workbook
