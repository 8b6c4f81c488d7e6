// The dataset's packed rows read back exactly what the engine sent: many rows over
// several storage blocks, every kind of column and size of number, long and
// repeated texts, and what sorting, filtering, posting and refreshing do to them.
// The statement's own reading of the same query is the reference.

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

using namespace db;

namespace {

constexpr int RowCount = 3000;

QString u(const char *text) { return QString::fromUtf8(text); }

std::string describe(const Value &v)
{
    if (isNull(v))
        return "null";
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return "int " + std::to_string(*i);
    if (const auto *c = std::get_if<Currency>(&v))
        return "amount " + c->toString();
    if (const auto *d = std::get_if<double>(&v))
        return "double " + std::to_string(*d);
    const QString &t = std::get<QString>(v);
    return "text(" + std::to_string(t.size()) + ") " + t.left(40).toStdString();
}

// Integers of every width the rows pack them in, negatives, and both ends.
std::int64_t integerOf(int r)
{
    static const std::int64_t widths[] = {0, 1, -1, 63, -64, 64, -65, 2097151, -2097152, 2097152, -2097153,
                                          268435455, -268435456, 268435456, -268435457,
                                          std::numeric_limits<std::int64_t>::max(),
                                          std::numeric_limits<std::int64_t>::min()};
    const std::int64_t w = widths[static_cast<std::size_t>(r) % std::size(widths)];
    return w > -1000000000 && w < 1000000000 ? w * (r % 3 == 0 ? 1 : -1) : w;
}

class DatasetRowsTest : public dbtest::FreshDbTest
{
protected:
    void SetUp() override
    {
        createDatabase(QStringLiteral("rows.fdb"));
        createTableWithId(QStringLiteral("TB_WIDE"),
                          QStringLiteral("ID integer not null primary key, S smallint, I integer, B bigint,"
                                         " M decimal(10,2), M4 numeric(18,4), M6 numeric(18,6), M0 numeric(15,2),"
                                         " D double precision, F float, OK boolean, CODE varchar(3),"
                                         " POS varchar(120), NAME varchar(80), NOTE varchar(8000),"
                                         " MEMO blob sub_type text, FIX char(6), ST_DAY date"),
                          QStringLiteral("GEN_WIDE_ID"), QStringLiteral("TR_WIDE"));
        const char *const positions[] = {"ครูชำนาญการพิเศษ โรงเรียนบ้านหนองบัว", "ผู้อำนวยการโรงเรียน",
                                         "เจ้าหน้าที่ธุรการ", "นักการภารโรง"};
        Transaction tr(conn);
        Statement ins(conn, QStringLiteral("insert into TB_WIDE (ID, S, I, B, M, M4, M6, M0, D, F, CODE, POS,"
                                           " NAME, NOTE, MEMO, FIX, ST_DAY)"
                                           " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int r = 1; r <= RowCount; ++r) {
            auto maybe = [r](int every, Value v) { return r % every == 0 ? Value{} : v; };
            const std::int64_t big = integerOf(r);
            // Now and then a note far longer than the rest, and one memo longer
            // than a whole storage block.
            QString note = r % 97 == 0 ? QString(7000, QChar(0x0E01 + r % 40)) : u("หมายเหตุ %1").arg(r % 13);
            QString memo = r == 1500 ? QString(150000, QLatin1Char('x')) : (r % 5 == 0 ? QString() : u("บันทึก %1").arg(r));
            ins.execute({std::int64_t(r), maybe(7, std::int64_t(r % 30000 - 15000)), maybe(11, std::int64_t(r * 7919 % 1000003 - 500000)),
                         maybe(13, big), maybe(5, Currency::fromRaw((std::int64_t(r) * 3710017 % 900000000 - 450000000) / 100 * 100)),
                         maybe(6, Currency::fromRaw(std::int64_t(r) * 12345 - 7)),
                         maybe(9, std::int64_t(r) * 1000003 % 10000000 * (r % 2 ? 1 : -1)),
                         maybe(4, Currency::baht(r % 3 == 0 ? 0 : 18000 + r)),
                         maybe(8, r * 0.25 - 100), maybe(10, static_cast<double>(r % 100) / 4),
                         maybe(12, u("%1").arg(r % 7, 2, 10, QLatin1Char('0'))),
                         maybe(14, u(positions[r % 4])), u("สมชาย ใจดี %1").arg(r), note, maybe(17, memo),
                         maybe(19, u("F%1").arg(r % 4)), maybe(15, u("2024-%1-%2").arg(1 + r % 12, 2, 10, QLatin1Char('0')).arg(1 + r % 28, 2, 10, QLatin1Char('0')))});
        }
        conn.execute(QStringLiteral("update TB_WIDE set OK = (mod(ID, 2) = 1) where mod(ID, 3) <> 0"));
        // An empty text is a text, not a null.
        conn.execute(QStringLiteral("update TB_WIDE set NAME = '', CODE = '' where ID = 2"));
        tr.commit();
        conn.execute(QStringLiteral("alter sequence GEN_WIDE_ID restart with %1").arg(RowCount));
        ds.setConnection(&conn);
        ds.setSql(QStringLiteral("select * from TB_WIDE order by ID"));
    }

    // Every cell of the dataset, in its order, against the statement's rows in theirs.
    void expectSameAs(const Rows &expected, const std::vector<int> &order)
    {
        ASSERT_EQ(ds.recordCount(), static_cast<int>(order.size()));
        int r = 0;
        for (ds.first(); !ds.eof(); ds.next(), ++r) {
            const auto &want = expected[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])];
            for (int c = 0; c < static_cast<int>(want.size()); ++c) {
                const Value got = ds.field(c).value();
                ASSERT_EQ(got, want[static_cast<std::size_t>(c)])
                    << "row " << r << " column " << ds.field(c).name().toStdString() << ": " << describe(got)
                    << " instead of " << describe(want[static_cast<std::size_t>(c)]);
            }
        }
    }

