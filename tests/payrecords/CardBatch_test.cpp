// The card batches for everybody, read back as database rows: an entry for
// each person whose salary changed, orders written into the unsettled front
// rows, and a front row deleted with its back rows.

#include "CardTestSupport.h"

#include "payrecords/CardBatch.h"
#include "payrecords/CardOrders.h"
#include "payrecords/SalaryCardRules.h"

#include <gtest/gtest.h>

using namespace cardtest;

namespace {

// Persons go in through person(), a batch runs for everybody, and front() and back() find what it
// wrote. The two sides of a card are found by different keys: the front row by the person's row ID
// in SAL_ID, the back row by the PID text.
class CardBatchTest : public CardDbTest
{
protected:
    // The columns come by value so that the three fixed ones can be appended. A caller must not
    // pass PID, PTYPE or POSIT itself, because the insert would then name the column twice. POSIT
    // carries a code prefix and a trailing blank on purpose: the card is expected to hold the bare
    // position name.
    std::int64_t person(const char *pid, Columns columns)
    {
        columns.push_back({"PID", u(pid)});
        columns.push_back({"PTYPE", u("1..ข้าราชการ")});
        columns.push_back({"POSIT", u("001..นักวิชาการ")});
        return insert("TB_SALARY", columns);
    }

    // Kind 0 asks for back pay over the period, kind 1 for a promotion from the start date. The
    // order number is padded with blanks so that reading back "45/2568" shows it is trimmed before
    // it is stored.
    CardConditions conditions(int kind, TDateTime start, TDateTime end)
    {
        CardConditions c;
        c.kind = kind;
        c.start = start;
        c.end = end;
        c.orderNumber = u(" 45/2568 ");
        c.orderDate = day(2568, 1, 20);
        c.remark = u("ตามคำสั่ง");
        return c;
    }

