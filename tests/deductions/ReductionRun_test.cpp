// The reduction run on a real database: who is below, the walk by priority
// place, raising, spreading over the consolidated rows, dropping, the result
// list, and a failure midway.

#include "ReductionTestSupport.h"

#include "deductions/ReductionSettings.h"

using namespace reductiontest;

namespace {

// The worked office: the order 9, 12, 8, 6, 10, 11, 7, 13 … and a person A
// with net 5,500 against 6,000 required at 30 %: PAY9 300 typed, column 12
// from the consolidated rows R1 600 and R2 400.
class WorkedExampleTest : public ReductionTest
{
protected:
    void SetUp() override
    {
        // The base fixture opens the database and captions the expense columns C1 to C34, so it
        // has to run before a setting or person is written.
        ReductionTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the lines below would go on to use a module that may not be there.
        if (HasFatalFailure())
            return;
        // The item is the place and the value is the column standing there. Places 6 and 7 take
        // columns 9 and 12, and places 9 and 12 take 6 and 7 in exchange, so each column still
        // appears once.
        setting("Discount", "6", u("9"));
        setting("Discount", "7", u("12"));
        setting("Discount", "9", u("6"));
        setting("Discount", "12", u("7"));
        // The net is 20,000 − 13,200 − 300 − 1,000 = 5,500, and 30 % of the salary is 6,000, which
        // leaves a need of 500.
        a = person("1111111111111", "เอ", "20000", "13200", {{"PAY9", money("300")}, {"PAY12", money("1000")}});
        // The two prices add up to the 1,000 of PAY12. They differ so that largest first and
        // smallest first begin with different rows.
        r1 = row(a, 12, "600");
        r2 = row(a, 12, "400");
    }

    // Puts A back as it was before any run.
    void resetPerson(const char *tax)
    {
        // PAY9 has no rows to be refilled from, so it must be set back by hand. Zeroing T_1nn and
        // P_1nn as well keeps one case's base and reductions out of the next. The consolidated
        // rows are not reset, because each run is expected to write their PAY and BALANCE anew.
        QStringList set;
        for (int n = 6; n <= 34; ++n)
            set << paycolumns::Requested(n) + u(" = 0") << paycolumns::Reduced(n) + u(" = 0");
        conn().execute(u("update TB_SALARY set PAY1 = ?, PAY9 = 300, PAY12 = 1000, ") + set.join(u(", "))
                           + u(" where ID = ?"),
                       {money(tax), a});
    }

