// The monthly pay register of report code 0: the figures read from the person
// list, then the three-part register and the single sheet drawn from them.

#include "registers/PayRegister.h"
#include "registers/PayRegisterRows.h"
#include "registers/PayRegisterSheet.h"
#include "registers/RegisterHead.h"
#include "registers/ReportHelpers.h"

#include "RegisterTestSupport.h"
#include "payrecords/PersonLists.h"
#include "printengine/PageTextCheck.h"

#include <numeric>

namespace {

using namespace registertest;

// The registers print only the part from the bank's abbreviation on, without the number and the
// short code in front.
const char *const Bank = "006 - KTB - ธ.กรุงไทย จก.";

// Two sub-units of one unit: three payable persons in the first (and one kept
// only for tax certification), two in the second (and one suspended).  The
// first person has back pay for December, the pay month.
class TwoSubUnits : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString d = u("01");
        // REC11 and the back pay A412 differ, so a test can tell a row's own figure from a total
        // that includes both. The account number has dashes that the row must lose.
        addPerson(d, u("01"), 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("PTYPE"), u("1..ข้าราชการ")},
                   {u("SAVRATE"), money(3)}, {u("SALARY1"), money(25430)}, {u("REC2"), money(3500)},
                   {u("REC11"), money(1111)}, {u("A412"), money(5000)}, {u("PAY1"), money(812)},
                   {u("PAY6"), money(1200)}, {u("PAY20"), money(300)}, {u("PAY34"), money(150)},
                   {u("PID"), u("3100100012345")}, {u("BID"), u("981-2-34567-8")}, {u("BANKCODE"), u(Bank)}});
        // Kept for tax only. The odd salary would stand out in a total that wrongly took this
        // person in.
        addPerson(d, u("01"), 2,
                  {{u("SUR"), u("นาง")}, {u("NAME"), u("สงวน ภาษีดี")}, {u("BACKTAX"), 1},
                   {u("SALARY1"), money(99999)}, {u("PID"), u("3100100099999")}});
        addPerson(d, u("01"), 3,
                  {{u("SUR"), u("นางสาว")}, {u("NAME"), u("วิไล ทองคำ")}, {u("SALARY1"), money(18960)},
                   {u("REC11"), money(222)}, {u("PAY7"), money(900)}, {u("PID"), u("3100100011111")},
                   {u("BID"), u("9812000003")}});
        // The negative REC3 is there for the brackets around amounts below zero.
        addPerson(d, u("01"), 4,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("ประเสริฐ บุญมี")}, {u("SALARY1"), money(32110)},
                   {u("REC3"), money(-150)}, {u("PAY1"), money(1500)}, {u("PID"), u("3100100022222")}});
        // The suspended person comes first in the second sub-unit, so numbering has to start with
        // the next one.
        addPerson(d, u("02"), 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("อนุชา ศรีสุข")}, {u("FSTATUS"), 1},
                   {u("SALARY1"), money(88888)}, {u("PID"), u("3100100088888")}});
        addPerson(d, u("02"), 2,
                  {{u("SUR"), u("นาง")}, {u("NAME"), u("มาลี แสงจันทร์")}, {u("SALARY1"), money(21000)},
                   {u("PAY6"), money(700)}, {u("PID"), u("3100100033333")}});
        // A name without a blank, for the single sheet's split into first name and surname.
        addPerson(d, u("02"), 3,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("ธนพล")}, {u("SALARY1"), money(15000)},
                   {u("PID"), u("3100100044444")}});
        // Opened once all persons are stored. A test that adds more persons opens the scope again
        // before printing.
        openScope();
    }

    std::vector<PayRegisterRow> rows()
    {
        return PayRegisterRows(module->SalTbl);
    }

    // The pages of the three-part register, or of the single sheet.
    std::vector<TMetaFile> threePart(int reportOption)
    {
        const std::vector<PayRegisterRow> r = rows();
        PrintPayRegister(runOn(poLandscape, reportOption), r);
        return finishedPages();
    }
    std::vector<TMetaFile> sheet(int reportOption)
    {
        const std::vector<PayRegisterRow> r = rows();
        PrintPayRegisterSheet(runOn(poLandscape, reportOption), r);
        return finishedPages();
    }
};

