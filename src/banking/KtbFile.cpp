#include "banking/KtbFile.h"

#include "banking/KtbTransfer.h"
#include "banking/ListSheet.h"
#include "banking/TransferPerson.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

KtbFileOutcome WriteKtbTransferFile(db::Dataset &persons, const KtbFileRequest &request, const QString &path,
                                    const std::function<void()> &step)
{
    PostTrfWriter writer(request.layout, request.officeAccount, request.officeName, request.transferDate);
    ForEachTransferPerson(persons, step, [&](const TransferPerson &p) {
        if (KtbStatusOf(p, request.filter, writer.sum()) == KtbStatus::Transfer)
            writer.addDetail(p.bid, p.net, p.fullName);
    });
    if (writer.sum() != request.checkTotal)
        return {false, KtbMismatchText(writer.sum(), request.checkTotal)};
    workbook::SaveFileAtomically(path, writer.finish());
    return {true, QStringLiteral("สร้างแฟ้มข้อมูลเสร็จแล้ว")};
}

void WriteKtbExcelList(db::Dataset &persons, const QString &path, const std::function<void()> &step)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    const ListSheetStyles styles = AddListSheetStyles(book);

    PutListText(sheet, 0, 0, QStringLiteral("ชื่อ - นามสกุล"), styles.centred);
    PutListText(sheet, 0, 1, QStringLiteral("เลขบัญชี"), styles.centred);
    PutListText(sheet, 0, 2, QStringLiteral("จำนวนเงินขอโอน"), styles.centred);
    sheet.setColumnWidth(0, 15);
    sheet.setColumnWidth(1, 30);
    sheet.setColumnWidth(2, 13);

    int row = 1;
    Currency total;
    ForEachTransferPerson(persons, step, [&](const TransferPerson &p) {
        if (KtbStatusOf(p, QString(), total) != KtbStatus::Transfer)
            return;
        PutListText(sheet, row, 0, p.fullName, 0);
        PutListText(sheet, row, 1, bankfield::AccountDigits(p.bid), styles.text);
        PutListMoney(sheet, row, 2, p.net, styles.money);
        total += p.net;
        ++row;
    });
    PutListText(sheet, row, 1, QStringLiteral("รวมเงิน"), styles.centred);
    PutListMoney(sheet, row, 2, total, styles.money);
    workbook::SaveXls(book, path);
}

QString KtbExcelDoneText(const QString &path)
{
    return QStringLiteral("บันทึกไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว");
}
