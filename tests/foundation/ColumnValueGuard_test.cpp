// The one guard every write passes: a value its column cannot hold is refused
// before anything is sent, with one Thai message naming the person and the
// column's caption; a text is stored no longer than its column.

#include "foundation/ColumnValueRefusal.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/db/ColumnValueError.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"
#include "foundation/db/ParamTargets.h"
#include "foundation/db/RowUpdates.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/schema/SchemaRoutines.h"
#include "foundation/schema/SchemaUpgrade.h"

#include "DbTestSupport.h"

#include <QDir>

#include <functional>

namespace {

using db::ColumnValueError;
using db::Params;
using db::Value;

// Both values go into the test rows and are looked for again in the messages, so a change here
// must be carried into the literal messages spelled out further down.
const QString Pid = QStringLiteral("3100500123456");
const QString Name = QStringLiteral("สมชาย ใจดี");

// The parse result is dereferenced without a check, so only texts that Currency can read may be
// passed.
Currency amount(const char *text)
{
    return *Currency::fromProgramText(text);
}

// A database as the program makes it: the table script, then every upgrade.
class GuardTest : public dbtest::FreshDbTest
{
protected:
    // The order matters: the upgrades run on the tables the script has made, and the captions are
    // saved before they are replaced.
    void SetUp() override
    {
        createDatabase(QStringLiteral("guard.fdb"));
        schema::CreateTablesFromScript(conn, QDir(testsupport::sourceDir()).filePath(QStringLiteral("data")),
                                       QStringLiteral("KORVANE"));
        schema::BringSchemaUpToDate(conn);
        TConfig::CreateTable(conn);
        // The captions are globals that outlive the test, so their values are kept for TearDown.
        // Entry 12 captions PAY12 and T_112 in the cases below, and entry 11 captions REC11.
        savedCaptions = {ExpenseCaptions[12], IncomeColumns[11].Caption};
        ExpenseCaptions[12] = QStringLiteral("ค่าหุ้นสหกรณ์");
        IncomeColumns[11].Caption = QStringLiteral("เงินเดือนครึ่งแรก");
    }
    void TearDown() override
    {
        ExpenseCaptions[12] = savedCaptions.first;
        IncomeColumns[11].Caption = savedCaptions.second;
    }

    // Returns the key the engine gave the new row; next() has to fetch the returned row before its
    // value can be read.
    std::int64_t addPerson(const QString &pid, const QString &name)
    {
        db::Statement insert(conn, QStringLiteral("insert into TB_SALARY (PID, NAME) values (?, ?) returning ID"));
        insert.execute({pid, name});
        insert.next();
        return insert.integerValue(0);
    }

