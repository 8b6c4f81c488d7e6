/*
 * Registers three cell styles in a workbook and fills single cells with text or money.
 * AddListSheetStyles has to run first, as the indexes it returns are what the two Put functions
 * take as style for sheets of that same workbook.
 */
#include "banking/ListSheet.h"

#include "foundation/workbook/Workbook.h"

using workbook::Cell;
using workbook::CellStyle;
using workbook::CellType;

ListSheetStyles AddListSheetStyles(workbook::Workbook &book)
{
    CellStyle centred;
    centred.horizontal = workbook::HAlign::Center;
    CellStyle text;
    // "@" is Excel's text format, so digits edited later in the cell stay text.
    text.numberFormat = QStringLiteral("@");
    CellStyle money;
    money.numberFormat = QStringLiteral("###,###,###,##0.00");
    return {book.styleIndex(centred), book.styleIndex(text), book.styleIndex(money)};
}

void PutListText(workbook::Sheet &sheet, int row, int column, const QString &text, std::uint32_t style)
{
    Cell &cell = sheet.cellAt(row, column);
    cell.type = CellType::Text;
    cell.text = text;
    cell.style = style;
}

void PutListMoney(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style)
{
    Cell &cell = sheet.cellAt(row, column);
    cell.type = CellType::Number;
    cell.number = amount.toDouble();
    cell.style = style;
}
