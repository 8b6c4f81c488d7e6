#pragma once

#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QString>

namespace workbook {

// Reads an Excel 5-2003 workbook from the bytes of its file, record by record.
// Formula cells give their cached results; each cell keeps the number format of its
// cell format.  What the file stores is bounded (cells read, its size), never what
// its records declare.  Throws WorkbookError with a short reason.
Workbook ReadXls(const QByteArray &bytes);

// The workbook stream ("Workbook", or "Book" in Excel 5 files) of a compound file.
// A password-protected .xlsx is a compound file too, holding the encrypted package.
QByteArray WorkbookStream(const QByteArray &compoundFile);

} // namespace workbook
