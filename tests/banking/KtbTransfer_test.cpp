// The Krung Thai Bank calculation and the POST.TRF writer on rows given
// directly, for what the stored columns cannot reach.

#include "banking/KtbTransfer.h"
#include "banking/PostTrfFile.h"
#include "foundation/ConvertError.h"
#include "foundation/ThaiText.h"

#include "BankTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using banktest::dateBE;
using banktest::money;
using banktest::records;
using banktest::u;

// The arguments come in the order id, name, account, amount, but TransferPerson is filled in the
// order id, account, name, amount. Swapping the two texts here would still compile, since both are
// plain strings.
TransferPerson person(const char *pid, const char *name, const char *bid, const char *net, bool reserved = false)
{
    return TransferPerson{u(pid), u(bid), u(name), money(net), reserved};
}

TEST(KtbCalculationTest, CountsTransfersAndListsEveryProblemWithItsText)
{
    KtbCalculation calc;
    // Seven persons go in: one is transferred, one is reserved and five are errors. The negative
    // and the oversized person are also counted among the five, so the counters overlap and must
    // not be added together.
    calc.add(person("3100100000011", "นายสมชาย ใจดี", "111-2-33333-4", "12345.67"));
    // One person with two faults, no citizen ID and an eight-digit account, gives one error and
    // one row. The missing ID appears as a filler of thirteen characters, the length of a real ID.
    calc.add(person("", "นางสาวมาลี ศรีสุข", "12-345-678", "100"));
    calc.add(person("3100100000033", "นายวิชัย มั่นคง", "5556667778", "-1234.5"));
    calc.add(person("3100100000044", "นางสมศรี ใจงาม", "4445556667", "0"));
    calc.add(person("3100100000055", "นายมั่งมี ศรีสุข", "123456789012", "500"));
    calc.add(person("3100100000066", "นายเงินมาก มหาศาล", "6667778889", "100000000"));
    calc.add(person("3100100000077", "นายเก็บ ภาษี", "7778889990", "5000", true));

    EXPECT_EQ(calc.TransferCount, 1);
    EXPECT_EQ(calc.CheckTotal, money("12345.67"));
    EXPECT_EQ(calc.Reserved, 1);
    EXPECT_EQ(calc.Errors, 5);
    EXPECT_EQ(calc.Negatives, 1);
    EXPECT_EQ(calc.Oversized, 1);
    EXPECT_FALSE(calc.SaveAllowed());
    // The first two entries are not problems but the column line and the headings, so five errors
    // make seven entries. The negative and the zero row carry the bare amount as their third
    // field, the others a sentence.
    EXPECT_EQ(calc.ProblemList,
              QStringList({u("3|20|40|40"), u("เลขประชาชน|ชื่อ-นามสกุล|ข้อความผิดพลาด"),
                           u(" * ว่าง *    |นางสาวมาลี ศรีสุข| บัญชีธนาคาร:  ไม่มีหรือน้อยกว่า 10 ตัวอักษร "),
                           u("3100100000033|นายวิชัย มั่นคง|-1,234.50"),
                           u("3100100000044|นางสมศรี ใจงาม|0.00"),
                           u("3100100000055|นายมั่งมี ศรีสุข| บัญชีธนาคาร:  ไม่ใช่ตัวเลข 10 หลัก "),
                           u("3100100000066|นายเงินมาก มหาศาล| จำนวนเงินโอนเกินกว่าที่แฟ้มรองรับได้ ")}));
    EXPECT_EQ(KtbErrorText(calc.Errors, calc.Negatives), u("5 (ติดลบ 1)"));
}

TEST(KtbCalculationTest, OnlyANegativeOrAnAmountTooLargeKeepsSavingOff)
{
    // A zero amount and a short account are both errors, yet saving stays allowed: such persons
    // are left out of the transfer and do not block it.
    KtbCalculation zeroAndShort;
    zeroAndShort.add(person("1", "a", "1234567890", "0"));
    zeroAndShort.add(person("2", "b", "123", "10"));
    EXPECT_TRUE(zeroAndShort.SaveAllowed());

    KtbCalculation negative;
    negative.add(person("1", "a", "1234567890", "-0.01"));
    EXPECT_FALSE(negative.SaveAllowed());

    // A person whose amount fits alone but would carry the sum past the
    // trailer's thirteen digits is refused as well; a smaller one after him fits.
    KtbCalculation total;
    // A thousand times 99,999,999.99 is 99,999,999,990.00. Another 10.00 would make
    // 100,000,000,000.00, fourteen digits in satang, so it is refused; 9.99 gives
    // 99,999,999,999.99, exactly thirteen digits.
    for (int i = 0; i < 1000; ++i)
        total.add(person("1", "a", "1234567890", "99999999.99"));
    total.add(person("2", "b", "1234567890", "10.00"));
    EXPECT_EQ(total.Oversized, 1);
    // One refused person is enough to keep saving off, even though the sum itself still fits.
    EXPECT_FALSE(total.SaveAllowed());
    total.add(person("3", "c", "1234567890", "9.99"));
    EXPECT_EQ(total.TransferCount, 1001);
    EXPECT_EQ(total.CheckTotal, money("99999999999.99"));
}

