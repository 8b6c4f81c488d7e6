// Reports 209 and 210 through the dispatcher on a real TB_SAVING: the groups,
// totals and page feet as the recorded pages hold them.

#include "deductions/DebtNoticeReports.h"
#include "deductions/DebtWorkbooks.h"
#include "deductions/gui/DebtListReports.h"

#include "foundation/Globals.h"

#include "../registers/RegisterTestSupport.h"
#include "printengine/PageTextCheck.h"

namespace {

using registertest::u;

using reporttest::textsOf;

// Prints the two debt notice reports through the report dispatcher and checks the text of the
// recorded pages. The fixture registers the debt list reports and sets the office name; a test
// then stores rows with line(), prints by report code and reads a page back through texts(), which
// looks at the first shown report. A test that prints more than once therefore clears shown before
// each print. The grouping by type and bank is also checked by itself, on lines built in memory.
class DebtNoticeReportTest : public reporttest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // fixture would carry on with a base that is not ready.
        if (HasFatalFailure())
            return;
        RegisterDebtListReports(codes);
        // A known office name, because the empty summary has to print it and the empty detail must
        // not.
        CfgCompany = u("สำนักงานทดสอบ");
    }

    // price and pay are whole baht: 200 and 50 store a line with 150 still outstanding. No balance
    // is written with them.
    void line(const QString &pid, const QString &name, const QString &account, const QString &type,
              std::int64_t price, std::int64_t pay)
    {
        conn().execute(u("insert into TB_SAVING (PID, PNAME, BID, TID, PRICE, PAY) values (?, ?, ?, ?, ?, ?)"),
                       {pid, name, account, type, Currency::baht(price), Currency::baht(pay)});
    }

    QStringList texts(std::size_t page) { return textsOf(shown.at(0).recorded.at(page)); }
};

TEST(DebtNoticeTypesTest, BankGroupsWithinTypes)
{
    // The lines stand sorted by type and then by account, so lines of one bank are neighbours
    // within their type.
    std::vector<DebtLine> lines{
        {1, u("1"), u("ก"), u("0061111111"), u("ธนาคาร"), Currency::baht(100), Currency::baht(100)},
        {2, u("2"), u("ข"), u("0062222222"), u("ธนาคาร"), Currency::baht(200), Currency::baht(50)},
        {3, u("3"), u("ค"), u("0143333333"), u("ธนาคาร"), Currency::baht(300), Currency()},
        {4, u("1"), u("ก"), u("9"), u("สหกรณ์"), Currency::baht(40), Currency::baht(40)},
    };
    const std::vector<DebtNoticeType> types = DebtNoticeTypes(lines);
    ASSERT_EQ(types.size(), 2u);
    ASSERT_EQ(types[0].groups.size(), 2u);
    // 0061111111 and 0062222222 share the bank 006, the account without its last seven digits.
    // Their outstanding amounts add up to (100 - 100) + (200 - 50) = 150.
    EXPECT_EQ(types[0].groups[0].bank, u("006"));
    EXPECT_EQ(types[0].groups[0].count, 2);
    EXPECT_EQ(types[0].groups[0].outstanding, Currency::baht(150));
    EXPECT_EQ(types[0].groups[1].count, 1);
    // The type's total runs over both banks: 2 + 1 lines, and 100 + 50 + 0 baht deducted.
    EXPECT_EQ(types[0].total.count, 3);
    EXPECT_EQ(types[0].total.deducted, Currency::baht(150));
    // An account too short to lose seven digits is its own bank code.
    EXPECT_EQ(types[1].groups[0].bank, u("9"));
    // No lines still give one type, nameless and without groups, so a caller can rely on a first
    // entry.
    const std::vector<DebtNoticeType> none = DebtNoticeTypes({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].name.isEmpty());
    EXPECT_TRUE(none[0].groups.empty());
}

