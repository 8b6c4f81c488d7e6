/*
 * Drives a Dataset against a Firebird-style table built anew for each test, and checks both what
 * the dataset shows and what the table holds. Rows go in through the connection, are read and
 * changed through the dataset, and are then read back with direct SQL that goes around it, so a
 * value that changed just in memory is caught. The dataset starts closed with its query set, which
 * lets a test add sort orders, formats, calculated fields or handlers before open(). The last two
 * tests put a DataSource and a DataLink on top and count the notices that reach them.
 */
#include "foundation/db/Connection.h"
#include "foundation/db/DataLink.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"

#include "support/TestSupport.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Relies on the base fixture for conn, path and the table helpers. Expected IDs throughout the
// tests assume that each test begins with an empty table and a generator that has handed out
// nothing.
class DatasetTest : public dbtest::FreshDbTest
{
protected:
    // The order matters: the table has to exist before the index is made on it, and ds is left
    // closed so each test decides what to set before open().
    void SetUp() override
    {
        createDatabase(QStringLiteral("ds.fdb"));
        createTableWithId(QStringLiteral("TB_BACKPAY"),
                          QStringLiteral("ID integer not null primary key, PID varchar(13),"
                                         " ST_DATE varchar(8), FULLNAME varchar(100), O_RATE decimal(10,2),"
                                         " N_RATE decimal(10,2), KBKRATE numeric(18,4), FLAGS integer"),
                          QStringLiteral("GEN_BACKPAY_ID"), QStringLiteral("TR_BAC"));
        // FailedPostKeepsEditAndTheStoredRow looks for this index name in the error message and
        // needs the pair to be unique. Rows added by other tests must therefore differ in PID or
        // ST_DATE.
        conn.execute(QStringLiteral("create unique index UX_BACKPAY_PID_DATE on TB_BACKPAY (PID, ST_DATE)"));
        ds.setConnection(&conn);
        ds.setSql(QStringLiteral("select * from TB_BACKPAY"));
    }

    // Leaves out ID, so the trigger numbers the rows 1, 2, 3 in the order of the calls, and tests
    // use those numbers. KBKRATE is left out too and stays null. The rates must be valid amounts,
    // since the parsed result is dereferenced unchecked; pass Value{} as flags to store a null.
    void addRow(const char *pid, const char *date, const char *name, const char *oldRate,
                const char *newRate, Value flags = std::int64_t(0))
    {
        conn.execute(QStringLiteral("insert into TB_BACKPAY (PID, ST_DATE, FULLNAME, O_RATE, N_RATE, FLAGS)"
                                    " values (?, ?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(pid), QString::fromUtf8(date), QString::fromUtf8(name),
                      *Currency::fromProgramText(oldRate), *Currency::fromProgramText(newRate), flags});
    }

    // The values of one column down the dataset, in its current order.
    QStringList column(const QString &name)
    {
        // The walk moves the cursor and leaves it at the end, so a test that needs a certain
        // current row must move or locate again afterwards.
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.field(name).asString();
        return out;
    }

    // Reads through the connection and not through ds, so it gives what is really in the table.
    // Callers unpack it with std::get, which throws if the value has another type than the one
    // named.
    Value stored(const QString &sql, const Params &params = {}) { return conn.scalar(sql, params); }

    // A member of the derived fixture is destroyed before the members of the base, so ds goes away
    // while the connection it points to still exists.
    Dataset ds;
};

// Lets a test check the kind of error in one expression. Just DbError is caught; another exception
// passes through and fails the test in gtest.
ErrorCategory categoryOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        return e.category();
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and can't be used in a
    // function that returns one. The return below merely completes the function; the test has
    // already failed.
    ADD_FAILURE() << "no DbError";
    return ErrorCategory::Other;
}

} // namespace

TEST_F(DatasetTest, WalksRowsAndReadsFields)
{
    addRow("3100100000001", "25670101", "สมชาย ใจดี", "1234.5", "15000");
    addRow("3100100000002", "25670201", "สมหญิง", "0", "-2.25", Value{});
    ds.open();
    EXPECT_TRUE(ds.isOpen());
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());

    Field &rate = ds.field(QStringLiteral("O_RATE"));
    EXPECT_EQ(rate.type(), FieldType::Currency);
    EXPECT_EQ(rate.scale(), 2);
    // The raw value counts ten-thousandths: 1234.5 × 10000 = 12345000. The text form on the next
    // line follows the column's scale of 2 instead.
    EXPECT_EQ(rate.asCurrency(), Currency::fromRaw(12345000));
    EXPECT_EQ(rate.asString(), QStringLiteral("1234.50"));
    EXPECT_EQ(rate.asInteger(), 1235);   // half away from zero
    // The lower-case name finds the FULLNAME column, as lookup ignores case.
    EXPECT_EQ(ds.field(QStringLiteral("fullname")).asString(), QStringLiteral("สมชาย ใจดี"));
    // PID and ST_DATE are text columns; their digits are converted when a number is asked for.
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asCurrency(), Currency::baht(3100100000001));
    EXPECT_EQ(ds.field(QStringLiteral("ST_DATE")).asInteger(), 25670101);
    EXPECT_EQ(ds.field(QStringLiteral("FLAGS")).asCurrency(), Currency());
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asString(), QStringLiteral("1"));
    // Text that is no number raises an error when read as an amount, unlike a null, which reads as
    // zero.
    EXPECT_EQ(categoryOf([&] { ds.field(QStringLiteral("FULLNAME")).asCurrency(); }), ErrorCategory::Conversion);
    // Exact comparison holds here because a double represents whole numbers up to 2^53 exactly,
    // far above these 13 digits.
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asFloat(), 3100100000001.0);
}

