#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <cstdint>

namespace workbook {
class Sheet;
class Workbook;
}

// Cells of the workbooks the banking files write, rows and columns from 0.
namespace sheetcell {

// Money cells of every banking workbook: numbers in baht shown "###,###,###,##0.00".
QString MoneyFormat();

// The styles the banking workbooks share, made once in a workbook: centred
// text, a text cell ("@") and money.
struct Styles
{
    std::uint32_t centred = 0;
    std::uint32_t text = 0;
    std::uint32_t money = 0;
};
Styles CommonStyles(workbook::Workbook &book);

void Text(workbook::Sheet &sheet, int row, int column, const QString &text, std::uint32_t style = 0);
void Number(workbook::Sheet &sheet, int row, int column, double value, std::uint32_t style = 0);
void Money(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style);

} // namespace sheetcell