    // Every row of the tables a case may write, for before and after.
    db::Rows dump()
    {
        db::Rows all;
        for (const char *table : {"TB_SALARY", "TB_COPPER"}) {
            // The order by ID makes two dumps of unchanged tables equal row for row, so a plain
            // comparison shows whether a write left anything behind.
            db::Rows rows = conn.fetchAll(QStringLiteral("select * from %1 order by ID").arg(QLatin1String(table)));
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }

    // The error a write threw, and that it changed nothing.
    std::optional<ColumnValueError> refusal(const std::function<void()> &write)
    {
        // The rows are read before the write and again in the handler, when the write's own
        // objects, an uncommitted transaction among them, are already gone. Another type of
        // exception is not caught and fails the test.
        const db::Rows before = dump();
        try {
            write();
        } catch (const ColumnValueError &e) {
            EXPECT_EQ(dump(), before) << e.message().toStdString();
            return e;
        }
        // An empty result means the write went through; callers use it for the accepted values as
        // well as the refused ones.
        return std::nullopt;
    }

    // First is the expense caption, second the income caption, in the order TearDown puts them
    // back.
    std::pair<QString, QString> savedCaptions;
};

// How a case writes: each of the ways a value reaches the engine.
enum class Writer { Statement, DatasetPost, RowUpdates };

// One value written one way into one column. An empty refused means the value must be stored and
// read back equal; otherwise it names the expected problem, and caption is what the message must
// show between quotes.
struct Case
{
    const char *what;
    Writer writer;
    const char *table;
    const char *column;
    Value value;
    std::optional<ColumnValueError::Problem> refused;
    const char *caption;   // in the officer's message
};

// All cases write to the same two rows in turn, and accepted values stay there for the later ones.
// A case that changes PID or NAME would therefore break the name checks of the cases after it.
TEST_F(GuardTest, ValuesTheirColumnsCannotHoldAreRefusedNamingPersonAndCaption)
{
    const std::int64_t id = addPerson(Pid, Name);
    // This insert gives the row no name, only the person's key and citizen ID, yet refusals on
    // TB_COPPER must show the name too, so it has to be looked up in TB_SALARY.
    conn.execute(QStringLiteral("insert into TB_COPPER (SAL_ID, PID, PAYNO) values (?, ?, 12)"), {id, Pid});
    // No condition is needed because the table holds just the row inserted above.
    const std::int64_t record = std::get<std::int64_t>(conn.scalar(QStringLiteral("select ID from TB_COPPER")));

    using P = ColumnValueError::Problem;
    // One letter more than the 80 that the last case stores. The letter takes three bytes in
    // UTF-8, so the limit is shown to count characters, not bytes.
    const QString longName = QString(81, QChar(0x0E01));
    // The amounts sit on either side of the 32-bit limit: 21474836.47 is 2147483647 satang and is
    // stored, 21474836.48 is one satang more and is refused. On the negative side -21474836.48 is
    // refused too, although -2147483648 would fit 32 bits. The whole number 21474837 is scaled
    // before it is judged: 2147483700 satang is too many.
    const Case cases[] = {
        // A pay-row amount: NUMERIC(15,2), held to what the month's backup keeps.
        {"PAY12 at the limit", Writer::RowUpdates, "TB_SALARY", "PAY12", amount("21474836.47"), {}, ""},
        {"PAY12 beyond", Writer::RowUpdates, "TB_SALARY", "PAY12", amount("21474836.48"), P::TooLarge, "ค่าหุ้นสหกรณ์"},
        {"PAY12 below", Writer::DatasetPost, "TB_SALARY", "PAY12", amount("-21474836.48"), P::TooLarge, "ค่าหุ้นสหกรณ์"},
        {"T_112 beyond", Writer::Statement, "TB_SALARY", "T_112", amount("21474836.48"), P::TooLarge, "ค่าหุ้นสหกรณ์ ยอดที่ขอหัก"},
        // A DECIMAL(8,2) column holds a 32-bit count of satang.
        {"REC11 at the limit", Writer::Statement, "TB_SALARY", "REC11", amount("21474836.47"), {}, ""},
        {"REC11 beyond", Writer::Statement, "TB_SALARY", "REC11", amount("32210404.71"), P::TooLarge, "เงินเดือนครึ่งแรก"},
        {"CAPITAL at the limit", Writer::DatasetPost, "TB_COPPER", "CAPITAL", amount("21474836.47"), {}, ""},
        {"CAPITAL beyond", Writer::DatasetPost, "TB_COPPER", "CAPITAL", amount("21474836.48"), P::TooLarge, "ทุนเรือนหุ้น"},
        {"DEBT below", Writer::Statement, "TB_COPPER", "DEBT", amount("-21474836.48"), P::TooLarge, "หนี้รายเดือน"},
        {"DEBT as a whole number", Writer::Statement, "TB_COPPER", "DEBT", std::int64_t(21474837), P::TooLarge, "หนี้รายเดือน"},
        // Whole-number columns.
        {"PAY3 whole", Writer::DatasetPost, "TB_SALARY", "PAY3", std::int64_t(1235), {}, ""},
        {"PAY3 with a fraction", Writer::DatasetPost, "TB_SALARY", "PAY3", amount("1234.56"), P::Fraction, "ชพค."},
        {"PAY4 with a fraction", Writer::RowUpdates, "TB_SALARY", "PAY4", 0.5, P::Fraction, "ชพส."},
        {"PAYNO beyond", Writer::Statement, "TB_COPPER", "PAYNO", std::int64_t(2147483648), P::TooLarge, "PAYNO"},
        // Texts.
        {"COPID one longer", Writer::Statement, "TB_COPPER", "COPID", QStringLiteral("12345678901"), P::TooLong, "เลขสมาชิก"},
        {"NAME one longer", Writer::DatasetPost, "TB_SALARY", "NAME", longName, P::TooLong, "ชื่อ - นามสกุล"},
        // Last: the person's name is then another.
        {"NAME at its length", Writer::DatasetPost, "TB_SALARY", "NAME", QString(80, QChar(0x0E01)), {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        const std::int64_t row = table == QLatin1String("TB_SALARY") ? id : record;
        // The write is wrapped in a lambda so that refusal() can dump the tables before it runs.
        const auto write = [&] {
            switch (c.writer) {
            case Writer::Statement:
                // Names of tables and columns cannot be bound as parameters, so they are put into
                // the text; the value itself is always bound and so meets the guard.
                conn.execute(QStringLiteral("update %1 set %2 = ? where ID = ?").arg(table, column), {c.value, row});
                break;
            case Writer::DatasetPost: {
                db::Dataset ds(&conn);
                // The dataset is opened on the one row, so edit() and post() act on the row under
                // test.
                ds.setSql(QStringLiteral("select * from %1 where ID = %2").arg(table).arg(row));
                ds.open();
                ds.edit();
                ds.field(column).setValue(c.value);
                ds.post();
                break;
            }
            case Writer::RowUpdates: {
                // The commit comes after apply(), so a refusal leaves the block with nothing
                // committed and the dump in refusal() must find the old rows.
                db::Transaction transaction(conn);
                db::RowUpdates updates(conn, table);
                updates.add(row, column + QStringLiteral(" = ?"), {c.value});
                updates.apply();
                transaction.commit();
                break;
            }
            }
        };
        const std::optional<ColumnValueError> error = refusal(write);
        // An accepted value must also arrive unchanged: it is read back and compared, so silent
        // rounding or cutting would fail here.
        if (!c.refused) {
            EXPECT_FALSE(error) << error->message().toStdString();
            EXPECT_EQ(conn.scalar(QStringLiteral("select %1 from %2 where ID = ?").arg(column, table), {row}), c.value);
            continue;
        }
        // ASSERT ends the whole test at the first missing refusal, since the lines below
        // dereference the error.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->problem(), *c.refused);
        EXPECT_EQ(error->table(), table);
        EXPECT_EQ(error->column(), column);
        EXPECT_FALSE(error->key().isEmpty());
        const QString text = error->userText();
        EXPECT_TRUE(text.contains(Pid)) << text.toStdString();
        EXPECT_TRUE(text.contains(Name)) << text.toStdString();
        // The quotes and the blank after them make the caption match as a whole. Without them the
        // caption of PAY12 would also be found in that of T_112, which begins with the same words.
        EXPECT_TRUE(text.contains(QStringLiteral("ช่อง \"%1\" ").arg(QString::fromUtf8(c.caption))))
            << text.toStdString();
        // The office's caption, never the column's name, unless no window shows one.
        if (QString::fromUtf8(c.caption) != column) {
            // PAYNO is the case skipped here: its expected caption is the column name itself.
            EXPECT_FALSE(text.contains(column)) << text.toStdString();
        }
        EXPECT_EQ(error->message(), text);   // what any window shows, in Thai only
        // These are words of the engine's own errors; their absence shows that the text was made
        // by the guard and not passed on from the database.
        EXPECT_FALSE(text.contains(QStringLiteral("overflow")) || text.contains(QStringLiteral("truncation")));
    }
}

TEST_F(GuardTest, TheOfficersMessageSaysWhatTheColumnHolds)
{
    const std::int64_t id = addPerson(Pid, Name);
    // An accepted write gives an empty string, so the comparison fails with a readable difference.
    // A refused one leaves the row as it was, and each expectation starts from the same person.
    const auto text = [&](const QString &column, const Value &value) {
        const std::optional<ColumnValueError> e = refusal([&] {
            conn.execute(QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(column), {value, id});
        });
        return e ? e->userText() : QString();
    };
    EXPECT_EQ(text(QStringLiteral("PAY12"), amount("21474836.48")),
              QStringLiteral("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"ค่าหุ้นสหกรณ์\" "
                             "จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                             "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    EXPECT_EQ(text(QStringLiteral("PAY3"), amount("1234.56")),
              QStringLiteral("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"ชพค.\" "
                             "จำนวน 1,234.56 ต้องเป็นตัวเลขไม่เกิน 2,147,483,647 ไม่มีทศนิยม "
                             "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    // Fourteen digits go to a column of thirteen. The message names the person by the citizen ID
    // still stored, not by the refused one.
    EXPECT_EQ(text(QStringLiteral("PID"), QStringLiteral("31005001234567")),
              QStringLiteral("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"เลขประชาชน\" "
                             "ยาวเกิน 13 ตัวอักษร ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
}

// No row exists yet to look the person up in, so the name and citizen ID must come from the other
// bound values, and the key is the PID instead of a row ID.
TEST_F(GuardTest, ANewPersonIsNamedByTheValuesOfTheInsert)
{
    const std::optional<ColumnValueError> e = refusal([&] {
        conn.execute(QStringLiteral("insert into TB_SALARY (PID, NAME, PAY13) values (?, ?, ?)"),
                     {Pid, Name, amount("30000000")});
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key(), QStringLiteral("PID ") + Pid);
    EXPECT_TRUE(e->userText().contains(QStringLiteral("เลขประชาชน ") + Pid + QLatin1Char(' ') + Name));
}

// When a parameter is not written straight into a column, the guard has only the type the engine
// describes for it. 1.50 would fit PAY12, yet it is refused as a fraction, and the error carries
// no column name.
TEST_F(GuardTest, AParameterInAnExpressionIsJudgedByItsDescribedType)
{
    const std::int64_t id = addPerson(Pid, Name);
    // The engine describes "coalesce(?, 0)" as a whole number, whatever the column.
    const std::optional<ColumnValueError> e = refusal([&] {
        // The addition matters: as the ParamTargets test shows, a bare coalesce(?, ...) still
        // counts as written into its column, while a sum gives the parameter none.
        conn.execute(QStringLiteral("update TB_SALARY set PAY12 = coalesce(?, 0) + 0 where ID = ?"), {amount("1.50"), id});
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->problem(), ColumnValueError::Problem::Fraction);
    EXPECT_TRUE(e->column().isEmpty());
    // A query compares: a fraction goes to the engine as before.
    EXPECT_NO_THROW(conn.scalar(QStringLiteral("select count(*) from TB_SALARY where PAY3 > ?"), {amount("1.50")}));
}

// A search is never refused as a save: a value beyond what the column holds is
// compared as it is, so that "more than" it finds nobody and "less than" it
// everybody, and an update whose condition no row can meet writes nothing.
TEST_F(GuardTest, AComparedValueBeyondItsColumnIsCompared)
{
    const std::int64_t id = addPerson(Pid, Name);
    // Every comparison below is judged against these two values, 100 and 2.
    conn.execute(QStringLiteral("update TB_SALARY set REC11 = 100, PAY3 = 2 where ID = ?"), {id});
    // The alias A is part of each condition, so the guard must also find the column behind an
    // aliased name.
    const auto count = [&](const QString &condition, const Value &value) {
        return conn.scalar(QStringLiteral("select count(*) from TB_SALARY A where ") + condition, {value});
    };
    const Value none(std::int64_t{0}), one(std::int64_t{1});
    // 100 is neither above nor equal to thirty million, but it is below it and above minus thirty
    // million. A value clipped to the column's limit could still pass these; the fractions below
    // are stricter.
    EXPECT_EQ(count(QStringLiteral("A.REC11 > ?"), amount("30000000")), none);
    EXPECT_EQ(count(QStringLiteral("A.REC11 = ?"), amount("30000000")), none);
    EXPECT_EQ(count(QStringLiteral("A.REC11 < ?"), amount("30000000")), one);
    EXPECT_EQ(count(QStringLiteral("A.REC11 > ?"), amount("-30000000")), one);
    // The stored 2 tells rounding from true comparison: 1.5 rounded to 2 would find the row, and
    // 2.5 cut to 2 would lose it.
    EXPECT_EQ(count(QStringLiteral("A.PAY3 = ?"), amount("1.5")), none);
    EXPECT_EQ(count(QStringLiteral("A.PAY3 < ?"), amount("2.5")), one);
    EXPECT_EQ(count(QStringLiteral("A.PID = ?"), Pid + QStringLiteral("99")), none);
    // 4294967296 is 2 to the power 32, so cutting it to 32 bits would leave 0 and search for
    // another key.
    EXPECT_EQ(count(QStringLiteral("A.ID = ?"), std::int64_t{4294967296}), none);
    // The same statement takes a value its column holds afterwards.
    db::Statement search(conn, QStringLiteral("select count(*) from TB_SALARY where REC11 >= ?"));
    // One statement object runs twice, first with the value beyond the column and then with 100,
    // to show that the first leaves nothing behind that spoils the second. The cursor is closed
    // before each new execute.
    for (const auto &[value, found] : {std::pair{amount("30000000"), none}, std::pair{amount("100"), one}}) {
        search.execute({value});
        ASSERT_TRUE(search.next());
        EXPECT_EQ(search.value(0), found);
        search.close();
    }
    const db::Rows before = dump();
    // Here the value beyond the column stands only in the condition, so the update must run and
    // report 0 rows instead of being refused.
    EXPECT_EQ(conn.execute(QStringLiteral("update TB_SALARY set PAY12 = 1 where REC11 = ?"), {amount("30000000")}), 0);
    EXPECT_EQ(conn.execute(QStringLiteral("delete from TB_SALARY where ID = ?"), {std::int64_t{4294967296}}), 0);
    EXPECT_EQ(dump(), before);
}

// A memo note keeps its person's pay-row ID in PID: a refused note names the
// person by citizen ID and name, written new or changed.  Its UNICODE_FSS column
// keeps a character past U+FFFF as two: 999 letters and one emoji are refused
// before the engine sees them, 998 and one go in.
TEST_F(GuardTest, AMemoNoteIsMeasuredAsStoredAndNamesItsPerson)
{
    const std::int64_t id = addPerson(Pid, Name);
    // One code point, but two UTF-16 units in the QString. With 999 letters that makes 1001
    // against a limit of 1000, where counting code points would give exactly 1000 and let it
    // through.
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    const QString insert = QStringLiteral("insert into TB_REMARK (XDATE, PID, COMMENT) values (?, ?, ?) returning ID");
    const std::optional<ColumnValueError> e = refusal([&] {
        // PID is bound as the text of the pay-row ID, so the message has to turn it into the
        // person's citizen ID and name.
        conn.scalar(insert, {QStringLiteral("25691217"), QString::number(id), QString(999, QChar(0x0E01)) + emoji});
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->problem(), ColumnValueError::Problem::TooLong);
    EXPECT_EQ(e->userText(), QStringLiteral("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"หมายเหตุ\" ยาวเกิน 1000 ตัวอักษร "
                                            "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    const QString fits = QString(998, QChar(0x0E01)) + emoji;
    // The insert returns the new note's ID, which the read and the update below use as their key.
    const Value note = conn.scalar(insert, {QStringLiteral("25691217"), QString::number(id), fits});
    EXPECT_EQ(conn.scalar(QStringLiteral("select COMMENT from TB_REMARK where ID = ?"), {note}), Value(fits));
    // The stored note already fills all 1000 places, so one plain letter is too many. This update
    // binds no PID, so the person must be found through the note's own row.
    const std::optional<ColumnValueError> changed = refusal([&] {
        conn.execute(QStringLiteral("update TB_REMARK set COMMENT = ? where ID = ?"), {fits + QLatin1Char('a'), note});
    });
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->userText().startsWith(QStringLiteral("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"หมายเหตุ\"")))
        << changed->userText().toStdString();
}

// Every text column of the program's tables: a value of its length plus blanks
// is stored at its length, with the blanks within the length kept, as the engine
// cut those of the text bound as a CHAR; one more letter is refused.
TEST_F(GuardTest, EveryTextColumnStoresItsLengthAndRefusesOneMore)
{
    // Counts the columns really checked, for the lower bound at the end.
    int columns = 0;
    for (const QString &table : conn.tableNames()) {
        for (const db::ColumnInfo &c : conn.columns(table)) {
            if (c.length <= 0 || (c.typeName != QLatin1String("VARCHAR") && c.typeName != QLatin1String("CHAR")))
                continue;
            SCOPED_TRACE((table + QLatin1Char('.') + c.name).toStdString());
            ++columns;
            // Thai letters where the column keeps them, so that characters and
            // bytes differ.
            const QChar letter = c.charset == QLatin1String("UTF8") || c.charset == QLatin1String("UNICODE_FSS")
                                     ? QChar(0x0E01)
                                     : QLatin1Char('a');
            const QString full(c.length, letter);
            // The table is emptied before each insert, so that the reads without a condition find
            // exactly the row just written.
            conn.execute(QStringLiteral("delete from %1").arg(table));
            const QString insert = QStringLiteral("insert into %1 (%2) values (?)").arg(table, c.name);
            const QString read = QStringLiteral("select %1 from %2").arg(c.name, table);
            // The previous build's cases: the letters, then blanks past the length.
            conn.execute(insert, {full + QStringLiteral("   ")});
            EXPECT_EQ(conn.scalar(read), Value(full));
            conn.execute(QStringLiteral("delete from %1").arg(table));
            // One letter short, then three blanks: in a column of 13 that is 12 letters and 3
            // blanks, of which one blank fits and two are cut. In a column of length 1 no letter
            // is left and a single blank is stored.
            const QString shorter = QString(c.length - 1, letter);
            conn.execute(insert, {shorter + QStringLiteral("   ")});
            EXPECT_EQ(conn.scalar(read), Value(shorter + QLatin1Char(' ')));
            // Counts the stored bytes in the engine itself, so the blank is shown to be kept
            // there. Twelve Thai letters of three bytes and one blank give 37.
            EXPECT_EQ(conn.scalar(QStringLiteral("select octet_length(%1) from %2").arg(c.name, table)),
                      Value(std::int64_t(shorter.toUtf8().size() + 1)));

            // Only blanks past the length may be dropped. In the second text cutting the last
            // blank still leaves one letter too many, so it must be refused as well. The update
            // relies on the row the insert above left in the table.
            for (const QString &longer : {full + letter, full + letter + QLatin1Char(' ')}) {
                const std::optional<ColumnValueError> e = refusal(
                    [&] { conn.execute(QStringLiteral("update %1 set %2 = ?").arg(table, c.name), {longer}); });
                ASSERT_TRUE(e);
                EXPECT_EQ(e->problem(), ColumnValueError::Problem::TooLong);
                EXPECT_EQ(e->table(), table);
                EXPECT_EQ(e->column(), c.name);
                // The error carries the column's length, not that of the refused text, and the
                // message repeats it.
                EXPECT_EQ(e->length(), c.length);
                EXPECT_TRUE(e->userText().contains(QStringLiteral("ยาวเกิน %1 ตัวอักษร").arg(c.length)));
            }
            conn.execute(QStringLiteral("delete from %1").arg(table));
        }
    }
    // Without this bound the test would pass if the filter skipped every column. It is a minimum,
    // so added text columns do not break it.
    EXPECT_GE(columns, 124);
}

// The refusal is caught by hand here because the rows are compared once the try block has been
// left and its transaction destroyed.
TEST_F(GuardTest, ABatchRefusedMidwayWritesNothing)
{
    std::vector<std::int64_t> ids;
    // The counter completes each citizen ID to 13 digits; number 3 becomes 3100500123453, the one
    // the message must name.
    for (int i = 0; i < 5; ++i)
        ids.push_back(addPerson(QStringLiteral("310050012345%1").arg(i), QStringLiteral("คนที่ %1").arg(i)));
    const db::Rows before = dump();
    db::Rows after;
    try {
        db::Transaction transaction(conn);
        // This statement is valid and runs first in the same transaction, so its PAY13 values must
        // vanish along with the refused batch.
        conn.execute(QStringLiteral("update TB_SALARY set PAY13 = 1"));
        db::RowUpdates updates(conn, QStringLiteral("TB_SALARY"));
        for (std::size_t i = 0; i < ids.size(); ++i)
            updates.add(ids[i], QStringLiteral("PAY12 = ?"), {i == 3 ? amount("21474836.48") : amount("100")});
        updates.apply();
        transaction.commit();
        // Reached only if nothing was thrown; without it a batch that went through would skip the
        // checks on the message.
        ADD_FAILURE() << "the batch went through";
    } catch (const ColumnValueError &e) {
        EXPECT_TRUE(e.userText().contains(QStringLiteral("3100500123453 คนที่ 3"))) << e.userText().toStdString();
    }
    EXPECT_EQ(dump(), before);
}

// The column each "?" goes into, read from the statement's text.
TEST(ParamTargets, EachParameterIsGivenTheColumnItIsWrittenInto)
{
    // Writes one word for each parameter found: TABLE.COLUMN, followed by "?" when it is compared
    // in a condition, or "-" when it has no column.
    const auto targets = [](const char *sql) {
        QStringList out;
        for (const db::ParamTarget &t : db::FindParamTargets(QString::fromUtf8(sql)))
            out << (t.table.isEmpty() ? QStringLiteral("-") : t.table + QLatin1Char('.') + t.column
                                                                  + (t.condition ? QStringLiteral("?") : QString()));
        return out.join(QLatin1Char(' '));
    };
    // A parameter inside a sum gets no column, since the sum and not the parameter is what the
    // column receives.
    EXPECT_EQ(targets("insert into TB_SALARY (PID, NAME, PAY12) values (?, ?, ? + 1)"),
              QStringLiteral("TB_SALARY.PID TB_SALARY.NAME -"));
    // Quoted names are given without their quotes, and the question mark inside the string literal
    // is no parameter, so a single target comes out.
    EXPECT_EQ(targets("insert into \"TB_COPPER\" (\"CAPITAL\", DEBT) values (?, 'a?b') returning ID"),
              QStringLiteral("TB_COPPER.CAPITAL"));
    EXPECT_EQ(targets("update or insert into T (A, B) values (?, ?) matching (A)"), QStringLiteral("T.A T.B"));
    // Lower-case names come out in capitals and the alias A is replaced by its table. PAY13 + ?
    // has no column, coalesce keeps its own, and a comparison is recognised with the parameter on
    // either side.
    EXPECT_EQ(targets("update tb_salary A set A.PAY12 = ?, PAY13 = PAY13 + ?, PAY14 = coalesce(?, PAY14) "
                      "where A.ID = ? and (PID = ? or ? = NAME)"),
              QStringLiteral("TB_SALARY.PAY12 - TB_SALARY.PAY14 TB_SALARY.ID? TB_SALARY.PID? TB_SALARY.NAME?"));
    // Question marks in comments are not counted, and the line comment ends at the line break, so
    // the condition after it is still read.
    EXPECT_EQ(targets("update T set A = ? -- B = ?\n where ID = ? /* ? */"), QStringLiteral("T.A T.ID?"));
    EXPECT_EQ(targets("delete from T where ID = ?"), QStringLiteral("T.ID?"));
    // A plain select gives no target even for its condition, unlike the update and delete above.
    EXPECT_EQ(targets("select * from TB_SALARY where ID = ?"), QStringLiteral("-"));
    // The parameter in the source query has no column, while the one in the update branch belongs
    // to the table being merged into.
    EXPECT_EQ(targets("merge into T using (select ? as X from RDB$DATABASE) S on T.ID = S.X "
                      "when matched then update set A = ?"),
              QStringLiteral("- T.A"));
}

} // namespace
