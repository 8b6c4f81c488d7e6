#include "foundation/db/Connection.h"
#include "foundation/db/ErrorText.h"
#include "foundation/db/Transaction.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/DatabaseHeader.h"
#include "foundation/schema/OpenProblem.h"
#include "foundation/schema/ScriptError.h"
#include "foundation/schema/SchemaRoutines.h"
#include "foundation/schema/SchemaUpgrade.h"
#include "foundation/schema/TableScript.h"

#include "support/ReadOnlyFolder.h"

#include "FaultChild.h"
#include "SchemaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <ibase.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

using namespace schematest;

namespace {

const QString Amount = QStringLiteral("NUMERIC(15,2)"); // the table script's money columns
const QString Money8 = QStringLiteral("DECIMAL(8,2)");

QString col(const char *name, const QString &type)
{
    return QString::fromLatin1(name) + QLatin1Char(' ') + type;
}
QString col(const char *name, const char *type)
{
    return col(name, QString::fromLatin1(type));
}

// prefix + n for n = from..to (two digits when `twoDigits`), each of one type.
QStringList run(const char *prefix, int from, int to, const QString &type, bool twoDigits = false)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QString::fromLatin1(prefix) + (twoDigits ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))
                                                         : QString::number(n))
                    + QLatin1Char(' ') + type;
    return list;
}

const QString Key = QStringLiteral("ID INTEGER");