    std::vector<int> engineOrder(const Rows &rows)
    {
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        return order;
    }

    Dataset ds;
};

} // namespace

TEST_F(DatasetRowsTest, ManyRowsReadBackAsTheEngineSentThem)
{
    const Rows expected = conn.fetchAll(ds.sql());
    ds.open();
    expectSameAs(expected, engineOrder(expected));

    // A grid reads any row without moving; the amounts of many fields come in one call.
    const int m = ds.field(QStringLiteral("M")).index();
    const int i = ds.field(QStringLiteral("I")).index();
    const int memo = ds.field(QStringLiteral("MEMO")).index();
    for (int r : {0, 1, 1499, 2047, RowCount - 1}) {
        EXPECT_EQ(ds.valueAt(r, memo), expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(memo)]) << r;
        ds.setRecNo(r + 1);
        Currency amounts[2];
        const int fields[] = {m, i};
        ds.currencies(fields, amounts);
        EXPECT_EQ(amounts[0], ds.field(m).asCurrency()) << r;
        EXPECT_EQ(amounts[1], ds.field(i).asCurrency()) << r;
    }
    ds.setRecNo(2);
    EXPECT_FALSE(ds.field(QStringLiteral("NAME")).isNull());
    EXPECT_EQ(ds.field(QStringLiteral("NAME")).asString(), QString());
    ds.setRecNo(1500);
    EXPECT_EQ(ds.field(QStringLiteral("MEMO")).asString().size(), 150000);
}

TEST_F(DatasetRowsTest, SortAndFilterOverPackedRows)
{
    const Rows expected = conn.fetchAll(ds.sql());
    auto column = [this](const char *name) { return ds.field(QLatin1String(name)).index(); };
    ds.open();
    const int pos = column("POS"), money = column("M"), big = column("B"), code = column("CODE");

    // Empty cells first, texts by their bytes, numbers by value; ties keep the engine's order.
    auto compare = [](const Value &a, const Value &b) {
        if (isNull(a) || isNull(b))
            return isNull(a) == isNull(b) ? 0 : (isNull(a) ? -1 : 1);
        if (const auto *t = std::get_if<QString>(&a)) {
            const QByteArray x = t->toUtf8(), y = std::get<QString>(b).toUtf8();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        if (const auto *c = std::get_if<Currency>(&a))
            return *c < std::get<Currency>(b) ? -1 : (std::get<Currency>(b) < *c ? 1 : 0);
        const auto x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    };
    struct Key
    {
        int column;
        bool desc;
    };
    auto sorted = [&](std::vector<Key> keys) {
        std::vector<int> order = engineOrder(expected);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const Key &k : keys) {
                const int r = compare(expected[static_cast<std::size_t>(a)][static_cast<std::size_t>(k.column)],
                                      expected[static_cast<std::size_t>(b)][static_cast<std::size_t>(k.column)]);
                if (r != 0)
                    return k.desc ? r > 0 : r < 0;
            }
            return false;
        });
        return order;
    };

    ds.setSortedFields(QStringLiteral("POS desc, M"));
    expectSameAs(expected, sorted({{pos, true}, {money, false}}));
    ds.setSortedFields(QStringLiteral("CODE;B desc"));
    expectSameAs(expected, sorted({{code, false}, {big, true}}));

    // A filter reads the packed rows through the fields, and the sort holds under it.
    ds.setFilter([](const Dataset &d) { return d.field(QStringLiteral("OK")).asInteger() == 1; });
    std::vector<int> kept;
    for (int r : sorted({{code, false}, {big, true}}))
        if (expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(column("OK"))] == Value(std::int64_t(1)))
            kept.push_back(r);
    expectSameAs(expected, kept);
    EXPECT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(kept[10] + 1)));
    EXPECT_EQ(ds.recNo(), 11);
}

