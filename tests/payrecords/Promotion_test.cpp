// The salary-step promotion on a small step table and position register in a
// real database: each person's new level and salary or the reason listed, the
// previous columns, the salary-card rows of the run, and the run as one
// transaction.

#include "CardTestSupport.h"

#include "foundation/db/ColumnValueError.h"
#include "foundation/db/Connection.h"
#include "foundation/db/DbTypes.h"
#include "payrecords/Promotion.h"

#include <gtest/gtest.h>

using namespace cardtest;

namespace {

// Runs the promotion over persons stored by each test and compares the rows and the returned lines
// with worked results. SetUp stores the step table, the positions and the percentage ranges;
// person adds people and run calls PromotionRun with the chosen options. The lines it returns
// start with two fixed ones, followed by one for each person refused. Persons have to be stored
// before run, and results are read back by their IDs. Reasons are compared character by character,
// so the blank before the bar in this text counts.
const char *const TopReached = " |เงินเดือนเต็มขั้นไม่สามารถเลื่อนขั้นได้";

// The step rates stand half a step apart: a choice of 0.5 step goes one row up, 1 step two rows
// and 2 steps four rows. Changing a rate below shifts the expected salaries of several tests.
class PromotionTest : public CardDbTest
{
protected:
    void SetUp() override
    {
        CardDbTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the inserts would go on without a usable database.
        if (HasFatalFailure())
            return;
        // Level 1 tops out at 12,000; level 2 runs on above it; level 3 holds 30,000.
        const std::pair<const char *, std::vector<int>> levels[] = {
            {"1", {10000, 10500, 11000, 11500, 12000}},
            {"2", {11000, 11500, 12000, 12500, 13000, 13500}},
            {"3", {29000, 30000, 31000, 32000}},
        };
        for (const auto &[level, rates] : levels)
            for (const int rate : rates)
                insert("TB_RATE", {{"PATH1", u(level)}, {"RATE1", Currency::baht(rate)}});
        // The group code is the part before the two dots, brought to three digits: 1 finds the
        // range row 001, and 2 with its name behind it finds 002. Group 9 gets no range row on
        // purpose, for the case of a missing group.
        insert("TB_POSITION", {{"PCODE", u("001")}, {"NAME", u("นักวิชาการ")}, {"RCODE", u("1")}});
        insert("TB_POSITION", {{"PCODE", u("002")}, {"NAME", u("เจ้าพนักงาน")}, {"RCODE", u("2..กลุ่มสอง")}});
        insert("TB_POSITION", {{"PCODE", u("003")}, {"NAME", u("ช่าง")}, {"RCODE", u("9")}});
        // The middle value, not the salary, is the base of a percentage. For a salary of 25,000, 3
        // percent of 25,190 is 755.70, and the new salary is rounded up to 25,760.
        insert("TB_PATHRATE", {{"RCODE", u("001")},
                               {"R1START", Currency::baht(20000)},
                               {"R1END", Currency::baht(30000)},
                               {"R1MIDDLE", Currency::baht(25190)},
                               {"R2START", Currency::baht(30010)},
                               {"R2END", Currency::baht(40000)},
                               {"R2MIDDLE", Currency::baht(35000)}});
        // Here 3 percent of 25,000 is exactly 750, so 25,750 needs no rounding. The two ranges
        // leave a gap between 30,000 and 40,000, where a salary of 35,000 has no middle value and
        // is refused.
        insert("TB_PATHRATE", {{"RCODE", u("002")},
                               {"R1START", Currency::baht(20000)},
                               {"R1END", Currency::baht(30000)},
                               {"R1MIDDLE", Currency::baht(25000)},
                               {"R2START", Currency::baht(40000)},
                               {"R2END", Currency::baht(50000)},
                               {"R2MIDDLE", Currency::baht(45000)}});
    }

