// The summaries of the month: by staff type (code 2), by plan (code 12) and
// by sub-unit (code 13), their figures and their pages.

#include "foundation/Config.h"
#include "registers/PlanSummary.h"
#include "registers/SubUnitSummary.h"
#include "registers/TypeSummary.h"

#include "SlipTestSupport.h"
#include "printengine/PageTextCheck.h"

namespace {

using namespace sliptest;

// Fixture for the three summaries. A test adds its persons with person(), opens the scope, then
// either asks TypeSummaryOf or SubUnitSummaryOf for the sums or prints on a portrait run and reads
// the pages that finish() records. Both counters start at zero for each test, and the item counter
// runs on over all units, which person() relies on.
class Summaries : public SlipTest
{
protected:
    // A person of the unit and sub-unit of the staff type's code ("" for none).
    void person(const char *dCode, const char *sCode, const char *plan, const char *type, Columns more)
    {
        // more arrives by value, so what is added here stays out of the caller's columns. The
        // title is set in any case, while a NAME from the caller is kept. Only a made-up name uses
        // m_count, so the first unnamed person is "บุคคล 1" whatever his item number is.
        more[u("SUR")] = u("นาย");
        if (!more.count(u("NAME")))
            more[u("NAME")] = u("บุคคล %1").arg(++m_count);
        // An empty type leaves PTYPE out of the columns altogether, which is how a test gets a
        // person without a staff type.
        if (*type)
            more[u("PTYPE")] = u(type);
        // The plan is written afterwards to the row found by ITEMNUM alone, without unit or
        // sub-unit. The number therefore has to differ for every person of a test; if it started
        // again in each unit, a plan meant for one person would land on others too.
        addPerson(u(dCode), u(sCode), ++m_item, more);
        if (*plan)
            conn().execute(u("update TB_SALARY set LCODE = ? where ITEMNUM = ?"), {u(plan), money(m_item)});
    }

    void plans()
    {
        // The codes are the ones person() writes to LCODE. Nobody is put in plan 03: it shows that
        // the summary by plan prints a block for a plan without persons.
        conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'แผนงานจัดการศึกษาประถมศึกษา')"));
        conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('02', 'แผนงานบุคลากรภาครัฐ')"));
        conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('03', 'แผนงานพื้นฐานด้านการพัฒนา')"));
    }

    int m_count = 0;
    int m_item = 0;
};

// The digit before the dots is the index into the sums: expenseOf(2) holds the government
// employees, incomeOf(4) the temporary ones.
const char *const Civil = "1..ข้าราชการ";
const char *const GovEmployee = "2..พนักงานราชการ";
const char *const Permanent = "3..ลูกจ้างประจำ";
const char *const Temporary = "4..ลูกจ้างชั่วคราว";

TEST_F(Summaries, StaffTypeSummaryCountsPersonsAndUnits)
{
    CfgCPK = Currency::baht(200);
    person("01", "01", "", Civil,
           {{u("SALARY1"), money(30000)}, {u("REC2"), money(3500)}, {u("PAY1"), money(900)},
            {u("PAY3"), 2}, {u("PAY6"), money(1000)}, {u("REC11"), money(15000)}});
    person("01", "01", "", Civil,
           {{u("SALARY1"), money(0)}, {u("A412"), money(4000)}, {u("PAY3"), 1}, {u("PAY1"), money(100)}});
    person("01", "02", "", GovEmployee, {{u("SALARY1"), money(18000)}, {u("PAY6"), money(500)}});
    // Code 9 is none of the four staff types, and the person is added to type 1. With the first
    // civil servant that gives 30,000 + 10,000 = 40,000 and a count of 2.
    person("01", "02", "", "9..อื่น", {{u("SALARY1"), money(10000)}});
    person("02", "01", "", Temporary, {{u("SALARY1"), money(9000)}, {u("PAY1"), money(50)}, {u("BACKTAX"), 1}});
    // A missing type is handled unlike an unknown code: the person is reported by name, and his
    // 7,777 stays out of the 40,000 of the civil servants.
    person("02", "01", "", "", {{u("SALARY1"), money(7777)}, {u("NAME"), u("ไม่มี ประเภท")}});
    openScope();
    const TypeSummary s = TypeSummaryOf(module->SalTbl, {});

    EXPECT_EQ(printErrors, QStringList{u("โปรดตรวจสอบประเภทข้อมูลของ นายไม่มี ประเภท")});
    // The second civil servant has no salary: only the back pay line counts him.
    EXPECT_EQ(s.incomeOf(1)[1].amount, Currency::baht(40000));
    EXPECT_EQ(s.incomeOf(1)[1].count, 2) << "the unknown type counts as civil servant";
    EXPECT_EQ(s.incomeOf(1)[12].amount, Currency::baht(4000));
    EXPECT_EQ(s.incomeOf(1)[12].count, 1);
    EXPECT_EQ(s.incomeOf(1)[11].amount, Currency::baht(15000));
    // The count of PAY3 adds the stored numbers, 2 + 1 = 3, where the count of the tax PAY1 below
    // adds persons: two of them pay 900 and 100.
    EXPECT_EQ(s.expenseOf(1)[3].count, 3) << "PAY3 2 and 1";
    EXPECT_EQ(s.expenseOf(1)[1].count, 2);
    EXPECT_EQ(s.expenseOf(2)[6].amount, Currency::baht(500));
    EXPECT_EQ(s.incomeOf(4)[1].count, 0) << "the reserved person is not paid";
}