TEST_F(DatasetRowsTest, PostedRowsAndRefresh)
{
    ds.setSortedFields(QStringLiteral("NAME"));
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(1234)));
    const QString longNote = QString(6000, QChar(0x0E2A));
    ds.edit();
    ds.field(QStringLiteral("NOTE")).setString(longNote);
    ds.field(QStringLiteral("POS")).setString(u("ตำแหน่งใหม่"));
    ds.field(QStringLiteral("B")).setInteger(std::numeric_limits<std::int64_t>::min());
    ds.field(QStringLiteral("M6")).setCurrency(Currency::fromRaw(-123457));
    ds.field(QStringLiteral("NAME")).setString(u("ก่อนทุกคน"));
    ds.post();
    // The row moved to its place in the order and reads what the table holds now.
    auto expectPosted = [&] {
        EXPECT_EQ(ds.field(QStringLiteral("ID")).asInteger(), 1234);
        EXPECT_EQ(ds.field(QStringLiteral("NOTE")).asString(), longNote);
        EXPECT_EQ(ds.field(QStringLiteral("POS")).asString(), u("ตำแหน่งใหม่"));
        EXPECT_EQ(ds.field(QStringLiteral("B")).asInteger(), std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(ds.field(QStringLiteral("M6")).asCurrency(), Currency::fromRaw(-123457));
        EXPECT_EQ(ds.field(QStringLiteral("NAME")).asString(), u("ก่อนทุกคน"));
    };
    expectPosted();
    const int at = ds.recNo();
    EXPECT_EQ(std::get<QString>(ds.valueAt(at - 1, ds.field(QStringLiteral("NOTE")).index())), longNote);

    // A new row, a deleted one, and the rows around them unchanged.
    ds.append();
    ds.field(QStringLiteral("NAME")).setString(u("คนใหม่"));
    ds.field(QStringLiteral("MEMO")).setString(QString(70000, QLatin1Char('m')));
    ds.post();
    const std::int64_t added = ds.field(QStringLiteral("ID")).asInteger();
    EXPECT_GT(added, RowCount);
    EXPECT_EQ(ds.field(QStringLiteral("MEMO")).asString().size(), 70000);
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(17)));
    ds.remove();
    EXPECT_EQ(ds.recordCount(), RowCount);

    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(1234)));
    ds.refresh();
    expectPosted();
    EXPECT_EQ(ds.recNo(), at);
    EXPECT_EQ(ds.recordCount(), RowCount);
    EXPECT_FALSE(ds.locate(QStringLiteral("ID"), std::int64_t(17)));
    EXPECT_TRUE(ds.locate(QStringLiteral("ID"), added));

    // After all that, the dataset still reads as the statement does.
    ds.setSortedFields(QString());
    ds.refresh();
    const Rows expected = conn.fetchAll(ds.sql());
    expectSameAs(expected, engineOrder(expected));
}