    // Row IDs of person A and of the two consolidated rows, filled by SetUp for each test.
    std::int64_t a = 0, r1 = 0, r2 = 0;
};

// One person goes through five sets of answers. The need of 500 takes all 300 of column 9 and then
// 200 of column 12, unless place 7 is ticked or the debts are dropped. The 200 comes off R1 when
// the largest row goes first and off R2 when the smallest does.
TEST_F(WorkedExampleTest, EachAnswerLowersSpreadsOrDropsAsTheTableSays)
{
    struct Case
    {
        const char *what;
        const char *tax;
        bool raise, largestFirst, fullAt7, drop;
        // The two pairs read in opposite ways. For a pay column, "800/200" is 800 still paid and
        // 200 taken off. For a row, "200/400" is 200 taken off and 400 left, out of a price of
        // 600.
        const char *pay9, *pay12, *row1, *row2, *line;
    };
    // In the raised case the net is 5,496.75 and the need 503.25, which goes up to 510: 300 from
    // column 9 and 210 from column 12. The result line still shows the unraised 503.25, and a
    // dropped person's need stands in brackets.
    const Case cases[] = {
        {"exact, largest first", "13200", false, true, false, false, "0/300", "800/200", "200/400", "0/400",
         "1111111111111|นายเอ|6,000.00|500.00|C9=300,C12=200"},
        {"smallest first", "13200", false, false, false, false, "0/300", "800/200", "0/600", "200/200",
         "1111111111111|นายเอ|6,000.00|500.00|C9=300,C12=200"},
        {"raised to ten baht", "13203.25", true, true, false, false, "0/300", "790/210", "210/390", "0/400",
         "1111111111111|นายเอ|6,000.00|503.25|C9=300,C12=210"},
        {"place 7 lowered in full", "13200", false, true, true, false, "0/300", "0/1000", "600/0", "400/0",
         "1111111111111|นายเอ|6,000.00|500.00|C9=300,C12=1000"},
        {"dropped, column 9 kept", "13200", false, true, false, true, "300/0", "0/1000", "600/0", "400/0",
         "1111111111111|นายเอ|6,000.00|(500.00)|ยอดโอนต่ำกว่า 30% ยกหนี้ออกทั้งหมด"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetPerson(c.tax);
        // Written in every case, since the "1" of the fourth case would otherwise still be stored
        // for the fifth. The 7 is a place, so with this order the tick belongs to column 12.
        setting("Checked", "7", c.fullAt7 ? u("1") : u("0"));
        ReductionAnswers answers = percent("30");
        answers.raise = c.raise;
        answers.largestFirst = c.largestFirst;
        answers.drop = c.drop;
        // Set in every case to show that it matters for dropping alone: the first four cases still
        // take 300 from column 9.
        answers.neverDrop[9] = true;
        const QStringList lines = run(answers);
        EXPECT_EQ(lowered(a, 9), u(c.pay9));
        EXPECT_EQ(lowered(a, 12), u(c.pay12));
        EXPECT_EQ(split(r1), u(c.row1));
        EXPECT_EQ(split(r2), u(c.row2));
        // T_1nn keeps the amount from before the reduction, whichever way the person was treated.
        EXPECT_EQ(requested(a, 9), u("300"));
        EXPECT_EQ(requested(a, 12), u("1000"));
        EXPECT_EQ(lines, (QStringList{u("5|18|25|10|10|37"), u("เลขประชาชน|ชื่อ-นามสกุล|30%|โอนต่ำกว่า|ปรับลด"),
                                      u(c.line)}));
        // The rows are inserted with FLAGS 5, so a 0 here shows that the run wrote the row.
        EXPECT_EQ(flags(r1), u("0"));
    }
}

// With dropToZero the dropped column 9 ends at 0 in both PAY9 and P_109, so the 300 is not kept as
// a reduction. Column 12 is marked as kept, so it stays at 1,000 and its rows show nothing taken
// off.
TEST_F(WorkedExampleTest, DroppingToZeroLeavesKeptColumnsAndRecordsNothing)
{
    ReductionAnswers answers = percent("30");
    answers.drop = true;
    answers.dropToZero = true;
    answers.neverDrop[12] = true;
    run(answers);
    EXPECT_EQ(lowered(a, 9), u("0/0"));
    EXPECT_EQ(lowered(a, 12), u("1000/0"));
    EXPECT_EQ(split(r1), u("0/600"));
    EXPECT_EQ(split(r2), u("0/400"));
}

// At 25 % the threshold is 5,000 and A's net of 5,500 is above it, yet the answers and the working
// month are stored all the same.
TEST_F(WorkedExampleTest, TheSettingsAndGlobalsOfTheRunAreStoredWithTheMonth)
{
    ReductionAnswers answers = percent("25");
    answers.floor = money("1500");
    run(answers);
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("Check"), u("-")), u("1"));
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("Rate"), u("-")), u("25"));
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("DisPoint"), u("-")), u("1500"));
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("Month"), u("-")), u("5"));
    EXPECT_EQ(CfgDiscountRate, money("25"));
    EXPECT_EQ(CfgDisPoint, money("1500"));
    EXPECT_EQ(CfgDiscountCheck, 1);
    EXPECT_EQ(CfgDiscountMonth, 5);
    // Has to be checked before the next run, because run() clears the titles first.
    EXPECT_EQ(titles, (QStringList{u("คำนวณรายจ่ายจากรวมรายจ่าย (1/4)"), u("ปรับปรุงยอดส่งหัก (2/4)"),
                                   u("ตรวจสอบปรับลด (3/4)"), u("ตรวจสอบผู้สำรองภาษี (4/4)")}));

    run(baht("800"));
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("Check"), u("-")), u("2"));
    EXPECT_EQ(module->Config().ReadString(u("Discount"), u("Money"), u("-")), u("800"));
    EXPECT_EQ(CfgDiscountCheck, 2);
    EXPECT_EQ(CfgDiscountMoney, money("800"));
    // A money run replaces the mode and the amount but leaves the rate of the earlier percent run.
    EXPECT_EQ(CfgDiscountRate, money("25"));
}

