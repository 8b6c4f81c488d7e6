// The custom register of report code 10: each column's value for a person,
// the row test and its numbering, the pages drawn from the rows, and the run
// through the dispatcher.

#include "printengine/PdfPageExport.h"
#include "registers/ReportHelpers.h"
#include "registers/gui/CustomRegisterReport.h"

#include "CustomRegisterTestSupport.h"
#include "printengine/PdfTestSupport.h"

#include <QDir>

namespace {

using namespace customtest;

// Captions are matched as whole text, so the two blanks before the code belong to them. The month
// is joined on by backMonth: backMonth(SalaryBack, 3) reads column A103, the tax series reads A2xx
// (A203 is month 3) and the fund series A3xx (A312 is month 12).
const char *const SalaryBack = "เงินเดือนย้อนหลัง  (T20)";
const char *const TaxBack = "ภาษีย้อนหลัง  (T21)";
const char *const FundBack = "กบข./กสจ.ย้อนหลัง  (T22)";
// This caption names no deduction itself. The same line can stand several times in one list, and
// its place beside an expense column decides whose contract number it shows.
const QString Contract = u("เลขสัญญาของรายจ่าย (I0)");

// One person with a value of every kind, a second in another sub-unit, and
// contract numbers of both.
class OnePerson : public CustomRegisterTest
{
protected:
    void SetUp() override
    {
        CustomRegisterTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Gives code 045 a name to be looked up. The first person's POSIT holds the bare code,
        // while the second person's holds code and name together, so both ways of finding a
        // position name are covered.
        conn().execute(u("insert into TB_POSITION (PCODE, NAME) values ('045', 'นักวิชาการเงินและบัญชี')"));
        // PID and BID carry hyphens here because their columns must show them without. SAVRATE is
        // given raw: 25000 is 2.5, as a raw unit is one ten-thousandth. PAY3 is a count and not an
        // amount, so 2 becomes a deduction of 30.00.
        addPerson(u("01"), u("02"), 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("NOPOSIT"), u("อ.123")},
                   {u("POSIT"), u("045")}, {u("PTYPE"), u("1..ข้าราชการ")}, {u("PATH1"), u("คศ.2")},
                   {u("SALARY1"), money(25430)}, {u("PATH2"), u("คศ.3")}, {u("SALARY2"), money(26000)},
                   {u("PID"), u("31001-0012345")}, {u("BID"), u("981-2-34567-8")},
                   {u("SAVRATE"), Currency::fromRaw(25000)}, {u("COPID"), u("C-77")}, {u("REC2"), money(3500)},
                   {u("A103"), money(1200)}, {u("A312"), money(-50)}, {u("PAY1"), money(812)},
                   {u("PAY3"), 2}, {u("PAY6"), money(1200)}, {u("PAY12"), money(500)}});
        addPerson(u("02"), u("01"), 1,
                  {{u("SUR"), u("นาง")}, {u("NAME"), u("มาลี แสงจันทร์")}, {u("POSIT"), u("1..ครู")},
                   {u("SALARY1"), money(18000)}, {u("PID"), u("3100100099999")}, {u("PAY12"), money(300)}});
        // A contract number is found by the person's PID and the number of the expense. The PID
        // must be written exactly as in the person's record, hyphen included, and the second
        // person deliberately has none for expense 6.
        for (const char *sql : {"insert into TB_INSURE (PID, PAYNO, INSURENO) values ('31001-0012345', 6, 'ส6-001')",
                                "insert into TB_INSURE (PID, PAYNO, INSURENO) values ('31001-0012345', 12, 'สอ.12/2567')",
                                "insert into TB_INSURE (PID, PAYNO, INSURENO) values ('3100100099999', 12, 'สอ.99/2567')"})
            conn().execute(u(sql));
    }
};

