// Posts by rate (code 8): plain and claim rows counted and ordered, carried
// totals and the total claimed.

#include "taxdocs/RateSummary.h"

#include "registers/ReportHelpers.h"

#include "ClaimTestSupport.h"

namespace {

using namespace claimtest;

// Checks how posts are grouped by level and step and how claims on another level or step are split
// off. Each test stores posts through the fixture, then either prints report 8 and reads the cells
// back from the page, or applies the report filter and inspects the rows of RateSummaryRows
// directly. The posts must be stored before either route runs, since both work from the salary
// table of the shared module. Expected amounts are the printed count times the step, summed into
// the carried and final totals.
class RateSummaryTest : public ClaimTest
{
protected:
    void post(int item, const char *level, int step, const char *claimLevel = "", int claimStep = 0)
    {
        person(item, {{u("NAME"), u("คน%1").arg(item)},
                      {u("PATH1"), u(level)},
                      {u("SALARY1"), Currency::baht(step)},
                      {u("PATH2"), u(claimLevel)},
                      {u("SALARY2"), Currency::baht(claimStep)}});
    }
};

TEST_F(RateSummaryTest, PlainRowsByLevelAndStepWithTheirClaimRows)
{
    post(1, "ค.ศ.2", 25000);
    // The blanks around the claim level must not survive: the row expected below reads ค.ศ.3
    // without them. This post leaves the count of its plain row, so 25,000 shows 2 posts although
    // three were stored at that step.
    post(2, "ค.ศ.2", 25000, " ค.ศ.3 ", 30000);
    post(3, "ค.ศ.2", 20000);
    post(4, "ค.ศ.2", 25000);
    post(5, "ค.ศ.2", 20000);
    // Has to precede print, because it applies to the next preview.
    exportNextPreview(u("rate-summary"));
    print(8);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    const QStringList texts = allTexts(pages());
    const QStringList rows = texts.filter(u("บาท"));
    EXPECT_EQ(rows, (QStringList{u("ระดับ  ค.ศ.2  ขั้น  20,000  บาท"), u("ระดับ  ค.ศ.2  ขั้น  25,000  บาท"),
                                 u("          อาศัยเบิก ระดับ ค.ศ.3 ขั้น  30,000  บาท")}));
    EXPECT_EQ(lineOf(page, textOp(page, rows[0])), (QStringList{rows[0], u("2"), u("20,000"), u("40,000.00")}));
    EXPECT_EQ(lineOf(page, textOp(page, rows[1])), (QStringList{rows[1], u("2"), u("25,000"), u("50,000.00")}));
    EXPECT_EQ(lineOf(page, textOp(page, rows[2])), (QStringList{rows[2], u("1"), u("30,000"), u("30,000.00")}));
    // 40,000 + 50,000 + 30,000 = 120,000, and 2 + 2 + 1 = 5 posts: a claimed post counts once, at
    // its claim step.
    EXPECT_EQ(lineOf(page, textOp(page, u("รวมขอเบิก"))), (QStringList{u("รวมขอเบิก"), u("5"), u("120,000.00")}));
    EXPECT_EQ(textsOn(page, u("ส่วนราชการ    โรงเรียนบ้านหนองบัว")), 1);
    EXPECT_TRUE(ticked(page, u("ข้าราชการ")));
}

TEST_F(RateSummaryTest, CountingAndOrder)
{
    // Stored against the expected order, so a result left in insertion order fails.
    post(1, "ข", 10000, "ค", 12000);
    post(2, "ข", 10000, "ข", 11000);
    post(3, "ข", 10000, "ข", 11000);
    post(4, "ก", 15000);
    // A step of -1 without a claim level is no claim: the post is expected in a plain row with
    // claim step 0.
    post(5, "ก", 9000, "", -1);
    ApplyReportFilter(module->SalTbl, ReportScope{});
    const std::vector<RateSummaryRow> rows = RateSummaryRows(module->SalTbl);
    struct Expected
    {
        const char *level;
        int step;
        const char *claimLevel;
        int claimStep;
        int posts;
    };
    const Expected expected[] = {
        {"ก", 9000, "", 0, 1}, {"ก", 15000, "", 0, 1}, {"ข", 10000, "", 0, 0}, {"ข", 10000, "ข", 11000, 2},
        {"ข", 10000, "ค", 12000, 1},
    };
    // Must stop the test on a mismatch, because the loop indexes expected by the size of rows.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, u(expected[i].level)) << i;
        EXPECT_EQ(rows[i].step, Currency::baht(expected[i].step)) << i;
        EXPECT_EQ(rows[i].claimLevel, u(expected[i].claimLevel)) << i;
        EXPECT_EQ(rows[i].claimStep, Currency::baht(expected[i].claimStep)) << i;
        EXPECT_EQ(rows[i].posts(), expected[i].posts) << i;
    }
    // The plain row keeps all three posts of ข 10,000 in total and the three claimed elsewhere in
    // claimed, which leaves the 0 posts expected above.
    EXPECT_EQ(rows[2].total, 3);
    EXPECT_EQ(rows[2].claimed, 3);

