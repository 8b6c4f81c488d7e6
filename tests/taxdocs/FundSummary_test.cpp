// The fund summary (code 9): the payable persons with a contribution, each in
// the column of his staff type, and the four totals.

#include "taxdocs/FundSummary.h"

#include "ClaimTestSupport.h"

namespace {

using namespace claimtest;

class FundSummaryTest : public ClaimTest
{
protected:
    // The columns in more go after the standard ones, so a case can add a column, such as FSTATUS,
    // that the standard set lacks.
    void add(int item, const char *name, const char *type, int salary, int rate, Columns more = {})
    {
        Columns c{{u("SUR"), u("นาย")},        {u("NAME"), u(name)},
                  {u("PTYPE"), u(type)},       {u("POSIT"), u("001..ครู")},
                  {u("SALARY1"), Currency::baht(salary)}, {u("SAVRATE"), Currency::baht(rate)}};
        c.insert(c.end(), more.begin(), more.end());
        person(item, c);
    }
};

TEST_F(FundSummaryTest, EachContributionInTheColumnOfItsStaffType)
{
    CfgCalcAuto = true; // SAVRATE holds the contribution itself
    add(1, "หนึ่ง ดี", "1..ข้าราชการ", 25000, 750);
    add(2, "สอง ดี", "2..พนักงานราชการ", 18000, 750);
    add(3, "สาม ดี", "3..ลูกจ้างประจำ", 15000, 450);
    add(4, "สี่ ดี", "4..ลูกจ้างชั่วคราว", 9000, 450);
    add(5, "ห้า ไม่มี", "1..ข้าราชการ", 25000, 0);
    add(6, "หก ศูนย์", "0..อื่น", 12000, 360);
    add(7, "เจ็ด ว่าง", "", 12000, 360);
    add(8, "แปด เจ็ด", "7..อาสาสมัคร", 11000, 330);
    // Apart from FSTATUS this person equals person 1. If he were counted, the first total would be
    // 1,500 instead of 750.
    add(9, "เก้า พัก", "1..ข้าราชการ", 25000, 750, {{u("FSTATUS"), std::int64_t(1)}});
    ApplyReportFilter(module->SalTbl, ReportScope{});
    const FundSummary summary = FundSummaryOf(*module);
    // Nine persons are added. Person 5 drops out for his zero contribution and person 9 for his
    // FSTATUS of 1, which leaves seven.
    ASSERT_EQ(summary.rows.size(), 7u);
    // Rows count from 0 and person 5 is not among them, so index 4 is person 6 with staff type 0
    // and index 6 is person 8 with type 7. Column 0 means that the contribution belongs to none of
    // the four columns.
    EXPECT_EQ(summary.rows[4].column, 0);
    EXPECT_EQ(summary.rows[6].column, 0) << "staff type 7 has no column";
    // The contributions without a column, 360 + 360 + 330 = 1,050, enter none of the four totals.
    EXPECT_EQ(summary.totals,
              (std::array<Currency, 4>{Currency::baht(750), Currency::baht(750), Currency::baht(450), Currency::baht(450)}));

    exportNextPreview(u("fund-summary"));
    print(9);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    EXPECT_EQ(textsOn(page, u("บัญชีสรุป  กบข., กสจ., พนักงานราชการ")), 1);
    EXPECT_EQ(textsOn(page, u("โรงเรียนบ้านหนองบัว   สพฐ.")), 1);
    // The running number counts the listed persons only.
    const QStringList rows[] = {
        {u("1.   นายหนึ่ง ดี"), u("ครู"), u("25,000.00"), u("750.00")},
        {u("2.   นายสอง ดี"), u("ครู"), u("18,000.00"), u("750.00")},
        {u("3.   นายสาม ดี"), u("ครู"), u("15,000.00"), u("450.00")},
        {u("4.   นายสี่ ดี"), u("ครู"), u("9,000.00"), u("450.00")},
        {u("5.   นายหก ศูนย์"), u("ครู"), u("12,000.00")},
        {u("6.   นายเจ็ด ว่าง"), u("ครู"), u("12,000.00")},
        {u("7.   นายแปด เจ็ด"), u("ครู"), u("11,000.00")},
    };
    // The last three rows end after the salary: a person whose staff type has no column is listed,
    // but his contribution is not printed.
    for (const QStringList &row : rows)
        EXPECT_EQ(lineStarting(page, row[0]), row);
    // Each contribution lies in its own column: the four are left to right.
    std::vector<int> lefts;
    for (const char *name : {"1.   นายหนึ่ง", "2.   นายสอง", "3.   นายสาม", "4.   นายสี่"}) {
        const TDrawOp *nameOp = textStarting(page, u(name));
        ASSERT_NE(nameOp, nullptr);
        int x = 0;
        // Salary and contribution both end in "0.00" and share the name's y. Taking the largest x
        // picks the contribution, as it is printed to the right of the salary.
        for (const TDrawOp &op : page.Ops())
            if (op.kind == TDrawOp::Text && op.p1.y() == nameOp->p1.y() && op.text.endsWith(u("0.00")))
                x = std::max(x, op.p1.x());
        lefts.push_back(x);
    }
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end()));
    // is_sorted also accepts equal neighbours, so this second check is what proves that no two
    // contributions share a column.
    EXPECT_EQ(std::adjacent_find(lefts.begin(), lefts.end()), lefts.end());
    EXPECT_EQ(lineOf(page, textOp(page, u("รวมทั้งสิ้น"))),
              (QStringList{u("รวมทั้งสิ้น"), u("750.00"), u("750.00"), u("450.00"), u("450.00")}));
}

TEST_F(FundSummaryTest, EmptyScopeAndManyPages)
{
    // With no persons stored, the report still gives one page with its headings, and the total
    // line carries its caption without amounts.
    print(9);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(textsOn(pages()[0], u("สะสม กบข.")), 1);
    EXPECT_EQ(lineOf(pages()[0], textOp(pages()[0], u("รวมทั้งสิ้น"))), QStringList{u("รวมทั้งสิ้น")});

    // CfgCalcAuto is not set in this test, and the rate of 3 works as a percentage: 3% of 20,000
    // is 600, and 60 persons make the 36,000.00 expected below.
    for (int i = 1; i <= 60; ++i)
        add(i, "คน ดี", "1..ข้าราชการ", 20000, 3);
    print(9);
    ASSERT_EQ(pages().size(), 2u);
    for (const TMetaFile &page : pages()) {
        EXPECT_EQ(textsOn(page, u("บัญชีสรุป  กบข., กสจ., พนักงานราชการ")), 1);
        EXPECT_LE(lowestPixel(page), px(11.69 - 0.5));
    }
    // The total belongs to the end of the list, so the first of the two pages must not have it.
    EXPECT_EQ(textOp(pages()[0], u("รวมทั้งสิ้น")), nullptr);
    EXPECT_NE(textStarting(pages()[1], u("60.   นายคน ดี")), nullptr);
    EXPECT_EQ(lineOf(pages()[1], textOp(pages()[1], u("รวมทั้งสิ้น"))), (QStringList{u("รวมทั้งสิ้น"), u("36,000.00")}));
}

} // namespace
