// Saving one cooperative record and rebuilding a column from a sheet, on a
// real database file.

#include "CooperativeTestSupport.h"

#include "deductions/CooperativeImport.h"
#include "foundation/ConvertError.h"
#include "support/TableDump.h"

using namespace cooptest;

namespace {

// Checks that a cooperative record and the person's pay column change together or not at all,
// first for single records and then for whole sheets. A record holds a member number and four
// amounts for one person and one expense column. The single-record tests build an entry and save
// it; the import tests write cells, read them by a layout and store the rows. Both compare the
// tables before and after, since a refusal must leave no trace.
class CooperativeRecordTest : public CooperativeTest
{
protected:
    // The ID and name are the same for every entry, so tests give them to the person they create
    // as well. The amounts must be in the order capital, debt, deposit, fee, because records()
    // lists them so.
    CooperativeEntry entry(std::int64_t salId, int column, const char *member, const char *capital, const char *debt,
                           const char *deposit, const char *fee, bool setExpense)
    {
        CooperativeEntry e;
        e.salId = salId;
        e.pid = u("1100000000011");
        e.name = u("ก ข");
        e.column = column;
        e.columnCaption = u("สหกรณ์ครู");
        e.memberNumber = u(member);
        e.amounts = {money(capital), money(debt), money(deposit), money(fee)};
        e.setExpense = setExpense;
        return e;
    }
};

TEST_F(CooperativeRecordTest, ANewRecordSetsTheExpenseColumnToItsTotalWhenAsked)
{
    // The column holds 55 beforehand, so 600 shows that the total 100 + 200 + 300 + 0 replaces the
    // old amount and is not added to it.
    const std::int64_t a = person("1100000000011", "ก ข", "20000", "0", {{"PAY12", money("55")}});
    // An ID of -1 asks for a new record, and the ID it was given comes back. The leading zeros of
    // "00123" are stored as typed.
    const auto id = SaveCooperativeRecord(conn(), -1, entry(a, 12, "00123", "100", "200", "300", "0", true));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(records(12), QStringList{u("1100000000011/00123/100/200/300/0")});
    EXPECT_EQ(at("TB_COPPER", *id, "PAYNAME"), u("สหกรณ์ครู"));
    EXPECT_EQ(at("TB_COPPER", *id, "SAL_ID"), QString::number(a));
    EXPECT_EQ(at("TB_SALARY", a, "PAY12"), u("600.00"));
    // A record is found by person and column together, so the same person has none in column 13.
    EXPECT_EQ(FindCooperativeRecord(conn(), a, 12), id);
    EXPECT_EQ(FindCooperativeRecord(conn(), a, 13), std::nullopt);

    // Without the box the expense column stays.
    SaveCooperativeRecord(conn(), *id, entry(a, 12, "9", "1", "1", "1", "1", false));
    EXPECT_EQ(records(12), QStringList{u("1100000000011/9/1/1/1/1")});
    EXPECT_EQ(at("TB_SALARY", a, "PAY12"), u("600.00"));
}

TEST_F(CooperativeRecordTest, AnUpdateKeepsThePayNoAndAGoneRecordWritesNothing)
{
    const std::int64_t a = person("1100000000011", "ก ข", "20000", "0");
    const std::int64_t r = record(a, "1100000000011", 7, "1", "10");
    // The existing ID makes this an update: the record's amounts are replaced and the pay column
    // follows with 20.
    SaveCooperativeRecord(conn(), r, entry(a, 7, "2", "20", "0", "0", "0", true));
    EXPECT_EQ(at("TB_COPPER", r, "PAYNO"), u("7"));
    EXPECT_EQ(at("TB_SALARY", a, "PAY7"), u("20.00"));

    conn().execute(u("delete from TB_COPPER"));
    // A record deleted in the meantime is not created again under its old ID. The result is empty,
    // and the pay column keeps 20.00 although setting it to 99 was asked for, so the caller must
    // check the result.
    EXPECT_EQ(SaveCooperativeRecord(conn(), r, entry(a, 7, "3", "99", "0", "0", "0", true)), std::nullopt);
    EXPECT_EQ(at("TB_SALARY", a, "PAY7"), u("20.00"));
    EXPECT_EQ(rows("TB_COPPER"), 0);
}

TEST_F(CooperativeRecordTest, AColumnOutsideTheExpenseColumnsIsRefused)
{
    const std::int64_t a = person("1100000000011", "ก ข", "20000", "0");
    // 5 and 35 lie directly outside the expense columns 6 to 34. The refusal has to come before
    // the insert, which the empty table confirms.
    for (int column : {0, 5, 35})
        EXPECT_THROW(SaveCooperativeRecord(conn(), -1, entry(a, column, "1", "1", "0", "0", "0", true)),
                     std::out_of_range);
    EXPECT_EQ(rows("TB_COPPER"), 0);
}

// Each part goes into a DECIMAL(8,2) and the total into the pay column:
// each is held, whether or not the pay column is set, and a negative part is
// refused, so that the record always sums to its pay column.  A refusal names
// the person and the part, the tables as they were.
TEST_F(CooperativeRecordTest, EachPartAndTheTotalAreHeldAndTheRecordSumsToItsPayColumn)
{
    const std::int64_t a = person("1100000000011", "ก ข", "20000", "0", {{"PAY12", money("55")}});
    // 21,474,836.47 is 2147483647 hundredths, the largest signed 32-bit number. One hundredth more
    // is the first amount refused.
    const QString limit = u(" เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)");
    struct Case
    {
        const char *label;
        const char *capital, *debt, *deposit, *fee;
        bool setExpense;
        const char *caption; // nullptr: written
        QString problem;
    } const cases[] = {
        {"a part beyond without the box", "21474836.48", "0", "0", "0", false, "ทุนเรือนหุ้น",
         u("จำนวนเงิน 21,474,836.48") + limit},
        {"a large part against a negative one", "30000000", "-10000000", "0", "0", true, "ทุนเรือนหุ้น",
         u("จำนวนเงิน 30,000,000.00") + limit},
        {"a negative part", "100", "-5", "0", "0", true, "หนี้รายเดือน", u("จำนวนเงินติดลบ")},
        {"a negative fee without the box", "100", "0", "0", "-0.01", false, "ค่าธรรมเนียม", u("จำนวนเงินติดลบ")},
        {"parts within, total beyond, without the box", "21474836.47", "0", "0", "0.01", false, "ยอดรวม",
         u("ยอดรวม 21,474,836.48") + limit},
        {"the limit", "21474836.47", "0", "0", "0", true, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Taken anew for each case, so a difference points to this case alone.
        const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_COPPER")});
        const CooperativeEntry e = entry(a, 12, "7", c.capital, c.debt, c.deposit, c.fee, c.setExpense);
        // The accepted case comes last because it leaves its record behind. That records(12) then
        // has one entry also shows that no refused case stored one.
        if (!c.caption) {
            const auto id = SaveCooperativeRecord(conn(), -1, e);
            ASSERT_TRUE(id.has_value());
            EXPECT_EQ(records(12), QStringList{u("1100000000011/7/21474836.47/0/0/0")});
            EXPECT_EQ(at("TB_SALARY", a, "PAY12"), u("21474836.47"));
            continue;
        }
        try {
            SaveCooperativeRecord(conn(), -1, e);
            // Reached only when nothing was thrown. An error of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << "written";
        } catch (const ConvertError &err) {
            EXPECT_EQ(err.message(), u("เลขประชาชน 1100000000011 ก ข ช่อง \"") + u(c.caption) + u("\" ") + c.problem
                                         + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        }
        // Compared after the catch, so the tables are checked whether or not the save threw.
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_COPPER")}), before);
    }
}

// ---------------------------------------------------------------- the import

class CooperativeImportTest : public CooperativeTest
{
protected:
    void SetUp() override
    {
        CooperativeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Three different amounts in PAY10, so that a changed, kept or mixed-up value can be
        // recognised. Person c is reserved for tax and cannot receive an import, but has an amount
        // that it must clear.
        a = person("1100000000011", "ก", "20000", "0", {{"PAY10", money("999")}});
        b = person("1100000000022", "ข", "20000", "0", {{"PAY10", money("888")}});
        c = person("1100000000033", "ค", "20000", "0", {{"PAY10", money("777")}, {"BACKTAX", std::int64_t(1)}});
        // b has a record in the column, a one in another column.
        bRecord = record(b, "1100000000022", 10, "B-OLD", "50", "60", "70", "80");
        // A record in column 11 for person a, who has none in column 10. An import of column 10
        // must neither touch it nor take it for an existing one.
        record(a, "1100000000011", 11, "A-11", "5");
    }

    // Columns A id, B member, C..F the four amounts.
    static CooperativeSheetLayout layout(int first, int last, bool deposit = true)
    {
        // Rows and columns count from 1. An amount column of 0 means that it is not given, so
        // whatever stands in the sheet there is ignored.
        CooperativeSheetLayout l;
        l.firstRow = first;
        l.lastRow = last;
        l.idColumn = 1;
        l.memberColumn = 2;
        l.amountColumns = {3, 4, deposit ? 5 : 0, 6};
        return l;
    }
    static CooperativeImportOptions options(bool setExpense, bool addMissing = true)
    {
        // The target is column 10 throughout, the one that pay10() and most record checks look at.
        return CooperativeImportOptions{10, u("C10"), setExpense, addMissing};
    }

    // Runs both halves of an import, reading the cells by the layout and then storing the rows, so
    // a test expecting a refusal need not know which half throws. The titles and the step count
    // are kept for the caller.
    QStringList import(const std::vector<Cell> &cells, const CooperativeSheetLayout &l,
                       const CooperativeImportOptions &o)
    {
        const auto rows = ReadCooperativeSheet(sheet(cells), l);
        titles.clear();
        BatchProgress progress;
        progress.setTitle = [this](const QString &t) { titles << t; };
        progress.setMax = [this](int n) { steps = n; };
        return ImportCooperativeRows(conn(), rows, o, progress);
    }

    // PAY10 of a, b and c.
    QString pay10()
    {
        // Always in the order a/b/c: "32.5/40/0" means that c has 0.
        return amounts("TB_SALARY", a, {u("PAY10")}) + u("/") + amounts("TB_SALARY", b, {u("PAY10")}) + u("/")
               + amounts("TB_SALARY", c, {u("PAY10")});
    }

    std::int64_t a = 0, b = 0, c = 0, bRecord = 0;
    int steps = 0;
};

TEST_F(CooperativeImportTest, APersonListedTwiceHasOneRecordAndTheSecondRowsTotal)
{
    // The first two lines name the same person, once with dashes and once with blanks around the
    // ID; both must come down to 1100000000011.
    const QStringList lines = import({{2, 1, u("1-1000-00000-01-1")}, {2, 2, u("A1")}, {2, 3, 100.0}, {2, 4, 50.0},
                                      {3, 1, u(" 1100000000011 ")}, {3, 2, u("A2")}, {3, 3, 30.0}, {3, 6, 2.5},
                                      {4, 1, u("1100000000022")}, {4, 2, u("B-NEW")}, {4, 4, 40.0}},
                                     layout(2, 4), options(true));
    // Only the row that created a record is reported. The second row finds the record just made,
    // and b already had one.
    EXPECT_EQ(lines, (QStringList{u("3|33|33|34"), u("เลขประชาชน|บรรทัดที่|ข้อความจากโปรแกรม"),
                                  u("1100000000011|2|เพิ่มใหม่ในระเบียน")}));
    EXPECT_EQ(titles, QStringList{u("นำข้อมูลเข้าระบบ")});
    EXPECT_EQ(steps, 3);
    // The second row sets what it has above 0 and keeps the first row's debt.
    EXPECT_EQ(records(10), (QStringList{u("1100000000022/B-NEW/0/40/0/0"), u("1100000000011/A2/30/50/0/2.5")}));
    // The record of b keeps its row but takes the new caption.
    EXPECT_EQ(at("TB_COPPER", idWhere("TB_COPPER", u("SAL_ID = ?"), {b}), "PAYNAME"), u("C10"));
    // Person a gets the second row's total, 30 + 2.5 = 32.5, and not the sum of the two rows.
    // Person b gets 40. The whole column is cleared first, so c falls from 777 to 0 though no row
    // names it.
    EXPECT_EQ(pay10(), u("32.5/40/0"));
    // The other column's record is untouched.
    EXPECT_EQ(records(11), QStringList{u("1100000000011/A-11/5/0/0/0")});
}

// The four amounts of a row land in the pay row as one total: beyond its
// limit nothing of the sheet is written; without setting the expense column
// the total stays in the record alone.
TEST_F(CooperativeImportTest, ATotalBeyondThePayRowLimitRefusesTheImport)
{
    // 21,000,000.00 + 474,836.48 = 21,474,836.48, one hundredth over the limit, while each part
    // alone is within it. The valid row for b stands first, so the test sees whether it is held
    // back too.
    const std::vector<Cell> cells{{2, 1, u("1100000000022")}, {2, 3, 10.0},
                                  {3, 1, u("1100000000011")}, {3, 3, 21000000.0}, {3, 4, 474836.48}};
    const QString before = pay10();
    const QStringList records10 = records(10);
    try {
        import(cells, layout(2, 3), options(true));
        ADD_FAILURE() << "imported";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("บรรทัดที่ 3: ยอดรวมของเลขประชาชน 1100000000011 21,474,836.48 เกินขนาดที่เก็บได้ "
                                 "(ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    }
    EXPECT_EQ(pay10(), before);
    EXPECT_EQ(records(10), records10);
    // Without setting the expense column the record still could not sum to it.
    EXPECT_THROW(import(cells, layout(2, 3), options(false)), ConvertError);
    EXPECT_EQ(pay10(), before);
    EXPECT_EQ(records(10), records10);
}

// Each amount cell is judged as every import judges one: a part beyond the
// limit refuses the sheet naming row and column, with or without the box, the
// tables as they were; a negative part or a cell of text ("1e3") lists the row
// and writes nothing of it, so no record keeps parts its pay column does not
// sum; the limit is written.
TEST_F(CooperativeImportTest, EachPartIsJudgedAsEveryImportJudgesAnAmount)
{
    const QString untouched = u(" ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่");
    for (const bool setExpense : {true, false}) {
        SCOPED_TRACE(setExpense ? "with the box" : "without the box");
        const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_COPPER")});
        try {
            import({{1, 1, u("1100000000011")}, {1, 3, 21474836.48}}, layout(1, 1), options(setExpense));
            ADD_FAILURE() << "imported";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), u("บรรทัดที่ 1 คอลัมน์ C: จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ "
                                     "(ไม่เกิน 21,474,836.47)") + untouched);
        }
        // The parts would add up to 20,000,000, which fits. The large one still refuses the sheet,
        // and the negative one beside it does not turn this into a mere listed row.
        try {
            import({{1, 1, u("1100000000011")}, {1, 3, 30000000.0}, {1, 4, -10000000.0}}, layout(1, 1),
                   options(setExpense));
            ADD_FAILURE() << "imported";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), u("บรรทัดที่ 1 คอลัมน์ C: จำนวนเงิน 30,000,000.00 เกินขนาดที่เก็บได้ "
                                     "(ไม่เกิน 21,474,836.47)") + untouched);
        }
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_COPPER")}), before);
    }

    // None of the three rows can be stored: a negative part, an amount given as text and a person
    // reserved for tax. These are listed one by one and do not throw, so the import runs to its
    // end.
    const QStringList lines = import({{1, 1, u("1100000000011")}, {1, 2, u("A")}, {1, 3, 100.0}, {1, 4, -5.0},
                                      {2, 1, u("1100000000022")}, {2, 2, u("B")}, {2, 3, u("1e3")},
                                      {3, 1, u("1100000000033")}, {3, 3, 1.0}},
                                     layout(1, 3), options(true));
    EXPECT_EQ(lines.mid(2), (QStringList{u("1100000000011|1|จำนวนเงินติดลบ (คอลัมน์ D)"),
                                         u("1100000000022|2|คอลัมน์ C มีข้อความ \"1e3\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                                         u("1100000000033|3|ไม่มีรายชื่อในแฟ้มเงินเดือนหรือสำรองภาษี")}));
    // Nothing of the listed rows: b's record zeroed, as its pay column is.
    EXPECT_EQ(records(10), QStringList{u("1100000000022/B-OLD/0/0/0/0")});
    EXPECT_EQ(pay10(), u("0/0/0"));

    import({{1, 1, u("1100000000022")}, {1, 2, u("B")}, {1, 3, 21474836.47}}, layout(1, 1), options(true));
    EXPECT_EQ(records(10), QStringList{u("1100000000022/B/21474836.47/0/0/0")});
    EXPECT_EQ(pay10(), u("0/21474836.47/0"));
}

TEST_F(CooperativeImportTest, ProblemRowsAreListedAndNothingIsStoredForThem)
{
    struct Case
    {
        const char *name;
        std::vector<Cell> cells;
        bool addMissing;
        const char *line; // "" for no line
        QStringList records;
    };
    const QStringList bZeroed{u("1100000000022/B-OLD/0/0/0/0")};
    // The expected record is the same each time: b's amounts are cleared by the import while the
    // member number stays. In the last case even the "X" of a row without amounts does not replace
    // "B-OLD", and no line is given because the record exists.
    const Case cases[] = {
        {"no amounts for a person without a record", {{1, 1, u("1100000000011")}, {1, 3, 0.0}}, true,
         "1100000000011|1|ไม่มีเงินนำเข้า", bZeroed},
        {"reserved for tax", {{1, 1, u("1100000000033")}, {1, 3, 10.0}}, true,
         "1100000000033|1|ไม่มีรายชื่อในแฟ้มเงินเดือนหรือสำรองภาษี", bZeroed},
        {"not in the pay records", {{1, 1, u("9999999999999")}, {1, 3, 10.0}}, true,
         "9999999999999|1|ไม่มีรายชื่อในแฟ้มเงินเดือนหรือสำรองภาษี", bZeroed},
        {"adding not allowed", {{1, 1, u("1100000000011")}, {1, 3, 10.0}}, false,
         "1100000000011|1|ยังไม่มีข้อมูลในระเบียน", bZeroed},
        {"an existing record without amounts", {{1, 1, u("1100000000022")}, {1, 2, u("X")}}, true, "", bZeroed},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one database, so what an earlier one left in column 10 is removed and
        // b's amounts are put back. Without this, the zeros expected below could come from the
        // case before.
        conn().execute(u("delete from TB_COPPER where PAYNO = 10 and ID <> ?"), {bRecord});
        conn().execute(u("update TB_COPPER set COPID = 'B-OLD', CAPITAL = 50, DEBT = 60, DEPOSIT = 70, TARIFF = 80 "
                         "where ID = ?"),
                       {bRecord});
        const QStringList lines = import(k.cells, layout(1, 1), options(true, k.addMissing));
        // The first two lines are headings and always present, so an empty expectation means that
        // nothing follows them.
        EXPECT_EQ(lines.mid(2), *k.line ? QStringList{u(k.line)} : QStringList{});
        EXPECT_EQ(records(10), k.records);
        EXPECT_EQ(pay10(), u("0/0/0"));
    }
}

TEST_F(CooperativeImportTest, AnAmountColumnNotGivenIsNotReadAndTheExpenseColumnStaysWithoutTheBox)
{
    // Column 5 holds 500, but the layout gives no deposit column, so it must not be read. The old
    // deposit of 70 is cleared nevertheless, leaving 1/0/0/0.
    const QStringList lines = import({{1, 1, u("1100000000022")}, {1, 2, u("B")}, {1, 3, 1.0}, {1, 5, 500.0}},
                                     layout(1, 1, false), options(false));
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(records(10), QStringList{u("1100000000022/B/1/0/0/0")});
    // Without the box the pay column is neither set nor cleared, for the people missing from the
    // sheet as well.
    EXPECT_EQ(pay10(), u("999/888/777"));
}

TEST_F(CooperativeImportTest, AFailureOnTheThirdRowLeavesTheRegisterAndTheExpenseColumnAsTheyWere)
{
    const QStringList before = records(10);
    // A member number longer than COPID holds makes the engine refuse the row.
    EXPECT_ANY_THROW(import({{1, 1, u("1100000000011")}, {1, 3, 10.0},
                             {2, 1, u("1100000000022")}, {2, 3, 20.0},
                             {3, 1, u("1100000000011")}, {3, 2, u("12345678901234567")}, {3, 3, 30.0}},
                            layout(1, 3), options(true)));
    EXPECT_EQ(records(10), before);
    // The fixed text guards the comparison above, which would also hold if the starting state were
    // already wrong.
    EXPECT_EQ(records(10), QStringList{u("1100000000022/B-OLD/50/60/70/80")});
    EXPECT_EQ(pay10(), u("999/888/777"));
}

} // namespace
