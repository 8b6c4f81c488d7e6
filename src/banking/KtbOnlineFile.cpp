/*
 * Turns the transfer list into the fixed-width text of a KTB Online batch and words, in Thai, the
 * reasons why a list is refused. CheckKtbOnlineRows has to run first and gives the first refusal;
 * KtbOnlineFileBytes then reads the same cells again with the same helpers, so what was checked is
 * what is written. Nothing is kept between the two calls, so rows edited after the check need
 * checking again. Rows whose mobile number is left out are no refusal and are listed separately by
 * UnsentMobileLines.
 */
#include "banking/KtbOnlineFile.h"

#include "banking/BankFields.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/workbook/SheetAmount.h"

#include <stdexcept>

using namespace bankfield;

namespace {

// KtbOnlineRequest::kind is a position in this table, so the order must stay that of the window's
// list. Each code fills two bytes of a detail. An entry missing at the end would leave null
// pointers, and its empty code would give a record of 496 bytes, which record() refuses.
const KtbOnlineKind Kinds[KtbOnlineKindCount] = {
    {"รายการโอนเงินเดือน", "02", "02 - เงินเดือน"},
    {"ชำระค่าดอกเบี้ย", "04", "04 - ชำระดอกเบี้ย"},
    {"ชำระค่าเบี้ยประกัน ", "09", "09 - ชำระเบี้ยประกัน"},
    {"ชำระค่าโทรศัพท์", "10", "10 - ชำระค่าโทรศัพท์"},
    {"ชำระค่าไฟฟ้า", "11", "11 - ชำระค่าไฟฟ้า"},
    {"ชำระค่าน้ำประปา", "12", "12 - ชำระค่าน้ำประปา"},
    {"ชำระค่าสินค้าและบริการ", "14", "14 - ชำระค่าสินค้าและบริการ"},
    {"ชำระของ ธ.อาคารสงเคราะห์", "15", "15 - ชำระของธนาคารอาคารสงเคราะห์"},
    {"ชำระราคาหลักทรัพย์", "21", "21 - ชำระราคาหลักทรัพย์"},
    {"ชำระเงินประกันสังคม", "27", "27 - ชำระค่าประกันสังคม"},
    {"ชำระเงินกองสลาก", "28", "28 - ชำระเงินกองสลาก"},
    {"ชำระด้วยค่าบัตรอิเล็คทรอนิคส์", "37", "37 - ชำระด้วยค่าบัตรอิเล็กทรอนิคส์"},
};

constexpr int RecordLength = 498;
// The satang digits of a detail's amount and of the header's total.
constexpr int AmountDigits = 19;
constexpr int TotalDigits = 19;
constexpr int AccountLength = 10;
// An account handed over with the bank's code in front of it.
constexpr int AccountWithBankLength = 13;
const QString KrungThai = QStringLiteral("006");

// Adds the line end only after the length test, so 498 never includes CR LF and each line takes
// 500 bytes.
QByteArray record(QByteArray body)
{
    // Every field is cut or checked to its width: a record of another length
    // would move the bank's reading of every later field.
    if (body.size() != RecordLength)
        throw std::logic_error("a KTB Online record is not 498 bytes");
    return body + "\r\n";
}

QByteArray blanks(int count)
{
    return QByteArray(count, ' ');
}

} // namespace

const KtbOnlineKind *KtbOnlineKinds()
{
    return Kinds;
}

// Positions -1 and 12 both give entry 0, code 02, instead of reading outside the table.
const KtbOnlineKind &KtbOnlineKindAt(int position)
{
    return Kinds[position >= 0 && position < KtbOnlineKindCount ? position : 0];
}

QByteArray KtbOnlineDate(TDateTime date)
{
    const QDate day = QDateOf(date);
    return Z(day.day(), 2) + Z(day.month(), 2) + Z(day.year(), 4);
}

// The date has digits only, so it can stand in a file name: 5 March 2024 proposes 05032024.txt.
QString KtbOnlineFileName(TDateTime date)
{
    return QString::fromLatin1(KtbOnlineDate(date)) + QStringLiteral(".txt");
}

