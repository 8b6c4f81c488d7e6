/*
 * Builds two Excel workbooks from the loan amounts of the payable persons: a monthly form with one
 * total per person, and a data sheet that spreads each person's amounts over pairs of code and
 * amount. Both Make functions follow the same course: check the choices and the IDs, ask for a
 * path, collect the persons with BuildLoanPersons, then lay out and save. Saving comes last, so a
 * refusal or a cancelled dialog writes nothing. The layout functions work on plain data and touch
 * neither the database nor the prompts.
 */
#include "banking/DirectPayWorkbooks.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayIds.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayText.h"
#include "banking/LoanTxt.h"
#include "registers/PersonOrder.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ExcelSlips.h"

namespace {

const QString ConfirmExcel = QStringLiteral("ยืนยันจะส่งข้อมูลไป MS Excel ใช่หรือไม่ ?");

} // namespace

Currency LoanPerson::total() const
{
    Currency sum;
    for (const Currency &amount : amounts)
        sum += amount;
    return sum;
}

// Keeps every payable person, also one whose amounts are all zero. An empty result can mean nobody
// payable or a refusal, so the caller must test refusal and not the list.
QList<LoanPerson> BuildLoanPersons(db::Dataset &persons, TConfig &config, const QList<LoanItemEntry> &items,
                                   std::optional<QString> &refusal, const QString &file,
                                   const std::function<void()> &step)
{
    // Amounts are later asked for by position, so numbers must keep the order of items. Each
    // person's amounts then run parallel to items, which LoanLayoutWorkbook depends on.
    QList<int> numbers;
    for (const LoanItemEntry &item : items)
        numbers << item.number;
    const DirectPayAmounts amounts(persons, config, numbers);
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    const db::Field &name = persons.field(QStringLiteral("NAME"));
    QList<LoanPerson> out;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        // NAME serves only to identify the person in a refusal; the list itself carries FullName.
        const StoredCitizenId id = ReadStoredCitizenId(pid.asString(), name.asString(), file);
        if (id.refusal) {
            refusal = id.refusal;
            // One unreadable ID also drops the persons collected so far, so no partial list can
            // reach a workbook.
            return {};
        }
        LoanPerson person{id.read.text, fullName.asString(), {}};
        for (qsizetype i = 0; i < items.size(); ++i)
            person.amounts << amounts.amount(i);
        out.append(std::move(person));
    }
    return out;
}