// Read again, a dataset over one table keeps the rows whose record version did not
// change and reads only the others: what it shows must still be, cell for cell and in
// the same order, what a whole read gives, whatever changed in between.
class ChangedRowsTest : public DatasetRowsTest
{
protected:
    void readAgainAfterChanges(const QString &sql, const Params &params)
    {
        ds.setSql(sql);
        ds.setParams(params);
        ds.open();
        const auto expectWhole = [&] {
            const Rows expected = conn.fetchAll(sql, params);
            expectSameAs(expected, engineOrder(expected));
        };
        // Nothing changed; then a run of rows and a few scattered ones changed, rows
        // gone, rows new at both ends of the IDs, a row leaving and one entering the
        // condition.
        ds.refresh();
        expectWhole();
        conn.execute(QStringLiteral("update TB_WIDE set NAME = 'เปลี่ยน ' || ID, M = 12.34 where ID between 100 and 160"));
        conn.execute(QStringLiteral("update TB_WIDE set NOTE = null, MEMO = 'บันทึกใหม่' where ID in (7, 1500, 2999)"));
        conn.execute(QStringLiteral("delete from TB_WIDE where ID in (1, 50, 3000)"));
        conn.execute(QStringLiteral("insert into TB_WIDE (ID, NAME, CODE) values (-4, 'ต้นสุด', '03')"));
        conn.execute(QStringLiteral("insert into TB_WIDE (NAME, POS) values ('ท้ายสุด', 'ผู้อำนวยการโรงเรียน')"));
        conn.execute(QStringLiteral("update TB_WIDE set ID = 5002 where ID = 12"));
        conn.execute(QStringLiteral("update TB_WIDE set CODE = '03' where ID = 2002"));
        ds.refresh();
        expectWhole();

        // A row posted here, then changed again from outside; a row removed here.
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(1234)));
        ds.edit();
        ds.field(QStringLiteral("POS")).setString(u("ตำแหน่งใหม่"));
        ds.post();
        conn.execute(QStringLiteral("update TB_WIDE set POS = 'ข้างนอก' where ID = 1234"));
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(1301)));
        ds.remove();
        ds.refresh();
        expectWhole();
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(1234)));
        EXPECT_EQ(ds.field(QStringLiteral("POS")).asString(), u("ข้างนอก"));

        // Changes inside a batch are seen as the batch has them, also a second time
        // within the same transaction (whose record versions do not change again).
        {
            Transaction tr(conn);
            conn.execute(QStringLiteral("update TB_WIDE set I = 1 where ID between 200 and 210"));
            ds.refresh();
            expectWhole();
            conn.execute(QStringLiteral("update TB_WIDE set I = 2 where ID between 200 and 210"));
            ds.refresh();
            expectWhole();
            tr.commit();
        }
        ds.refresh();
        expectWhole();

        // Changes spread over the whole table, too many runs to read by ranges; then
        // every row changed, seen in the first rows listed.
        conn.execute(QStringLiteral("update TB_WIDE set S = 5 where mod(ID, 7) = 0"));
        ds.refresh();
        expectWhole();
        ds.refresh();
        conn.execute(QStringLiteral("update TB_WIDE set F = 1.5"));
        ds.refresh();
        expectWhole();
        // A new column is read as a whole read reads it, also when no row changed,
        // and so is a column whose type changed.
        ds.refresh();
        conn.execute(QStringLiteral("alter table TB_WIDE add EXTRA integer default 7"));
        ds.refresh();
        expectWhole();
        EXPECT_TRUE(ds.findField(QStringLiteral("EXTRA")));
        conn.execute(QStringLiteral("update TB_WIDE set EXTRA = ID where ID = 400"));
        ds.refresh();
        expectWhole();
        conn.execute(QStringLiteral("alter table TB_WIDE alter EXTRA type bigint"));
        ds.refresh();
        expectWhole();
    }
};

TEST_F(ChangedRowsTest, EveryRowOfTheTable)
{
    readAgainAfterChanges(QStringLiteral("select * from TB_WIDE"), {});
}

TEST_F(ChangedRowsTest, ACondition)
{
    readAgainAfterChanges(QStringLiteral("select * from TB_WIDE where mod(ID, 5) <> ? or CODE = ?"),
                          {std::int64_t(2), u("03")});
}

namespace {

// Handles found from the fields of whatever the dataset selects; counts how often
// they are made.
struct WideHandles
{
    explicit WideHandles(const Dataset &ds)
        : money(&ds.field(QStringLiteral("M")))
    {
        ++made;
    }
    const Field *money;
    static inline int made = 0;
};

} // namespace