    // Takes the columns by value, so the additions below do not reach the caller's list. Returns
    // the new row's ID, by which the tests read the person back.
    std::int64_t person(const char *name, Columns columns)
    {
        columns.push_back({"SUR", u("นาย")});
        columns.push_back({"NAME", u(name)});
        // Eleven fixed digits and a two-digit counter make the thirteen of a citizen ID, the first
        // ending in 01. They stay distinct and of that length up to 99 persons in a test.
        columns.push_back({"PID", QStringLiteral("31000000000%1").arg(++m_persons, 2, 10, QLatin1Char('0'))});
        // The default type is added only if the caller gave none, since an insert must not name a
        // column twice. The comparison is by text, as two equal literals need not share one
        // address.
        if (std::none_of(columns.begin(), columns.end(),
                         [](const auto &c) { return QLatin1String(c.first) == QLatin1String("PTYPE"); }))
            columns.push_back({"PTYPE", u("1..ข้าราชการ")});
        return insert("TB_SALARY", columns);
    }

    QString pidOf(std::int64_t id) { return at("TB_SALARY", id, "PID"); }

    // rCheck lets a person at the top of a level go on into the next one, and cards has the
    // salary-card rows written. Month and year decide which card row and which month column get
    // the salary.
    QStringList run(bool rCheck = false, bool cards = false, int month = 10, int year = 2567)
    {
        PromotionOptions options;
        options.rCheck = rCheck;
        options.cards = cards;
        options.month = month;
        options.budgetYear = year;
        return PromotionRun(conn(), options);
    }