TEST_F(DatasetTest, NullReadsAsZeroAndEmptyAndUnknownFieldIsUsage)
{
    conn.execute(QStringLiteral("insert into TB_BACKPAY (ID) values (5)"));
    ds.open();
    // Covers a text, a decimal, a numeric and an integer column, so the rule for nulls is checked
    // for each kind of storage. isNull() is what tells a null from a real zero, as the converted
    // values are the same.
    for (const char *name : {"PID", "O_RATE", "KBKRATE", "FLAGS"}) {
        const Field &f = ds.field(QString::fromUtf8(name));
        EXPECT_TRUE(f.isNull()) << name;
        EXPECT_EQ(f.asString(), QString()) << name;
        EXPECT_EQ(f.asCurrency(), Currency()) << name;
        EXPECT_EQ(f.asInteger(), 0) << name;
        EXPECT_EQ(f.displayText(), QString()) << name;
    }
    // field() throws for an unknown name while findField() returns a null pointer, so code that
    // merely probes for a column should use the latter.
    EXPECT_EQ(categoryOf([&] { ds.field(QStringLiteral("NO_SUCH")); }), ErrorCategory::Usage);
    EXPECT_EQ(ds.findField(QStringLiteral("NO_SUCH")), nullptr);
}

TEST_F(DatasetTest, DisplayFormats)
{
    addRow("1", "1", "a", "1234567.5", "0");
    addRow("2", "2", "b", "-12.345", "0.5");
    // Set by name before open() here, and on the Field itself after open() for N_RATE below; both
    // ways must work.
    ds.setDisplayFormat(QStringLiteral("O_RATE"), QStringLiteral("###,###,###,##0.00"));
    ds.open();
    ds.field(QStringLiteral("N_RATE")).setDisplayFormat(QStringLiteral("###,###,###,###.00"));
    EXPECT_EQ(ds.field(QStringLiteral("O_RATE")).displayText(), QStringLiteral("1,234,567.50"));
    // The format has no 0 before the point, so a zero whole part is left out: 0 shows as .00 and
    // 0.5 as .50. The O_RATE format ends in ##0.00 and would keep that zero.
    EXPECT_EQ(ds.field(QStringLiteral("N_RATE")).displayText(), QStringLiteral(".00"));
    EXPECT_EQ(ds.field(QStringLiteral("PID")).displayText(), QStringLiteral("1"));
    ds.next();
    // -12.345 has one decimal more than the column keeps; the half goes away from zero, giving
    // -12.35.
    EXPECT_EQ(ds.field(QStringLiteral("O_RATE")).displayText(), QStringLiteral("-12.35"));
    EXPECT_EQ(ds.field(QStringLiteral("N_RATE")).displayText(), QStringLiteral(".50"));
    ds.close();
    ds.open();   // formats stay with the dataset
    EXPECT_EQ(ds.field(QStringLiteral("O_RATE")).displayText(), QStringLiteral("1,234,567.50"));
    // Row indexes count from 0 here, so 1 is the second row. It is read while the first row stays
    // current, whereas recNo() counts from 1.
    EXPECT_EQ(ds.displayTextAt(1, ds.field(QStringLiteral("O_RATE")).index()), QStringLiteral("-12.35"));
}

