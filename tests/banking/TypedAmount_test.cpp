// Amounts typed into the banking windows, read strictly: what a bank would be
// asked to pay is exactly what the officer typed, or the entry is refused.

#include "banking/TypedAmount.h"

#include "BankTestSupport.h"

#include <gtest/gtest.h>

namespace {

using banktest::money;
using banktest::u;

// An accepted entry has to satisfy three checks: ok() is true, the amount matches, and the problem
// text is empty, so a caller can show that text whenever it isn't empty.
TEST(TypedAmountTest, DigitsAPointAndThousandsCommasAreAmounts)
{
    // "1.500" is accepted though it has three decimals, because the last zero adds nothing to 1.5.
    // Blank or all spaces is an accepted 0 and a leading minus is accepted too, so a caller that
    // must have a positive amount has to check for that itself.
    const struct
    {
        const char *typed;
        const char *amount;
    } cases[] = {
        {"12,345.67", "12345.67"}, {"1,234,567.5", "1234567.5"}, {"1234.5", "1234.5"}, {" 100 ", "100"},
        {"-5.00", "-5"},           {"0.50", "0.5"},             {".5", "0.5"},        {"5.", "5"},
        {"1.500", "1.5"},          {"007", "7"},                {"", "0"},            {"   ", "0"},
        // The sign written in front, as every box reads it.
        {"+5", "5"},
        {"999,999,999,999.99", "999999999999.99"},
        // Thai digits, as every box and every import reads them.
        {"๑๒๓", "123"},            {"๑,๒๓๔.๕๐", "1234.5"},
    };
    for (const auto &c : cases) {
        const TypedAmount read = ReadTypedAmount(u(c.typed));
        EXPECT_TRUE(read.ok()) << c.typed;
        EXPECT_EQ(read.amount, money(c.amount)) << c.typed;
        EXPECT_TRUE(TypedAmountProblemText(read, u("ช่อง"), u(c.typed)).isEmpty()) << c.typed;
    }
}

TEST(TypedAmountTest, AnythingElseIsRefusedAndReadsAsNothing)
{
    // A comma must follow one to three leading digits and have exactly three after it: "1,00" has
    // two, "1,0000" four, and "1234,567" starts with four. "1.005" is well formed but would need a
    // third decimal, so it gets its own problem instead of being rounded.
    const struct
    {
        const char *typed;
        TypedAmountProblem problem;
    } cases[] = {
        {"1e3", TypedAmountProblem::NotAnAmount},        {"1.5E3", TypedAmountProblem::NotAnAmount},
        {"0x10", TypedAmountProblem::NotAnAmount},       {"1,0,0", TypedAmountProblem::NotAnAmount},
        {"1,00", TypedAmountProblem::NotAnAmount},       {"1,0000", TypedAmountProblem::NotAnAmount},
        {",100", TypedAmountProblem::NotAnAmount},       {"1,000,", TypedAmountProblem::NotAnAmount},
        {"1234,567", TypedAmountProblem::NotAnAmount},   {"1.234,5", TypedAmountProblem::NotAnAmount},
        {"1..2", TypedAmountProblem::NotAnAmount},       {"1.2.3", TypedAmountProblem::NotAnAmount},
        {"+-5", TypedAmountProblem::NotAnAmount},        {"--5", TypedAmountProblem::NotAnAmount},
        {"5-", TypedAmountProblem::NotAnAmount},         {"- 5", TypedAmountProblem::NotAnAmount},
        {"1 000", TypedAmountProblem::NotAnAmount},      {"๑,๒๓", TypedAmountProblem::NotAnAmount},
        {"-", TypedAmountProblem::NotAnAmount},          {".", TypedAmountProblem::NotAnAmount},
        {"inf", TypedAmountProblem::NotAnAmount},        {"nan", TypedAmountProblem::NotAnAmount},
        {"12 บาท", TypedAmountProblem::NotAnAmount},
        // Too long for any amount: too large, not "no amount".
        {"1234567890123456", TypedAmountProblem::TooLarge},
        {"1.005", TypedAmountProblem::TooManyDecimals},  {"100.125", TypedAmountProblem::TooManyDecimals},
        {"1,234.567", TypedAmountProblem::TooManyDecimals}, {"0.0001", TypedAmountProblem::TooManyDecimals},
    };
    for (const auto &c : cases) {
        const TypedAmount read = ReadTypedAmount(u(c.typed));
        EXPECT_EQ(read.problem, c.problem) << c.typed;
        // The refused amount is zero, the same as for a blank entry, so the amount alone can't
        // tell the two apart; ok() or the problem must be looked at first.
        EXPECT_TRUE(read.amount.isZero()) << c.typed;
    }
}

TEST(TypedAmountTest, TheRefusalNamesTheCellAndWhatWasTyped)
{
    // The place is passed in whole and opens the message, so the caller decides how the row and
    // box are named.
    const QString where = u("รายการที่ 2 ช่อง \"จำนวนเงิน\"");
    EXPECT_EQ(TypedAmountProblemText(ReadTypedAmount(u("1e3")), where, u("1e3")),
              u("รายการที่ 2 ช่อง \"จำนวนเงิน\" \"1e3\" ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)"));
    // The typed text is handed over a second time because the message quotes it as typed, here
    // "1.005", before the reason.
    EXPECT_EQ(TypedAmountProblemText(ReadTypedAmount(u("1.005")), where, u("1.005")),
              u("รายการที่ 2 ช่อง \"จำนวนเงิน\" \"1.005\" จำนวนเงินต้องมีทศนิยมไม่เกิน 2 ตำแหน่ง"));
}

} // namespace
