// Form 4109 with old and new rates (code 11): the difference claimed, the fund
// contribution it brings by staff type, and the totals of old and new rates.

#include "taxdocs/Form4109RateChange.h"

#include "payrecords/PaySettings.h"
#include "registers/ReportHelpers.h"

#include "ClaimTestSupport.h"

namespace {

using namespace claimtest;

using RateChange = ClaimTest;

// The rate is a percentage held in a Currency, so Currency::baht(5) means 5 %, and the fund is
// that share of the difference: 2,000 at 5 % gives 100. The type here is the bare code, while the
// records of the next test hold the code with its text.
TEST_F(RateChange, TheFundOnTheDifferenceByStaffType)
{
    // KBK 3, KSJ 3, GOVEN 5, GOVEN RATE 15,000, GOVEN 1 Flag on: the defaults.
    const PaySettings settings;
    struct Case
    {
        const char *type;
        int rate;
        Currency difference;
        Currency fund;
        const char *label;
    };
    // The label follows the type code, and an unknown or empty code still gets สะสม. A zero rate
    // yields no amount and an empty label, even for type 1. With the ceiling of 15,000, a
    // difference of 20,000 at 5 % gives 750 rather than 1,000.
    const Case cases[] = {
        {"1", 5, Currency::baht(2000), Currency::baht(100), "กบข."},
        {"3", 3, Currency::baht(1500), Currency::baht(45), "กสจ."},
        {"4", 5, Currency::baht(1000), Currency::baht(50), "สะสม"},
        // Above the ceiling only the ceiling counts.
        {"2", 5, Currency::baht(20000), Currency::baht(750), "สะสม"},
        // 61.70 to whole baht, half up.
        {"2", 5, Currency::baht(1234), Currency::baht(62), "สะสม"},
        {"1", 0, Currency::baht(2000), Currency(), ""},
        {"9", 4, Currency::baht(1000), Currency::baht(40), "สะสม"},
        {"", 4, Currency::baht(1000), Currency::baht(40), "สะสม"},
    };
    for (const Case &c : cases) {
        const RateChangeFund fund = RateChangeFundOf(u(c.type), Currency::baht(c.rate), c.difference, settings);
        EXPECT_EQ(fund.amount, c.fund) << c.type << " " << c.rate;
        EXPECT_EQ(fund.label, u(c.label)) << c.type << " " << c.rate;
    }
    // With kbkFlag on, the two parts are cut before they are added: 37 + 24 = 61. Rounding the sum
    // of 61.70 would give 62, so 1,234 tells the two ways apart.
    PaySettings rounded;
    rounded.kbkFlag = true;
    // 1,234 × 3 % = 37.02 and × 2 % = 24.68, each to whole baht, satang dropped.
    EXPECT_EQ(RateChangeFundOf(u("1"), Currency::baht(5), Currency::baht(1234), rounded).amount, Currency::baht(61));
    // A ceiling of zero means no ceiling, not a fund of zero: the 5 % then applies to the whole
    // 20,000.
    PaySettings noCeiling;
    noCeiling.govenRate = Currency();
    EXPECT_EQ(RateChangeFundOf(u("2"), Currency::baht(5), Currency::baht(20000), noCeiling).amount,
              Currency::baht(1000));
}

TEST_F(RateChange, OneTableOfOldAndNewRates)
{
    // The blank in the name matters: the title and the part before it go on the first line of the
    // row, the rest on the second. The item number in the name lets each row be found by its own
    // text.
    const auto add = [this](int item, const char *type, int savRate, int oldRate, int newRate, Columns more = {}) {
        Columns c{{u("SUR"), u("นาย")},
                  {u("NAME"), u("คน%1 ดี").arg(item)},
                  {u("NOPOSIT"), QString::number(100 + item)},
                  {u("PTYPE"), u(type)},
                  {u("PATH1"), u("คศ.2")},
                  {u("SAVRATE"), Currency::baht(savRate)},
                  {u("OSALARY1"), Currency::baht(oldRate)},
                  {u("SALARY1"), Currency::baht(newRate)}};
        // The extra columns are appended, not merged, so more must not name a column that is
        // already in the list.
        c.insert(c.end(), more.begin(), more.end());
        person(item, c);
    };
    add(1, "1..ข้าราชการ", 5, 25000, 27000);
    add(2, "3..ลูกจ้างประจำ", 3, 18000, 19500);
    add(3, "4..ลูกจ้างชั่วคราว", 5, 9000, 10000);
    // The difference of 20,000 exceeds the ceiling, so the fund is 750, while the rates and the
    // difference themselves are printed and totalled in full.
    add(4, "2..พนักงานราชการ", 5, 10000, 30000);
    add(5, "2..พนักงานราชการ", 5, 20000, 21234);
    add(6, "1..ข้าราชการ", 0, 20000, 21000);
    // A rate that falls by 500 gives a negative fund of 15 at 3 %. Both lower the totals.
    add(7, "1..ข้าราชการ", 3, 20000, 19500);
    // Claimed on another basis: the brackets, and O and N from the claim's rates.
    add(8, "1..ข้าราชการ", 3, 30000, 31000,
        {{u("PATH2"), u("คศ.3")}, {u("OSALARY2"), Currency::baht(40000)}, {u("SALARY2"), Currency::baht(42000)}});
    add(9, "1..ข้าราชการ", 3, 30000, 31000, {{u("BACKTAX"), std::int64_t(1)}});
    // Code 11 does not ask for a month, as the list of prompts below shows. The month in the page
    // heading comes from this date, so it must be set before printing.
    today = EncodeDateBE(2568, 10, 1);
    exportNextPreview(u("form4109-rates"));
    print(11);
    EXPECT_EQ(prompts.asked, std::vector<QString>{u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?")});
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    EXPECT_EQ(textsOn(page, u("ประจำเดือน    ตุลาคม    2568")), 1);
    const QStringList headings = lineStarting(page, u("เลขที่"));
    EXPECT_EQ(headings, (QStringList{u("เลขที่"), u("ชื่อ - นามสกุล"), u("ตำแหน่ง"), u("ระดับ"), u("อัตราเก่า"),
                                     u("อัตราใหม่"), u("เบิกเพิ่ม"), u("หมายเหตุ")}));

    EXPECT_EQ(lineStarting(page, u("นายคน1")),
              (QStringList{u("101"), u("นายคน1"), u("คศ.2"), u("25,000.00"), u("27,000.00"), u("2,000.00"), u("กบข. 100.00")}));
    // No level for permanent and temporary employees.
    EXPECT_EQ(lineStarting(page, u("นายคน2")),
              (QStringList{u("102"), u("นายคน2"), u("18,000.00"), u("19,500.00"), u("1,500.00"), u("กสจ. 45.00")}));
    EXPECT_EQ(lineStarting(page, u("นายคน3")).last(), u("สะสม 50.00"));
    EXPECT_EQ(lineStarting(page, u("นายคน4")).last(), u("สะสม 750.00"));
    EXPECT_EQ(lineStarting(page, u("นายคน5")).last(), u("สะสม 62.00"));
    EXPECT_EQ(lineStarting(page, u("นายคน6")).last(), u("1,000.00")) << "no remark without a fund rate";
    // Negative amounts are printed in brackets, in the difference as well as in the remark.
    EXPECT_EQ(lineStarting(page, u("นายคน7")),
              (QStringList{u("107"), u("นายคน7"), u("คศ.2"), u("20,000.00"), u("19,500.00"), u("(500.00)"), u("กบข. (15.00)")}));
    // The first line keeps the plain rates of 30,000 and 31,000, but the difference is taken from
    // the claim's rates: 42,000 - 40,000 = 2,000, and 3 % of that is 60.
    EXPECT_EQ(lineStarting(page, u("นายคน8")),
              (QStringList{u("108"), u("นายคน8"), u("คศ.2"), u("30,000.00"), u("31,000.00"), u("2,000.00"), u("กบข. 60.00")}));
    EXPECT_EQ(lineStarting(page, u("     ดี")).size(), 1) << "a second line without claim basis";
    // The record with BACKTAX set to 1 gets no row, and the sums below leave it out too.
    EXPECT_EQ(textStarting(page, u("นายคน9")), nullptr);
    EXPECT_EQ(textsOn(page, u("(คศ.3)")), 1);
    EXPECT_EQ(lineOf(page, textOp(page, u("(คศ.3)"))),
              (QStringList{u("     ดี"), u("(คศ.3)"), u("(40,000.00)"), u("(42,000.00)")}));

    // O and N take the claim's rates where there are any.
    const Currency oldRates = Currency::baht(25000 + 18000 + 9000 + 10000 + 20000 + 20000 + 20000 + 40000);
    // The old rates add up to 162,000 and the new ones to 190,234, a difference of 28,234. The
    // funds are 100 + 45 + 50 + 750 + 62 + 0 - 15 + 60 = 1,052.
    const Currency newRates = Currency::baht(27000 + 19500 + 10000 + 30000 + 21234 + 21000 + 19500 + 42000);
    EXPECT_EQ(lineStarting(page, u("รวมทั้งสิ้น ")),
              (QStringList{u("รวมทั้งสิ้น 8 ราย    เป็นเงิน"), ReportMoney(oldRates), ReportMoney(newRates),
                           ReportMoney(newRates - oldRates), u("1,052.00")}));
    EXPECT_NE(textOp(page, u("ลงชื่อ") + QString(81, QLatin1Char('.')) + u("ผู้เบิก")), nullptr);
    // The closing line is in regular type.
    EXPECT_FALSE(textStarting(page, u("รวมทั้งสิ้น "))->font.bold());
}

// No SAVRATE is given, so there is no fund to total and the carried line has four cells instead of
// five.
TEST_F(RateChange, TotalsAreCarriedInRegularType)
{
    for (int i = 1; i <= 25; ++i)
        person(i, {{u("NAME"), u("คน%1 ดี").arg(i)}, {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")},
                   {u("OSALARY1"), Currency::baht(9000)}, {u("SALARY1"), Currency::baht(9500)}});
    print(11);
    ASSERT_EQ(pages().size(), 2u);
    const QStringList carry = lineStarting(pages()[0], u("ยกไป "));
    // The next line indexes the list, so a wrong size has to end the test here.
    ASSERT_EQ(carry.size(), 4);
    // The number of rows that fit on a page is read from the carried line itself, as its second
    // word, so the test does not depend on the exact row height.
    const int count = carry[0].section(QLatin1Char(' '), 1, 1).toInt();
    // toInt gives 0 for text that is not a number, so this bound also catches a line that was
    // split in the wrong place.
    EXPECT_GT(count, 10);
    EXPECT_EQ(carry, (QStringList{u("ยกไป %1 ราย    เป็นเงิน").arg(count), ReportMoney(Currency::baht(9000) * count),
                                  ReportMoney(Currency::baht(9500) * count), ReportMoney(Currency::baht(500) * count)}));
    EXPECT_FALSE(textStarting(pages()[0], u("ยกไป "))->font.bold());
    // The closing line counts the rows of both pages, not just those of the last one.
    EXPECT_EQ(lineStarting(pages()[1], u("รวมทั้งสิ้น "))[0], u("รวมทั้งสิ้น 25 ราย    เป็นเงิน"));
}

} // namespace