// In printing order: the first three belong to the first sub-unit and the last two to the second.
// Tests rely on that split when they compare an index with 3.
const char *const Payable[] = {"นายสมชาย ใจดี", "นางสาววิไล ทองคำ", "นายประเสริฐ บุญมี", "นางมาลี แสงจันทร์",
                               "นายธนพล"};
// The persons who must not appear on any register, one from each sub-unit.
const char *const Left[] = {"นางสงวน ภาษีดี", "นายอนุชา ศรีสุข"};

// The page head's wording when each sub-unit has its own pages.
const QString ScopeOne = u("หน่วย:  01 - สำนักงานเขตพื้นที่การศึกษาประถมศึกษา   หน่วยย่อย:  01 - โรงเรียนบ้านหนองบัว");
const QString ScopeTwo = u("หน่วย:  01 - สำนักงานเขตพื้นที่การศึกษาประถมศึกษา   หน่วยย่อย:  02 - โรงเรียนวัดป่าไม้");
// The wording of the line that leads a sub-unit on continuous pages. It differs from the head's in
// blanks and colons, so finding one text never stands for the other.
const QString UnitOne = u("   หน่วย 01 - สำนักงานเขตพื้นที่การศึกษาประถมศึกษา    หน่วยย่อย 01 - โรงเรียนบ้านหนองบัว");
const QString UnitTwo = u("   หน่วย 01 - สำนักงานเขตพื้นที่การศึกษาประถมศึกษา    หน่วยย่อย 02 - โรงเรียนวัดป่าไม้");

TEST_F(TwoSubUnits, RowsHoldThePayablePersonsWithTheirCalculatedFigures)
{
    const std::vector<PayRegisterRow> r = rows();
    ASSERT_EQ(r.size(), 5u);
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].fullName, u(Payable[i]));
    EXPECT_EQ(r[0].pid, u("3100100012345"));
    // The dashes of the stored account number are gone.
    EXPECT_EQ(r[0].bid, u("9812345678"));
    EXPECT_EQ(r[0].bankText, u("ธ.กรุงไทย จก."));
    EXPECT_EQ(r[0].income[1], Currency::baht(25430));
    EXPECT_EQ(r[0].income[2], Currency::baht(3500));
    EXPECT_EQ(r[0].income[11], Currency::baht(1111));
    // Back pay stays in a field of its own here and joins income 11 only in the totals.
    EXPECT_EQ(r[0].salAdd, Currency::baht(5000));
    EXPECT_EQ(r[2].income[3], Currency::baht(-150));
    EXPECT_EQ(r[3].dCode, u("01"));
    EXPECT_EQ(r[3].sCode, u("02"));

    // Every figure as the person list calculates it for the same person.
    db::Dataset &persons = module->SalTbl;
    // Index of the register row, moved on only for payable persons, while the loop walks the whole
    // list.
    std::size_t i = 0;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!module->IsPayable())
            continue;
        // Stops before reading past the rows if the list holds more payable persons than the
        // register.
        ASSERT_LT(i, r.size());
        EXPECT_EQ(r[i].total1, persons.field(u("P_TOTAL1")).asCurrency());
        EXPECT_EQ(r[i].total2, persons.field(u("P_TOTAL2")).asCurrency());
        EXPECT_EQ(r[i].total3, persons.field(u("P_TOTAL3")).asCurrency());
        // ExpenseAmount is given no person, so it has to be asked while the list stands on the one
        // being compared.
        for (int n = 1; n <= 34; ++n)
            EXPECT_EQ(r[i].expense[n], module->ExpenseAmount(n)) << i << " expense " << n;
        ++i;
    }
    // No PAY2 was stored for this person, so an amount here can only have been calculated.
    EXPECT_GT(r[0].expense[2], Currency()) << "the fund contribution of the civil servant";
}

