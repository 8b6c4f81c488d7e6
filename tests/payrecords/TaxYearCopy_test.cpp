/*
 * Checks how a yearly copy of the database is dated, named and opened in place of the live one.
 * The first two tests need no database: one maps a date to its Buddhist tax year, the other maps
 * that year to a file beside the program. The fixture test copies the live file, ages the copy,
 * then switches the module to the copy, back to the live file and on to a junk file. The settings
 * read from the open database land in the shared IncomeColumns, so each switch must load them
 * again.
 */
#include "PayDbTestSupport.h"

#include "foundation/Config.h"
#include "payrecords/TaxYearCopy.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace paytest;

namespace {

TEST(TaxYearCopy, TheYearTurnsInMay)
{
    struct Case
    {
        QDate date;
        int year;
    };
    // The Buddhist year is the Gregorian one plus 543, and January to April still belong to the
    // year before: 2025-04-30 gives 2567, 2025-05-01 gives 2568.
    const Case cases[] = {
        {QDate(2025, 4, 30), 2567}, {QDate(2025, 5, 1), 2568},  {QDate(2025, 1, 1), 2567},
        {QDate(2025, 12, 31), 2568}, {QDate(2026, 12, 16), 2569},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TaxYearOfCopy(DateTimeOf(c.date)), c.year) << c.date.toString().toStdString();
}

TEST(TaxYearCopy, OnlyABuddhistYearNamesACopyBesideTheProgram)
{
    const QString dir = u("/opt/paymora");
    EXPECT_EQ(TaxYearCopyPath(dir, u("2567")), u("/opt/paymora/KOR2567.FDB"));
    EXPECT_EQ(TaxYearCopyPath(dir, u(" 2567 ")), u("/opt/paymora/KOR2567.FDB"));
    EXPECT_EQ(TaxYearCopyPath(dir, u("๒๕๖๗")), u("/opt/paymora/KOR2567.FDB"));
    // An empty path is the refusal, so text that is not exactly a four-digit year cannot reach the
    // file name.
    for (const char *bad : {"../x", "67", "", "25670", "2567/../../x", "VANE"})
        EXPECT_EQ(TaxYearCopyPath(dir, u(bad)), QString()) << bad;
}

class OpenInsteadTest : public PayDbTest
{
};

TEST_F(OpenInsteadTest, ACopyIsBroughtUpToDateAndItsSettingsHoldUntilTheLiveOneIsBack)
{
    const QString live = folder.file(u("KORVANE.FDB"));
    const QString copy = folder.file(u("KOR2567.FDB"));
    module->Config().WriteString(u("Caption"), u("REC2"), u("ค่าครองชีพ"));
    ASSERT_TRUE(QFile::copy(live, copy));
    {
        db::Connection old;
        old.open(copy);
        // As a version of the program before memo notes made it.
        old.execute(u("drop table TB_REMARK"));
        old.execute(u("drop sequence GEN_REMARK_ID"));
        TConfig(old).WriteString(u("Caption"), u("REC2"), u("เงินประจำตำแหน่ง"));
        // Closed before the module opens the same file through its own connection.
        old.close();
    }
    addPerson(u("01"), u("01"), u("01"), 1, u("อยู่ในปัจจุบัน"));

    ASSERT_TRUE(OpenDatabaseInstead(*module, copy));
    EXPECT_EQ(QFileInfo(conn().path()).fileName(), u("KOR2567.FDB"));
    EXPECT_TRUE(conn().tableExists(u("TB_REMARK"))) << "the copy gains what the program needs";
    EXPECT_EQ(IncomeColumns[2].Caption, u("เงินประจำตำแหน่ง"));
    EXPECT_TRUE(module->SalTbl.isOpen());
    EXPECT_EQ(module->SalTbl.recordCount(), 0) << "the person added later is not in the copy";

    ASSERT_TRUE(OpenDatabaseInstead(*module, live));
    EXPECT_EQ(IncomeColumns[2].Caption, u("ค่าครองชีพ"));
    EXPECT_EQ(module->SalTbl.recordCount(), 1);

    // A file the engine cannot open leaves the datasets closed and says so.
    errors.clear();
    const QString junk = folder.file(u("KOR2000.FDB"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    EXPECT_FALSE(OpenDatabaseInstead(*module, junk));
    EXPECT_FALSE(module->SalTbl.isOpen());
    EXPECT_FALSE(errors.isEmpty());
}

} // namespace