// Runs every caption through its own three-column list and compares text and amount of the middle
// cell. Amounts that the program calculates are compared with the person list's own fields, all
// others with fixed values.
TEST_F(OnePerson, EachColumnShowsItsValue)
{
    struct Case
    {
        QString line;
        QString text;
        // Stays zero for columns that hold plain text, so the test also proves that such a column
        // adds nothing to a total.
        Currency amount;
    };
    // The calculated fields as the person list has them.
    openScope();
    // Reads from the record SalTbl stands on after openScope, which has to be the first person for
    // the comparisons with rows[0] to mean anything.
    const auto field = [this](const char *name) { return module->SalTbl.field(u(name)).asCurrency(); };
    const Currency kbk = field("P_KBK"), cpk = field("P_CPK"), total1 = field("P_TOTAL1"), total2 = field("P_TOTAL2"),
                   total3 = field("P_TOTAL3");
    // Two counts at 15 baht each make 30. Only the first person has a PAY3, so this also confirms
    // that the right record is being read.
    ASSERT_EQ(cpk, Currency::baht(30));
    // With a zero here the expected text would be empty, and the P_KBK cases would pass on an
    // empty cell.
    ASSERT_GT(kbk, Currency());
    // Three display rules show in the table: a negative amount stands in parentheses, an amount of
    // zero gives an empty text, and expenses 2 and 3 take the calculated P_KBK and P_CPK.
    const Case cases[] = {
        {u("ลำดับที่   (T1)"), u("1."), {}},
        {u("ชื่อ นามสกุล  (T2)"), u("นายสมชาย ใจดี"), {}},
        {u("เลขประจำตำแหน่ง  (T3)"), u("อ.123"), {}},
        {u("ตำแหน่ง  (T4)"), u("นักวิชาการเงินและบัญชี"), {}},
        {u("ระดับ  (T5)"), u("คศ.2"), {}},
        {u("อัตราเงินเดือน  (T6)"), u("25,430.00"), Currency::baht(25430)},
        {u("ระดับอาศัยเบิก  (T7)"), u("คศ.3"), {}},
        {u("อัตราเงินเดือนอาศัยเบิก  (T8)"), u("26,000.00"), Currency::baht(26000)},
        {u("เลขประชาชน  (T9)"), u("310010012345"), {}},
        {u("เลขบัญชีธนาคาร  (T10)"), u("9812345678"), {}},
        {u("อัตราสะสม  (T11)"), u("2.5"), Currency::fromRaw(25000)},
        {u("กบข./กสจ.  (T12)"), ReportMoney(kbk), kbk},
        {u("รวมรับทั้งหมด  (T13)"), ReportMoney(total1), total1},
        {u("รวมจ่ายทั้งหมด  (T14)"), ReportMoney(total2), total2},
        {u("ยอดโอนคงเหลือ  (T15)"), ReportMoney(total3), total3},
        {u("รหัสหน่วย  (T16)"), u("01"), {}},
        {u("ชื่อหน่วย  (T17)"), u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษา"), {}},
        {u("รหัสหน่วยย่อย  (T18)"), u("02"), {}},
        {u("ชื่อหน่วยย่อย  (T19)"), u("โรงเรียนวัดป่าไม้"), {}},
        {u("เลขสมาชิกสหกรณ์  (T25)"), u("C-77"), {}},
        {backMonth(SalaryBack, 3), u("1,200.00"), Currency::baht(1200)},
        {backMonth(FundBack, 12), u("(50.00)"), Currency::baht(-50)},
        {backMonth(TaxBack, 5), u(""), {}},
        {income(1), u("26,000.00"), Currency::baht(26000)}, // the salary of the month: SALARY2 when above 0
        {income(2), u("3,500.00"), Currency::baht(3500)},
        {expense(1), u("812.00"), Currency::baht(812)},
        {expense(2), ReportMoney(kbk), kbk},
        {expense(3), u("30.00"), Currency::baht(30)},
        {expense(6), u("1,200.00"), Currency::baht(1200)},
        {expense(7), u(""), {}},
    };
    for (const Case &c : cases) {
        // income(1) is in every list so that both persons have a sum other than zero and keep
        // their rows, whatever the caption under test yields. The caption itself is always at
        // index 1.
        const std::vector<CustomRow> rows = rowsOf(QStringList{u("ลำดับที่   (T1)"), c.line, income(1)});
        ASSERT_EQ(rows.size(), 2u) << c.line.toStdString();
        EXPECT_EQ(rows[0][1].text, c.text) << c.line.toStdString();
        EXPECT_EQ(rows[0][1].amount, c.amount) << c.line.toStdString();
    }
}

// A contract column belongs to the expense column directly after it. In this list the first one
// pairs with expense 12 and the fourth entry with expense 6. The third is followed by another
// contract column and the last by nothing, so both stay empty.
TEST_F(OnePerson, AContractNumberIsThePersonsOwnForThePairedExpenseColumn)
{
    // Kept in a variable because rowsOf adds the totals to the columns it is given, and they are
    // checked at the end.
    std::vector<CustomColumn> columns = CustomColumns({Contract, expense(12), Contract, Contract, expense(6), Contract});
    const std::vector<CustomRow> rows = rowsOf(columns);
    ASSERT_EQ(rows.size(), 2u);
    const auto texts = [](const CustomRow &row) {
        QStringList t;
        for (const CustomCell &c : row)
            t << c.text;
        return t;
    };
    EXPECT_EQ(texts(rows[0]), (QStringList{u("สอ.12/2567"), u("500.00"), u(""), u("ส6-001"), u("1,200.00"), u("")}));
    // The second person has a number only for expense 12, so the column paired with expense 6 is
    // empty for her.
    EXPECT_EQ(texts(rows[1]), (QStringList{u("สอ.99/2567"), u("300.00"), u(""), u(""), u(""), u("")}));
    // 500 of the first person and 300 of the second. The contract column beside it holds text and
    // must not gather a total.
    EXPECT_EQ(columns[1].total, Currency::baht(800));
    EXPECT_TRUE(columns[0].total.isZero());
}

// A POSIT of the form "1..ครู" carries its own name, so the part after the dots is shown. The bare
// code 045 of the first person goes through TB_POSITION instead.
TEST_F(OnePerson, APositionWrittenWithItsCodeGivesTheNameAfterTheDots)
{
    const std::vector<CustomRow> rows = rowsOf(QStringList{u("ตำแหน่ง  (T4)"), u("ชื่อหน่วยย่อย  (T19)")});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0].text, u("ครู"));
    EXPECT_EQ(rows[1][1].text, u("โรงเรียนชุมชนบ้านโคก"));
}