// Every table of a database made from the template and the table script after the
// whole open sequence: the script's base tables with the columns the upgrade adds
// at their end, in the order added, then the tables the program makes itself.
TableColumns expectedSchema()
{
    TableColumns t;
    t[QStringLiteral("TB_CONFIG")] = {col("SECTOR", "VARCHAR(50)"), col("ITEMS", "VARCHAR(50)"),
                                      col("VALS", "VARCHAR(150)")};
    t[QStringLiteral("TB_DISTRICT")] = {Key, col("DCODE", "VARCHAR(2)"), col("NAME", "VARCHAR(100)"),
                                        col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_SCHOOL")] = {Key, col("DCODE", "VARCHAR(2)"), col("SCODE", "VARCHAR(2)"),
                                      col("NAME", "VARCHAR(100)"), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_PLAN")] = {Key, col("LCODE", "VARCHAR(2)"), col("NAME", "VARCHAR(100)"),
                                    col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_POSITION")] = {Key, col("PCODE", "VARCHAR(3)"), col("NAME", "VARCHAR(150)"),
                                        col("FLAGS", "INTEGER"), col("RCODE", "VARCHAR(100)")};
    t[QStringLiteral("TB_PATHRATE")] = {Key, col("RCODE", "VARCHAR(3)"), col("NAME", "VARCHAR(150)"),
                                        col("R1START", Amount), col("R1END", Amount), col("R1MIDDLE", Amount),
                                        col("R2START", Amount), col("R2END", Amount), col("R2MIDDLE", Amount),
                                        col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_RATE")] = {Key, col("RATE1", Amount), col("RATE2", Amount), col("FLAGS", "INTEGER"),
                                    col("PATH1", "VARCHAR(10)"), col("PATH2", "VARCHAR(10)")};

    QStringList &s = t[QStringLiteral("TB_SALARY")];
    s << Key << col("ITEMNUM", Amount) << col("PID", "VARCHAR(13)") << col("BID", "VARCHAR(20)")
      << col("TID", "VARCHAR(10)") << col("DCODE", "VARCHAR(2)") << col("SCODE", "VARCHAR(2)")
      << col("LCODE", "VARCHAR(2)") << col("SUR", "VARCHAR(20)") << col("NAME", "VARCHAR(80)")
      << col("NOPOSIT", "VARCHAR(10)") << col("PTYPE", "VARCHAR(30)") << col("SAVRATE", Amount)
      << col("POSIT", "VARCHAR(120)") << col("PATH1", "VARCHAR(10)") << col("SALARY1", Amount)
      << col("PATH2", "VARCHAR(10)") << col("SALARY2", Amount) << col("OPATH1", "VARCHAR(10)")
      << col("OSALARY1", Amount) << col("OPATH2", "VARCHAR(10)") << col("OSALARY2", Amount)
      << col("UPSALPER", Amount) << col("UPSALRAT", "VARCHAR(30)") << col("FULLPATH", "VARCHAR(10)");
    s << run("REC", 2, 10, Amount);
    s << col("PAY1", Amount) << col("PAY3", "INTEGER") << col("PAY4", "INTEGER") << col("PAY5", "INTEGER");
    s << run("PAY", 6, 34, Amount);
    s << run("A1", 1, 12, Amount, true) << run("A2", 1, 12, Amount, true) << run("A3", 1, 12, Amount, true)
      << run("A4", 1, 12, Amount, true) << run("A5", 1, 12, Amount, true);
    s << col("MOOHOME", "VARCHAR(50)") << col("ROOMNUM", "VARCHAR(10)") << col("CLASSNUM", "VARCHAR(5)")
      << col("HOMENUM", "VARCHAR(25)") << col("MOO", "VARCHAR(3)") << col("SOI", "VARCHAR(30)")
      << col("ROAD", "VARCHAR(30)") << col("TUMBOL", "VARCHAR(30)") << col("AMPHER", "VARCHAR(30)")
      << col("PROVINCE", "VARCHAR(30)") << col("POSTCODE", "VARCHAR(5)") << col("BACKTAX", "INTEGER")
      << col("FSTATUS", "INTEGER") << col("TAXRESERV", Amount) << col("FLAGS", "INTEGER")
      << col("TR3", "VARCHAR(50)") << col("FATHER", "VARCHAR(50)") << col("MATHER", "VARCHAR(50)")
      << col("WFATHER", "VARCHAR(50)") << col("WMATHER", "VARCHAR(50)");
    // Added by the open sequence and the upgrade steps, in their order.
    s << col("COPID", "VARCHAR(10)") << col("COPBOND", "DECIMAL(10,2)") << col("COPDEBT", "DECIMAL(10,2)")
      << col("COPDEPT", "DECIMAL(10,2)") << col("COPINVA", "DECIMAL(10,2)");
    s << col("EMAIL", "VARCHAR(150)") << col("TELPHONE", "VARCHAR(20)") << col("BANKCODE", "VARCHAR(100)");
    s << run("P_1", 6, 34, Money8, true) << run("T_1", 6, 34, Money8, true);
    s << col("DIS_CHECK", "INTEGER") << col("DIS_MONEY", Money8) << col("TY_BUMNAN", "VARCHAR(100)")
      << col("USERNAME", "VARCHAR(30)") << col("PASSWORD", "VARCHAR(30)") << col("REC11", Money8)
      << col("EMPNO", "VARCHAR(100)") << col("EMPDATE", "VARCHAR(8)");

    t[QStringLiteral("TB_C1CARD")] = QStringList{Key, col("SAL_ID", "INTEGER"), col("PID", "VARCHAR(13)"),
                                                 col("ORDSTR", "VARCHAR(30)"), col("ORDDATE", "VARCHAR(8)"),
                                                 col("ORDTYPE", "INTEGER"), col("POSIT", "VARCHAR(100)"),
                                                 col("PATH1", "VARCHAR(10)"), col("PATH2", "VARCHAR(10)"),
                                                 col("RATE1", Amount), col("RATE2", Amount)}
                                     + run("ADDIT", 1, 4, Amount)
                                     + QStringList{col("COMMENT", "VARCHAR(100)"), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_C2CARD")] = QStringList{Key, col("SAL_ID", "INTEGER"), col("PID", "VARCHAR(13)"),
                                                 col("R1REC", "INTEGER"), col("CDDATE", "VARCHAR(8)"),
                                                 col("TODATE", "VARCHAR(8)"), col("NOPOSIT", "VARCHAR(10)"),
                                                 col("CARDTYPE", "VARCHAR(20)"), col("COMMENT", "VARCHAR(50)"),
                                                 col("FLAGS", "INTEGER")}
                                     + run("RATE", 1, 12, Amount)
                                     + QStringList{col("CYEAR", "VARCHAR(4)"), col("CTYPE", "INTEGER")};
    t[QStringLiteral("TB_BACKPAY")] = {Key, col("PID", "VARCHAR(13)"), col("FULLNAME", "VARCHAR(100)"),
                                       col("POSIT", "VARCHAR(50)"), col("NOPOSIT", "VARCHAR(10)"),
                                       col("O_PATH", "VARCHAR(10)"), col("O_RATE", Amount),
                                       col("N_PATH", "VARCHAR(10)"), col("N_RATE", Amount),
                                       col("ST_DATE", "VARCHAR(8)"), col("ED_DATE", "VARCHAR(8)"),
                                       col("C_ORDER", "VARCHAR(20)"), col("C_DATE", "VARCHAR(8)"),
                                       col("COMMENT", "VARCHAR(100)"), col("FLAGS", "INTEGER"),
                                       col("SAL_ID", "INTEGER"), col("KBKRATE", Amount)};
    t[QStringLiteral("TB_INSURE")] = {Key, col("SAL_ID", "INTEGER"), col("PID", "VARCHAR(13)"),
                                      col("PAYNO", "INTEGER"), col("INSURENO", "VARCHAR(20)"),
                                      col("PRICE", Amount), col("IDATE", "VARCHAR(8)")};
    t[QStringLiteral("TB_DEBT")] = {Key, col("SAL_ID", "INTEGER"), col("PID", "VARCHAR(13)"),
                                    col("AMONTH", "INTEGER"), col("AYEAR", "INTEGER"), col("BID", "VARCHAR(20)"),
                                    col("EXNAME", "VARCHAR(50)"), col("PRICE", Amount), col("PAY", Amount),
                                    col("PAYNO", "INTEGER"), col("FLAGS", "INTEGER")};

    // The program's own tables.
    t[QStringLiteral("TB_SAVING")] = {Key, col("PID", "VARCHAR(13)"), col("BID", "VARCHAR(24)"),
                                      col("TID", "VARCHAR(50)"), col("PNAME", "VARCHAR(100)"),
                                      col("PRICE", "DECIMAL(10,2)"), col("PAY", "DECIMAL(10,2)"),
                                      col("BALANCE", "DECIMAL(10,2)"), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_REMARK")] = {Key, col("PID", "VARCHAR(13)"), col("XDATE", "VARCHAR(8)"),
                                      col("COMMENT", "VARCHAR(1000) CHARACTER SET UNICODE_FSS"),
                                      col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_COPPER")] = {Key, col("SAL_ID", "INTEGER"), col("PID", "VARCHAR(13)"),
                                      col("PAYNO", "INTEGER"), col("PAYNAME", "VARCHAR(100)"),
                                      col("COPID", "VARCHAR(10)"), col("CAPITAL", Money8), col("DEBT", Money8),
                                      col("DEPOSIT", Money8), col("TARIFF", Money8), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_PAYMONTH")] = QStringList{Key, col("PID", "VARCHAR(13)"), col("BID", "VARCHAR(20)"),
                                                   col("NAME", "VARCHAR(100)"), col("SUR", "VARCHAR(20)"),
                                                   col("AYEAR", "VARCHAR(4)"), col("AMONTH", "VARCHAR(2)"),
                                                   col("BACKUP", "VARCHAR(8)")}
                                       + run("REC", 1, 11, Money8) + run("PAY", 1, 34, Money8)
                                       + QStringList{col("FLAGS", "INTEGER"), col("REC12", Money8)};
    t[QStringLiteral("TB_TAXTB")] = {Key, col("XYEAR", "INTEGER"), col("ITEMNO", "INTEGER"),
                                     col("OWNNAME", "VARCHAR(200)"), col("OWNTAX", "VARCHAR(20)"),
                                     col("OWNADDR", "VARCHAR(200)"), col("PUBID", "VARCHAR(20)"),
                                     col("PUBTAX", "VARCHAR(20)"), col("PUBNAME", "VARCHAR(200)"),
                                     col("PUBADDR", "VARCHAR(200)"), col("ITEMNUM", "INTEGER"),
                                     col("TYPEPAY", "INTEGER"), col("TAXYEAR", "VARCHAR(4)"),
                                     col("MONEY", "DECIMAL(18,2)"), col("TAX", "DECIMAL(18,2)"),
                                     col("TYPEINP", "INTEGER"), col("MONEYINP", "DECIMAL(18,2)"),
                                     col("PAYER", "INTEGER"), col("TAXDATE", "VARCHAR(8)"), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_SUMARYTB")] = {Key, col("SALID", "INTEGER"), col("GID", "INTEGER"),
                                        col("PAYID", "INTEGER"), col("NAME", "VARCHAR(100)"),
                                        col("PID", "VARCHAR(30)"), col("BID", "VARCHAR(30)"), col("PRICE", Money8),
                                        col("PAY", Money8), col("BALANCE", Money8), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_GROUPTB")] = {Key, col("FILENAME", "VARCHAR(150)"), col("SHEETNAME", "VARCHAR(200)"),
                                       col("AMOUNT", "INTEGER"), col("PRICE", Money8), col("PAY", Money8),
                                       col("BALANCE", Money8), col("FLAGS", "INTEGER")};
    t[QStringLiteral("TB_CHECKTB")] = {Key, col("SALID", "INTEGER"), col("SALPID", "VARCHAR(20)"),
                                       col("SALNAME", "VARCHAR(100)"), col("SALMONEY", Money8),
                                       col("EXCROW", "INTEGER"), col("EXCPID", "VARCHAR(20)"),
                                       col("EXCMONEY", Money8), col("FLAGS", "INTEGER")};
    return t;
}

