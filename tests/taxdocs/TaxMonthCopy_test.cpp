/*
 * Checks how the amounts of one month are copied into another month for the persons in TB_SALARY.
 * CopyPairs turns the ticked lines of the window into pairs of source and target columns, and
 * CopyMonthAmounts applies the pairs and returns a text list of the persons it left unchanged. The
 * database tests read the whole table before and after the call, so a change to a wrong column or
 * person shows up as well. A fault raised in the middle of the updates checks that the copy takes
 * effect completely or not at all.
 */
#include "TaxYearTestSupport.h"

#include "taxdocs/TaxMonthCopy.h"

#include <gtest/gtest.h>

using namespace taxtest;

namespace {

// Index 0 is the salary line; the values are the tick, the source month and the target month.
CopyLines salaryMarchIntoApril()
{
    CopyLines lines;
    lines[0] = {true, 3, 4};
    return lines;
}

// The lines are filled out of order on purpose: the pairs must follow the line index, not the
// order of assignment. A column name is made of the kind's digit and a two-digit month, and the
// digit is not simply the index plus one: combined pay at index 1 is kind 5, so month 12 gives
// A512.
TEST(CopyPairs, TickedLinesInTheWindowsOrder)
{
    CopyLines lines;
    lines[4] = {true, 1, 2};    // contribution
    lines[0] = {true, 3, 4};    // salary
    lines[3] = {false, 5, 6};   // back pay, not ticked
    lines[1] = {true, 12, 11};  // combined pay
    const std::vector<CopyColumnPair> pairs = CopyPairs(lines);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].source, u("A103"));
    EXPECT_EQ(pairs[0].target, u("A104"));
    EXPECT_EQ(pairs[1].source, u("A512"));
    EXPECT_EQ(pairs[1].target, u("A511"));
    EXPECT_EQ(pairs[2].source, u("A301"));
    EXPECT_EQ(pairs[2].target, u("A302"));

    // A month of 0 means none was chosen. On a ticked line either missing month makes the input
    // incomplete, while an unticked line is ignored.
    EXPECT_FALSE(CopyLinesIncomplete(lines));
    lines[2] = {true, 4, 0};
    EXPECT_TRUE(CopyLinesIncomplete(lines));
    lines[2] = {true, 0, 4};
    EXPECT_TRUE(CopyLinesIncomplete(lines));
    lines[2] = {false, 0, 4};
    EXPECT_FALSE(CopyLinesIncomplete(lines));
}

class TaxMonthCopyTest : public TaxYearTest
{
};

// Persons a and c are changed: one has no April amount yet, the other has 100 that is overwritten.
// Person b already has the same amount in both months, and the last two carry a flag that excludes
// them.
TEST_F(TaxMonthCopyTest, SalaryOfMarchIntoAprilForEverybodyNotReserved)
{
    const std::int64_t a = someone(u("1111111111111"), u("ก คนแรก"), {{u("A103"), money("15000")}});
    const std::int64_t b = someone(u("2222222222222"), u("ข คนสอง"),
                                   {{u("A103"), money("20000")}, {u("A104"), money("20000")}});
    const std::int64_t c = someone(u("3333333333333"), u("ค คนสาม"),
                                   {{u("A103"), money("18000")}, {u("A104"), money("100")}}, "01");
    const std::int64_t reserved = someone(u("4444444444444"), u("ง สำรอง"),
                                          {{u("A103"), money("9000")}, {u("BACKTAX"), std::int64_t{1}}});
    const std::int64_t suspended = someone(u("5555555555555"), u("จ งดจ่าย"),
                                           {{u("A103"), money("9000")}, {u("FSTATUS"), std::int64_t{1}}});
    const auto before = everyColumn();

    const QStringList list = CopyMonthAmounts(conn(), CopyPairs(salaryMarchIntoApril()));

    EXPECT_EQ(amount(a, u("A104")), money("15000"));
    EXPECT_EQ(amount(c, u("A104")), money("18000"));   // outside the main window's unit too
    const auto after = everyColumn();
    // Comparing complete rows shows that the target column is the one column changed and that the
    // source month keeps its amount.
    EXPECT_EQ(differences(before.at(a), after.at(a)), QStringList{u("A104")});
    EXPECT_EQ(differences(before.at(c), after.at(c)), QStringList{u("A104")});
    for (std::int64_t same : {b, reserved, suspended})
        EXPECT_TRUE(differences(before.at(same), after.at(same)).isEmpty()) << same;
    // Two heading lines come first, then a line for each unchanged person. The reason tells equal
    // amounts apart from a reserved or suspended person.
    EXPECT_EQ(list, (QStringList{u("3|20|40|40"), u("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด"),
                                 u("2222222222222|ข คนสอง |ทำรายการไม่ได้เพราะอาจมียอดเท่ากัน"),
                                 u("4444444444444|ง สำรอง |สำรองภาษีหรืองดจ่ายเงิน"),
                                 u("5555555555555|จ งดจ่าย |สำรองภาษีหรืองดจ่ายเงิน")}));
}