// An office of every staff type over two units and three plans.
class SummaryOffice : public Summaries
{
protected:
    void SetUp() override
    {
        Summaries::SetUp();
        if (HasFatalFailure())
            return;
        plans();
        // The 25 persons take their place by i % 5 and their type by i % 4. As 4 and 5 share no
        // factor, the first 20 persons already cover every pair of place and type. The other
        // columns follow their own remainders, so zero and non-zero amounts mix within a type. All
        // values come from i alone, which keeps the recordings repeatable: person 24 earns 15,000
        // + 731 * 24 = 32,544.
        const char *const types[] = {Civil, GovEmployee, Permanent, Temporary};
        const char *const places[][3] = {{"01", "01", "01"}, {"01", "02", "01"}, {"01", "02", "02"},
                                         {"02", "01", "02"}, {"02", "01", "01"}};
        const char *const names[] = {"สมชาย ใจดี", "วิไล ทองคำ", "ประเสริฐ บุญมี", "มาลี แสงจันทร์", "อนุชา ศรีสุข"};
        for (int i = 0; i < 25; ++i) {
            const auto &place = places[i % 5];
            person(place[0], place[1], place[2], types[i % 4],
                   {{u("NAME"), u(names[i % 5])}, {u("SALARY1"), money(15000 + 731 * i)},
                    {u("SAVRATE"), money(3)}, {u("REC2"), money(i % 3 == 0 ? 3500 : 0)},
                    {u("REC3"), money(i % 4 == 1 ? 1000 : 0)}, {u("REC11"), money(i % 6 == 0 ? 7000 : 0)},
                    {u("A412"), money(i % 7 == 0 ? 2500 : 0)}, {u("PAY1"), money(i * 37)},
                    {u("PAY3"), i % 3}, {u("PAY6"), money(i % 2 ? 1200 : 0)},
                    {u("PAY12"), money(i % 5 == 0 ? 355 : 0)}, {u("PAY20"), money(i % 4 == 0 ? 2000 : 0)}});
        }
        CfgCPK = Currency::baht(200);
    }

    std::vector<TMetaFile> firstPageOf(const std::function<void(ReportRun &)> &routine, const QString &pdf)
    {
        // The scope is opened before the run is made, and finish() closes the document the routine
        // has drawn. The PDF is written inside finish(), so it holds all the pages; only
        // afterwards is the list cut to the first one for the comparison.
        openScope();
        routine(runOn(poPortrait, 0));
        std::vector<TMetaFile> pages = finish(pdf);
        pages.resize(1);
        return pages;
    }
};

TEST_F(SummaryOffice, StaffTypeSummaryFirstPageMatchesItsRecording)
{
    // slipPagesText writes down lines and images as well as texts, each with its pixel position,
    // so a moved rule changes the text compared just as a changed figure does.
    expectGolden(u("Summary-type.txt"), slipPagesText(firstPageOf(PrintTypeSummary, u("summary-type"))));
}

TEST_F(SummaryOffice, PlanSummaryFirstPageMatchesItsRecording)
{
    expectGolden(u("Summary-plan.txt"), slipPagesText(firstPageOf(PrintPlanSummary, u("summary-plan"))));
}

