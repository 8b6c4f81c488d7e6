#include "banking/KtbFile.h"

#include "banking/KtbTransfer.h"
#include "banking/TransferPerson.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

using workbook::Cell;
using workbook::CellStyle;
using workbook::CellType;
using workbook::HAlign;

namespace {

const QString MoneyFormat = QStringLiteral("###,###,###,##0.00");

void putText(workbook::Sheet &sheet, int row, int column, const QString &text, std::uint32_t style)
{
    Cell &cell = sheet.cellAt(row, column);
    cell.type = CellType::Text;
    cell.text = text;
    cell.style = style;
}

void putMoney(workbook::Sheet &sheet, int row, int column, Currency amount, std::uint32_t style)
{
    Cell &cell = sheet.cellAt(row, column);
    cell.type = CellType::Number;
    cell.number = amount.toDouble();
    cell.style = style;
}

} // namespace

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
    CellStyle centred;
    centred.horizontal = HAlign::Center;
    CellStyle textCell;
    textCell.numberFormat = QStringLiteral("@");
    CellStyle money;
    money.numberFormat = MoneyFormat;
    const std::uint32_t centredStyle = book.styleIndex(centred);
    const std::uint32_t textStyle = book.styleIndex(textCell);
    const std::uint32_t moneyStyle = book.styleIndex(money);

    putText(sheet, 0, 0, QStringLiteral("ชื่อ - นามสกุล"), centredStyle);
    putText(sheet, 0, 1, QStringLiteral("เลขบัญชี"), centredStyle);
    putText(sheet, 0, 2, QStringLiteral("จำนวนเงินขอโอน"), centredStyle);
    sheet.setColumnWidth(0, 15);
    sheet.setColumnWidth(1, 30);
    sheet.setColumnWidth(2, 13);

    int row = 1;
    Currency total;
    ForEachTransferPerson(persons, step, [&](const TransferPerson &p) {
        if (KtbStatusOf(p, QString(), total) != KtbStatus::Transfer)
            return;
        putText(sheet, row, 0, p.fullName, 0);
        putText(sheet, row, 1, bankfield::AccountDigits(p.bid), textStyle);
        putMoney(sheet, row, 2, p.net, moneyStyle);
        total += p.net;
        ++row;
    });
    putText(sheet, row, 1, QStringLiteral("รวมเงิน"), centredStyle);
    putMoney(sheet, row, 2, total, moneyStyle);
    workbook::SaveXls(book, path);
}

QString KtbExcelDoneText(const QString &path)
{
    return QStringLiteral("บันทึกไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว");
}