void expectSchema(const TableColumns &actual, const TableColumns &expected)
{
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
}

// Generator and trigger of every table but TB_CONFIG.
void expectKeyObjects(db::Connection &conn, const TableColumns &expected)
{
    QStringList gens, trigs;
    for (const QString &table : expected.keys()) {
        if (table == u"TB_CONFIG")
            continue;
        const QString word = table.mid(3);
        gens << QStringLiteral("GEN_%1_ID").arg(word);
        trigs << QStringLiteral("TR_%1 %2").arg(word.left(3), table);
    }
    gens.sort();
    trigs.sort();
    EXPECT_EQ(generators(conn), gens);
    EXPECT_EQ(triggers(conn), trigs);
}

// What the data module's hooks saw, in order.
struct HookLog
{
    QStringList calls;
    int lastStep = 0;
    int maxStep = 0;
    int ends = 0; // the step 0 that closes a run

    schema::OpenHooks hooks()
    {
        schema::OpenHooks h;
        h.closeDatasets = [this] { calls << QStringLiteral("close"); };
        h.loadSettings = [this] { calls << QStringLiteral("settings"); };
        h.openDatasets = [this] { calls << QStringLiteral("open"); };
        h.showError = [this](const QString &m) { calls << m; };
        h.progress = [this](int step, int max) {
            if (step == 0) {
                ++ends;
                return;
            }
            EXPECT_EQ(ends, 0) << "a step after the end";
            EXPECT_EQ(step, lastStep + 1);
            lastStep = step;
            maxStep = max;
        };
        return h;
    }
};

QString live(const testsupport::TempFolder &folder)
{
    return folder.file(QStringLiteral("KORVANE.FDB"));
}

// A database holding only the table script's tables, as an old installation
// left it: made once per test program, each test given a copy.
void makeScriptOnlyDatabase(const QString &path)
{
    static testsupport::TempFolder folder;
    static const QString made = [] {
        const QString file = folder.file(QStringLiteral("KORVANE.FDB"));
        db::Connection::create(file);
        db::Connection conn;
        conn.open(file);
        schema::CreateTablesFromScript(conn, testsupport::binDir(), QStringLiteral("KORVANE"));
        return file;
    }();
    ASSERT_TRUE(QFile::copy(made, path));
}

// A program folder after its first start, the live database closed: the start
// made once per test program, each test given a copy of what it left.
void copyFirstStartFolder(const testsupport::TempFolder &folder)
{
    static testsupport::TempFolder started;
    static const bool made = [] {
        copyProgramFiles(started.path());
        return schema::OpenProgramDatabase(started.path()) != nullptr;
    }();
    ASSERT_TRUE(made);
    copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(live(started), live(folder)));
}

TableColumns withoutConfig(TableColumns schema)
{
    schema.remove(QStringLiteral("TB_CONFIG"));
    return schema;
}

TEST(DatabaseFile, BuiltTemplateIsAnEmptyUtf8Database)
{
    testsupport::TempFolder folder;
    // Opened from a copy: the template itself must stay untouched.
    ASSERT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("KORVANE.FD_")), live(folder)));
    db::Connection conn;
    conn.open(live(folder));
    EXPECT_TRUE(readSchema(conn).isEmpty());
    EXPECT_EQ(text(conn.scalar(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"))),
              QStringLiteral("UTF8"));
    EXPECT_EQ(number(conn.scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE"))), 3);
}

TEST(DatabaseFile, FirstStartMakesTheWholeSchema)
{
    testsupport::TempFolder folder;
    copyProgramFiles(folder.path());
    HookLog log;
    auto conn = schema::OpenProgramDatabase(folder.path(), log.hooks());
    ASSERT_TRUE(conn);
    EXPECT_TRUE(conn->isConnected());
    EXPECT_EQ(QDir(conn->path()).canonicalPath(), QDir(live(folder)).canonicalPath());
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("close"), QStringLiteral("settings"), QStringLiteral("open")}));
    // One progress step per line of the script.
    QFile script(folder.file(QStringLiteral("KORVANE.inc")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const int lines = int(schema::ScriptLines(QString::fromUtf8(script.readAll())).size());
    EXPECT_GT(lines, 200);
    EXPECT_EQ(log.maxStep, lines);
    EXPECT_EQ(log.lastStep, lines);
    EXPECT_EQ(log.ends, 1);

    const TableColumns expected = expectedSchema();
    expectSchema(readSchema(*conn), expected);
    expectKeyObjects(*conn, expected);
    // Nothing left over beside the program's files.
    EXPECT_EQ(folderEntries(folder.path()), (QStringList{QStringLiteral("KORVANE.FDB"), QStringLiteral("KORVANE.FD_"),
                                                         QStringLiteral("KORVANE.inc")}));
}

TEST(DatabaseFile, SecondOpenOnlyCleansTheGroupTable)
{
    testsupport::TempFolder folder;
    copyFirstStartFolder(folder);
    QMap<QString, int> formatsBefore;
    TableColumns schemaBefore;
    {
        auto conn = std::make_unique<db::Connection>();
        conn->open(live(folder));
        for (int i = 0; i < 3; ++i)
            conn->execute(QStringLiteral("INSERT INTO TB_GROUPTB (FILENAME) VALUES (?)"), {QStringLiteral("a.xls")});
        conn->execute(QStringLiteral("INSERT INTO TB_SUMARYTB (GID, NAME) VALUES (2, ?)"), {QStringLiteral("นาย ก")});
        conn->execute(QStringLiteral("INSERT INTO TB_SALARY (NAME, BID) VALUES (?, ?)"),
                      {QStringLiteral("สมชาย"), QStringLiteral("12345678901234567890")});
        formatsBefore = formats(*conn);
        schemaBefore = readSchema(*conn);
    }
    HookLog log;
    auto conn = schema::OpenProgramDatabase(folder.path(), log.hooks());
    ASSERT_TRUE(conn);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("close"), QStringLiteral("settings"), QStringLiteral("open")}));
    EXPECT_EQ(log.lastStep, 0); // the script does not run again
    EXPECT_EQ(readSchema(*conn), schemaBefore);
    // No table was altered: each ALTER TABLE gives a table a new record format.
    EXPECT_EQ(formats(*conn), formatsBefore);
    EXPECT_EQ(conn->fetchAll(QStringLiteral("SELECT ID FROM TB_GROUPTB")), (db::Rows{{db::Value(std::int64_t(2))}}));
    EXPECT_EQ(text(conn->scalar(QStringLiteral("SELECT BID FROM TB_SALARY"))), QStringLiteral("12345678901234567890"));
}