TEST_F(DatasetTest, InsertTakesTriggerIdsAndKeepsExplicitOnes)
{
    ds.open();
    EXPECT_TRUE(ds.isEmpty());
    // ID is never set in this loop. The trigger supplies it during the insert, and the dataset
    // must pick it up in post() for the ID check to see 1, 2 and 3.
    for (int i = 1; i <= 3; ++i) {
        ds.append();
        ds.field(QStringLiteral("PID")).setString(QStringLiteral("P%1").arg(i));
        ds.field(QStringLiteral("O_RATE")).setCurrency(Currency::fromRaw(123456));   // 12.3456 → 12.35
        ds.post();
        EXPECT_EQ(ds.state(), DatasetState::Browse);
        EXPECT_EQ(ds.field(QStringLiteral("ID")).asInteger(), i);
        // The field shows the rounded 12.35 after the post, the same as the table holds, and not
        // the 12.3456 that was assigned.
        EXPECT_EQ(ds.field(QStringLiteral("O_RATE")).asString(), QStringLiteral("12.35"));
    }
    ds.append();
    // An ID set by hand is kept and does not draw from the generator, which is why the generator
    // still stands at 3 further down.
    ds.field(QStringLiteral("ID")).setInteger(100);
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("P100"));
    ds.post();
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInteger(), 100);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(std::get<QString>(stored(QStringLiteral("select PID from TB_BACKPAY where ID = 100"))),
              QStringLiteral("P100"));
    EXPECT_EQ(std::get<Currency>(stored(QStringLiteral("select O_RATE from TB_BACKPAY where ID = 2"))),
              Currency::fromRaw(123500));
    EXPECT_EQ(conn.generatorValue(QStringLiteral("GEN_BACKPAY_ID")), 3);

    // insert() puts the new row before the current one.
    ds.first();
    // Moves to P2, the second row, so the inserted row has to land between P1 and P2.
    ds.next();
    ds.insert();
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("between"));
    ds.post();
    EXPECT_EQ(column(QStringLiteral("PID")),
              (QStringList{QStringLiteral("P1"), QStringLiteral("between"), QStringLiteral("P2"),
                           QStringLiteral("P3"), QStringLiteral("P100")}));
}

TEST_F(DatasetTest, UpdateSendsOnlyChangedColumns)
{
    addRow("1", "25670101", "ก", "10", "20");
    ds.open();
    // The edit must begin before the other connection writes, so that the dataset still holds the
    // old FULLNAME when it posts. If post() sent every column, that old value would overwrite the
    // new one.
    ds.edit();
    ds.field(QStringLiteral("N_RATE")).setString(QStringLiteral("25.5"));
    // Meanwhile another column changes in the table; the post must not overwrite it.
    Connection other;
    // A second connection to the same database file stands in for another user; it is closed
    // before the post.
    other.open(path);
    other.execute(QStringLiteral("update TB_BACKPAY set FULLNAME = 'ข' where ID = 1"));
    other.close();
    ds.post();
    EXPECT_EQ(std::get<QString>(stored(QStringLiteral("select FULLNAME from TB_BACKPAY"))), QStringLiteral("ข"));
    EXPECT_EQ(std::get<Currency>(stored(QStringLiteral("select N_RATE from TB_BACKPAY"))), Currency::fromRaw(255000));
    EXPECT_EQ(ds.field(QStringLiteral("FULLNAME")).asString(), QStringLiteral("ข"));   // read back after post
}

TEST_F(DatasetTest, RemoveDeletesByIdAndMovesOn)
{
    addRow("1", "1", "a", "1", "1");
    addRow("2", "2", "b", "2", "2");
    addRow("3", "3", "c", "3", "3");
    ds.open();
    ds.next();
    // Row 2 of 3 goes, and the row after it, PID 3, becomes current in its place.
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asString(), QStringLiteral("3"));
    EXPECT_EQ(std::get<std::int64_t>(stored(QStringLiteral("select count(*) from TB_BACKPAY where ID = 2"))), 0);
    ds.remove();   // the last row: the one before becomes current
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asString(), QStringLiteral("1"));
    ds.remove();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof() && ds.bof());
    // With no current row there is nothing to delete, and that is reported as a usage error and
    // not silently ignored.
    EXPECT_EQ(categoryOf([&] { ds.remove(); }), ErrorCategory::Usage);
    EXPECT_EQ(std::get<std::int64_t>(stored(QStringLiteral("select count(*) from TB_BACKPAY"))), 0);
}

