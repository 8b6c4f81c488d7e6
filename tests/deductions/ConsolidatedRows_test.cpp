// Editing, deleting and re-posting consolidated rows and the expense columns
// they fill, on a real database.

#include "ConsolidatedTestSupport.h"

#include "deductions/ConsolidatedRows.h"
#include "foundation/db/Transaction.h"

using namespace consolidatedtest;

namespace {

// Inserts persons, groups and consolidated rows directly, runs one editing, deleting or posting
// routine, and reads back the rows and the persons' salary columns. Inserting a row posts nothing,
// so a column keeps its starting amount until a routine writes it; the tests choose starting
// amounts that differ from the expected total to show which columns were written. The deleting
// routines differ in what they leave behind, both in unused groups and in unposted totals, and the
// tests fix those differences.
class ConsolidatedRowsTest : public ConsolidatedTest
{
protected:
    // A counted row of column with its split: PAY and BALANCE.
    std::int64_t counted(std::int64_t salId, int column, const char *price, const char *balance = "0",
                         std::int64_t gid = 0)
    {
        // FLAGS 0 makes the row count towards totals. PAY starts at 0 whatever price and balance
        // are, so a test that needs a consistent split sets it afterwards.
        return insert("TB_SUMARYTB", {{"SALID", salId},
                                      {"GID", gid},
                                      {"PAYID", std::int64_t(column)},
                                      {"PRICE", money(price)},
                                      {"PAY", money("0")},
                                      {"BALANCE", money(balance)},
                                      {"FLAGS", std::int64_t(0)}});
    }
    std::int64_t group(const char *file, const char *sheet)
    {
        return insert("TB_GROUPTB", {{"FILENAME", u(file)}, {"SHEETNAME", u(sheet)}});
    }
    QString pay(std::int64_t id, int column) { return amounts("TB_SALARY", id, {paycolumns::Pay(column)}); }
};

// After an edit, T_108 is the sum of PRICE, PAY8 the sum of BALANCE and P_108 their difference.
// With balances 300 and 50 against prices 300 and 200 that is 500, 350 and 150.
TEST_F(ConsolidatedRowsTest, EditingAnAmountRederivesRequestedTakenOffAndDeducted)
{
    const std::int64_t a = person("1", "เอ", "20000", "0");
    counted(a, 8, "300", "300");
    const std::int64_t second = counted(a, 8, "200", "200");
    EditConsolidatedAmount(conn(), second, ConsolidatedAmount::Balance, money("50"));
    EXPECT_EQ(amounts("TB_SALARY", a, {u("T_108"), u("P_108"), u("PAY8")}), u("500/150/350"));

    // Changing the price leaves the row's balance at 50, so the extra 50 goes to the requested and
    // taken-off sums while PAY8 stays 350.
    EditConsolidatedAmount(conn(), second, ConsolidatedAmount::Price, money("250"));
    EXPECT_EQ(amounts("TB_SUMARYTB", second, {u("PRICE"), u("BALANCE")}), u("250/50"));
    EXPECT_EQ(amounts("TB_SALARY", a, {u("T_108"), u("P_108"), u("PAY8")}), u("550/200/350"));

    // A row of an unknown person changes no person.
    const std::int64_t stranger = counted(0, 8, "10");
    EditConsolidatedAmount(conn(), stranger, ConsolidatedAmount::Price, money("20"));
    EXPECT_EQ(amounts("TB_SUMARYTB", stranger, {u("PRICE")}), u("20"));
    EXPECT_EQ(amounts("TB_SALARY", a, {u("T_108")}), u("550"));
}

// With no row left the sum is empty, and the column must be written as 0 and not keep the old 300.
// PAY9 has no part in the deletion and stays 40.
TEST_F(ConsolidatedRowsTest, DeletingAPersonsOnlyRowSetsTheColumnToZero)
{
    const std::int64_t a = person("1", "เอ", "20000", "0", {{"PAY8", money("300")}, {"PAY9", money("40")}});
    const std::int64_t only = counted(a, 8, "300");
    const std::int64_t gid = group("bank.xls", "S1");
    conn().execute(u("update TB_SUMARYTB set GID = ? where ID = ?"), {gid, only});
    DeleteConsolidatedRow(conn(), only);
    EXPECT_EQ(rows("TB_SUMARYTB"), 0);
    EXPECT_EQ(pay(a, 8), u("0"));
    EXPECT_EQ(pay(a, 9), u("40"));
    // Deleting a single row keeps its group, even though nothing refers to it any more; deleting
    // whole columns removes such groups.
    EXPECT_EQ(rows("TB_GROUPTB"), 1);
}

TEST_F(ConsolidatedRowsTest, DeletingAColumnsRowsTouchesOnlyThatColumnAndKeepsGroupsStillInUse)
{
    const std::int64_t a = person("1", "เอ", "20000", "0", {{"PAY10", money("300")}, {"PAY12", money("70")}});
    const std::int64_t b = person("2", "บี", "20000", "0", {{"PAY10", money("5")}, {"PAY7", money("11")}});
    const std::int64_t shared = group("bank.xls", "S1");
    const std::int64_t alone = group("bank.xls", "S2");
    counted(a, 10, "300", "0", shared);
    counted(a, 12, "70", "0", shared);
    counted(b, 10, "5", "0", alone);

    int steps = 0;
    BatchProgress progress;
    progress.step = [&steps] { ++steps; };
    EXPECT_EQ(DeleteConsolidatedColumns(conn(), {10}, progress), std::vector<int>{10});
    // Column 10 holds two rows, one for each of two persons, and progress advances twice.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(pay(a, 10), u("0"));
    EXPECT_EQ(pay(b, 10), u("0"));
    EXPECT_EQ(pay(a, 12), u("70"));
    EXPECT_EQ(pay(b, 7), u("11"));
    EXPECT_EQ(rows("TB_SUMARYTB"), 1);
    // The row in column 12 still refers to the shared group, while the other group lost its last
    // row with column 10.
    EXPECT_EQ(rows("TB_GROUPTB", u("ID = ?"), {shared}), 1);
    EXPECT_EQ(rows("TB_GROUPTB", u("ID = ?"), {alone}), 0);

    // Every column: only the columns that had rows are posted again, so an
    // amount typed by hand into a column without rows stays.
    EXPECT_EQ(DeleteConsolidatedColumns(conn(), {6, 7, 8, 9, 10, 11, 12}), std::vector<int>{12});
    EXPECT_EQ(pay(a, 12), u("0"));
    EXPECT_EQ(pay(b, 7), u("11"));
    EXPECT_EQ(rows("TB_GROUPTB"), 0);
}

// The routines must work inside a transaction the caller already holds, without ending it, so that
// deleting and posting succeed or vanish together.
TEST_F(ConsolidatedRowsTest, DeletingRowsJoinsTheCallersTransaction)
{
    const std::int64_t a = person("1", "เอ", "20000", "0", {{"PAY10", money("300")}});
    counted(a, 10, "300", "0", group("bank.xls", "S1"));
    // Column 5 has no rows, so the row in column 10 must survive.
    DeleteConsolidatedRows(conn(), 5);
    EXPECT_EQ(rows("TB_SUMARYTB"), 1);
    {
        db::Transaction outer(conn());
        DeleteConsolidatedRows(conn(), 10);
        PostAllConsolidatedTotals(conn(), {10});
        // Still active after both calls, so neither routine committed or rolled back the caller's
        // transaction. Leaving the scope without commit then undoes their work.
        EXPECT_TRUE(outer.isActive());
        // The caller gives up: nothing the routines did stays.
    }
    EXPECT_EQ(rows("TB_SUMARYTB"), 1);
    EXPECT_EQ(rows("TB_GROUPTB"), 1);
    EXPECT_EQ(pay(a, 10), u("300"));
    {
        db::Transaction outer(conn());
        DeleteConsolidatedRows(conn(), 10);
        outer.commit();
    }
    EXPECT_EQ(rows("TB_SUMARYTB"), 0);
    EXPECT_EQ(rows("TB_GROUPTB"), 0);
    // DeleteConsolidatedRows removes rows and unused groups but does not post. A caller that wants
    // the column to follow must call PostAllConsolidatedTotals after it, as in the first block.
    EXPECT_EQ(pay(a, 10), u("300"));
}

// Resetting puts each split back to PAY 0 and BALANCE equal to PRICE, then posts the columns that
// have rows. For the first person PAY12 becomes 250 + 150 = 400; the second has just an uncounted
// row, so the 1 there becomes 0.
TEST_F(ConsolidatedRowsTest, ResettingTheSplitRepostsOnlyTheColumnsThatHaveRows)
{
    const std::int64_t a = person("1", "เอ", "20000", "0",
                                  {{"PAY12", money("100")}, {"PAY8", money("33")}, {"T_112", money("400")},
                                   {"P_112", money("300")}});
    const std::int64_t b = person("2", "บี", "20000", "0", {{"PAY12", money("1")}});
    const std::int64_t r1 = counted(a, 12, "250", "100");
    counted(a, 12, "150", "0");
    // Runs before the uncounted row is inserted, so it gives just the first person's two rows a
    // split, 150 taken off each.
    conn().execute(u("update TB_SUMARYTB set PAY = PRICE - BALANCE"));
    const std::int64_t notCounted = counted(b, 12, "60");
    conn().execute(u("update TB_SUMARYTB set FLAGS = 1 where ID = ?"), {notCounted});

    EXPECT_EQ(ResetConsolidatedSplit(conn()), std::vector<int>{12});
    EXPECT_EQ(amounts("TB_SUMARYTB", r1, {u("PAY"), u("BALANCE")}), u("0/250"));
    EXPECT_EQ(pay(a, 12), u("400"));
    EXPECT_EQ(pay(b, 12), u("0"));
    EXPECT_EQ(pay(a, 8), u("33"));
    // The reset posts PAY12 but leaves the requested and taken-off sums as they were.
    EXPECT_EQ(amounts("TB_SALARY", a, {u("T_112"), u("P_112")}), u("400/300"));
}

// Posting sums PRICE, not BALANCE, over rows with FLAGS 0: the balances here are 0, yet PAY6
// becomes 100. The flagged 50 is left out and the old 999 is replaced.
TEST_F(ConsolidatedRowsTest, PostingCountsOnlyCountedRowsAndWritesZero)
{
    const std::int64_t a = person("1", "เอ", "20000", "0", {{"PAY6", money("999")}});
    counted(a, 6, "100");
    const std::int64_t off = counted(a, 6, "50");
    conn().execute(u("update TB_SUMARYTB set FLAGS = 1 where ID = ?"), {off});
    PostConsolidatedTotal(conn(), a, 6);
    EXPECT_EQ(pay(a, 6), u("100"));
    // Column 7 has no rows for this person, and posting it still writes 0.
    PostConsolidatedTotal(conn(), a, 7);
    EXPECT_EQ(pay(a, 7), u("0"));
}

} // namespace