TEST_F(DebtNoticeReportTest, SummaryPrintsGroupsTypeTotalsAndTheGrandTotal)
{
    line(u("1"), u("ก"), u("0061111111"), u("ธนาคาร"), 100, 100);
    line(u("2"), u("ข"), u("0062222222"), u("ธนาคาร"), 200, 50);
    line(u("3"), u("ค"), u("0143333333"), u("ธนาคาร"), 300, 0);
    line(u("1"), u("ก"), u("9"), u("สหกรณ์"), 40, 40);
    print(209);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    ASSERT_EQ(shown[0].pages, 1);
    const QStringList t = texts(0);
    EXPECT_TRUE(t.contains(u("บัญชีสรุปรายการแจ้งหักเงิน ประจำเดือน") + DebtMonthText(CurrentDate(), u("  "))));
    // Two lines carry the bank 006 but its code prints once, as one group.
    EXPECT_EQ(t.count(u("006")), 1);
    EXPECT_EQ(t.count(u("014")), 1);
    EXPECT_TRUE(t.contains(u("1.")));
    EXPECT_TRUE(t.contains(u("2.")));
    // count() compares whole texts, so the two type totals are counted without the grand total,
    // whose label begins with the same word.
    EXPECT_EQ(t.count(u("รวม")), 2);
    EXPECT_EQ(t.count(u("รวมทั้งสิ้น")), 1);
    // 100 + 200 + 300 + 40 notified less 100 + 50 + 0 + 40 deducted leaves 450.
    EXPECT_TRUE(t.contains(u("640.00")));   // notified in all
    EXPECT_TRUE(t.contains(u("190.00")));   // deducted in all
    EXPECT_TRUE(t.contains(u("450.00")));   // outstanding in all
    EXPECT_TRUE(t.contains(u("4")));        // lines in all
}

TEST_F(DebtNoticeReportTest, AnEmptySummaryStillListsItsFirstEntryAndTotals)
{
    print(209);
    ASSERT_EQ(shown.size(), 1u);
    const QStringList t = texts(0);
    EXPECT_TRUE(t.contains(u("สำนักงานทดสอบ")));
    EXPECT_TRUE(t.contains(u("1.")));
    // The single nameless type brings one type total, and the grand total follows it; the two
    // texts reading 0 below fit one line count in each.
    EXPECT_EQ(t.count(u("รวม")), 1);
    EXPECT_EQ(t.count(u("รวมทั้งสิ้น")), 1);
    EXPECT_EQ(t.count(u("0")), 2);
}

TEST_F(DebtNoticeReportTest, DetailCarriesTotalsAtEachPageFootAndContinuesAPerson)
{
    // One person with a hundred lines, each of its own type, is too long for one page. i = 5 gives
    // the account 0060000005.
    for (int i = 0; i < 100; ++i)
        line(u("1000000000001"), u("นายยาว มากรายการ"), u("006%1").arg(i, 7, 10, QLatin1Char('0')),
             u("ประเภท%1").arg(i, 2, 10, QLatin1Char('0')), 100, 60);
    line(u("1000000000002"), u("นางสั้น"), u("0140000000"), u("ธนาคาร"), 500, 0);
    print(210);
    ASSERT_EQ(shown.size(), 1u);
    // With a single page neither the carried-forward foot nor the continued person would be
    // tested.
    ASSERT_GE(shown[0].pages, 2);
    const int last = shown[0].pages - 1;
    int names = 0;
    for (int p = 0; p <= last; ++p) {
        const QStringList t = texts(static_cast<std::size_t>(p));
        // The numbered name belongs to the person's first line only; a page that continues the
        // person must not repeat it, so the sum over all pages is 1.
        names += static_cast<int>(t.count(u("1. นายยาว มากรายการ")));
        // Each page foot holds one of two labels: carried forward on every page but the last, the
        // grand total on the last.
        EXPECT_EQ(t.count(u("ยอดยกไป")), p < last ? 1 : 0) << p;
        EXPECT_EQ(t.count(u("รวมทั้งสิ้น")), p < last ? 0 : 1) << p;
        EXPECT_EQ(t.count(u("บัญชีรายละเอียดส่งหักหนี้รายตัว ประจำเดือน") + DebtMonthText(CurrentDate(), u("  "))), 1) << p;
    }
    EXPECT_EQ(names, 1);
    const QStringList first = texts(0);
    const QStringList end = texts(static_cast<std::size_t>(last));
    EXPECT_TRUE(end.contains(u("2. นางสั้น")));
    // 100 x 100 + 500 = 10,500 notified and 100 x 60 + 0 = 6,000 deducted, which leaves 4,500, of
    // which the first person owes 4,000.
    EXPECT_TRUE(end.contains(u("10,500.00")));  // notified in all
    EXPECT_TRUE(end.contains(u("6,000.00")));   // deducted in all, and the first person's sum
    EXPECT_TRUE(end.contains(u("4,500.00")));   // outstanding in all
    EXPECT_TRUE(end.contains(u("4,000.00")));   // the first person's outstanding
    EXPECT_FALSE(first.contains(u("10,500.00")));
    EXPECT_FALSE(first.contains(u("4,000.00"))); // the person's sums stand on its last line
}

