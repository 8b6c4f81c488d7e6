/*
 * Exercises the Firebird access layer on database files, from creating and opening them through
 * binding, exact numbers, transactions and metadata to the sorting of errors. Most tests start
 * from a new database with table T, whose ID is drawn from GEN_T_ID when an insert leaves it out.
 * SQL runs either straight through conn, where an ordinary statement commits on its own unless a
 * Transaction is open, or through a Statement kept for several runs. Failures arrive as DbError
 * and categoryOf reduces them to the category a test expects. Where committed and pending work
 * must be told apart, a second Connection opens the same path.
 */
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include "support/TestSupport.h"

#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace db;
using testsupport::TempFolder;

namespace {

// A fresh database with the one table most tests use.
class DbTest : public dbtest::FreshDbTest
{
protected:
    // AMOUNT keeps four decimals, as many as Currency does, so it stores such values unrounded;
    // PAY keeps two and makes the engine round.
    void SetUp() override
    {
        createDatabase(QStringLiteral("test.fdb"));
        createTableWithId(QStringLiteral("T"),
                          QStringLiteral("ID integer not null primary key, NAME varchar(100),"
                                         " CODE char(4), AMOUNT numeric(18,4), PAY decimal(8,2), RATE double precision,"
                                         " NOTE blob sub_type text, QTY integer"),
                          QStringLiteral("GEN_T_ID"), QStringLiteral("TR_T"));
    }

    // The condition is appended to the SQL as it stands, so it must bring its own "where". Inside
    // an open Transaction the count includes that transaction's uncommitted rows.
    std::int64_t count(const QString &where = QString())
    {
        return std::get<std::int64_t>(conn.scalar(QStringLiteral("select count(*) from T ") + where));
    }
};

// Runs f and gives the category of the DbError it throws, which must also carry a message. Another
// kind of exception passes through and fails the test. If nothing is thrown, the failure is
// recorded here and Other is only a filler result.
ErrorCategory categoryOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.category();
    }
    ADD_FAILURE() << "no DbError";
    return ErrorCategory::Other;
}

} // namespace

TEST(DbConnection, CreateOpenCloseAndMissingFiles)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("a.fdb"));
    Connection c;
    EXPECT_FALSE(c.isConnected());
    // Opening a missing file is an error and does not create it. The same object must stay usable
    // afterwards, as it opens this path further down.
    EXPECT_EQ(categoryOf([&] { c.open(path); }), ErrorCategory::Connection);
    EXPECT_FALSE(c.isConnected());

    Connection::create(path);
    EXPECT_TRUE(QFile::exists(path));
    // Creating over an existing database is refused, so a wrong path cannot wipe data.
    EXPECT_EQ(categoryOf([&] { Connection::create(path); }), ErrorCategory::Connection);

    c.open(path);
    EXPECT_TRUE(c.isConnected());
    EXPECT_EQ(c.path(), path);
    // The system tables keep names in blank-padded CHAR columns; trim makes the comparison
    // independent of that padding.
    EXPECT_EQ(std::get<QString>(c.scalar(QStringLiteral(
                  "select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE"))),
              QStringLiteral("UTF8"));
    c.close();
    EXPECT_FALSE(c.isConnected());
    // Running SQL on a closed connection counts as a mistake of the calling code, Usage, and not
    // as a failed connection.
    EXPECT_EQ(categoryOf([&] { c.execute(QStringLiteral("select 1 from RDB$DATABASE")); }),
              ErrorCategory::Usage);
    c.open(path);   // open again after close
    // A new database already holds the engine's RDB$ tables, so an empty list shows that
    // tableNames leaves system tables out.
    EXPECT_TRUE(c.tableNames().isEmpty());
}

