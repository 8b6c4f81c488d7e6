/*
 * Checks the order in which row updates reach the database engine. A trigger on table T notes each
 * updated row in LOG, so the tests read back the real order and compare it with what
 * SpreadPositions gives for a known stride. RowUpdates queues updates and sends them on apply(),
 * or at once when spreading is off; UpdateSpread does the same for a statement with a condition.
 * The table's content is compared too, since spreading may change the order but not the outcome.
 * The last two tests cover the choice of strides and the page counters.
 */
#include "foundation/db/Connection.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/WriteOrder.h"

#include "DbTestSupport.h"

#include <algorithm>
#include <numeric>
#include <set>

#include <gtest/gtest.h>

using namespace db;

namespace {

// Rows 1..n of a table whose every update is noted, in the engine's order, in
// a log of its own.
class WriteOrderTest : public dbtest::FreshDbTest
{
protected:
    // LOG must exist before the trigger that writes to it. Both tables get their ids without the
    // inserts naming them, so LOG's ids rise in the order of the updates.
    void SetUp() override
    {
        createDatabase(QStringLiteral("order.fdb"));
        createTableWithId(QStringLiteral("T"),
                          QStringLiteral("ID integer not null primary key, AMOUNT numeric(18,4), NAME varchar(20), QTY integer"),
                          QStringLiteral("GEN_T_ID"), QStringLiteral("TR_T"));
        createTableWithId(QStringLiteral("LOG"), QStringLiteral("ID integer not null primary key, ROW_ID integer, QTY integer"),
                          QStringLiteral("GEN_LOG_ID"), QStringLiteral("TR_LOG"));
        conn.execute(QStringLiteral("create trigger TR_T_LOG for T active after update position 0 as"
                                    " begin insert into LOG (ROW_ID, QTY) values (new.ID, new.QTY); end"));
    }

    // In the new database of each test the rows get ids 1 to n, with the amount equal to the id
    // and the name "row n", which the tests rely on. Inserts do not reach LOG, as its trigger
    // fires on updates.
    void addRows(int n)
    {
        Transaction transaction(conn);
        for (int i = 1; i <= n; ++i)
            conn.execute(QStringLiteral("insert into T (AMOUNT, NAME, QTY) values (?, ?, 0)"),
                         {Currency::baht(i), QStringLiteral("row %1").arg(i)});
        transaction.commit();
    }

    // The rows the engine updated, in the order it updated them.
    std::vector<std::int64_t> logged()
    {
        // Reads on the same connection, so it also sees updates of a transaction that is still
        // open.
        std::vector<std::int64_t> ids;
        for (const auto &row : conn.fetchAll(QStringLiteral("select ROW_ID from LOG order by ID")))
            ids.push_back(std::get<std::int64_t>(row[0]));
        return ids;
    }

    // A full picture of the table in id order, so two of them can be compared whatever order the
    // updates ran in.
    Rows table() { return conn.fetchAll(QStringLiteral("select ID, AMOUNT, NAME, QTY from T order by ID")); }
};

// The stride a spread order of ids (in key order) was made with, 0 when none.
int strideOf(const std::vector<std::int64_t> &order, std::vector<std::int64_t> keys)
{
    // Tries each known stride, lays the sorted keys out by it and looks for an exact match. With
    // no more keys than the stride the layout is plain ascending order, so a match proves
    // spreading only for larger sets; hence the hundreds of rows in the tests.
    std::sort(keys.begin(), keys.end());
    for (int stride : SpreadStrides()) {
        std::vector<std::int64_t> expected;
        for (std::size_t p : SpreadPositions(keys.size(), stride))
            expected.push_back(keys[p]);
        if (expected == order)
            return stride;
    }
    return 0;
}

} // namespace

