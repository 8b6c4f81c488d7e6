/*
 * Checks how a month's fund contribution is worked out again, first as a plain calculation and
 * then over the stored rows of a tax year. RecomputedContribution is tried on one set of figures
 * at a time, by staff type, rate, combined pay and ceiling. RecomputeContributions is then run on
 * a database with a few people in it, and whole rows are compared before and after, so that a
 * change to another column would show. The returned list must name the changed and the reserved
 * people, and a failure midway must leave the rows as they were.
 */
#include "TaxYearTestSupport.h"

#include "taxdocs/FundRecompute.h"

#include <gtest/gtest.h>

using namespace taxtest;

namespace {

// KBK 3, KSJ 3, GOVEN 5 with GOVEN 1 Flag: an office that never changed them.
PaySettings defaults()
{
    return PaySettings{};
}

TEST(RecomputedContribution, ByStaffType)
{
    struct Case
    {
        const char *what;
        const char *type;
        const char *savRate;
        const char *salary;
        const char *combined;
        bool addCombined;
        const char *ceiling;
        const char *fund;
    };
    // Civil servants ignore the ceiling: 30,000 at 5 gives 1,500. Satang are kept, 15,005.50 x 3%
    // = 450.165 giving 450.17. For government employees the combined pay is added before the
    // ceiling: 23,000 is cut to 15,000, and 5% is 750; a ceiling of 0 means none, giving 1,150.
    // Temporary staff round to whole baht, 777.75 to 778. The last code but one ignores both
    // combined pay and ceiling.
    const Case cases[] = {
        {"civil servant above KBK: 900 + 600", "1..ข้าราชการ", "5", "30000", "0", false, "15000", "1500"},
        {"civil servant at KBK keeps satang", "1..ข้าราชการ", "3", "15005.50", "0", false, "15000", "450.17"},
        {"civil servant below KBK", "1..ข้าราชการ", "2", "10000", "0", false, "15000", "200"},
        {"permanent employee above KSJ", "3..ลูกจ้างประจำ", "4", "20000", "0", false, "0", "800"},
        {"government employee, combined pay, ceiling", "2..พนักงานราชการ", "5", "20000", "3000", true, "15000",
         "750"},
        {"government employee, combined pay, no ceiling", "2..พนักงานราชการ", "5", "20000", "3000", true, "0",
         "1150"},
        {"government employee without combined pay", "2..พนักงานราชการ", "5", "20000", "3000", false, "0", "1000"},
        {"temporary employee rounds half up", "4..ลูกจ้างชั่วคราว", "5", "15555", "0", false, "20000", "778"},
        {"another code at the plain rate", "5..อื่น ๆ", "4.5", "10000", "999", true, "1000", "450"},
        {"SAVRATE 0", "1..ข้าราชการ", "0", "30000", "0", false, "0", "0"},
    };
    for (const Case &c : cases) {
        const RecomputeChoice choice{3, c.addCombined, money(c.ceiling)};
        EXPECT_EQ(RecomputedContribution(u(c.type), money(c.savRate), money(c.salary), money(c.combined), choice,
                                         defaults()),
                  money(c.fund))
            << c.what;
    }
}

class FundRecomputeTest : public TaxYearTest
{
protected:
    // The last two digits of the column names are the month, 03, matching the 3 passed in each
    // choice. The combined pay is 3,000 for everyone, so only the choice decides whether it
    // counts.
    Columns march(const char *type, const char *savRate, const char *salary, const char *fund)
    {
        return {{u("PTYPE"), u(type)},
                {u("SAVRATE"), money(savRate)},
                {u("A103"), money(salary)},
                {u("A303"), money(fund)},
                {u("A503"), money("3000")}};
    }
};

TEST_F(FundRecomputeTest, WritesWhatChangesAndListsIt)
{
    // One person for each outcome: raised from 0, already right (10,000 x 3% = 300), reset to 0 by
    // a zero rate, cut by the ceiling, and reserved by BACKTAX, whose 7 must stay although the
    // calculation would give 1,500.
    const std::int64_t civil = someone(u("1111111111111"), u("ก ข้าราชการ"), march("1..ข้าราชการ", "5", "30000", "0"));
    const std::int64_t same = someone(u("2222222222222"), u("ข เท่าเดิม"), march("1..ข้าราชการ", "3", "10000", "300"),
                                      "01");
    const std::int64_t none = someone(u("3333333333333"), u("ค ไม่สะสม"), march("1..ข้าราชการ", "0", "30000", "120"));
    const std::int64_t govt = someone(u("4444444444444"), u("ง พนักงาน"), march("2..พนักงานราชการ", "5", "20000", "0"));
    const std::int64_t kept = someone(u("5555555555555"), u("จ สำรอง"),
                                      changed(march("1..ข้าราชการ", "5", "30000", "7"), {{u("BACKTAX"), std::int64_t{1}}}));
    const auto before = everyColumn();

    const QStringList list = RecomputeContributions(conn(), {3, true, money("15000")}, defaults());

    EXPECT_EQ(amount(civil, u("A303")), money("1500"));
    EXPECT_EQ(amount(none, u("A303")), money("0"));
    EXPECT_EQ(amount(govt, u("A303")), money("750"));
    const auto after = everyColumn();
    for (std::int64_t id : {civil, none, govt})
        EXPECT_EQ(differences(before.at(id), after.at(id)), QStringList{u("A303")}) << id;
    for (std::int64_t id : {same, kept})
        EXPECT_TRUE(differences(before.at(id), after.at(id)).isEmpty()) << id;
    // Two heading entries come first. The person whose amount was right is absent, while the
    // reserved one is listed with a reason in place of figures.
    EXPECT_EQ(list, (QStringList{
                        u("3|20|40|40"),
                        u("เลขประชาชน|ชื่อ - นามสกุล|ข้อความผิดพลาด"),
                        u("1111111111111|ก ข้าราชการ|เดิม 0.00 เปลี่ยนเป็น 1,500.00  (เงินเดือน 30,000.00  เงินจ่ายควบ 3,000.00)"),
                        u("3333333333333|ค ไม่สะสม|เดิม 120.00 เปลี่ยนเป็น 0.00  (เงินเดือน 30,000.00  เงินจ่ายควบ 3,000.00)"),
                        u("4444444444444|ง พนักงาน|เดิม 0.00 เปลี่ยนเป็น 750.00  (เงินเดือน 20,000.00  เงินจ่ายควบ 3,000.00)"),
                        u("5555555555555|จ สำรอง|สำรองไว้รับรองภาษี"),
                    }));
}

TEST_F(FundRecomputeTest, WithoutTheBoxTheLineNamesOnlyTheSalary)
{
    someone(u("3333333333333"), u("ค ไม่สะสม"), march("1..ข้าราชการ", "0", "30000", "120"));
    const QStringList list = RecomputeContributions(conn(), {3, false, money("15000")}, defaults());
    // Fatal, because the next line reads the third entry.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[2], u("3333333333333|ค ไม่สะสม|เดิม 120.00 เปลี่ยนเป็น 0.00  (เงินเดือน 30,000.00)"));
}

TEST_F(FundRecomputeTest, NothingToChangeLeavesOnlyTheHeadings)
{
    someone(u("2222222222222"), u("ข เท่าเดิม"), march("1..ข้าราชการ", "3", "10000", "300"));
    // The stored 778 equals the rounded result of 777.75, so comparing before rounding would
    // report a change here.
    someone(u("6666666666666"), u("ฉ ชั่วคราว"), march("4..ลูกจ้างชั่วคราว", "5", "15555", "778"));
    EXPECT_EQ(RecomputeContributions(conn(), {3, false, money("20000")}, defaults()).size(), 2);
}

TEST_F(FundRecomputeTest, AFailureOnTheThirdChangeLeavesEveryRowAsItWas)
{
    for (int i = 0; i < 5; ++i)
        someone(u("100000000000%1").arg(i), u("คน %1").arg(i), march("1..ข้าราชการ", "5", "30000", "0"));
    const auto before = everyColumn();
    // All five people need a change, so two updates have already been made when the third fails;
    // these must be undone too.
    failOnUpdate(3);
    EXPECT_ANY_THROW(RecomputeContributions(conn(), {3, false, money("15000")}, defaults()));
    EXPECT_EQ(everyColumn(), before);
}

} // namespace
