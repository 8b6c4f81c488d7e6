#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <cstdint>

namespace workbook {
class Sheet;
class Workbook;
}

// What the banks' Excel lists share: centred headings, accounts and IDs kept
// as text (a number cell would drop their leading zeros), amounts as numbers
// shown "###,###,###,##0.00".
struct ListSheetStyles
{
    std::uint32_t centred = 0;
    std::uint32_t text = 0;
    std::uint32_t money = 0;
};
ListSheetStyles AddListSheetStyles(workbook::Workbook &book);

void PutListText(workbook::Sheet &sheet, int row, int column, const QString &text, std::uint32_t style);
void PutListMoney(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style);
