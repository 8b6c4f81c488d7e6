/*
 * Keeps the schema as ordered lists of steps, each pairing a test that only reads with the change
 * it guards. run() makes the changes whose test is true, while anyNeeded() asks the same tests and
 * changes nothing, so checking and upgrading cannot disagree. The opening steps come first, then
 * two upgrade lists split around the clean-up of the group table, which needs tables made by the
 * first of them. Generators and triggers come last, because that check reads the finished tables
 * from the engine's system tables.
 */
#include "foundation/schema/SchemaUpgrade.h"

#include "foundation/db/Connection.h"
#include "foundation/schema/SchemaRoutines.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace schema {

namespace {

const QString Salary = QStringLiteral("TB_SALARY");

// Six digits before the point and two after, so nominally up to 999999.99.
QString money8() { return QStringLiteral("DECIMAL(8,2)"); }

// "<prefix><n> <type>" for n = from..to.
QStringList numbered(const QString &prefix, int from, int to, const QString &type)
{
    QStringList list;
    // Both ends are included and the number is not padded: ("REC", 1, 11) gives REC1 to REC11.
    // from above to gives an empty list.
    for (int n = from; n <= to; ++n)
        list << prefix + QString::number(n) + QLatin1Char(' ') + type;
    return list;
}

} // namespace

// A column text takes effect only where its table is still missing. A column added here does not
// reach a database that already has the table; that needs a step of its own as well.
QString SavingColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, PID VARCHAR(13), BID VARCHAR(24), TID VARCHAR(50), "
                          "PNAME VARCHAR(100), PRICE DECIMAL(10,2), PAY DECIMAL(10,2), BALANCE DECIMAL(10,2), "
                          "FLAGS INTEGER");
}

// COMMENT names its own character set, so its text does not depend on the database's default.
// UNICODE_FSS takes up to three bytes a character, so 1000 characters can need 3000 bytes.
QString RemarkColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, PID VARCHAR(13), XDATE VARCHAR(8), "
                          "COMMENT VARCHAR(1000) CHARACTER SET UNICODE_FSS, FLAGS INTEGER");
}

// Only ID carries a constraint: the engine accepts null in the other columns and does not check
// SAL_ID against another table.
QString CopperColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, SAL_ID INTEGER, PID VARCHAR(13), PAYNO INTEGER, "
                          "PAYNAME VARCHAR(100), COPID VARCHAR(10), CAPITAL DECIMAL(8,2), DEBT DECIMAL(8,2), "
                          "DEPOSIT DECIMAL(8,2), TARIFF DECIMAL(8,2), FLAGS INTEGER");
}

// Joins 8 fixed columns, REC1 to REC11, PAY1 to PAY34 and FLAGS, 54 in all. REC12 is not among
// them: the step after the clean-up adds it, to a table made in the same run too.
QString PayMonthColumns()
{
    QStringList columns{QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("PID VARCHAR(13)"),
                        QStringLiteral("BID VARCHAR(20)"),                 QStringLiteral("NAME VARCHAR(100)"),
                        QStringLiteral("SUR VARCHAR(20)"),                 QStringLiteral("AYEAR VARCHAR(4)"),
                        QStringLiteral("AMONTH VARCHAR(2)"),               QStringLiteral("BACKUP VARCHAR(8)")};
    columns << numbered(QStringLiteral("REC"), 1, 11, money8());
    columns << numbered(QStringLiteral("PAY"), 1, 34, money8());
    columns << QStringLiteral("FLAGS INTEGER");
    return columns.join(QStringLiteral(", "));
}

// MONEY, TAX and MONEYINP are made with 18 digits, so taxAmountsNarrow() is false for a new table.
// Keep them in line with TaxAmountColumns.
QString TaxColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, XYEAR INTEGER, ITEMNO INTEGER, OWNNAME VARCHAR(200), "
                          "OWNTAX VARCHAR(20), OWNADDR VARCHAR(200), PUBID VARCHAR(20), PUBTAX VARCHAR(20), "
                          "PUBNAME VARCHAR(200), PUBADDR VARCHAR(200), ITEMNUM INTEGER, TYPEPAY INTEGER, "
                          "TAXYEAR VARCHAR(4), MONEY DECIMAL(18,2), TAX DECIMAL(18,2), TYPEINP INTEGER, "
                          "MONEYINP DECIMAL(18,2), PAYER INTEGER, TAXDATE VARCHAR(8), FLAGS INTEGER");
}

// GID holds the ID of a TB_GROUPTB row; DeleteUnusedGroups() joins on it to decide which groups
// stay.
QString SummaryColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, SALID INTEGER, GID INTEGER, PAYID INTEGER, "
                          "NAME VARCHAR(100), PID VARCHAR(30), BID VARCHAR(30), PRICE DECIMAL(8,2), "
                          "PAY DECIMAL(8,2), BALANCE DECIMAL(8,2), FLAGS INTEGER");
}

