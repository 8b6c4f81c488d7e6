// The rules the salary-card writers share: the month columns of a period, the
// fiscal year, the card additions of a person, and the calculated fields of
// the two card lists.

#include "CardTestSupport.h"

#include "payrecords/SalaryCardRules.h"

#include <gtest/gtest.h>

using namespace cardtest;

namespace {

// Pins how a monthly amount is spread over a card period, which periods are refused, and how card
// additions and calculated fields come out. The first tests are pure calculations on dates and
// amounts, driven by PeriodCase rows or short lists. The CardAdditionsTest ones insert rows into
// the database and read them back through CardAdditions or the module's two card datasets. Years
// are given in the Buddhist era throughout, so 2567 is the leap year 2024.
struct PeriodCase
{
    const char *name;
    TDateTime from, to;
    const char *amount;
    MonthAmounts expected;
};

TEST(BuildMonthRateColumns, WholeAndPartMonthsOfAPeriod)
{
    const Currency c3100 = money("3100");
    // A part month pays amount times days over the month's own length, both end dates counted: 16
    // to 31 March is 3100 x 16 / 31 = 1600, and 15 days of a 29-day February are 2900 x 15 / 29 =
    // 1500. A period of one single day is the exception and keeps the full 3000, not a thirtieth.
    // Months come in period order, so 11 and 12 precede 1.
    const std::vector<PeriodCase> cases = {
        {"from the 16th to the 15th", day(2568, 3, 16), day(2568, 5, 15), "3100",
         {{3, money("1600")}, {4, c3100}, {5, money("1500")}}},
        {"over the new year", day(2567, 11, 1), day(2568, 1, 31), "3100", {{11, c3100}, {12, c3100}, {1, c3100}}},
        {"within one month", day(2568, 6, 10), day(2568, 6, 19), "3000", {{6, money("1000")}}},
        {"a February of 29 days", day(2567, 2, 1), day(2567, 2, 15), "2900", {{2, money("1500")}}},
        {"one day", day(2568, 6, 10), day(2568, 6, 10), "3000", {{6, money("3000")}}},
        {"a third rounded", day(2568, 4, 21), day(2568, 4, 30), "1000", {{4, money("333.33")}}},
    };
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildMonthRateColumns(c.from, c.to, money(c.amount)), c.expected);
    }
}

TEST(BuildMonthRateColumns, TwelveMonthsAtMostAndNeverBackwards)
{
    const MonthAmounts year = BuildMonthRateColumns(day(2567, 10, 1), day(2568, 9, 30), money("100"));
    ASSERT_EQ(year.size(), 12u);
    EXPECT_EQ(year.front().month, 10);
    EXPECT_EQ(year.back().month, 9);

    // What counts is the calendar months touched, not the length: 16 March to 15 March is one year
    // exactly but would need the March column twice.
    const std::pair<TDateTime, TDateTime> refused[] = {
        {day(2568, 5, 15), day(2568, 3, 16)},   // ends before it starts
        {day(2568, 6, 20), day(2568, 6, 19)},
        {day(2567, 3, 1), day(2568, 3, 31)},    // thirteen calendar months
        {day(2567, 3, 16), day(2568, 3, 15)},   // a year, but March twice
    };
    for (const auto &[from, to] : refused) {
        // The check and the builder must agree: a period that CardPeriodValid rejects also has to
        // make BuildMonthRateColumns throw.
        EXPECT_FALSE(CardPeriodValid(from, to));
        try {
            BuildMonthRateColumns(from, to, money("100"));
            ADD_FAILURE() << "a period was taken";
        } catch (const CardRefusal &r) {
            EXPECT_EQ(r.text(), u("ช่วงวันที่ไม่ถูกต้อง"));
        }
    }
}

TEST(SalaryCardRules, FiscalYearMonthColumnsAndAmountTexts)
{
    // The fiscal year begins on 1 October and carries the number of the year in which it ends.
    EXPECT_EQ(FiscalYearOf(day(2567, 10, 1)), 2568);
    EXPECT_EQ(FiscalYearOf(day(2567, 9, 30)), 2567);
    EXPECT_EQ(FiscalYearOf(day(2567, 12, 31)), 2568);
    EXPECT_EQ(MonthRateColumn(1), u("RATE1"));
    EXPECT_EQ(MonthRateColumn(12), u("RATE12"));
    EXPECT_THROW(MonthRateColumn(0), std::out_of_range);
    EXPECT_THROW(MonthRateColumn(13), std::out_of_range);
    EXPECT_EQ(AmountTextOrEmpty(Currency()), QString());
    EXPECT_EQ(AmountTextOrEmpty(money("25000")), u("25000"));
    EXPECT_EQ(AmountTextOrEmpty(money("1500.5")), u("1500.5"));
}

