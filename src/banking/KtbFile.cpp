/*
 * Turns the transferable persons of a dataset into either the bank's transfer file or a
 * spreadsheet list. Both walk the persons with ForEachTransferPerson and let KtbStatusOf decide
 * who is taken, handing it the sum so far; that sum must therefore be current before the next
 * person is judged. The transfer file is saved only after its sum has been compared with the
 * requested one.
 */
#include "banking/KtbFile.h"

#include "banking/KtbTransfer.h"
#include "foundation/workbook/SheetCells.h"
#include "banking/TransferPerson.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

using sheetcell::Money;
using sheetcell::Text;

KtbFileOutcome WriteKtbTransferFile(db::Dataset &persons, const KtbFileRequest &request, const QString &path,
                                    const std::function<void()> &step)
{
    // An office account that yields no digits ends the run before a person is read or the path is
    // touched.
    if (bankfield::OfficeAccountDigits(request.officeAccount).isEmpty())
        return {false, bankfield::OfficeAccountRefusedText(bankfield::BankNumberSettingName(), request.officeAccount)};
    PostTrfWriter writer(request.layout, request.officeAccount, request.officeName, request.transferDate);
    ForEachTransferPerson(persons, step, [&](const TransferPerson &p) {
        if (KtbStatusOf(p, request.filter, writer.sum()) == KtbStatus::Transfer)
            writer.addDetail(p.bid, p.net, p.fullName);
    });
    // The amounts must agree exactly: a sum of 1,000.25 against a check total of 1,000.00 returns
    // the mismatch text, and nothing is written to the path.
    if (writer.sum() != request.checkTotal)
        return {false, KtbMismatchText(writer.sum(), request.checkTotal)};
    workbook::SaveFileAtomically(path, writer.finish());
    return {true, QStringLiteral("สร้างแฟ้มข้อมูลเสร็จแล้ว")};
}

void WriteKtbExcelList(db::Dataset &persons, const QString &path, const std::function<void()> &step)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);
    const std::uint32_t centredStyle = styles.centred;
    const std::uint32_t textStyle = styles.text;
    const std::uint32_t moneyStyle = styles.money;

    Text(sheet, 0, 0, QStringLiteral("ชื่อ - นามสกุล"), centredStyle);
    Text(sheet, 0, 1, QStringLiteral("เลขบัญชี"), centredStyle);
    Text(sheet, 0, 2, QStringLiteral("จำนวนเงินขอโอน"), centredStyle);
    sheet.setColumnWidth(0, 15);
    sheet.setColumnWidth(1, 30);
    sheet.setColumnWidth(2, 13);

    int row = 1;
    Currency total;
    ForEachTransferPerson(persons, step, [&](const TransferPerson &p) {
        // Leaves this person only; the walk goes on. Row and total advance for accepted persons
        // alone, so three of them fill rows 1 to 3 without gaps and the sum lands in row 4.
        if (KtbStatusOf(p, QString(), total) != KtbStatus::Transfer)
            return;
        Text(sheet, row, 0, p.fullName, 0);
        // Stored as text, since a numeric cell would lose an account's leading zeros.
        Text(sheet, row, 1, bankfield::AccountDigits(p.bid), textStyle);
        Money(sheet, row, 2, p.net, moneyStyle);
        total += p.net;
        ++row;
    });
    Text(sheet, row, 1, QStringLiteral("รวมเงิน"), centredStyle);
    Money(sheet, row, 2, total, moneyStyle);
    workbook::SaveXls(book, path);
}

QString KtbExcelDoneText(const QString &path)
{
    return QStringLiteral("บันทึกไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว");
}