// Starts at 0 and steps by the stride, then starts again at 1, and so on: 10 by 3 gives 0 3 6 9,
// then 1 4 7, then 2 5 8. A stride of 1, or one above the count, leaves the order unchanged.
TEST(SpreadPositions, EveryPositionOnceInPassesOfTheStride)
{
    EXPECT_EQ(SpreadPositions(10, 3), (std::vector<std::size_t>{0, 3, 6, 9, 1, 4, 7, 2, 5, 8}));
    EXPECT_EQ(SpreadPositions(4, 7), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(SpreadPositions(3, 1), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(SpreadPositions(0, 11).empty());
    // 96, 97 and 98 lie just below, at and just above the stride 97, where a slip by one would
    // drop or repeat a position.
    for (std::size_t count : {1u, 2u, 96u, 97u, 98u, 20000u})
        for (int stride : {2, 7, 97}) {
            std::vector<std::size_t> order = SpreadPositions(count, stride);
            // Once sorted, the positions must be 0 to count - 1, which rules out gaps and repeats
            // at once.
            std::sort(order.begin(), order.end());
            std::vector<std::size_t> all(count);
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(order, all) << count << " by " << stride;
        }
}

TEST_F(WriteOrderTest, QueuedUpdatesReachTheEngineSpreadAndOnlyWhenApplied)
{
    addRows(200);
    Transaction transaction(conn);
    RowUpdates updates(conn, QStringLiteral("T"));
    std::vector<std::int64_t> ids;
    // Added from 200 down to 1, so the spread seen later must come from the keys in sorted order
    // and not from the order of arrival.
    for (std::int64_t id = 200; id >= 1; --id) {
        // QTY grows by one, so the final value 1 shows that each update ran exactly once.
        updates.add(id, QStringLiteral("AMOUNT = ?, QTY = QTY + 1"), {Currency::baht(id * 3)});
        ids.push_back(id);
    }
    EXPECT_EQ(updates.pending(), 200u);
    // Nothing may have reached the engine while the updates are still queued.
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(updates.apply(), 200);
    EXPECT_EQ(updates.pending(), 0u);
    transaction.commit();

    EXPECT_NE(strideOf(logged(), ids), 0);
    for (const auto &row : table()) {
        const std::int64_t id = std::get<std::int64_t>(row[0]);
        EXPECT_EQ(std::get<Currency>(row[1]), Currency::baht(id * 3));
        EXPECT_EQ(std::get<std::int64_t>(row[3]), 1);
    }
}

// Some rows get three updates with different statements. These must run one after another in the
// order added, or the last value would be wrong, while the rows themselves are still spread.
TEST_F(WriteOrderTest, ARowsUpdatesStayTogetherInTheOrderTheyCame)
{
    addRows(240);
    Transaction transaction(conn);
    RowUpdates updates(conn, QStringLiteral("T"));
    for (std::int64_t id = 1; id <= 240; ++id)
        updates.add(id, QStringLiteral("QTY = ?"), {std::int64_t{1}});
    // A second and third update of some rows, added after all the others.
    for (std::int64_t id = 5; id <= 240; id += 5) {
        updates.add(id, QStringLiteral("QTY = ?, NAME = ?"), {std::int64_t{2}, QStringLiteral("second")});
        updates.add(id, QStringLiteral("QTY = ?"), {std::int64_t{3}});
    }
    updates.apply();
    transaction.commit();

    const auto log = conn.fetchAll(QStringLiteral("select ROW_ID, QTY from LOG order by ID"));
    // 240 first updates and two more for each of the 48 rows divisible by 5.
    ASSERT_EQ(log.size(), 240u + 96u);
    std::vector<std::int64_t> rows;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::int64_t id = std::get<std::int64_t>(log[i][0]);
        // Folds neighbouring entries of one row into one. Had a row's updates been split, its id
        // would appear twice and match no stride.
        if (rows.empty() || rows.back() != id)
            rows.push_back(id);
        if (id % 5 == 0 && std::get<std::int64_t>(log[i][1]) == 1) {
            // The row's three updates one after the other, as they were added.
            ASSERT_LT(i + 2, log.size());
            EXPECT_EQ(std::get<std::int64_t>(log[i + 1][0]), id);
            EXPECT_EQ(std::get<std::int64_t>(log[i + 1][1]), 2);
            EXPECT_EQ(std::get<std::int64_t>(log[i + 2][0]), id);
            EXPECT_EQ(std::get<std::int64_t>(log[i + 2][1]), 3);
        }
    }
    std::vector<std::int64_t> all(240);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_NE(strideOf(rows, all), 0);
    for (const auto &row : table()) {
        const std::int64_t id = std::get<std::int64_t>(row[0]);
        // The third update sets QTY alone, so NAME must still have the value from the second.
        EXPECT_EQ(std::get<std::int64_t>(row[3]), id % 5 == 0 ? 3 : 1);
        EXPECT_EQ(std::get<QString>(row[2]), id % 5 == 0 ? QStringLiteral("second") : QStringLiteral("row %1").arg(id));
    }
}

TEST_F(WriteOrderTest, NotSpreadEveryUpdateGoesAtOnceInTheOrderItCame)
{
    addRows(30);
    // Set before RowUpdates is created; add() then sends each update itself and nothing waits for
    // apply().
    SetWritesSpread(conn, false);
    Transaction transaction(conn);
    RowUpdates updates(conn, QStringLiteral("T"));
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 1; id <= 30; ++id) {
        updates.add(id, QStringLiteral("QTY = ?"), {id});
        ids.push_back(id);
    }
    EXPECT_EQ(updates.pending(), 0u);
    EXPECT_EQ(logged(), ids);
    transaction.commit();
    // The setting belongs to the connection and outlasts the transaction.
    EXPECT_FALSE(WritesSpread(conn));
}

