/*
 * Turns sheet rows in which item names and amounts stand side by side into a table with one column
 * per distinct item, and writes that table as a workbook. PivotLayoutRefusal first makes a layout
 * of the typed settings; PivotItems then walks the rows once, opening a column whenever a new name
 * turns up and keeping shown texts and amounts in two grids of the same shape. Amount cells it
 * cannot read are collected for PivotDoneText and PivotUnreadList. PivotWidthRefusal has to be
 * asked before saving, as SavePivotWorkbook does not call it.
 */
#include "dataexchange/ItemPivot.h"

#include "foundation/reading/AmountText.h"
#include "foundation/MoneyText.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QHash>

namespace {

const QString BackPaySuffix = QStringLiteral("ตกเบิก");

// What stands where a name is looked for and is a number, however many
// decimals it has or however long it is.
bool readsAsNumber(const QString &text)
{
    // The question is only whether the cell is a name, so a number with too many decimals or too
    // large to hold counts as a number too.
    switch (ReadAmountText(text, 4).kind) {
    case AmountText::Kind::Number:
    case AmountText::Kind::TooManyDecimals:
    case AmountText::Kind::TooLarge: return true;
    default: break;
    }
    return false;
}

} // namespace

QString PivotLayoutRefusal(const PivotTyped &typed, PivotLayout &layout)
{
    layout.firstRow = typed.firstRow;
    layout.lastRow = typed.lastRow;
    // layout is filled as the checks go, so it may be used only when the returned text is empty. A
    // single row, 5 to 5, is accepted; 6 to 5 is refused.
    if (layout.firstRow < 1 || layout.firstRow > layout.lastRow)
        return QStringLiteral("การระบุบรรทัดข้อมูลไม่ถูกต้อง ระบุใหม่");
    layout.idColumn = ColumnIndex(typed.idColumn);
    layout.firstColumn = ColumnIndex(typed.firstColumn);
    layout.lastColumn = ColumnIndex(typed.lastColumn);
    // An index below 1 means the typed text named no column. The first and last item column may be
    // the same here, but PivotItems then finds no group, since a name needs an amount to its
    // right.
    if (layout.idColumn < 1 || layout.firstColumn < 1 || layout.lastColumn < 1
        || layout.firstColumn > layout.lastColumn)
        return QStringLiteral("การระบุคอลัมน์ข้อมูลไม่ถูกต้อง ระบุใหม่");
    return QString();
}

PivotTable PivotItems(const CellReader &cell, const PivotLayout &layout, const BatchProgress &progress)
{
    PivotTable table;
    table.titles << QStringLiteral("PID");
    // Item name to its index in titles. Back-pay columns are not entered: each stands directly
    // after its item, at index + 1.
    QHash<QString, int> columnOf;
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        // A row starts as wide as the titles known so far and grows when it brings a new name;
        // rows already stored are widened after the loop.
        QStringList out(table.titles.size());
        std::vector<Currency> amounts(out.size());
        // The amount at column into the row's cell at index, for item: a zero
        // or blank cell leaves it empty, a cell that cannot be read is listed.
        const auto amountInto = [&](int column, int index, const QString &item) {
            const QString text = cell(column, row);
            const SheetAmount read = ReadSheetAmount(text);
            if (read.kind == SheetAmount::Kind::NotNumber)
                table.unread.push_back({row, column, item, NotAmountText(column, text)});
            else if (!read.amount.isZero()) {
                out[index] = FormatFloat(sheetcell::MoneyFormat(), read.amount);
                amounts[static_cast<std::size_t>(index)] = read.amount;
            }
        };
        out[0] = cell(layout.idColumn, row).trimmed();
        // A group whose name stands in the last column has no amount within reach.
        for (int c = layout.firstColumn; c < layout.lastColumn;) {
            const QString name = cell(c, row).trimmed();
            // Not a name: the reading moves on one cell, so that a stray amount shifts the groups rather than
            // ending the row.
            if (name.isEmpty() || readsAsNumber(name)) {
                ++c;
                continue;
            }
            auto found = columnOf.constFind(name);
            if (found == columnOf.constEnd()) {
                // The size before appending is the index the new title will get. With PID, one
                // item and its back pay present, the next item gets 3 and its back pay 4.
                found = columnOf.insert(name, static_cast<int>(table.titles.size()));
                table.titles << name;
                if (layout.backPay)
                    table.titles << name + BackPaySuffix;
                // Both grids must grow before amountInto writes, since the new index lies beyond
                // their old end.
                out.resize(table.titles.size());
                amounts.resize(out.size());
            }
            const int column = *found;
            ++c;
            amountInto(c, column, name);
            // With back pay a group takes three cells: name in column 3, amount in 4, back pay in
            // 5, and the next name is looked for in 6.
            if (layout.backPay) {
                ++c;
                amountInto(c, column + 1, name + BackPaySuffix);
            }
            ++c;
        }
        table.rows.push_back(std::move(out));
        table.amounts.push_back(std::move(amounts));
    }
    // Rows read before an item first appeared leave its cells empty.
    for (QStringList &row : table.rows)
        row.resize(table.titles.size());
    for (std::vector<Currency> &row : table.amounts)
        row.resize(static_cast<std::size_t>(table.titles.size()));
    return table;
}