TEST_F(TaxMonthCopyTest, WhatIsListedAndWhatIsSet)
{
    struct Case
    {
        const char *what;
        CopyLines lines;
        Columns person;
        QStringList changed;   // the columns that change
        bool listed;
    };
    CopyLines sameMonth;
    sameMonth[0] = {true, 3, 3};
    CopyLines two;
    two[0] = {true, 3, 4};
    two[2] = {true, 3, 4};   // tax
    CopyLines none;
    CopyLines incomplete;
    incomplete[0] = {true, 3, 0};
    const Columns march{{u("A103"), money("15000")}, {u("A203"), money("250")}, {u("A104"), money("1")}};
    // With two lines ticked, one differing amount is enough to keep a person off the list; a
    // person is listed when nothing was changed. That is why copying a month onto itself, ticking
    // no line or leaving out the target month lists the person.
    const Case cases[] = {
        {"the same month on both sides", sameMonth, march, {}, true},
        {"two lines, both differ", two, march, {u("A104"), u("A204")}, false},
        {"two lines, only tax differs", two, changed(march, {{u("A104"), money("15000")}}), {u("A204")}, false},
        {"two lines, neither differs", two,
         changed(march, {{u("A104"), money("15000")}, {u("A204"), money("250")}}), {}, true},
        {"no line ticked", none, march, {}, true},
        {"a ticked line without its target month", incomplete, march, {}, true},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty table, so the list can name one person at most.
        conn().execute(u("delete from TB_SALARY"));
        const std::int64_t id = someone(u("1234567890123"), u("คนเดียว"), c.person);
        const auto before = everyColumn();
        const QStringList list = CopyMonthAmounts(conn(), CopyPairs(c.lines));
        EXPECT_EQ(differences(before.at(id), everyColumn().at(id)), c.changed) << c.what;
        // Two headings, plus one line if the person was left unchanged.
        EXPECT_EQ(list.size(), c.listed ? 3 : 2) << c.what;
    }
}

TEST_F(TaxMonthCopyTest, EverybodyChangedLeavesOnlyTheHeadings)
{
    // The digit added to the twelve fixed ones makes three different 13-digit numbers. None of the
    // persons has an April amount, so each of them is changed.
    for (int i = 0; i < 3; ++i)
        someone(u("100000000000%1").arg(i), u("คน %1").arg(i), {{u("A103"), Currency::baht(1000 + i)}});
    EXPECT_EQ(CopyMonthAmounts(conn(), CopyPairs(salaryMarchIntoApril())).size(), 2);
}

TEST_F(TaxMonthCopyTest, AFailureMidwayLeavesEveryRowAsItWas)
{
    for (int i = 0; i < 5; ++i)
        someone(u("100000000000%1").arg(i), u("คน %1").arg(i), {{u("A103"), Currency::baht(1000 + i)}});
    const auto before = everyColumn();
    // The third of five updates raises the error, when two rows have already been written. The
    // table must still equal the first snapshot, so those two have to be rolled back.
    failOnUpdate(3);
    EXPECT_ANY_THROW(CopyMonthAmounts(conn(), CopyPairs(salaryMarchIntoApril())));
    EXPECT_EQ(everyColumn(), before);
}

} // namespace