// Bank groups that fill the first page to just before, at and just past the
// point where the closing totals no longer fit under them: the totals never
// open a page alone, they take the last group's line with them.
TEST_F(DebtNoticeReportTest, ClosingTotalsTakeTheLastGroupToTheirPage)
{
    int twoPages = 0;
    // Each group adds one line to the summary, so the loop walks over the page break one line at a
    // time and stops after three layouts of more than one page. Staying below 90 also keeps the
    // line count in the totals to two digits, so it cannot be mistaken for a bank code, which
    // starts at 100.
    for (int groups = 30; groups < 90 && twoPages < 3; ++groups) {
        // Rows of the previous round would otherwise mix with this round's groups.
        conn().execute(u("delete from TB_SAVING"));
        // i = 7 stores the person 1000000000007 with the account 1071111111, hence the bank 107;
        // no two rows share a group.
        for (int i = 0; i < groups; ++i)
            line(u("1000000000%1").arg(i, 3, 10, QLatin1Char('0')), u("ก"),
                 u("%1").arg(100 + i) + u("1111111"), u("ธนาคาร"), 100, 60);
        shown.clear();
        print(209);
        ASSERT_EQ(shown.size(), 1u) << groups;
        const int last = shown[0].pages - 1;
        if (last > 0)
            ++twoPages;
        const QStringList end = texts(static_cast<std::size_t>(last));
        EXPECT_EQ(end.count(u("รวมทั้งสิ้น")), 1) << groups;
        // The codes run from 100, so with 30 groups the last one is 129, and it has to stand on
        // the page of the grand total.
        EXPECT_TRUE(end.contains(QString::number(100 + groups - 1))) << groups << " groups: the last group left behind";
        // The codes are counted over all pages: a group lost at the break, or printed on both
        // sides of it, makes the sum differ from groups.
        int banks = 0;
        for (int page = 0; page <= last; ++page) {
            const QStringList t = texts(static_cast<std::size_t>(page));
            for (int i = 0; i < groups; ++i)
                banks += static_cast<int>(t.count(QString::number(100 + i)));
        }
        EXPECT_EQ(pagecheck::documentTextProblems(shown[0].recorded), QStringList()) << groups;
        EXPECT_EQ(banks, groups) << groups;
    }
    // Fails if the loop ran out before the totals had moved over the break often enough to prove
    // anything.
    EXPECT_EQ(twoPages, 3);
}

TEST_F(DebtNoticeReportTest, AnEmptyDetailIsOneEmptyPage)
{
    // Unlike the summary, the detail without lines prints neither the office name nor a grand
    // total, yet still one page.
    print(210);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].pages, 1);
    const QStringList t = texts(0);
    EXPECT_FALSE(t.contains(u("สำนักงานทดสอบ")));
    EXPECT_FALSE(t.contains(u("รวมทั้งสิ้น")));
}

// An office's ordinary debt list: a long real name, a cooperative's full
// name and a bank's name as creditor types beside ten-digit accounts.  The
// citizen ID and the account print whole (not set below the legible size, not
// cut) and clear of every other text and rule, on both reports.
TEST_F(DebtNoticeReportTest, OrdinaryValuesKeepTheIdAndTheAccountWholeAndClear)
{
    const QString name = u("ว่าที่ร้อยตรีหญิงประภาพรรณรัตน์ เกียรติศักดิ์ศรีสวัสดิ์วงศ์ตระกูล");
    const QStringList types{u("สหกรณ์ออมทรัพย์ครูขอนแก่น จำกัด"), u("ธนาคารอาคารสงเคราะห์")};
    const QStringList accounts{u("0331234567"), u("0301234567")};
    // Three persons with two lines each. The digit added by person completes a 13-digit ID, and
    // each line leaves 1,000,000 baht outstanding, so the amount columns are wide as well.
    for (int person = 0; person < 3; ++person)
        for (int t = 0; t < types.size(); ++t)
            line(u("340990012345%1").arg(person), name, accounts.at(t), types.at(t), 1234567, 234567);
    for (const int code : {209, 210}) {
        shown.clear();
        print(code);
        ASSERT_EQ(shown.size(), 1u) << code;
        EXPECT_EQ(pagecheck::documentTextProblems(shown[0].recorded), QStringList()) << code;
        const QStringList t = texts(0);
        // U+2026 is the ellipsis character, the mark of a text shortened to fit its column.
        for (const QString &text : t)
            EXPECT_FALSE(text.contains(QChar(0x2026))) << code << ": " << text.toStdString();
        // Only the detail is searched for IDs and accounts; the summary prints bank groups instead
        // of persons.
        if (code == 210) {
            for (int person = 0; person < 3; ++person)
                EXPECT_TRUE(t.contains(u("340990012345%1").arg(person))) << person;
            // Each account belongs to all three persons, so it has to appear three times.
            for (const QString &account : accounts)
                EXPECT_EQ(t.count(account), 3) << account.toStdString();
        }
    }
}

} // namespace
