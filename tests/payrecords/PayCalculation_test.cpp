/*
 * Checks the pay arithmetic of one person without a database: a PersonPay and a PaySettings go in,
 * and the fund contribution, expense columns, totals and status texts that come out are compared
 * with amounts worked by hand. The tests start from the shared civil servant or from a bare person
 * of type, salary and rate, change a few fields and calculate again. Table-driven cases build or
 * overwrite their input on each pass, so one case does not depend on another. The last test alone
 * writes to global settings, and it puts them back before it checks the snapshot.
 */
#include "payrecords/PayCalculation.h"

#include "PayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using paytest::money;
using paytest::person;
using paytest::u;

// GoogleTest finds this overload by argument-dependent lookup in the namespace of QString, the
// global one, so it has to stay outside the anonymous namespace below. It lets a failed comparison
// show Thai text in readable form.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

TEST(PersonFigures, WorkedExampleOfACivilServant)
{
    const PersonFigures f = CalculatePerson(paytest::civilServant(), paytest::exampleSettings());
    EXPECT_EQ(f.fullName, u("นายสมชาย ใจดี"));
    EXPECT_EQ(f.salary, money("25000"));
    // The rate of 5 is split at the standard 3: 25000 × 3 % = 750 and 25000 × 2 % = 500.
    EXPECT_EQ(f.fund, (FundParts{money("750"), money("500"), money("1250")}));
    EXPECT_EQ(f.kbkCalc, u("[750.00 + 500.00]"));
    EXPECT_EQ(f.cpk, money("100"));
    EXPECT_EQ(f.cps, money("100"));
    EXPECT_EQ(f.ckny, money("20"));
    EXPECT_EQ(f.salAdd, money("1000"));
    // Salary 25000, other incomes 3500 and back pay 1000.
    EXPECT_EQ(f.total1, money("29500"));
    // 350 + 1250 + 100 + 100 + 20 + 1200 + 800; the net below is 29500 − 3820 = 25680.
    EXPECT_EQ(f.total2, money("3820"));
    EXPECT_EQ(f.total3, money("25680"));
    EXPECT_FALSE(f.salAfter);
    // Salary plus the one flagged income of 1500. 30 % of it, 7950, has to remain, so 25680 − 7950
    // = 17730 can be transferred.
    EXPECT_EQ(f.disSalary, money("26500"));
    EXPECT_EQ(f.disPercent, money("7950"));
    EXPECT_EQ(f.disTransfer, money("17730"));
    EXPECT_EQ(f.disText, u("โอนสูงกว่า"));
    EXPECT_TRUE(f.taxScript.isEmpty());
    EXPECT_EQ(f.flags, u("เบิกจ่ายตามปกติ"));
}

struct ContributionCase
{
    const char *label;
    const char *type;
    const char *salary;
    const char *rate;
    // Changes person and settings after both are built from the fields above, so a case states
    // only how it departs from the defaults.
    std::function<void(PersonPay &, PaySettings &)> adjust;
    const char *part1, *part2, *total;
};

// A callable that does nothing, used instead of an empty std::function, which would throw when
// called.
const auto none = [](PersonPay &, PaySettings &) {};