TEST(DbConnection, LockFolderBelongsToThisUser)
{
    TempFolder tmp;
    Connection::create(tmp.file(QStringLiteral("l.fdb")));
    const QFileInfo lock(lockFolder());
    ASSERT_TRUE(lock.isDir()) << lockFolder().toStdString();
    if (lock.fileName().startsWith(QLatin1String("paymora-firebird"))) {   // ours, not preset
        EXPECT_EQ(lock.ownerId(), ::getuid());
        // The mask keeps just the read and write bits of group and others; comparing with an empty
        // set demands that none of the four is on.
        EXPECT_EQ(lock.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
    }
}

TEST(DbConnection, ThaiFolderName)
{
    TempFolder tmp;
    // The folder name has Thai letters and a space. Both create and open must turn the path into
    // the same bytes, or the file made by one is not found by the other.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("เอกสาร ของฉัน")));
    const QString path = tmp.file(QStringLiteral("เอกสาร ของฉัน/ข้อมูล.fdb"));
    Connection::create(path);
    Connection c;
    c.open(path);
    EXPECT_TRUE(c.isConnected());
}

TEST_F(DbTest, ThaiTextAndQuotesRoundTripThroughParameters)
{
    // Spliced into the SQL, the quotes would end the literal and "?" would count as a marker;
    // bound as parameters they are plain data. The empty QString must come back as a text, because
    // std::get<QString> throws on a null.
    const QStringList texts = {
        QStringLiteral("สมชาย ใจดี"),
        QStringLiteral("O'Brien \"quoted\""),
        QStringLiteral("'); delete from T; --"),
        QStringLiteral("?"),
        QStringLiteral("  leading and trailing  "),
        QString(),
        QStringLiteral("ก").repeated(100),   // 100 characters, 300 bytes
    };
    for (const QString &t : texts)
        conn.execute(QStringLiteral("insert into T (NAME, NOTE) values (?, ?)"), {t, t});
    const Rows rows = conn.fetchAll(QStringLiteral("select NAME, NOTE from T order by ID"));
    // An assertion that stops the test, since the loop below indexes rows by the number of texts.
    ASSERT_EQ(rows.size(), std::size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(std::get<QString>(rows[i][0]), texts[i]) << i;
        EXPECT_EQ(std::get<QString>(rows[i][1]), texts[i]) << i;
    }
    // One character too many is refused, not cut.
    EXPECT_EQ(categoryOf([&] {
                  conn.execute(QStringLiteral("insert into T (NAME) values (?)"),
                               {QStringLiteral("ก").repeated(101)});
              }),
              ErrorCategory::Conversion);
}

TEST_F(DbTest, LongBlobTextAndCharPadding)
{
    // Nine characters of 25 bytes, 8000 times, make 200,000 bytes. That is beyond the longest
    // VARCHAR and beyond a single blob segment of 65,535 bytes, so the text has to be written and
    // read in pieces.
    const QString longText = QStringLiteral("หมายเหตุ ").repeated(8000);   // > 32 KiB of UTF-8
    conn.execute(QStringLiteral("insert into T (ID, NOTE, CODE) values (1, ?, ?)"),
                 {longText, QStringLiteral("ข้")});
    Statement s = conn.query(QStringLiteral("select NOTE, CODE from T"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(std::get<QString>(s.value(0)), longText);
    // The text is two code points, a consonant and a tone mark, so CHAR(4) stores it with two
    // blanks behind it. They are gone from the value read, and the column is found by a lower-case
    // name.
    EXPECT_EQ(std::get<QString>(s.value(QStringLiteral("code"))), QStringLiteral("ข้"));
    EXPECT_FALSE(s.next());
}

TEST_F(DbTest, ExactNumbers)
{
    struct Case
    {
        const char *amount;   // bound to NUMERIC(18,4)
        const char *pay;      // bound to DECIMAL(8,2)
        const char *payRead;  // DECIMAL(8,2) as read back
    };
    // DECIMAL(8,2) is stored as a 32-bit integer of hundredths, so its limit is that integer and
    // not eight digits: -21474836.47 is -2147483647 and still fits. Halves are rounded away from
    // zero, 0.125 to 0.13 and -0.125 to -0.13.
    const Case cases[] = {
        {"999999999999.9999", "123456.78", "123456.78"},
        {"-999999999999.9999", "-21474836.47", "-21474836.47"},
        {"0.0001", "0.01", "0.01"},
        {"-0.0001", "1234.5", "1234.5"},
        {"0.1", "0.125", "0.13"},    // the engine rounds to the column's two decimals
        {"0", "-0.125", "-0.13"},
    };
    for (const Case &c : cases)
        conn.execute(QStringLiteral("insert into T (AMOUNT, PAY) values (?, ?)"),
                     {*Currency::fromProgramText(c.amount), *Currency::fromProgramText(c.pay)});
    Statement s = conn.query(QStringLiteral("select AMOUNT, PAY from T order by ID"));
    EXPECT_EQ(s.column(0).type, FieldType::Currency);
    // Scale is reported as a positive number of decimals, although the engine's own interface
    // gives it as a negative power of ten.
    EXPECT_EQ(s.column(0).scale, 4);
    EXPECT_EQ(s.column(1).scale, 2);
    for (const Case &c : cases) {
        ASSERT_TRUE(s.next());
        EXPECT_EQ(std::get<Currency>(s.value(0)), *Currency::fromProgramText(c.amount)) << c.amount;
        EXPECT_EQ(std::get<Currency>(s.value(1)), *Currency::fromProgramText(c.payRead)) << c.pay;
    }
    // A value beyond DECIMAL(8,2)'s storage is refused.
    EXPECT_EQ(categoryOf([&] {
                  // 30,000,000 baht is 3,000,000,000 hundredths, above the 32-bit maximum of
                  // 2,147,483,647.
                  conn.execute(QStringLiteral("insert into T (PAY) values (?)"), {Currency::baht(30000000)});
              }),
              ErrorCategory::Conversion);
}

TEST_F(DbTest, OtherTypesAndNulls)
{
    conn.execute(QStringLiteral("insert into T (ID, RATE, QTY, NAME, AMOUNT) values (?, ?, ?, ?, ?)"),
                 {std::int64_t(7), 1.0 / 3, std::int64_t(-42), Value{}, Value{}});
    Statement s = conn.query(QStringLiteral("select ID, RATE, QTY, NAME, AMOUNT, PAY from T where ID = ?"),
                             {std::int64_t(7)});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(std::get<std::int64_t>(s.value(0)), 7);
    // Exact equality holds only if the double travels in full precision; a detour through a
    // shortened decimal text would change the last bits of 1/3.
    EXPECT_EQ(std::get<double>(s.value(1)), 1.0 / 3);
    EXPECT_EQ(std::get<std::int64_t>(s.value(2)), -42);
    // Columns 3 and 4 were bound as null, while column 5, PAY, was never named in the insert. Both
    // ways must read as null, through the statement and through the value.
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(s.isNull(i));
        EXPECT_TRUE(isNull(s.value(i)));
    }
    EXPECT_EQ(s.column(2).type, FieldType::Integer);
    EXPECT_EQ(s.column(1).type, FieldType::Float);
    EXPECT_EQ(s.column(3).type, FieldType::Text);
    // Text bound to a number column is converted by the engine.
    EXPECT_EQ(count(QStringLiteral("where ID = ?").replace(QLatin1Char('?'), QStringLiteral("'7'"))), 1);
    EXPECT_EQ(std::get<std::int64_t>(conn.scalar(QStringLiteral("select count(*) from T where ID = ?"),
                                                 {QStringLiteral("7")})),
              1);
}

TEST_F(DbTest, PreparedStatementTakesShortAndLongTextsForABlob)
{
    // Each run binds its own value: a short text first must not make the next,
    // long one look too long for the column.
    const QString longText = QStringLiteral("บันทึก ").repeated(6000);   // > 32 KiB of UTF-8
    Statement ins(conn, QStringLiteral("insert into T (ID, NOTE) values (?, ?)"));
    ins.execute({std::int64_t(1), QStringLiteral("สั้น")});
    ins.execute({std::int64_t(2), longText});
    // A null between two long texts shows that the null state belongs to one run: it must not keep
    // the length of the text before it, nor blank out the one after.
    ins.execute({std::int64_t(3), Value{}});
    ins.execute({std::int64_t(4), longText});
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NOTE from T where ID = 1"))), QStringLiteral("สั้น"));
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NOTE from T where ID = 2"))), longText);
    EXPECT_TRUE(isNull(conn.scalar(QStringLiteral("select NOTE from T where ID = 3"))));
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NOTE from T where ID = 4"))), longText);
}

// A text is bound as the column's own type when it fits its bytes: one longer than the
// column in characters is still refused as a write, whether it fits the bytes or not,
// and each run of a prepared statement binds its own length.
TEST_F(DbTest, TextLongerThanItsColumnIsRefusedWhateverItsBytes)
{
    const QString ascii = QString(101, QLatin1Char('a'));       // 101 bytes, room for 400
    const QString thai = QString(101, QChar(0x0E01));           // 303 bytes
    const QString tooManyBytes = QString(134, QChar(0x0E01));   // 402 bytes
    Statement ins(conn, QStringLiteral("insert into T (ID, NAME) values (?, ?)"));
    // Exactly 100 characters, the most NAME takes. This row is also the target of the updates in
    // the loop, which would otherwise match nothing and have no value to refuse.
    ins.execute({std::int64_t(1), QString(100, QChar(0x0E01))});
    for (const QString &text : {ascii, thai, tooManyBytes}) {
        // The same ID 2 serves every turn because a refused insert leaves no row. The prepared
        // statement has to survive each refusal, as it is run again after the loop.
        EXPECT_EQ(categoryOf([&] { ins.execute({std::int64_t(2), text}); }), ErrorCategory::Conversion);
        EXPECT_EQ(categoryOf([&] { conn.execute(QStringLiteral("update T set NAME = ? where ID = 1"), {text}); }),
                  ErrorCategory::Conversion);
        // A search compares: a text no row can hold finds nobody.
        EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from T where NAME = ?"), {text}), Value(std::int64_t(0)));
    }
    ins.execute({std::int64_t(3), QStringLiteral("สั้น")});
    ins.execute({std::int64_t(4), QString()});
    ins.execute({std::int64_t(5), QStringLiteral("ท้ายมีเว้นวรรค  ")});
    // Row 1 still has its first 100 characters, so none of the refused updates stored a shortened
    // text.
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NAME from T where ID = 1"))), QString(100, QChar(0x0E01)));
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NAME from T where ID = 3"))), QStringLiteral("สั้น"));
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NAME from T where ID = 4"))), QString());
    // Trailing blanks belong to a VARCHAR value and must survive, unlike the padding of a CHAR
    // column.
    EXPECT_EQ(std::get<QString>(conn.scalar(QStringLiteral("select NAME from T where ID = 5"))),
              QStringLiteral("ท้ายมีเว้นวรรค  "));
    EXPECT_EQ(count(QStringLiteral("where NAME = 'สั้น'")), 1);
    // The bound text must match the same row as the literal above, which shows that binding and
    // SQL text use one encoding.
    EXPECT_EQ(std::get<std::int64_t>(conn.scalar(QStringLiteral("select count(*) from T where NAME = ?"),
                                                 {QStringLiteral("สั้น")})),
              1);
}

TEST_F(DbTest, PreparedStatementRunsManyTimes)
{
    Statement ins(conn, QStringLiteral("insert into T (NAME, QTY) values (?, ?)"));
    EXPECT_EQ(ins.parameterCount(), 2);
    for (int i = 1; i <= 5; ++i) {
        ins.execute({QStringLiteral("n%1").arg(i), std::int64_t(i)});
        EXPECT_EQ(ins.rowsAffected(), 1);
    }
    // QTY runs from 1 to 5, so 3, 4 and 5 are raised to 4, 5 and 6. That leaves 1 and 2 below 3
    // for the delete, hence three rows and then two.
    EXPECT_EQ(conn.execute(QStringLiteral("update T set QTY = QTY + 1 where QTY > ?"), {std::int64_t(2)}), 3);
    EXPECT_EQ(conn.execute(QStringLiteral("delete from T where QTY < 3")), 2);
    // One value for two markers is refused as a usage mistake; a missing value is not taken as
    // null.
    EXPECT_EQ(categoryOf([&] { ins.execute({QStringLiteral("only one")}); }), ErrorCategory::Usage);
}

TEST_F(DbTest, InsertReturningAndGenerator)
{
    // Reading the generator must not advance it: after this call the first row still gets ID 1.
    EXPECT_EQ(conn.generatorValue(QStringLiteral("GEN_T_ID")), 0);
    for (int expected = 1; expected <= 3; ++expected) {
        // An insert with RETURNING is read like a query with a single row, so the new ID is
        // fetched from the very statement that made it.
        Statement s = conn.query(QStringLiteral("insert into T (NAME) values (?) returning ID"),
                                 {QStringLiteral("x")});
        ASSERT_TRUE(s.next());
        EXPECT_EQ(std::get<std::int64_t>(s.value(0)), expected);
        EXPECT_FALSE(s.next());
    }
    EXPECT_EQ(conn.generatorValue(QStringLiteral("gen_t_id")), 3);
    conn.execute(QStringLiteral("insert into T (ID, NAME) values (100, 'explicit')"));
    // A row with an explicit ID does not move the generator. Code that inserts its own IDs must
    // therefore set the generator itself, or later drawn IDs can run into them.
    EXPECT_EQ(conn.generatorValue(QStringLiteral("GEN_T_ID")), 3);
    conn.execute(QStringLiteral("set generator GEN_T_ID to 0"));
    EXPECT_EQ(conn.generatorValue(QStringLiteral("GEN_T_ID")), 0);
    // A name that is no plain identifier is refused as Usage, while a well-formed name the
    // database does not know comes back as the engine's Syntax error.
    EXPECT_EQ(categoryOf([&] { conn.generatorValue(QStringLiteral("GEN_T_ID, 1) from T; --")); }),
              ErrorCategory::Usage);
    EXPECT_EQ(categoryOf([&] { conn.generatorValue(QStringLiteral("NO_SUCH_GEN")); }), ErrorCategory::Syntax);
}

TEST_F(DbTest, EachStatementCommitsOnItsOwn)
{
    conn.execute(QStringLiteral("insert into T (NAME) values ('a')"));
    Connection other;
    other.open(path);   // a second attachment sees only committed rows
    EXPECT_EQ(std::get<std::int64_t>(other.scalar(QStringLiteral("select count(*) from T"))), 1);
}

TEST_F(DbTest, TransactionCommitsAndRollsBack)
{
    {
        Transaction tr(conn);
        EXPECT_TRUE(conn.inTransaction());
        conn.execute(QStringLiteral("insert into T (NAME) values ('kept')"));
        EXPECT_EQ(count(), 1);   // sees its own work
        tr.commit();
    }
    EXPECT_FALSE(conn.inTransaction());
    // The exception leaves the block before any commit, so the destructor of tr rolls back both
    // inserts before the handler is reached.
    try {
        Transaction tr(conn);
        conn.execute(QStringLiteral("insert into T (NAME) values ('lost 1')"));
        conn.execute(QStringLiteral("insert into T (NAME) values ('lost 2')"));
        throw std::runtime_error("failure in the middle of a batch");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 1);

    // A failing statement inside leaves the earlier work for the caller to decide.
    {
        Transaction tr(conn);
        conn.execute(QStringLiteral("insert into T (ID, NAME) values (50, 'x')"));
        // The repeated primary key undoes only its own statement. Row 50 stays pending and the
        // transaction stays open until the rollback below removes the row too.
        EXPECT_THROW(conn.execute(QStringLiteral("insert into T (ID, NAME) values (50, 'dup')")), DbError);
        tr.rollback();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, NestedTransactionsJoinTheOuterOne)
{
    {
        Transaction outer(conn);
        conn.execute(QStringLiteral("insert into T (NAME) values ('a')"));
        {
            Transaction inner(conn);
            conn.execute(QStringLiteral("insert into T (NAME) values ('b')"));
            inner.commit();   // nothing is committed yet
        }
        Connection other;
        other.open(path);
        // The second attachment counts 0 although the inner transaction has committed: only the
        // outermost commit makes rows visible to others.
        EXPECT_EQ(std::get<std::int64_t>(other.scalar(QStringLiteral("select count(*) from T"))), 0);
        other.close();
        outer.commit();
    }
    EXPECT_EQ(count(), 2);
    {
        Transaction outer(conn);
        conn.execute(QStringLiteral("insert into T (NAME) values ('c')"));
        {
            // An inner transaction that ends without commit spoils the whole unit. The outer
            // commit then throws, and 'c' is rolled back with it, so the count stays at 2.
            Transaction inner(conn);   // ends without commit
        }
        EXPECT_EQ(categoryOf([&] { outer.commit(); }), ErrorCategory::Usage);
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, DdlInsideTransactionCommitsAtOnce)
{
    Transaction tr(conn);
    conn.execute(QStringLiteral("insert into T (NAME) values ('rolled back')"));
    conn.execute(QStringLiteral("create table U (ID integer, TXT varchar(10))"));
    conn.execute(QStringLiteral("insert into U values (1, 'x')"));
    // Both inserts disappear but the table stays. The create was committed apart from the open
    // transaction, without committing the row pending in T, and the transaction could use the new
    // table at once.
    tr.rollback();
    EXPECT_TRUE(conn.tableExists(QStringLiteral("U")));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(std::get<std::int64_t>(conn.scalar(QStringLiteral("select count(*) from U"))), 0);
    conn.execute(QStringLiteral("alter table U add EXTRA decimal(10,2)"));
    conn.execute(QStringLiteral("insert into U (ID, EXTRA) values (2, 3.5)"));
    // Currency counts ten-thousandths whatever the column's scale, so 3.5 is 35000. The row with
    // ID 2 is the only one, as the earlier insert into U was rolled back.
    EXPECT_EQ(std::get<Currency>(conn.scalar(QStringLiteral("select EXTRA from U"))), Currency::fromRaw(35000));
    conn.execute(QStringLiteral("drop table U"));
    EXPECT_FALSE(conn.tableExists(QStringLiteral("U")));
}

TEST_F(DbTest, Metadata)
{
    conn.execute(QStringLiteral("create table M (ID integer not null primary key,"
                                " TXT varchar(13), C char(3), MONEY decimal(8,2), BIG numeric(18,4),"
                                " D double precision, S smallint, B bigint, DT date, TS timestamp,"
                                " MEMO blob sub_type text)"));
    // T was created first, yet M is listed first: the names come in alphabetical order.
    EXPECT_EQ(conn.tableNames(), (QStringList{QStringLiteral("M"), QStringLiteral("T")}));
    EXPECT_TRUE(conn.tableExists(QStringLiteral("m")));
    // Names are matched whole, without regard to case: "m" finds M, "MM" finds nothing.
    EXPECT_FALSE(conn.tableExists(QStringLiteral("MM")));
    EXPECT_TRUE(conn.columnExists(QStringLiteral("M"), QStringLiteral("money")));
    EXPECT_FALSE(conn.columnExists(QStringLiteral("M"), QStringLiteral("NOPE")));
    EXPECT_TRUE(conn.generatorExists(QStringLiteral("GEN_T_ID")));
    EXPECT_FALSE(conn.generatorExists(QStringLiteral("GEN_M_ID")));
    EXPECT_TRUE(conn.triggerExists(QStringLiteral("TR_T")));

    // What columns() must report for one column. Length counts characters, not bytes, and is 0 for
    // types other than CHAR and VARCHAR; precision and scale are filled for DECIMAL and NUMERIC;
    // charset is empty unless the column holds text.
    struct Expect
    {
        const char *name, *type, *sql;
        int length, precision, scale;
        const char *charset;
        bool nullable;
    };
    const Expect expected[] = {
        {"ID", "INTEGER", "INTEGER", 0, 0, 0, "", false},
        {"TXT", "VARCHAR", "VARCHAR(13)", 13, 0, 0, "UTF8", true},
        {"C", "CHAR", "CHAR(3)", 3, 0, 0, "UTF8", true},
        {"MONEY", "DECIMAL", "DECIMAL(8,2)", 0, 8, 2, "", true},
        {"BIG", "NUMERIC", "NUMERIC(18,4)", 0, 18, 4, "", true},
        {"D", "DOUBLE PRECISION", "DOUBLE PRECISION", 0, 0, 0, "", true},
        {"S", "SMALLINT", "SMALLINT", 0, 0, 0, "", true},
        {"B", "BIGINT", "BIGINT", 0, 0, 0, "", true},
        {"DT", "DATE", "DATE", 0, 0, 0, "", true},
        {"TS", "TIMESTAMP", "TIMESTAMP", 0, 0, 0, "", true},
        {"MEMO", "BLOB", "BLOB SUB_TYPE TEXT", 0, 0, 0, "UTF8", true},
    };
    const std::vector<ColumnInfo> cols = conn.columns(QStringLiteral("M"));
    // Stops the test on a different count, since the loop indexes expected by the columns found.
    ASSERT_EQ(cols.size(), std::size(expected));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Expect &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(cols[i].name, QString::fromUtf8(e.name));
        EXPECT_EQ(cols[i].typeName, QString::fromUtf8(e.type));
        EXPECT_EQ(cols[i].sqlType(), QString::fromUtf8(e.sql));
        EXPECT_EQ(cols[i].length, e.length);
        EXPECT_EQ(cols[i].precision, e.precision);
        EXPECT_EQ(cols[i].scale, e.scale);
        EXPECT_EQ(cols[i].charset, QString::fromUtf8(e.charset));
        EXPECT_EQ(cols[i].nullable, e.nullable);
        // Positions count from 0, in the order of the create statement.
        EXPECT_EQ(cols[i].position, int(i));
    }
    // An unknown table gives an empty list and no error, so a caller that must tell the two apart
    // has to ask tableExists.
    EXPECT_TRUE(conn.columns(QStringLiteral("NO_SUCH_TABLE")).empty());
}

TEST_F(DbTest, ErrorCategories)
{
    conn.execute(QStringLiteral("insert into T (ID, NAME) values (1, 'a')"));
    // N has no trigger that could fill in ID, so the null in the cases below reaches the NOT NULL
    // rule; its check refuses X = -1.
    conn.execute(QStringLiteral("create table N (ID integer not null, X integer check (X > 0))"));
    struct Case
    {
        const char *sql;
        ErrorCategory category;
    };
    // Row 1 inserted above makes the fourth case a duplicate key. Creating a table that exists
    // counts as Syntax, like an unknown name. "commit" as SQL text is Usage, because transactions
    // are ended through the Transaction class.
    const Case cases[] = {
        {"select NOPE from T", ErrorCategory::Syntax},
        {"select * from NO_SUCH_TABLE", ErrorCategory::Syntax},
        {"selec * from T", ErrorCategory::Syntax},
        {"insert into T (ID) values (1)", ErrorCategory::Constraint},
        {"insert into N (ID) values (null)", ErrorCategory::Constraint},
        {"insert into N (ID, X) values (1, -1)", ErrorCategory::Constraint},
        {"insert into T (CODE) values ('abcde')", ErrorCategory::Conversion},
        {"insert into T (QTY) values ('abc')", ErrorCategory::Conversion},
        {"create table T (ID integer)", ErrorCategory::Syntax},
        {"commit", ErrorCategory::Usage},
    };
    // The cases share one connection, so each failure must leave it ready for the next statement.
    for (const Case &c : cases)
        EXPECT_EQ(categoryOf([&] { conn.execute(QString::fromUtf8(c.sql)); }), c.category) << c.sql;

    // A row held by another attachment's transaction is a conflict, reported at once.
    Connection other;
    other.open(path);
    // Declared after its connection and so destroyed before it: the pending update is rolled back
    // while the attachment is still open.
    Transaction tr(other);
    other.execute(QStringLiteral("update T set NAME = 'b' where ID = 1"));
    EXPECT_EQ(categoryOf([&] { conn.execute(QStringLiteral("update T set NAME = 'c' where ID = 1")); }),
              ErrorCategory::Conflict);
}

TEST_F(DbTest, CursorsEndWithTheirTransactionAndTheConnection)
{
    for (int i = 0; i < 3; ++i)
        conn.execute(QStringLiteral("insert into T (NAME) values ('r')"));
    Statement s = conn.query(QStringLiteral("select ID from T order by ID"));
    ASSERT_TRUE(s.next());
    // Closing with two of the three rows unread ends the cursor, though the Statement object lives
    // on. Running it again throws, while next() just reports that there are no more rows.
    conn.close();
    EXPECT_THROW(s.execute(), DbError);
    EXPECT_FALSE(s.next());
}