TEST_F(DatasetRowsTest, HandlesAreMadeOncePerLayout)
{
    WideHandles::made = 0;
    ds.open();
    const Field *money = ds.handles<WideHandles>().money;
    for (ds.first(); !ds.eof(); ds.next())
        ASSERT_EQ(ds.handles<WideHandles>().money, money);
    EXPECT_EQ(WideHandles::made, 1);
    // Another statement makes the fields again, some of them new: the handles follow.
    ds.setSql(QStringLiteral("select ID, CODE, M from TB_WIDE where ID < 10"));
    ds.open();
    EXPECT_EQ(ds.handles<WideHandles>().money->index(), 2);
    EXPECT_EQ(WideHandles::made, 2);
    ds.setSql(QStringLiteral("select ID from TB_WIDE"));
    ds.open();
    EXPECT_THROW(ds.handles<WideHandles>(), DbError);   // the column is gone: the field-not-found error
}

TEST_F(DatasetRowsTest, CalculatedFieldsOfRowsAGridReads)
{
    ds.setSql(QStringLiteral("select ID, M, NAME from TB_WIDE where ID <= 20 order by ID"));
    ds.addCalcField(QStringLiteral("P_HALF"), FieldType::Currency);
    ds.addCalcField(QStringLiteral("P_COUNT"), FieldType::Integer);
    ds.addCalcField(QStringLiteral("Titled"), FieldType::Text);
    int calls = 0;
    ds.onCalcFields = [&calls](Dataset &d) {
        ++calls;
        // An amount with more decimals than the field shows is kept rounded to them.
        d.field(QStringLiteral("P_HALF")).setCurrency(Currency::fromRaw(d.field(QStringLiteral("M")).asCurrency().raw() / 2 + 33));
        d.field(QStringLiteral("P_COUNT")).setCurrency(Currency::fromRaw(25000));
        d.field(QStringLiteral("Titled")).setString(u("นาย") + d.field(QStringLiteral("NAME")).asString());
    };
    auto expectedHalf = [](const Value &money) {
        const Currency m = isNull(money) ? Currency() : std::get<Currency>(money);
        return Currency::fromRaw(m.raw() / 2 + 33).rounded(2);
    };
    auto title = [](int id) { return id == 2 ? u("นาย") : u("นายสมชาย ใจดี %1").arg(id); };
    ds.open();
    const int half = ds.field(QStringLiteral("P_HALF")).index();
    const int titled = ds.field(QStringLiteral("Titled")).index();
    const int money = ds.field(QStringLiteral("M")).index();
    ds.setRecNo(4);
    EXPECT_EQ(ds.field(QStringLiteral("P_HALF")).asCurrency(), expectedHalf(ds.field(QStringLiteral("M")).value()));
    EXPECT_NE(ds.field(QStringLiteral("P_HALF")).asCurrency(), Currency());
    EXPECT_EQ(ds.field(QStringLiteral("P_COUNT")).asInteger(), 3);   // 2.5, half away from zero
    EXPECT_EQ(ds.field(QStringLiteral("P_COUNT")).asString(), QStringLiteral("3"));

    // A grid has the rows calculated once; a row posted again shows its new values.
    calls = 0;
    for (int r = 0; r < ds.recordCount(); ++r) {
        EXPECT_EQ(std::get<QString>(ds.valueAt(r, titled)), title(r + 1)) << r;
        EXPECT_EQ(std::get<Currency>(ds.valueAt(r, half)), expectedHalf(ds.valueAt(r, money))) << r;
    }
    const int asked = calls;
    for (int r = 0; r < ds.recordCount(); ++r)
        ds.valueAt(r, titled);
    EXPECT_EQ(calls, asked);
    ds.setRecNo(5);
    ds.edit();
    ds.field(QStringLiteral("NAME")).setString(u("สมหญิง"));
    ds.post();
    ds.first();
    EXPECT_EQ(std::get<QString>(ds.valueAt(4, titled)), u("นายสมหญิง"));
    // Deleting a row moves the rows after it up: their values go with them.
    ds.setRecNo(2);
    ds.remove();
    for (int r = 0; r < ds.recordCount(); ++r) {
        const int id = r == 0 ? 1 : r + 2;
        EXPECT_EQ(std::get<QString>(ds.valueAt(r, titled)), id == 5 ? u("นายสมหญิง") : title(id)) << r;
    }
}
