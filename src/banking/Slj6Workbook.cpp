/*
 * Builds the SLJ.6 debt form as an Excel workbook and remembers the office it was made for.
 * MakeSlj6Workbook runs the whole job: it checks the choices, puts its questions through
 * DirectPayPrompts, has BuildSlj6Rows turn the payable persons into plain rows, and passes these
 * to Slj6Workbook for layout. The rows hold copies of what the form needs, so the dataset can be
 * closed before the workbook is made and saved. The order of the last steps matters:
 * StoreSlj6Office changes the settings and the program's globals only after the file has been
 * saved.
 */
#include "banking/Slj6Workbook.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayIds.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayText.h"
#include "registers/PersonOrder.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ExcelSlips.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The configuration section that receives the six office settings in StoreSlj6Office.
const QString System = QStringLiteral("System");

// Keeps the order of items, because BuildSlj6Rows asks DirectPayAmounts for an amount by position
// in this list and not by the item's number.
QList<int> itemNumbers(const QList<LoanItemEntry> &items)
{
    QList<int> numbers;
    for (const LoanItemEntry &item : items)
        numbers << item.number;
    return numbers;
}

// For headings merged over sheet rows 5 and 6, where the text has to sit in the middle of the
// height as well as the width.
workbook::CellStyle centredBothWays()
{
    workbook::CellStyle style;
    style.horizontal = workbook::HAlign::Center;
    style.vertical = workbook::VAlign::Center;
    return style;
}

} // namespace

QString DefaultSlj6Text()
{
    return QStringLiteral("รายการที่ผู้มีเงินได้ได้ทำความตกลงยินยอมไว้กับส่วนราชการผู้เบิกให้หักบำเหน็จบำนาญปกติเพื่อชำระหนี้");
}

QString PaymentTypeText(const QString &tyBumnan, const QString &ptype)
{
    const QString type = tyBumnan.trimmed();
    if (!type.isEmpty())
        return type;
    // Only the first character of PTYPE counts, and it is not trimmed: "31" gives the entry with
    // code 27, while "13" or an empty text gives the one with code 03.
    return ptype.startsWith(QLatin1Char('3')) ? QStringLiteral("27#บำเหน็จรายเดือน") : QStringLiteral("03#บำนาญปกติ");
}

// Walks the dataset from its first record and reads each person through field references taken
// once before the loop. Column i of every row belongs to items[i], which is the order the sheet's
// debt headings rely on.
QList<Slj6Row> BuildSlj6Rows(db::Dataset &persons, TConfig &config, const QList<LoanItemEntry> &items,
                             bool leaveOutZero, std::optional<QString> &refusal, const std::function<void()> &step)
{
    const DirectPayAmounts amounts(persons, config, itemNumbers(items));
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    const db::Field &name = persons.field(QStringLiteral("NAME"));
    const db::Field &tyBumnan = persons.field(QStringLiteral("TY_BUMNAN"));
    const db::Field &ptype = persons.field(QStringLiteral("PTYPE"));
    QList<Slj6Row> rows;
    for (persons.first(); !persons.eof(); persons.next()) {
        // Counted before any person is skipped, so the steps add up to the record count the caller
        // gave the progress display.
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        const StoredCitizenId id = ReadStoredCitizenId(pid.asString(), name.asString(), QStringLiteral("สลจ.6"));
        Slj6Row row;
        for (qsizetype i = 0; i < items.size(); ++i) {
            row.amounts << amounts.amount(i);
            row.total += row.amounts.back();
        }
        // This test comes before the refusal is looked at, so a person left out for a zero total
        // does not stop the walk over a citizen ID. Amounts of 500 and -500 also total 0 and leave
        // the person out.
        if (leaveOutZero && row.total.isZero())
            continue;
        if (id.refusal) {
            refusal = id.refusal;
            // The rows gathered so far are dropped, so a caller cannot mistake part of the list
            // for the whole.
            return {};
        }
        row.pid = id.read.text;
        row.name = fullName.asString();
        row.paymentType = PaymentTypeText(tyBumnan.asString(), ptype.asString());
        rows.append(std::move(row));
    }
    return rows;
}

