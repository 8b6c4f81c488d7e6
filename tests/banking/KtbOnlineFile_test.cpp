// The KTB Online text file of the transfer list, without windows: the golden
// file made by hand, the checks that refuse a file, the header's count and
// total taken from the details written.

#include "banking/KtbOnlineFile.h"
#include "foundation/ThaiText.h"

#include "KtoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ktotest;
using banktest::golden;
using banktest::records;

// Returns the first record, or an empty array when there is none, because value() does not assert
// on a missing index. The comparison then fails instead of the test crashing.
QByteArray header(const QByteArray &file)
{
    return records(file).value(0);
}

// Builds the refusal for the own account. The text is quoted exactly as typed, with its dashes or
// letters, so that the officer finds it again in the box.
QString ownAccountText(const char *typed)
{
    return u("ช่อง \"โอนจากบัญชีเลขที่\" \"") + u(typed)
        + u("\" ต้องเป็นเลขบัญชี 10 หลัก (ตัวเลขเท่านั้น เว้นวรรคและขีด - ได้) ไม่สามารถสร้างแฟ้มได้");
}

// The row in the message counts from 1, while ListRefusal::row counts from 0. A refusal at index 1
// is therefore checked against accountText(2, ...).
QString accountText(int row, const char *name, const char *account)
{
    return u("รายการที่ ") + QString::number(row) + u(" \"") + u(name) + u("\" ช่อง \"เลขบัญชี\" \"") + u(account)
        + u("\" ไม่ใช่เลขบัญชีกรุงไทย 10 หลัก (หรือ 006 ตามด้วยเลขบัญชี 10 หลัก) ไม่สามารถสร้างแฟ้มได้");
}

// Unlike the account message this one carries no name, only row number, cell and typed text; the
// caller supplies the reason that ends it.
QString amountText(int row, const char *typed, const char *why)
{
    return u("รายการที่ ") + QString::number(row) + u(" ช่อง \"จำนวนเงิน\" \"") + u(typed) + u("\" ") + u(why);
}

// The rows are checked first and turned into bytes second, the order the other tests follow too,
// since the byte builder throws for rows such as those with too large a total. Progress is
// reported once per row, and header and details alike are 498 bytes long.
TEST(KtbOnlineFile, TwoRowsMatchTheGoldenFile)
{
    const KtbOnlineRequest request = goldenRequest();
    EXPECT_FALSE(CheckKtbOnlineRows(goldenRows(), request));
    int steps = 0;
    const QByteArray bytes = KtbOnlineFileBytes(goldenRows(), request, [&steps] { ++steps; });
    EXPECT_EQ(bytes, golden("01022025.txt"));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(KtbOnlineFileName(request.transferDate), u("01022025.txt"));
    for (const QByteArray &record : records(bytes))
        EXPECT_EQ(record.size(), 498);
}

TEST(KtbOnlineFile, TheHeaderCarriesOneNineteenDigitTotalOfTheRowsWritten)
{
    // The amount was edited after the window's last recount: the header
    // counts what is written.
    TransferRows rows = goldenRows();
    rows[1][KtoAmount] = u("2.50");
    rows.push_back(row("006", "2222222222", "นายสาม", "100"));
    const QByteArray head = header(KtbOnlineFileBytes(rows, goldenRequest()));
    // The count takes 7 digits from offset 12: two golden rows and the one added make 0000003.
    EXPECT_EQ(head.mid(12, 7), QByteArrayLiteral("0000003"));
    // Positions 20 to 38: 12,345.67 + 2.50 + 100.00, nothing after the satang.
    EXPECT_EQ(head.mid(19, 19), QByteArrayLiteral("0000000000001244817"));
    // The date must start at offset 38, right behind the total. Any extra digit after the satang
    // would push it out of place.
    EXPECT_EQ(head.mid(38, 8), QByteArrayLiteral("01022025"));
    EXPECT_EQ(head.mid(46, 13), QByteArrayLiteral("C000000000001"));
}

