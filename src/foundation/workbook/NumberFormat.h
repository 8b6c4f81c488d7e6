#pragma once

#include "foundation/workbook/Workbook.h"

#include <QString>

namespace workbook {

// The text a cell shows under a number format, as a spreadsheet writes it to CSV:
// "15,000.00" for 15000 under "#,##0.00", "7.50%" for 0.075 under "0.00%", "1/1/2024"
// for 45292 under "d/m/yyyy".  The format's sections (positive; negative; zero; text),
// digit placeholders 0 # ?, thousands separators and scaling commas, percent,
// exponents, quoted and escaped literals, currency texts ([$฿-41E]), the date and time
// codes (d m y h s, AM/PM, [h], Buddhist-era bb/bbbb) are followed; colours and
// conditions are left out.  An empty format is General: up to 15 significant digits.
QString ShownText(const Cell &cell, const QString &format);

// A number as General shows it without a column width: up to 15 significant digits,
// in exponent form ("1.23456789012346E+17") from 1E15 on and below 1E-9.
QString GeneralText(double value);

} // namespace workbook
