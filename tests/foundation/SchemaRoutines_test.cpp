/*
 * Checks the schema routines against a real Firebird database and the file copy against real
 * files. The fixture gives each of its tests a fresh folder, database and open connection. A test
 * makes tables through the routines or through a script written into that folder, then reads the
 * outcome from the system tables with the schematest helpers, so a routine's own answer is not its
 * only witness. Refused input is followed by a second look at the schema where leftovers would
 * matter. The file copy test needs no database and so stands outside the fixture.
 */
#include "foundation/db/Connection.h"
#include "foundation/schema/FileCopy.h"
#include "foundation/schema/ScriptError.h"
#include "foundation/schema/SchemaRoutines.h"

#include "SchemaTestSupport.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace schematest;

namespace {

class SchemaRoutines : public ::testing::Test
{
protected:
    // googletest builds a new fixture object for each test, so tables, generators and ids start
    // from nothing every time.
    void SetUp() override
    {
        // The file has to exist before open() can attach to it, hence create first, with the same
        // path.
        db::Connection::create(folder.file(QStringLiteral("t.fdb")));
        conn.open(folder.file(QStringLiteral("t.fdb")));
    }

    // Leaves T.inc in the database's folder, where CreateTablesFromScript finds it when given
    // folder.path() and the name T. A second call replaces the earlier script, since WriteOnly
    // truncates.
    void writeScript(const char *text)
    {
        QFile file(folder.file(QStringLiteral("T.inc")));
        // A failed ASSERT leaves only this helper; the calling test records the failure but runs
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Declared before conn, so it is destroyed after it: the connection goes while the folder
    // object still exists.
    testsupport::TempFolder folder;
    db::Connection conn;
};

TEST_F(SchemaRoutines, CreateTableStripsThePrefixAndAddsTheKeyObjects)
{
    // A lower-case name with the prefix and a bare name end up alike: tb_saving becomes TB_SAVING
    // and PLAIN becomes TB_PLAIN. The generator takes the whole name without prefix, the trigger
    // its first three letters, as in TR_SAV.
    schema::CreateTable(conn, QStringLiteral("tb_saving"), QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, A INTEGER"));
    schema::CreateTable(conn, QStringLiteral("PLAIN"), QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY"));
    EXPECT_EQ(readSchema(conn).keys(), (QStringList{QStringLiteral("TB_PLAIN"), QStringLiteral("TB_SAVING")}));
    EXPECT_EQ(generators(conn), (QStringList{QStringLiteral("GEN_PLAIN_ID"), QStringLiteral("GEN_SAVING_ID")}));
    EXPECT_EQ(triggers(conn), (QStringList{QStringLiteral("TR_PLA TB_PLAIN"), QStringLiteral("TR_SAV TB_SAVING")}));
}

TEST_F(SchemaRoutines, ExistenceTests)
{
    schema::CreateTable(conn, QStringLiteral("TB_X"), QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(5)"));
    EXPECT_TRUE(schema::TableExists(conn, QStringLiteral("TB_X")));
    EXPECT_FALSE(schema::TableExists(conn, QStringLiteral("TB_Y")));
    // A quote in the name is looked up as text and matches no table, so the answer is false and
    // not an SQL error.
    EXPECT_FALSE(schema::TableExists(conn, QStringLiteral("TB_X'; --")));
    EXPECT_TRUE(schema::FieldExists(conn, QStringLiteral("TB_X"), QStringLiteral("NAME")));
    // The column name is compared exactly, as the engine stores it.
    EXPECT_FALSE(schema::FieldExists(conn, QStringLiteral("TB_X"), QStringLiteral("name")));
    EXPECT_FALSE(schema::FieldExists(conn, QStringLiteral("TB_X"), QStringLiteral("EMAIL")));
    // A missing table is an error here, not false; a caller unsure of the table asks TableExists
    // first.
    EXPECT_THROW(schema::FieldExists(conn, QStringLiteral("TB_Y"), QStringLiteral("NAME")), db::DbError);

    schema::AddField(conn, QStringLiteral("TB_X"), QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(150)"));
    // The comma inside DECIMAL(8,2) belongs to the type and must pass, unlike the one in
    // NamesAndTypesMustBePlain that starts another clause. New columns go to the end in the order
    // given.
    schema::AddFields(conn, QStringLiteral("TB_X"),
                      {{QStringLiteral("A"), QStringLiteral("DECIMAL(8,2)")}, {QStringLiteral("B"), QStringLiteral("INTEGER")}});
    EXPECT_EQ(readSchema(conn).value(QStringLiteral("TB_X")),
              (QStringList{QStringLiteral("ID INTEGER"), QStringLiteral("NAME VARCHAR(5)"),
                           QStringLiteral("EMAIL VARCHAR(150)"), QStringLiteral("A DECIMAL(8,2)"),
                           QStringLiteral("B INTEGER")}));
}

// Names and types are given that would carry further SQL if pasted into a statement; each call
// must throw.
TEST_F(SchemaRoutines, NamesAndTypesMustBePlain)
{
    schema::CreateTable(conn, QStringLiteral("TB_X"), QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY"));
    EXPECT_THROW(schema::AddField(conn, QStringLiteral("TB_X; DROP TABLE TB_X"), QStringLiteral("A"),
                                  QStringLiteral("INTEGER")),
                 db::DbError);
    EXPECT_THROW(schema::AddField(conn, QStringLiteral("TB_X"), QStringLiteral("A"),
                                  QStringLiteral("INTEGER, ADD B COMPUTED BY (1)")),
                 db::DbError);
    EXPECT_THROW(schema::FieldExists(conn, QStringLiteral("TB_X WHERE 1=0"), QStringLiteral("ID")), db::DbError);
    EXPECT_THROW(schema::CreateTable(conn, QStringLiteral("TB_Y (ID INTEGER); --"), QString()), db::DbError);
    EXPECT_THROW(schema::GeneratorValue(conn, QStringLiteral("X_ID, 1) FROM RDB$DATABASE --")), db::DbError);
    // The table is still there with its single column, so none of the refused calls got part of
    // its work done.
    EXPECT_EQ(readSchema(conn).value(QStringLiteral("TB_X")), QStringList{QStringLiteral("ID INTEGER")});
}

TEST_F(SchemaRoutines, ScriptSkipsTablesThatExist)
{
    schema::CreateTable(conn, QStringLiteral("TB_A"), QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, X INTEGER"));
    // Ten lines: A exists already, B is new, and A comes up again. B's last column ends in a
    // comma, which the routine has to tolerate, and neither block names an ID column.
    writeScript("#NA\nX INTEGER\nY INTEGER\n#E\n#NB\nZ VARCHAR(3),\n#E\n#NA\nW INTEGER\n#E\n");
    QList<QPair<int, int>> steps;
    schema::CreateTablesFromScript(conn, folder.path(), QStringLiteral("T"),
                                   [&steps](int step, int max) { steps.append({step, max}); });
    const TableColumns tables = readSchema(conn);
    // TB_A keeps its old columns, with neither Y nor W added. TB_B gets an ID column that the
    // script did not list.
    EXPECT_EQ(tables.value(QStringLiteral("TB_A")), (QStringList{QStringLiteral("ID INTEGER"), QStringLiteral("X INTEGER")}));
    EXPECT_EQ(tables.value(QStringLiteral("TB_B")), (QStringList{QStringLiteral("ID INTEGER"), QStringLiteral("Z VARCHAR(3)")}));
    EXPECT_EQ(triggers(conn), (QStringList{QStringLiteral("TR_A TB_A"), QStringLiteral("TR_B TB_B")}));
    // One step per line, then the end of the run.
    ASSERT_EQ(steps.size(), 11);
    // Ten lines give steps 1 to 10, each with maximum 10; the eleventh call, (0, 10), sets the
    // progress back to zero.
    EXPECT_EQ(steps.front(), (QPair<int, int>(1, 10)));
    EXPECT_EQ(steps[9], (QPair<int, int>(10, 10)));
    EXPECT_EQ(steps.back(), (QPair<int, int>(0, 10)));
}

TEST_F(SchemaRoutines, ScriptErrors)
{
    // Caught by hand because the text counts too: message() and what() must both carry the name
    // that was passed in.
    try {
        schema::CreateTablesFromScript(conn, folder.path(), QStringLiteral("KORVANE"));
        ADD_FAILURE() << "missing script accepted";
    } catch (const schema::ScriptError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Create table KORVANE error!"));
        EXPECT_STREQ(e.what(), "Create table KORVANE error!");
    }
    // The refused line comes after a good table: nothing at all is made.
    writeScript("#NA\nX INTEGER\n#E\n#NB\nX INTEGER); DROP TABLE TB_SALARY; --\n#E\n");
    EXPECT_THROW(schema::CreateTablesFromScript(conn, folder.path(), QStringLiteral("T")), schema::ScriptError);
    // Table A was valid and came first, yet is absent, so the script must be checked whole before
    // anything is created.
    EXPECT_TRUE(readSchema(conn).isEmpty());
}

TEST_F(SchemaRoutines, ComboItemsJoinTheNamedFields)
{
    schema::CreateTable(conn, QStringLiteral("TB_D"),
                        QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, DCODE VARCHAR(2), NAME VARCHAR(100), "
                                       "RATE DECIMAL(8,2)"));
    // No ID is given, so the table's trigger supplies it: code 02 is inserted first and gets 1,
    // code 01 gets 2.
    conn.execute(QStringLiteral("INSERT INTO TB_D (DCODE, NAME, RATE) VALUES ('02', ?, 1.5)"), {QStringLiteral("กอง ข")});
    conn.execute(QStringLiteral("INSERT INTO TB_D (DCODE, NAME) VALUES ('01', ?)"), {QStringLiteral("กอง ก")});
    const QString sql = QStringLiteral("SELECT * FROM TB_D ORDER BY DCODE");
    EXPECT_EQ(schema::ComboItemsFromSql(conn, sql, {QStringLiteral("DCODE"), QStringLiteral("NAME")}),
              (QStringList{QStringLiteral("01..กอง ก"), QStringLiteral("02..กอง ข")}));
    // Fields follow the order asked for, not the table's. The first row has no RATE, and the null
    // becomes empty text while its separator stays: name, 2, nothing. The decimal 1.5 comes
    // without padding to two places.
    EXPECT_EQ(schema::ComboItemsFromSql(conn, sql, {QStringLiteral("NAME"), QStringLiteral("ID"), QStringLiteral("RATE")}),
              (QStringList{QStringLiteral("กอง ก..2.."), QStringLiteral("กอง ข..1..1.5")}));
    EXPECT_TRUE(schema::ComboItemsFromSql(conn, QStringLiteral("SELECT * FROM TB_D WHERE 1 = 0"),
                                          {QStringLiteral("NAME")})
                    .isEmpty());
    // An unknown field is an error, not an empty part of the item.
    EXPECT_THROW(schema::ComboItemsFromSql(conn, sql, {QStringLiteral("NOPE")}), db::DbError);
}

TEST(FileCopy, KeepsTheModificationTimeAndReplacesTheTarget)
{
    testsupport::TempFolder folder;
    const QString from = folder.file(QStringLiteral("KORVANE.FD_"));
    const QString to = folder.file(QStringLiteral("KORVANE.FDB"));
    {
        QFile f(from);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 3 << 20 is 3,145,728 bytes; the three extra ones make the length uneven, so a copy in
        // blocks that loses its last short piece would show.
        f.write(QByteArray(3 << 20, 'x') + "end");
        // Set after the write, since writing would move the time to now.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    }
    {
        // The target exists beforehand and is shorter, so the copy has to replace it. The braces
        // close each file, and so write it out, before the copy starts.
        QFile f(to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(schema::CopyFileKeepingTime(from, to));
    QFile copy(to);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(3 << 20, 'x') + "end");
    EXPECT_EQ(copy.fileTime(QFileDevice::FileModificationTime), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    // Exactly two files: no temporary one may stay behind. B sorts before the underscore by
    // character code, hence .FDB first.
    EXPECT_EQ(folderEntries(folder.path()), (QStringList{QStringLiteral("KORVANE.FDB"), QStringLiteral("KORVANE.FD_")}));

    // A missing source is an ordinary false, and no empty target may be left.
    EXPECT_FALSE(schema::CopyFileKeepingTime(folder.file(QStringLiteral("missing")), folder.file(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("x"))));
    // A folder that does not exist: an error, not a silent failure.
    EXPECT_THROW(schema::CopyFileKeepingTime(from, folder.file(QStringLiteral("no/such/folder/x"))), db::DbError);
}

} // namespace
