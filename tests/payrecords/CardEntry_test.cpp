// One entry on a person's salary card as the entry dialog saves it, read back
// as database rows: the front row, the month amounts on the back row of the
// fiscal year, the tax-certificate amounts, and the entries refused before
// anything is written.

#include "CardTestSupport.h"

#include "payrecords/CardEntry.h"
#include "payrecords/SalaryCardRules.h"

#include <gtest/gtest.h>

using namespace cardtest;

namespace {

// Each test fills a CardEntry through promotion() or backPay(), saves it, and reads the front row
// by the returned ID and the back row through backRow().
class CardEntryTest : public CardDbTest
{
protected:
    void SetUp() override
    {
        CardDbTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the insert would run on a database that may not be there.
        if (HasFatalFailure())
            return;
        // SAVRATE 3 is the percentage behind the contributions expected below. A410 starts at 500
        // so that a test can tell adding to a month from overwriting it.
        personId = insert("TB_SALARY", {{"PID", u("3100000000011")},
                                        {"SUR", u("นาย")},
                                        {"NAME", u("บัตร")},
                                        {"PTYPE", u("1..ข้าราชการ")},
                                        {"SAVRATE", money("3")},
                                        {"A410", money("500")}});
    }

    // Gives a complete entry that would be accepted; a test changes only what it is about. The end
    // date is set too, although a promotion is expected to store none.
    CardEntry promotion(TDateTime start, const char *rate)
    {
        CardEntry e;
        e.personId = personId;
        e.kind = 1;
        e.level = u("ชก");
        e.fullLevel = u("ปก");
        e.rateText = u(rate);
        e.position = u("นักวิชาการ");
        e.start = start;
        e.end = start;
        e.orderNumber = u("12/2568");
        e.orderDate = day(2568, 5, 20);
        e.remark = u("เลื่อนขั้น");
        return e;
    }

    // A promotion turned into back pay: kind 0, a real end date, and the extra amount as the text
    // typed in its box.
    CardEntry backPay(TDateTime start, TDateTime end, const char *rate, const char *extra)
    {
        CardEntry e = promotion(start, rate);
        e.kind = 0;
        e.end = end;
        e.extraText = u(extra);
        return e;
    }

    // The kind here is the stored CTYPE, not the kind of the entry: an entry of kind 0 is stored
    // as 1 and one of kind 1 as 2. The year is the fiscal year, which for October to December is
    // one more than the calendar year.
    std::int64_t backRow(int year, int kind)
    {
        return idWhere("TB_C2CARD", u("PID = ? and CYEAR = ? and CTYPE = ?"),
                       {u("3100000000011"), QString::number(year), std::int64_t{kind}});
    }

