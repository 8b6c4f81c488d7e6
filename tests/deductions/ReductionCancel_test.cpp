// Undoing reductions for everybody, one person or one column, the never-lower
// mark, and the negative net-pay check, on a real database.

#include "ReductionTestSupport.h"

#include "deductions/NegativeNetCheck.h"
#include "deductions/ReductionCancel.h"

using namespace reductiontest;

namespace {

using ReductionCancelTest = ReductionTest;

// Cancelling for everybody writes a paid person's requests back into PAY and zeroes the reduced
// amounts, but keeps the requests themselves. A person with BACKTAX = 1 is left alone.
TEST_F(ReductionCancelTest, CancellingAllPutsTheRequestsBackForThePaidAndZeroesTheMonth)
{
    // At 30 % the run keeps 300 of the 1,000. The other 500 and column 7's 40 come off the
    // remaining 700, so column 6 gets 160 and 740 of its 900 is cut.
    const std::int64_t a = person("1", "เอ", "1000", "500", {{"PAY6", money("900")}, {"PAY7", money("40")}});
    const std::int64_t reserved = person("2", "บี", "1000", "500", {{"PAY6", money("900")}});
    const std::int64_t r = row(a, 6, "900");
    run(percent("30"));
    ASSERT_EQ(lowered(a, 6), u("160/740"));
    ASSERT_EQ(split(r), u("740/160"));
    // Set after the run and with three different values, so that a write to one of these columns
    // for the BACKTAX person would show.
    conn().execute(u("update TB_SALARY set BACKTAX = 1, PAY6 = 5, P_106 = 6, T_106 = 7 where ID = ?"), {reserved});
    ASSERT_EQ(CfgDiscountMonth, 5);

    int steps = 0;
    BatchProgress progress;
    progress.step = [&steps] { ++steps; };
    // Two steps but a result of 1: the BACKTAX person moves the progress on without being counted.
    EXPECT_EQ(CancelAllReductions(conn(), module->Config(), progress), 1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(lowered(a, 6), u("900/0"));
    EXPECT_EQ(lowered(a, 7), u("40/0"));
    EXPECT_EQ(requested(a, 6), u("900"));
    EXPECT_EQ(amounts("TB_SALARY", reserved, {u("PAY6"), u("P_106"), u("T_106")}), u("5/6/7"));
    EXPECT_EQ(split(r), u("0/900"));
    // The stored setting and the global must both go to 0, or the two would disagree about the
    // month after a restart.
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("Month"), u("-")), u("0"));
    EXPECT_EQ(CfgDiscountMonth, 0);
}

// Where no request is recorded there is nothing to write back: the 900 stays instead of turning
// into 0, while the stray 3 in P_107 is still cleared.
TEST_F(ReductionCancelTest, CancellingWithoutARunChangesNoExpense)
{
    const std::int64_t a = person("1", "เอ", "1000", "500", {{"PAY6", money("900")}, {"P_107", money("3")}});
    CancelAllReductions(conn(), module->Config());
    EXPECT_EQ(lowered(a, 6), u("900/0"));
    EXPECT_EQ(lowered(a, 7), u("0/0"));
}

TEST_F(ReductionCancelTest, OnePersonAndOneColumn)
{
    const std::int64_t a = person("1", "เอ", "1000", "0",
                                  {{"PAY6", money("200")}, {"T_106", money("900")}, {"P_106", money("700")},
                                   {"PAY8", money("50")}, {"PAY9", money("500")}, {"T_109", money("800")},
                                   {"P_109", money("300")}});
    const std::int64_t b = person("2", "บี", "1000", "0", {{"PAY6", money("200")}, {"T_106", money("900")}});
    CfgDiscountMonth = 5;
    // A single column is emptied, not restored: PAY9 goes to 0 and not back to the 800 held in
    // T_109.
    CancelColumnReduction(conn(), a, 9);
    EXPECT_EQ(amounts("TB_SALARY", a, {u("PAY9"), u("T_109"), u("P_109")}), u("0/0/0"));

    // Column 6 gets its 900 back and loses the request too, unlike the cancel for everybody.
    // Column 8 has no request, so its 50 stays.
    CancelPersonReductions(conn(), a);
    EXPECT_EQ(amounts("TB_SALARY", a, {u("PAY6"), u("T_106"), u("P_106")}), u("900/0/0"));
    EXPECT_EQ(lowered(a, 8), u("50/0"));
    // Twice: nothing left to put back.
    conn().execute(u("update TB_SALARY set PAY6 = 123 where ID = ?"), {a});
    // T_106 is 0 since the first call, so the 123 must not be overwritten.
    CancelPersonReductions(conn(), a);
    EXPECT_EQ(amounts("TB_SALARY", a, {u("PAY6"), u("T_106"), u("P_106")}), u("123/0/0"));
    EXPECT_EQ(lowered(b, 6), u("200/0"));
    // Only the cancel for everybody resets the month; here b is still reduced.
    EXPECT_EQ(CfgDiscountMonth, 5);
    // Expense columns begin at 6, so 5 is refused with an exception.
    EXPECT_ANY_THROW(CancelColumnReduction(conn(), a, 5));
}