TEST_F(DatasetTest, CalculatedFieldsPerRowAndWhileEditing)
{
    addRow("1", "1", "สมชาย", "100", "150.25");
    addRow("2", "2", "สมหญิง", "200", "0");
    ds.addCalcField(QStringLiteral("P_ADD"), FieldType::Currency);
    ds.addCalcField(QStringLiteral("Titled"), FieldType::Text);
    int calls = 0;
    // Runs with the row to be calculated as d's current row, so it can read the stored columns and
    // set the calculated ones. For the first row P_ADD is 150.25 - 100 = 50.25, for the second 0 -
    // 200 = -200.
    ds.onCalcFields = [&](Dataset &d) {
        // Counted so that the test can show that one field change leads to exactly one run.
        // Setting the two calculated fields inside the handler must not start it again.
        ++calls;
        d.field(QStringLiteral("P_ADD")).setCurrency(d.field(QStringLiteral("N_RATE")).asCurrency()
                                                     - d.field(QStringLiteral("O_RATE")).asCurrency());
        d.field(QStringLiteral("Titled")).setString(QStringLiteral("นาย") + d.field(QStringLiteral("FULLNAME")).asString());
    };
    ds.open();
    EXPECT_TRUE(ds.field(QStringLiteral("P_ADD")).isCalculated());
    EXPECT_EQ(ds.field(QStringLiteral("P_ADD")).asString(), QStringLiteral("50.25"));
    EXPECT_EQ(ds.field(QStringLiteral("TITLED")).asString(), QStringLiteral("นายสมชาย"));
    // indexOf compares case, unlike field(), so the name must be spelled as it was given to
    // addCalcField().
    const int nameIdx = ds.fieldNames().indexOf(QStringLiteral("Titled"));
    ASSERT_GE(nameIdx, 0);
    // Reads the second row while the first is current, so calculated values must be right for rows
    // that aren't current too.
    EXPECT_EQ(std::get<QString>(ds.valueAt(1, nameIdx)), QStringLiteral("นายสมหญิง"));
    ds.next();
    EXPECT_EQ(ds.field(QStringLiteral("P_ADD")).asCurrency(), Currency::baht(-200));

    ds.edit();
    const int before = calls;
    // 250 - 200 = 50 must be visible at once, before any post. The cancel below brings N_RATE back
    // to 0 and P_ADD to -200.
    ds.field(QStringLiteral("N_RATE")).setString(QStringLiteral("250"));
    EXPECT_EQ(calls, before + 1);
    EXPECT_EQ(ds.field(QStringLiteral("P_ADD")).asCurrency(), Currency::baht(50));
    ds.cancel();
    EXPECT_EQ(ds.field(QStringLiteral("P_ADD")).asCurrency(), Currency::baht(-200));
    // Calculated fields accept values inside onCalcFields; a write from here, while browsing, is
    // refused.
    EXPECT_EQ(categoryOf([&] { ds.field(QStringLiteral("P_ADD")).setCurrency(Currency()); }), ErrorCategory::Usage);
    ds.close();
    // A clash between two calculated fields is found at once. A clash with a table column shows up
    // in open(), when the columns of the query are known, and the dataset then stays closed.
    EXPECT_EQ(categoryOf([&] { ds.addCalcField(QStringLiteral("P_ADD"), FieldType::Text); }), ErrorCategory::Usage);
    ds.addCalcField(QStringLiteral("FullName"), FieldType::Text);   // field names ignore case, as forms do
    EXPECT_EQ(categoryOf([&] { ds.open(); }), ErrorCategory::Usage);
    EXPECT_FALSE(ds.isOpen());
}

TEST_F(DatasetTest, ClientSideSort)
{
    // FULLNAME holds each row's number in the order of insertion, so the expected lists below read
    // as row numbers.
    addRow("B", "25670301", "1", "0", "0");
    addRow("A", "25670301", "2", "0", "0");
    addRow("B", "25670101", "3", "0", "0");
    addRow("A", "25670101", "4", "0", "0");
    conn.execute(QStringLiteral("insert into TB_BACKPAY (ID, FULLNAME) values (50, '5')"));   // empty PID first
    // By PID, then date: the null PID (5), A/25670101 (4), A/25670301 (2), B/25670101 (3),
    // B/25670301 (1).
    ds.setSortedFields(QStringLiteral("PID asc, ST_DATE asc"));
    ds.open();
    EXPECT_EQ(column(QStringLiteral("FULLNAME")),
              (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("1")}));
    // The current row stays current through a new order.
    ds.locate(QStringLiteral("FULLNAME"), QStringLiteral("3"));
    // The IDs now run 50, 4, 3, 2, 1, so the located row, ID 3, is third.
    ds.setSortedFields(QStringLiteral("ID desc"));
    EXPECT_EQ(ds.field(QStringLiteral("FULLNAME")).asString(), QStringLiteral("3"));
    EXPECT_EQ(ds.recNo(), 3);
    ds.setSortedFields(QStringLiteral("ST_DATE;PID"));   // stable, list form
    EXPECT_EQ(column(QStringLiteral("FULLNAME")),
              (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                           QStringLiteral("1")}));
    // A posted row moves to its place in the order.
    ds.setSortedFields(QStringLiteral("PID asc, ST_DATE asc"));
    ds.append();
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("AA"));
    // AA sorts after the null and the two A rows and before both B rows, which makes it number 4
    // although it was appended at the end.
    ds.post();
    EXPECT_EQ(ds.recNo(), 4);
    // An unknown column and an unknown direction word are both refused, not skipped.
    EXPECT_EQ(categoryOf([&] { ds.setSortedFields(QStringLiteral("NOPE")); }), ErrorCategory::Usage);
    EXPECT_EQ(categoryOf([&] { ds.setSortedFields(QStringLiteral("PID upwards")); }), ErrorCategory::Usage);
}