TEST(DatabaseFile, ScriptOnlyDatabaseIsUpgraded)
{
    testsupport::TempFolder folder;
    makeScriptOnlyDatabase(live(folder));
    {
        db::Connection conn;
        conn.open(live(folder));
        ASSERT_EQ(readSchema(conn).value(QStringLiteral("TB_SALARY")).at(3), QStringLiteral("BID VARCHAR(13)"));
        conn.execute(QStringLiteral("INSERT INTO TB_SALARY (PID, BID, NAME) VALUES (?, ?, ?)"),
                     {QStringLiteral("3100100000001"), QStringLiteral("1234567890123"), QStringLiteral("สมหญิง")});
    }
    // The script is not needed once the live file exists.
    auto conn = schema::OpenProgramDatabase(folder.path());
    ASSERT_TRUE(conn);
    const TableColumns expected = withoutConfig(expectedSchema());
    expectSchema(readSchema(*conn), expected);
    expectKeyObjects(*conn, expected);
    const db::Rows rows = conn->fetchAll(QStringLiteral("SELECT ID, BID, NAME, EMAIL FROM TB_SALARY"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0][0]), 1);
    EXPECT_EQ(text(rows[0][1]), QStringLiteral("1234567890123"));
    EXPECT_EQ(text(rows[0][2]), QStringLiteral("สมหญิง"));
    EXPECT_TRUE(db::isNull(rows[0][3]));
    // BID now holds 20 characters.
    conn->execute(QStringLiteral("UPDATE TB_SALARY SET BID = ?"), {QStringLiteral("12345678901234567890")});
}

TEST(DatabaseFile, GroupWhoseFirstColumnExistsIsNotRepaired)
{
    testsupport::TempFolder folder;
    makeScriptOnlyDatabase(live(folder));
    {
        db::Connection conn;
        conn.open(live(folder));
        conn.execute(QStringLiteral("ALTER TABLE TB_SALARY ADD EMAIL VARCHAR(150)"));
    }
    auto conn = schema::OpenProgramDatabase(folder.path());
    ASSERT_TRUE(conn);
    const QStringList salary = readSchema(*conn).value(QStringLiteral("TB_SALARY"));
    EXPECT_TRUE(salary.contains(QStringLiteral("EMAIL VARCHAR(150)")));
    EXPECT_FALSE(salary.contains(QStringLiteral("TELPHONE VARCHAR(20)")));
    EXPECT_FALSE(salary.contains(QStringLiteral("BANKCODE VARCHAR(100)")));
    // The later steps ran all the same.
    EXPECT_TRUE(salary.contains(QStringLiteral("EMPDATE VARCHAR(8)")));
    EXPECT_TRUE(schema::TableExists(*conn, QStringLiteral("TB_CHECKTB")));
}

TEST(DatabaseFile, TriggerNumbersRowsWithoutId)
{
    testsupport::TempFolder folder;
    copyFirstStartFolder(folder);
    auto conn = schema::OpenProgramDatabase(folder.path());
    ASSERT_TRUE(conn);
    for (const QString &table : expectedSchema().keys()) {
        if (table == u"TB_CONFIG")
            continue;
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(schema::GeneratorValue(*conn, table), 0);
        db::Transaction work(*conn);
        for (int i = 0; i < 3; ++i)
            conn->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
        conn->execute(QStringLiteral("INSERT INTO %1 (ID) VALUES (10)").arg(table));
        work.commit();
        EXPECT_EQ(conn->fetchAll(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(table)),
                  (db::Rows{{db::Value(std::int64_t(1))},
                            {db::Value(std::int64_t(2))},
                            {db::Value(std::int64_t(3))},
                            {db::Value(std::int64_t(10))}}));
        // The last value issued, read without advancing; "SALARY" names the same table.
        EXPECT_EQ(schema::GeneratorValue(*conn, table), 3);
        EXPECT_EQ(schema::GeneratorValue(*conn, table.mid(3)), 3);
    }
}

TEST(DatabaseFile, MissingScriptLeavesNoDatabaseBehind)
{
    testsupport::TempFolder folder;
    copyProgramFiles(folder.path(), false);
    try {
        schema::OpenProgramDatabase(folder.path());
        ADD_FAILURE() << "no error";
    } catch (const schema::ScriptError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Create table KORVANE error!"));
    }
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("KORVANE.FD_")});

    // With the script in place the next start makes the database.
    copyProgramFiles(folder.path());
    auto conn = schema::OpenProgramDatabase(folder.path());
    ASSERT_TRUE(conn);
    expectSchema(readSchema(*conn), expectedSchema());
}

TEST(DatabaseFile, RefusedScriptLineMakesNoTable)
{
    testsupport::TempFolder folder;
    copyProgramFilesWithScript(folder.path(), "#NDISTRICT\nDCODE VARCHAR(2)\n#E\n#NPLAN\nX INTEGER); DROP TABLE TB_SALARY; --\n#E\n");
    EXPECT_THROW(schema::OpenProgramDatabase(folder.path()), schema::ScriptError);
    EXPECT_FALSE(QFile::exists(live(folder)));
}