// The first run stores the base in T_109 and T_112. A later run with restoreBase starts from those
// amounts, not from what the pay columns hold by then, so it reaches the same result.
TEST_F(WorkedExampleTest, ASecondRunOfTheMonthRestoringTheBaseGivesTheSameRows)
{
    run(percent("30"));
    const QString first = lowered(a, 9) + u(" ") + lowered(a, 12) + u(" ") + split(r1) + u(" ") + split(r2);
    // Amounts typed since then are undone onto the first run's base.
    conn().execute(u("update TB_SALARY set PAY12 = 5, P_112 = 9 where ID = ?"), {a});
    ReductionAnswers again = percent("30");
    again.restoreBase = true;
    const QStringList lines = run(again);
    EXPECT_EQ(lowered(a, 9) + u(" ") + lowered(a, 12) + u(" ") + split(r1) + u(" ") + split(r2), first);
    EXPECT_EQ(lines.value(2), u("1111111111111|นายเอ|6,000.00|500.00|C9=300,C12=200"));
    // Step 2 stores the present amounts as the base, so a run that restores the stored base goes
    // without it.
    EXPECT_FALSE(titles.contains(u("ปรับปรุงยอดส่งหัก (2/4)")));

    // Taking the present amounts as the new base lowers from them.
    conn().execute(u("update TB_SALARY set PAY9 = 100 where ID = ?"), {a});
    // Column 9 has no rows, so the typed 100 stands and becomes its new base in T_109.
    run(percent("30"));
    EXPECT_EQ(requested(a, 9), u("100"));
}

TEST_F(WorkedExampleTest, AMoneyRunSpreadsAndDropsAsThePercentRunDoes)
{
    // Net 5,500 against 5,800: a need of 300 taken from column 9 in full.
    setting("Discount", "6", u("12"));
    // Together with the line above this exchanges the first two places. Column 12 is now walked
    // first and covers the whole need of 300 by itself.
    setting("Discount", "7", u("9"));
    ReductionAnswers answers = baht("5800");
    answers.largestFirst = false;
    QStringList lines = run(answers);
    EXPECT_EQ(lines.mid(1), (QStringList{u("เลขประชาชน|ชื่อ-นามสกุล|คงเหลือโอน|โอนต่ำกว่า|ปรับลด"),
                                         u("1111111111111|นายเอ|5,500.00|300.00|C12=300")}));
    EXPECT_EQ(lowered(a, 12), u("700/300"));
    // Smallest first, the 300 fits into R2 with its 400, leaving 100 there and R1 untouched.
    EXPECT_EQ(split(r2), u("300/100"));
    EXPECT_EQ(split(r1), u("0/600"));

    // The run before left PAY12 at 700, but this one fills the column from its rows again, 600 +
    // 400 = 1,000. The net is therefore 5,500 once more and A is still below 5,800.
    answers.drop = true;
    lines = run(answers);
    EXPECT_EQ(lines.value(2), u("1111111111111|นายเอ|5,500.00|(300.00)|ยอดโอนต่ำกว่า 5,800.00 บาท ยกหนี้ออกทั้งหมด"));
    EXPECT_EQ(lowered(a, 12), u("0/1000"));
    EXPECT_EQ(split(r1), u("600/0"));
}

// The net is 20,000 − 13,200 − 300 − 2,000 = 4,500, so the need is 1,500. Column 9 gives 300, and
// the tick at place 7 takes all 2,000 of column 12. R1 can carry 600 of that, and the other 1,400
// gets a line of its own.
TEST_F(WorkedExampleTest, ALoweredAmountBeyondTheRowsIsListed)
{
    // The rows of column 12 hold 600; the base restored for the column 2,000.
    conn().execute(u("update TB_SUMARYTB set SALID = 0 where ID = ?"), {r2});
    setting("Checked", "7", u("1"));
    ReductionAnswers answers = percent("30");
    answers.restoreBase = true;
    // No run has stored a base for A yet, so T_109 and T_112 are written here for restoreBase to
    // find.
    conn().execute(u("update TB_SALARY set T_109 = 300, T_112 = 2000, PAY12 = 2000 where ID = ?"), {a});
    const QStringList lines = run(answers);
    EXPECT_EQ(lowered(a, 12), u("0/2000"));
    EXPECT_EQ(split(r1), u("600/0"));
    EXPECT_EQ(lines.mid(2), (QStringList{u("1111111111111|นายเอ|6,000.00|1,500.00|C9=300,C12=2000"),
                                         u("1111111111111|นายเอ|||C12 ปรับลดเกินยอดรวมจ่าย 1400")}));
}

// ---------------------------------------------------------------- who is below, and how much