    // GoogleTest builds a new fixture for each test, so the numbering starts again at 1 every
    // time.
    int m_persons = 0;
};

struct Expected
{
    const char *name;
    Columns columns;
    // After the run: PATH1, SALARY1, OPATH1, OSALARY1; the reason listed, or none.
    const char *path1, *salary1, *oldPath1, *oldSalary1;
    // Null means that no line is expected. That covers the promoted, the one who chose no step,
    // and the one with BACKTAX set, who is passed over without a word.
    const char *reason;
};

TEST_F(PromotionTest, EachPersonIsPromotedOrListedAndLeftAsHeWas)
{
    const Currency s = Currency::baht(1);
    // From 11,000 in level 1, two rows up is 12,000, the top. Four rows would run past it, so that
    // person is refused and keeps 11,000. Choice 5 changes no salary but still overwrites the old
    // pair, 0 and 9,000, with the current one. With a claim-basis pair the step starts there:
    // 30,000 in level 3 becomes 32,000 and goes into PATH1 and SALARY1, while the old pair keeps
    // level 1 and 10,000.
    const std::vector<Expected> table = {
        {"สองขั้นถึงยอด", {{"PATH1", u("1")}, {"SALARY1", s * 11000}, {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}},
         "1", "12000.00", "1", "11000.00", nullptr},
        {"เต็มขั้น", {{"PATH1", u("1")}, {"SALARY1", s * 11000}, {"UPSALRAT", u("4..เลื่อน 2 ขั้น")}},
         "1", "11000.00", "", "", TopReached},
        {"ร้อยละปัดขึ้น",
         {{"PATH1", u("ชก")}, {"SALARY1", s * 25000}, {"UPSALPER", s * 3}, {"POSIT", u("001..นักวิชาการ")}},
         "ชก", "25760.00", "ชก", "25000.00", nullptr},
        {"ร้อยละพอดี",
         {{"PATH1", u("ชก")}, {"SALARY1", s * 25000}, {"UPSALPER", s * 3}, {"POSIT", u("002..เจ้าพนักงาน")}},
         "ชก", "25750.00", "ชก", "25000.00", nullptr},
        {"นอกช่วง", {{"PATH1", u("ชก")}, {"SALARY1", s * 35000}, {"UPSALPER", s * 3}, {"POSIT", u("002..x")}},
         "ชก", "35000.00", "", "", "| อัตราเงินเดือนไม่อยู่ในขอบเขตของขั้นต่ำและขั้นสูงของค่ากลาง"},
        {"ไม่มีตำแหน่ง", {{"SALARY1", s * 25000}, {"UPSALPER", s * 3}, {"POSIT", u("009..x")}},
         "", "25000.00", "", "", "|กำหนดตำแหน่งที่ไม่มีในทะเบียน"},
        {"ไม่มีกลุ่ม", {{"SALARY1", s * 25000}, {"UPSALPER", s * 3}, {"POSIT", u("003..ช่าง")}},
         "", "25000.00", "", "", "|s=009 record=0 fl=003"},
        {"ไม่เลื่อน",
         {{"PATH1", u("1")}, {"SALARY1", s * 10000}, {"OPATH1", u("0")}, {"OSALARY1", s * 9000},
          {"UPSALRAT", u("5..ไม่เลื่อนขั้นเงินเดือน")}},
         "1", "10000.00", "1", "10000.00", nullptr},
        {"ฐานเบิกจ่าย",
         {{"PATH1", u("1")}, {"SALARY1", s * 10000}, {"PATH2", u("3")}, {"SALARY2", s * 30000},
          {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}},
         "3", "32000.00", "1", "10000.00", nullptr},
        {"สำรองภาษี",
         {{"PATH1", u("1")}, {"SALARY1", s * 11000}, {"BACKTAX", std::int64_t{1}}, {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}},
         "1", "11000.00", "", "", nullptr},
        {"ไม่ระบุ", {{"PATH1", u("1")}, {"SALARY1", s * 11000}}, "1", "11000.00", "", "", " |ไม่ระบุวิธีการเลื่อนขั้น"},
        {"ไม่มีในบัญชี", {{"PATH1", u("9")}, {"SALARY1", s * 11000}, {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}},
         "9", "11000.00", "", "", " |ไม่สามารถหาขั้นเงินเดือนในบัญชีได้"},
    };
    std::vector<std::int64_t> ids;
    // Stored in table order, which is also the order in which the refused are expected in the
    // returned lines.
    for (const Expected &e : table)
        ids.push_back(person(e.name, e.columns));

    const QStringList lines = run();

    QStringList expectedLines{u("3|20|40|40"), u("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด")};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Expected &e = table[i];
        const std::int64_t id = ids[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(at("TB_SALARY", id, "PATH1"), u(e.path1));
        EXPECT_EQ(at("TB_SALARY", id, "SALARY1"), u(e.salary1));
        // A refused person's old columns were never filled and read as empty text, which proves
        // that the run did not copy them before refusing.
        EXPECT_EQ(at("TB_SALARY", id, "OPATH1"), u(e.oldPath1));
        EXPECT_EQ(at("TB_SALARY", id, "OSALARY1"), u(e.oldSalary1));
        if (e.reason)
            expectedLines << pidOf(id) + u("|นาย") + u(e.name) + u(e.reason);
    }
    // Compares the whole list, so an extra line for a person who should not be listed fails as
    // well as a missing one.
    EXPECT_EQ(lines, expectedLines);

    // The claim-basis pair stays where it was, and is kept as the previous one too.
    const std::int64_t claim = ids[8];
    // Index 8 is the claim-basis case of the table. A case added before it moves the index.
    EXPECT_EQ(at("TB_SALARY", claim, "PATH2"), u("3"));
    EXPECT_EQ(at("TB_SALARY", claim, "SALARY2"), u("30000.00"));
    EXPECT_EQ(at("TB_SALARY", claim, "OSALARY2"), u("30000.00"));
    // Without the cards' box no card row is written.
    EXPECT_EQ(rows("TB_C1CARD") + rows("TB_C2CARD"), 0);
}

TEST_F(PromotionTest, AtTheTopAPersonMovesIntoTheNextLevelOnceOnly)
{
    const std::int64_t id = person("เต็มขั้น", {{"PATH1", u("1")}, {"SALARY1", Currency::baht(11000)},
                                                {"UPSALRAT", u("4..เลื่อน 2 ขั้น")}});

    // Two lines are the fixed ones alone, so nobody was refused.
    EXPECT_EQ(run(true).size(), 2);
    // Two rows up level 1, then two more from the first row of level 2 at 11,000 or above.
    EXPECT_EQ(at("TB_SALARY", id, "PATH1"), u("2"));
    EXPECT_EQ(at("TB_SALARY", id, "SALARY1"), u("12000.00"));
    // This mark is what later keeps the person from moving into a further level.
    EXPECT_EQ(at("TB_SALARY", id, "FULLPATH"), u("1"));

    // At the top of level 2 a later run does not move on again: it has been done once.
    conn().execute(u("update TB_SALARY set SALARY1 = 13000 where ID = ?"), {id});
    // Four rows up from 13,000 do not exist in level 2, which ends at 13,500. Level 3 would come
    // next, but the move has been used up, so the person is refused even with the option on.
    const QStringList second = run(true);
    // Stops here on a wrong size, as at(2) needs a third line.
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second.at(2), pidOf(id) + u("|นายเต็มขั้น") + u(TopReached));
    EXPECT_EQ(at("TB_SALARY", id, "SALARY1"), u("13000.00"));
    EXPECT_EQ(at("TB_SALARY", id, "PATH1"), u("2"));
}