QString GroupColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, FILENAME VARCHAR(150), SHEETNAME VARCHAR(200), "
                          "AMOUNT INTEGER, PRICE DECIMAL(8,2), PAY DECIMAL(8,2), BALANCE DECIMAL(8,2), "
                          "FLAGS INTEGER");
}

QString CheckColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, SALID INTEGER, SALPID VARCHAR(20), "
                          "SALNAME VARCHAR(100), SALMONEY DECIMAL(8,2), EXCROW INTEGER, EXCPID VARCHAR(20), "
                          "EXCMONEY DECIMAL(8,2), FLAGS INTEGER");
}

// Executed directly because CreateTable() would also make a generator and a trigger for an ID
// column, which this table does not have. There is no test for an existing table, and the engine
// refuses a second CREATE TABLE, so call it only when the table is missing.
void CreateConfigTable(db::Connection &conn)
{
    conn.execute(QStringLiteral("CREATE TABLE TB_CONFIG (SECTOR VARCHAR(50), ITEMS VARCHAR(50), VALS VARCHAR(150))"));
}

namespace {

// TB_SALARY itself must exist, since FieldExists() treats a missing table as an error.
bool salaryLacks(db::Connection &conn, const char16_t *field)
{
    return !FieldExists(conn, Salary, QString::fromUtf16(field));
}

bool tableMissing(db::Connection &conn, const char16_t *table)
{
    return !TableExists(conn, QString::fromUtf16(table));
}

// Tests for exactly 13 characters, not for fewer than 20, so a column of another length is left as
// it is. Once widened to 20 the test is false and the step does not run again.
bool bankAccountNarrow(db::Connection &conn)
{
    for (const db::ColumnInfo &c : conn.columns(Salary)) {
        if (c.name == u"BID" && c.typeName == u"VARCHAR" && c.length == 13)
            return true;
    }
    return false;
}

// The Comptroller General's withholding amounts: a year's income of a million
// baht does not fit DECIMAL(8,2).
const char16_t *const TaxAmountColumns[] = {u"MONEY", u"TAX", u"MONEYINP"};

// One narrow column is enough, for example MONEY with precision 8. A missing table counts as not
// narrow, since TaxColumns() will make it wide.
bool taxAmountsNarrow(db::Connection &conn)
{
    if (tableMissing(conn, u"TB_TAXTB"))
        return false;
    for (const db::ColumnInfo &c : conn.columns(QStringLiteral("TB_TAXTB")))
        for (const char16_t *name : TaxAmountColumns)
            if (c.name == QString::fromUtf16(name) && c.precision < 18)
                return true;
    return false;
}

// Widened in place: the engine converts the stored values as it reads them.
void widenTaxAmounts(db::Connection &conn)
{
    // All three are altered even if only one was narrow. If a statement fails, a column still
    // narrow keeps taxAmountsNarrow() true, so the next run tries again.
    for (const char16_t *name : TaxAmountColumns)
        RunSql(conn, QStringLiteral("ALTER TABLE TB_TAXTB ALTER COLUMN %1 TYPE DECIMAL(18,2)")
                         .arg(QString::fromUtf16(name)));
}

// One change of the schema: whether it is still to be made (the test of its
// first object) and how it is made.
struct SchemaStep
{
    // Must only read, because SchemaUpToDate() calls it too, and must turn false once make has
    // succeeded, or the step would run at every open.
    std::function<bool(db::Connection &)> needed;
    std::function<void(db::Connection &)> make;
};

// The lambdas keep the table pointer itself and the steps live in static lists, so pass a string
// literal. The column text is built only when the table is really made.
SchemaStep tableStep(const char16_t *table, QString (*columns)())
{
    return {[table](db::Connection &conn) { return tableMissing(conn, table); },
            [table, columns](db::Connection &conn) { CreateTable(conn, QString::fromUtf16(table), columns()); }};
}

// field must be one of columns, best the first, or the test would never see the change it guards.
// AddFields() adds the group whole, so one column can stand for all. A column put into an existing
// group later is not added where the first one already exists; give it its own step.
SchemaStep salaryStep(const char16_t *field, QList<ColumnDef> columns)
{
    return {[field](db::Connection &conn) { return salaryLacks(conn, field); },
            [columns](db::Connection &conn) { AddFields(conn, Salary, columns); }};
}

// The bank account column, the program's own tables and the cooperative columns
// (steps 5 to 7 of the open sequence).
const std::vector<SchemaStep> &openingSteps()
{
    const QString money10 = QStringLiteral("DECIMAL(10,2)");
    // WidenBankAccountColumn() takes the first entry and AddCooperativeColumns() the last, so a
    // new step must go between them.
    static const std::vector<SchemaStep> steps{
        {bankAccountNarrow,
         [](db::Connection &conn) {
             RunSql(conn, QStringLiteral("ALTER TABLE TB_SALARY ALTER COLUMN BID TYPE VARCHAR(20)"));
         }},
        tableStep(u"TB_SAVING", SavingColumns),
        tableStep(u"TB_REMARK", RemarkColumns),
        tableStep(u"TB_COPPER", CopperColumns),
        salaryStep(u"COPID",
                   {{QStringLiteral("COPID"), QStringLiteral("VARCHAR(10)")},
                    {QStringLiteral("COPBOND"), money10},
                    {QStringLiteral("COPDEBT"), money10},
                    {QStringLiteral("COPDEPT"), money10},
                    {QStringLiteral("COPINVA"), money10}}),
    };
    return steps;
}

// Gives P_106 to P_134, then T_106 to T_134, 29 each and 58 in all. Padding turns 6 into "06", so
// the first name is P_106, the one its step tests for.
QList<ColumnDef> reductionColumns()
{
    QList<ColumnDef> columns;
    for (const char *prefix : {"P_1", "T_1"}) {
        for (int n = 6; n <= 34; ++n)
            columns.append(
                {QString::fromLatin1(prefix) + QString::number(n).rightJustified(2, QLatin1Char('0')), money8()});
    }
    return columns;
}

// The upgrade steps before and after the clean-up of the group table.
const std::vector<SchemaStep> &upgradeStepsBeforeCleanUp()
{
    // TB_SUMARYTB and TB_GROUPTB must be made in this list, since the clean-up that follows reads
    // both.
    static const std::vector<SchemaStep> steps{
        salaryStep(u"EMAIL",
                   {{QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(150)")},
                    {QStringLiteral("TELPHONE"), QStringLiteral("VARCHAR(20)")},
                    {QStringLiteral("BANKCODE"), QStringLiteral("VARCHAR(100)")}}),
        tableStep(u"TB_PAYMONTH", PayMonthColumns),
        tableStep(u"TB_TAXTB", TaxColumns),
        salaryStep(u"P_106", reductionColumns()),
        salaryStep(u"DIS_CHECK", {{QStringLiteral("DIS_CHECK"), QStringLiteral("INTEGER")}}),
        tableStep(u"TB_SUMARYTB", SummaryColumns),
        tableStep(u"TB_GROUPTB", GroupColumns),
        salaryStep(u"DIS_MONEY", {{QStringLiteral("DIS_MONEY"), money8()}}),
        salaryStep(u"TY_BUMNAN", {{QStringLiteral("TY_BUMNAN"), QStringLiteral("VARCHAR(100)")}}),
        tableStep(u"TB_CHECKTB", CheckColumns),
        salaryStep(u"USERNAME",
                   {{QStringLiteral("USERNAME"), QStringLiteral("VARCHAR(30)")},
                    {QStringLiteral("PASSWORD"), QStringLiteral("VARCHAR(30)")}}),
    };
    return steps;
}

const std::vector<SchemaStep> &upgradeStepsAfterCleanUp()
{
    // The REC12 test needs TB_PAYMONTH, which the list before makes; without the table,
    // FieldExists() would fail instead of answering.
    static const std::vector<SchemaStep> steps{
        salaryStep(u"REC11", {{QStringLiteral("REC11"), money8()}}),
        {[](db::Connection &conn) { return !FieldExists(conn, QStringLiteral("TB_PAYMONTH"), QStringLiteral("REC12")); },
         [](db::Connection &conn) { AddField(conn, QStringLiteral("TB_PAYMONTH"), QStringLiteral("REC12"), money8()); }},
        salaryStep(u"EMPNO",
                   {{QStringLiteral("EMPNO"), QStringLiteral("VARCHAR(100)")},
                    {QStringLiteral("EMPDATE"), QStringLiteral("VARCHAR(8)")}}),
        {taxAmountsNarrow, widenTaxAmounts},
    };
    return steps;
}

void run(const std::vector<SchemaStep> &steps, db::Connection &conn)
{
    // Each test runs just before its own change, not all of them up front, so a later step sees
    // what earlier ones made.
    for (const SchemaStep &step : steps) {
        if (step.needed(conn))
            step.make(conn);
    }
}

// Stops at the first step that is needed, so the tests after it are not run.
bool anyNeeded(const std::vector<SchemaStep> &steps, db::Connection &conn)
{
    return std::any_of(steps.begin(), steps.end(), [&conn](const SchemaStep &step) { return step.needed(conn); });
}

// The word of every table with an ID column (all but TB_CONFIG).
QStringList keyedTableWords(db::Connection &conn)
{
    QStringList words;
    // System names are padded with blanks, hence TRIM. User objects may have a null system flag,
    // hence COALESCE, and a null RDB$VIEW_BLR leaves out views. STARTING WITH takes the underscore
    // literally, where LIKE would match any character. mid(3) then turns TB_SAVING into SAVING.
    for (const auto &row : conn.fetchAll(QStringLiteral(
             "SELECT TRIM(R.RDB$RELATION_NAME) FROM RDB$RELATIONS R "
             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
             "AND R.RDB$RELATION_NAME STARTING WITH 'TB_' AND EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F "
             "WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND F.RDB$FIELD_NAME = 'ID') "
             "ORDER BY 1")))
        words << std::get<QString>(row[0]).mid(3);
    return words;
}

// The query's first column must be non-null text, since std::get throws for any other type.
QStringList userObjectNames(db::Connection &conn, const QString &sql)
{
    QStringList list;
    for (const auto &row : conn.fetchAll(sql))
        list << std::get<QString>(row[0]);
    return list;
}

} // namespace

// Runs the first opening step as a list of one, so its test still guards it and a repeated call
// changes nothing.
void WidenBankAccountColumn(db::Connection &conn)
{
    run({openingSteps().front()}, conn);
}

// Makes the table without a test, like the two functions below, so the caller must know that it is
// missing. CreateMissingProgramTables() is the guarded way.
void CreateSavingTable(db::Connection &conn)
{
    CreateTable(conn, QStringLiteral("TB_SAVING"), SavingColumns());
}

void CreateRemarkTable(db::Connection &conn)
{
    CreateTable(conn, QStringLiteral("TB_REMARK"), RemarkColumns());
}

void CreateCopperTable(db::Connection &conn)
{
    CreateTable(conn, QStringLiteral("TB_COPPER"), CopperColumns());
}

void CreateMissingProgramTables(db::Connection &conn)
{
    CreateMissingTable(conn, QStringLiteral("TB_SAVING"), SavingColumns());
    CreateMissingTable(conn, QStringLiteral("TB_REMARK"), RemarkColumns());
    CreateMissingTable(conn, QStringLiteral("TB_COPPER"), CopperColumns());
}

void AddCooperativeColumns(db::Connection &conn)
{
    run({openingSteps().back()}, conn);
}

// A group is kept as long as one summary row has its ID in GID; with TB_SUMARYTB empty, every
// group goes. NOT EXISTS also stays right when some GID is null, where NOT IN would delete
// nothing.
void DeleteUnusedGroups(db::Connection &conn)
{
    // One statement, so the clean-up is done whole or not at all.
    conn.execute(QStringLiteral("DELETE FROM TB_GROUPTB G WHERE NOT EXISTS "
                                "(SELECT 1 FROM TB_SUMARYTB S WHERE S.GID = G.ID)"));
}

// Does not include the opening steps. The clean-up runs at each call, even when no step is needed,
// and must stay between the two lists.
void RunUpgradeSteps(db::Connection &conn)
{
    run(upgradeStepsBeforeCleanUp(), conn);
    DeleteUnusedGroups(conn);
    run(upgradeStepsAfterCleanUp(), conn);
    CreateMissingKeyObjects(conn);
}

QStringList TablesWithoutKeyObjects(db::Connection &conn)
{
    const QStringList generators = userObjectNames(
        conn, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    const QStringList triggers = userObjectNames(
        conn, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    QStringList missing;
    // For SAVING the names looked for are GEN_SAVING_ID and TR_SAV; lacking either one puts
    // TB_SAVING in the list. The comparison is case-sensitive, which suits the upper-case names
    // the engine stores.
    for (const QString &word : keyedTableWords(conn)) {
        if (!generators.contains(QStringLiteral("GEN_%1_ID").arg(word))
            || !triggers.contains(QStringLiteral("TR_") + word.left(3)))
            missing << QStringLiteral("TB_") + word;
    }
    return missing;
}

void CreateMissingKeyObjects(db::Connection &conn)
{
    // The list is complete before the first object is made, and mid(3) cuts "TB_" off again
    // because EnsureAutoId() takes the word.
    for (const QString &table : TablesWithoutKeyObjects(conn))
        EnsureAutoId(conn, table.mid(3));
}

bool SchemaUpToDate(db::Connection &conn)
{
    // The order matters: && stops at the first list with work left, so the REC12 test is reached
    // only when TB_PAYMONTH exists.
    return !anyNeeded(openingSteps(), conn) && !anyNeeded(upgradeStepsBeforeCleanUp(), conn)
           && !anyNeeded(upgradeStepsAfterCleanUp(), conn) && TablesWithoutKeyObjects(conn).isEmpty();
}

void BringSchemaUpToDate(db::Connection &conn)
{
    run(openingSteps(), conn);
    run(upgradeStepsBeforeCleanUp(), conn);
    run(upgradeStepsAfterCleanUp(), conn);
    CreateMissingKeyObjects(conn);
}

} // namespace schema
