/*
 * Runs BuildBackPayEntries on a small made-up sheet against the fixture's database and reads
 * TB_BACKPAY back as text to see which entries were written. The fixture stores two persons the
 * sheet names and a third who has an entry from before, and opens the entry list; backPaySheet,
 * layout and choices then make the run's three inputs, of which a test changes the part it is
 * about. The returned lines are compared as well, because refused rows show up there and not in
 * the table.
 */
#include "dataexchange/BackPayImport.h"

#include "ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

class BackPayImportTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // A fatal failure in the base SetUp leaves that function alone, so without this check the
        // inserts below would still run on a half-made fixture.
        if (HasFatalFailure())
            return;
        // A's values come back in the entries: SUR is joined to the front of the name, the
        // position loses its "12.." and SAVRATE becomes the entry's KBKRATE when the fund is
        // chosen.
        a = person(u("1100000000011"), u("สมชาย ใจดี"),
                   {{u("SUR"), u("นาย")},
                    {u("POSIT"), u("12..นักวิชาการเงินและบัญชี")},
                    {u("NOPOSIT"), u("345")},
                    {u("SAVRATE"), Currency::baht(3)},
                    {u("PTYPE"), u("1..ข้าราชการ")}});
        // The blank before the 4 is part of the case: B has to be left out of a run for type 1 and
        // taken by a run for type 0.
        b = person(u("1100000000022"), u("สมหญิง"), {{u("SUR"), u("นาง")}, {u("PTYPE"), u(" 4..ลูกจ้างชั่วคราว")}});
        c = person(u("1100000000033"), u("สมศักดิ์"), {{u("PTYPE"), u("1..ข้าราชการ")}});
        // C is not in the sheet; this entry, told from new ones by FLAGS 1, shows whether a run
        // keeps, deletes or restores what was there before.
        conn().execute(u("insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, FLAGS) "
                         "values (?, ?, ?, 1)"),
                       {c, u("1100000000033"), u("สมศักดิ์")});
        module->BacTbl.open();
    }

    // Rows 2..6: A with a dashed ID, A again, an unknown ID, B (a temporary employee), A once more.
    TExcel &backPaySheet(const QString &lastOldLevel = u("ปฏิบัติการ"))
    {
        const auto line = [](int row, const QString &id, const QString &oldLevel, double oldRate, double newRate,
                             const QString &start, const QString &end) {
            return std::vector<Cell>{{row, 1, id},      {row, 2, oldLevel}, {row, 3, oldRate}, {row, 4, u("ชำนาญการ")},
                                     {row, 5, newRate}, {row, 6, start},    {row, 7, end}};
        };
        std::vector<Cell> cells{{1, 1, u("เลขประชาชน")}};
        for (const auto &part :
             {line(2, u(" 1-1000-00000-01-1 "), u("ปฏิบัติการ"), 20000, 21000, u("01/01/2567"), u("15/06/2567")),
              line(3, u("1100000000011"), u("ปฏิบัติการ"), 21000, 21500.5, u("01/07/2567"), u("01/07/2567")),
              line(4, u("9999999999999"), u("ปฏิบัติการ"), 100, 200, u("01/01/2567"), u("31/01/2567")),
              line(5, u("1100000000022"), u("-"), 9000, 9500, u("01/01/2567"), u("31/01/2567")),
              line(6, u("1-1000-00000-01-1"), lastOldLevel, 21500.5, 22000, u("01/08/2567"), u("30/09/2567"))})
            cells.insert(cells.end(), part.begin(), part.end());
        return sheet(cells);
    }

    // First and last row, then the columns in the order line() fills them: ID, old level, old
    // rate, new level, new rate, start, end.
    static BackPaySheet layout() { return {2, 6, 1, 2, 3, 4, 5, 6, 7}; }

    BackPayChoices choices(bool fund, bool deleteFirst = false)
    {
        BackPayChoices c;
        c.orderNumber = u("ที่ 12/2567");
        c.orderDate = DateTimeOf(QDate(2024, 10, 5));
        c.staffType = u("1");
        c.cutAtApril = true;
        c.withFund = fund;
        c.deleteFirst = deleteFirst;
        return c;
    }

    // Sorted by ID, so entries compare in the order they were written, C's first; a null column
    // reads as an empty field.
    QStringList entries()
    {
        return rows(u("select SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, O_PATH, "
                      "O_RATE, N_PATH, N_RATE, ST_DATE, ED_DATE, "
                      "C_ORDER, C_DATE, KBKRATE, FLAGS, COMMENT from TB_BACKPAY "
                      "order by ID"));
    }

    std::int64_t a = 0, b = 0, c = 0;
};