TEST(PayRegisterFigures, BankTextStartsAtTheBanksAbbreviation)
{
    // The text is taken from the abbreviation on and trimmed. A name that lacks the abbreviation
    // is kept whole, and an empty code gives an empty text.
    const std::pair<const char *, const char *> cases[] = {
        {"006 - KTB - ธ.กรุงไทย จก.", "ธ.กรุงไทย จก."},
        {"  ธ.ออมสิน  ", "ธ.ออมสิน"},
        {"  ธนาคารออมสิน ", "ธนาคารออมสิน"},
        {"", ""},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(RegisterBankText(u(code)), u(text)) << code;
}

TEST(PayRegisterFigures, MoneyCellsLeaveZeroEmptyAndBracketNegatives)
{
    // The raw value counts ten-thousandths of a baht: 500 is 0.05, and 12345675000 is
    // 1,234,567.50.
    const std::pair<Currency, const char *> cases[] = {
        {Currency(), ""},
        {Currency::baht(-150), "(150.00)"},
        {Currency::fromRaw(500), "0.05"},
        {Currency::fromRaw(12345675000), "1,234,567.50"},
    };
    for (const auto &[amount, text] : cases)
        EXPECT_EQ(ReportMoney(amount), u(text));
}

TEST(PayRegisterFigures, TheHeadsYearIsThePayMonthsYear)
{
    struct Case
    {
        int payMonth;
        TDateTime today;
        int year;
    };
    // Years are of the Buddhist era. A pay month later than today's month belongs to the year
    // before: month 12 seen from January 2568 gives 2567, while month 11 seen from December 2567
    // stays in 2567.
    const Case cases[] = {
        {12, EncodeDateBE(2568, 1, 5), 2567},  // December's register printed in January
        {1, EncodeDateBE(2568, 1, 5), 2568},   // January in January
        {11, EncodeDateBE(2567, 12, 31), 2567}, // a month late, in the same year
        {12, EncodeDateBE(2567, 12, 1), 2567},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PayMonthYear(c.payMonth, c.today), c.year) << c.payMonth;
}

TEST_F(TwoSubUnits, TotalsTakeTheBackPayIntoIncomeEleven)
{
    PayRegisterTotals totals;
    for (const PayRegisterRow &row : rows())
        totals.add(row);
    // 1111 + 222 from the rows and 5000 of back pay make 6333.
    EXPECT_EQ(totals.income[11], Currency::baht(1111 + 222 + 5000));
    EXPECT_EQ(totals.income[1], Currency::baht(25430 + 18960 + 32110 + 21000 + 15000));
    EXPECT_EQ(totals.income[3], Currency::baht(-150));
    // A part's totals count from 0, so income 11 is at index 10 and expense 6 of part 2 at index
    // 5. Expense 34 at index 16 fits a third part that begins with expense 18.
    EXPECT_EQ(RegisterPartTotals(1, totals)[10], Currency::baht(6333));
    EXPECT_EQ(RegisterPartTotals(2, totals)[5], Currency::baht(1900)); // expense 6
    EXPECT_EQ(RegisterPartTotals(3, totals)[16], Currency::baht(150)); // expense 34
}

TEST_F(TwoSubUnits, ANewPagePerSubUnitNumbersFromOneAndEndsWithItsTotals)
{
    const std::vector<TMetaFile> pages = threePart(0);
    ASSERT_EQ(pages.size(), 6u); // two sub-units in each of the three parts
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const QStringList texts = textsOf(pages[p]);
        // The parts are printed one after the other, each with both sub-units, so even pages hold
        // the first and odd pages the second.
        const bool first = p % 2 == 0;
        EXPECT_TRUE(texts.contains(first ? ScopeOne : ScopeTwo)) << p;
        EXPECT_FALSE(texts.contains(first ? ScopeTwo : ScopeOne)) << p;
        EXPECT_EQ(texts.count(u("รวม")), 1) << p;
        // Only part 1, on pages 0 and 1, puts a dot after the person's number; parts 2 and 3 print
        // the bare number.
        const QString dot = p < 2 ? u(".") : QString();
        EXPECT_TRUE(texts.contains(u("1") + dot)) << p;
        EXPECT_TRUE(texts.contains(u("2") + dot)) << p;
        // The second sub-unit has two payable persons, so a 3 on its page would mean the numbering
        // ran on.
        EXPECT_EQ(texts.contains(u("3") + dot), first) << p;
        EXPECT_FALSE(texts.contains(u("4") + dot)) << p;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(texts.contains(u(Payable[i])), first == (i < 3)) << p << " " << Payable[i];
        for (const char *name : Left)
            EXPECT_FALSE(texts.contains(u(name))) << name;
        // The leading unit line belongs to continuous printing; here the page head names the
        // sub-unit.
        EXPECT_FALSE(texts.contains(UnitOne) || texts.contains(UnitTwo)) << p;
    }
    // Each sub-unit's own salary total, none carried over from the first.
    EXPECT_TRUE(textsOf(pages[0]).contains(u("76,500.00")));
    EXPECT_TRUE(textsOf(pages[1]).contains(u("36,000.00")));
    // 76,500 + 36,000 = 112,500 would show if the totals were not cleared between the sub-units.
    EXPECT_FALSE(textsOf(pages[1]).contains(u("112,500.00")));
    // Parts 2 and 3 name their halves of the expenses.
    EXPECT_TRUE(textsOf(pages[2]).contains(u("รายการจ่าย  (ส่วนที่ 1)")));
    EXPECT_TRUE(textsOf(pages[4]).contains(u("รายการจ่าย  (ส่วนที่ 2)")));
}