TEST_F(SummaryOffice, SubUnitSummaryFirstPageMatchesItsRecording)
{
    const auto routine = [](ReportRun &run) {
        // The items must be on the run before printing starts, hence the wrapper around
        // PrintSubUnitSummary. Each line ends in its column: ":@1" is income 1, ":&3" is expense
        // 3, and the text before it is the heading.
        run.items = {u("เงินเดือน  :@1"), u("ฌกส.  :&3"), u("สหกรณ์ออมทรัพย์ครู  :&6"), u("เงินเดือนครึ่งแรก  :@11")};
        PrintSubUnitSummary(run);
    };
    expectGolden(u("Summary-subunit.txt"), slipPagesText(firstPageOf(routine, u("summary-subunit"))));
}

// Sub-unit and unit names as long as their column in the database allows
// stay legible: set no smaller than the smallest report size, cut with "…"
// where even that is too wide, never over the next column's rule.
TEST_F(SummaryOffice, LongUnitNamesStayLegibleInsideTheirCells)
{
    const QString name = u("โรงเรียนบ้านหนองกุ้งศรีวิไลพัฒนาสามัคคีวิทยาคม สาขาบ้านโนนสำราญหนองบัวทองน้ำใส่ใจ ศูนย์เครือข่ายที่ห้า").left(100);
    // Neither update has a where clause: each sub-unit and unit gets the long name, so the rows
    // and the unit totals are all put under strain, not just one of them.
    conn().execute(u("update TB_SCHOOL set NAME = ?"), {name});
    conn().execute(u("update TB_DISTRICT set NAME = ?"), {name});
    const auto routine = [](ReportRun &run) {
        run.items = {u("เงินเดือน  :@1"), u("ฌกส.  :&3"), u("สหกรณ์ออมทรัพย์ครู  :&6"), u("เงินเดือนครึ่งแรก  :@11")};
        PrintSubUnitSummary(run);
    };
    const std::vector<TMetaFile> pages = firstPageOf(routine, u("summary-subunit-long"));
    // Only the first page is looked at, since firstPageOf drops the others.
    const QStringList problems = pagecheck::documentTextProblems(pages);
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
}

// The texts on the line of the first text that reads caption, left to right.
QStringList lineOf(const std::vector<TMetaFile> &pages, const QString &caption)
{
    // The first page that has the caption decides, and within it the first text that equals it.
    // Where a caption is repeated, as in the blocks of the summary by plan, the result is the line
    // of the first block.
    for (const TMetaFile &page : pages) {
        const std::vector<PlacedText> texts = placedTexts(page);
        const PlacedText *first = findText(texts, caption);
        if (!first)
            continue;
        std::vector<PlacedText> line;
        // Texts of one line may differ a little in height, so those less than 25 pixels away count
        // as the same line. The caption itself is left out, and the caller compares figures only.
        for (const PlacedText &t : texts)
            if (std::abs(t.y - first->y) < 25 && t.text != caption)
                line.push_back(t);
        // The recording holds the texts in drawing order, which need not run from left to right.
        std::sort(line.begin(), line.end(), [](const PlacedText &a, const PlacedText &b) { return a.x < b.x; });
        QStringList out;
        for (const PlacedText &t : line)
            out << t.text;
        return out;
    }
    // An empty list has two meanings: the caption is on no page, or it stands alone on its line.
    return {};
}