// The engine refuses the second table (its trigger name TR_SCH is taken by the
// first): a Thai message naming the table instead of the engine's constraint
// text, the progress told that the run ended, and no database left behind.
TEST(DatabaseFile, TableTheEngineRefusesLeavesNoDatabaseAndEndsTheProgress)
{
    testsupport::TempFolder folder;
    copyProgramFilesWithScript(folder.path(), "#NSCHOOL\nSCODE VARCHAR(2)\n#E\n#NSCHOLAR\nNAME VARCHAR(10)\n#E\n#NPLAN\nLCODE VARCHAR(2)\n#E\n");
    HookLog log;
    try {
        schema::OpenProgramDatabase(folder.path(), log.hooks());
        ADD_FAILURE() << "no error";
    } catch (const schema::ScriptError &e) {
        EXPECT_EQ(e.message(), schema::ScriptError::tableRefusedText(QStringLiteral("TB_SCHOLAR")));
        EXPECT_FALSE(e.detail().isEmpty());
    }
    EXPECT_EQ(log.ends, 1);
    EXPECT_LT(log.lastStep, log.maxStep);
    EXPECT_EQ(folderEntries(folder.path()), (QStringList{QStringLiteral("KORVANE.FD_"), QStringLiteral("KORVANE.inc")}));
}

// A database of the older engine is recognised by its header and refused with
// the way to convert it; the engine never sees it and the file stays as it was.
TEST(DatabaseFile, ADatabaseOfTheOlderEngineIsRefusedUntouched)
{
    testsupport::TempFolder folder;
    copyProgramFiles(folder.path());
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("KORVANE.FD_")), live(folder)));
    QByteArray bytes;
    {
        QFile f(live(folder));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        bytes = f.readAll();
        ASSERT_EQ(static_cast<unsigned char>(bytes[18]), 0x0C);  // structure 12 as built
        bytes[18] = 0x0B;                                      // structure 11: Firebird 2.5
        f.seek(0);
        f.write(bytes);
    }
    EXPECT_EQ(schema::ReadDatabaseHeader(live(folder)), schema::DatabaseHeader::OlderEngine);
    HookLog log;
    EXPECT_FALSE(schema::OpenProgramDatabase(folder.path(), log.hooks()));
    ASSERT_EQ(log.calls.size(), 2);
    EXPECT_EQ(log.calls[1], schema::DatabaseFile::connectFailedText() + QLatin1Char('\n') + schema::OlderEngineText());
    QFile f(live(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == bytes);
}

TEST(DatabaseHeaderTest, TellsTheEngineGenerations)
{
    testsupport::TempFolder folder;
    auto write = [&](const QByteArray &bytes) {
        QFile f(folder.file(QStringLiteral("x.fdb")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return f.fileName();
    };
    auto header = [](unsigned char type, unsigned ods) {
        QByteArray b(1024, '\0');
        b[0] = static_cast<char>(type);
        b[18] = static_cast<char>(ods & 0xff);
        b[19] = static_cast<char>(ods >> 8);
        return b;
    };
    EXPECT_EQ(schema::ReadDatabaseHeader(folder.file(QStringLiteral("none"))), schema::DatabaseHeader::Missing);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(header(1, 0x800C))), schema::DatabaseHeader::Current);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(header(1, 0x800B))), schema::DatabaseHeader::OlderEngine);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(header(1, 0x800A))), schema::DatabaseHeader::OlderEngine);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(header(1, 0x800D))), schema::DatabaseHeader::NewerEngine);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(header(1, 0x000C))), schema::DatabaseHeader::NotADatabase);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(header(2, 0x800C))), schema::DatabaseHeader::NotADatabase);
    EXPECT_EQ(schema::ReadDatabaseHeader(write(QByteArray("short"))), schema::DatabaseHeader::NotADatabase);
}

TEST(DatabaseFile, UpgradeWithoutConnectionAndNoContactNamesTheOffice)
{
    testsupport::TempFolder folder;
    db::Connection conn;
    HookLog log;
    schema::DatabaseFile file(conn, folder.path(), log.hooks());
    EXPECT_FALSE(file.UpgradeSchema(true));
    ASSERT_EQ(log.calls.size(), 2);
    EXPECT_EQ(log.calls[1], schema::DatabaseFile::upgradeFailedText() + schema::DatabaseFile::defaultSupportContact());
}

TEST(DatabaseFile, TemplateThatHoldsTablesIsRefused)
{
    testsupport::TempFolder folder;
    copyProgramFiles(folder.path());
    {
        db::Connection conn;
        conn.open(folder.file(QStringLiteral("KORVANE.FD_")));
        schema::CreateConfigTable(conn);
    }
    EXPECT_THROW(schema::OpenProgramDatabase(folder.path()), db::DbError);
    EXPECT_EQ(folderEntries(folder.path()), (QStringList{QStringLiteral("KORVANE.FD_"), QStringLiteral("KORVANE.inc")}));
}

TEST(DatabaseFile, MissingTemplateGivesTheConnectionMessage)
{
    testsupport::TempFolder folder;
    HookLog log;
    EXPECT_FALSE(schema::OpenProgramDatabase(folder.path(), log.hooks()));
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("close"), schema::DatabaseFile::connectFailedText()}));
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
}

TEST(DatabaseFile, UpgradeWithoutConnectionNamesTheSupportContact)
{
    testsupport::TempFolder folder;
    db::Connection conn;
    HookLog log;
    schema::DatabaseFile file(conn, folder.path(), log.hooks());
    file.setSupportContact(QStringLiteral("โทร 02-000-0000"));
    EXPECT_FALSE(file.UpgradeSchema(true));
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !"),
                                      QStringLiteral("มีข้อผิดพลาดในการเปิดแฟ้มข้อมูล โปรดติดต่อ โทร 02-000-0000")}));
}

TEST(DatabaseFile, OpensAYearlyCopyInsteadOfTheLiveFile)
{
    testsupport::TempFolder folder;
    const QString copy = folder.file(QStringLiteral("TAX2567.FDB"));
    makeScriptOnlyDatabase(copy);
    db::Connection conn;
    schema::DatabaseFile file(conn, folder.path());
    file.setDatabaseName(copy);
    ASSERT_TRUE(file.OpenCurrentDatabase());
    EXPECT_EQ(readSchema(conn), withoutConfig(expectedSchema()));
    EXPECT_FALSE(QFile::exists(live(folder)));
}

// A script that parses but defines none of the base tables (or not all of
// them) would make a live database without TB_SALARY that no later start
// completes: it is refused before anything takes the live name.
TEST(DatabaseFile, ScriptWithoutTheBaseTablesIsRefused)
{
    const char *scripts[] = {"", "#NDISTRICT\nDCODE VARCHAR(2)\n#E\n"};
    for (const char *text : scripts) {
        SCOPED_TRACE(text);
        testsupport::TempFolder folder;
        copyProgramFilesWithScript(folder.path(), text);
        try {
            schema::OpenProgramDatabase(folder.path());
            ADD_FAILURE() << "no error";
        } catch (const schema::ScriptError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Create table KORVANE error!"));
            EXPECT_TRUE(e.detail().contains(QStringLiteral("TB_SALARY"))) << e.detail().toStdString();
        }
        EXPECT_EQ(folderEntries(folder.path()),
                  (QStringList{QStringLiteral("KORVANE.FD_"), QStringLiteral("KORVANE.inc")}));
    }
}