class CardAdditionsTest : public CardDbTest
{
};

TEST_F(CardAdditionsTest, FlaggedNonZeroIncomesTakeTheSlotsInColumnOrder)
{
    for (int c : {3, 5, 7})
        IncomeColumns[c].TaxReserve = true;
    // REC3 is flagged but zero, so it is skipped without using up a slot, and REC5 becomes ADDIT1.
    const std::int64_t id = insert("TB_SALARY", {{"REC3", money("0")},
                                                 {"REC4", money("700")},   // not flagged
                                                 {"REC5", money("1000")},
                                                 {"REC7", money("500")}});
    const CardAdditionList expected{{u("ADDIT1"), money("1000")}, {u("ADDIT2"), money("500")}};
    EXPECT_EQ(CardAdditions(conn(), id), expected);
    // An id without a salary row gives an empty list, not an error.
    EXPECT_TRUE(CardAdditions(conn(), id + 1000).empty());

    for (int c = 2; c <= 10; ++c)
        IncomeColumns[c].TaxReserve = true;
    // Five flagged incomes are non-zero but there are only four slots, so the last in column
    // order, REC9, is left out.
    const std::int64_t many = insert("TB_SALARY", {{"REC2", money("1")}, {"REC3", money("2")}, {"REC4", money("3")},
                                                   {"REC6", money("4")}, {"REC9", money("5")}});
    const CardAdditionList firstFour{{u("ADDIT1"), money("1")}, {u("ADDIT2"), money("2")},
                                     {u("ADDIT3"), money("3")}, {u("ADDIT4"), money("4")}};
    EXPECT_EQ(CardAdditions(conn(), many), firstFour);
}

TEST_F(CardAdditionsTest, CalculatedFieldsOfTheCardLists)
{
    insert("TB_C1CARD", {{"ORDDATE", u("25670105")},
                         {"RATE1", money("20000")},
                         {"ADDIT1", money("1000")},
                         {"ADDIT3", money("500.50")}});
    insert("TB_C1CARD", {{"RATE1", money("100")}});
    db::Dataset &front = module->C1cTbl;
    front.close();
    // Ordered by ID so that the full row comes before the nearly empty one.
    front.setSql(u("select * from TB_C1CARD order by ID"));
    front.open();
    front.first();
    EXPECT_EQ(front.field(u("ORDNAME")).asString(), u("5 ม.ค.67"));
    // RATE1 plus the additions, 20000 + 1000 + 500.50; columns left unset add nothing.
    EXPECT_EQ(front.field(u("Total")).asCurrency(), money("21500.50"));
    // Only the displayed text is rounded to whole baht; the field's value keeps its satang.
    EXPECT_EQ(front.field(u("Total")).displayText(), u("21,501"));
    front.next();
    EXPECT_EQ(front.field(u("ORDNAME")).asString(), QString());
    EXPECT_EQ(front.field(u("Total")).asCurrency(), money("100"));

    insert("TB_C2CARD", {{"CDDATE", u("25680616")}, {"TODATE", u("25680930")}, {"CYEAR", u("2568")}});
    insert("TB_C2CARD", {{"CYEAR", u("2569")}});
    db::Dataset &back = module->C2cTbl;
    back.close();
    back.setSql(u("select * from TB_C2CARD"));
    back.open();
    back.first();
    EXPECT_EQ(back.field(u("CDNAME")).asString(), u("16  มิถุนายน  2568"));
    EXPECT_EQ(back.field(u("TONAME")).asString(), u("30  กันยายน  2568"));
    EXPECT_EQ(back.field(u("CDYear")).asString(), u("2568"));
    EXPECT_EQ(back.field(u("Month")).asInteger(), 6);
    back.next();
    EXPECT_EQ(back.field(u("CDNAME")).asString(), QString());
    // Year and month come from CDDATE, not from CYEAR, which is 2569 here. Without a date they
    // fall back to the zero TDateTime, 30 December 1899, and 1899 + 543 is 2442.
    EXPECT_EQ(back.field(u("CDYear")).asString(), u("2442"));
    EXPECT_EQ(back.field(u("Month")).asInteger(), 12);
}

} // namespace
