#include "foundation/db/Connection.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/InsertBatch.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/WriteOrder.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class InsertBatchTest : public dbtest::FreshDbTest
{
protected:
    void SetUp() override
    {
        createDatabase(QStringLiteral("insert.fdb"));
        createTableWithId(QStringLiteral("T"),
                          QStringLiteral("ID integer not null primary key, AMOUNT numeric(15,2), NAME varchar(8), "
                                         "CODE char(3), QTY smallint, RATE double precision"),
                          QStringLiteral("GEN_T_ID"), QStringLiteral("TR_T"));
    }

    // Rows inserted through a batch, in one transaction, with the connection's
    // writes spread (blocks) or not (one insert a row); the table as stored.
    Rows insertAll(const std::vector<Params> &rows, bool spread)
    {
        conn.execute(QStringLiteral("delete from T"));
        conn.execute(QStringLiteral("set generator GEN_T_ID to 0"));
        SetWritesSpread(conn, spread);
        Transaction transaction(conn);
        InsertBatch batch(conn, QStringLiteral("T"),
                          {QStringLiteral("AMOUNT"), QStringLiteral("NAME"), QStringLiteral("CODE"), QStringLiteral("QTY"),
                           QStringLiteral("RATE")});
        for (const Params &row : rows)
            batch.add(row);
        batch.flush();
        transaction.commit();
        return conn.fetchAll(QStringLiteral("select ID, AMOUNT, NAME, CODE, QTY, RATE from T order by ID"));
    }
};

// Every value reaches its column converted as a single insert converts it:
// amounts rounded to the column's two places, short texts padded in a CHAR,
// Thai texts, whole numbers, nulls; a full block, then part of one.
TEST_F(InsertBatchTest, BlocksStoreWhatSingleInsertsStore)
{
    std::vector<Params> rows;
    for (int i = 0; i < 2 * InsertBatch::Rows + 5; ++i)
        rows.push_back({Currency::fromRaw(123456789 + 37 * i), QStringLiteral("ชื่อ%1").arg(i), QStringLiteral("A"),
                        std::int64_t{i}, 0.1 * i});
    rows.push_back({Value{}, Value{}, Value{}, Value{}, Value{}});
    rows.push_back({Currency::fromRaw(-5), QString(), QStringLiteral("XYZ"), std::int64_t{-3}, 1e300});

    const Rows single = insertAll(rows, false);
    const Rows blocks = insertAll(rows, true);
    ASSERT_EQ(single.size(), rows.size());
    EXPECT_EQ(blocks, single);
    EXPECT_EQ(std::get<std::int64_t>(blocks.front()[0]), 1);
    EXPECT_EQ(std::get<std::int64_t>(blocks.back()[0]), static_cast<std::int64_t>(rows.size()));
}

// A value the column refuses fails the batch as a single insert fails, and
// the transaction leaves nothing of it.
TEST_F(InsertBatchTest, AValueTooLongFailsAndNothingIsStored)
{
    for (const bool spread : {false, true}) {
        SetWritesSpread(conn, spread);
        EXPECT_THROW(
            {
                Transaction transaction(conn);
                InsertBatch batch(conn, QStringLiteral("T"), {QStringLiteral("NAME"), QStringLiteral("QTY")});
                batch.add({QStringLiteral("ok"), std::int64_t{1}});
                batch.add({QStringLiteral("ยาวเกินแปดตัว"), std::int64_t{2}});
                batch.flush();
                transaction.commit();
            },
            DbError)
            << (spread ? "blocks" : "one by one");
        EXPECT_TRUE(conn.fetchAll(QStringLiteral("select ID from T")).empty());
    }
}

} // namespace
