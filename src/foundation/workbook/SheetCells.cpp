/*
 * Fills cells of a workbook in memory with text, numbers and money. CommonStyles registers three
 * styles and hands back their indices; the writers store such an index in the cell that
 * Sheet::cellAt finds or creates, so it must come from the workbook that owns the sheet.
 */
#include "foundation/workbook/SheetCells.h"

#include "foundation/workbook/Workbook.h"

namespace sheetcell {

QString MoneyFormat()
{
    return QStringLiteral("###,###,###,##0.00");
}

Styles CommonStyles(workbook::Workbook &book)
{
    workbook::CellStyle centred;
    centred.horizontal = workbook::HAlign::Center;
    workbook::CellStyle text;
    text.numberFormat = QStringLiteral("@");
    workbook::CellStyle money;
    money.numberFormat = MoneyFormat();
    return {book.styleIndex(centred), book.styleIndex(text), book.styleIndex(money)};
}

void Text(workbook::Sheet &sheet, int row, int column, const QString &text, std::uint32_t style)
{
    workbook::Cell &cell = sheet.cellAt(row, column);
    cell.type = workbook::CellType::Text;
    cell.text = text;
    cell.style = style;
}

void Number(workbook::Sheet &sheet, int row, int column, double value, std::uint32_t style)
{
    workbook::Cell &cell = sheet.cellAt(row, column);
    cell.type = workbook::CellType::Number;
    cell.number = value;
    cell.style = style;
}

void Money(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style)
{
    // The cell keeps a plain double; grouping and two decimals come only from the style passed in.
    Number(sheet, row, column, amount.toDouble(), style);
}

} // namespace sheetcell