TEST_F(DatasetTest, FilterHidesRows)
{
    for (int i = 1; i <= 6; ++i)
        addRow(std::to_string(i).c_str(), "1", "x", "0", "0", std::int64_t(i % 2));
    ds.open();
    // Set while the dataset is open, and takes effect without reopening. FLAGS is i % 2, so rows
    // 1, 3 and 5 remain.
    ds.setFilter([](const Dataset &d) { return d.field(QStringLiteral("FLAGS")).asInteger() == 1; });
    EXPECT_TRUE(ds.isFiltered());
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(column(QStringLiteral("PID")), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}));
    // A row hidden by the filter can't be located, though it is in the table.
    EXPECT_FALSE(ds.locate(QStringLiteral("PID"), QStringLiteral("2")));
    // Reading the rows again must not drop the filter.
    ds.refresh();
    EXPECT_EQ(ds.recordCount(), 3);
    ds.clearFilter();
    EXPECT_EQ(ds.recordCount(), 6);
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRowById)
{
    addRow("1", "1", "a", "0", "0");
    addRow("2", "2", "b", "0", "0");
    addRow("3", "3", "c", "0", "0");
    ds.setSortedFields(QStringLiteral("PID"));
    ds.open();
    ds.last();
    ASSERT_EQ(ds.field(QStringLiteral("ID")).asInteger(), 3);
    // These three statements go through the connection, so the dataset knows nothing of them until
    // refresh().
    conn.execute(QStringLiteral("delete from TB_BACKPAY where ID = 1"));
    addRow("0", "0", "new", "0", "0");
    conn.execute(QStringLiteral("update TB_BACKPAY set FULLNAME = 'changed' where ID = 3"));
    ds.refresh();
    // One row went and one came, so the count is 3 again. By PID the order is 0, 2, 3, and ID 3 is
    // last.
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInteger(), 3);
    EXPECT_EQ(ds.field(QStringLiteral("FULLNAME")).asString(), QStringLiteral("changed"));
    EXPECT_EQ(ds.recNo(), 3);
    // When the row is gone, the position is kept.
    conn.execute(QStringLiteral("delete from TB_BACKPAY where ID = 3"));
    ds.refresh();
    // Position 3 no longer exists with two rows left, so it is cut back to the last one.
    EXPECT_EQ(ds.recNo(), 2);
}

TEST_F(DatasetTest, FailedPostKeepsEditAndTheStoredRow)
{
    addRow("1", "25670101", "a", "10", "0");
    addRow("2", "25670101", "b", "20", "0");
    ds.open();
    ds.next();
    ds.edit();
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("1"));   // duplicates the first row's key
    ds.field(QStringLiteral("O_RATE")).setString(QStringLiteral("99"));
    // Written out instead of using categoryOf(), because the message is checked as well: it has to
    // name the index that was violated.
    try {
        ds.post();
        FAIL() << "post of a duplicate key succeeded";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::Constraint);
        EXPECT_TRUE(e.message().contains(QStringLiteral("UX_BACKPAY_PID_DATE"))) << e.message().toStdString();
    }
    // After a failed post the edit stays open with the typed values, while the table keeps its old
    // row. The user can correct the key and post again, as happens below, and the 99 typed earlier
    // is saved with it.
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.field(QStringLiteral("O_RATE")).asString(), QStringLiteral("99.00"));
    EXPECT_EQ(std::get<QString>(stored(QStringLiteral("select PID from TB_BACKPAY where ID = 2"))), QStringLiteral("2"));
    EXPECT_EQ(std::get<Currency>(stored(QStringLiteral("select O_RATE from TB_BACKPAY where ID = 2"))), Currency::baht(20));
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("3"));
    ds.post();
    EXPECT_EQ(std::get<Currency>(stored(QStringLiteral("select O_RATE from TB_BACKPAY where ID = 2"))), Currency::baht(99));

    // A failed insert stays an insert.
    ds.append();
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("1"));
    ds.field(QStringLiteral("ST_DATE")).setString(QStringLiteral("25670101"));
    EXPECT_EQ(categoryOf([&] { ds.post(); }), ErrorCategory::Constraint);
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    // The new row isn't counted while its insert is pending.
    EXPECT_EQ(ds.recordCount(), 2);
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 2);

    // The row was deleted by someone else: nothing to update is an error too.
    conn.execute(QStringLiteral("delete from TB_BACKPAY where ID = 1"));
    // The deleted row is still in the dataset, as it has not been refreshed. The edit therefore
    // starts normally, and the loss shows up at post(), when the update matches no row.
    ds.first();
    ds.edit();
    ds.field(QStringLiteral("FULLNAME")).setString(QStringLiteral("z"));
    EXPECT_EQ(categoryOf([&] { ds.post(); }), ErrorCategory::Conflict);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ds.cancel();
}