TEST(KtbOnlineFile, EachRefusalNamesItsRowAndWritesNothing)
{
    struct Case
    {
        const char *what;
        // Spoils one thing in the golden rows or the request, so that a refusal can come from
        // nothing else.
        std::function<void(TransferRows &, KtbOnlineRequest &)> change;
        // Index of the refused row from 0, or -1 when the fault lies in the own account and no row
        // is to blame.
        int row;
        QString message;
    };
    const QString second = u("นางสาวมาลี ศรีสุข");
    // The amount 0.99 gets the message about zero or less, although it is above zero: the least
    // amount accepted is 1.00, which OneBahtIsWrittenAndTheEleventhRowCarriesItsNumber writes.
    // Thirteen digits in the account cell are refused unless they begin with 006, which keeps out
    // both a citizen ID and an account led by the code 014.
    const Case cases[] = {
        {"0.99 baht", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAmount] = u("0.99"); }, 1,
         u("ตรวจพบ \"นางสาวมาลี ศรีสุข\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า")},
        {"a negative amount", [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoAmount] = u("-5.00"); }, 0,
         u("ตรวจพบ \"นายสมชาย ใจดี\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า")},
        {"own account of five digits", [](TransferRows &, KtbOnlineRequest &q) { q.ownAccount = u("12345"); }, -1,
         ownAccountText("12345")},
        {"own account empty", [](TransferRows &, KtbOnlineRequest &q) { q.ownAccount = QString(); }, -1,
         ownAccountText("")},
        {"own account with a letter", [](TransferRows &, KtbOnlineRequest &q) { q.ownAccount = u("123-4-5678x-0"); },
         -1, ownAccountText("123-4-5678x-0")},
        {"account of nine digits", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAccount] = u("987654321"); }, 1,
         accountText(2, "นางสาวมาลี ศรีสุข", "987654321")},
        {"account of eleven digits",
         [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAccount] = u("98765432101"); }, 1,
         accountText(2, "นางสาวมาลี ศรีสุข", "98765432101")},
        {"account with eleven Thai digits",
         [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoAccount] = u("๑๑๑๒๓๓๓๓๓๔๕"); }, 0,
         accountText(1, "นายสมชาย ใจดี", "๑๑๑๒๓๓๓๓๓๔๕")},
        // The ID field carries a citizen ID read, never twelve digits padded
        // or a text that is none.
        {"a citizen ID of twelve digits",
         [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoPid] = u("310050012346"); }, 1,
         u("รายการที่ 2 \"นางสาวมาลี ศรีสุข\" เลขประชาชน \"310050012346\" ต้องมี 13 หลัก ไม่สามารถสร้างแฟ้มได้")},
        {"a citizen ID with a letter",
         [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoPid] = u("310050012345X"); }, 0,
         u("รายการที่ 1 \"นายสมชาย ใจดี\" เลขประชาชน \"310050012345X\" ต้องเป็นตัวเลขเท่านั้น ไม่สามารถสร้างแฟ้มได้")},
        {"a citizen ID in the account cell",
         [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAccount] = u("3100500123456"); }, 1,
         accountText(2, "นางสาวมาลี ศรีสุข", "3100500123456")},
        {"another bank's code before the account",
         [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAccount] = u("0141112333334"); }, 1,
         accountText(2, "นางสาวมาลี ศรีสุข", "0141112333334")},
        {"an exponent", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAmount] = u("1e3"); }, 1,
         amountText(2, "1e3", "ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)")},
        {"a hexadecimal amount", [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoAmount] = u("0x10"); }, 0,
         amountText(1, "0x10", "ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)")},
        {"commas out of their groups", [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoAmount] = u("1,0,0"); }, 0,
         amountText(1, "1,0,0", "ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)")},
        {"three decimals", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAmount] = u("100.125"); }, 1,
         amountText(2, "100.125", "จำนวนเงินต้องมีทศนิยมไม่เกิน 2 ตำแหน่ง")},
        {"bank 014", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoBank] = u("014"); }, 1,
         u("รายการที่ 2 \"นางสาวมาลี ศรีสุข\" ไม่ใช่บัญชีธนาคารกรุงไทย (006) ไม่สามารถสร้างแฟ้มได้")},
    };
    for (const Case &c : cases) {
        // Fresh copies for each case, so that one case's change cannot cause the refusal of the
        // next.
        TransferRows rows = goldenRows();
        KtbOnlineRequest request = goldenRequest();
        c.change(rows, request);
        const std::optional<ListRefusal> refusal = CheckKtbOnlineRows(rows, request);
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->row, c.row) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
    }
}