    // Gives 0 when the person got no front row, which the tests use to tell that somebody was
    // passed over. With several rows it would give the newest.
    std::int64_t front(std::int64_t id) { return idWhere("TB_C1CARD", u("SAL_ID = ?"), {id}); }
    std::int64_t back(const char *pid) { return idWhere("TB_C2CARD", u("PID = ?"), {u(pid)}); }
};

TEST_F(CardBatchTest, BackPayForEveryoneWhoseSalaryChanged)
{
    // Must be set before the batch runs: it marks the income column whose amount, REC3 = 3500, is
    // expected on the card as the first addition, ADDIT1.
    IncomeColumns[3].TaxReserve = true;
    const std::int64_t raised = person("1", {{"PATH1", u("ชก")}, {"SALARY1", money("21000")},
                                              {"OSALARY1", money("20000")}, {"FULLPATH", u("ปก")},
                                              {"REC3", money("3500")}});
    // SALARY2 is 0, so the first pair counts, and 20000 - 20000 leaves nothing to enter.
    const std::int64_t same = person("2", {{"SALARY1", money("20000")}, {"OSALARY1", money("20000")},
                                           {"SALARY2", money("0")}});
    // The first pair shows no change. Only the second differs, by 18000 - 17400 = 600, so an entry
    // for this person proves that the second pair was the one compared.
    const std::int64_t claim = person("3", {{"PATH1", u("1")}, {"SALARY1", money("20000")},
                                            {"OSALARY1", money("20000")}, {"PATH2", u("2")},
                                            {"SALARY2", money("18000")}, {"OSALARY2", money("17400")}});

    // The result counts the persons entered, two out of three here.
    EXPECT_EQ(AddCardEntriesForAll(conn(), conditions(0, day(2567, 10, 1), day(2567, 12, 31))), 2);

    // The front row takes the whole new salary, 21000, while the months on the back row take only
    // the difference of 1000.
    const std::int64_t f = front(raised);
    EXPECT_EQ(at("TB_C1CARD", f, "RATE1"), u("21000.00"));
    EXPECT_EQ(at("TB_C1CARD", f, "FLAGS"), u("1"));
    EXPECT_EQ(at("TB_C1CARD", f, "ORDSTR"), u("45/2568"));
    // Dates are stored as eight digits, year, month and day, with the Buddhist-era year: 20
    // January 2568 becomes 25680120.
    EXPECT_EQ(at("TB_C1CARD", f, "ORDDATE"), u("25680120"));
    EXPECT_EQ(at("TB_C1CARD", f, "PATH1"), u("ชก"));
    EXPECT_EQ(at("TB_C1CARD", f, "PATH2"), u("ปก"));
    EXPECT_EQ(at("TB_C1CARD", f, "POSIT"), u("นักวิชาการ"));
    EXPECT_EQ(at("TB_C1CARD", f, "ADDIT1"), u("3500.00"));
    EXPECT_EQ(at("TB_C1CARD", f, "COMMENT"), u("ตามคำสั่ง"));
    // A start in October lands in the next fiscal year; the months hold the difference.
    const std::int64_t b = back("1");
    EXPECT_EQ(at("TB_C2CARD", b, "CYEAR"), u("2568"));
    EXPECT_EQ(at("TB_C2CARD", b, "CTYPE"), u("1"));
    // R1REC ties the back row to the front row that created it. DeleteCardFront finds the rows to
    // remove by this link.
    EXPECT_EQ(at("TB_C2CARD", b, "R1REC"), QString::number(f));
    EXPECT_EQ(at("TB_C2CARD", b, "TODATE"), u("25671231"));
    for (const char *month : {"RATE10", "RATE11", "RATE12"})
        EXPECT_EQ(at("TB_C2CARD", b, month), u("1000.00")) << month;

    // No row has ID 0, so 0 here means that the unchanged salary left neither a front nor a back
    // row.
    EXPECT_EQ(front(same), 0);
    EXPECT_EQ(back("2"), 0);

    // The claim-basis pair when its salary is above 0.
    EXPECT_EQ(at("TB_C1CARD", front(claim), "RATE1"), u("18000.00"));
    EXPECT_EQ(at("TB_C1CARD", front(claim), "PATH1"), u("2"));
    EXPECT_EQ(at("TB_C2CARD", back("3"), "RATE11"), u("600.00"));
}

TEST_F(CardBatchTest, APromotionSetsTheStartMonthOnTheRowOfTheYear)
{
    // For a promotion the month takes the new salary itself, 21000, and not the difference of 1000
    // that back pay would write.
    const std::int64_t raised = person("1", {{"SALARY1", money("21000")}, {"OSALARY1", money("20000")}});
    // A row of the promotion kind, CTYPE 2, is already there for fiscal year 2568, which runs from
    // October 2567 to September 2568. A start on 1 April 2568 falls in it, so this row has to be
    // updated.
    const std::int64_t there = insert("TB_C2CARD", {{"PID", u("1")},
                                                    {"CYEAR", u("2568")},
                                                    {"CTYPE", std::int64_t{2}},
                                                    {"RATE10", money("20000")}});

    // The end date plays no part in a promotion.
    AddCardEntriesForAll(conn(), conditions(1, day(2568, 4, 1), day(2567, 1, 1)));

    EXPECT_NE(front(raised), 0);
    // Still one row: the batch found the row of that person, year and kind and did not insert a
    // second one beside it.
    EXPECT_EQ(rows("TB_C2CARD"), 1);
    EXPECT_EQ(at("TB_C2CARD", there, "RATE4"), u("21000.00"));
    // Only the start month's column is set, and the October amount entered earlier has to survive.
    EXPECT_EQ(at("TB_C2CARD", there, "RATE10"), u("20000.00"));
}

TEST_F(CardBatchTest, APeriodTheMonthsCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    // The salary differs by 1000, so a valid period would write an entry. Without such a person
    // the counts of 0 below would prove nothing.
    person("1", {{"SALARY1", money("21000")}, {"OSALARY1", money("20000")}});
    // The first period ends before it starts. The second runs from January 2567 to March 2568,
    // fifteen months, more than the twelve month columns can take.
    for (const auto &[from, to] : {std::pair{day(2567, 12, 31), day(2567, 10, 1)},
                                   std::pair{day(2567, 1, 1), day(2568, 3, 31)}}) {
        EXPECT_THROW(AddCardEntriesForAll(conn(), conditions(0, from, to)), CardRefusal);
        EXPECT_EQ(rows("TB_C1CARD") + rows("TB_C2CARD"), 0);
    }
}

// Builds on the batch fixture for person(), and adds front rows that differ in one property at a
// time and an order to write into them.
class CardOrdersTest : public CardBatchTest
{
protected:
    // The flags come as a database value so that a test can pass null as well as a number. The
    // order number "ก่อน" and the remark "เดิม" mark a row the order has not touched. The row
    // names no person.
    std::int64_t card(std::int64_t type, const char *level, db::Value flags, const char *comment = "เดิม")
    {
        return insert("TB_C1CARD", {{"ORDTYPE", type}, {"PATH1", u(level)}, {"FLAGS", flags},
                                    {"COMMENT", u(comment)}, {"ORDSTR", u("ก่อน")}});
    }