TEST_F(Summaries, StaffTypeSummaryPrintsTheNetAfterTaxAndEveryExpense)
{
    // The net of this civil servant is 30,000 + 3,500 - 900 - 1,000 = 31,600; the 15,000 of REC11
    // does not enter it. The next two give 18,000 - 100 - 500 = 17,400 and 12,000 - 50 = 11,950,
    // in all 60,950. Nobody is a temporary employee, and that column prints no figure, so a line
    // has three types and the sum.
    person("01", "01", "", Civil,
           {{u("SALARY1"), money(30000)}, {u("REC2"), money(3500)}, {u("PAY1"), money(900)},
            {u("PAY6"), money(1000)}, {u("REC11"), money(15000)}});
    person("01", "02", "", GovEmployee,
           {{u("SALARY1"), money(18000)}, {u("PAY1"), money(100)}, {u("PAY34"), money(500)}});
    person("02", "01", "", Permanent, {{u("SALARY1"), money(12000)}, {u("PAY1"), money(50)}});
    openScope();
    PrintTypeSummary(runOn(poPortrait, 0));
    const std::vector<TMetaFile> pages = finish();
    // Income less tax less expenses 2..34, per staff type and in all.
    EXPECT_EQ(lineOf(pages, u("คงเหลือโอนเข้าบัญชี")),
              (QStringList{u("31,600.00"), u("17,400.00"), u("11,950.00"), u("60,950.00")}));
    // Three persons pay tax: the count of the tax row is the four types' sum.
    EXPECT_EQ(lineOf(pages, u("ภาษีหัก ณ ที่จ่าย")),
              (QStringList{u("900.00"), u("1"), u("100.00"), u("1"), u("50.00"), u("1"), u("1,050.00"), u("3")}));
    // The first-half salary is only in the closing row, never among the incomes.
    EXPECT_EQ(lineOf(pages, u("รวมรายรับ")),
              (QStringList{u("33,500.00"), u("18,000.00"), u("12,000.00"), u("63,500.00")}));
    // The same text comes twice: once for the civil servants and once for the sum of all types.
    EXPECT_EQ(lineOf(pages, u("โอนจ่ายเงินเดือนครึ่งแรก")),
              (QStringList{u("15,000.00  (1 คน)"), u("15,000.00  (1 คน)")}));
    EXPECT_TRUE(lineOf(pages, u("11. เงินเดือนครึ่งแรก")).isEmpty());
}

TEST_F(Summaries, StaffTypeSummaryGoesOnWithTheWholeHeadingAfterAFullPage)
{
    // One person with nothing but a salary is enough for a second page, because expense lines are
    // printed without amounts too.
    person("01", "01", "", Civil, {{u("SALARY1"), money(30000)}});
    openScope();
    PrintTypeSummary(runOn(poPortrait, 0));
    const std::vector<TMetaFile> pages = finish();
    ASSERT_GE(pages.size(), 2u);
    for (const TMetaFile &page : pages) {
        const std::vector<PlacedText> texts = placedTexts(page);
        EXPECT_EQ(countTexts(page, u("บัญชีสรุปรายการรับ - จ่ายเงินรายเดือน")), 1);
        EXPECT_EQ(countTexts(page, u("ลูกจ้างชั่วคราว")), 1);
        EXPECT_EQ(countTexts(page, u("ฎีกาเลขที่  12/2567")), 1);
        EXPECT_EQ(countTexts(page, u("จ่ายวันที่ 25 ธ.ค.67")), 1);
        // The voucher line is the page's last text, below its frame.
        const PlacedText *voucher = findText(texts, u("ฎีกาเลขที่  12/2567"));
        for (const PlacedText &t : texts)
            EXPECT_LE(t.y, voucher->y) << t.text.toStdString();
    }
    // The tax has a row of its own, so the numbered expenses begin with PAY2 as 1 and PAY34 ends
    // up as 33.
    EXPECT_NE(countTexts(pages.back(), u("33. อื่น ๆ")), 0);
    EXPECT_EQ(countTexts(pages.front(), u("รวมจ่าย")), 0) << "page breaks come only among the expense lines";
}