// The amounts officers type by mistake, in the second row: each is refused
// naming its row and cell, or written with the header's total of both rows.
TEST(KtbOnlineFile, TheAmountsOfATypingMistakeAndTheHeadersTotal)
{
    // A minus sign is still read as an amount, so -5.00 gets the message about zero or less, while
    // abc and a date in the amount cell get this one.
    const QString why = u("ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)");
    const QString none = u("ตรวจพบ \"นางสาวมาลี ศรีสุข\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า");
    // The totals include the first row's 12,345.67. For 21,474,836.47 the sum is 21,487,182.14,
    // written as 2148718214 satang. That amount is 2,147,483,647 satang, the largest signed 32-bit
    // number, and the next case is one satang more, so a total or amount held in 32 bits would
    // fail here.
    const struct
    {
        const char *typed;
        QString refusal;    // empty when written
        const char *total;  // the header's 19 digits when written
    } cases[] = {
        {"-5.00", none, ""},
        {"0", none, ""},
        {"21,474,836.47", QString(), "0000000002148718214"},
        {"21,474,836.48", QString(), "0000000002148718215"},
        {"1,000,000,000.00", QString(), "0000000100001234567"},
        {"3,100,110,000,001", QString(), "0000310011001234667"},
        {"abc", amountText(2, "abc", why.toUtf8().constData()), ""},
        {"2/1/2568", amountText(2, "2/1/2568", why.toUtf8().constData()), ""},
    };
    for (const auto &c : cases) {
        TransferRows rows = goldenRows();
        rows[1][KtoAmount] = u(c.typed);
        const std::optional<ListRefusal> refusal = CheckKtbOnlineRows(rows, goldenRequest());
        // An empty refusal marks an amount that must be written; the others stop at the continue
        // below and never reach the byte builder.
        if (!c.refusal.isEmpty()) {
            ASSERT_TRUE(refusal) << c.typed;
            EXPECT_EQ(refusal->row, 1) << c.typed;
            EXPECT_EQ(refusal->message, c.refusal) << c.typed;
            continue;
        }
        EXPECT_FALSE(refusal) << c.typed;
        EXPECT_EQ(header(KtbOnlineFileBytes(rows, goldenRequest())).mid(19, 19), QByteArray(c.total)) << c.typed;
    }
}