TEST_F(ReductionCancelTest, TheNeverLowerMarkForOneOrEverybody)
{
    const std::int64_t a = person("1", "เอ", "1000", "0");
    const std::int64_t b = person("2", "บี", "1000", "0");
    // A second DCODE shows that the mark for everybody is not confined to one unit.
    conn().execute(u("update TB_SALARY set DCODE = '02' where ID = ?"), {b});
    SetNeverLowerForAll(conn(), true);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where DIS_CHECK = 1")), 2);
    SetNeverLower(conn(), b, false);
    EXPECT_EQ(amounts("TB_SALARY", a, {u("DIS_CHECK")}) + amounts("TB_SALARY", b, {u("DIS_CHECK")}), u("10"));
    SetNeverLowerForAll(conn(), false);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where DIS_CHECK = 0")), 2);
}

// ---------------------------------------------------------------- the negative net-pay check

TEST_F(ReductionCancelTest, TheNegativeCheckCutsTheChosenColumnToLeaveTheMinimum)
{
    struct Case
    {
        const char *what;
        int column;
        const char *minimum;
        const char *pay7;
        // The end of the reported row: net, amount cancelled, amount still deducted, and what is
        // left to transfer.
        const char *line;
    };
    // Net −300 with column 7 holding 1,000.
    const Case cases[] = {
        {"minimum 500", 7, "500", "200", "-300.00|800.00|200.00|500.00"},
        {"minimum 0", 7, "0", "0", "-300.00|1,000.00|0.00|700.00"},
        {"minimum above what is left", 7, "800", "0", "-300.00|1,000.00|0.00|700.00"},
        {"no column", 0, "500", "1000", "-300.00|0.00|0.00|0.00"},
    };
    // A minimum of 500 cuts 800, since -300 + 800 = 500. A minimum of 0 takes out the whole 1,000
    // and not just 300; 800 would need a cut of 1,100, more than the column holds, so it also
    // takes out everything. Both leave 700. Column 0 only reports.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(u("delete from TB_SALARY"));
        const std::int64_t id = person("3100", "ลบ", "1000", "300", {{"PAY7", money("1000")}});
        person("3200", "ศูนย์", "1000", "1000");
        // Net -1,000, yet not listed because of BACKTAX. The zero net above is listed with blank
        // amounts, the 990 below is not.
        person("3300", "สำรอง", "1000", "2000", {{"BACKTAX", std::int64_t(1)}});
        person("3400", "บวก", "1000", "10");
        const QStringList lines = CheckNegativeNet(conn(), PaySettings::FromGlobals(5), c.column, money(c.minimum));
        EXPECT_EQ(lines, (QStringList{u("6|20|32|12|12|12|12"),
                                      u("เลขประชาชน|ชื่อ-นามสกุล|ยอดคงเหลือ|ยกเลิกเงิน|หักได้|เหลือโอน"),
                                      u("3100|นายลบ|") + u(c.line), u("3200|นายศูนย์|0.00|||")}));
        EXPECT_EQ(amounts("TB_SALARY", id, {u("PAY7")}), u(c.pay7));
    }
}

TEST_F(ReductionCancelTest, TheNegativeCheckIsAllOrNothing)
{
    const std::int64_t first = person("1", "หนึ่ง", "1000", "300", {{"PAY7", money("1000")}});
    const std::int64_t second = person("2", "สอง", "1000", "300", {{"PAY7", money("1000")}});
    conn().execute(u("create exception E_INJECTED 'injected'"));
    // The ID is put into the text because DDL takes no parameters.
    conn().execute(QStringLiteral("create trigger TR_INJECTED for TB_SALARY before update as begin "
                                  "if (new.ID = %1) then exception E_INJECTED; end")
                       .arg(second));
    EXPECT_ANY_THROW(CheckNegativeNet(conn(), PaySettings::FromGlobals(5), 7, money("0")));
    // A minimum of 0 would have emptied this column; 1,000 shows that the failure on the second
    // person left no cut behind.
    EXPECT_EQ(amounts("TB_SALARY", first, {u("PAY7")}), u("1000"));
    // Item 1 is column 6, so columns 6 to 34 give 29 items, and item 0 makes 30.
    EXPECT_EQ(NegativeCheckColumnItems().value(1), u("1..C6"));
    EXPECT_EQ(NegativeCheckColumnItems().size(), 30);
}

} // namespace