// A unit whose only person is suspended, first in the list's order, prints no
// page of its own: no head names it and no empty totals stand for it.
TEST_F(TwoSubUnits, ASubUnitWithoutPayablePersonsGetsNoPage)
{
    // Unit 00 sorts before 01, so the suspended person is the first record the report could meet.
    addPerson(u("00"), u("09"), 1,
              {{u("SUR"), u("นาย")}, {u("NAME"), u("งดจ่าย ก่อนใคร")}, {u("FSTATUS"), 1}, {u("SALARY1"), money(1)}});
    openScope();
    const std::vector<TMetaFile> pages = threePart(0);
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_TRUE(textsOf(pages[0]).contains(ScopeOne));
    for (const TMetaFile &page : pages)
        for (const QString &text : textsOf(page))
            EXPECT_FALSE(text.contains(u("หน่วยย่อย:  09"))) << text.toStdString();
}

TEST_F(TwoSubUnits, ContinuousPagesLeadEachSubUnitWithItsBoldLineAndEndWithGrandTotals)
{
    const std::vector<TMetaFile> pages = threePart(1);
    // One page per part: both sub-units share it.
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const QStringList texts = textsOf(pages[p]);
        EXPECT_FALSE(texts.contains(ScopeOne) || texts.contains(ScopeTwo)) << p;
        // The unit line, then the sub-unit's persons, numbered on through the part.
        // The unit line may take two lines of the name column: found by its beginning.
        const auto lineOf = [&texts](QString line) {
            // Blanks are dropped on both sides of the comparison, because a line broken at a blank
            // may lose it. The line is taken by value so that this leaves the caller's text alone.
            line.remove(QLatin1Char(' '));
            for (qsizetype i = 0; i < texts.size(); ++i) {
                QString one = texts[i];
                // Joins a text with the one drawn next, which puts a unit line broken in two back
                // together. The last text has no neighbour and gets an empty string.
                QString two = i + 1 < texts.size() ? texts[i] + texts[i + 1] : QString();
                one.remove(QLatin1Char(' '));
                two.remove(QLatin1Char(' '));
                if (one == line || two == line)
                    return i;
            }
            // Not found, as indexOf reports it, so the checks below can compare both kinds of
            // position.
            return qsizetype(-1);
        };
        const qsizetype one = lineOf(UnitOne);
        const qsizetype two = lineOf(UnitTwo);
        ASSERT_GE(one, 0) << p;
        ASSERT_GT(two, one) << p;
        EXPECT_LT(one, texts.indexOf(u(Payable[0])));
        EXPECT_GT(texts.indexOf(u(Payable[2])), one);
        EXPECT_LT(texts.indexOf(u(Payable[2])), two);
        EXPECT_GT(texts.indexOf(u(Payable[3])), two);
        EXPECT_GT(texts.indexOf(u(Payable[4])), two);
        const QString dot = p == 0 ? u(".") : QString();
        // The numbers run on across the sub-units up to the fifth person.
        EXPECT_TRUE(texts.contains(u("5") + dot)) << p;
        EXPECT_EQ(texts.count(u("รวม")), 1) << p;
    }
    for (const TDrawOp &op : pages[0].Ops()) {
        if (op.kind == TDrawOp::Text && (op.text == UnitOne || op.text == UnitTwo)) {
            EXPECT_TRUE(op.font.bold());
        }
    }
    const QStringList part1 = textsOf(pages[0]);
    EXPECT_TRUE(part1.contains(u("112,500.00"))) << "the salaries of both sub-units";
    // Income 11: the rows show REC11, the total adds the month's back pay.
    EXPECT_TRUE(part1.contains(u("1,111.00")));
    EXPECT_TRUE(part1.contains(u("6,333.00")));
    // 1,111 + 222 without the back pay would give this figure. The back pay must not show as an
    // amount of its own either.
    EXPECT_FALSE(part1.contains(u("1,333.00")));
    EXPECT_FALSE(part1.contains(u("5,000.00")));
    EXPECT_TRUE(part1.contains(u("(150.00)")));
    EXPECT_TRUE(part1.contains(u("9812345678")));
    EXPECT_TRUE(textsOf(pages[1]).contains(u("1,900.00"))) << "expense 6 of both sub-units";
}