// Payable persons with and without amounts, one suspended and one kept only
// for tax certification.
class RowTest : public CustomRegisterTest
{
protected:
    void SetUp() override
    {
        CustomRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString d = u("01"), s = u("01");
        addPerson(d, s, 1, {{u("NAME"), u("มีเงินเดือน")}, {u("SALARY1"), money(20000)}, {u("PID"), u("1")}});
        addPerson(d, s, 2, {{u("NAME"), u("ไม่มียอด")}, {u("PID"), u("2")}});
        addPerson(d, s, 3, {{u("NAME"), u("มีแต่ภาษี")}, {u("PAY1"), money(100)}, {u("PID"), u("3")}});
        // The suspended and the reserved person both get a salary, so that only their FSTATUS or
        // BACKTAX can be what keeps them out of the rows and totals.
        addPerson(d, s, 4, {{u("NAME"), u("งดจ่าย")}, {u("SALARY1"), money(30000)}, {u("FSTATUS"), 1}});
        addPerson(d, s, 5, {{u("NAME"), u("สำรองภาษี")}, {u("SALARY1"), money(30000)}, {u("BACKTAX"), 1}});
        addPerson(d, s, 6, {{u("NAME"), u("คนสุดท้าย")}, {u("SALARY1"), money(15000)}, {u("PID"), u("6")}});
    }

    // Collects the texts of one column from top to bottom. The index must lie within the chosen
    // list, as it is not checked.
    QStringList column(const std::vector<CustomRow> &rows, std::size_t i)
    {
        QStringList texts;
        for (const CustomRow &row : rows)
            texts << row[i].text;
        return texts;
    }
};

// Printed numbers count the rows and not the persons' item numbers. Item 2 has no amounts and
// items 4 and 5 are not paid, so items 1, 3 and 6 are printed as 1, 2 and 3.
TEST_F(RowTest, PersonsWhoseAmountsAddUpToZeroGetNoRowAndTheNumbersKeepNoGap)
{
    std::vector<CustomColumn> columns =
        CustomColumns({u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), income(1), expense(1)});
    const std::vector<CustomRow> rows = rowsOf(columns);
    EXPECT_EQ(column(rows, 0), (QStringList{u("1."), u("2."), u("3.")}));
    EXPECT_EQ(column(rows, 1), (QStringList{u("มีเงินเดือน"), u("มีแต่ภาษี"), u("คนสุดท้าย")}));
    // Persons who are not paid never count in the totals.
    EXPECT_EQ(columns[2].total, Currency::baht(35000));
    // Only the third person has a tax. His row rests on this amount alone, since his salary is
    // zero.
    EXPECT_EQ(columns[3].total, Currency::baht(100));
}

