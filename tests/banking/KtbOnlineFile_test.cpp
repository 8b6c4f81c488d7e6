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

QByteArray header(const QByteArray &file)
{
    return records(file).value(0);
}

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
    EXPECT_EQ(head.mid(12, 7), QByteArrayLiteral("0000003"));
    // Positions 20 to 38: 12,345.67 + 2.50 + 100.00, nothing after the satang.
    EXPECT_EQ(head.mid(19, 19), QByteArrayLiteral("0000000000001244817"));
    EXPECT_EQ(head.mid(38, 8), QByteArrayLiteral("01022025"));
    EXPECT_EQ(head.mid(46, 13), QByteArrayLiteral("C000000000001"));
}

TEST(KtbOnlineFile, EachRefusalNamesItsRowAndWritesNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(TransferRows &, KtbOnlineRequest &)> change;
        int row;
        QString message;
    };
    const QString second = u("นางสาวมาลี ศรีสุข");
    const Case cases[] = {
        {"0.99 baht", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAmount] = u("0.99"); }, 1,
         u("ตรวจพบ \"นางสาวมาลี ศรีสุข\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า")},
        {"a negative amount", [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoAmount] = u("-5.00"); }, 0,
         u("ตรวจพบ \"นายสมชาย ใจดี\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า")},
        {"own account of five digits", [](TransferRows &, KtbOnlineRequest &q) { q.ownAccount = u("12345"); }, -1,
         u("เลขที่บัญชีโอนจากบัญชี \"12345\" ไม่ใช่ตัวเลข 10 หลัก")},
        {"own account with a letter", [](TransferRows &, KtbOnlineRequest &q) { q.ownAccount = u("123-4-5678x-0"); },
         -1, u("เลขที่บัญชีโอนจากบัญชี \"123-4-5678x-0\" ไม่ใช่ตัวเลข 10 หลัก")},
        {"account of nine digits", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAccount] = u("987654321"); }, 1,
         u("รายการที่ 2 \"นางสาวมาลี ศรีสุข\" เลขบัญชีไม่ใช่ตัวเลข 10 หลัก ไม่สามารถสร้างแฟ้มได้")},
        {"account of eleven digits",
         [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoAccount] = u("98765432101"); }, 1,
         u("รายการที่ 2 \"นางสาวมาลี ศรีสุข\" เลขบัญชีไม่ใช่ตัวเลข 10 หลัก ไม่สามารถสร้างแฟ้มได้")},
        {"account with Thai digits", [](TransferRows &r, KtbOnlineRequest &) { r[0][KtoAccount] = u("๑๑๑๒๓๓๓๓๓๔"); },
         0, u("รายการที่ 1 \"นายสมชาย ใจดี\" เลขบัญชีไม่ใช่ตัวเลข 10 หลัก ไม่สามารถสร้างแฟ้มได้")},
        {"bank 014", [](TransferRows &r, KtbOnlineRequest &) { r[1][KtoBank] = u("014"); }, 1,
         u("รายการที่ 2 \"นางสาวมาลี ศรีสุข\" ไม่ใช่บัญชีธนาคารกรุงไทย (006) ไม่สามารถสร้างแฟ้มได้")},
    };
    for (const Case &c : cases) {
        TransferRows rows = goldenRows();
        KtbOnlineRequest request = goldenRequest();
        c.change(rows, request);
        const std::optional<ListRefusal> refusal = CheckKtbOnlineRows(rows, request);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->row, c.row) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
    }
}

TEST(KtbOnlineFile, AccountsAreTakenWithoutDashesAndBlanks)
{
    EXPECT_EQ(KtbOnlineAccount(u("111-2-33333-4")), u("1112333334"));
    EXPECT_EQ(KtbOnlineAccount(u(" 111 2 33333 4 ")), u("1112333334"));
    // The bank's code and the account, as the column inquiry hands them over.
    EXPECT_EQ(KtbOnlineAccount(u("0061112333334")), u("1112333334"));
    for (const char *refused : {"", "123456789", "12345678901", "123456789012", "12345678901234", "123456789O"})
        EXPECT_EQ(KtbOnlineAccount(u(refused)), QString()) << refused;

    TransferRows rows = goldenRows();
    rows[0][KtoAccount] = u("0061112333334");
    ASSERT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    EXPECT_EQ(KtbOnlineFileBytes(rows, goldenRequest()), golden("01022025.txt"));
}

TEST(KtbOnlineFile, OneBahtIsWrittenAndTheEleventhRowCarriesItsNumber)
{
    TransferRows rows;
    for (int n = 1; n <= 11; ++n)
        rows.push_back(row("006", "1234567890", "นายทดสอบ", "1.00"));
    ASSERT_FALSE(CheckKtbOnlineRows(rows, goldenRequest()));
    const QList<QByteArray> lines = records(KtbOnlineFileBytes(rows, goldenRequest()));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[11].mid(55, 19), QByteArrayLiteral("0000000000000000100"));
    EXPECT_EQ(lines[11].mid(392, 48), QByteArrayLiteral("00001109") + QByteArray(40, ' '));
    EXPECT_EQ(lines[1].mid(392, 8), QByteArrayLiteral("00000109"));
}

TEST(KtbOnlineFile, LongTextsAreCutAtTheirFieldsAndEveryRecordKeepsItsLength)
{
    TransferRows rows = goldenRows();
    rows[0][KtoName] = QString(120, QChar(0x0E01)); // ก
    KtbOnlineRequest request = goldenRequest();
    request.description = QString(150, QLatin1Char('x'));
    request.kind = 4;
    const QList<QByteArray> lines = records(KtbOnlineFileBytes(rows, request));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].size(), 498);
    EXPECT_EQ(lines[1].mid(92, 100), QByteArray(100, '\xA1'));
    EXPECT_EQ(lines[1].mid(192, 100), QByteArray(100, 'x'));
    EXPECT_EQ(lines[1].mid(53, 2), QByteArrayLiteral("11"));
    EXPECT_EQ(lines[1].mid(292, 13), QByteArrayLiteral("3100500123456"));
}

TEST(KtbOnlineFile, AnEmptyListWritesAHeaderOfNoRows)
{
    const QList<QByteArray> lines = records(KtbOnlineFileBytes({}, goldenRequest()));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].left(38), QByteArrayLiteral("1010000010060000000") + QByteArray(19, '0'));
}

TEST(KtbOnlineFile, TheTwelveKinds)
{
    ASSERT_EQ(KtbOnlineKindCount, 12);
    EXPECT_STREQ(KtbOnlineKindAt(0).code, "02");
    EXPECT_EQ(QString::fromUtf8(KtbOnlineKindAt(4).item), u("ชำระค่าไฟฟ้า"));
    EXPECT_EQ(QString::fromUtf8(KtbOnlineKindAt(4).reportText), u("11 - ชำระค่าไฟฟ้า"));
    EXPECT_STREQ(KtbOnlineKindAt(11).code, "37");
    EXPECT_STREQ(KtbOnlineKindAt(12).code, "02") << "a position outside the list is the first kind";
}

} // namespace