// Tries the cell as a plain account first and looks for the bank's code only when that fails. For
// example, 006-123-4-56789-0 becomes 0061234567890, begins with 006 and gives 1234567890, while
// 0041234567890 gives an empty text, which the checks turn into a refusal.
QString KtbOnlineAccount(const QString &cell)
{
    if (CheckAccount(cell) == AccountProblem::None)
        return AccountDigits(cell);
    // Thai digits must become Arabic before the comparison, because KrungThai is spelled in Arabic
    // digits.
    const QString digits = ArabicDigits(AccountDigits(cell));
    if (digits.size() == AccountWithBankLength && digits.startsWith(KrungThai)
        && CheckAccount(digits.right(AccountLength)) == AccountProblem::None)
        return digits.right(AccountLength);
    return {};
}

TypedValue KtbOnlineMobile(const QString &cell)
{
    return ReadStoredCode(cell, MobileNumberRule());
}

// Uses the same reading as KtbOnlineFileBytes, so a row is listed exactly when that method drops a
// number it could not take.
QStringList UnsentMobileLines(const TransferRows &rows)
{
    QStringList lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TransferRow &row = rows[i];
        const TypedValue mobile = KtbOnlineMobile(row[KtoTelephone]);
        if (mobile.taken())
            continue;
        lines << row[KtoCode] + QLatin1Char('|') + row[KtoPid] + QLatin1Char('|') + QStringLiteral("รายการที่ ")
                     + QString::number(i + 1) + QStringLiteral(" \"") + row[KtoName] + QStringLiteral("\" ")
                     + mobile.problem + QStringLiteral(" ไม่ได้ส่งเบอร์โทรศัพท์มือถือในแฟ้ม (โอนเงินตามปกติ)");
    }
    return lines;
}

std::optional<ListRefusal> OwnAccountRefusal(const QString &typed)
{
    if (!OfficeAccountDigits(typed).isEmpty())
        return std::nullopt;
    return ListRefusal{-1, OfficeAccountRefusedText(QStringLiteral("ช่อง \"โอนจากบัญชีเลขที่\""), typed)};
}

// Looks at the amount cells alone, with no lower limit and no total; those are left to the checks
// of each export.
std::optional<ListRefusal> CheckListAmounts(const TransferRows &rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i);
        const QString refusal = AmountCellRefusal(rows[i], n);
        if (!refusal.isEmpty())
            return ListRefusal{n, refusal};
    }
    return std::nullopt;
}

// Stops at the first fault, so a row with several shows the message of the earliest test.
// RowAmount is used only after AmountCellRefusal has accepted the cell, and that order must stay.
std::optional<ListRefusal> CheckKtbOnlineRows(const TransferRows &rows, const KtbOnlineRequest &request)
{
    if (auto refusal = OwnAccountRefusal(request.ownAccount))
        return refusal;
    Currency total;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TransferRow &row = rows[i];
        const int n = static_cast<int>(i);
        const QString amountRefusal = AmountCellRefusal(row, n);
        if (!amountRefusal.isEmpty())
            return ListRefusal{n, amountRefusal};
        // The limit itself passes: 1.00 is accepted, while 0.99, zero and negative amounts are
        // refused.
        if (RowAmount(row) < Currency::baht(1))
            return ListRefusal{n, NoTransferAmountText(row[KtoName])};
        // The header carries the whole batch in one field: a total it cannot
        // hold would reach the bank as another amount.
        const Currency amount = WrittenAmount(RowAmount(row));
        // Tested before the addition, so the running total never outgrows its field, and with the
        // same WrittenAmount that the file sums.
        if (!TotalFits(total, amount, TotalDigits))
            return ListRefusal{n, TotalTooLargeText(n, row[KtoName])};
        total += amount;
        if (!IsKrungThaiRow(row))
            return ListRefusal{n, NotKrungThaiText(n, row[KtoName])};
        if (KtbOnlineAccount(row[KtoAccount]).isEmpty())
            return ListRefusal{n, AccountNotTenDigitsText(n, row)};
        // The file carries the citizen ID read, never a text that is none.
        if (const TypedValue pid = ReadKtoCell(KtoPid, row[KtoBank], row[KtoPid]); !pid.taken())
            return ListRefusal{n, RowCellRefusedText(n, row[KtoName], pid.problem)};
    }
    return std::nullopt;
}