// A table left without its generator or its trigger (a start that ended between
// them) gets what it lacks at the next open; a generator made again starts at
// the highest ID in use.
TEST(DatabaseFile, TableWithoutGeneratorOrTriggerGetsThem)
{
    testsupport::TempFolder folder;
    copyFirstStartFolder(folder);
    TableColumns schemaBefore;
    {
        auto conn = std::make_unique<db::Connection>();
        conn->open(live(folder));
        schemaBefore = readSchema(*conn);
        for (int i = 0; i < 3; ++i)
            conn->execute(QStringLiteral("INSERT INTO TB_SALARY (NAME) VALUES (?)"), {QStringLiteral("คน %1").arg(i)});
        conn->execute(QStringLiteral("DROP TRIGGER TR_SAL"));
        conn->execute(QStringLiteral("DROP GENERATOR GEN_SALARY_ID"));
        conn->execute(QStringLiteral("DROP TRIGGER TR_SAV"));
        conn->execute(QStringLiteral("DROP TRIGGER TR_REM"));
        conn->execute(QStringLiteral("DROP GENERATOR GEN_REMARK_ID"));
        conn->execute(QStringLiteral("DROP TRIGGER TR_CHE"));
    }
    auto conn = schema::OpenProgramDatabase(folder.path());
    ASSERT_TRUE(conn);
    EXPECT_EQ(readSchema(*conn), schemaBefore);
    expectKeyObjects(*conn, expectedSchema());
    EXPECT_EQ(schema::GeneratorValue(*conn, QStringLiteral("SALARY")), 3);
    for (const char *table : {"TB_SALARY", "TB_SAVING", "TB_REMARK", "TB_CHECKTB"}) {
        SCOPED_TRACE(table);
        EXPECT_FALSE(db::isNull(conn->scalar(
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ID").arg(QLatin1String(table)))));
    }
    EXPECT_EQ(number(conn->scalar(QStringLiteral("SELECT MAX(ID) FROM TB_SALARY"))), 4);
}

// The upgrade runs on a copy that takes the file's place only when complete: a
// step the engine refuses leaves the file with the schema it had, and no copy
// behind.
TEST(DatabaseFile, AFailedUpgradeLeavesTheFileAsItWas)
{
    testsupport::TempFolder folder;
    makeScriptOnlyDatabase(live(folder));
    TableColumns schemaBefore;
    {
        db::Connection conn;
        conn.open(live(folder));
        // EMAIL is missing, so its group is added whole, and TELPHONE clashes.
        conn.execute(QStringLiteral("ALTER TABLE TB_SALARY ADD TELPHONE VARCHAR(20)"));
        conn.execute(QStringLiteral("INSERT INTO TB_SALARY (NAME) VALUES (?)"), {QStringLiteral("สมหญิง")});
        schemaBefore = readSchema(conn);
    }
    db::Connection conn;
    schema::DatabaseFile file(conn, folder.path());
    EXPECT_THROW(file.OpenDatabaseFile(), db::DbError);
    conn.close();
    db::Connection check;
    check.open(live(folder));
    EXPECT_EQ(readSchema(check), schemaBefore);
    EXPECT_EQ(text(check.scalar(QStringLiteral("SELECT NAME FROM TB_SALARY"))), QStringLiteral("สมหญิง"));
    check.close();
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("KORVANE.FDB")});
}

// The copy that is upgraded must hold every row of the file: the clean-up of
// the group table runs after it, on the file.
TEST(DatabaseFile, AnUpgradeKeepsEveryRowAndStillCleansTheGroupTable)
{
    testsupport::TempFolder folder;
    copyFirstStartFolder(folder);
    {
        auto conn = std::make_unique<db::Connection>();
        conn->open(live(folder));
        for (int i = 0; i < 3; ++i)
            conn->execute(QStringLiteral("INSERT INTO TB_GROUPTB (FILENAME) VALUES (?)"), {QStringLiteral("a.xls")});
        conn->execute(QStringLiteral("INSERT INTO TB_SUMARYTB (GID, NAME) VALUES (2, ?)"), {QStringLiteral("นาย ก")});
        conn->execute(QStringLiteral("INSERT INTO TB_SALARY (NAME) VALUES (?)"), {QStringLiteral("สมชาย")});
        conn->execute(QStringLiteral("ALTER TABLE TB_SALARY DROP EMPNO, DROP EMPDATE"));
    }
    auto conn = schema::OpenProgramDatabase(folder.path());
    ASSERT_TRUE(conn);
    expectSchema(readSchema(*conn), expectedSchema());
    EXPECT_EQ(conn->fetchAll(QStringLiteral("SELECT ID FROM TB_GROUPTB")), (db::Rows{{db::Value(std::int64_t(2))}}));
    EXPECT_EQ(text(conn->scalar(QStringLiteral("SELECT NAME FROM TB_SALARY"))), QStringLiteral("สมชาย"));
    EXPECT_EQ(folderEntries(folder.path()), (QStringList{QStringLiteral("KORVANE.FDB"), QStringLiteral("KORVANE.FD_"),
                                                         QStringLiteral("KORVANE.inc")}));
}

// Files made before the Comptroller General's amounts were widened hold them
// as DECIMAL(8,2); the next open widens them in place, the live file and a
// yearly tax copy alike, and every amount keeps its value.
TEST(DatabaseFile, NarrowWithholdingAmountsAreWidenedKeepingTheirValues)
{
    for (const bool yearlyCopy : {false, true}) {
        SCOPED_TRACE(yearlyCopy ? "yearly copy" : "live file");
        testsupport::TempFolder folder;
        copyFirstStartFolder(folder);
        const QString path = yearlyCopy ? folder.file(QStringLiteral("KOR2567.FDB")) : live(folder);
        if (yearlyCopy) {
            ASSERT_TRUE(QFile::copy(live(folder), path));
        }
        {
            db::Connection conn;
            conn.open(path);
            conn.execute(QStringLiteral("DROP TRIGGER TR_TAX"));
            conn.execute(QStringLiteral("DROP TABLE TB_TAXTB"));
            conn.execute(QStringLiteral("CREATE TABLE TB_TAXTB (ID INTEGER NOT NULL PRIMARY KEY, XYEAR INTEGER, "
                                        "ITEMNO INTEGER, OWNNAME VARCHAR(200), OWNTAX VARCHAR(20), OWNADDR VARCHAR(200), "
                                        "PUBID VARCHAR(20), PUBTAX VARCHAR(20), PUBNAME VARCHAR(200), PUBADDR VARCHAR(200), "
                                        "ITEMNUM INTEGER, TYPEPAY INTEGER, TAXYEAR VARCHAR(4), MONEY DECIMAL(8,2), "
                                        "TAX DECIMAL(8,2), TYPEINP INTEGER, MONEYINP DECIMAL(8,2), PAYER INTEGER, "
                                        "TAXDATE VARCHAR(8), FLAGS INTEGER)"));
            conn.execute(QStringLiteral("INSERT INTO TB_TAXTB (ID, MONEY, TAX, MONEYINP) VALUES (1, 999999.99, "
                                        "-123.45, 0.01)"));
        }
        db::Connection conn;
        schema::DatabaseFile file(conn, folder.path());
        if (yearlyCopy) {
            file.setDatabaseName(path);
            ASSERT_TRUE(file.OpenCurrentDatabase());
        } else {
            file.OpenDatabaseFile();
        }
        const QString tax = QStringLiteral("TB_TAXTB");
        EXPECT_EQ(readSchema(conn).value(tax), expectedSchema().value(tax));
        EXPECT_EQ(conn.fetchAll(QStringLiteral("SELECT MONEY, TAX, MONEYINP FROM TB_TAXTB")),
                  (db::Rows{{db::Value(Currency::fromRaw(9999999900)), db::Value(-Currency::fromRaw(1234500)),
                             db::Value(Currency::fromRaw(100))}}));
        conn.execute(QStringLiteral("INSERT INTO TB_TAXTB (ID, MONEY) VALUES (2, 1234567.89)"));
        EXPECT_EQ(conn.fetchAll(QStringLiteral("SELECT MONEY FROM TB_TAXTB WHERE ID = 2")),
                  (db::Rows{{db::Value(Currency::fromRaw(12345678900))}}));
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each cause of a failed connection has its own line under the message, and the
// file stays as it was.
TEST(DatabaseFile, EachCauseOfAFailedConnectionIsNamed)
{
    testsupport::TempFolder made;
    copyFirstStartFolder(made);
    const QByteArray good = bytesOf(live(made));

    struct Case
    {
        const char *name;
        QByteArray bytes;  // empty: a folder
        schema::OpenProblem problem;
    };
    const Case cases[] = {
        {"text", "this is not a database\n", schema::OpenProblem::NotADatabase},
        {"garbage", QByteArray(40000, '\x5a'), schema::OpenProblem::NotADatabase},
        {"zeroed", QByteArray(65536, '\0'), schema::OpenProblem::NotADatabase},
        {"truncated", good.left(good.size() / 3), schema::OpenProblem::Damaged},
        {"folder", QByteArray(), schema::OpenProblem::NotADatabase},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        copyProgramFiles(folder.path());
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("KORVANE.FDB")));
        } else {
            QFile f(live(folder));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        HookLog log;
        EXPECT_FALSE(schema::OpenProgramDatabase(folder.path(), log.hooks()));
        EXPECT_EQ(log.calls.value(1), schema::DatabaseFile::connectFailedText() + QLatin1Char('\n')
                                          + schema::OpenProblemText(c.problem, QStringLiteral("KORVANE.FDB")));
        EXPECT_TRUE(bytesOf(live(folder)) == c.bytes);
    }

    // A good database that another program holds.
    faultchild::Holder holder(live(made));
    ASSERT_TRUE(holder.held());
    HookLog log;
    EXPECT_FALSE(schema::OpenProgramDatabase(made.path(), log.hooks()));
    EXPECT_EQ(log.calls.value(1), schema::DatabaseFile::connectFailedText() + QLatin1Char('\n')
                                      + schema::OpenProblemText(schema::OpenProblem::InUse, QStringLiteral("KORVANE.FDB")));
}

// The file the open found is handed over (for the start's backup copy) once
// the open's own attachment holds it, when no other program can attach it:
// never a file the open has just made from the template, nor one it could not
// open, such as a file another program holds.
TEST(DatabaseFile, TheFoundFileIsHandedOverOnlyOnceTheOpenHoldsIt)
{
    testsupport::TempFolder folder;
    copyProgramFiles(folder.path());
    QStringList handed;
    bool othersKeptOut = false;
    const auto open = [&] {
        HookLog log;
        schema::OpenHooks hooks = log.hooks();
        hooks.foundFileHeld = [&](const QString &file) {
            handed << file;
            faultchild::Holder other(file);
            othersKeptOut = !other.held();
        };
        return schema::OpenProgramDatabase(folder.path(), hooks) != nullptr;
    };
    EXPECT_TRUE(open());
    EXPECT_TRUE(handed.isEmpty()) << "a database made from the template is no copy of anything";

    EXPECT_TRUE(open());
    EXPECT_EQ(handed, QStringList{live(folder)});
    EXPECT_TRUE(othersKeptOut);

    handed.clear();
    faultchild::Holder holder(live(folder));
    ASSERT_TRUE(holder.held());
    EXPECT_FALSE(open());
    EXPECT_TRUE(handed.isEmpty());
}

// A database the engine may read but not write (a read-only file, a share
// mounted read-only, a database marked read-only) is named as such with what
// to do, never as damaged, and stays as it was; whoever else opens a file (the
// restore's check of the one chosen) names it by its path.
TEST(DatabaseFile, AFileThatCannotBeWrittenIsNamed)
{
    const QString unwritable = schema::DatabaseFile::connectFailedText() + QLatin1Char('\n')
                               + schema::OpenProblemText(schema::OpenProblem::Unwritable, QStringLiteral("KORVANE.FDB"));
    EXPECT_TRUE(unwritable.contains(QStringLiteral("แฟ้มฐานข้อมูล KORVANE.FDB เป็นแฟ้มที่เขียนไม่ได้ (อ่านอย่างเดียว)")))
        << unwritable.toStdString();
    const auto gfixMode = [](const QString &file, const char *mode) {
        return QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-mode"), QString::fromLatin1(mode),
                                                           QStringLiteral("-user"), QStringLiteral("SYSDBA"), file});
    };
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked read-only" : "a read-only file");
        testsupport::TempFolder folder;
        copyFirstStartFolder(folder);
        std::optional<testsupport::ReadOnlyFile> readOnly;
        if (marked) {
            ASSERT_EQ(gfixMode(live(folder), "read_only"), 0);
        } else {
            // Root writes past the permission bits: the guard marks the file immutable then.
            readOnly.emplace(live(folder));
            ASSERT_TRUE(readOnly->unwritable()) << "no way to make a file unwritable here";
        }
        const QByteArray before = bytesOf(live(folder));
        HookLog log;
        EXPECT_FALSE(schema::OpenProgramDatabase(folder.path(), log.hooks()));
        EXPECT_EQ(log.calls.value(1), unwritable);
        db::Connection conn;
        try {
            conn.open(live(folder));
            ADD_FAILURE() << "a database that cannot be written was opened";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.fileUnwritable()) << e.message().toStdString();
            EXPECT_EQ(db::ShownText(e), db::UnwritableDatabaseText(QDir::toNativeSeparators(live(folder))));
        }
        EXPECT_FALSE(conn.isConnected());
        EXPECT_TRUE(bytesOf(live(folder)) == before);
        // Writable again, it opens.
        readOnly.reset();
        if (marked) {
            ASSERT_EQ(gfixMode(live(folder), "read_write"), 0);
        }
        HookLog again;
        EXPECT_TRUE(schema::OpenProgramDatabase(folder.path(), again.hooks()))
            << again.calls.join(QLatin1Char('\n')).toStdString();
    }
}