TEST_F(ReductionTest, RaisingMoneyAndTheFloorAsOneTable)
{
    // Each case has one person with a single expense column, so the need and its rounding can be
    // read straight from PAY6 and P_106.
    struct Case
    {
        const char *what;
        bool percent;
        const char *threshold, *floor, *salary, *tax, *column6;
        bool raise;
        const char *pay6;   // PAY6/P_106 afterwards
        const char *line;   // the person's line, "" for none
    };
    // Percent runs raise the need to the next ten baht, 205 to 210, but take no more than the
    // column holds, here 207. Money runs raise to the whole baht: a net of −20.50 against 500
    // needs 520.50, which becomes 521. In the floor case the net of 2,700 is above 30 % (2,400)
    // but 300 short of the floor of 3,000.
    const Case cases[] = {
        {"205 raised past a column of 207", true, "30", "0", "20000", "13998", "207", true, "0/207",
         "1|นายเอ|6,000.00|205.00|C6=207"},
        {"205 raised to 210", true, "30", "0", "20000", "8205", "6000", true, "5790/210",
         "1|นายเอ|6,000.00|205.00|C6=210"},
        {"120 stays", true, "30", "0", "20000", "8120", "6000", true, "5880/120", "1|นายเอ|6,000.00|120.00|C6=120"},
        {"exact", true, "30", "0", "20000", "8123.40", "6000", false, "5876.6/123.4",
         "1|นายเอ|6,000.00|123.40|C6=123.4"},
        {"money raised to the baht", false, "500", "0", "1000", "20.50", "1000", true, "479/521",
         "1|นายเอ|-20.50|521.00|C6=521"},
        {"money exact", false, "500", "0", "1000", "20.50", "1000", false, "479.5/520.5",
         "1|นายเอ|-20.50|520.50|C6=520.5"},
        {"money: exactly 500 is not below", false, "500", "0", "1500", "0", "1000", true, "1000/0", ""},
        {"the floor sets the need", true, "30", "3000", "8000", "0", "5300", true, "5000/300",
         "1|นายเอ|2,400.00|300.00|C6=300"},
        {"under a floor below one baht nothing goes", true, "30", "3000", "8000", "0", "5000.5", true,
         "5000.5/0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the person of the case before, who would otherwise add a line to the list.
        conn().execute(u("delete from TB_SALARY"));
        const std::int64_t id = person("1", "เอ", c.salary, c.tax, {{"PAY6", money(c.column6)}});
        ReductionAnswers answers = c.percent ? percent(c.threshold) : baht(c.threshold);
        answers.floor = money(c.floor);
        answers.raise = c.raise;
        const QStringList lines = run(answers);
        EXPECT_EQ(lowered(id, 6), u(c.pay6));
        // value(2) gives an empty string when the list has no third line, which matches the "" of
        // the cases where nobody is lowered.
        EXPECT_EQ(lines.value(2), u(c.line));
        // The two heading lines are there even when no person is listed.
        EXPECT_EQ(lines.size(), *c.line ? 3 : 2);
    }
}

// All four persons have the same amounts, a net of 1,000 − 500 − 900 = −400 against 300, so each
// would need 700. The first three differ from the fourth by one mark, which is what keeps them at
// 900.
TEST_F(ReductionTest, MarkedReservedAndSuspendedPersonsAreLeftAlone)
{
    const Columns below{{"PAY6", money("900")}};
    const std::int64_t marked = person("1", "ก", "1000", "500", {{"PAY6", money("900")}, {"DIS_CHECK", std::int64_t(1)}});
    const std::int64_t reserved = person("2", "ข", "1000", "500", {{"PAY6", money("900")}, {"BACKTAX", std::int64_t(1)}});
    const std::int64_t suspended = person("3", "ค", "1000", "500", {{"PAY6", money("900")}, {"FSTATUS", std::int64_t(1)}});
    const std::int64_t other = person("4", "ง", "1000", "500", below);
    const std::int64_t reservedRow = row(reserved, 6, "900");
    // SALID 0 and a PID that no person here has make this a row belonging to nobody.
    const std::int64_t unknownRow = row(0, 6, "250", "9999999999999");
    const std::int64_t otherRow = row(other, 6, "900");
    const QStringList lines = run(percent("30"));
    for (std::int64_t id : {marked, reserved, suspended})
        EXPECT_EQ(lowered(id, 6), u("900/0")) << id;
    EXPECT_EQ(lowered(other, 6), u("200/700"));
    EXPECT_EQ(lines.mid(2), QStringList{u("4|นายง|300.00|700.00|C6=700")});
    // The reserved person's column is not filled from the rows, and the rows
    // of a person not paid or of nobody count for nothing.
    EXPECT_EQ(flags(reservedRow), u("1"));
    EXPECT_EQ(split(reservedRow), u("0/0"));
    EXPECT_EQ(flags(unknownRow), u("1"));
    EXPECT_EQ(split(unknownRow), u("0/0"));
    EXPECT_EQ(flags(otherRow), u("0"));
    EXPECT_EQ(split(otherRow), u("700/200"));
}

// TB_SUMARYTB is empty here, so there is nothing to fill the columns from and nothing to spread
// over. The steps that do run keep their numbers 2/4 and 3/4.
TEST_F(ReductionTest, WithoutConsolidatedRowsTheFirstAndLastStepsAreSkipped)
{
    const std::int64_t id = person("1", "เอ", "1000", "500", {{"PAY6", money("900")}});
    run(percent("30"));
    EXPECT_EQ(lowered(id, 6), u("200/700"));
    EXPECT_EQ(titles, (QStringList{u("ปรับปรุงยอดส่งหัก (2/4)"), u("ตรวจสอบปรับลด (3/4)")}));
}

// Place 12 has no setting and stands for its own column 12, which place 9 already names. It
// therefore gets column 9, the one left over.
TEST_F(ReductionTest, AnOrderNamingAColumnTwiceOrNoneIsRepairedForTheWalk)
{
    // Places 8, 9 and 12 read as columns 8, 12 and 9: column 12 goes before 9.
    setting("Discount", "8", u("99"));
    setting("Discount", "9", u("12"));
    // The net is 1,000 − 1,100 = −100 against 300, a need of 400. Column 8 gives its 300 and
    // column 12 the last 100, so column 9 is not reached.
    const std::int64_t id =
        person("1", "เอ", "1000", "0", {{"PAY9", money("400")}, {"PAY12", money("400")}, {"PAY8", money("300")}});
    const QStringList lines = run(percent("30"));
    EXPECT_EQ(lines.value(2), u("1|นายเอ|300.00|400.00|C8=300,C12=100"));
    EXPECT_EQ(lowered(id, 9), u("400/0"));
}

// A failure on the third lowered person's update leaves everything as it was:
// the persons before, the rows, the month and the globals.
TEST_F(ReductionTest, AFailureMidwayLeavesTheOfficeAsItWas)
{
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> rows;
    for (int i = 1; i <= 4; ++i) {
        // The temporary QByteArray behind constData() lives until the end of this whole statement,
        // so the pointer stays valid while person() uses it.
        ids.push_back(person(QString::number(i).toUtf8().constData(), "คน", "1000", "500", {{"PAY6", money("900")}}));
        rows.push_back(row(ids.back(), 6, "900"));
    }
    // Values that no run would work out from these amounts, so a base or reduction left behind by
    // the failed run shows up in the snapshot.
    conn().execute(u("update TB_SALARY set T_106 = 11, P_106 = 22"));
    conn().execute(u("create exception E_INJECTED 'injected'"));
    // At 40 % each person needs 400 − (−400) = 800. Testing for P_106 = 800 lets earlier updates
    // of the third person pass and fails the one that writes the reduction. The ID goes into the
    // text because a trigger definition takes no parameters.
    conn().execute(QStringLiteral("create trigger TR_INJECTED for TB_SALARY before update as begin "
                                  "if (new.ID = %1 and new.P_106 = 800) then exception E_INJECTED; end")
                       .arg(ids[2]));
    const auto snapshot = [&] {
        QStringList s;
        for (std::int64_t id : ids)
            s << amounts("TB_SALARY", id, {u("PAY6"), u("T_106"), u("P_106")});
        for (std::int64_t r : rows)
            s << amounts("TB_SUMARYTB", r, {u("PAY"), u("BALANCE"), u("FLAGS")});
        // "none" marks an entry that is not stored, so one newly written by the failed run would
        // differ.
        s << module->Config().ReadString(u("Discount"), u("Month"), u("none"))
          << module->Config().ReadString(u("Discount"), u("Rate"), u("none"));
        return s;
    };
    const QStringList before = snapshot();
    // Neither the default 0 nor the run's month 5, so both a reset and an early assignment would
    // be noticed.
    CfgDiscountMonth = 3;
    ReductionAnswers answers = percent("40");
    // A floor below the threshold of 400 leaves the need at 800, but gives CfgDisPoint a new value
    // that must not remain after the failure.
    answers.floor = money("100");
    EXPECT_ANY_THROW(run(answers));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(CfgDiscountMonth, 3);
    EXPECT_EQ(CfgDiscountRate, money("30"));
    EXPECT_EQ(CfgDisPoint, Currency());
}

} // namespace