// Without an income or expense column the amounts no longer decide, so the person with nothing
// this month appears too. The second list shows that the salary rate (T6) counts as a general
// entry although it holds an amount.
TEST_F(RowTest, OnlyTEntriesGiveEveryPayablePersonARow)
{
    for (const QStringList &lines :
         {QStringList{u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), u("เลขประชาชน  (T9)")},
          QStringList{u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), u("อัตราเงินเดือน  (T6)")}}) {
        const std::vector<CustomRow> rows = rowsOf(lines);
        EXPECT_EQ(column(rows, 0), (QStringList{u("1."), u("2."), u("3."), u("4.")})) << lines.join(u("|")).toStdString();
        EXPECT_EQ(column(rows, 1), (QStringList{u("มีเงินเดือน"), u("ไม่มียอด"), u("มีแต่ภาษี"), u("คนสุดท้าย")}));
    }
}

// The arguments are whether the person is payable, whether the list has general entries only, and
// the sum of the row's amounts. Not being payable outweighs the other two. Otherwise a row needs a
// sum other than zero, negative included, or a list of general entries only.
TEST(CustomRowTest, PayableAndAmountsOrOnlyGeneralEntries)
{
    EXPECT_TRUE(PassesRowTest(true, false, Currency::baht(1)));
    EXPECT_TRUE(PassesRowTest(true, false, Currency::baht(-1)));
    EXPECT_FALSE(PassesRowTest(true, false, Currency()));
    EXPECT_TRUE(PassesRowTest(true, true, Currency()));
    EXPECT_FALSE(PassesRowTest(false, true, Currency::baht(5)));
    EXPECT_FALSE(PassesRowTest(false, false, Currency::baht(5)));
}

// Sixty payable persons of one sub-unit with amounts of every sign, one who
// is not paid and two whose amounts are all zero: a register of two pages.
class SixtyPersons : public CustomRegisterTest
{
protected:
    void SetUp() override
    {
        CustomRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        const char *const names[] = {"สมชาย ใจดี", "วิไล ทองคำ", "ประเสริฐ บุญมี", "มาลี แสงจันทร์", "ธนพล ศรีสุข",
                                     "กาญจนา เกียรติศักดิ์ศรีสวัสดิ์", "อนุชา รักไทย", "สุดา สุขสวัสดิ์"};
        // Raised for all 62 persons, also those who get no row, so item numbers and printed
        // numbers drift apart from person 20 on.
        int item = 0;
        for (int i = 1; i <= 62; ++i) {
            // The remainder picks the name, so person 1 has the second name and person 8 the
            // first. The PID is 31001 and the person's number padded to eight digits: person 7 has
            // 3100100000007.
            Columns c{{u("SUR"), i % 2 ? u("นาย") : u("นาง")},
                      {u("NAME"), u(names[i % 8])},
                      {u("PID"), u("31001%1").arg(i, 8, 10, QLatin1Char('0'))}};
            if (i != 20 && i != 41) { // two persons with nothing this month
                // The salaries all differ, from 15,137 for person 1 upward. Tax is zero for every
                // fourth person and the other two amounts are zero for most, which gives the pages
                // cells that must stay empty.
                c[u("SALARY1")] = money(15000 + 137 * i);
                c[u("PAY1")] = money(i % 4 == 0 ? 0 : 10 * i);
                c[u("PAY3")] = i % 5 == 0 ? 1 : 0;
                c[u("A203")] = money(i % 7 == 0 ? 250 : 0);
            }
            // The salary of person 13 is 15,000 + 137 x 13 = 16,781, far less than this deduction.
            // PAY6 is not among the printed columns, so it shows only through the net transfer in
            // the last one.
            if (i == 13)
                c[u("PAY6")] = money(40000); // a net transfer below zero
            if (i == 30)
                c[u("FSTATUS")] = 1;
            addPerson(u("01"), u("01"), ++item, c);
        }
        // The order matters to the tests below, which address columns by their place counted from
        // 1: the name is column 2, the tax column 5, the counted deduction column 6 and the net
        // transfer column 7.
        Lines = QStringList{u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), backMonth(TaxBack, 3), income(1),
                            expense(1), expense(3), u("ยอดโอนคงเหลือ  (T15)")};
    }

    // Made once the captions are loaded.
    QStringList Lines;
};