TEST_F(PromotionTest, PromotingTwicePromotesTwice)
{
    const std::int64_t id = person("สองครั้ง", {{"PATH1", u("1")}, {"SALARY1", Currency::baht(10000)},
                                                {"UPSALRAT", u("1..เลื่อน 0.5 ขั้น")}});
    run();
    run();
    EXPECT_EQ(at("TB_SALARY", id, "SALARY1"), u("11000.00"));
    // The old salary is the one from before the second run, 10,500, and not the first 10,000: the
    // old columns reach back one run only.
    EXPECT_EQ(at("TB_SALARY", id, "OSALARY1"), u("10500.00"));
}

TEST_F(PromotionTest, CardRowsForThePromotedAndTheUnpromotedButNotForTheListed)
{
    // Set before the run, which has to find the mark when it builds the card rows. The 1,500 in
    // the person's REC4 is expected in ADDIT1 of the front row.
    IncomeColumns[4].TaxReserve = true;
    const std::int64_t fresh = person("ใหม่", {{"PATH1", u("1")},
                                               {"SALARY1", Currency::baht(11000)},
                                               {"UPSALRAT", u("2..เลื่อน 1 ขั้น")},
                                               {"POSIT", u("001..นักวิชาการ")},
                                               {"NOPOSIT", u("77")},
                                               {"REC4", Currency::baht(1500)}});
    const std::int64_t holder = person("มีแถว", {{"PATH1", u("2")}, {"SALARY1", Currency::baht(12000)},
                                                 {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}});
    const std::int64_t listed = person("เต็ม", {{"PATH1", u("1")}, {"SALARY1", Currency::baht(12000)},
                                                {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}});
    const std::int64_t still = person("คงที่", {{"PATH1", u("1")}, {"SALARY1", Currency::baht(10000)},
                                                {"UPSALRAT", u("5..ไม่เลื่อนขั้นเงินเดือน")}});
    // Has the year and type the run looks for, so it must be reused. RATE4 is filled beforehand to
    // show that other months are not cleared.
    const std::int64_t existing = insert("TB_C2CARD", {{"PID", pidOf(holder)},
                                                       {"CYEAR", u("2567")},
                                                       {"CTYPE", std::int64_t{2}},
                                                       {"RATE4", Currency::baht(11500)}});

    run(false, true, 10, 2567);

    // A new back row for the year, its month the new salary, created by the new front row.
    const std::int64_t front = idWhere("TB_C1CARD", u("SAL_ID = ?"), {fresh});
    // The search gives 0 when no row matches. The test stops then, since the checks below would
    // read a row that is not there.
    ASSERT_NE(front, 0);
    EXPECT_EQ(at("TB_C1CARD", front, "RATE1"), u("12000.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "PATH1"), u("1"));
    EXPECT_EQ(at("TB_C1CARD", front, "FLAGS"), u("0"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDTYPE"), u("1"));
    // Position and comment are stored without their leading codes: of the position 001 and the
    // choice 2 only the words behind the two dots remain.
    EXPECT_EQ(at("TB_C1CARD", front, "POSIT"), u("นักวิชาการ"));
    EXPECT_EQ(at("TB_C1CARD", front, "COMMENT"), u("เลื่อน 1 ขั้น"));
    EXPECT_EQ(at("TB_C1CARD", front, "ADDIT1"), u("1500.00"));
    EXPECT_EQ(at("TB_C1CARD", front, "ORDSTR"), QString());
    const std::int64_t back = idWhere("TB_C2CARD", u("PID = ?"), {pidOf(fresh)});
    ASSERT_NE(back, 0);
    // Month 10 selects the column RATE10. The two dates below are the year 2567, the month 10 and
    // the day 01 written together.
    EXPECT_EQ(at("TB_C2CARD", back, "RATE10"), u("12000.00"));
    EXPECT_EQ(at("TB_C2CARD", back, "CYEAR"), u("2567"));
    EXPECT_EQ(at("TB_C2CARD", back, "CTYPE"), u("2"));
    EXPECT_EQ(at("TB_C2CARD", back, "CARDTYPE"), u("2"));
    EXPECT_EQ(at("TB_C2CARD", back, "CDDATE"), u("25671001"));
    EXPECT_EQ(at("TB_C2CARD", back, "TODATE"), u("25671001"));
    // Ties the back row to the front row that created it, so the front row must be written first
    // to have an ID.
    EXPECT_EQ(at("TB_C2CARD", back, "R1REC"), QString::number(front));
    EXPECT_EQ(at("TB_C2CARD", back, "NOPOSIT"), u("77"));

    // The row there already gets the month and keeps the others.
    EXPECT_EQ(rows("TB_C2CARD", u("PID = ?"), {pidOf(holder)}), 1);
    // Two rows up from 12,000 in level 2 is 13,000.
    EXPECT_EQ(at("TB_C2CARD", existing, "RATE10"), u("13000.00"));
    EXPECT_EQ(at("TB_C2CARD", existing, "RATE4"), u("11500.00"));

    EXPECT_EQ(rows("TB_C1CARD", u("SAL_ID = ?"), {listed}), 0);
    EXPECT_EQ(rows("TB_C2CARD", u("PID = ?"), {pidOf(listed)}), 0);

    // Choosing no step is not a refusal: the cards still get a row, with the unchanged 10,000 as
    // the month's salary.
    const std::int64_t stillBack = idWhere("TB_C2CARD", u("PID = ?"), {pidOf(still)});
    EXPECT_EQ(at("TB_C2CARD", stillBack, "RATE10"), u("10000.00"));
    EXPECT_EQ(at("TB_C1CARD", idWhere("TB_C1CARD", u("SAL_ID = ?"), {still}), "COMMENT"),
              u("ไม่เลื่อนขั้นเงินเดือน"));
}

TEST_F(PromotionTest, AFailureOnTheTenthPersonLeavesEveryRowAsItWas)
{
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= 12; ++i)
        ids.push_back(person("คน", {{"PATH1", u("1")}, {"SALARY1", Currency::baht(10000)},
                                    {"UPSALRAT", u("1..เลื่อน 0.5 ขั้น")}}));
    // The first person gets a back row with a RATE10 of 1, which the run would overwrite with
    // 10,500. Finding 1.00 afterwards shows that updates are rolled back as well as inserts.
    const std::int64_t existing = insert("TB_C2CARD", {{"PID", pidOf(ids[0])},
                                                       {"CYEAR", u("2567")},
                                                       {"CTYPE", std::int64_t{2}},
                                                       {"RATE10", Currency::baht(1)}});
    conn().execute(u("create exception E_PROMOTION_STOP 'stop'"));
    // Fires only for the update of the tenth person. The exception has to be created first, as the
    // trigger names it.
    conn().execute(QStringLiteral("create trigger T_PROMOTION_STOP for TB_SALARY before update as begin "
                                  "if (new.ID = %1) then exception E_PROMOTION_STOP; end")
                       .arg(ids[9]));

    EXPECT_THROW(run(false, true), db::DbError);

    // Looks at the old salary too, because the run fills it together with the new one.
    EXPECT_EQ(rows("TB_SALARY", u("SALARY1 <> 10000 or OSALARY1 is not null")), 0);
    EXPECT_EQ(rows("TB_C1CARD"), 0);
    EXPECT_EQ(rows("TB_C2CARD"), 1);
    EXPECT_EQ(at("TB_C2CARD", existing, "RATE10"), u("1.00"));
}

TEST_F(PromotionTest, ASalaryBeyondWhatThePayRowKeepsStopsTheRunWithNothingWritten)
{
    // A level whose next step (two rows up) is past what the month's backup keeps.
    for (const char *rate : {"21474836.47", "21474836.48", "21474836.49"})
        insert("TB_RATE", {{"PATH1", u("9")}, {"RATE1", *Currency::fromProgramText(rate)}});
    // The tenth of twelve starts at 21,474,836.47 in level 9, and two rows up is 21,474,836.49.
    // The others go from 10,000 to 11,000 without trouble, so the run has valid promotions to give
    // up.
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= 12; ++i) {
        const bool beyond = i == 10;
        ids.push_back(person(beyond ? "สุดขั้น" : "คน",
                             {{"PATH1", u(beyond ? "9" : "1")},
                              {"SALARY1", beyond ? *Currency::fromProgramText("21474836.47") : Currency::baht(10000)},
                              {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}}));
    }
    const db::Rows before = conn().fetchAll(u("select * from TB_SALARY order by ID"));

    // The exception's column and text are checked, which EXPECT_THROW does not allow. ADD_FAILURE
    // is needed because a run that throws nothing would otherwise pass unnoticed.
    try {
        run(false, true);
        ADD_FAILURE() << "the run went through";
    } catch (const db::ColumnValueError &e) {
        EXPECT_EQ(e.column(), u("SALARY1"));
        EXPECT_EQ(e.userText(),
                  u("เลขประชาชน ") + pidOf(ids[9])
                      + u(" สุดขั้น ช่อง \"อัตราเงินเดือน\" จำนวนเงิน 21,474,836.49 เกินขนาดที่เก็บได้ "
                          "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    }
    // Compares every column of every person with the copy taken before the run, so a partial write
    // in a column not named here is found too.
    EXPECT_EQ(conn().fetchAll(u("select * from TB_SALARY order by ID")), before);
    EXPECT_EQ(rows("TB_C1CARD"), 0);
    EXPECT_EQ(rows("TB_C2CARD"), 0);
}

TEST_F(PromotionTest, ClearingChoicesAndCopyingCurrentToOldTouchEveryone)
{
    const std::int64_t a = person("ก", {{"PATH1", u("1")}, {"SALARY1", Currency::baht(10000)},
                                        {"PATH2", u("3")}, {"SALARY2", Currency::baht(30000)},
                                        {"UPSALRAT", u("2..เลื่อน 1 ขั้น")}, {"UPSALPER", Currency::baht(3)}});
    const std::int64_t b = person("ข", {{"PATH1", u("2")}, {"SALARY1", Currency::baht(12000)}});

    CopyCurrentToOld(conn());
    // Counts persons, not choices: the first has both a step and a percentage and still counts
    // once.
    EXPECT_EQ(CountPromotionChoices(conn()), 1);
    EXPECT_EQ(ClearPromotionChoices(conn()), 1) << "a person with no choice is left as he is";
    // A second clearing finds nobody left, so the number returned is that of rows really changed.
    EXPECT_EQ(ClearPromotionChoices(conn()), 0);

    EXPECT_EQ(at("TB_SALARY", a, "OPATH1"), u("1"));
    EXPECT_EQ(at("TB_SALARY", a, "OSALARY1"), u("10000.00"));
    EXPECT_EQ(at("TB_SALARY", a, "OPATH2"), u("3"));
    EXPECT_EQ(at("TB_SALARY", a, "OSALARY2"), u("30000.00"));
    // The second person has no choice set, yet his salary is copied: the copy does not depend on
    // the choices.
    EXPECT_EQ(at("TB_SALARY", b, "OSALARY1"), u("12000.00"));
    // In SQL a comparison with null is not true, so the check holds whether a cleared choice is
    // null or is empty text and zero.
    EXPECT_EQ(rows("TB_SALARY", u("UPSALRAT <> '' or UPSALPER <> 0")), 0);
}

} // namespace