TEST_F(TwoSubUnits, AnEmptyScopePrintsEachPartsHeadWithEmptyTotals)
{
    // A selection that matches none of the stored persons.
    ReportScope nobody;
    nobody.selected = true;
    nobody.unit = u("09..ไม่มี");
    nobody.subUnit = u("09..ไม่มี");
    openScope(nobody);
    const std::vector<TMetaFile> pages = threePart(0);
    // Each part still prints its head and an empty totals line.
    ASSERT_EQ(pages.size(), 3u);
    for (const TMetaFile &page : pages) {
        const QStringList texts = textsOf(page);
        EXPECT_TRUE(texts.contains(u("บัญชีสรุปรายการรับ-จ่ายรายตัว")));
        EXPECT_EQ(texts.count(u("รวม")), 1);
        for (const QString &t : texts)
            EXPECT_FALSE(t.contains(u(".00"))) << t.toStdString();
    }
    // The single sheet of one sub-unit: only its closing block, without amounts.
    const std::vector<TMetaFile> sheetPages = sheet(0);
    ASSERT_EQ(sheetPages.size(), 1u);
    const QStringList texts = textsOf(sheetPages[0]);
    EXPECT_FALSE(texts.contains(u("บัญชีสรุปรายการรับ-จ่ายรายตัว")));
    // The texts are compared whole, trailing blank included, so the sub-unit total and the grand
    // total are counted apart.
    EXPECT_EQ(texts.count(u("รวม ")), 0);
    EXPECT_EQ(texts.count(u("รวมทั้งสิ้น ")), 1);
    for (const QString &t : texts)
        EXPECT_FALSE(t.contains(u(".00"))) << t.toStdString();
}

TEST_F(TwoSubUnits, TheSingleSheetSplitsNamesAtTheFirstBlank)
{
    QStringList texts;
    // The texts of all pages are pooled, since this test is about the cells and not about where
    // pages break.
    for (const TMetaFile &page : sheet(1))
        texts += textsOf(page);
    EXPECT_TRUE(texts.contains(u("1.  นายสมชาย")));
    EXPECT_TRUE(texts.contains(u("ใจดี")));
    // No blank: the number alone on line 2, the whole name on line 3.
    EXPECT_TRUE(texts.contains(u("5.  ")));
    EXPECT_TRUE(texts.contains(u("นายธนพล")));
    // Continuously printed, line 4 names the person's sub-unit.
    EXPECT_EQ(texts.count(u("โรงเรียนบ้านหนองบัว")), 3);
    EXPECT_EQ(texts.count(u("โรงเรียนวัดป่าไม้")), 2);
    // Continuous printing closes with the grand total alone and has no total per sub-unit.
    EXPECT_EQ(texts.count(u("รวม ")), 0);
    EXPECT_EQ(texts.count(u("รวมทั้งสิ้น ")), 1);
    EXPECT_TRUE(texts.contains(u("ธ.กรุงไทย จก.")));
    EXPECT_TRUE(texts.contains(u("6,333.00"))) << "income 11 with the back pay";
    for (const char *name : Left)
        EXPECT_FALSE(texts.contains(u(name)));
}

TEST_F(TwoSubUnits, TheSingleSheetClosesEachSubUnitOnItsPage)
{
    const std::vector<TMetaFile> pages = sheet(0);
    // The sub-units, then the grand totals on a page of their own.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(textsOf(pages[0]).contains(ScopeOne));
    EXPECT_TRUE(textsOf(pages[1]).contains(ScopeTwo));
    EXPECT_TRUE(textsOf(pages[0]).contains(u("76,500.00")));
    EXPECT_TRUE(textsOf(pages[1]).contains(u("36,000.00")));
    // Numbering starts again at 1 on the second sub-unit's page, so its second person is number 2.
    EXPECT_TRUE(textsOf(pages[1]).contains(u("2.  ")));
    EXPECT_FALSE(textsOf(pages[1]).contains(u("โรงเรียนวัดป่าไม้")));
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(textsOf(pages[p]).count(u("รวม ")), 1) << p;
        EXPECT_EQ(textsOf(pages[p]).count(u("รวมทั้งสิ้น ")), 0) << p;
    }
    EXPECT_EQ(textsOf(pages[2]).count(u("รวมทั้งสิ้น ")), 1);
    EXPECT_TRUE(textsOf(pages[2]).contains(u("112,500.00")));
}