// The lowest number "n." on a page.
int firstNumber(const TMetaFile &page)
{
    int first = 0;
    // toInt gives 0 for text that is no whole number, so words ending in a dot are passed over,
    // and amounts such as 10.00 do not end in one. The result is 0 when the page has no row
    // number.
    for (const QString &text : textsOf(page))
        if (text.endsWith(u(".")) && text.chopped(1).toInt() > 0 && (first == 0 || text.chopped(1).toInt() < first))
            first = text.chopped(1).toInt();
    return first;
}

// Covers the register as a whole: the heads repeated on both pages, row numbers running on from
// one page to the next, and a single totals line after the last row.
TEST_F(SixtyPersons, TwoPagesWithTheirHeadingsNumberedAcrossAndTotalledUnderTheName)
{
    const std::vector<TMetaFile> pages = registerOf(Lines, u("บัญชีสรุปเงินเดือน มีนาคม 2568"));
    ASSERT_EQ(pages.size(), 2u);
    for (const TMetaFile &p : pages) {
        // The two headings too wide for their columns take two lines of the head.
        for (const QString &text : {u("บัญชีสรุปเงินเดือน มีนาคม 2568"), CfgCompany, u("ลำดับที่"), u("ชื่อ นามสกุล"),
                                    u("ภาษีย้อนหลัง"), u("[3]"), u("เงินเดือน"), u("ภาษี"), u("ฌกส."), u("ยอดโอนคง"),
                                    u("เหลือ"), u("หมายเหตุ")})
            EXPECT_EQ(textsOn(p, text), 1) << text.toStdString();
        // Zero amounts are empty cells.
        EXPECT_EQ(textsOn(p, u("0.00")), 0);
    }
    EXPECT_EQ(firstNumber(pages[0]), 1);
    const int second = firstNumber(pages[1]);
    EXPECT_GT(second, 30);
    // The number just before the second page's first must close the first page. If page two began
    // with 45, page one would have to hold 44, so no row is lost or drawn twice at the break.
    EXPECT_EQ(textsOn(pages[0], QString::number(second - 1) + u(".")), 1);
    EXPECT_EQ(textsOn(pages[1], u("59.")), 1); // 62 persons less the suspended one and the two without amounts
    EXPECT_EQ(textsOn(pages[1], u("60.")), 0);
    // Counted over both pages together, so a subtotal at the foot of the first page would fail
    // here.
    EXPECT_EQ(textsOn(pages[0], u("รวม")) + textsOn(pages[1], u("รวม")), 1);

    // "รวม" stands in the name column, under the last row.
    const TDrawOp *total = textOp(pages[1], u("รวม"));
    ASSERT_NE(total, nullptr);
    const int centre = total->p1.x() + widthOf(*total) / 2;
    // The column edges come from the layout and go through pageX to reach the units of the
    // recorded drawing. The few units of tolerance absorb rounding.
    EXPECT_NEAR(centre, (pageX(page->ColumnLeft(2)) + pageX(page->ColumnRight(2))) / 2, 3);
    // The negative net transfer in parentheses.
    bool bracketed = false;
    // Person 13 stands in row 13, which is on the first page because that page holds at least 30
    // rows.
    for (const QString &text : textsOf(pages[0]))
        bracketed = bracketed || (text.startsWith(u("(")) && text.endsWith(u(")")));
    EXPECT_TRUE(bracketed);
}

// Finds one cell of each kind by its text and compares where it was drawn with the edges of its
// column.
TEST_F(SixtyPersons, CountedDeductionsStandCentredAndOtherAmountsRight)
{
    const std::vector<TMetaFile> pages = registerOf(Lines);
    ASSERT_FALSE(pages.empty());
    // Column 6 holds P3 (15.00 for every fifth person), column 5 the tax.
    const TDrawOp *counted = textOp(pages[0], u("15.00"));
    ASSERT_NE(counted, nullptr);
    const int left6 = pageX(page->ColumnLeft(6)), right6 = pageX(page->ColumnRight(6));
    EXPECT_NEAR(counted->p1.x() + widthOf(*counted) / 2, (left6 + right6) / 2, 3);
    // Person 1's tax, 10 x 1. No other person has this amount, so the text can be looked up by
    // itself.
    const TDrawOp *tax = textOp(pages[0], u("10.00"));
    ASSERT_NE(tax, nullptr);
    // Right-aligned text ends one cell inset before the rule, and not on the rule itself.
    const int right5 = pageX(page->ColumnRight(5)) - pixels(page->CellInset());
    EXPECT_NEAR(tax->p1.x() + widthOf(*tax), right5, 3);
}

