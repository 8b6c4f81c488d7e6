/*
 * Turns the ticked debt items and the persons of a scope into the creditor debt file, as
 * comma-separated text or as a workbook. MakeDebtFile drives it: it checks the grid and the
 * citizen IDs, asks for consent, path and order, and then writes. DebtExportItems reduces the grid
 * to its ticked rows, and BuildDebtRows pairs those with the persons, giving one row for an amount
 * above zero. DebtText and DebtWorkbook both work from these finished rows, so the two formats
 * hold the same persons, debts and order.
 */
#include "banking/DebtFile.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayIds.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayText.h"
#include "banking/LoanTxt.h"
#include "registers/PersonOrder.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/ConvertError.h"
#include "foundation/DatUnt.h"
#include "foundation/FieldText.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/CsvDocument.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

#include <algorithm>

namespace {

// The name and the creditor's name travel in the department's code page, cut
// to the bytes its files hold between whole letters; the codes and amounts go
// as they are.
QByteArray ansiCut(const QString &text, int bytes)
{
    return LeftAnsiBytes(FieldText(text), bytes);
}

} // namespace

QString DebtCodeText(const QString &stored)
{
    return FieldText(ArabicDigits(stored));
}

// The debt code comes out at exactly five characters: 123 becomes 00123 and 1234567 becomes 12345.
// The creditor's code is neither padded nor cut. The order of the grid is kept and becomes the
// order of a person's debts.
QList<DebtItem> DebtExportItems(const QList<DebtGridRow> &grid)
{
    QList<DebtItem> items;
    for (const DebtGridRow &g : grid)
        if (g.ticked)
            items.append({ProgramTextInt(ItemCode(g.row.column)), PadLeftZeros(DebtCodeText(g.row.debtCode), 5).left(5),
                          DebtCodeText(g.row.creditorCode), g.row.creditorName});
    return items;
}

QString NoDebtItemTickedText()
{
    return QStringLiteral("ยังไม่ได้เลือกรายการที่ต้องการส่งข้อมูล โปรดทำเครื่องหมายหน้ารายการ");
}

// A name without an inner blank gets one in front, so an empty name becomes a single blank and not
// a null text, which BuildDebtRows would take for a person not read yet.
QString DebtNameText(const QString &fullName)
{
    const QString name = fullName.trimmed();
    return name.contains(QLatin1Char(' ')) ? RebuiltName(name) : QLatin1Char(' ') + name;
}

// On a refusal the rows gathered so far are still in the result, so a caller has to look at
// refusal before it uses rows.
DebtFileRows BuildDebtRows(db::Dataset &persons, TConfig &config, const QList<DebtItem> &items,
                           const std::function<void()> &step, const QString &file)
{
    QList<int> numbers;
    for (const DebtItem &item : items)
        numbers << item.item;
    const DirectPayAmounts amounts(persons, config, numbers);
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    const db::Field &personName = persons.field(QStringLiteral("NAME"));
    DebtFileRows out;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        QString id, name;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Currency amount = amounts.amount(i);
            if (amount <= Currency())
                continue;
            // The ID and the name are read at the person's first debt above zero and shared by the
            // rows that follow: with amounts 0, 500 and 300 the second item reads them and the
            // third reuses them. A person with no such debt is passed over without a look at the
            // ID, which therefore cannot cause a refusal.
            if (name.isNull()) {
                id = LoanCitizenId(pid.asString(), personName.asString(), out.refusal, file);
                if (out.refusal)
                    return out;
                name = DebtNameText(fullName.asString());
            }
            out.rows.append({id, name, items.at(i), amount});
        }
    }
    return out;
}

QByteArray DebtText(const QList<DebtFileRow> &rows)
{
    workbook::CsvDocument::Options options;
    options.quoteOuterBlanks = true;
    QByteArray out;
    for (const DebtFileRow &row : rows) {
        // The name is cut to 50 bytes and the creditor's name to 100 before Field quotes them, so
        // quotes added there do not use up the length.
        const QByteArray cells[] = {row.pid.toUtf8(),
                                    ansiCut(row.name, 50),
                                    AgencyFileBytes(FieldText(row.item.debtCode)),
                                    AgencyFileBytes(FieldText(row.item.creditorCode)),
                                    ansiCut(row.item.creditorName, 100),
                                    DebtAmountText(row.amount).toUtf8()};
        for (const QByteArray &cell : cells) {
            // Compares addresses: the first cell lies where the array begins, so it alone gets no
            // comma before it. The loop has to take the cells by reference for this to hold.
            if (&cell != cells)
                out += ',';
            out += workbook::CsvDocument::Field(cell, options);
        }
        out += options.lineEnd;
    }
    return out;
}

