// What the back-pay list sends on, read back as database rows: the salary
// cards, the current rates and the month's pay records (arrears).

#include "CardTestSupport.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "payrecords/Arrears.h"
#include "payrecords/BackPayCards.h"

#include <gtest/gtest.h>

using namespace cardtest;

namespace {

// Inserts persons and back-pay entries, runs one of the posting functions on the connection and
// reads the changed rows back. Posting to the cards turns each entry that has a citizen ID into a
// TB_C1CARD row, spreads its months over a TB_C2CARD year row and sets FLAGS on the entry. Writing
// the new rates changes the salary columns of TB_SALARY, and the arrears tests derived from this
// fixture post into that table's month columns. The failure tests use database triggers to stop a
// run midway and expect no trace of it.
class BackPayPostTest : public CardDbTest
{
protected:
    std::int64_t person(const char *pid, Columns columns)
    {
        columns.push_back({"PID", u(pid)});
        columns.push_back({"PTYPE", u("1..ข้าราชการ")});
        return insert("TB_SALARY", columns);
    }

    // Gives an unposted entry with a fund rate of zero unless the test says otherwise through the
    // last argument.
    std::int64_t entry(std::int64_t salId, const char *pid, const char *oldRate, const char *newRate, const char *start,
                       const char *end, Columns more = {})
    {
        Columns c{{"SAL_ID", salId},           {"PID", u(pid)},          {"FULLNAME", QStringLiteral("คน %1").arg(QLatin1String(pid))},
                  {"O_RATE", money(oldRate)},   {"N_RATE", money(newRate)}, {"ST_DATE", u(start)},
                  {"ED_DATE", u(end)},          {"C_ORDER", u("7/2567")},   {"C_DATE", u("25670401")},
                  {"COMMENT", u("1")},          {"FLAGS", std::int64_t{0}}, {"POSIT", u("นักวิชาการ")},
                  {"N_PATH", u("ชพ")},          {"KBKRATE", money("0")}};
        for (const auto &column : more) {
            // A given column replaces the default of the same name, so that the insert does not
            // name a column twice. QLatin1String makes this a comparison of the text, not of
            // pointers.
            std::erase_if(c, [&column](const auto &given) { return QLatin1String(given.first) == QLatin1String(column.first); });
            c.push_back(column);
        }
        return insert("TB_BACKPAY", c);
    }

    // The tests take an ID of 0 to mean that there is no such row.
    std::int64_t backRow(const char *pid, const char *year)
    {
        return idWhere("TB_C2CARD", u("PID = ? and CYEAR = ? and CTYPE = 1"), {u(pid), u(year)});
    }