TEST(KtbCalculationTest, TheBranchFilterComparesTheAccountWithoutDashes)
{
    // The account is compared as 1234567890, so "1234" matches across the first dash. A filter of
    // blanks counts as no filter.
    EXPECT_TRUE(KtbFilterMatches(u("123-456-7890"), u("123")));
    EXPECT_TRUE(KtbFilterMatches(u("123-456-7890"), u("1234")));
    EXPECT_TRUE(KtbFilterMatches(u("123-456-7890"), u("  ")));
    EXPECT_FALSE(KtbFilterMatches(u("123-456-7890"), u("124")));

    // The reserved count ignores the filter; the filter hides the rest silently.
    KtbCalculation calc(u("555"));
    // Only the third account passes the filter 555. The negative person is outside it and so adds
    // no error, while the reserved one is counted although his account does not match either.
    calc.add(person("1", "a", "111-2-33333-4", "100", true));
    calc.add(person("2", "b", "111-2-33333-4", "-100"));
    calc.add(person("3", "c", "555-666-7778", "100"));
    EXPECT_EQ(calc.Reserved, 1);
    EXPECT_EQ(calc.Errors, 0);
    EXPECT_EQ(calc.TransferCount, 1);
}

TEST(PostTrfWriterTest, LayoutsOfTheWindowsChoices)
{
    // The layout name decides the length and the transaction code: 128 and C, or 138 and D. The
    // kind is '9' for TWO DAY, and also for ONE DAY when the layout is the POSTDATE one; otherwise
    // it is a blank.
    const struct
    {
        const char *method, *layout;
        int length;
        char kind, code;
    } cases[] = {{"ONE DAY", "SALARY_130", 128, ' ', 'C'},
                 {"TWO DAY", "SALARY_130", 128, '9', 'C'},
                 {"ONE DAY", "SALARY_130_POSTDATE", 128, '9', 'C'},
                 {"TWO DAY", "SALARY_140", 138, '9', 'D'},
                 {"ONE DAY", "SALARY_140", 138, ' ', 'D'}};
    for (const auto &c : cases) {
        const PostTrfLayout layout = PostTrfLayoutOf(u(c.method), u(c.layout));
        EXPECT_EQ(layout.recordLength, c.length) << c.method << " " << c.layout;
        EXPECT_EQ(layout.transferKind, c.kind) << c.method << " " << c.layout;
        EXPECT_EQ(layout.transactionCode, c.code) << c.method << " " << c.layout;
    }
}

TEST(PostTrfWriterTest, EveryRecordKeepsItsLengthWhateverItHolds)
{
    for (const int length : {128, 138}) {
        PostTrfLayout layout;
        layout.recordLength = length;
        PostTrfWriter writer(layout, u("123 4567 890"), QString(60, QChar(0x0E01)), dateBE(2568, 3, 5));
        // A name of 120 bytes is cut to the name field.
        const QString longName = u("นาย") + QString(117, QChar(0x0E01));
        // Each Thai character takes one byte in the code page, so 3 + 117 characters give 120
        // bytes. That is longer than the name field of either layout, without which the cutting
        // below would not be tested.
        ASSERT_EQ(Utf8ToAnsi(longName).size(), 120);
        // This is the largest amount a detail takes: 9999999999 satang, ten digits. The 0.01 of
        // the next detail then carries the sum to 100,000,000.00, which is allowed in the trailer
        // though not in a detail.
        EXPECT_TRUE(writer.addDetail(u("111-2-33333-4"), money("99999999.99"), longName));
        EXPECT_TRUE(writer.addDetail(u("9876543210"), money("0.01"), u("ก สมชาย")));
        // A name the code page cannot hold refuses the file, never a "?".
        PostTrfWriter refusing(layout, u("123 4567 890"), QString(60, QChar(0x0E01)), dateBE(2568, 3, 5));
        EXPECT_THROW(refusing.addDetail(u("9876543210"), money("0.01"), u("王 สมชาย")), ConvertError);
        // Nothing the file cannot hold goes in.
        EXPECT_FALSE(writer.addDetail(u("9876543210"), money("100000000.00"), u("x")));
        // Accounts of twelve and of eight digits, a zero and a negative amount are answered with
        // false, not with an exception. A caller that ignores the result loses the row without
        // notice.
        EXPECT_FALSE(writer.addDetail(u("123456789012"), money("1"), u("x")));
        EXPECT_FALSE(writer.addDetail(u("12-345-678"), money("1"), u("x")));
        EXPECT_FALSE(writer.addDetail(u("9876543210"), money("0"), u("x")));
        EXPECT_FALSE(writer.addDetail(u("9876543210"), money("-5"), u("x")));
        // The refused details have left no trace in the count or the sum, so the trailer agrees
        // with the two details written.
        EXPECT_EQ(writer.count(), 2);
        EXPECT_EQ(writer.sum(), money("100000000.00"));

        const QList<QByteArray> lines = records(writer.finish());
        ASSERT_EQ(lines.size(), 4);
        for (const QByteArray &line : lines)
            EXPECT_EQ(line.size(), length);
        EXPECT_EQ(lines[0].mid(10, 10), QByteArrayLiteral("1234567890"));
        // The name starts at byte 34 and fills the rest of the record: 94 bytes at length 128, 104
        // at length 138.
        EXPECT_EQ(lines[1].mid(34), Utf8ToAnsi(longName).left(length - 34));
        // The name has seven bytes and the eighth is a blank, so short names are padded on the
        // right.
        EXPECT_EQ(lines[2].mid(34, 8), Utf8ToAnsi(u("ก สมชาย")) + ' ');
        // These forty bytes end with the count and the thirteen-digit sum in satang:
        // 100,000,000.00 becomes 0010000000000, starting at byte 47.
        EXPECT_EQ(lines[3].mid(20, 40), QByteArray(26, '0') + '2' + QByteArrayLiteral("0010000000000"));
    }
}