TEST_F(Summaries, PlanSummaryBlocksFollowThePlansAndTheScope)
{
    plans();
    CfgCPK = Currency::baht(200);
    // Other income of this person is REC2 with 1,000, other deductions are one PAY3 at 200 plus
    // PAY12 at 300, that is 500. The net is 20,000 + 1,000 - 500 tax - 500 = 20,000.
    person("01", "01", "01", Civil,
           {{u("SALARY1"), money(20000)}, {u("REC2"), money(1000)}, {u("PAY3"), 1}, {u("PAY12"), money(300)},
            {u("PAY1"), money(500)}});
    // Unlike in the summary by staff type, the first-half salary is income here: 15,000 + 7,000 =
    // 22,000 net.
    person("02", "01", "01", GovEmployee, {{u("SALARY1"), money(15000)}, {u("REC11"), money(7000)}});
    // This person is in plan 02, so his 10,000 must not show in the figures below, which are read
    // from the first block.
    person("01", "02", "02", Civil, {{u("SALARY1"), money(10000)}, {u("FSTATUS"), 1}});
    openScope();
    PrintPlanSummary(runOn(poPortrait, 0));
    std::vector<TMetaFile> pages = finish();
    ASSERT_EQ(pages.size(), 1u);
    // Only the salary is flagged: REC2 and the first-half salary are other income.
    EXPECT_EQ(countTexts(pages[0], u("1. เงินเดือน")), 3);
    EXPECT_EQ(countTexts(pages[0], u("2. รายได้อื่น")), 3) << "a block for each plan, the empty ones too";
    EXPECT_EQ(lineOf(pages, u("2. รายได้อื่น")),
              (QStringList{u("1,000.00"), u("1"), u("7,000.00"), u("1"), u("8,000.00"), u("2")}));
    // P_CPK and PAY12 of one person: one head among the other deductions.
    EXPECT_EQ(lineOf(pages, u("3. รายจ่ายอื่น")), (QStringList{u("500.00"), u("1"), u("500.00"), u("1")}));
    EXPECT_EQ(lineOf(pages, u("คงเหลือ")),
              (QStringList{u("20,000.00"), u("22,000.00"), u("42,000.00")}));

    // A scope of one unit sums that unit only, as its heading says.
    ReportScope scope;
    // The unit is given as code, two dots and name. With unit 01 alone the government employee of
    // unit 02 drops out, and the net line shrinks from three figures to the civil servants' 20,000
    // and an equal sum.
    scope.selected = true;
    scope.unit = u("01..สำนักงานเขตพื้นที่การศึกษาประถมศึกษา");
    scope.allSubUnits = true;
    scope.allPlans = true;
    openScope(scope);
    PrintPlanSummary(runOn(poPortrait, 0));
    pages = finish();
    EXPECT_EQ(countTexts(pages[0], u("หน่วย:   01 - สำนักงานเขตพื้นที่การศึกษาประถมศึกษา")), 1);
    EXPECT_EQ(lineOf(pages, u("คงเหลือ")), (QStringList{u("20,000.00"), u("20,000.00")}));
}

TEST_F(Summaries, PlanSummaryNumbersOtherIncomeAfterTheFlaggedRows)
{
    plans();
    // With a single plan left there is one block, so each caption is expected once.
    conn().execute(u("delete from TB_PLAN where LCODE <> '01'"));
    // The flags give REC2 and REC3 rows of their own after the salary: rows 1 to 3 are taken and
    // other income becomes row 4. It holds only the 40 of REC4, as the 500 of REC3 is already in
    // its own row.
    for (const char *flag : {"RET2", "RET3"})
        module->Config().WriteString(u("Caption"), u(flag), u("1"));
    setCaptions({});
    person("01", "01", "01", Civil, {{u("SALARY1"), money(20000)}, {u("REC3"), money(500)}, {u("REC4"), money(40)}});
    openScope();
    PrintPlanSummary(runOn(poPortrait, 0));
    const std::vector<TMetaFile> pages = finish();
    EXPECT_EQ(countTexts(pages[0], u("1. เงินเดือน")), 1);
    EXPECT_EQ(countTexts(pages[0], u("4. รายได้อื่น")), 1);
    EXPECT_EQ(lineOf(pages, u("4. รายได้อื่น")), (QStringList{u("40.00"), u("1"), u("40.00"), u("1")}));
}