workbook::Workbook DebtWorkbook(const QList<DebtFileRow> &rows)
{
    using sheetcell::Text;
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูล"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    const std::uint32_t centredStyle = styles.centred;
    const std::uint32_t idStyle = styles.text;
    const std::uint32_t moneyStyle = styles.money;

    Text(sheet, 0, 0, QStringLiteral("แบบแจ้งรายการเจ้าหนี้ของส่วนราชการผู้เบิก"));
    Text(sheet, 1, 0, QStringLiteral("ชื่อส่วนราชการ  ") + CfgCompany);
    Text(sheet, 2, 0, QStringLiteral("กรม  ") + CfgDepartmentName + QStringLiteral("  กระทรวง  ") + CfgMinistry);
    const QString headings[] = {QStringLiteral("ลำดับที่"),    QStringLiteral("เลขประจำตัวประชาชน"),
                                QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("รหัสหนี้"),
                                QStringLiteral("รหัสเจ้าหนี้"),   QStringLiteral("ชื่อเจ้าหนี้"),
                                QStringLiteral("รวมเป็นเงิน"),  QStringLiteral("หมายเหตุ")};
    for (int c = 0; c < 8; ++c)
        Text(sheet, 3, c, headings[c], centredStyle);
    // Seven widths for eight headings: the last column, for remarks, is given none.
    const double widths[] = {7, 14, 40, 30, 30, 100, 12};
    for (int c = 0; c < 7; ++c)
        sheet.setColumnWidth(c, widths[c]);

    // Rows count from 0: three title lines, the headings in row 3, the first debt in row 4, whose
    // running number is 4 - 3 = 1. The number counts debts, not persons.
    int r = 4;
    Currency total;
    for (const DebtFileRow &row : rows) {
        sheetcell::Number(sheet, r, 0, r - 3, centredStyle);
        Text(sheet, r, 1, row.pid, idStyle);
        // Cut by characters here, while DebtText cuts by bytes of the code page.
        Text(sheet, r, 2, LeftCharacters(row.name, 50));
        Text(sheet, r, 3, row.item.debtCode);
        Text(sheet, r, 4, row.item.creditorCode);
        Text(sheet, r, 5, LeftCharacters(row.item.creditorName, 100));
        sheetcell::Money(sheet, r, 6, row.amount, moneyStyle);
        total += row.amount;
        ++r;
    }
    // r now stands one below the last debt, or straight under the headings when there are no rows.
    Text(sheet, r, 2, QStringLiteral("รวมทั้งสิ้น"));
    sheetcell::Money(sheet, r, 6, total, moneyStyle);
    return book;
}

void MakeDebtFile(TDatFrm &dm, const ReportScope &scope, const QString &staffTypeText,
                  const QList<DebtGridRow> &grid, bool asWorkbook, DirectPayPrompts &prompts)
{
    // A single row without a column counts as an empty grid, so the message is that no list has
    // been made rather than that nothing is ticked.
    if (grid.isEmpty() || (grid.size() == 1 && grid.front().row.column.isEmpty())) {
        prompts.showError(QStringLiteral("ยังไม่ได้สร้างรายการส่งหนี้"));
        return;
    }
    if (std::none_of(grid.begin(), grid.end(), [](const DebtGridRow &g) { return g.ticked; })) {
        prompts.showError(NoDebtItemTickedText());
        return;
    }
    const QList<DebtItem> items = DebtExportItems(grid);
    const QString file = asWorkbook ? QStringLiteral("DEBT.xls") : QStringLiteral("DEBT.txt");
    {
        QList<int> numbers;
        for (const DebtItem &item : items)
            numbers << item.item;
        if (const QString refusal = DirectPayIdRefusal(dm, scope, file, WithDirectPayAmount(numbers));
            !refusal.isEmpty()) {
            prompts.showError(refusal);
            return;
        }
    }
    if (!prompts.confirm(QStringLiteral("ยืนยันจะบันทึกหนี้รายตัวของ") + staffTypeText
                         + QStringLiteral("  ใช่หรือไม่?")))
        return;
    const QString path = prompts.saveFileName(
        asWorkbook ? DirectPayPrompts::SaveRequest{QStringLiteral(".xls"),
                                                 QStringLiteral("Excel 2003 File(s). (*.xls)|*.xls|All File (*.*)|*.*"),
                                                 QStringLiteral("DEBT.xls")}
                 : DirectPayPrompts::SaveRequest{QStringLiteral(".txt"),
                                                 QStringLiteral("Text File(s). (*.txt)|*.txt|All File (*.*)|*.*"),
                                                 QStringLiteral("DEBT.txt")});
    if (path.isEmpty())
        return;
    // Leaving this chooser ends the command with nothing written, since the path has only been
    // remembered so far.
    int order = 0;
    if (!SelectPersonOrder(prompts, order))
        return;
    DebtFileRows rows;
    {
        db::Dataset persons(&dm.ZConnect);
        OpenScopePersons(dm, persons, scope, order);
        const auto progress = prompts.progress(QStringLiteral("ข้อมูลหนี้รายเดือน"), persons.recordCount());
        rows = BuildDebtRows(persons, dm.Config(), items, [&progress] { progress->step(); }, file);
    }
    // The persons are queried after the questions, so BuildDebtRows can still refuse here although
    // the earlier check passed; its partial rows are then dropped.
    if (rows.refusal) {
        prompts.showError(*rows.refusal);
        return;
    }
    if (asWorkbook) {
        workbook::SaveXls(DebtWorkbook(rows.rows), path);
    } else {
        // A text the code page cannot hold refuses the file, naming it.
        QByteArray bytes;
        try {
            bytes = DebtText(rows.rows);
        } catch (const ConvertError &refusal) {
            prompts.showError(refusal.message());
            return;
        }
        workbook::SaveFileAtomically(path, bytes);
    }
    prompts.showInfo(QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
}
