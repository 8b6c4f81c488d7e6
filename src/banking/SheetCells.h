#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <cstdint>

namespace workbook {
class Sheet;
}

// Cells of the workbooks the banking files write, rows and columns from 0.
namespace sheetcell {

// Money cells of every banking workbook: numbers in baht shown "###,###,###,##0.00".
QString MoneyFormat();

void Text(workbook::Sheet &sheet, int row, int column, const QString &text, std::uint32_t style = 0);
void Number(workbook::Sheet &sheet, int row, int column, double value, std::uint32_t style = 0);
void Money(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style);

} // namespace sheetcell