// A sub-unit of many persons: each page foot carries everything since the
// sub-unit (new page mode) or the part (continuous) began.
class LongSubUnit : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // Every salary is different, so a page total matches only if exactly the right persons
        // were added up. All 70 come to 700000 + 2485 = 702485.
        for (int i = 1; i <= 70; ++i)
            addPerson(u("01"), u("01"), i,
                      {{u("SUR"), u("นาย")}, {u("NAME"), u("คนที่%1 ทดสอบ").arg(i)},
                       {u("SALARY1"), money(10000 + i)}});
        // With a single salary of 7 a cleared total reads 7.00 and one carried on reads
        // 702,492.00.
        addPerson(u("01"), u("02"), 1,
                  {{u("SUR"), u("นาง")}, {u("NAME"), u("คนสุดท้าย ทดสอบ")}, {u("SALARY1"), money(7)}});
        openScope();
    }
};

TEST_F(LongSubUnit, EachPageFootCarriesTheTotalsSinceTheLastClearing)
{
    for (const int option : {0, 1}) {
        const std::vector<PayRegisterRow> r = PayRegisterRows(module->SalTbl);
        PrintPayRegister(runOn(poLandscape, option), r);
        const std::vector<TMetaFile> pages = finishedPages();
        // Not reset from page to page, because each foot carries the sum since the last clearing.
        std::int64_t carried = 0;
        int persons = 0;
        // Declared outside the loop because the number of pages part 1 took is checked afterwards.
        std::size_t p = 0;
        // Part 1's pages: the persons on each, and the salary total at its foot.
        for (; p < pages.size() && persons < 71; ++p) {
            const QStringList texts = textsOf(pages[p]);
            // Whole texts are compared, so person 1 is not found in the name of person 11.
            for (int i = 1; i <= 70; ++i)
                if (texts.contains(u("นายคนที่%1 ทดสอบ").arg(i))) {
                    carried += 10000 + i;
                    ++persons;
                }
            if (texts.contains(u("นางคนสุดท้าย ทดสอบ"))) {
                ++persons;
                // With a page per sub-unit the total starts again at this person; on continuous
                // pages it grows.
                carried = option == 0 ? 7 : carried + 7;
            }
            EXPECT_TRUE(texts.contains(ReportMoney(Currency::baht(carried))))
                << "option " << option << " page " << p + 1 << " " << carried;
            EXPECT_EQ(texts.count(u("รวม")), 1);
        }
        EXPECT_EQ(persons, 71);
        // A page per sub-unit needs at least two pages for the long one and one for the other.
        EXPECT_GE(p, option == 0 ? 3u : 2u) << "the long sub-unit takes more than one page";
        // Every row above the foot of its page: the totals' two lines fit below.
        for (const TMetaFile &page : pages)
            for (const TDrawOp &op : page.Ops()) {
                EXPECT_LT(op.p1.y(), page.Height());
            }
    }
}

// One sub-unit whose persons fill the sheet's pages to the foot: whatever the
// count, the closing blocks go to a page of their own rather than past the
// bottom margin.  The counts walk past the point where the last page is full.
class FullSheetPages : public RegisterTest
{
};