workbook::Workbook Srj7Workbook(const DirectPayChoices &choices, const QList<LoanPerson> &persons)
{
    using sheetcell::Text;
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("สรจ7"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    Text(sheet, 0, 5, QStringLiteral("(แบบ สรจ.7)"));
    // The department's own form spells its title this way.
    Text(sheet, 1, 0, QStringLiteral("แบบสรุปข้อมูลหนี้ของผู้รัเบี้ยหวัด บำนาญ ของส่วนราชการเจ้าสังกัด"), styles.centred);
    Text(sheet, 2, 0,
         QStringLiteral("ประจำเดือน ") + ThaiMonthName(choices.month, false) + QStringLiteral("   พ.ศ.")
             + QString::number(choices.year),
         styles.centred);
    Text(sheet, 3, 0, QStringLiteral("ชื่อส่วนราชการเจ้าสังกัด ") + EntryName(choices.payingUnit), styles.centred);
    // Rows count from 0: these are the three centred heading lines, each merged across all six
    // columns.
    for (int r = 1; r <= 3; ++r)
        sheet.addMerge({r, 0, r, 5});
    const char *const titles[] = {"ลำดับ", "ชื่อ - นามสกุล", "เลขประจำตัวประชาชน", "หนี้ สรจ.", "บำเหน็จค้ำประกัน",
                                  "รวมเป็นเงิน"};
    for (int c = 0; c < 6; ++c)
        Text(sheet, 4, c, QString::fromUtf8(titles[c]), styles.centred);
    // Headings and titles take rows 0 to 4. The first person stands in row 5, where r - 4 gives
    // the running number 1.
    int r = 5;
    Currency sum;
    for (const LoanPerson &person : persons) {
        const Currency total = person.total();
        sheetcell::Number(sheet, r, 0, r - 4, styles.centred);
        Text(sheet, r, 1, person.name.trimmed());
        Text(sheet, r, 2, person.pid, styles.centred);
        sheetcell::Money(sheet, r, 3, total, styles.money);
        // Column 4 receives only its title, so the sum in column 5 equals the debt in column 3.
        sheetcell::Money(sheet, r, 5, total, styles.money);
        sum += total;
        ++r;
    }
    // r now stands just below the last person, or directly under the titles when there are none;
    // the sums are then zero.
    Text(sheet, r, 2, QStringLiteral("รวมเงิน"), styles.centred);
    sheetcell::Money(sheet, r, 3, sum, styles.money);
    sheetcell::Money(sheet, r, 5, sum, styles.money);
    const double widths[] = {7, 30, 17, 13, 13, 13};
    for (int c = 0; c < 6; ++c)
        sheet.setColumnWidth(c, widths[c]);
    return book;
}

QString Srj7FileName(const DirectPayChoices &choices)
{
    // Year 2567 and month 3 give J7256703.xls.
    return QStringLiteral("J7") + QString::number(choices.year) + IntToStrZero(choices.month, 2)
           + QStringLiteral(".xls");
}

workbook::Workbook LoanLayoutWorkbook(const QList<LoanItemEntry> &items, const QList<LoanPerson> &persons)
{
    using sheetcell::Text;
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูลหนี้"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    workbook::CellStyle whole;
    whole.numberFormat = QStringLiteral("###########0");
    workbook::CellStyle withSatang;
    withSatang.numberFormat = QStringLiteral("###########0.00");
    const std::uint32_t wholeStyle = book.styleIndex(whole);
    const std::uint32_t satangStyle = book.styleIndex(withSatang);
    const QString zero = QStringLiteral("0");
    // A row is opened by counting up before it is written, so -1 puts the first person in row 0;
    // this sheet has no title row.
    int row = -1;
    for (const LoanPerson &person : persons) {
        const QString &id = person.pid;
        const QString name = RebuiltName(person.name);
        // Starting as if a row were full makes the first item open one, and later items open
        // another whenever the pairs run out. If LoanPairsPerRow were 4, ten items would take
        // three rows holding 4, 4 and 2 pairs. Without items no row is opened and the filling loop
        // below does nothing.
        int pair = LoanPairsPerRow;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (pair == LoanPairsPerRow) {
                ++row;
                // ID and name are repeated on each further row of the same person, so every row
                // tells whose amounts it holds.
                Text(sheet, row, 0, id, styles.text);
                Text(sheet, row, 1, name);
                pair = 0;
            }
            const Currency amount = person.amounts.at(i);
            // Pair 0 takes columns 2 and 3, pair 1 columns 4 and 5, behind the ID and the name.
            Text(sheet, row, 2 + 2 * pair, items.at(i).code);
            // The amount is whole when dropping its satang changes nothing: 1500.00 takes the
            // format without decimals, 1234.50 the one with two.
            sheetcell::Money(sheet, row, 3 + 2 * pair, amount,
                             amount == Currency::baht(amount.wholeBaht()) ? wholeStyle : satangStyle);
            ++pair;
        }
        // Only a person's last row can have pairs left over. They get the text "0" as code and as
        // amount, so all rows end at the same column.
        for (; pair < LoanPairsPerRow; ++pair) {
            Text(sheet, row, 2 + 2 * pair, zero);
            Text(sheet, row, 3 + 2 * pair, zero);
        }
    }
    sheet.setColumnWidth(0, 14);
    sheet.setColumnWidth(1, 30);
    for (int c = 2; c < 2 + 2 * LoanPairsPerRow; ++c)
        sheet.setColumnWidth(c, 13);
    return book;
}