// A total its header cannot carry is refused at the row that outgrows it, as
// POST.TRF refuses its own, never wrapped round into another amount.
TEST(KtbOnlineFile, ATotalBeyondTheHeaderIsRefusedNamingTheRow)
{
    // Nine rows of 9,999,999,999,999,999 satang add up to 89,999,999,999,999,991, which is still
    // accepted.
    TransferRows rows;
    for (int i = 0; i < 9; ++i)
        rows.push_back(row("006", "9876543210", "นายมาก", "99,999,999,999,999.99"));
    EXPECT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    EXPECT_EQ(header(KtbOnlineFileBytes(rows, goldenRequest())).mid(19, 19), QByteArrayLiteral("0089999999999999991"));

    // The tenth row would bring the total to 99,999,999,999,999,990 satang. That has 17 digits and
    // would fit the 19-digit field, so the refusal comes from a lower limit on the sum and not
    // from the width of the field.
    rows.push_back(row("006", "9876543210", "นายสิบ", "99,999,999,999,999.99"));
    const std::optional<ListRefusal> refusal = CheckKtbOnlineRows(rows, goldenRequest());
    ASSERT_TRUE(refusal);
    // Index 9 is the row that the message calls 10. The sum is checked as it grows, so the blame
    // falls on the row that crosses the limit, not on the list as a whole.
    EXPECT_EQ(refusal->row, 9);
    EXPECT_EQ(refusal->message, u("รายการที่ 10 \"นายสิบ\" ช่อง \"จำนวนเงิน\": ยอดรวมเงินโอนถึงรายการนี้เกินกว่าที่แฟ้มรับได้ "
                                  "ไม่สามารถสร้างแฟ้มได้"));
    // The byte builder does not return a refusal; it throws std::logic_error. Callers have to run
    // CheckKtbOnlineRows() first and stop when it refuses.
    EXPECT_THROW(KtbOnlineFileBytes(rows, goldenRequest()), std::logic_error);
}

TEST(KtbOnlineFile, AccountsAreTakenWithoutDashesAndBlanks)
{
    // Dashes and blanks are dropped before the digits are counted. What remains must be ten
    // digits, or thirteen of which the first three are 006.
    EXPECT_EQ(KtbOnlineAccount(u("111-2-33333-4")), u("1112333334"));
    EXPECT_EQ(KtbOnlineAccount(u(" 111 2 33333 4 ")), u("1112333334"));
    // The bank's code and the account, as the column inquiry hands them over.
    EXPECT_EQ(KtbOnlineAccount(u("0061112333334")), u("1112333334"));
    // Refused here are lengths of 0, 9, 11, 12 and 14, a letter O in the tenth place, and thirteen
    // digits not led by 006, in Thai digits as well. The result is then an empty string, never a
    // shortened account.
    for (const char *refused : {"", "123456789", "12345678901", "123456789012", "12345678901234", "123456789O",
                                "3100500123456", "0141112333334", "๐๑๔๑๑๑๒๓๓๓๓๓๔"})
        EXPECT_EQ(KtbOnlineAccount(u(refused)), QString()) << refused;
    // Thai digits are the same account, written in Arabic digits.
    EXPECT_EQ(KtbOnlineAccount(u("๑๑๑-๒-๓๓๓๓๓-๔")), u("1112333334"));
    EXPECT_EQ(KtbOnlineAccount(u("๐๐๖๑๑๑๒๓๓๓๓๓๔")), u("1112333334"));

    TransferRows rows = goldenRows();
    // With the bank's code in front the file must equal the golden one, so the code is stripped
    // from the account before it is written.
    rows[0][KtoAccount] = u("0061112333334");
    ASSERT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    EXPECT_EQ(KtbOnlineFileBytes(rows, goldenRequest()), golden("01022025.txt"));
}