// Updates that were queued and forgotten must not vanish behind a successful commit. The commit is
// refused as a usage error and the whole batch is undone, including the plain statement that had
// already run.
TEST_F(WriteOrderTest, UpdatesNeverAppliedRollTheBatchBack)
{
    addRows(5);
    Transaction transaction(conn);
    conn.execute(QStringLiteral("update T set NAME = 'changed' where ID = 1"));
    {
        // The block ends the queue's life with one update still pending, before the commit is
        // tried.
        RowUpdates updates(conn, QStringLiteral("T"));
        updates.add(2, QStringLiteral("QTY = ?"), {std::int64_t{9}});
    }
    try {
        transaction.commit();
        ADD_FAILURE() << "the commit went through";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::Usage);
    }
    EXPECT_EQ(std::get<std::int64_t>(conn.scalar(QStringLiteral("select count(*) from T where NAME = 'changed' or QTY = 9"))), 0);
    // After the failed commit a new queue on the connection is refused as well.
    EXPECT_THROW(RowUpdates(conn, QStringLiteral("T")), DbError);
}

// Runs one UpdateSpread with spreading off and then on from the same start, and expects equal
// tables and equal sets of rows, but a different order.
TEST_F(WriteOrderTest, ASpreadUpdateChangesWhatThePlainStatementChanges)
{
    addRows(480);
    // Gives QTY the values 0 to 3 in turn. This update is logged too, so LOG is emptied before the
    // run that counts.
    conn.execute(QStringLiteral("update T set QTY = mod(ID, 4)"));
    conn.execute(QStringLiteral("delete from LOG"));
    const QString assignments = QStringLiteral("AMOUNT = AMOUNT * ?, NAME = NAME || ?");
    // Looks at a neighbouring row of the same table. Ids 2, 6, up to 478 match, and each has a
    // next row, which makes 120.
    const QString condition = QStringLiteral("QTY = ? and exists (select 1 from T X where X.ID = T.ID + 1)");
    const auto run = [&](bool spread) {
        SetWritesSpread(conn, spread);
        Transaction transaction(conn);
        // The condition's values are passed before those of the assignments, although the
        // assignments come first in the statement. Row 2 goes from 2 and "row 2" to 6 and "row 2
        // x".
        const std::int64_t n = UpdateSpread(conn, QStringLiteral("T"), assignments, condition, {std::int64_t{2}},
                                            {Currency::baht(3), QStringLiteral(" x")});
        transaction.commit();
        return n;
    };
    EXPECT_EQ(run(false), 120);
    const Rows plain = table();
    const std::vector<std::int64_t> plainOrder = logged();
    conn.execute(QStringLiteral("delete from LOG"));
    // Brings back the amounts and names of addRows, as the second run would otherwise multiply and
    // append again. QTY was not touched. LOG is emptied afterwards because this update filled it.
    conn.execute(QStringLiteral("update T set AMOUNT = ID, NAME = 'row ' || ID"));
    conn.execute(QStringLiteral("delete from LOG"));

    EXPECT_EQ(run(true), 120);
    EXPECT_EQ(table(), plain);
    const std::vector<std::int64_t> spread = logged();
    // Compared as sets, since the order is meant to differ.
    EXPECT_EQ(std::set<std::int64_t>(spread.begin(), spread.end()), std::set<std::int64_t>(plainOrder.begin(), plainOrder.end()));
    EXPECT_NE(strideOf(spread, plainOrder), 0);
}

// Five calls within one transaction must give five different strides, so that repeated passes over
// the same rows do not follow one pattern.
TEST_F(WriteOrderTest, PassesOfOneBatchEachTakeAnotherStride)
{
    addRows(3);
    Transaction transaction(conn);
    std::set<int> strides;
    for (int i = 0; i < 5; ++i)
        strides.insert(NextSpreadStride(conn));
    EXPECT_EQ(strides.size(), 5u);
    transaction.commit();
}

TEST_F(WriteOrderTest, PageCountsCoverEveryPageTheBatchWrote)
{
    addRows(300);
    // The monitoring figures are read first here and last below, so their span encloses the one of
    // the page counts.
    const EngineFigures monitoredBefore = ReadEngineFigures(conn);
    const PageFigures before = ReadPageCounts(conn);
    {
        Transaction transaction(conn);
        RowUpdates updates(conn, QStringLiteral("T"));
        for (std::int64_t id = 1; id <= 300; ++id)
            updates.add(id, QStringLiteral("QTY = ?"), {id});
        updates.apply();
        transaction.commit();
    }
    const PageFigures after = ReadPageCounts(conn);
    const EngineFigures monitoredAfter = ReadEngineFigures(conn);
    // The database's counts take in the attachment's own, which the
    // monitoring tables give, and what the engine's threads wrote for it.
    const PageFigures batch = after - before;
    const PageFigures attachment = monitoredAfter.pages - monitoredBefore.pages;
    EXPECT_GT(batch.writes, 0);
    // The wider span can take in a few page writes from outside the batch; the 2 allows for them.
    EXPECT_GE(batch.writes + 2, attachment.writes);
    // 300 updated rows need at least one page fetch and one page mark each.
    EXPECT_GE(batch.fetches, 300);
    EXPECT_GE(batch.marks, 300);
    EXPECT_GE(after.writes, monitoredBefore.pages.writes);
}
