// Code 5: the twelve-month tax summary of every person of the scope and the
// month list of the payable persons.

#include "taxdocs/MonthTaxSummary.h"
#include "taxdocs/TaxSummary.h"

#include "ClaimTestSupport.h"

namespace {

using namespace claimtest;

// Both reports run under code 5, and one select question chooses between them: 0 for the year, 1
// for the month. The answer is set again before each print because the run uses it up.
class TaxSummaries : public ClaimTest
{
protected:
    void printYear()
    {
        prompts.selects = {0};
        print(5);
    }
    void printMonth()
    {
        prompts.selects = {1};
        print(5);
    }

    // The landscape page's foot: bottom limit with the 0.5 in margins.
    static int footPixel() { return px(8.27 - 0.5); }
};

// Person 1 has pay and tax, person 2 is reserved through BACKTAX, and person 3 has no amounts at
// all. The year shows the three of them; the month leaves out person 2 alone, so missing amounts
// do not make a person unpayable.
TEST_F(TaxSummaries, TheYearListsEveryPersonTheMonthOnlyThePayable)
{
    person(1, join({{{u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("SALARY1"), Currency::baht(25000)},
                     {u("PAY1"), Currency::baht(350)}, {u("PTYPE"), u("1..ข้าราชการ")}, {u("SAVRATE"), Currency::baht(3)}},
                    everyMonth(1, Currency::baht(25000)), everyMonth(2, Currency::baht(350))}));
    person(2, join({{{u("SUR"), u("นาง")}, {u("NAME"), u("สมศรี มีสุข")}, {u("BACKTAX"), std::int64_t(1)}},
                    everyMonth(1, Currency::baht(20000))}));
    person(3, {{u("SUR"), u("นาย")}, {u("NAME"), u("ว่าง")}, {u("PTYPE"), u("2..พนักงานราชการ")}});

    printYear();
    ASSERT_EQ(shown.back().orientation, poLandscape);
    ASSERT_EQ(pages().size(), 2u);
    const TMetaFile &year = pages()[0];
    // The name is split at its blank over the first two lines of the block, which also carry
    // salary and tax. The last cell is the year's sum: 25,000 x 12 = 300,000, and 350 x 12 = 4,200
    // on the line below.
    EXPECT_EQ(lineStarting(year, u("1.  นายสมชาย")),
              (QStringList{u("1.  นายสมชาย"), u("เงินเดือน")} + QStringList(12, u("25,000.00"))
               + QStringList{u("300,000.00")}));
    EXPECT_EQ(lineStarting(year, u("       ใจดี")),
              (QStringList{u("       ใจดี"), u("ภาษี")} + QStringList(12, u("350.00")) + QStringList{u("4,200.00")}));
    EXPECT_NE(textOp(year, u("2.  นางสมศรี")), nullptr) << "kept for the certificate, still in the year";
    // A name without a blank, and no amounts: the block is there, empty.
    EXPECT_EQ(lineStarting(year, u("3.  ")), (QStringList{u("3.  "), u("เงินเดือน")}));
    // With no blank to split at, the whole name moves to the second line and the first keeps just
    // the number.
    EXPECT_EQ(lineStarting(year, QString(7, QLatin1Char(' ')) + u("นายว่าง")),
              (QStringList{u("       นายว่าง"), u("ภาษี")}));
    for (const char *label : {"เงินเดือน", "ภาษี", "เงินสะสม", "ตกเบิก", "เงินจ่ายควบ"})
        EXPECT_EQ(textsOn(year, u(label)), 3) << label;

    // The office's months and kinds on the summary page.
    const TMetaFile &summary = pages()[1];
    EXPECT_EQ(textsOn(summary, u("สรุปจำนวนเงินรวมทั้งสิ้น")), 1);
    // March adds persons 1 and 2: 25,000 + 20,000 = 45,000 of salary, with 350 of tax from person
    // 1. Twelve such months give the 540,000 and 4,200 of the total line, so the reserved person
    // counts here too.
    EXPECT_EQ(lineStarting(summary, u("มีนาคม")),
              (QStringList{u("มีนาคม"), u("45,000.00"), u("350.00"), u("45,350.00")}));
    EXPECT_EQ(lineStarting(summary, u("รวม")), (QStringList{u("รวม"), u("540,000.00"), u("4,200.00"), u("544,200.00")}));

    // Must come before the print, as it concerns the next preview.
    exportNextPreview(u("tax-summary-month"));
    printMonth();
    ASSERT_EQ(shown.back().orientation, poPortrait);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &month = pages()[0];
    const QStringList texts = allTexts(pages());
    EXPECT_FALSE(texts.join(u("|")).contains(u("สมศรี")));
    // The monthly list takes its amounts from SALARY1 and PAY1. The 750 is the saving rate of 3
    // percent on 25,000, and the staff type appears without its leading number.
    EXPECT_EQ(lineStarting(month, u("1.   นายสมชาย")),
              (QStringList{u("1.   นายสมชาย ใจดี"), u("01-01"), u("25,000"), u("350.00"), u("750.00"), u("750.00"),
                           u("ข้าราชการ")}));
    // A salary of 0 is written, a tax of 0 is not.
    EXPECT_EQ(lineStarting(month, u("2.   นายว่าง")),
              (QStringList{u("2.   นายว่าง"), u("01-01"), u("0"), u("พนักงานราชการ")}));
    // Person 3 adds nothing, so the totals equal the amounts of person 1.
    EXPECT_EQ(lineOf(month, textOp(month, u("รวม"))), (QStringList{u("รวม"), u("25,000"), u("350.00"), u("750.00"), u("750.00")}));
    EXPECT_EQ(textsOn(month, u("สะสม 3%")), 1);
    EXPECT_EQ(textsOn(month, u("รายละเอียดเงินเดือน ค่าจ้าง ") + ExpenseCaptions[2] + u(" และภาษี")), 1);
}

TEST_F(TaxSummaries, TitlesNameTheYearAndMonthOfPrinting)
{
    // In May 2568 the certificates' way of naming the year before would give 2567; these titles
    // must say 2568.
    today = EncodeDateBE(2568, 5, 20);
    printYear();
    EXPECT_EQ(textsOn(pages()[0], u("บัญชีสรุปเงินเดือน ภาษี ") + ExpenseCaptions[2] + u(" เงินจ่ายควบ   พ.ศ.2568")), 0)
        << "an empty scope prints no table";
    person(1, {{u("NAME"), u("หนึ่ง")}});
    printYear();
    // May: the title keeps the year of printing, not the tax year before it.
    EXPECT_EQ(textsOn(pages()[0], u("บัญชีสรุปเงินเดือน ภาษี ") + ExpenseCaptions[2] + u(" เงินจ่ายควบ   พ.ศ.2568")), 1);
    printMonth();
    EXPECT_EQ(textsOn(pages()[0], u("ประจำเดือน พฤษภาคม    2568")), 1);
}

TEST_F(TaxSummaries, AnEmptyScopeGivesABlankPageAndEmptyMonths)
{
    printYear();
    // Even with nobody in the scope the year keeps two pages: an empty list page with its page
    // number, and the summary.
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(allTexts({pages()[0]}), QStringList{u("หน้า 1")});
    const TMetaFile &summary = pages()[1];
    // The month names stay on the summary, but no zeros are written beside them.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(lineOf(summary, textOp(summary, ThaiMonthName(m, false))), QStringList{ThaiMonthName(m, false)});
    EXPECT_EQ(lineStarting(summary, u("รวม")), QStringList{u("รวม")});

    printMonth();
    ASSERT_EQ(pages().size(), 1u);
    // Unlike the yearly total, the monthly total writes a salary of 0, just as the line of a
    // person without salary does.
    EXPECT_EQ(lineOf(pages()[0], textOp(pages()[0], u("รวม"))), (QStringList{u("รวม"), u("0")}));
}

TEST_F(TaxSummaries, NoPersonRunsPastTheFootOfAPage)
{
    // Forty blocks need several pages. Each salary is different, so a person left out or counted
    // twice would change the total.
    for (int i = 1; i <= 40; ++i)
        person(i, join({{{u("SUR"), u("นาย")}, {u("NAME"), u("คน%1 ดีมาก").arg(i)}},
                        everyMonth(1, Currency::baht(20000 + i)), everyMonth(5, Currency::baht(1500))}));
    exportNextPreview(u("tax-summary-year"));
    printYear();
    ASSERT_GE(pages().size(), 4u);
    int people = 0;
    // The last page is the summary and is skipped. The first and the last label of a block must
    // occur equally often on a page; a block cut by the page's foot would leave one without the
    // other.
    for (std::size_t p = 0; p + 1 < pages().size(); ++p) {
        const TMetaFile &page = pages()[p];
        EXPECT_LE(lowestPixel(page), footPixel()) << "page " << p + 1;
        // Every block begun on a page ends on it.
        EXPECT_EQ(textsOn(page, u("เงินเดือน")), textsOn(page, u("เงินจ่ายควบ"))) << "page " << p + 1;
        people += textsOn(page, u("เงินจ่ายควบ"));
    }
    EXPECT_EQ(people, 40);
    // The last person stands on the page just before the summary.
    EXPECT_NE(textOp(pages()[pages().size() - 2], u("40.  นายคน40")), nullptr);
    // The salaries add up to 40 x 20,000 + (1 + ... + 40) = 800,820 a month, or 9,609,840 a year.
    // Combined pay adds 1,500 x 12 x 40 = 720,000.
    EXPECT_EQ(lineStarting(pages().back(), u("รวม")),
              (QStringList{u("รวม"), u("9,609,840.00"), u("720,000.00"), u("10,329,840.00")}));
}

} // namespace