TEST_F(SixtyPersons, ARemarksColumnFillsTheRestOfTheWidthOnlyWhenThereIsRoom)
{
    // Takes the larger x of both ends of every line drawn, so the direction of a line does not
    // matter. This gives the right edge of the table, or 0 on a page without lines.
    const auto rightmostRule = [](const TMetaFile &p) {
        int right = 0;
        for (const TDrawOp &op : p.Ops())
            if (op.kind == TDrawOp::Line)
                right = std::max({right, op.p1.x(), op.p2.x()});
        return right;
    };
    std::vector<TMetaFile> pages = registerOf(Lines);
    EXPECT_EQ(textsOn(pages[0], u("หมายเหตุ")), 1);
    EXPECT_NEAR(rightmostRule(pages[0]), pageX(page->RightLimit()), 1);

    // Ten amounts beside the name are wider than the page: no remarks, and the
    // table is narrowed to the page rather than run off it.
    QStringList wide{u("ชื่อ นามสกุล  (T2)")};
    for (int n = 1; n <= 10; ++n)
        wide << income(n);
    pages = registerOf(wide);
    EXPECT_EQ(textsOn(pages[0], u("หมายเหตุ")), 0);
    EXPECT_NEAR(rightmostRule(pages[0]), pageX(page->RightLimit()), 1);
}

// The label needs a place left of the totals. Here the very first column already has one, and the
// name column in second place does not bring the label back.
TEST_F(SixtyPersons, NoTotalsLabelWhenTheFirstColumnHoldsATotal)
{
    const QStringList lines{income(1), u("ชื่อ นามสกุล  (T2)"), expense(1)};
    std::vector<CustomColumn> columns = CustomColumns(lines);
    // Run only for the totals it leaves in columns. registerOf works from the captions and does
    // not hand its own totals back.
    rowsOf(columns);
    const std::vector<TMetaFile> pages = registerOf(lines);
    ASSERT_FALSE(pages.empty());
    for (const TMetaFile &p : pages)
        EXPECT_EQ(textsOn(p, u("รวม")), 0);
    // The totals are still there.
    EXPECT_EQ(textsOn(pages.back(), ReportMoney(columns[0].total)), 1);
    EXPECT_EQ(textsOn(pages.back(), ReportMoney(columns[2].total)), 1);
}

// A list of general entries has nothing to add up, so no totals line is drawn. It also brings back
// the two persons without amounts: 62 less the suspended one makes 61 rows.
TEST_F(SixtyPersons, NothingFollowsTheTableWhenEveryTotalIsZero)
{
    const std::vector<TMetaFile> pages = registerOf({u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)")});
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(textsOn(pages.back(), u("รวม")), 0);
    EXPECT_EQ(textsOn(pages.back(), u("61.")), 1) << textsOf(pages.back()).join(u("|")).toStdString(); // every payable person
}

// The limit counts lines of the list, repeated captions included: one caption fifty times is
// refused just like fifty different ones.
TEST_F(SixtyPersons, FiftyColumnsAreRefusedAndNothingIsDrawn)
{
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << expense(1);
    openScope();
    ReportRun &r = runOn(poPortrait, 0);
    r.items = lines;
    // Caught by hand instead of with EXPECT_THROW because the wording shown to the user is checked
    // as well.
    try {
        PrintCustomRegister(r, u("หัว"));
        ADD_FAILURE() << "a list of fifty columns was printed";
    } catch (const EPrintError &refusal) {
        EXPECT_EQ(refusal.message(), u("เลือกรายการพิมพ์ได้ไม่เกิน 49 รายการ"));
    }
    const std::vector<TMetaFile> pages = finishedPages();
    ASSERT_EQ(pages.size(), 1u);
    // The refusal comes before the heading or any rule text is drawn, so the finished page carries
    // its page number and nothing else.
    EXPECT_EQ(textsOf(pages[0]), QStringList{u("หน้า 1")});
}

TEST_F(SixtyPersons, RecordedPagesMatchTheGoldenFileAndMakeACheckedPdf)
{
    testsupport::TempFolder out;
    // When the variable is set, the PDF is written to that folder instead of the temporary one and
    // can be looked at afterwards.
    const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    const QString folder = keep.isEmpty() ? out.path() : keep;
    openScope();
    ReportRun &r = runOn(poPortrait, 0);
    r.items = Lines;
    PrintCustomRegister(r, u("บัญชีสรุปเงินเดือน มีนาคม 2568"));
    const QString pdf = QDir(folder).filePath(u("custom-register.pdf"));
    page->SetPrintMode(tdPreview);
    std::vector<TMetaFile> pages;
    // EndDoc delivers the pages through this callback, so it has to be set before EndDoc is
    // called. The PDF is exported inside it, while the control is at hand, and the pages are kept
    // for the checks that follow.
    printServices().showPreview = [&](TPrintControl &control) {
        pages = pagesOf(control);
        EXPECT_EQ(ExportPagesToPdf(control, 1, control.PageCount(), pdf), TPdfExportResult::Written);
    };
    page->EndDoc();
    // Also fails when the preview was never shown, since pages is then still empty.
    ASSERT_EQ(pages.size(), 2u);
    expectGolden(u("CustomRegister-60.txt"), pagesText(pages));
    // qpdf ends with 0 only if it finds neither errors nor warnings in the file. pdfinfo then
    // confirms the page count independently of the exporter.
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const pdftest::ToolRun info = pdftest::runTool(u("pdfinfo"), {pdf});
    EXPECT_EQ(pdftest::infoField(info.out, u("Pages")), u("2"));
}

// The unit chosen has no persons. Not even the table heading is drawn then, only the page number.
TEST_F(SixtyPersons, AScopeWithoutPersonsLeavesOneEmptyPage)
{
    ReportScope nobody;
    nobody.selected = true;
    nobody.unit = u("09..ไม่มี");
    openScope(nobody);
    ReportRun &r = runOn(poPortrait, 0);
    r.items = Lines;
    PrintCustomRegister(r, u("หัว"));
    const std::vector<TMetaFile> pages = finishedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textsOf(pages[0]), QStringList{u("หน้า 1")});
}

