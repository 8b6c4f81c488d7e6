// Salary card 3221 (code 205): the front with the pay orders, the back with
// the budget years in two-line blocks, both tables ruled down to 8.0 in.

#include "taxdocs/SalaryCard.h"

#include "ClaimTestSupport.h"
#include "foundation/Globals.h"
#include "printengine/PageTextCheck.h"

namespace {

using namespace claimtest;

// Prints salary card 3221 from stored rows and checks the text, positions and rules of its front
// and back. Tests set the income column flags where they matter, store pay orders with front and
// budget years with back, and then call printCard, which rereads both card tables before printing
// report 205. All rows belong to the one person created in SetUp, whose id they carry. The income
// columns are global state, so they are saved before each test and put back afterwards.
class SalaryCard : public TaxdocsTest
{
protected:
    void SetUp() override
    {
        TaxdocsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before its results are used.
        if (HasFatalFailure())
            return;
        savedIncome = IncomeColumns;
        CfgDepartmentName = u("สพฐ.");
        CfgMinistry = u("ศึกษาธิการ");
        CfgProvince = u("อุดรธานี");
        id = person(1, {{u("PID"), u("3100000000001")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
                        {u("NOPOSIT"), u("4521")}});
        mainWindowOn(id);
    }
    void TearDown() override
    {
        // flagIncome changes flags and captions in the global table, which would otherwise carry
        // over into later tests.
        IncomeColumns = savedIncome;
        TaxdocsTest::TearDown();
    }

    // Builds a parameterised insert: names and values are collected in the same order with one "?"
    // per column, so two columns give "insert into T (A, B) values (?, ?)". The values are bound,
    // while table and column names go into the SQL text as they are.
    void insert(const char *table, const Columns &columns)
    {
        QStringList names;
        db::Params values;
        for (const auto &[name, value] : columns) {
            names << name;
            values.push_back(value);
        }
        conn().execute(u("insert into ") + u(table) + u(" (") + names.join(u(", ")) + u(") values (")
                           + QStringList(names.size(), u("?")).join(u(", ")) + u(")"),
                       values);
    }

    // Dates are Buddhist-era text, year first: 25600401 prints as 1 เม.ย.60. ADDIT1 is fixed at
    // 3,500, so each printed sum is the rate plus 3,500.
    void front(const char *order, const char *date, const char *path1, const char *path2, Currency rate,
               const QString &posit = u("ครู"))
    {
        insert("TB_C1CARD", {{u("SAL_ID"), id}, {u("PID"), u("3100000000001")}, {u("ORDSTR"), u(order)},
                             {u("ORDDATE"), u(date)}, {u("POSIT"), posit}, {u("PATH1"), u(path1)},
                             {u("PATH2"), u(path2)}, {u("RATE1"), rate}, {u("ADDIT1"), Currency::baht(3500)}});
    }

    // A back row of year with RATE1..RATE12 as given (calendar months).
    void back(const QString &year, int type, const std::array<Currency, 12> &months, const QString &post = {},
              const QString &comment = {})
    {
        Columns c{{u("SAL_ID"), id}, {u("PID"), u("3100000000001")}, {u("CYEAR"), year},
                  {u("CTYPE"), std::int64_t(type)}, {u("NOPOSIT"), post}, {u("COMMENT"), comment}};
        // months[0] goes to RATE1 for January and months[9] to RATE10 for October; putting them in
        // budget order is left to the card.
        for (int m = 0; m < 12; ++m)
            c.emplace_back(u("RATE%1").arg(m + 1), months[static_cast<std::size_t>(m)]);
        insert("TB_C2CARD", c);
    }

    void printCard()
    {
        // The rows were inserted by direct SQL, so both datasets are reopened to read them.
        for (db::Dataset *ds : {&module->C1cTbl, &module->C2cTbl}) {
            ds->close();
            ds->open();
        }
        print(205);
    }

    void flagIncome(const std::vector<int> &columns)
    {
        // Clears the flags first, so a second call in the same test does not add to the columns of
        // the first.
        for (int n = 2; n <= 11; ++n)
            IncomeColumns[n].TaxReserve = false;
        for (int n : columns) {
            IncomeColumns[n].TaxReserve = true;
            IncomeColumns[n].Caption = u("เพิ่ม%1").arg(n);
        }
    }

    static std::array<Currency, 12> every(Currency amount)
    {
        std::array<Currency, 12> a;
        a.fill(amount);
        return a;
    }

    decltype(IncomeColumns) savedIncome;
    std::int64_t id = 0;
};

TEST_F(SalaryCard, AmountFormats)
{
    // Raw values count ten-thousandths of a baht: 12505000 is 1,250.50. The month format keeps the
    // satang, the whole format rounds up to 1,251, and zero prints as blank in both.
    const std::vector<std::tuple<Currency, const char *, const char *>> cases{
        {Currency::fromRaw(12505000), "1,250.50", "1,251"},
        {Currency::baht(1250), "1,250", "1,250"},
        {Currency(), "", ""},
    };
    for (const auto &[amount, month, whole] : cases) {
        EXPECT_EQ(CardMonthAmount(amount), u(month));
        EXPECT_EQ(CardWholeAmount(amount), u(whole));
    }
}

TEST_F(SalaryCard, FrontLevelsCaptionsAndTheRuleDownTo8Inches)
{
    front("ที่ 1/2560", "25600401", "คศ.1", "", Currency::baht(15000));
    front("ที่ 2/2565", "25650401", "คศ.2", "คศ.3", Currency::baht(24000));
    struct Case
    {
        std::vector<int> flagged;
        QStringList captions;
    };
    // The front has four caption places: two flagged columns leave two dashes, and of five flagged
    // columns the last, 9, is dropped.
    const std::vector<Case> cases{
        {{3, 7}, {u("เพิ่ม3"), u("เพิ่ม7"), u("-"), u("-")}},
        {{2, 4, 5, 6, 9}, {u("เพิ่ม2"), u("เพิ่ม4"), u("เพิ่ม5"), u("เพิ่ม6")}},
    };
    for (const Case &c : cases) {
        flagIncome(c.flagged);
        printCard();
        ASSERT_EQ(pages().size(), 1u);
        const TMetaFile &page = pages()[0];
        QStringList captions;
        for (const QString &t : allTexts(pages()))
            if (t == u("-") || t.startsWith(u("เพิ่ม")))
                captions << t;
        EXPECT_EQ(captions.mid(0, 4), c.captions);
        EXPECT_FALSE(captions.contains(u("เพิ่ม9")));
        EXPECT_GE(lowestPixel(page), px(8.0)) << "ruled down to 8.0 in";
    }
    const TMetaFile &page = pages()[0];
    const TDrawOp *upper = textOp(page, u("คศ.2")), *lower = textOp(page, u("(คศ.3)"));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->p1.x() < lower->p1.x() + 50, true);
    // The second level stands in brackets half a font height below the first, give or take 8
    // pixels.
    EXPECT_NEAR(lower->p1.y() - upper->p1.y(), QFontMetrics(lower->font).height() / 2, 8) << "half a line above";
    EXPECT_EQ(lineOf(page, textOp(page, u("คศ.1"))),
              (QStringList{u("ที่ 1/2560"), u("1 เม.ย.60"), u("คศ.1"), u("15,000"), u("3,500"), u("18,500")}));
    EXPECT_EQ(cellTextsOn(page, u("ครู")), 2) << "the position in its box";
}

TEST_F(SalaryCard, BackMonthsInBudgetOrderAndThePersonsPostNumber)
{
    std::array<Currency, 12> months{};
    months[9] = Currency::fromRaw(12505000); // October
    months[0] = Currency::baht(1250);        // January
    back(u("2567"), 1, months, {}, u("เลื่อนขั้น"));
    // A second row of the same year: its amounts share the year's block, but its remark must not
    // print.
    back(u("2567"), 2, every(Currency::baht(100)), {}, u("ไม่พิมพ์"));
    printCard();
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    const TDrawOp *october = textOp(page, u("1,250.50")), *january = textOp(page, u("1,250"));
    ASSERT_TRUE(october && january);
    // The ten months left at zero print nothing, so October is followed directly by January.
    EXPECT_EQ(lineOf(page, october), (QStringList{u("1,250.50"), u("1,250"), u("เลื่อนขั้น")}));
    // October stands in column 3 (after 0.6 and 0.5 in), January in column 6.
    const float month = (8.27f - 1.0f - 2.1f) / 12;
    // A month column is 5.17 / 12, about 0.43 in wide. October is the first, centred near 1.82 in,
    // and January the fourth, centred near 3.11 in; a tolerance of half a width keeps each in its
    // own column.
    EXPECT_LT(std::abs(inches(october->p1.x()) - (0.5 + 1.1 + month / 2)), month / 2);
    EXPECT_LT(std::abs(inches(january->p1.x()) - (0.5 + 1.1 + 3.5 * month)), month / 2);
    // back was given no post number, so the 4521 stored with the person in SetUp is expected.
    EXPECT_EQ(cellTextsOn(page, u("4521")), 1) << "the post number of the person's record";
    EXPECT_FALSE(allTexts(pages()).contains(u("ไม่พิมพ์"))) << "a year's later remarks";
    EXPECT_GE(lowestPixel(page), px(7.6)) << "empty blocks down the page";
}

TEST_F(SalaryCard, AYearStaysWholeInOneBlockAcrossPages)
{
    // Five years at two blocks a page fill pages of 2, 2 and 1.
    EXPECT_EQ(PlanCardBack(5, 2), (std::vector<std::vector<int>>{{0, 1}, {2, 3}, {4}}));
    // The amounts identify year and line: year 7 has 1,007 on its first line and 2,007 on its
    // second.
    for (int i = 0; i < 30; ++i) {
        back(QString::number(2530 + i), 1, every(Currency::baht(1000 + i)));
        back(QString::number(2530 + i), 2, every(Currency::baht(2000 + i)));
    }
    printCard();
    ASSERT_GE(pages().size(), 2u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        int firstLine = -1, secondLine = -1;
        for (std::size_t n = 0; n < pages().size(); ++n) {
            if (cellTextsOn(pages()[n], u("1,0%1").arg(i, 2, 10, QLatin1Char('0'))) > 0)
                firstLine = static_cast<int>(n);
            if (cellTextsOn(pages()[n], u("2,0%1").arg(i, 2, 10, QLatin1Char('0'))) > 0)
                secondLine = static_cast<int>(n);
        }
        // Needed beside the equality check, which would also pass with both lines missing, as -1
        // equals -1.
        EXPECT_GE(firstLine, 0);
        EXPECT_EQ(firstLine, secondLine);
    }
}

// The largest rate an office pays, seven digits with satang on the back and
// whole on the front, prints whole in the card's narrow amount columns, at no
// less than the legible size and clear of the rules.
TEST_F(SalaryCard, SevenDigitRatesPrintWhole)
{
    // Raw 5000 is half a baht, giving 1,234,567.50.
    const Currency rate = Currency::baht(1234567) + Currency::fromRaw(5000);
    front("ที่ 1/2568", "25680101", "ชำนาญการ", "เชี่ยวชาญ", Currency::baht(1234567));
    back(u("2568"), 1, every(rate));
    printCard();
    ASSERT_EQ(pages().size(), 2u);
    const QStringList frontTexts = reporttest::textsOf(pages()[0]);
    EXPECT_TRUE(frontTexts.contains(u("1,234,567"))) << frontTexts.join(u(" | ")).toStdString();
    // 1,234,567 plus the fixed 3,500 of front.
    EXPECT_TRUE(frontTexts.contains(u("1,238,067")));
    const QStringList backTexts = reporttest::textsOf(pages()[1]);
    EXPECT_EQ(backTexts.count(u("1,234,567.50")), 12) << backTexts.join(u(" | ")).toStdString();
    const QStringList problems = pagecheck::documentTextProblems(pages());
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
}

TEST_F(SalaryCard, GoldenPagesAndTheirPdf)
{
    flagIncome({3, 7});
    front("ที่ 1/2560", "25600401", "คศ.1", "", Currency::baht(15000));
    front("ที่ 2/2565", "25650401", "คศ.2", "คศ.3", Currency::baht(24000), u("ครูชำนาญการพิเศษ โรงเรียนบ้านหนองบัว"));
    // Raw 301005000 is 30,100.50, a rate with satang for the front.
    front("ที่ 3/2567", "25671001", "คศ.3", "", Currency::fromRaw(301005000));
    // This year brings its own post number, 77, while 2568 below has none, so the golden back
    // covers both cases.
    back(u("2567"), 1, every(Currency::baht(24000)), u("77"), u("เลื่อนขั้น 1 ขั้น"));
    back(u("2567"), 2, every(Currency::fromRaw(2505000)));
    back(u("2568"), 1, every(Currency::baht(30100)));
    // Requested before printing, since it applies to the next preview; the path it returns is
    // checked with qpdf once the card is printed.
    const QString pdf = exportNextPreview(u("SalaryCard"));
    printCard();
    ASSERT_EQ(pages().size(), 2u);
    expectGolden(pages()[0], u("SalaryCard-front.golden"));
    expectGolden(pages()[1], u("SalaryCard-back.golden"));
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

} // namespace