TEST(PersonContribution, ByStaffTypeAndSettings)
{
    // The last three strings are the standard part, the extra part and the total. The total need
    // not be the plain sum: for type 2 with 12345 at 5 the part stays 617.25 while the total is
    // rounded to 617. The type 2 ceiling shows in 20000 at 5 giving 750, which is 5 % of 15000,
    // and the minimum in 1000 at 5 giving 83 instead of 50.
    const ContributionCase cases[] = {
        {"type 1 above the standard rate", "1..ข้าราชการ", "20000", "5", none, "600", "400", "1000"},
        {"type 1 below the standard rate", "1..ข้าราชการ", "20000", "2", none, "400", "0", "400"},
        {"type 1 whole baht drops satang", "1", "15123", "3",
         [](PersonPay &, PaySettings &s) { s.kbkFlag = true; }, "453", "0", "453"},
        {"type 1 whole baht, each part", "1", "15123", "5",
         [](PersonPay &, PaySettings &s) { s.kbkFlag = true; }, "453", "302", "755"},
        {"one place at a time: 453.6945", "1", "15123.15", "3", none, "453.70", "0", "453.70"},
        {"claimed salary wins", "1", "18000", "3",
         [](PersonPay &p, PaySettings &) { p.salary2 = money("20000"); }, "600", "0", "600"},
        {"type 2 capped base", "2..พนักงานราชการ", "20000", "5", none, "750", "0", "750"},
        {"type 2 extra part, sum half up", "2", "12350", "6", none, "617.50", "123.50", "741"},
        {"type 2 raised to the minimum", "2", "1000", "5", none, "83", "0", "83"},
        {"type 2 without salary pays nothing", "2", "0", "5", none, "0", "0", "0"},
        {"type 2 .25 rounds down", "2", "12345", "5", none, "617.25", "0", "617"},
        {"type 2 .50 rounds up", "2", "12350", "5", none, "617.50", "0", "618"},
        {"type 2 without whole-baht rounding", "2", "12345", "5",
         [](PersonPay &, PaySettings &s) { s.goven1Flag = false; }, "617.25", "0", "617.25"},
        {"type 2 without a ceiling", "2", "20000", "5",
         [](PersonPay &, PaySettings &s) { s.govenRate = Currency(); }, "1000", "0", "1000"},
        {"type 2 without a minimum", "2", "1000", "5",
         [](PersonPay &, PaySettings &s) { s.govenLow = Currency(); }, "50", "0", "50"},
        {"type 2 flagged incomes join the base", "2", "10000", "5",
         [](PersonPay &p, PaySettings &s) {
             // Both the switch and the flag of the column are needed. Column 3 has no flag, so its
             // 500 stays out: (10000 + 2000) × 5 % = 600, where counting it would give 625.
             s.goven2Flag = true;
             s.taxReserve[2] = true;
             p.rec[2] = money("2000");
             p.rec[3] = money("500");
         },
         "600", "0", "600"},
        {"type 2 flagged incomes alone owe no minimum", "2", "0", "5",
         [](PersonPay &p, PaySettings &s) {
             // 5 % of the flagged 1000 would be 50, below the minimum of 83, yet a salary of zero
             // yields zero for both parts and the total.
             s.goven2Flag = true;
             s.taxReserve[2] = true;
             p.rec[2] = money("1000");
         },
         "0", "0", "0"},
        {"type 2 rate 0 pays nothing, minimum or not", "2", "1000", "0", none, "0", "0", "0"},
        {"type 4, employees by the GOVEN rule", "4..ลูกจ้างชั่วคราว", "20000", "5", none, "750", "0", "750"},
        {"type 4, employees by the KSJ rule", "4", "20000", "5",
         [](PersonPay &, PaySettings &s) { s.employee = false; }, "600", "400", "1000"},
        {"type 3 whole baht", "3..ลูกจ้างประจำ", "15123", "3",
         [](PersonPay &, PaySettings &s) { s.ksjFlag = true; }, "453", "0", "453"},
        {"type 3 at its own standard rate", "3", "10000", "5",
         [](PersonPay &, PaySettings &s) { s.ksj = money("4"); }, "400", "100", "500"},
        {"no type: the rate is the standard", "", "10000", "4.5", none, "450", "0", "450"},
        {"unknown type", "7..อื่น ๆ", "10000", "4", none, "400", "0", "400"},
        {"CalcAuto: the rate is the amount", "1", "20000", "750",
         [](PersonPay &, PaySettings &s) { s.calcAuto = true; }, "750", "0", "750"},
        {"CalcAuto for type 2 skips the minimum", "2", "20000", "50",
         [](PersonPay &, PaySettings &s) { s.calcAuto = true; }, "50", "0", "50"},
    };
    for (const ContributionCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh objects on each pass keep the adjustment of one case from leaking into the next.
        PersonPay p = person(c.type, c.salary, c.rate);
        PaySettings s;
        c.adjust(p, s);
        EXPECT_EQ(PersonContribution(p, s), (FundParts{money(c.part1), money(c.part2), money(c.total)}));
        // Expense column 2 must agree with the contribution total, since the deductions total is
        // summed from the columns.
        EXPECT_EQ(ExpenseAmount(p, s, 2), money(c.total));
    }
}

TEST(PersonFigures, ContributionTextLeavesAnEmptyExtraPart)
{
    const PersonFigures f = CalculatePerson(person("1", "20000", "2"), PaySettings{});
    // A zero part is written as nothing, not as 0.00, while the brackets and the plus sign remain.
    EXPECT_EQ(f.kbkCalc, u("[400.00 + ]"));
    EXPECT_EQ(CalculatePerson(person("1", "20000", "0"), PaySettings{}).kbkCalc, u("[ + ]"));
}