// Whoever follows a failed open (the log-in) learns whether its message said
// why, or only that the database could not be connected; a later open that
// succeeds leaves nothing told.
TEST(DatabaseFile, AFailedOpenSaysWhetherItsMessageToldTheCause)
{
    struct Case
    {
        const char *what;
        std::function<std::shared_ptr<void>(const testsupport::TempFolder &)> make;
        bool told;
    };
    const Case cases[] = {
        {"a read-only file",
         [](const testsupport::TempFolder &folder) {
             auto guard = std::make_shared<testsupport::ReadOnlyFile>(live(folder));
             EXPECT_TRUE(guard->unwritable()) << "no way to make a file unwritable here";
             return std::shared_ptr<void>(guard);
         },
         true},
        {"no database",
         [](const testsupport::TempFolder &folder) {
             QFile file(live(folder));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(32768, '\x5a'));
             return std::shared_ptr<void>();
         },
         true},
        {"no file and no template",
         [](const testsupport::TempFolder &folder) {
             QFile::remove(live(folder));
             QFile::remove(folder.file(schema::DatabaseFile::templateFileName()));
             return std::shared_ptr<void>();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        copyFirstStartFolder(folder);
        const QByteArray good = bytesOf(live(folder));
        db::Connection conn;
        HookLog log;
        schema::DatabaseFile file(conn, folder.path(), log.hooks());
        {
            const std::shared_ptr<void> guard = c.make(folder);
            EXPECT_FALSE(file.OpenDatabaseFile());
            EXPECT_EQ(file.FailureCauseTold(), c.told) << log.calls.join(QLatin1Char('\n')).toStdString();
        }
        QFile::remove(live(folder));
        QFile restored(live(folder));
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(good);
        restored.close();
        EXPECT_TRUE(file.OpenDatabaseFile()) << log.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(file.FailureCauseTold());
        conn.close();
    }
}

// What each engine answer says of the file, as the open sequence tells it.
TEST(DatabaseFile, EachEngineAnswerGivesItsCause)
{
    testsupport::TempFolder folder;
    copyFirstStartFolder(folder);
    struct Case
    {
        const char *what;
        std::vector<long> codes;
        int systemError;
        schema::OpenProblem problem;
    };
    const Case cases[] = {
        {"no read-write access", {isc_no_priv}, 0, schema::OpenProblem::Unwritable},
        {"a read-only disk", {isc_io_error, isc_io_open_err}, EROFS, schema::OpenProblem::Unwritable},
        {"marked read-only", {isc_read_only_database}, 0, schema::OpenProblem::Unwritable},
        {"held by another program", {isc_io_error, isc_already_opened}, 0, schema::OpenProblem::InUse},
        {"a full disk", {isc_io_error, isc_io_write_err}, ENOSPC, schema::OpenProblem::DiskFull},
        {"unreadable pages", {isc_io_error, isc_io_read_err}, EIO, schema::OpenProblem::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::DbError error(db::ErrorCategory::Connection, QStringLiteral("engine words"));
        error.setEngineCodes(c.codes, c.systemError);
        EXPECT_EQ(schema::ProblemOf(error, live(folder)), c.problem);
    }
}

// A disk that fills while the template is copied, or while an older database
// is upgraded, says so; no database and no copy is left, and the older one
// stays as it was.
TEST(DatabaseFile, AFullDiskIsNamed)
{
    const QString diskFull = schema::DatabaseFile::connectFailedText() + QLatin1Char('\n')
                             + schema::OpenProblemText(schema::OpenProblem::DiskFull, QStringLiteral("KORVANE.FDB"));
    const qint64 templateBytes = QFileInfo(QDir(testsupport::binDir()).filePath(QStringLiteral("KORVANE.FD_"))).size();
    // Full while the template is copied; full while the engine makes the tables.
    for (const qint64 room : {qint64(100000), templateBytes + 200000}) {
        SCOPED_TRACE(room);
        testsupport::TempFolder folder;
        copyProgramFiles(folder.path());
        const faultchild::Outcome outcome =
            faultchild::openIn(folder.path(), {QStringLiteral("PAYMORA_DISK_ROOM=%1").arg(room)});
        EXPECT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.messages, diskFull);
        EXPECT_TRUE(outcome.causeTold);
        EXPECT_EQ(folderEntries(folder.path()),
                  (QStringList{QStringLiteral("KORVANE.FD_"), QStringLiteral("KORVANE.inc")}));
    }
    testsupport::TempFolder folder;
    makeScriptOnlyDatabase(live(folder));
    TableColumns schemaBefore;
    {
        db::Connection conn;
        conn.open(live(folder));
        schemaBefore = readSchema(conn);
    }
    // Room for the copy, not for the new tables.
    const faultchild::Outcome outcome = faultchild::openIn(
        folder.path(), {QStringLiteral("PAYMORA_DISK_ROOM=%1").arg(QFileInfo(live(folder)).size() + 20000)});
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.messages, diskFull);
    EXPECT_TRUE(outcome.causeTold);
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("KORVANE.FDB")});
    db::Connection conn;
    conn.open(live(folder));
    EXPECT_EQ(readSchema(conn), schemaBefore);
}

} // namespace