TEST(PostTrfWriterTest, TheTrailerAddsTheAmountsAsTheDetailsWriteThem)
{
    // Amounts handed over with a third decimal: each detail carries its amount
    // to the satang, and the trailer the sum of those, never the rounded sum.
    PostTrfWriter writer(PostTrfLayout{}, u("1234567890"), u("สพป.ทดสอบ"), dateBE(2568, 3, 5));
    // The details are rounded to 1.01, 1.01 and 100.13, together 102.15. Rounding the exact sum
    // 102.135 would give 102.14, and the trailer would differ from its details by one satang.
    for (const char *amount : {"1.005", "1.005", "100.125"})
        ASSERT_TRUE(writer.addDetail(u("9876543210"), money(amount), u("x")));
    EXPECT_FALSE(writer.addDetail(u("9876543210"), money("0.004"), u("nothing once rounded")));
    EXPECT_EQ(writer.sum(), money("102.15"));
    const QList<QByteArray> lines = records(writer.finish());
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1].mid(21, 10), QByteArrayLiteral("0000000101"));
    EXPECT_EQ(lines[3].mid(21, 10), QByteArrayLiteral("0000010013"));
    EXPECT_EQ(lines[4].mid(47, 13), QByteArrayLiteral("0000000010215"));
}

TEST(PostTrfWriterTest, AnOfficeAccountNotCheckedFirstIsNeverPaddedOrCut)
{
    // These hold five, no, eleven and nine digits. The constructor throws instead of reporting a
    // refusal, so the account has to be checked before a writer is made.
    for (const char *typed : {"12345", "", "12345678901", "123-4-56789"})
        EXPECT_THROW(PostTrfWriter(PostTrfLayout{}, u(typed), u("x"), dateBE(2568, 3, 5)), std::invalid_argument)
            << typed;
}

TEST(PostTrfWriterTest, AnEmptyTransferStillHasItsHeaderAndTrailer)
{
    PostTrfWriter writer(PostTrfLayout{}, u("123-4-56789-0"), u("สพป.ทดสอบ"), dateBE(2568, 3, 5));
    const QList<QByteArray> lines = records(writer.finish());
    // Without details the file is still two records, and the trailer's 000002 agrees with that.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("T000002006"));
}

TEST(KtbCalculationTest, MismatchMessageNamesBothAmounts)
{
    // The amounts appear in the order of the arguments and are filled up to two decimals,
    // 1234567.5 becoming 1,234,567.50.
    EXPECT_EQ(KtbMismatchText(money("42346.17"), money("1234567.5")),
              u("ตรวจสอบยอดรวมไม่ตรงกัน \n42,346.17 และ 1,234,567.50\n"
                "ไม่สามารถเขียนลงแฟ้มข้อมูลได้ โปรดตรวจสอบยอดเงินใหม่"));
    EXPECT_EQ(KtbCountText(1234567), u("1,234,567"));
    EXPECT_EQ(KtbTotalText(money("0")), u("0.00"));
}

} // namespace
