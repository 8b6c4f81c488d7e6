#pragma once

#include "foundation/workbook/Workbook.h"

#include <QString>

namespace workbook {

// A number as the cell's value reads as text: up to 15 significant digits, no
// thousands separators, "." as the point, an exponent only from 1E15 on or below
// 0.0001 ("3100500123456", "1250.5", "1E15").
QString NumberText(double value);

// The value of a cell as text: numbers by NumberText, dates as "d/m/yyyy" with the
// Christian year (a time of day after a blank, "h:mm:ss"), booleans as TRUE or FALSE,
// errors as their code ("#N/A"), text as it is.
QString CellValueText(const Cell &cell);

// Whether a number format shows a date or a time: a built-in date format number, or a
// format text with d, m, y, h or s outside quotes, brackets and escapes.
bool IsDateFormat(const QString &format);
bool IsBuiltinDateFormat(int formatId);

// A date serial of the 1904 date system as one of the 1900 system, which the workbook
// keeps.  A time alone (below 1) has no date part in either system and stays as it is.
double From1904(double serial);

// The text of a built-in number format ("0.00" for 2); empty for General and for
// numbers without one.
QString BuiltinNumberFormat(int formatId);

} // namespace workbook