TEST_F(DatasetTest, ConversionsWhenSetting)
{
    addRow("1", "1", "a", "10", "0");
    ds.open();
    ds.edit();
    Field &rate = ds.field(QStringLiteral("O_RATE"));
    EXPECT_EQ(categoryOf([&] { rate.setString(QStringLiteral("abc")); }), ErrorCategory::Conversion);
    // A text is read as every typed amount is: commas between whole groups,
    // Thai digits, and no more decimals than the column keeps, never rounded.
    EXPECT_EQ(categoryOf([&] { rate.setString(QStringLiteral("1,23")); }), ErrorCategory::Conversion);
    EXPECT_EQ(categoryOf([&] { rate.setString(QStringLiteral(" 12.345 ")); }), ErrorCategory::Conversion);
    // An integer column keeps no decimals, so 2.5 is refused and not rounded.
    EXPECT_EQ(categoryOf([&] { ds.field(QStringLiteral("FLAGS")).setString(QStringLiteral("2.5")); }),
              ErrorCategory::Conversion);
    rate.setString(QStringLiteral("1,234"));
    EXPECT_EQ(rate.asString(), QStringLiteral("1234.00"));
    rate.setString(QStringLiteral("๑๒.๓๔"));
    EXPECT_EQ(rate.asString(), QStringLiteral("12.34"));
    // Blanks around the amount are dropped, and a third decimal is accepted when it is zero, since
    // nothing is lost; 12.345 above was refused.
    rate.setString(QStringLiteral(" 12.340 "));
    EXPECT_EQ(rate.asString(), QStringLiteral("12.34"));
    // Clearing the text stores a null, not a zero.
    rate.setString(QString());
    EXPECT_TRUE(rate.isNull());
    // A float is rounded to the column's scale, unlike text: 0.125 becomes 0.13, raw 1300. 0.125
    // is exact in binary, so this is a true half.
    rate.setFloat(0.125);
    EXPECT_EQ(rate.asCurrency(), Currency::fromRaw(1300));
    ds.field(QStringLiteral("FLAGS")).setString(QStringLiteral("7"));
    // An amount put into a text column is written without trailing zeros: raw 15000 gives 1.5.
    ds.field(QStringLiteral("PID")).setCurrency(Currency::fromRaw(15000));
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asString(), QStringLiteral("1.5"));
    ds.post();
    EXPECT_EQ(std::get<std::int64_t>(stored(QStringLiteral("select FLAGS from TB_BACKPAY"))), 7);
    // The post ended the edit, and setting a field while browsing is a usage error.
    EXPECT_EQ(categoryOf([&] { ds.field(QStringLiteral("PID")).setString(QStringLiteral("x")); }), ErrorCategory::Usage);
}

TEST_F(DatasetTest, EventsComeInOrder)
{
    addRow("1", "1", "a", "0", "0");
    QStringList log;
    // Makes a handler that appends its own name to the log.
    auto rec = [&log](const char *name) { return [&log, name](Dataset &) { log << QString::fromUtf8(name); }; };
    ds.beforeOpen = rec("beforeOpen");
    ds.afterOpen = rec("afterOpen");
    ds.beforeInsert = rec("beforeInsert");
    // Setting FLAGS here counts as a change while editing, so it accounts for one of the two calc
    // entries expected after onNewRecord.
    ds.onNewRecord = [&log](Dataset &d) {
        log << QStringLiteral("onNewRecord");
        d.field(QStringLiteral("FLAGS")).setInteger(0);
    };
    ds.afterInsert = rec("afterInsert");
    ds.beforeEdit = rec("beforeEdit");
    ds.afterEdit = rec("afterEdit");
    // Pads 7 to 007. The handler may still change fields, and its value must reach the table; the
    // change also adds a calc entry of its own to the post.
    ds.beforePost = [&log](Dataset &d) {
        log << QStringLiteral("beforePost");
        d.field(QStringLiteral("PID")).setString(d.field(QStringLiteral("PID")).asString().rightJustified(3, QLatin1Char('0')));
    };
    ds.afterPost = rec("afterPost");
    ds.beforeCancel = rec("beforeCancel");
    ds.afterCancel = rec("afterCancel");
    ds.beforeDelete = rec("beforeDelete");
    ds.afterDelete = rec("afterDelete");
    ds.beforeScroll = rec("beforeScroll");
    ds.afterScroll = rec("afterScroll");
    ds.onCalcFields = rec("calc");
    ds.addCalcField(QStringLiteral("C"), FieldType::Integer);

    // Empties the log as it returns it, so each check sees just the events since the one before.
    auto taken = [&log] {
        const QString s = log.join(QLatin1Char(' '));
        log.clear();
        return s.toStdString();
    };
    ds.open();
    // One calc, because the table holds a single row.
    EXPECT_EQ(taken(), "beforeOpen calc afterOpen afterScroll");
    ds.append();
    EXPECT_EQ(taken(), "beforeInsert beforeScroll onNewRecord calc calc afterInsert afterScroll");
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("7"));
    EXPECT_EQ(taken(), "calc");   // every change while editing is calculated again
    ds.post();
    EXPECT_EQ(taken(), "beforePost calc calc afterPost");
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asString(), QStringLiteral("007"));   // set by beforePost
    ds.edit();
    ds.cancel();
    EXPECT_EQ(taken(), "beforeEdit afterEdit beforeCancel calc afterCancel");
    // Deletes the appended row, so the first row becomes current; that is why scroll events and a
    // calculation come with it.
    ds.remove();
    EXPECT_EQ(taken(), "beforeDelete beforeScroll calc afterDelete afterScroll");
    // An exception in beforePost stops the post.
    ds.beforePost = [](Dataset &) { throw DbError(ErrorCategory::Usage, QStringLiteral("stop")); };
    // Replaces the padding handler above. The throw has to leave the edit open and the stored PID
    // at 1.
    ds.edit();
    ds.field(QStringLiteral("PID")).setString(QStringLiteral("9"));
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(std::get<QString>(stored(QStringLiteral("select PID from TB_BACKPAY where ID = 1"))), QStringLiteral("1"));
}