TEST_F(FullSheetPages, NoBlockRunsPastTheBottomMargin)
{
    // Kept across the passes: the first stores four persons and each later one adds a single
    // person to those already there.
    int added = 0;
    bool ownPage = false;
    for (int persons = 4; persons <= 16; ++persons) {
        while (added < persons) {
            ++added;
            addPerson(u("01"), u("01"), added,
                      {{u("SUR"), u("นาย")}, {u("NAME"), u("คนที่%1 ทดสอบ").arg(added)}, {u("SALARY1"), money(10000)}});
        }
        openScope();
        for (const int option : {0, 1}) {
            const std::vector<PayRegisterRow> r = PayRegisterRows(module->SalTbl);
            PrintPayRegisterSheet(runOn(poLandscape, option), r);
            // The bottom margin in the pixels of the recorded pages, which start below the
            // unprintable edge, hence less MinTop.
            const int foot = page->InchToPixelY(page->BottomLimit()) - page->MinTop();
            const std::vector<TMetaFile> pages = finishedPages();
            for (std::size_t p = 0; p < pages.size(); ++p) {
                for (const TDrawOp &op : pages[p].Ops()) {
                    // Both ends are looked at because a line's second point may be the lower one.
                    EXPECT_LE(std::max(op.p1.y(), op.p2.y()), foot)
                        << persons << " persons, option " << option << ", page " << p + 1;
                }
            }
            const QStringList last = textsOf(pages.back());
            EXPECT_EQ(last.count(u("รวมทั้งสิ้น ")), 1) << persons;
            // The grand total as printed: four persons give 40,000.00. Finding it on the last page
            // shows that the closing block is complete there.
            EXPECT_TRUE(last.contains(QLocale(QLocale::English).toString(persons * 10000.0, 'f', 2)))
                << persons;
            // A last page with the closing blocks and no person on it.
            ownPage = ownPage || !last.join(QString()).contains(u("คนที่"));
        }
    }
    // Makes sure the range of counts really reached a full last page; without it the test could
    // pass and never meet that case.
    EXPECT_TRUE(ownPage) << "no count pushed the closing blocks to a page of their own";
}

// Three persons in two sub-units, both layouts and both paging modes, against
// recorded pages kept as text: the heads, the captions of the settings, the
// rows and the totals with their positions and rules.
class GoldenRegister : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        setCaptions({{"REC1", "เงินเดือน"}, {"REC2", "ประจำตำแหน่ง"}, {"REC3", "ค่าตอบแทน"}, {"REC4", "วิทยฐานะ"},
                     {"REC11", "ครึ่งแรก"}, {"PAY1", "ภาษี"}, {"PAY2", "กบข."}, {"PAY6", "สหกรณ์"},
                     {"PAY7", "ออมสิน"}, {"PAY18", "ค่าไฟฟ้า"}, {"PAY34", "อื่นๆ"}});
        addPerson(u("01"), u("01"), 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("PTYPE"), u("1..ข้าราชการ")},
                   {u("SAVRATE"), money(3)}, {u("SALARY1"), money(25430)}, {u("REC2"), money(3500)},
                   {u("REC11"), money(1111)}, {u("A412"), money(5000)}, {u("PAY1"), money(812)},
                   {u("PAY6"), money(1200)}, {u("PAY18"), money(455)}, {u("PAY34"), money(150)},
                   {u("PID"), u("3100100012345")}, {u("BID"), u("981-2-34567-8")}, {u("BANKCODE"), u(Bank)}});
        // This bank code begins with the abbreviation itself, and the next person has no bank, so
        // the recorded pages cover both.
        addPerson(u("01"), u("01"), 2,
                  {{u("SUR"), u("นางสาว")}, {u("NAME"), u("วิไล ทองคำ")}, {u("SALARY1"), money(18960)},
                   {u("REC3"), money(-150)}, {u("PAY7"), money(900)}, {u("PID"), u("3100100011111")},
                   {u("BID"), u("9812000003")}, {u("BANKCODE"), u("ธ.ออมสิน")}});
        addPerson(u("01"), u("02"), 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("ธนพล")}, {u("SALARY1"), money(15000)},
                   {u("REC4"), money(3500)}, {u("PAY1"), money(120)}, {u("PID"), u("3100100044444")},
                   {u("BID"), u("9812000004")}});
        openScope();
    }

    std::vector<TMetaFile> pages(int layout, int option)
    {
        const std::vector<PayRegisterRow> r = PayRegisterRows(module->SalTbl);
        // Taken by reference so that the layout set below reaches the run that is printed.
        ReportRun &run = runOn(poLandscape, option);
        run.answers.layout = layout;
        if (layout == 0)
            PrintPayRegister(run, r);
        else
            PrintPayRegisterSheet(run, r);
        // The layout and the paging option go into the sample's name, so the four combinations do
        // not overwrite each other.
        return finishedPages(u("golden-%1-%2").arg(layout).arg(option));
    }
};

TEST_F(GoldenRegister, ThreePartsWithAPagePerSubUnit)
{
    // Positions and rules are part of the compared text, so a deliberate change to the drawing
    // also needs a newly recorded text.
    expectGolden(u("PayRegister-3part-newpage.txt"), pagesText(pages(0, 0)));
}