TEST_F(BackPayImportTest, OneEntryPerPieceForThePersonsFoundOfTheChosenType)
{
    // Row 4 is reported because no person has its ID, while B's row 5 is passed over without a
    // line since its type was not chosen. Row 2 crosses 1 April and makes two entries.
    const QStringList lines = BuildBackPayEntries(*module, backPaySheet(), layout(), choices(true));
    EXPECT_EQ(lines,
              (QStringList{u("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"), u("4|9999999999999|ค้นหาไม่พบ")}));
    const QString head = QString::number(a) + u("|1100000000011|นายสมชาย ใจดี|นักวิชาการเงินและบัญชี|345|");
    const QString tail = u("|ที่ 12/2567|25671005|3.00|0|");
    EXPECT_EQ(entries(),
              (QStringList{QString::number(c) + u("|1100000000033|สมศักดิ์||||||||||||1|"),
                           head + u("ปฏิบัติการ|20000.00|ชำนาญการ|21000.00|25670101|25670331") + tail,
                           head + u("ปฏิบัติการ|20000.00|ชำนาญการ|21000.00|25670401|25670615") + tail,
                           head + u("ปฏิบัติการ|21000.00|ชำนาญการ|21500.50|25670701|25670701") + tail,
                           head + u("ปฏิบัติการ|21500.50|ชำนาญการ|22000.00|25670801|25670930") + tail}));
    EXPECT_TRUE(module->BacTbl.isOpen());
    EXPECT_EQ(module->BacTbl.recordCount(), 5);
}

// A rate cell is read as every import reads an amount: one that is no amount
// lists its row, which writes nothing, never a rate of 0 or its digits with the
// commas dropped; a blank rate is 0.
TEST_F(BackPayImportTest, ARateThatIsNoAmountListsItsRow)
{
    // Row 5 is the one that passes: Thai digits with a comma read as 20000 and the blank new rate
    // as 0. Row 4 has a good old rate, yet the third decimal in its new one stops the whole row.
    const std::vector<Cell> cells{
        {1, 1, u("เลขประชาชน")},
        {2, 1, u("1100000000011")}, {2, 3, u("1,23")},  {2, 5, 21000.0}, {2, 6, u("01/01/2567")}, {2, 7, u("31/01/2567")},
        {3, 1, u("1100000000011")}, {3, 3, 20000.0},    {3, 5, u("1e3")}, {3, 6, u("01/02/2567")}, {3, 7, u("28/02/2567")},
        {4, 1, u("1100000000011")}, {4, 3, u("20,000")}, {4, 5, u("21,000.005")}, {4, 6, u("01/03/2567")},
        {4, 7, u("31/03/2567")},
        {5, 1, u("1100000000011")}, {5, 3, u("๒๐,๐๐๐")}, {5, 6, u("01/04/2567")}, {5, 7, u("30/04/2567")}};
    BackPaySheet fourRows = layout();
    fourRows.lastRow = 5;
    const QStringList lines = BuildBackPayEntries(*module, sheet(cells), fourRows, choices(false));
    EXPECT_EQ(lines, (QStringList{u("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"),
                                  u("2|1100000000011|คอลัมน์ C มีข้อความ \"1,23\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                                  u("3|1100000000011|คอลัมน์ E มีข้อความ \"1e3\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                                  u("4|1100000000011|คอลัมน์ E มีจำนวน \"21,000.005\" ทศนิยมเกิน 2 ตำแหน่ง ไม่นำเข้า")}));
    EXPECT_EQ(rows(u("select O_RATE, N_RATE, ST_DATE from TB_BACKPAY where SAL_ID = ?"), {a}),
              QStringList{u("20000.00|0.00|25670401")});
}