    QString salary(std::int64_t id, const char *column) { return at("TB_SALARY", id, column); }
};

TEST_F(BackPayPostTest, MonthsOfThePeriodOnTheBackOfTheCard)
{
    const std::int64_t p = person("1", {{"SALARY1", money("21000")}});
    // The entries are posted in this order, and the order decides the outcome: this one writes a
    // part of March, which the next one replaces with the full 1,000.
    entry(p, "1", "20000", "21000", "25670316", "25670331");
    entry(p, "1", "20000", "21000", "25661001", "25670331");
    entry(p, "1", "20000", "21000", "25661115", "25670210");
    // The year row follows the start of the period. August 2566 lies in fiscal year 2566, so
    // October and November go into that row as well, although fiscal year 2567 begins in October.
    // RATE11 of the 2567 row therefore keeps the 533.33 of the entry before.
    entry(p, "1", "20000", "21000", "25660801", "25661130");
    // Without a citizen ID there is no card to write to, so this entry is missing from the posted
    // count and yet gets marked.
    entry(p, "", "20000", "21000", "25660801", "25661130");
    const BackPayCardResult result = PostBackPayToCards(conn());
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_EQ(result.posted, 4);

    // One year row per person and fiscal year: the later entries of 2567
    // overwrite the months they name.
    const std::int64_t y2567 = backRow("1", "2567");
    ASSERT_NE(y2567, 0);
    EXPECT_EQ(rows("TB_C2CARD", u("PID = '1' and CYEAR = '2567'")), 1);
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE11"), u("533.33")); // 16 × 1000 / 30
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE12"), u("1000.00"));
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE1"), u("1000.00"));
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE2"), u("344.83")); // 10 × 1000 / 29
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE10"), u("1000.00"));
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE3"), u("1000.00"));
    // No entry reaches April, and a month outside the periods stays null instead of becoming zero.
    EXPECT_EQ(at("TB_C2CARD", y2567, "RATE4"), u(""));
    EXPECT_EQ(at("TB_C2CARD", y2567, "CARDTYPE"), u("1"));

    const std::int64_t y2566 = backRow("1", "2566");
    ASSERT_NE(y2566, 0);
    for (const char *month : {"RATE8", "RATE9", "RATE10", "RATE11"})
        EXPECT_EQ(at("TB_C2CARD", y2566, month), u("1000.00")) << month;
    EXPECT_EQ(at("TB_C2CARD", y2566, "RATE12"), u(""));

    // The front gets a row per posted entry, unlike the back, where entries of the same year share
    // one.
    EXPECT_EQ(rows("TB_C1CARD"), 4);
    const std::int64_t front = idWhere("TB_C1CARD", u("SAL_ID = ?"), {p});
    EXPECT_TRUE(at("TB_C1CARD", front, "COMMENT").startsWith(u("เบิก เพิ่ม")));
    EXPECT_EQ(at("TB_C1CARD", front, "FLAGS"), u("1"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDTYPE"), u("1"));
    EXPECT_EQ(at("TB_C1CARD", front, "RATE1"), u("21000.00"));
    // Every entry is marked posted, the one without a citizen ID included.
    EXPECT_EQ(rows("TB_BACKPAY", u("FLAGS = 1")), 5);
    // Posting again writes nothing more.
    EXPECT_EQ(PostBackPayToCards(conn()).posted, 0);
    EXPECT_EQ(rows("TB_C1CARD"), 4);
}

TEST_F(BackPayPostTest, SingleMonthShareOfSixteenDays)
{
    const std::int64_t p = person("1", {});
    entry(p, "1", "20000", "21000", "25670316", "25670331");
    PostBackPayToCards(conn());
    // 16 of the 31 days of March: 16 × 1000 / 31 = 516.13.
    EXPECT_EQ(at("TB_C2CARD", backRow("1", "2567"), "RATE3"), u("516.13"));
}

TEST_F(BackPayPostTest, PeriodsTheCardCannotHoldWriteNothing)
{
    const std::int64_t p = person("1", {});
    // This period is valid and would post by itself. It stays unwritten and unmarked because the
    // two below are refused, so one bad entry holds back the whole run.
    entry(p, "1", "20000", "21000", "25670316", "25670331");
    // The end lies before the start.
    entry(p, "1", "20000", "21000", "25670320", "25670310");
    // January 2566 to January 2567 is thirteen months, one more than the twelve month columns of a
    // year row.
    entry(p, "1", "20000", "21000", "25660101", "25670131");
    const BackPayCardResult result = PostBackPayToCards(conn());
    EXPECT_EQ(result.posted, 0);
    ASSERT_EQ(result.refused.size(), 4); // two heading lines and the two entries
    // The refused entries follow the headings, starting with citizen ID and name.
    EXPECT_TRUE(result.refused.at(2).startsWith(u("1|คน 1|")));
    EXPECT_EQ(rows("TB_C1CARD"), 0);
    EXPECT_EQ(rows("TB_C2CARD"), 0);
    EXPECT_EQ(rows("TB_BACKPAY", u("FLAGS = 1")), 0);
}

TEST_F(BackPayPostTest, AFailureOnTheThirdEntryLeavesNoCardRowAndNoMark)
{
    const std::int64_t p = person("1", {});
    entry(p, "1", "20000", "21000", "25670101", "25670131");
    entry(p, "1", "20000", "21000", "25670201", "25670228");
    entry(p, "1", "20000", "21000", "25670301", "25670331");
    // The exception has to exist before the trigger that raises it can be created. Two fronts are
    // accepted and the third fails, so there are finished rows to roll back.
    conn().execute(u("create exception E_THIRD 'third front'"));
    conn().execute(u("create trigger T_THIRD for TB_C1CARD before insert as begin "
                     "if ((select count(*) from TB_C1CARD) >= 2) then exception E_THIRD; end"));
    EXPECT_ANY_THROW(PostBackPayToCards(conn()));
    EXPECT_EQ(rows("TB_C1CARD"), 0);
    EXPECT_EQ(rows("TB_C2CARD"), 0);
    EXPECT_EQ(rows("TB_BACKPAY", u("FLAGS = 1")), 0);
}

TEST_F(BackPayPostTest, NewRatesHighestOrEvery)
{
    const std::int64_t a = person("1", {{"PATH1", u("ชก")}, {"SALARY1", money("30000")}});
    // The second salary is filled and is the basis for this person's claims, so 24,000 is compared
    // with 25,000 and not with 20,000.
    const std::int64_t b = person("2", {{"PATH1", u("ชก")}, {"SALARY1", money("20000")}, {"PATH2", u("x")},
                                        {"SALARY2", money("25000")}});
    entry(a, "1", "30000", "32000", "25670101", "25670131", {{"N_PATH", u("ชพ")}});
    // Being marked as posted does not exclude an entry here: the run over every entry below counts
    // all three.
    entry(a, "1", "30000", "31000", "25670101", "25670131", {{"N_PATH", u("ชก2")}, {"FLAGS", std::int64_t{1}}});
    entry(b, "2", "20000", "24000", "25670101", "25670131", {{"N_PATH", u("ต่ำ")}});

    // One entry per person is considered. The count of 2 includes person 2, whose salary is then
    // left as it was.
    EXPECT_EQ(WriteNewRates(conn(), true), 2);
    EXPECT_EQ(salary(a, "SALARY1"), u("32000.00"));
    EXPECT_EQ(salary(a, "PATH1"), u("ชพ"));
    // Below the claim-basis salary: left alone.
    EXPECT_EQ(salary(b, "SALARY1"), u("20000.00"));
    EXPECT_EQ(salary(b, "SALARY2"), u("25000.00"));

    // In this mode the comparison with the present salary is dropped, so person 2 goes down to
    // 24,000. Person 1 still ends at 32,000 although the 31,000 entry was inserted later.
    EXPECT_EQ(WriteNewRates(conn(), false), 3);
    EXPECT_EQ(salary(a, "SALARY1"), u("32000.00"));
    EXPECT_EQ(salary(b, "SALARY1"), u("24000.00"));
    // The second pair is emptied along with the write; a remaining 25,000 would still count as the
    // basis for claims.
    EXPECT_EQ(salary(b, "SALARY2"), u("0.00"));
    EXPECT_EQ(salary(b, "PATH2"), u(""));
}

// Runs PostArrears, which adds up what each citizen ID is owed and puts it into the payroll
// columns of TB_SALARY. A column name ends in the two-digit month: for month 5 the back pay goes
// to A405 and the tax to A205, while the fund goes to A304, one month earlier. The month being
// posted and the working month are separate options, and the present tax and the month's salary
// column are touched when the two agree.
class ArrearsTest : public BackPayPostTest
{
protected:
    // Posts without tax and sends the fund deduction to PAY20. The switches not set here keep the
    // defaults of ArrearsOptions.
    ArrearsOptions options(int month, int workingMonth)
    {
        ArrearsOptions o;
        o.month = month;
        o.workingMonth = workingMonth;
        o.expenseColumn = 20;
        o.deductTax = false;
        return o;
    }
    int post(const ArrearsOptions &o) { return PostArrears(conn(), module->Config(), o); }
    // Gives an empty text when the setting has not been written yet.
    QString reserv() { return module->Config().ReadString(u("System"), u("Tax Reserv"), u("")); }
};

TEST_F(ArrearsTest, BackPayAddsToTheMonthColumn)
{
    const std::int64_t p = person("1", {{"A405", money("500")}});
    const std::int64_t other = person("2", {{"A405", money("300")}});
    // January gives 8,000 and February 2,000, added to the 500 already there. February counts as a
    // whole month here although the period ends on the 28th and the month has 29 days.
    entry(p, "1", "20000", "28000", "25670101", "25670131");
    entry(p, "1", "20000", "22000", "25670201", "25670228");
    // Counts persons, not entries: two entries of one citizen ID make 1.
    EXPECT_EQ(post(options(5, 5)), 1);
    EXPECT_EQ(salary(p, "A405"), u("10500.00"));
    // The posted month is remembered in the configuration and in the global variable, and the two
    // have to agree.
    EXPECT_EQ(reserv(), u("5"));
    EXPECT_EQ(CfgTaxReserv, 5);

    // Without clearing, this second run would add another 10,000. Clearing empties the column for
    // person 2 as well, who has no entry at all.
    ArrearsOptions clear = options(5, 5);
    clear.clearFirst = true;
    post(clear);
    EXPECT_EQ(salary(p, "A405"), u("10000.00"));
    EXPECT_EQ(salary(other, "A405"), u("0.00"));
}

TEST_F(ArrearsTest, TaxAtTheFixedRateAndItsReserve)
{
    const std::int64_t p = person("1", {{"PAY1", money("500")}});
    // 1,234.56 over one month.
    entry(p, "1", "0", "1234.56", "25670501", "25670531");
    ArrearsOptions o = options(5, 5);
    o.deductTax = true;
    o.fixedRate = true;
    o.taxRate = money("10");
    post(o);
    // 10 % of 1,234.56 is 123.46 after rounding, and it is added to the 500 already in PAY1. The
    // reserve holds the 500 from before the posting.
    EXPECT_EQ(salary(p, "PAY1"), u("623.46"));
    EXPECT_EQ(salary(p, "TAXRESERV"), u("500.00"));
    EXPECT_EQ(salary(p, "FLAGS"), u("1"));
    EXPECT_EQ(salary(p, "A205"), u("623.46"));

    // A second posting in the month keeps the month's normal tax in reserve.
    post(o);
    // Another 123.46 is added, but the reserve must not move up to 623.46, or the normal tax of
    // the month would be lost.
    EXPECT_EQ(salary(p, "PAY1"), u("746.92"));
    EXPECT_EQ(salary(p, "TAXRESERV"), u("500.00"));
}

TEST_F(ArrearsTest, AnotherMonthLeavesTaxAndSalaryOfTheMonthAlone)
{
    const std::int64_t p = person("1", {{"PAY1", money("500")}, {"SALARY1", money("20000")}, {"A304", money("100")}});
    entry(p, "1", "20000", "21000", "25670501", "25670531", {{"KBKRATE", money("3")}});
    // May is posted while June is the working month. Tax is requested and must still be left out,
    // since PAY1 belongs to the working month.
    ArrearsOptions o = options(5, 6);
    o.deductTax = true;
    o.fixedRate = true;
    o.raiseSalary = true;
    post(o);
    EXPECT_EQ(salary(p, "PAY1"), u("500.00"));
    EXPECT_EQ(salary(p, "TAXRESERV"), u(""));
    EXPECT_EQ(salary(p, "FLAGS"), u(""));
    EXPECT_EQ(salary(p, "A105"), u(""));
    // 3 % of 1,000 is 30, added to the 100 already in the April column.
    EXPECT_EQ(salary(p, "A304"), u("130.00"));
    EXPECT_EQ(salary(p, "PAY20"), u("30.00"));
    // The raise itself does not depend on the month; just the month's salary column A105 stays
    // empty.
    EXPECT_EQ(salary(p, "SALARY1"), u("21000.00"));
}

TEST_F(ArrearsTest, JanuaryWritesNoFundColumn)
{
    const std::int64_t p = person("1", {});
    entry(p, "1", "20000", "21000", "25670101", "25670131", {{"KBKRATE", money("3")}});
    post(options(1, 1));
    EXPECT_EQ(salary(p, "A401"), u("1000.00"));
    EXPECT_EQ(salary(p, "PAY20"), u("30.00"));
    // The fund would belong to the month before January, which has no column in this row. Looking
    // at all twelve shows that it does not land in December or elsewhere either, while PAY20 still
    // gets its 30.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(salary(p, QStringLiteral("A3%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1().constData()), u(""));
}

TEST_F(ArrearsTest, RaisedSalaryIsTheHighestNewRate)
{
    const std::int64_t p = person("1", {{"PATH1", u("ก")}, {"SALARY1", money("25000")}, {"PATH2", u("ข")},
                                        {"SALARY2", money("30000")}});
    entry(p, "1", "20000", "29000", "25670501", "25670531", {{"N_PATH", u("ค")}});
    entry(p, "1", "20000", "31000", "25670601", "25670630", {{"N_PATH", u("ง")}});
    ArrearsOptions o = options(6, 6);
    o.raiseSalary = true;
    post(o);
    // 31,000 beats both the other entry and the second salary of 30,000. It moves into the first
    // pair with its path, and the second salary is set to zero.
    EXPECT_EQ(salary(p, "SALARY1"), u("31000.00"));
    EXPECT_EQ(salary(p, "SALARY2"), u("0.00"));
    EXPECT_EQ(salary(p, "PATH1"), u("ง"));
    EXPECT_EQ(salary(p, "A106"), u("31000.00"));

    const std::int64_t q = person("2", {{"PATH1", u("ก")}, {"SALARY1", money("25000")}, {"PATH2", u("ข")},
                                        {"SALARY2", money("30000")}});
    // Removes the entries of the first person, which the next run would otherwise post again.
    conn().execute(u("delete from TB_BACKPAY"));
    entry(q, "2", "20000", "29000", "25670501", "25670531", {{"N_PATH", u("ค")}});
    post(o);
    // The best new rate, 29,000, is below the present 30,000, so the second pair is moved into the
    // first and nobody's salary drops.
    EXPECT_EQ(salary(q, "SALARY1"), u("30000.00"));
    EXPECT_EQ(salary(q, "PATH1"), u("ข"));
}

TEST_F(ArrearsTest, NothingOwedNothingWrittenAndOneRowPerCitizenId)
{
    const std::int64_t zero = person("1", {{"A405", money("5")}, {"SALARY1", money("100")}});
    // Equal rates owe nothing. The person is skipped entirely, so the salary of 100 is not raised
    // to 20,000 either.
    entry(zero, "1", "20000", "20000", "25670501", "25670531");
    const std::int64_t first = person("2", {{"A405", money("0")}});
    // Both rows match the citizen ID, and paying the two of them would double the amount.
    const std::int64_t twin = person("2", {{"A405", money("0")}});
    entry(first, "2", "20000", "21000", "25670501", "25670531");
    ArrearsOptions o = options(5, 5);
    o.raiseSalary = true;
    EXPECT_EQ(post(o), 1);
    EXPECT_EQ(salary(zero, "A405"), u("5.00"));
    EXPECT_EQ(salary(zero, "SALARY1"), u("100.00"));
    EXPECT_EQ(salary(first, "A405"), u("1000.00"));
    EXPECT_EQ(salary(twin, "A405"), u("0.00"));
}

// The back pay goes where every posting puts a shared citizen ID's amount:
// the payable row before a lower suspended one.
TEST_F(ArrearsTest, ASharedCitizenIdTakesItsBackPayInThePayableRow)
{
    const std::int64_t suspended = person("3", {{"A405", money("0")}, {"FSTATUS", std::int64_t{1}}});
    const std::int64_t payable = person("3", {{"A405", money("0")}});
    // The entry points at the suspended row through SAL_ID, and still the money must go to the
    // other one: the row is chosen by citizen ID.
    entry(suspended, "3", "20000", "21000", "25670501", "25670531");
    EXPECT_EQ(post(options(5, 5)), 1);
    EXPECT_EQ(salary(payable, "A405"), u("1000.00"));
    EXPECT_EQ(salary(suspended, "A405"), u("0.00"));
}

TEST_F(ArrearsTest, AFailureOnTheSecondPersonChangesNothing)
{
    // Gives the setting a known value, so that a month written by the failed run would be noticed.
    module->Config().WriteInteger(u("System"), u("Tax Reserv"), 0);
    const std::int64_t a = person("1", {{"A405", money("0")}});
    const std::int64_t b = person("2", {{"A405", money("0")}, {"BID", u("x")}});
    entry(a, "1", "0", "100", "25670501", "25670531");
    entry(b, "2", "0", "100", "25670501", "25670531");
    conn().execute(u("create exception E_SECOND 'second person'"));
    // Refuses an update of person 2 alone, so the update of person 1 can go through first and has
    // to be undone.
    conn().execute(u("create trigger T_SECOND for TB_SALARY before update as begin "
                     "if (new.PID = '2') then exception E_SECOND; end"));
    EXPECT_ANY_THROW(post(options(5, 5)));
    EXPECT_EQ(salary(a, "A405"), u("0.00"));
    EXPECT_EQ(reserv(), u("0"));
}

} // namespace