// Rows and columns count from 0 here, so row 4 is sheet row 5 and column 7 is sheet column H.
// Columns 0 to 5 describe the person, 6 is the total, 7 to 16 are the debts and 17 is the remark.
workbook::Workbook Slj6Workbook(const DirectPayChoices &choices, const QString &heading,
                                const QList<Slj6Row> &rows, bool zeroAsNumber)
{
    using sheetcell::Text;
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูลหนี้"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    const std::uint32_t both = book.styleIndex(centredBothWays());

    Text(sheet, 0, 0, QStringLiteral("แบบแจ้งรายการเจ้าหนี้ของผู้รับเบี้ยหวัดบำนาญปกติ ของส่วนราชการผู้เบิก"), styles.centred);
    // A merge is given as first row, first column, last row, last column: this one covers A1 to
    // R1.
    sheet.addMerge({0, 0, 0, 17});
    Text(sheet, 0, 19, QStringLiteral("(แบบ สลจ.6)"));
    Text(sheet, 1, 0, QStringLiteral("ประจำเดือน"));
    Text(sheet, 1, 1, QString::number(choices.month));
    Text(sheet, 1, 2, QStringLiteral("ประจำปี พ.ศ."));
    Text(sheet, 1, 3, QString::number(choices.year));
    Text(sheet, 2, 0, QStringLiteral("รหัสส่วนราชการผู้เบิก"));
    // The code and the name stand in separate cells here, while the person rows below carry the
    // whole trimmed entry.
    Text(sheet, 2, 1, EntryCode(choices.payingUnit));
    Text(sheet, 2, 2, QStringLiteral("ชื่อส่วนราชการผู้เบิก"));
    Text(sheet, 2, 3, EntryName(choices.payingUnit));
    Text(sheet, 3, 0, QStringLiteral("กรม"));
    Text(sheet, 3, 1, choices.department.trimmed());
    Text(sheet, 3, 2, QStringLiteral("กระทรวง"));
    Text(sheet, 3, 3, choices.ministry.trimmed());

    const char *const titles[] = {"ลำดับที่", "เลขประจำตัวประชาชน", "ชื่อ - นามสกุล", "ส่วนราชการผู้เบิก",
                                  "จังหวัด",  "ประเภทเงิน",         "รวมเป็นเงิน"};
    for (int c = 0; c < 7; ++c) {
        Text(sheet, 4, c, QString::fromUtf8(titles[c]), both);
        sheet.addMerge({4, c, 5, c});
    }
    Text(sheet, 4, 7, heading, styles.centred);
    // Columns 7 to 16 are the ten of Slj6MaxItems. A change of that constant also has to move this
    // merge, the remark column, the column widths and the number in the message of
    // MakeSlj6Workbook.
    sheet.addMerge({4, 7, 4, 16});
    Text(sheet, 4, 17, QStringLiteral("หมายเหตุ"), both);
    sheet.addMerge({4, 17, 5, 17});
    // All ten debt columns get a heading. With two items chosen, the first two show their captions
    // and the third shows "หนี้ 3".
    for (int p = 0; p < Slj6MaxItems; ++p)
        Text(sheet, 5, 7 + p,
             p < choices.items.size() ? choices.items.at(p).caption : QStringLiteral("หนี้ ") + QString::number(p + 1),
             styles.centred);

    const QString unit = choices.payingUnit.trimmed();
    const QString province = choices.province.trimmed();
    int r = 6;
    for (const Slj6Row &row : rows) {
        // The first person stands at r = 6 and gets the number 6 - 5 = 1.
        sheetcell::Number(sheet, r, 0, r - 5, styles.centred);
        Text(sheet, r, 1, row.pid, styles.centred);
        Text(sheet, r, 2, row.name);
        Text(sheet, r, 3, unit);
        Text(sheet, r, 4, province);
        Text(sheet, r, 5, row.paymentType);
        sheetcell::Money(sheet, r, 6, row.total, styles.money);
        for (int p = 0; p < Slj6MaxItems; ++p) {
            // A column beyond the person's amounts counts as zero, so with zeroAsNumber the unused
            // debt columns are filled with 0.00 too.
            const Currency amount = p < row.amounts.size() ? row.amounts.at(p) : Currency();
            if (!amount.isZero() || zeroAsNumber)
                sheetcell::Money(sheet, r, 7 + p, amount, styles.money);
        }
        ++r;
    }
    const double widths[] = {7, 17, 30, 35, 18, 14};
    for (int c = 0; c < 6; ++c)
        sheet.setColumnWidth(c, widths[c]);
    for (int c = 6; c <= 16; ++c)
        sheet.setColumnWidth(c, 12);
    return book;
}