TEST(FundContributionRule, PartsRoundedAndOptionallyToBaht)
{
    // Each part is rounded before they are added. 12350 at 5 + 1 therefore gives 618 + 124 = 742,
    // while PersonContribution rounds only the sum for type 2 and gets 741 from the same figures.
    struct Case
    {
        bool toBaht, addHalf;
        const char *salary, *rate, *extra, *expected;
    } const cases[] = {
        {false, false, "15123.15", "3", "0", "453.70"},
        {false, false, "1234.15", "3", "0", "37.03"},      // 37.0245 rounds up one place at a time
        {false, false, "20000", "5", "0", "1000"},         // the rate is used whole, not split
        {false, false, "20000", "3", "-1", "600"},         // an extra rate below 0 is none
        {true, false, "15123", "3", "2", "755"},           // 453.69 → 453, 302.46 → 302
        {true, true, "12350", "5", "1", "742"},            // 617.50 → 618, 123.50 → 124
        {true, true, "12345", "5", "0", "617"},            // 617.25 → 617
        {false, true, "12345", "5", "0", "617.25"},        // AddHalf alone does nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.salary) + " at " + c.rate + " + " + c.extra);
        EXPECT_EQ(FundContribution(c.toBaht, c.addHalf, money(c.salary), money(c.rate), money(c.extra)),
                  money(c.expected));
    }
}

TEST(PersonFigures, ExpenseColumns)
{
    PersonPay p = paytest::civilServant();
    // Columns 8 to 34 each get their own number as amount, so a column read from the wrong index
    // shows up as a wrong value.
    for (int n = 8; n <= 34; ++n)
        p.pay[n] = Currency::baht(n);
    const PaySettings s = paytest::exampleSettings();
    EXPECT_EQ(ExpenseAmount(p, s, 0), Currency());
    EXPECT_EQ(ExpenseAmount(p, s, 1), money("350"));
    EXPECT_EQ(ExpenseAmount(p, s, 2), money("1250"));
    EXPECT_EQ(ExpenseAmount(p, s, 3), money("100"));
    EXPECT_EQ(ExpenseAmount(p, s, 4), money("100"));
    EXPECT_EQ(ExpenseAmount(p, s, 5), money("20"));
    EXPECT_EQ(ExpenseAmount(p, s, 6), money("1200"));
    EXPECT_EQ(ExpenseAmount(p, s, 7), money("800"));
    EXPECT_EQ(ExpenseAmount(p, s, 34), money("34"));
    // Numbers outside 1 to 34 yield zero instead of reading past the array, as 0 does above.
    EXPECT_EQ(ExpenseAmount(p, s, 35), Currency());
    EXPECT_EQ(ExpenseAmount(p, s, -1), Currency());

    // The deductions total is the sum of the 34 columns.
    Currency sum;
    for (int n = 1; n <= 34; ++n)
        sum += ExpenseAmount(p, s, n);
    EXPECT_EQ(CalculatePerson(p, s).total2, sum);
}

TEST(PersonFigures, FlaggedIncomesAndTheMinimumTransfer)
{
    PersonPay p = person("1", "10000", "0");
    // Column n holds n × 100, so each sum tells which columns went into it: 300 + 1000 + 1100 =
    // 2400 for the three flagged ones.
    for (int n = 2; n <= 11; ++n)
        p.rec[n] = Currency::baht(n * 100);
    PaySettings s;
    s.taxReserve[3] = true;
    s.taxReserve[10] = true;
    s.taxReserve[11] = true;
    // Column 11 counts in A5 when flagged, never in the minimum-transfer base.
    EXPECT_EQ(FlaggedIncome(p, s), money("2400"));
    // 10000 + 300 + 1000, without the 1100 of column 11.
    EXPECT_EQ(CalculatePerson(p, s).disSalary, money("11300"));

    struct Case
    {
        const char *pay6;
        const char *text;
        const char *transfer;
    } const cases[] = {
        {"0", "โอนสูงกว่า", "7000"},
        {"7000", "โอนพอดี", "0"},
        {"7000.01", "โอนต่ำกว่า", "-0.01"},
    };
    // 30 % of 10,000 must remain out of a net of 10,000 − PAY6.
    PersonPay plain = person("1", "10000", "0");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pay6);
        plain.pay[6] = money(c.pay6);
        const PersonFigures f = CalculatePerson(plain, PaySettings{});
        EXPECT_EQ(f.disPercent, money("3000"));
        EXPECT_EQ(f.disTransfer, money(c.transfer));
        EXPECT_EQ(f.disText, u(c.text));
    }
}