    std::int64_t personId = 0;
};

TEST_F(CardEntryTest, APromotionFromTheFirstOfAMonth)
{
    // The rate is typed with a thousands comma, which has to be read as 25000.
    const std::int64_t front = SaveCardEntry(conn(), promotion(day(2568, 6, 1), "25,000"));

    EXPECT_EQ(at("TB_C1CARD", front, "RATE1"), u("25000.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "FLAGS"), u("2"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDSTR"), u("12/2568"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDDATE"), u("25680520"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDTYPE"), u("1"));
    EXPECT_EQ(at("TB_C1CARD", front, "PATH2"), u("ปก"));
    EXPECT_EQ(at("TB_C1CARD", front, "SAL_ID"), QString::number(personId));
    const std::int64_t back = backRow(2568, 2);
    // Stops here when no row was found, as every read after it would ask for ID 0.
    ASSERT_NE(back, 0);
    EXPECT_EQ(at("TB_C2CARD", back, "RATE6"), u("25000.00"));
    // A promotion from the first of a month sets that month alone and leaves the following one
    // null.
    EXPECT_EQ(at("TB_C2CARD", back, "RATE7"), QString());
    EXPECT_EQ(at("TB_C2CARD", back, "R1REC"), QString::number(front));
    EXPECT_EQ(at("TB_C2CARD", back, "CARDTYPE"), u("2"));
    EXPECT_EQ(at("TB_C2CARD", back, "CDDATE"), u("25680601"));
    EXPECT_EQ(at("TB_C2CARD", back, "TODATE"), QString());
    EXPECT_EQ(at("TB_C2CARD", back, "COMMENT"), u("เลื่อนขั้น"));
}

TEST_F(CardEntryTest, APromotionFromTheMiddleOfAMonthAndASecondEntryOfTheYear)
{
    SaveCardEntry(conn(), promotion(day(2568, 6, 16), "30000"));
    const std::int64_t back = backRow(2568, 2);
    // From 16 June, 15 of the month's 30 days are left: 30000 × 15 / 30 = 15000. The full rate
    // then goes into July, so a start within a month sets two columns.
    EXPECT_EQ(at("TB_C2CARD", back, "RATE6"), u("15000.00"));
    EXPECT_EQ(at("TB_C2CARD", back, "RATE7"), u("30000.00"));

    // A later entry of the same kind and fiscal year sets its months on the same row.
    SaveCardEntry(conn(), promotion(day(2568, 8, 1), "31000"));
    EXPECT_EQ(rows("TB_C2CARD"), 1);
    EXPECT_EQ(at("TB_C2CARD", back, "RATE8"), u("31000.00"));
    EXPECT_EQ(at("TB_C2CARD", back, "RATE6"), u("15000.00"));
    // The entries share the back row of the year, but each has a front row of its own.
    EXPECT_EQ(rows("TB_C1CARD"), 2);
}

TEST_F(CardEntryTest, BackPayAddsTheExtraToTheRateAndFillsTheMonthsOfTheFiscalYear)
{
    CardEntry e = backPay(day(2567, 10, 1), day(2567, 12, 31), "20000", "1000");
    // Asks for the amounts to go into the person's tax-certificate columns too, which are checked
    // at the end.
    e.addToTax = true;
    const std::int64_t front = SaveCardEntry(conn(), e);

    // The front row holds the rate with the extra, 20000 + 1000, while the months hold only the
    // 1000.
    EXPECT_EQ(at("TB_C1CARD", front, "RATE1"), u("21000.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "FLAGS"), u("1"));
    const std::int64_t back = backRow(2568, 1);
    ASSERT_NE(back, 0);
    for (const char *month : {"RATE10", "RATE11", "RATE12"})
        EXPECT_EQ(at("TB_C2CARD", back, month), u("1000.00")) << month;
    // September lies before the period and has to stay null.
    EXPECT_EQ(at("TB_C2CARD", back, "RATE9"), QString());
    EXPECT_EQ(at("TB_C2CARD", back, "TODATE"), u("25671231"));
    EXPECT_EQ(at("TB_C2CARD", back, "CARDTYPE"), u("1"));

    // The back pay joins what the months held, and the contribution is on the
    // 1,000 added alone: 3 % is 30.00.
    EXPECT_EQ(at("TB_SALARY", personId, "A410"), u("1500.00"));
    EXPECT_EQ(at("TB_SALARY", personId, "A411"), u("1000.00"));
    EXPECT_EQ(at("TB_SALARY", personId, "A412"), u("1000.00"));
    for (const char *month : {"A310", "A311", "A312"})
        EXPECT_EQ(at("TB_SALARY", personId, month), u("30.00")) << month;
    EXPECT_EQ(at("TB_SALARY", personId, "A409"), QString());
}

TEST_F(CardEntryTest, APromotionOnTheTaxAmountsGoesIntoTheSalaryOfItsTwoMonths)
{
    CardEntry e = promotion(day(2568, 6, 16), "30000");
    e.addToTax = true;
    SaveCardEntry(conn(), e);
    // A promotion goes into the A1 columns, whereas back pay goes into the A4 ones. The
    // contributions follow each month's own amount: 3 % of 15000 is 450, and of 30000 is 900.
    EXPECT_EQ(at("TB_SALARY", personId, "A106"), u("15000.00"));
    EXPECT_EQ(at("TB_SALARY", personId, "A107"), u("30000.00"));
    EXPECT_EQ(at("TB_SALARY", personId, "A306"), u("450.00"));
    EXPECT_EQ(at("TB_SALARY", personId, "A307"), u("900.00"));
}

TEST_F(CardEntryTest, RefusedEntriesWriteNothing)
{
    struct Refused
    {
        const char *name;
        CardEntry entry;
        const char *text;
        CardRefusal::Box box;
    };
    // Each entry has one fault, paired with the message expected and the box the refusal points
    // to. January 2567 to January 2568 makes thirteen months, one more than the month columns can
    // take.
    const Refused cases[] = {
        {"no extra amount", backPay(day(2567, 10, 1), day(2567, 12, 31), "20000", ""),
         "ยังไม่ได้ใส่จำนวนเงินเบิกเพิ่มเดือนละเท่าใด", CardRefusal::Box::ExtraAmount},
        {"words for the extra", backPay(day(2567, 10, 1), day(2567, 12, 31), "20000", "abc"),
         "ยังไม่ได้ใส่จำนวนเงินเบิกเพิ่มเดือนละเท่าใด", CardRefusal::Box::ExtraAmount},
        {"a period backwards", backPay(day(2567, 12, 31), day(2567, 10, 1), "20000", "1000"),
         "ช่วงวันที่ไม่ถูกต้อง", CardRefusal::Box::Period},
        {"thirteen months", backPay(day(2567, 1, 1), day(2568, 1, 31), "20000", "1000"), "ช่วงวันที่ไม่ถูกต้อง",
         CardRefusal::Box::Period},
        {"words in the rate from mid-month", promotion(day(2568, 6, 16), "abc"), "อัตราเงินเดือนไม่ถูกต้อง",
         CardRefusal::Box::Rate},
    };
    for (const Refused &c : cases) {
        // Names the case in any failure inside the loop, since the checks look the same for every
        // entry.
        SCOPED_TRACE(c.name);
        try {
            SaveCardEntry(conn(), c.entry);
            ADD_FAILURE() << "the entry was taken";
        } catch (const CardRefusal &r) {
            EXPECT_EQ(r.text(), u(c.text));
            EXPECT_EQ(r.box(), c.box);
        }
        // Checked after each case, so a refusal that comes after a row was written shows up at the
        // entry that caused it.
        EXPECT_EQ(rows("TB_C1CARD") + rows("TB_C2CARD"), 0);
    }
    // From the first of a month the rate box is only the front row's rate: a
    // text there counts 0, as in every amount box.
    const std::int64_t front = SaveCardEntry(conn(), promotion(day(2568, 6, 1), "abc"));
    EXPECT_EQ(at("TB_C1CARD", front, "RATE1"), u("0.00"));
}

TEST_F(CardEntryTest, ChangingAFrontRowLeavesTheBackRowsAlone)
{
    CardEntry e = promotion(day(2568, 6, 1), "25000");
    // The third addition has a text but is not enabled, so its 300 must not reach the card.
    e.additionEnabled = {true, true, false, false};
    e.additionTexts = {u("100"), u("200"), u("300"), QString()};
    const std::int64_t front = SaveCardEntry(conn(), e);
    EXPECT_EQ(at("TB_C1CARD", front, "ADDIT2"), u("200.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "ADDIT3"), QString());
    const std::int64_t back = backRow(2568, 2);

    // As a new entry this would write 26000 into January of fiscal year 2569. As a change of an
    // existing front row it must not write to the back of the card.
    CardEntry change = promotion(day(2569, 1, 1), "26000");
    // Setting the ID of an existing front row is what turns the save into a change.
    change.editId = front;
    change.orderNumber = u("13/2568");
    // The box holding only a blank keeps the stored 100, while 250 replaces the stored 200.
    change.additionTexts = {u(" "), u("250"), QString(), QString()};
    SaveCardEntry(conn(), change);

    EXPECT_EQ(at("TB_C1CARD", front, "RATE1"), u("26000.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDSTR"), u("13/2568"));
    EXPECT_EQ(at("TB_C1CARD", front, "ADDIT1"), u("100.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "ADDIT2"), u("250.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "FLAGS"), u("2"));
    EXPECT_EQ(rows("TB_C2CARD"), 1);
    EXPECT_EQ(at("TB_C2CARD", back, "RATE6"), u("25000.00"));
    // RATE1 on the back row is the January column, null because the changed start date had no
    // effect there. RATE1 on the front row is the rate itself.
    EXPECT_EQ(at("TB_C2CARD", back, "RATE1"), QString());

    const std::optional<CardFrontRow> read = ReadCardFront(conn(), front);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rate, money("26000"));
    // The additions count from zero, so index 1 is ADDIT2.
    EXPECT_EQ(read->additions.at(1), money("250"));
    EXPECT_EQ(read->flags, 2);
    // An ID without a row gives an empty result instead of a row of zeros.
    EXPECT_FALSE(ReadCardFront(conn(), front + 100).has_value());
}

TEST(CardContribution, TheStaffTypeRuleOnTheAmountAdded)
{
    // One set of settings serves the whole table; only the employee flag is changed from case to
    // case.
    PaySettings s;
    s.kbk = money("3");
    s.ksj = money("3");
    s.goven = money("5");
    s.govenRate = money("15000");
    s.goven1Flag = true;
    struct Case
    {
        const char *ptype, *rate, *amount, *expected;
        bool employee;
    };
    // At 5 % the first type gets 3 % and 2 % added, 30 + 20 = 50. For the second type 5 % of 1010
    // is 50.50, rounded to 51, and 20000 is cut to 15000 first, giving 750 and not 1000. The third
    // type keeps its satang: 3 % of 1001 is 30.03.
    const Case cases[] = {
        {"1..ข้าราชการ", "3", "1000", "30.00", true},
        {"1..ข้าราชการ", "5", "1000", "50.00", true},       // 3 % and 2 % above it
        {"1..ข้าราชการ", "2", "1000", "20.00", true},       // below the standard rate
        {"3..ลูกจ้างประจำ", "3", "1001", "30.03", true},
        {"2..พนักงานราชการ", "5", "1010", "51.00", true},    // 50.50 to whole baht, half up
        {"2..พนักงานราชการ", "5", "20000", "750.00", true},  // the base stops at GOVEN RATE
        {"4..ลูกจ้างชั่วคราว", "5", "1000", "50.00", true},
        {"4..ลูกจ้างชั่วคราว", "3", "1000", "30.00", false},
        {"9..อื่น", "4", "1000", "40.00", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ptype) + " at " + c.rate);
        s.employee = c.employee;
        EXPECT_EQ(CardContribution(u(c.ptype), money(c.rate), money(c.amount), s), money(c.expected));
    }
}

} // namespace