QString LoanLayoutFileName(TDateTime today, const QString &payingUnit)
{
    return DatedUnitFileName(QStringLiteral("LOAN"), today, payingUnit);
}

void MakeSrj7Workbook(TDatFrm &dm, const DirectPayChoices &choices, DirectPayPrompts &prompts)
{
    // The workbook names the paying unit, never its code.
    if (const QString refusal = DirectPayYearRefusal(choices, QStringLiteral("สร้างไฟล์")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    // Asked before the save dialog, so the officer does not choose a file for an export that would
    // be refused.
    if (const QString refusal = DirectPayIdRefusal(dm, choices.scope, QStringLiteral("สรจ.7")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    const QString path = prompts.saveFileName(
        {QStringLiteral(".xls"), QStringLiteral("Excel 2003 File(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"),
         Srj7FileName(choices)});
    // An empty path means the dialog was cancelled; the command ends without a message.
    if (path.isEmpty())
        return;
    QList<LoanPerson> persons;
    std::optional<QString> refusal;
    {
        // The persons in the print window's order, as the person list shows them.
        db::Dataset query(&dm.ZConnect);
        OpenScopePersons(dm, query, ReportFilterStatement(choices.scope));
        // Living inside this block, the progress window is gone before an error or the closing
        // message appears.
        const auto progress = prompts.progress(QString(), query.recordCount());
        persons = BuildLoanPersons(query, dm.Config(), choices.items, refusal, QStringLiteral("สรจ.7"),
                                   [&progress] { progress->step(); });
    }
    // BuildLoanPersons reads each ID itself, so it can still refuse after the earlier check has
    // passed; the list is then empty and must not be saved.
    if (refusal) {
        prompts.showError(*refusal);
        return;
    }
    workbook::SaveXls(Srj7Workbook(choices, persons), path);
    prompts.showInfo(QStringLiteral("บันทึกใน \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}

void MakeLoanLayoutWorkbook(TDatFrm &dm, const DirectPayChoices &choices, TDateTime today, DirectPayPrompts &prompts)
{
    // The file's name carries the paying unit's code; the layout has no year.
    if (const QString refusal = DirectPayEntryRefusal(choices, QStringLiteral("สร้างไฟล์")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    // Without items the layout would open no row for anyone, and the saved sheet would be empty.
    if (choices.items.isEmpty()) {
        prompts.showError(QStringLiteral("ยังไม่ได้กำหนดรายการที่จะส่ง"));
        return;
    }
    if (const QString refusal = DirectPayIdRefusal(dm, choices.scope, QStringLiteral("LOAN")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    if (!prompts.confirm(ConfirmExcel))
        return;
    const QString path = prompts.saveFileName({QStringLiteral(".xls"),
                                               QStringLiteral("MS Excel File(s). (*.xls)|*.xls|All File (*.*)|*.*"),
                                               LoanLayoutFileName(today, choices.payingUnit)});
    if (path.isEmpty())
        return;
    // The last argument presets the order by citizen ID, and order receives the answer. Cancelling
    // here still ends the command with nothing written, although a path has been chosen.
    int order = 1;
    if (!SelectPersonOrder(prompts, order, 1))
        return;
    QList<LoanPerson> persons;
    std::optional<QString> refusal;
    {
        db::Dataset query(&dm.ZConnect);
        OpenScopePersons(dm, query, choices.scope, order);
        const auto progress = prompts.progress(QStringLiteral("ข้อมูลหนี้รายเดือน"), query.recordCount());
        // The same items go to this call and to LoanLayoutWorkbook below, which matches codes and
        // amounts by position.
        persons = BuildLoanPersons(query, dm.Config(), choices.items, refusal, QStringLiteral("LOAN"),
                                   [&progress] { progress->step(); });
    }
    if (refusal) {
        prompts.showError(*refusal);
        return;
    }
    workbook::SaveXls(LoanLayoutWorkbook(choices.items, persons), path);
    prompts.showInfo(QStringLiteral("สร้างแฟ้ม \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}