// The mobile number is read as one: Thai digits are written as Arabic ones
// and the dashes dropped; a cell that is no mobile number leaves the field
// blank, pays the row all the same and is listed, never written as typed.
TEST(KtbOnlineFile, MobileNumbersAreReadAndOneThatIsNoneIsListed)
{
    TransferRows rows = goldenRows();
    rows[0][KtoTelephone] = u("๐๘๑-๒๓๔-๕๖๗๘");
    rows[0][KtoCode] = u("7");
    // The golden file leaves the second row's mobile field blank, so a cell that cannot be read
    // must give the same bytes as before. The check must not refuse the row either.
    rows[1][KtoTelephone] = u("โทร 02-123");
    ASSERT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    EXPECT_EQ(KtbOnlineFileBytes(rows, goldenRequest()), golden("01022025.txt"));
    // Only the second row is listed: the first one's Thai digits with dashes are a number that can
    // be read. The line holds the citizen ID between its bars, then the row number counted from 1
    // and the cell as typed.
    EXPECT_EQ(UnsentMobileLines(rows),
              QStringList{u("|3100500123464|รายการที่ 2 \"นางสาวมาลี ศรีสุข\" เบอร์โทรศัพท์มือถือ \"โทร 02-123\" "
                            "ต้องเป็นตัวเลขเท่านั้น ไม่ได้ส่งเบอร์โทรศัพท์มือถือในแฟ้ม (โอนเงินตามปกติ)")});
    // Ten digits are taken, while nine, eleven and a number with +66 in front are not.
    const struct
    {
        const char *cell;
        const char *read;
    } cases[] = {{"0812345678", "0812345678"}, {" 081-234-5678 ", "0812345678"}, {"", ""},
                 {"081234567", ""},            {"08123456789", ""},           {"+66812345678", ""}};
    for (const auto &c : cases) {
        const TypedValue read = KtbOnlineMobile(u(c.cell));
        EXPECT_EQ(read.taken() ? read.text : QString(), u(c.read)) << c.cell;
        // An empty cell counts as taken with empty text, so a person without a mobile number is
        // not reported. Expected is therefore taken when there is a number to read or when the
        // cell itself was empty.
        EXPECT_EQ(read.taken(), *c.read != 0 || *c.cell == 0) << c.cell;
    }
}

TEST(KtbOnlineFile, TheOwnAccountIsWrittenAsItsTenAsciiDigits)
{
    // Blanks, dashes, Thai and full-width digits all give the golden file's 1234567890.
    for (const char *typed : {"123 4567 890", "๑๒๓๔๕๖๗๘๙๐", "１２３-４-５６７８９-０"}) {
        KtbOnlineRequest request = goldenRequest();
        // The check and the byte builder must read the account alike; if just the check accepted
        // these forms, the typed text would land in the header.
        request.ownAccount = u(typed);
        EXPECT_FALSE(CheckKtbOnlineRows(goldenRows(), request)) << typed;
        EXPECT_EQ(KtbOnlineFileBytes(goldenRows(), request), golden("01022025.txt")) << typed;
    }
}

TEST(KtbOnlineFile, TheHeaderTotalIsTheSumOfTheAmountFieldsWritten)
{
    // Amounts as the list adds them from pay with sub-satang parts (shown
    // rounded) and as typed, the header against the details' own fields.
    TransferRows rows;
    // In satang: 101 + 101 + 10,013 + 333,333 + 666,667 + 1,234,567 = 2,244,782.
    for (const char *amount : {"1.01", "1.01", "100.13", "3,333.33", "6,666.67", "12,345.67"})
        rows.push_back(row("006", "1234567890", "นายทดสอบ", amount));
    ASSERT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    const QList<QByteArray> lines = records(KtbOnlineFileBytes(rows, goldenRequest()));
    ASSERT_EQ(lines.size(), 7);
    qint64 details = 0;
    // Starts at 1 to leave out the header, whose own total lies at another offset. In a detail the
    // amount takes 19 digits from offset 55.
    for (int k = 1; k < lines.size(); ++k)
        details += lines[k].mid(55, 19).toLongLong();
    EXPECT_EQ(details, 2244782);
    EXPECT_EQ(lines[0].mid(19, 19).toLongLong(), details);

    // Three decimals never reach the file: "1.005", "1.005", "100.125" would be
    // records of 10,215 satang under a rounded total of 10,214.
    rows = {row("006", "1234567890", "นายหนึ่ง", "1.005"), row("006", "1234567890", "นายสอง", "1.005"),
            row("006", "1234567890", "นายสาม", "100.125")};
    const std::optional<ListRefusal> refusal = CheckKtbOnlineRows(rows, goldenRequest());
    ASSERT_TRUE(refusal);
    // All three rows have too many decimals, and the refusal names the first of them: the check
    // goes from the top and stops at the first fault.
    EXPECT_EQ(refusal->row, 0);
    EXPECT_EQ(refusal->message, amountText(1, "1.005", "จำนวนเงินต้องมีทศนิยมไม่เกิน 2 ตำแหน่ง"));
}

