#include "dataexchange/ItemPivot.h"

#include "foundation/workbook/SheetCells.h"
#include "foundation/Currency.h"
#include "foundation/MoneyText.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QHash>

namespace {

const QString BackPaySuffix = QStringLiteral("ตกเบิก");

bool wholeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value > 0;
}

QString amountText(const QString &cell)
{
    const Currency amount = CellTextToMoney(cell);
    return amount.isZero() ? QString() : FormatFloat(sheetcell::MoneyFormat(), amount);
}

} // namespace

QString PivotLayoutRefusal(const PivotTyped &typed, PivotLayout &layout)
{
    if (!wholeNumber(typed.firstRow, layout.firstRow) || !wholeNumber(typed.lastRow, layout.lastRow)
        || layout.firstRow > layout.lastRow)
        return QStringLiteral("การระบุบรรทัดข้อมูลไม่ถูกต้อง ระบุใหม่");
    layout.idColumn = ColumnIndex(typed.idColumn);
    layout.firstColumn = ColumnIndex(typed.firstColumn);
    layout.lastColumn = ColumnIndex(typed.lastColumn);
    if (layout.idColumn < 1 || layout.firstColumn < 1 || layout.lastColumn < 1
        || layout.firstColumn > layout.lastColumn)
        return QStringLiteral("การระบุคอลัมน์ข้อมูลไม่ถูกต้อง ระบุใหม่");
    return QString();
}

PivotTable PivotItems(const CellReader &cell, const PivotLayout &layout, const BatchProgress &progress)
{
    PivotTable table;
    table.titles << QStringLiteral("PID");
    QHash<QString, int> columnOf;
    progress.max(std::max(0, layout.lastRow - layout.firstRow + 1));
    for (int row = layout.firstRow; row <= layout.lastRow; ++row) {
        progress.stepIt();
        QStringList out(table.titles.size());
        out[0] = cell(layout.idColumn, row).trimmed();
        // A group whose name stands in the last column has no amount within reach.
        for (int c = layout.firstColumn; c < layout.lastColumn;) {
            const QString name = cell(c, row).trimmed();
            // Not a name: the reading moves on one cell, so that a stray amount shifts the groups rather than
            // ending the row.
            if (name.isEmpty() || IsNumeric(name)) {
                ++c;
                continue;
            }
            auto found = columnOf.constFind(name);
            if (found == columnOf.constEnd()) {
                found = columnOf.insert(name, static_cast<int>(table.titles.size()));
                table.titles << name;
                if (layout.backPay)
                    table.titles << name + BackPaySuffix;
                out.resize(table.titles.size());
            }
            const int column = *found;
            ++c;
            if (const QString amount = amountText(cell(c, row)); !amount.isEmpty())
                out[column] = amount;
            if (layout.backPay) {
                ++c;
                if (const QString amount = amountText(cell(c, row)); !amount.isEmpty())
                    out[column + 1] = amount;
            }
            ++c;
        }
        table.rows.push_back(std::move(out));
    }
    // Rows read before an item first appeared leave its cells empty.
    for (QStringList &row : table.rows)
        row.resize(table.titles.size());
    return table;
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
    int r = 0;
    for (const QStringList &row : table.rows) {
        progress.stepIt();
        ++r;
        if (!row.isEmpty())
            sheetcell::Text(sheet, r, 0, row[0]);
        for (qsizetype c = 1; c < row.size(); ++c)
            if (!row[c].isEmpty())
                sheetcell::Money(sheet, r, static_cast<int>(c), ProgramTextMoney(row[c]), styles.money);
    }
    workbook::SaveXls(book, path);
}
