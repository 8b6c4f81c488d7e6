#include "foundation/schema/SchemaUpgrade.h"

#include "foundation/db/Connection.h"
#include "foundation/schema/SchemaRoutines.h"

#include <QStringList>

namespace schema {

namespace {

const QString Salary = QStringLiteral("TB_SALARY");

QString money8() { return QStringLiteral("DECIMAL(8,2)"); }

// "<prefix><n> <type>" for n = from..to.
QStringList numbered(const QString &prefix, int from, int to, const QString &type)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << prefix + QString::number(n) + QLatin1Char(' ') + type;
    return list;
}

} // namespace

QString SavingColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, PID VARCHAR(13), BID VARCHAR(24), TID VARCHAR(50), "
                          "PNAME VARCHAR(100), PRICE DECIMAL(10,2), PAY DECIMAL(10,2), BALANCE DECIMAL(10,2), "
                          "FLAGS INTEGER");
}

QString RemarkColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, PID VARCHAR(13), XDATE VARCHAR(8), "
                          "COMMENT VARCHAR(1000) CHARACTER SET UNICODE_FSS, FLAGS INTEGER");
}

QString CopperColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, SAL_ID INTEGER, PID VARCHAR(13), PAYNO INTEGER, "
                          "PAYNAME VARCHAR(100), COPID VARCHAR(10), CAPITAL DECIMAL(8,2), DEBT DECIMAL(8,2), "
                          "DEPOSIT DECIMAL(8,2), TARIFF DECIMAL(8,2), FLAGS INTEGER");
}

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

QString TaxColumns()
{
    return QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, XYEAR INTEGER, ITEMNO INTEGER, OWNNAME VARCHAR(200), "
                          "OWNTAX VARCHAR(20), OWNADDR VARCHAR(200), PUBID VARCHAR(20), PUBTAX VARCHAR(20), "
                          "PUBNAME VARCHAR(200), PUBADDR VARCHAR(200), ITEMNUM INTEGER, TYPEPAY INTEGER, "
                          "TAXYEAR VARCHAR(4), MONEY DECIMAL(8,2), TAX DECIMAL(8,2), TYPEINP INTEGER, "
                          "MONEYINP DECIMAL(8,2), PAYER INTEGER, TAXDATE VARCHAR(8), FLAGS INTEGER");
}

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

void CreateConfigTable(db::Connection &conn)
{
    conn.execute(QStringLiteral("CREATE TABLE TB_CONFIG (SECTOR VARCHAR(50), ITEMS VARCHAR(50), VALS VARCHAR(150))"));
}

void WidenBankAccountColumn(db::Connection &conn)
{
    for (const db::ColumnInfo &c : conn.columns(Salary)) {
        if (c.name == u"BID" && c.typeName == u"VARCHAR" && c.length == 13)
            RunSql(conn, QStringLiteral("ALTER TABLE TB_SALARY ALTER COLUMN BID TYPE VARCHAR(20)"));
    }
}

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
    if (!TableExists(conn, QStringLiteral("TB_SAVING")))
        CreateSavingTable(conn);
    if (!TableExists(conn, QStringLiteral("TB_REMARK")))
        CreateRemarkTable(conn);
    if (!TableExists(conn, QStringLiteral("TB_COPPER")))
        CreateCopperTable(conn);
}

void AddCooperativeColumns(db::Connection &conn)
{
    if (FieldExists(conn, Salary, QStringLiteral("COPID")))
        return;
    const QString money10 = QStringLiteral("DECIMAL(10,2)");
    AddFields(conn, Salary,
              {{QStringLiteral("COPID"), QStringLiteral("VARCHAR(10)")},
               {QStringLiteral("COPBOND"), money10},
               {QStringLiteral("COPDEBT"), money10},
               {QStringLiteral("COPDEPT"), money10},
               {QStringLiteral("COPINVA"), money10}});
}

void DeleteUnusedGroups(db::Connection &conn)
{
    // One statement, so the clean-up is done whole or not at all.
    conn.execute(QStringLiteral("DELETE FROM TB_GROUPTB G WHERE NOT EXISTS "
                                "(SELECT 1 FROM TB_SUMARYTB S WHERE S.GID = G.ID)"));
}

void RunUpgradeSteps(db::Connection &conn)
{
    const auto salaryLacks = [&conn](const char16_t *field) {
        return !FieldExists(conn, Salary, QString::fromUtf16(field));
    };
    const auto createMissing = [&conn](const char16_t *table, const QString &columns) {
        const QString name = QString::fromUtf16(table);
        if (!TableExists(conn, name))
            CreateTable(conn, name, columns);
    };

    if (salaryLacks(u"EMAIL"))
        AddFields(conn, Salary,
                  {{QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(150)")},
                   {QStringLiteral("TELPHONE"), QStringLiteral("VARCHAR(20)")},
                   {QStringLiteral("BANKCODE"), QStringLiteral("VARCHAR(100)")}});
    createMissing(u"TB_PAYMONTH", PayMonthColumns());
    createMissing(u"TB_TAXTB", TaxColumns());
    if (salaryLacks(u"P_106")) {
        QList<ColumnDef> columns;
        for (const char *prefix : {"P_1", "T_1"}) {
            for (int n = 6; n <= 34; ++n)
                columns.append({QString::fromLatin1(prefix) + QString::number(n).rightJustified(2, QLatin1Char('0')),
                                money8()});
        }
        AddFields(conn, Salary, columns);
    }
    if (salaryLacks(u"DIS_CHECK"))
        AddField(conn, Salary, QStringLiteral("DIS_CHECK"), QStringLiteral("INTEGER"));
    createMissing(u"TB_SUMARYTB", SummaryColumns());
    createMissing(u"TB_GROUPTB", GroupColumns());
    if (salaryLacks(u"DIS_MONEY"))
        AddField(conn, Salary, QStringLiteral("DIS_MONEY"), money8());
    if (salaryLacks(u"TY_BUMNAN"))
        AddField(conn, Salary, QStringLiteral("TY_BUMNAN"), QStringLiteral("VARCHAR(100)"));
    createMissing(u"TB_CHECKTB", CheckColumns());
    if (salaryLacks(u"USERNAME"))
        AddFields(conn, Salary,
                  {{QStringLiteral("USERNAME"), QStringLiteral("VARCHAR(30)")},
                   {QStringLiteral("PASSWORD"), QStringLiteral("VARCHAR(30)")}});
    DeleteUnusedGroups(conn);
    if (salaryLacks(u"REC11"))
        AddField(conn, Salary, QStringLiteral("REC11"), money8());
    if (!FieldExists(conn, QStringLiteral("TB_PAYMONTH"), QStringLiteral("REC12")))
        AddField(conn, QStringLiteral("TB_PAYMONTH"), QStringLiteral("REC12"), money8());
    if (salaryLacks(u"EMPNO"))
        AddFields(conn, Salary,
                  {{QStringLiteral("EMPNO"), QStringLiteral("VARCHAR(100)")},
                   {QStringLiteral("EMPDATE"), QStringLiteral("VARCHAR(8)")}});
}

} // namespace schema