QString PivotDoneText(const PivotTable &table)
{
    QString text = QStringLiteral("คำนวณจัดคอลัมน์ข้อมูลเสร็จแล้ว");
    if (!table.unread.empty())
        text += QStringLiteral("\nอ่านจำนวนเงินไม่ได้ %1 ช่อง ช่องเหล่านั้นเว้นว่างไว้ในตาราง")
                    .arg(table.unread.size());
    return text;
}

QStringList PivotUnreadList(const PivotTable &table)
{
    QStringList list{QStringLiteral("3|15|25|60"), QStringLiteral("บรรทัดใน Excel|รายการ|ความผิดพลาด")};
    // The sheet column has no field of its own in the message; it is passed to NotAmountText when
    // the reason is made.
    for (const PivotUnreadCell &cell : table.unread)
        list << QString::number(cell.row) + QLatin1Char('|') + cell.item + QLatin1Char('|') + cell.reason;
    return list;
}

QString PivotWidthRefusal(const PivotTable &table)
{
    if (table.titles.size() <= workbook::XlsMaxColumns)
        return QString();
    return QStringLiteral("รายการมี %1 คอลัมน์ เกินกว่าที่ Excel 97-2003 รับได้ (%2 คอลัมน์)")
        .arg(table.titles.size())
        .arg(workbook::XlsMaxColumns);
}

void SavePivotWorkbook(const PivotTable &table, const QString &path, const BatchProgress &progress)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    for (qsizetype c = 0; c < table.titles.size(); ++c) {
        sheet.setColumnWidth(static_cast<int>(c), 15);
        sheetcell::Text(sheet, 0, static_cast<int>(c), table.titles[c]);
    }
    progress.max(static_cast<int>(table.rows.size()));
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        progress.stepIt();
        // Sheet rows count from 0 here and row 0 holds the titles, so table row i goes to i + 1.
        const int r = static_cast<int>(i) + 1;
        const QStringList &row = table.rows[i];
        if (!row.isEmpty())
            sheetcell::Text(sheet, r, 0, row[0]);
        // The amount read, never its shown text read again.
        const std::vector<Currency> *amounts = i < table.amounts.size() ? &table.amounts[i] : nullptr;
        // Column 0 is the ID, already written as text. The shown text only tells whether a cell is
        // filled, so zero and unreadable amounts produce no cell at all.
        for (qsizetype c = 1; c < row.size(); ++c)
            if (!row[c].isEmpty() && amounts && static_cast<std::size_t>(c) < amounts->size())
                sheetcell::Money(sheet, r, static_cast<int>(c), (*amounts)[static_cast<std::size_t>(c)],
                                 styles.money);
    }
    workbook::SaveXls(book, path);
}