// The digits are rounded from the right: 453.6945 becomes 453.695 and then 453.70, where a single
// rounding to two places would stop at 453.69.
TEST(PersonFigures, PercentOfTheMinimumTransferRoundsOnePlaceAtATime)
{
    PaySettings s;
    s.discountRate = money("3");
    // 15,123.15 × 3 % = 453.6945: 453.70, not 453.69.
    EXPECT_EQ(CalculatePerson(person("1", "15123.15", "0"), s).disPercent, money("453.70"));
}

TEST(PersonFigures, FirstHalfSalaryYearTotalsAndStatusTexts)
{
    PersonPay p = paytest::civilServant();
    // Without an amount in income column 11 the optional stays empty, which differs from a
    // remainder of zero.
    EXPECT_FALSE(CalculatePerson(p, paytest::exampleSettings()).salAfter);
    p.rec[11] = money("12000");
    for (int m = 1; m <= 12; ++m) {
        // Row 1 sums to 12 × 25000 = 300000 and row 3 to 1 + 2 + … + 12 = 78. Row 4 keeps the
        // single 1000 that the example person brings along.
        p.A(1, m) = money("25000");
        p.A(3, m) = Currency::baht(m);
    }
    p.backTax = 1;
    p.fStatus = 1;
    const PersonFigures f = CalculatePerson(p, paytest::exampleSettings());
    // The first-half salary is no income of the month; it is paid out of the net.
    EXPECT_EQ(f.total1, money("29500"));
    ASSERT_TRUE(f.salAfter);
    // 25680 − 12000.
    EXPECT_EQ(*f.salAfter, money("13680"));
    EXPECT_EQ(f.yearTotal[1], money("300000"));
    EXPECT_EQ(f.yearTotal[2], Currency());
    EXPECT_EQ(f.yearTotal[3], money("78"));
    EXPECT_EQ(f.yearTotal[4], money("1000"));
    EXPECT_EQ(f.taxScript, u("สำรองไว้รับรองภาษี"));
    EXPECT_EQ(f.flags, u("งดเบิกจ่าย"));
    // Status 1 and status 2 give the same text.
    p.fStatus = 2;
    EXPECT_EQ(CalculatePerson(p, paytest::exampleSettings()).flags, u("งดเบิกจ่าย"));
}

TEST(PersonFigures, BackPayOfTheWorkingMonthOnly)
{
    PersonPay p = paytest::civilServant();
    // The example person also has 1000 of back pay in another month. Only the 700 of month 6 may
    // count once payMonth is 6: 25000 + 3500 + 700 = 29200.
    p.A(4, 6) = money("700");
    PaySettings s = paytest::exampleSettings();
    s.payMonth = 6;
    const PersonFigures f = CalculatePerson(p, s);
    EXPECT_EQ(f.salAdd, money("700"));
    EXPECT_EQ(f.total1, money("29200"));
}

TEST(PaySettingsSnapshot, TakesTheGlobalsAndNeverFlagsTheFirstHalfSalary)
{
    // The globals are shared by the whole test process, so they are saved here and restored right
    // after the snapshot is taken. The checks then also show that the snapshot is a copy that no
    // longer follows the globals.
    const bool saved11 = IncomeColumns[11].TaxReserve;
    const bool saved4 = IncomeColumns[4].TaxReserve;
    const Currency savedCpk = CfgCPK;
    IncomeColumns[11].TaxReserve = true;
    IncomeColumns[4].TaxReserve = true;
    CfgCPK = money("120");
    const PaySettings s = PaySettings::FromGlobals(9);
    IncomeColumns[11].TaxReserve = saved11;
    IncomeColumns[4].TaxReserve = saved4;
    CfgCPK = savedCpk;
    EXPECT_EQ(s.payMonth, 9);
    EXPECT_EQ(s.cpk, money("120"));
    EXPECT_TRUE(s.taxReserve[4]);
    // The flag was set in the globals, but the snapshot drops it for column 11.
    EXPECT_FALSE(s.taxReserve[11]);
}

} // namespace