TEST_F(GoldenRegister, ThreePartsContinuous)
{
    expectGolden(u("PayRegister-3part-continuous.txt"), pagesText(pages(0, 1)));
}

TEST_F(GoldenRegister, SingleSheetWithAPagePerSubUnit)
{
    expectGolden(u("PayRegister-sheet-newpage.txt"), pagesText(pages(1, 0)));
}

TEST_F(GoldenRegister, SingleSheetContinuous)
{
    expectGolden(u("PayRegister-sheet-continuous.txt"), pagesText(pages(1, 1)));
}

// Printed on 5 January 2568: December's register belongs to 2567, January's to 2568.
TEST_F(GoldenRegister, TheHeadNamesVoucherPayDateOfficeAndThePayMonthsYear)
{
    const QString office = u("ส่วนราชการ  สำนักงานเขตพื้นที่การศึกษาประถมศึกษาตัวอย่าง เขต 1    ประจำเดือน  ");
    for (const int layout : {0, 1}) {
        const QStringList texts = textsOf(pages(layout, 0).front());
        EXPECT_TRUE(texts.contains(u("เลขที่ฎีกา   12/2567")));
        // The blanks after the date belong to the drawn text, 17 in the three parts and 20 on the
        // single sheet.
        EXPECT_TRUE(texts.contains(u("วันที่จ่าย : 25  ธันวาคม  2567") + QString(layout == 0 ? 17 : 20, u' ')));
        EXPECT_TRUE(texts.contains(u("บัญชีสรุปรายการรับ-จ่ายรายตัว")));
        EXPECT_TRUE(texts.contains(office + u("ธันวาคม   2567"))) << layout;
    }
    // Set after the scope was opened; the next print takes the new pay month into its head.
    module->PayMonth = 1;
    EXPECT_TRUE(textsOf(pages(0, 0).front()).contains(office + u("มกราคม   2568")));
}

// Every bank of the program's list paying one person: the single sheet, in
// both paging modes, prints each bank's name whole inside its column (on two
// lines of the column where one is too short), clear of the account and of
// every other text and rule.
class EveryBank : public RegisterTest
{
};

TEST_F(EveryBank, EachBankNamePrintsWholeInsideItsColumn)
{
    // Leaves out the first entry of the program's list and gives each other one a person.
    const QStringList banks = BankItems().mid(1);
    // A change to the number of banks fails here first.
    ASSERT_EQ(banks.size(), 39);
    for (int i = 0; i < banks.size(); ++i)
        addPerson(u("01"), u("01"), i + 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("คนที่%1 ทดสอบ").arg(i + 1)}, {u("SALARY1"), money(10000)},
                   {u("PID"), u("31001%1").arg(i, 8, 10, QLatin1Char('0'))},
                   {u("BID"), u("98%1").arg(i, 8, 10, QLatin1Char('0'))}, {u("BANKCODE"), banks[i]}});
    openScope();
    // A name set on two lines may lose the blank at the break, so both sides are compared without
    // blanks.
    const auto withoutBlanks = [](QString text) {
        text.remove(QLatin1Char(' '));
        return text;
    };
    for (const int option : {0, 1}) {
        const std::vector<PayRegisterRow> r = PayRegisterRows(module->SalTbl);
        PrintPayRegisterSheet(runOn(poLandscape, option), r);
        const std::vector<TMetaFile> pages = finishedPages(u("every-bank-%1").arg(option));
        // An empty result means the page check found no text clashing with another text or a rule.
        EXPECT_EQ(pagecheck::documentTextProblems(pages), QStringList()) << option;
        // Runs all texts together in drawing order, so a name split over two consecutive texts is
        // found as one.
        QString all;
        for (const TMetaFile &page : pages)
            for (const QString &text : textsOf(page)) {
                // An ellipsis would mean that a name was shortened to fit its column.
                EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
                all += withoutBlanks(text);
            }
        for (int i = 0; i < banks.size(); ++i) {
            EXPECT_TRUE(all.contains(withoutBlanks(RegisterBankText(banks[i])))) << banks[i].toStdString();
            // The account number is made from the same index as the person, so each one has to be
            // on the pages too.
            EXPECT_TRUE(all.contains(u("98%1").arg(i, 8, 10, QLatin1Char('0')))) << i;
        }
    }
}

} // namespace