TEST_F(DatasetTest, MovingPostsPendingEditsAndDropsEmptyInserts)
{
    addRow("1", "1", "a", "0", "0");
    addRow("2", "2", "b", "0", "0");
    ds.open();
    ds.edit();
    ds.field(QStringLiteral("FULLNAME")).setString(QStringLiteral("moved"));
    // Moving off a changed row posts it without a call to post().
    ds.next();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(std::get<QString>(stored(QStringLiteral("select FULLNAME from TB_BACKPAY where ID = 1"))),
              QStringLiteral("moved"));
    // Nothing is set in the new row, so moving away discards it instead of inserting an empty
    // record.
    ds.append();
    ds.first();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(std::get<std::int64_t>(stored(QStringLiteral("select count(*) from TB_BACKPAY"))), 2);
}

TEST_F(DatasetTest, NavigationEdges)
{
    ds.open();
    EXPECT_TRUE(ds.bof() && ds.eof());
    // Record numbers start at 1; 0 means that there is no current row.
    EXPECT_EQ(ds.recNo(), 0);
    // Moving in an open but empty dataset does nothing, whereas next() on a closed one throws, as
    // the end of this test shows.
    ds.next();
    ds.prior();
    EXPECT_TRUE(ds.bof() && ds.eof());
    ds.close();
    addRow("1", "1", "a", "0", "0");
    addRow("2", "2", "b", "0", "0");
    ds.open();
    ds.prior();
    EXPECT_TRUE(ds.bof());
    ds.last();
    // last() sets eof() at once while the last row is still current. A loop on !eof() started from
    // here would not run, so walks begin with first().
    EXPECT_TRUE(ds.eof());
    EXPECT_FALSE(ds.bof());
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    // Jumping to a record by number also clears the eof state left by next().
    ds.setRecNo(1);
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asString(), QStringLiteral("1"));
    EXPECT_FALSE(ds.eof());
    // edit() on an empty dataset starts an insert, as forms expect.
    ds.setSql(QStringLiteral("select * from TB_BACKPAY where ID < 0"));
    ds.open();
    ds.edit();
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.cancel();
    ds.close();
    EXPECT_EQ(categoryOf([&] { ds.field(QStringLiteral("PID")).asString(); }), ErrorCategory::Usage);
    EXPECT_EQ(categoryOf([&] { ds.next(); }), ErrorCategory::Usage);
}

TEST_F(DatasetTest, Locate)
{
    addRow("3100100000001", "25670101", "สมชาย", "1500.5", "0");
    addRow("3100100000002", "25670101", "สมหญิง", "20", "0");
    addRow("3100100000002", "25670201", "สมหญิง", "30", "0");
    ds.open();
    // Rows 2 and 3 both match; the first of them is taken.
    EXPECT_TRUE(ds.locate(QStringLiteral("FULLNAME"), QStringLiteral("สมหญิง")));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(ds.locate(QStringLiteral("ID"), std::int64_t(3)));
    EXPECT_EQ(ds.recNo(), 3);
    // The cursor is on row 3 and the match is row 1, so the search covers rows before the current
    // one too.
    EXPECT_TRUE(ds.locate(QStringLiteral("O_RATE"), *Currency::fromProgramText("1500.50")));
    EXPECT_EQ(ds.recNo(), 1);
    // Values are compared across types: the text 2 finds the integer ID 2.
    EXPECT_TRUE(ds.locate(QStringLiteral("ID"), QStringLiteral("2")));
    EXPECT_EQ(ds.recNo(), 2);
    // Part of a name is no match. Below, a text that can't be a number is simply not found in an
    // integer column and raises no conversion error, and both misses leave the current row where
    // it was.
    EXPECT_FALSE(ds.locate(QStringLiteral("FULLNAME"), QStringLiteral("สมหญ")));
    EXPECT_FALSE(ds.locate(QStringLiteral("ID"), QStringLiteral("x")));
    EXPECT_EQ(ds.recNo(), 2);
    // Values pair with the columns by position, and each must match. Rows 2 and 3 share the PID,
    // so the date decides.
    EXPECT_TRUE(ds.locate(QStringList{QStringLiteral("PID"), QStringLiteral("ST_DATE")},
                          {QStringLiteral("3100100000002"), QStringLiteral("25670201")}));
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInteger(), 3);
    // A null value finds a null column; addRow() never fills KBKRATE.
    EXPECT_TRUE(ds.locate(QStringLiteral("KBKRATE"), Value{}));
}