// Code 10 through the dispatcher, the designer answered by the script.
class CodeTen : public SixtyPersons
{
protected:
    void SetUp() override
    {
        SixtyPersons::SetUp();
        if (HasFatalFailure())
            return;
        // Needs the base SetUp first, because Lines is filled there and serves as the selection
        // the scripted designer returns.
        RegisterCustomRegister(codes, prompts);
        prompts.dialogItems = Lines;
    }
};

// The recorded questions fix the order: designer, confirmation, heading. The typed heading must
// then reach the page.
TEST_F(CodeTen, TheDesignerComesBeforeTheConfirmationAndTheHeadingIsAskedInTheRun)
{
    prompts.typed = u("บัญชีรายละเอียดเงินเดือน");
    print(10);
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u("dialog: TP10Frm"),
                                                   u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"),
                                                   u("text: ข้อความหัวตาราง")}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    EXPECT_TRUE(shown[0].pageNumbers);
    EXPECT_EQ(shown[0].pages, 2);
    EXPECT_EQ(textsOn(shown[0].recorded[0], u("บัญชีรายละเอียดเงินเดือน")), 1);
}

// Cancelling the heading does not cancel the printing. The default is looked for on the second
// page, which shows that it is repeated there too.
TEST_F(CodeTen, ACancelledHeadingKeepsTheDefault)
{
    prompts.textCancelled = true;
    print(10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(textsOn(shown[0].recorded[1], u("บัญชีสรุปจำนวนเงิน")), 1);
}

TEST_F(CodeTen, ClosingTheDesignerAsksNothingMore)
{
    prompts.dialogAnswer = false;
    print(10);
    EXPECT_EQ(prompts.asked, std::vector<QString>{u("dialog: TP10Frm")});
    EXPECT_TRUE(shown.empty());
}

// Through the dispatcher the list is checked after the designer and the confirmation, which are
// the two questions counted, but before the heading is asked.
TEST_F(CodeTen, AFiftyLineListIsRefusedBeforeTheHeadingAndNothingIsPrinted)
{
    prompts.dialogItems.clear();
    for (int i = 0; i < 50; ++i)
        prompts.dialogItems << expense(6);
    EXPECT_THROW(print(10), EPrintError);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(prompts.asked.size(), 2u) << "no heading is asked";
    // The option must be back at 0 although the run ended by an exception, or the next report
    // would start with this one's code.
    EXPECT_EQ(ReportOption, 0);
}

} // namespace