// Details are built before the header, because the header's total is known only after the last
// row. An empty list gives a header alone, with a count and total of zero.
QByteArray KtbOnlineFileBytes(const TransferRows &rows, const KtbOnlineRequest &request,
                              const std::function<void()> &step)
{
    const QByteArray date = KtbOnlineDate(request.transferDate);
    const QByteArray own = OfficeAccountDigits(request.ownAccount);
    const QByteArray kind = KtbOnlineKindAt(request.kind).code;
    const QByteArray description = T(request.description, 100);

    QByteArray details;
    Currency total;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (step)
            step();
        const TransferRow &row = rows[i];
        const QByteArray account = KtbOnlineAccount(row[KtoAccount]).toLatin1();
        const Currency amount = WrittenAmount(RowAmount(row));
        // Repeats the limit of CheckKtbOnlineRows. Throwing here drops the whole batch, since no
        // bytes are handed out before the end.
        if (!TotalFits(total, amount, TotalDigits))
            throw std::logic_error("the KTB Online total does not fit its header");
        total += amount;
        const QString pid = ReadKtoCell(KtoPid, row[KtoBank], row[KtoPid]).text;
        const TypedValue read = KtbOnlineMobile(row[KtoTelephone]);
        const QString mobile = read.taken() ? read.text : QString();
        // The widths add up to 498: 13, 3, 1 and 10 for the receiver, 4, 3, 1 and 10 for the own
        // account, 8, 2, 19, 8 and 10 up to the name, then 100, 100, 100, 48, 20, 4 and 34.
        // Widening one field means taking the same number of bytes from another. Each account is
        // preceded by its first three digits and a 0, so 1234567890 is written as 12301234567890.
        const QByteArray body = QByteArrayLiteral("1020000010060") + account.left(3) + '0' + account
            + QByteArrayLiteral("0060") + own.left(3) + '0' + own + date + kind + M(amount, AmountDigits) + blanks(8)
            + QByteArrayLiteral("0000000000") + T(row[KtoName], 100) + description + T(pid, 100)
            + T(Z(static_cast<qint64>(i + 1), 6) + QByteArrayLiteral("09"), 48) + T(mobile, 20)
            + QByteArrayLiteral("0000") + blanks(34);
        details += record(body);
    }
    // One total of 19 satang digits: the bank reads positions 20 to 38 as the
    // whole amount, so a digit appended after a shorter field would read ten
    // times the money.
    const QByteArray header = QByteArrayLiteral("101000001006") + Z(static_cast<qint64>(rows.size()), 7)
        + M(total, TotalDigits) + date + 'C' + Z(1, 12) + blanks(439);
    // The header passes the same length test: 12, 7, 19, 8, 1, 12 and 439 make 498.
    return record(header) + details;
}

QString KtbOnlineDoneText(const QString &path)
{
    return QStringLiteral("เขียนข้อมูลลงไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว");
}

// The row is a list index counted from 0, and the text shows it counted from 1.
QString NotKrungThaiText(int row, const QString &name)
{
    return QStringLiteral("รายการที่ ") + QString::number(row + 1) + QStringLiteral(" \"") + name
           + QStringLiteral("\" ไม่ใช่บัญชีธนาคารกรุงไทย (006) ไม่สามารถสร้างแฟ้มได้");
}

// Quotes the cell as it stands, not its digits, so the user can find the text that was refused.
QString AccountNotTenDigitsText(int row, const TransferRow &cells)
{
    return QStringLiteral("รายการที่ ") + QString::number(row + 1) + QStringLiteral(" \"") + cells[KtoName]
           + QStringLiteral("\" ช่อง \"") + QString::fromUtf8(KtoColumnLookOf(KtoAccount).title)
           + QStringLiteral("\" \"") + cells[KtoAccount]
           + QStringLiteral("\" ไม่ใช่เลขบัญชีกรุงไทย 10 หลัก (หรือ 006 ตามด้วยเลขบัญชี 10 หลัก) ไม่สามารถสร้างแฟ้มได้");
}

QString RowCellRefusedText(int row, const QString &name, const QString &problem)
{
    return QStringLiteral("รายการที่ ") + QString::number(row + 1) + QStringLiteral(" \"") + name + QStringLiteral("\" ")
           + problem + QStringLiteral(" ไม่สามารถสร้างแฟ้มได้");
}

QString TotalTooLargeText(int row, const QString &name)
{
    return QStringLiteral("รายการที่ ") + QString::number(row + 1) + QStringLiteral(" \"") + name
           + QStringLiteral("\" ช่อง \"จำนวนเงิน\": ยอดรวมเงินโอนถึงรายการนี้เกินกว่าที่แฟ้มรับได้ ไม่สามารถสร้างแฟ้มได้");
}

// Takes no row number; the caller's ListRefusal carries the position.
QString NoTransferAmountText(const QString &name)
{
    return QStringLiteral("ตรวจพบ \"") + name + QStringLiteral("\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า");
}