QString Slj6FileName(TDateTime today, const QString &payingUnit)
{
    return DatedUnitFileName(QStringLiteral("D"), today, payingUnit) + QStringLiteral(".xls");
}

// NextToken cuts the code off the front of its argument and leaves the rest, so it works on
// copies. "1234567890#ABC" gives unitCode "1234567890" and leaves "ABC" in unit, while choices
// keeps the whole entry for the Slj_x section.
void StoreSlj6Office(TDatFrm &dm, const DirectPayChoices &choices)
{
    QString unit = choices.payingUnit;
    const QString unitCode = NextToken(unit, QLatin1Char('#'));
    QString province = choices.province;
    const QString provinceCode = NextToken(province, QLatin1Char('#'));
    const QString department = choices.department.trimmed();
    const QString ministry = choices.ministry.trimmed();
    {
        db::Transaction transaction(dm.ZConnect);
        TConfig &config = dm.Config();
        config.WriteString(System, QStringLiteral("Department Code"), unitCode);
        config.WriteString(System, QStringLiteral("Company"), unit);
        config.WriteString(System, QStringLiteral("Province Code"), provinceCode);
        config.WriteString(System, QStringLiteral("Province"), province);
        config.WriteString(System, QStringLiteral("Department Name"), department);
        config.WriteString(System, QStringLiteral("Ministry"), ministry);
        config.WriteString(QStringLiteral("Slj_x"), QStringLiteral("Depart"), choices.payingUnit);
        config.WriteString(QStringLiteral("Slj_x"), QStringLiteral("Province"), choices.province);
        transaction.commit();
    }
    // Reached only after the commit. If a write throws, the globals still agree with the settings
    // stored before.
    CfgDepartmentCode = unitCode;
    CfgCompany = unit;
    CfgProvinceCode = provinceCode;
    CfgProvince = province;
    CfgDepartmentName = department;
    CfgMinistry = ministry;
}