TEST_F(Summaries, SubUnitSummaryKeepsUnitsApartAndNumbersAcrossThem)
{
    CfgCPK = Currency::baht(200);
    person("01", "01", "", Civil, {{u("SALARY1"), money(20000)}, {u("PAY3"), 2}});
    person("01", "02", "", Civil, {{u("SALARY1"), money(21000)}, {u("PAY3"), 1}});
    person("01", "02", "", Civil, {{u("SALARY1"), money(22000)}, {u("BACKTAX"), 1}});
    // The last sub-unit of unit 01 and the first of unit 02 share the code 01... and 02.
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '02', 'โรงเรียนบ้านนา')"));
    person("02", "02", "", Civil, {{u("SALARY1"), money(23000)}});
    openScope();
    const std::vector<SubUnitItem> items{SubUnitItemOf(u("ฌกส.  :&3")), SubUnitItemOf(u("เงินเดือน  :@1"))};
    // The sums come one per sub-unit in the order 01/01, 01/02, 02/02. The last two agree in their
    // sub-unit code, so grouping by that code alone would merge them into one row.
    const std::vector<SubUnitSums> sums = SubUnitSummaryOf(module->SalTbl, items, {});
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(sums[1].sCode, sums[2].sCode);
    EXPECT_NE(sums[1].dCode, sums[2].dCode);
    EXPECT_EQ(sums[0].items[0].count, 2) << "units, not persons";
    EXPECT_EQ(sums[1].items[1].count, 1) << "the reserved person is not paid";

    openScope();
    run = nullptr;
    ReportRun &r = runOn(poPortrait, 0);
    r.items = {u("ฌกส.  :&3"), u("เงินเดือน  :@1")};
    PrintSubUnitSummary(r);
    const std::vector<TMetaFile> pages = finish();
    const std::vector<PlacedText> texts = placedTexts(pages[0]);
    EXPECT_EQ(countTexts(pages[0], u("ใบ")), 1);
    EXPECT_EQ(countTexts(pages[0], u("คน")), 1);
    // The sub-units are numbered in the first column over both units.
    QStringList numbers;
    // Column edges are in inches from the page's own origin; converted to pixels and less the left
    // margin they can be compared with the recorded positions.
    const int firstColumn = page->InchToPixelX(page->ColumnRight(1)) - page->MinLeft();
    for (const PlacedText &t : texts)
        if (t.x < firstColumn && t.text != u("ที่"))
            numbers << t.text;
    // Numbering runs on into unit 02 instead of starting at 1 again. Any other text that began in
    // the first column, such as a total, would turn up in this list too.
    EXPECT_EQ(numbers, (QStringList{u("1"), u("2"), u("3")}));
    // The longer unit's name goes on a second line of its column, the figures
    // stay beside "รวมหน่วย".
    EXPECT_EQ(lineOf(pages, u("รวมหน่วย")), (QStringList{u("3"), u("600.00"), u("2"), u("41,000.00")}));
    EXPECT_EQ(lineOf(pages, u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษา")), QStringList());
    EXPECT_EQ(lineOf(pages, u("รวมหน่วย กลุ่มโรงเรียนบ้านโคก")), (QStringList{u("1"), u("23,000.00")}));
    // Three PAY3 units at 200 make the 600.00, all from unit 01; the salaries are 20,000 + 21,000
    // + 23,000 = 64,000 for three paid persons.
    EXPECT_EQ(lineOf(pages, u("รวมทั้งสิ้น")), (QStringList{u("3"), u("600.00"), u("3"), u("64,000.00")}));
    // Two items: nothing right of their four columns.
    const float right = page->ColumnRight(6);
    const int headingY = findText(texts, u("ใบ"))->y;
    for (const PlacedText &t : texts) {
        // The check starts below the item headings, because the titles above them are not bound to
        // the columns.
        if (t.y > headingY) {
            EXPECT_LT(t.x, page->InchToPixelX(right) - page->MinLeft()) << t.text.toStdString();
        }
    }
}

TEST_F(Summaries, SubUnitItemsAreReadFromTheirLines)
{
    struct Case
    {
        const char *line;
        const char *heading;
        bool income;
        int number;
        bool units;
    };
    // The heading is the text before the colon without its blanks, and the second case shows that
    // "ช่องที่ 2" loses its number. Units are counted for expenses 3 and 5 but not for 34, and not
    // for an income. A line without a heading still gives its column.
    const Case cases[] = {{"เงินเดือน  :@1", "เงินเดือน", true, 1, false},
                          {"ช่องที่ 2  :@2", "ช่องที่", true, 2, false},
                          {"เงินเดือนครึ่งแรก  :@11", "เงินเดือนครึ่งแรก", true, 11, false},
                          {"ฌกส.  :&3", "ฌกส.", false, 3, true},
                          {"ฌปส.  :&5", "ฌปส.", false, 5, true},
                          {"  :&34", "", false, 34, false}};
    for (const Case &c : cases) {
        const SubUnitItem item = SubUnitItemOf(u(c.line));
        EXPECT_EQ(item.heading, u(c.heading)) << c.line;
        EXPECT_EQ(item.income, c.income) << c.line;
        EXPECT_EQ(item.number, c.number) << c.line;
        EXPECT_EQ(item.countsUnits(), c.units) << c.line;
    }
}

} // namespace