    // Every post claimed on another basis: the plain row counts "0" and claims nothing.
    print(8);
    const TMetaFile &page = pages()[0];
    EXPECT_EQ(lineStarting(page, u("ระดับ  ข  ขั้น  10,000")), (QStringList{u("ระดับ  ข  ขั้น  10,000  บาท"), u("0"), u("10,000")}));
    // 9,000 + 15,000 + 2 x 11,000 + 12,000 = 58,000; the plain row with count 0 adds nothing.
    EXPECT_EQ(lineOf(page, textOp(page, u("รวมขอเบิก"))), (QStringList{u("รวมขอเบิก"), u("5"), u("58,000.00")}));
}

TEST_F(RateSummaryTest, AFullPageCarriesItsCountAndAmount)
{
    // Sixty different steps, 10,010 to 10,600, give one row per post in ascending order, so the
    // first n rows of the report are posts 1 to n.
    for (int i = 1; i <= 60; ++i)
        post(i, "คศ.1", 10000 + i * 10);
    print(8);
    ASSERT_EQ(pages().size(), 2u);
    const TMetaFile &first = pages()[0];
    // The number of rows that fit is read from the page, so the carried sum follows the layout
    // instead of a fixed count.
    const int rowsOnFirst = static_cast<int>(allTexts({first}).filter(u("  บาท")).size());
    Currency carried;
    for (int i = 1; i <= rowsOnFirst; ++i)
        carried += Currency::baht(10000 + i * 10);
    EXPECT_EQ(lineOf(first, textOp(first, u("ยกไป"))),
              (QStringList{u("ยกไป"), QString::number(rowsOnFirst), ReportMoney(carried)}));
    EXPECT_LE(lowestPixel(first), px(11.69 - 0.5));
    // The next page repeats the heading; the total covers both pages.
    EXPECT_EQ(textsOn(pages()[1], u("จำนวนอัตรา")), 1);
    Currency all;
    for (int i = 1; i <= 60; ++i)
        all += Currency::baht(10000 + i * 10);
    EXPECT_EQ(lineOf(pages()[1], textOp(pages()[1], u("รวมขอเบิก"))),
              (QStringList{u("รวมขอเบิก"), u("60"), ReportMoney(all)}));
}

TEST_F(RateSummaryTest, GoldenPage)
{
    post(1, "ค.ศ.2", 25000);
    post(2, "ค.ศ.2", 25000, "ค.ศ.3", 30000);
    post(3, "ค.ศ.2", 20000);
    post(4, "ค.ศ.3", 31000);
    post(5, "ค.ศ.1", 18000);
    staffType("1..ข้าราชการ");
    // post sets no PTYPE, so the rows are given the same staff type text as the one chosen above.
    conn().execute(u("update TB_SALARY set PTYPE = '1..ข้าราชการ'"));
    expectGoldenPage(u("rate-summary"), [this] { print(8); });
}

} // namespace