void MakeSlj6Workbook(TDatFrm &dm, const DirectPayChoices &choices, TDateTime today, DirectPayPrompts &prompts,
                      const std::function<void(const QString &path)> &fetchSlj6)
{
    if (const QString refusal = DirectPayChoicesRefusal(choices, QStringLiteral("สร้างไฟล์")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    // Both entries are needed later: they fill columns of every person's row, and StoreSlj6Office
    // takes the office's codes from them.
    if (choices.payingUnit.isEmpty() || choices.province.isEmpty()) {
        prompts.showError(QStringLiteral("ยังไม่ได้กำหนดส่วนราชการผู้เบิกหรือจังหวัด"));
        return;
    }
    if (choices.items.isEmpty()) {
        prompts.showError(QStringLiteral("ยังไม่ได้กำหนดรายการที่จะส่ง"));
        return;
    }
    if (choices.items.size() > Slj6MaxItems) {
        prompts.showError(QStringLiteral("กำหนดข้อมูลส่งออกไว้เกิน 10 ช่อง กรุณาแก้ไขใหม่"));
        return;
    }
    // Every payable person, as the printed form lists every one: which of them
    // have nothing to send is asked later.
    if (const QString refusal = DirectPayIdRefusal(dm, choices.scope, QStringLiteral("สลจ.6")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    if (!prompts.confirm(QStringLiteral("ยืนยันจะส่งข้อมูลไป MS Excel ใช่หรือไม่ ?")))
        return;
    const QString slj6 = QDir(dm.AppDir()).filePath(QStringLiteral("slj6.dat"));
    // The download is offered only when the file is missing, and the run goes on whether it is
    // declined, fails or succeeds.
    if (!QFileInfo::exists(slj6)
        && prompts.confirm(
            QStringLiteral("ตรวจสอบไม่พบแฟ้มข้อมูลประกอบ สลจ.6 ต้องการดาวน์โหลดแฟ้มข้อมูลดังกล่าวใช่หรือไม่ ?"))
        && fetchSlj6)
        fetchSlj6(slj6);
    const QString path = prompts.saveFileName({QStringLiteral(".xls"),
                                               QStringLiteral("Excel File(s). (*.xls)|*.xls|All File (*.*)|*.*"),
                                               Slj6FileName(today, choices.payingUnit)});
    if (path.isEmpty())
        return;
    // The preset answer is 1, the second option, which leaves out persons with a zero total. The
    // same numbering holds for zeroCells below, where 0 means blank cells and 1 means 0.00.
    int zeroPersons = 1;
    if (!prompts.selectOption(QStringLiteral("เงื่่อนไข สลจ.6"), QStringLiteral("ส่งผู้มีรายจ่ายเป็น 0 ด้วย"),
                              QStringLiteral("ไม่ส่งรายชื่อผู้มีรายจ่ายเป็น 0"), zeroPersons))
        return;
    TConfig &config = dm.Config();
    QString heading = config.ReadString(QStringLiteral("SLJ6"), QStringLiteral("Text"), DefaultSlj6Text());
    // The result of the box is not looked at: whatever heading holds afterwards is stored and
    // used. It is stored at once, so it stays even when one of the next questions is cancelled.
    prompts.inputText(QStringLiteral("ส่งข้อมูลจ่ายตรง"), QStringLiteral("กำหนดข้อความที่ต้องการ"), heading, BoxKind::Text);
    config.WriteString(QStringLiteral("SLJ6"), QStringLiteral("Text"), heading);
    int order = 1;
    if (!SelectPersonOrder(prompts, order, 1))
        return;
    int zeroCells = 0;
    if (!prompts.selectOption(QStringLiteral("กรณีหนี้ที่เป็นศูนย์ (0)"), QStringLiteral("ให้ใส่เป็นช่องว่าง"),
                              QStringLiteral("ให้ใส่เป็น 0.00"), zeroCells))
        return;
    QList<Slj6Row> rows;
    std::optional<QString> refusal;
    {
        // The block closes the dataset and the progress display before a refusal is shown or the
        // file is written.
        db::Dataset persons(&dm.ZConnect);
        OpenScopePersons(dm, persons, choices.scope, order);
        const auto progress = prompts.progress(QStringLiteral("ส่งข้อมูลกรมบัญชีกลาง"), persons.recordCount());
        rows = BuildSlj6Rows(persons, config, choices.items, zeroPersons == 1, refusal,
                             [&progress] { progress->step(); });
    }
    if (refusal) {
        prompts.showError(*refusal);
        return;
    }
    workbook::SaveXls(Slj6Workbook(choices, heading, rows, zeroCells == 1), path);
    StoreSlj6Office(dm, choices);
    prompts.showInfo(QStringLiteral("บันทึกข้อมูลลงใน \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}