TEST_F(DatasetTest, ParametersAndReadOnly)
{
    addRow("1", "1", "a", "0", "0", std::int64_t(1));
    addRow("2", "2", "b", "0", "0", std::int64_t(2));
    ds.setSql(QStringLiteral("select ID, PID, O_RATE + N_RATE as TOTAL from TB_BACKPAY where FLAGS = ?"));
    ds.setParams({std::int64_t(2)});
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("PID")).asString(), QStringLiteral("2"));
    // TOTAL is computed in the query and has no column to write to, whereas PID comes straight
    // from the table.
    EXPECT_TRUE(ds.field(QStringLiteral("PID")).isWritable());
    EXPECT_FALSE(ds.field(QStringLiteral("TOTAL")).isWritable());
    ds.setReadOnly(true);
    // Read-only is refused when the edit starts, even though single fields such as PID are
    // writable.
    EXPECT_EQ(categoryOf([&] { ds.edit(); }), ErrorCategory::Usage);
    EXPECT_EQ(categoryOf([&] { ds.remove(); }), ErrorCategory::Usage);
}

TEST_F(DatasetTest, NestedDisableControlsHoldsBackNotices)
{
    for (int i = 1; i <= 3; ++i)
        addRow(std::to_string(i).c_str(), "1", "a", "0", "0");
    DataSource src(&ds);
    QStringList data;   // the field of each notice
    int state = 0;
    // The notice carries the name of the changed field; an empty name stands for the row as a
    // whole, as after a move.
    QObject::connect(&src, &DataSource::dataChange, [&](const QString &f) { data << f; });
    QObject::connect(&src, &DataSource::stateChange, [&] { ++state; });
    ds.open();
    // The exact number of notices during open() is left open, so both counters are reset before
    // the exact checks.
    EXPECT_GE(data.count(), 1);
    EXPECT_GE(state, 1);
    data.clear();
    state = 0;

    ds.next();
    EXPECT_EQ(data, QStringList{QString()});
    data.clear();
    ds.edit();
    EXPECT_EQ(state, 1);
    ds.field(QStringLiteral("FULLNAME")).setString(QStringLiteral("x"));
    EXPECT_EQ(data, QStringList{QStringLiteral("FULLNAME")});
    ds.post();
    data.clear();
    state = 0;

    // Disabling is counted: two calls here need two calls of enableControls() before notices flow
    // again.
    ds.disableControls();
    ds.disableControls();
    EXPECT_TRUE(ds.controlsDisabled());
    // Each pass changes the state and the data several times, so any notice that slips through
    // would show in the checks below.
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.field(QStringLiteral("FLAGS")).setInteger(9);
        ds.post();
    }
    ds.enableControls();
    EXPECT_TRUE(ds.controlsDisabled());
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(state, 0);
    ds.enableControls();
    EXPECT_FALSE(ds.controlsDisabled());
    // What was held back is merged into one notice for the whole row and one for the state,
    // however many changes there were.
    EXPECT_EQ(data, QStringList{QString()});
    EXPECT_EQ(state, 1);
    ds.enableControls();   // one too many does no harm
    EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(DatasetTest, DataLinkWritesThroughAutoEdit)
{
    addRow("1", "1", "a", "10", "0");
    addRow("2", "2", "b", "20", "0");
    DataSource src(&ds);
    DataLink link;
    // The link is bound while the dataset is closed: it is inactive and has no field until open().
    link.setDataSource(&src);
    link.setFieldName(QStringLiteral("O_RATE"));
    EXPECT_FALSE(link.isActive());
    EXPECT_EQ(link.field(), nullptr);
    ds.setDisplayFormat(QStringLiteral("O_RATE"), QStringLiteral("#,##0.00"));
    ds.open();
    int changed = 0;
    QObject::connect(&link, &DataLink::dataChanged, [&] { ++changed; });
    EXPECT_EQ(link.displayText(), QStringLiteral("10.00"));
    EXPECT_TRUE(link.canModify());
    // No edit() comes first; the write itself puts the dataset into Edit.
    EXPECT_TRUE(link.write(QStringLiteral("1234.5")));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    // displayText() follows the display format, with its comma; text() gives the plain value.
    EXPECT_EQ(link.displayText(), QStringLiteral("1,234.50"));
    EXPECT_EQ(link.text(), QStringLiteral("1234.50"));
    EXPECT_EQ(changed, 1);
    ds.field(QStringLiteral("FULLNAME")).setString(QStringLiteral("other field"));
    EXPECT_EQ(changed, 1);   // not this control's field
    ds.next();                       // posts
    // The new current row has another O_RATE, so the link must be told to show it.
    EXPECT_GT(changed, 1);
    EXPECT_EQ(std::get<Currency>(stored(QStringLiteral("select O_RATE from TB_BACKPAY where ID = 1"))),
              *Currency::fromProgramText("1234.5"));
    // Without auto-edit a write can't start an edit from Browse. It returns false and raises no
    // error, and the dataset stays as it was.
    src.setAutoEdit(false);
    EXPECT_FALSE(link.canModify());
    EXPECT_FALSE(link.write(QStringLiteral("5")));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}