    // The two levels are the lower and upper bound on PATH1, both included. Append is left at its
    // default, with which the remark replaces the one on the card.
    CardOrder order(const char *from, const char *to)
    {
        CardOrder o;
        o.number = u("99/2568");
        o.date = day(2568, 4, 1);
        o.staffType = 1;
        o.fromLevel = u(from);
        o.toLevel = u(to);
        o.remark = u("ตามมติ");
        return o;
    }
};

TEST_F(CardOrdersTest, EveryUnsettledFrontRowOfTheTypeAndLevelIsSettled)
{
    // Flags 2 and 0 both count as unsettled. The four rows after these two each miss one
    // condition: the level, the type, or the flags, which are already 1 or null.
    const std::int64_t promoted = card(1, "5", std::int64_t{2});
    const std::int64_t stepped = card(1, "5", std::int64_t{0});
    const std::int64_t otherLevel = card(1, "6", std::int64_t{0});
    const std::int64_t otherType = card(2, "5", std::int64_t{0});
    const std::int64_t settled = card(1, "5", std::int64_t{1});
    const std::int64_t noFlags = card(1, "5", db::Value{});

    // The result is the number of front rows settled, here the promoted and the stepped one.
    EXPECT_EQ(WriteOrders(conn(), order("5", "5")), 2);

    for (const std::int64_t id : {promoted, stepped}) {
        EXPECT_EQ(at("TB_C1CARD", id, "ORDSTR"), u("99/2568"));
        EXPECT_EQ(at("TB_C1CARD", id, "ORDDATE"), u("25680401"));
        EXPECT_EQ(at("TB_C1CARD", id, "FLAGS"), u("1"));
        EXPECT_EQ(at("TB_C1CARD", id, "COMMENT"), u("ตามมติ"));
    }
    for (const std::int64_t id : {otherLevel, otherType, settled, noFlags}) {
        EXPECT_EQ(at("TB_C1CARD", id, "ORDSTR"), u("ก่อน"));
        EXPECT_EQ(at("TB_C1CARD", id, "COMMENT"), u("เดิม"));
    }
}

TEST_F(CardOrdersTest, RemarksAppendedOrLeftAndEmptyLevelBounds)
{
    // Rows a and c have level 5 and the two inserted below have level 6, which makes the four
    // settled by the first order. Row b has an empty level and lies outside the bounds 5 to 6.
    const std::int64_t a = card(1, "5", std::int64_t{0});
    const std::int64_t b = card(1, "", std::int64_t{0});
    const std::int64_t c = card(1, "5", std::int64_t{0}, "");
    insert("TB_C1CARD", {{"ORDTYPE", std::int64_t{1}}, {"PATH1", u("6")}, {"FLAGS", std::int64_t{0}}});
    const std::int64_t nullComment = insert("TB_C1CARD", {{"ORDTYPE", std::int64_t{1}}, {"PATH1", u("6")},
                                                          {"FLAGS", std::int64_t{0}}});

    CardOrder append = order("5", "6");
    append.append = true;
    EXPECT_EQ(WriteOrders(conn(), append), 4);
    EXPECT_EQ(at("TB_C1CARD", a, "COMMENT"), u("เดิม ตามมติ"));
    // The joining blank is put in even when the card had no remark, so an empty or null COMMENT
    // ends up with a leading blank.
    EXPECT_EQ(at("TB_C1CARD", c, "COMMENT"), u(" ตามมติ"));
    EXPECT_EQ(at("TB_C1CARD", nullComment, "COMMENT"), u(" ตามมติ"));
    EXPECT_EQ(at("TB_C1CARD", b, "FLAGS"), u("0"));

    // Empty bounds take only the rows without a level; an empty remark leaves theirs.
    CardOrder empty = order("", "");
    empty.remark.clear();
    // Only b is left: the other rows have a level, and the first order has settled them already.
    EXPECT_EQ(WriteOrders(conn(), empty), 1);
    EXPECT_EQ(at("TB_C1CARD", b, "FLAGS"), u("1"));
    EXPECT_EQ(at("TB_C1CARD", b, "COMMENT"), u("เดิม"));
}

// The appended remark is joined in the program and measured as the column
// keeps it: a remark that would make one card's longer than COMMENT holds is
// refused naming that card's person and "หมายเหตุ", before any card is touched;
// one that fits to the letter is stored whole.
TEST_F(CardOrdersTest, AnAppendedRemarkLongerThanTheColumnIsRefusedNamingThePerson)
{
    const std::int64_t owner = person("3100500123456", {{"NAME", u("สมชาย ใจดี")}});
    const std::int64_t first = card(1, "5", std::int64_t{0}, "สั้น");
    // 80 letters, a blank and the 30 appended make 111, over the 100 the column holds. The short
    // remark on the other card would still fit after the append, which is what makes it a witness
    // for the check further down.
    const std::int64_t longer = insert("TB_C1CARD", {{"SAL_ID", owner}, {"PID", u("3100500123456")},
                                                     {"ORDTYPE", std::int64_t{1}}, {"PATH1", u("5")},
                                                     {"FLAGS", std::int64_t{0}}, {"COMMENT", u("ก").repeated(80)},
                                                     {"ORDSTR", u("ก่อน")}});
    CardOrder append = order("5", "5");
    append.append = true;
    append.remark = u("ข").repeated(30);
    // Ordered by ID so that the two reads can be compared row for row.
    const db::Rows before = conn().fetchAll(u("select * from TB_C1CARD order by ID"));
    try {
        WriteOrders(conn(), append);
        // Reached only when nothing was thrown. Without it a missing refusal would let this part
        // of the test pass unnoticed.
        ADD_FAILURE() << "written";
    } catch (const CardRefusal &refusal) {
        EXPECT_EQ(refusal.text(), u("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"หมายเหตุ\" ยาวเกิน 100 ตัวอักษร "
                                    "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    }
    // The first card fits and comes earlier in the table, so this fails if cards are written one
    // by one until the long one is met.
    EXPECT_EQ(conn().fetchAll(u("select * from TB_C1CARD order by ID")), before);

    // 80 letters, a blank and 19 more: the column's 100 exactly.
    append.remark = u("ข").repeated(19);
    // Both cards are counted, which also shows that the refused attempt left them unsettled.
    EXPECT_EQ(WriteOrders(conn(), append), 2);
    EXPECT_EQ(at("TB_C1CARD", longer, "COMMENT"), u("ก").repeated(80) + u(" ") + u("ข").repeated(19));
    EXPECT_EQ(at("TB_C1CARD", first, "COMMENT"), u("สั้น ") + u("ข").repeated(19));
}

TEST_F(CardOrdersTest, BackRowsWithoutAPositionNumberTakeThePersons)
{
    person("1", {{"NOPOSIT", u("123")}});
    person("2", {{"NOPOSIT", u("")}});
    // The order needs a front row to settle, otherwise the position numbers on the back rows are
    // not completed.
    card(1, "5", std::int64_t{0});
    const std::int64_t blank = insert("TB_C2CARD", {{"PID", u("1")}, {"NOPOSIT", u("")}});
    const std::int64_t none = insert("TB_C2CARD", {{"PID", u("1")}});
    const std::int64_t own = insert("TB_C2CARD", {{"PID", u("1")}, {"NOPOSIT", u("9")}});
    const std::int64_t nobody = insert("TB_C2CARD", {{"PID", u("2")}, {"NOPOSIT", u("")}});
    const std::int64_t stranger = insert("TB_C2CARD", {{"PID", u("7")}, {"NOPOSIT", u("")}});

    WriteOrders(conn(), order("5", "5"));

    EXPECT_EQ(at("TB_C2CARD", blank, "NOPOSIT"), u("123"));
    EXPECT_EQ(at("TB_C2CARD", none, "NOPOSIT"), QString());
    // at() gives an empty text for null as well as for "", so the database itself is asked whether
    // the null stayed null: only an empty number is filled in, not a missing one.
    EXPECT_EQ(rows("TB_C2CARD", u("ID = ? and NOPOSIT is null"), {none}), 1);
    EXPECT_EQ(at("TB_C2CARD", own, "NOPOSIT"), u("9"));
    EXPECT_EQ(at("TB_C2CARD", nobody, "NOPOSIT"), QString());
    EXPECT_EQ(at("TB_C2CARD", stranger, "NOPOSIT"), QString());
}

TEST_F(CardOrdersTest, AnOrderWithoutNumberOrTypeOrAnyRowWritesNothing)
{
    const std::int64_t row = card(1, "5", std::int64_t{0});
    // This blank number and the person's 123 could be completed, so finding no 123 at the end
    // shows that the step was skipped and not that it had nothing to do.
    insert("TB_C2CARD", {{"PID", u("1")}, {"NOPOSIT", u("")}});
    person("1", {{"NOPOSIT", u("123")}});
    CardOrder noNumber = order("5", "5");
    // A number of blanks alone counts as no number.
    noNumber.number = u("  ");
    CardOrder noType = order("5", "5");
    noType.staffType = 0;
    for (const CardOrder &o : {noNumber, noType}) {
        try {
            WriteOrders(conn(), o);
            ADD_FAILURE() << "the order was taken";
        } catch (const CardRefusal &r) {
            EXPECT_EQ(r.text(), u("กำหนดรายละเอียดที่จำเป็นไม่ครบ ไม่สามารถทำรายการได้"));
        }
    }
    // No front row to settle: the position numbers are not completed either.
    EXPECT_EQ(WriteOrders(conn(), order("7", "9")), 0);
    EXPECT_EQ(at("TB_C1CARD", row, "FLAGS"), u("0"));
    EXPECT_EQ(rows("TB_C2CARD", u("NOPOSIT = '123'")), 0);
}

TEST_F(CardOrdersTest, DeletingAFrontRowTakesTheBackRowsItCreated)
{
    const std::int64_t gone = card(1, "5", std::int64_t{0});
    const std::int64_t kept = card(1, "5", std::int64_t{0});
    // Two rows of different years hang on the same front row, so the delete has to go by the link
    // and not by the year.
    insert("TB_C2CARD", {{"R1REC", gone}, {"CYEAR", u("2567")}});
    insert("TB_C2CARD", {{"R1REC", gone}, {"CYEAR", u("2568")}});
    const std::int64_t other = insert("TB_C2CARD", {{"R1REC", kept}});

    DeleteCardFront(conn(), gone);

    EXPECT_EQ(rows("TB_C1CARD"), 1);
    EXPECT_EQ(rows("TB_C1CARD", u("ID = ?"), {kept}), 1);
    EXPECT_EQ(rows("TB_C2CARD"), 1);
    // Together with the count of one this proves that the row left is the one belonging to the
    // other front row.
    EXPECT_EQ(rows("TB_C2CARD", u("ID = ?"), {other}), 1);
}

} // namespace