TEST(KtbOnlineFile, OneBahtIsWrittenAndTheEleventhRowCarriesItsNumber)
{
    TransferRows rows;
    // Eleven rows are used so that the row number reaches two digits, which would shift the fields
    // behind it if it were not padded.
    for (int n = 1; n <= 11; ++n)
        rows.push_back(row("006", "1234567890", "นายทดสอบ", "1.00"));
    ASSERT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    const QList<QByteArray> lines = records(KtbOnlineFileBytes(rows, goldenRequest()));
    ASSERT_EQ(lines.size(), 12);
    // 1.00 baht is 100 satang, padded with zeros to 19 digits.
    EXPECT_EQ(lines[11].mid(55, 19), QByteArrayLiteral("0000000000000000100"));
    // The row number is six digits counted from 1, followed here by 09: row 11 gives 000011 and
    // 09, row 1 gives 000001 and 09. Forty blanks must follow.
    EXPECT_EQ(lines[11].mid(392, 48), QByteArrayLiteral("00001109") + QByteArray(40, ' '));
    EXPECT_EQ(lines[1].mid(392, 8), QByteArrayLiteral("00000109"));
}

TEST(KtbOnlineFile, LongTextsAreCutAtTheirFieldsAndEveryRecordKeepsItsLength)
{
    TransferRows rows = goldenRows();
    // This Thai letter is the single byte A1 in the file's encoding, so 120 letters are 120 bytes
    // and 20 of them must be cut off. In UTF-8 each letter would take three bytes and the field
    // would hold far fewer.
    rows[0][KtoName] = QString(120, QChar(0x0E01)); // ก
    KtbOnlineRequest request = goldenRequest();
    request.description = QString(150, QLatin1Char('x'));
    // The kind is a position in the list counted from 0, not the bank's code: position 4 is
    // written as code 11, at offset 53.
    request.kind = 4;
    const QList<QByteArray> lines = records(KtbOnlineFileBytes(rows, request));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].size(), 498);
    EXPECT_EQ(lines[1].mid(92, 100), QByteArray(100, '\xA1'));
    EXPECT_EQ(lines[1].mid(192, 100), QByteArray(100, 'x'));
    EXPECT_EQ(lines[1].mid(53, 2), QByteArrayLiteral("11"));
    // The citizen ID starts at offset 292, directly behind the description. If the 120-letter name
    // or the 150-letter description ran over its 100 bytes, this field would no longer be in
    // place.
    EXPECT_EQ(lines[1].mid(292, 13), QByteArrayLiteral("3100500123456"));
}

TEST(KtbOnlineFile, AnEmptyListWritesAHeaderOfNoRows)
{
    // No rows is not an error for the byte builder. The header still comes out, with a count of 7
    // zeros and a total of 19 zeros.
    const QList<QByteArray> lines = records(KtbOnlineFileBytes({}, goldenRequest()));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].left(38), QByteArrayLiteral("1010000010060000000") + QByteArray(19, '0'));
}

TEST(KtbOnlineFile, TheTwelveKinds)
{
    ASSERT_EQ(KtbOnlineKindCount, 12);
    // The codes do not follow the positions: the first is 02, position 4 is 11 and the last,
    // position 11, is 37.
    EXPECT_STREQ(KtbOnlineKindAt(0).code, "02");
    EXPECT_EQ(QString::fromUtf8(KtbOnlineKindAt(4).item), u("ชำระค่าไฟฟ้า"));
    // The report text is the code, a dash and the same wording as the item, so a change to either
    // must be made in both.
    EXPECT_EQ(QString::fromUtf8(KtbOnlineKindAt(4).reportText), u("11 - ชำระค่าไฟฟ้า"));
    EXPECT_STREQ(KtbOnlineKindAt(11).code, "37");
    EXPECT_STREQ(KtbOnlineKindAt(12).code, "02") << "a position outside the list is the first kind";
}

} // namespace