TEST_F(BackPayImportTest, WithoutTheFundOptionNoRateAndEveryTypeTakesItsEntries)
{
    BackPayChoices without = choices(false);
    // Type 0 takes persons of any type, so B's row now makes an entry between A's; with no April
    // cut row 2 stays one piece from 25670101 to 25670615.
    without.staffType = u("0");
    without.cutAtApril = false;
    BuildBackPayEntries(*module, backPaySheet(), layout(), without);
    EXPECT_EQ(rows(u("select SAL_ID, KBKRATE, ST_DATE, ED_DATE from TB_BACKPAY "
                     "where SAL_ID <> ? order by ID"),
                   {c}),
              (QStringList{QString::number(a) + u("|0.00|25670101|25670615"),
                           QString::number(a) + u("|0.00|25670701|25670701"),
                           QString::number(b) + u("|0.00|25670101|25670131"),
                           QString::number(a) + u("|0.00|25670801|25670930")}));
    EXPECT_EQ(text(u("select FULLNAME from TB_BACKPAY where SAL_ID = ?"), {b}), u("นางสมหญิง"));
}

TEST_F(BackPayImportTest, DeleteFirstRemovesTheEntriesOfPersonsNotInTheSheetToo)
{
    BuildBackPayEntries(*module, backPaySheet(), layout(), choices(false, true));
    EXPECT_EQ(text(u("select count(*) from TB_BACKPAY where SAL_ID = ?"), {c}), u("0"));
    EXPECT_EQ(text(u("select count(*) from TB_BACKPAY")), u("4"));
}

// A citizen ID stored twice: the entries go to the person with the lower ID, also
// when the table gives the other first.
TEST_F(BackPayImportTest, ACitizenIdStoredTwiceGoesToTheLowerId)
{
    const std::int64_t later = person(u("1100000000044"), u("ผู้มาทีหลัง"), {{u("ID"), std::int64_t(900)}, {u("PTYPE"), u("1..ข้าราชการ")}});
    const std::int64_t first = person(u("1100000000044"), u("ผู้มาก่อน"), {{u("ID"), std::int64_t(800)}, {u("PTYPE"), u("1..ข้าราชการ")}});
    // Checks the premise: an unordered read must give 900 first, or the test would pass without
    // the import choosing the lower ID.
    ASSERT_EQ(text(u("select first 1 ID from TB_SALARY where PID = '1100000000044'")), u("900"));
    BuildBackPayEntries(*module,
                        sheet({{2, 1, u("1100000000044")}, {2, 6, u("01/01/2567")}, {2, 7, u("31/01/2567")}}),
                        {2, 2, 1, 2, 3, 4, 5, 6, 7}, choices(false));
    // list() joins the IDs of all matching entries, so an extra entry for the other person would
    // show here too.
    EXPECT_EQ(text(u("select list(SAL_ID) from TB_BACKPAY where PID = '1100000000044'")), QString::number(first));
    EXPECT_NE(first, later);
}

TEST_F(BackPayImportTest, AFailureHalfWayLeavesTheEntriesAsTheyWereAndTheListOpen)
{
    // Deleting first is on and the rows before the last are good, so C's entry coming back proves
    // that the delete and the inserts are undone together. The usual level "ปฏิบัติการ" fills the
    // ten characters exactly; the one used here has thirteen.
    const QStringList before = entries();
    // O_PATH holds ten characters: the last row's level ends the run in the database.
    EXPECT_THROW(BuildBackPayEntries(*module, backPaySheet(u("ชำนาญการพิเศษ")), layout(), choices(true, true)),
                 db::DbError);
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(module->BacTbl.isOpen());
    EXPECT_EQ(module->BacTbl.recordCount(), 1);
}

} // namespace
