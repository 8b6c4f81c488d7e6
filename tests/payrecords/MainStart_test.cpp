/*
 * Checks what the program decides and does as it starts: whether to ask for a tax month update, a
 * yearly copy or a new version, how the database is copied to the backup folder, and how the tax
 * reserve is carried back into pay. Many tests hand plain values to functions; the copy tests work
 * with real files in a temporary folder; those on StartDatabaseTest run against a database through
 * conn() and the module's settings. IncomeColumns, ExpenseCaptions and CfgTaxReserv are global, so
 * a test sets what it relies on before the call.
 */
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/MainStart.h"
#include "foundation/ConvertError.h"
#include "payrecords/PersonScope.h"
#include "payrecords/ReductionOrder.h"

#include "foundation/DatFrmTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TDateTime dayOf(int year, int month, int day)
{
    return DateTimeOf(QDate(year, month, day));
}

// Asking needs persons and a tax month that differs from the pay month. Recording without asking
// needs a tax month of 0 and no persons; with 4 against 5 and nobody there, neither happens.
TEST(TaxMonthStep, AsksOnlyWithPersonsAndRecordsOnlyAFirstEmptyStart)
{
    struct Case
    {
        int taxMonth, payMonth, persons;
        bool ask, record;
    };
    const Case cases[] = {
        {0, 5, 0, false, true},    // new database: recorded silently
        {0, 5, 3, true, false},    // persons but never brought up to date
        {4, 5, 3, true, false},    // the month moved on
        {5, 5, 3, false, false},   // up to date
        {4, 5, 0, false, false},   // moved on, nobody to update, nothing written
    };
    for (const Case &c : cases) {
        const TaxMonthStep step = DecideTaxMonthStep(c.taxMonth, c.payMonth, c.persons);
        EXPECT_EQ(step.askUpdate, c.ask) << c.taxMonth << " " << c.payMonth << " " << c.persons;
        EXPECT_EQ(step.recordPayMonth, c.record) << c.taxMonth << " " << c.payMonth << " " << c.persons;
    }
}

TEST(TaxReserve, CarriedOverOnlyFromAnEarlierMonth)
{
    EXPECT_FALSE(TaxReserveCarryOverDue(0, 5));
    EXPECT_FALSE(TaxReserveCarryOverDue(5, 5));
    EXPECT_TRUE(TaxReserveCarryOverDue(4, 5));
    // December comes before January although 12 is greater than 1, so the check cannot be a plain
    // less-than.
    EXPECT_TRUE(TaxReserveCarryOverDue(12, 1));
}

TEST(YearlyCopy, OfferedFromTheSixteenthOfDecemberWhileTheYearsCopyIsMissing)
{
    testsupport::TempFolder folder;
    struct Case
    {
        int month, day;
        bool expected;
    };
    const Case cases[] = {{12, 1, false}, {12, 15, false}, {12, 16, true}, {12, 31, true}, {11, 30, false}, {1, 16, false}};
    for (const Case &c : cases)
        EXPECT_EQ(YearlyCopyOffered(dayOf(2024, c.month, c.day), folder.path()), c.expected) << c.month << "/" << c.day;

    // 2024 is the Buddhist-era year 2567.
    QFile copy(folder.file(u("KOR2567.FDB")));
    // An empty file will do: its name alone tells that the year's copy exists. In December 2025
    // the year is 2568, so this copy no longer counts and the offer returns.
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    EXPECT_FALSE(YearlyCopyOffered(dayOf(2024, 12, 20), folder.path()));
    EXPECT_TRUE(YearlyCopyOffered(dayOf(2025, 12, 20), folder.path()));
}

// The Buddhist-era year is the common year plus 543, and October to December add one more: 2024 +
// 543 + 1 = 2568, the same as 2025 + 543 in January.
TEST(BudgetYear, IsTheNextYearFromOctober)
{
    EXPECT_EQ(BudgetYear(dayOf(2024, 9, 30)), 2567);
    EXPECT_EQ(BudgetYear(dayOf(2024, 10, 1)), 2568);
    EXPECT_EQ(BudgetYear(dayOf(2024, 12, 31)), 2568);
    EXPECT_EQ(BudgetYear(dayOf(2025, 1, 1)), 2568);
}

TEST(UpdateOffer, AnyOtherAnnouncedVersionIsOffered)
{
    EXPECT_FALSE(UpdateOffered(QString()));
    EXPECT_FALSE(UpdateOffered(u("1.64")));
    EXPECT_TRUE(UpdateOffered(u("1.65")));
    EXPECT_TRUE(UpdateOffered(u("1.63")));
    EXPECT_EQ(UpdateOfferText(u("1.65"), u("example.test")),
              u("มีการปรับปรุงโปรแกรมเป็นรุ่น 1.65 ซึ่งใหม่กว่า\nสามารถดูรายละเอียดที่ example.test\n"
                "ต้องการอัพเดรทโปรแกรมหรือไม่ ?"));
}

TEST(Titles, CarryTheProgramVersion)
{
    EXPECT_EQ(ApplicationTitleAtStart(), u("Paymora 32/64B."));
    EXPECT_EQ(ApplicationTitle(), u("Paymora 32/64B V.1.64"));
    EXPECT_EQ(MainWindowCaption(u(" โทร 0-2000-0000")), u("Paymora for Win32/64Bit V.1.64 . . . โทร 0-2000-0000"));
}

TEST(BackupCopy, MakesTheFolderAndCopiesTheDatabaseWithItsTime)
{
    testsupport::TempFolder folder;
    // Nothing to copy yet: the folder is made all the same.
    EXPECT_FALSE(CopyDatabaseToBackup(folder.path()));
    EXPECT_TRUE(QFileInfo(folder.file(u("Backup"))).isDir());

    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(u("KORVANE.FDB"))));
    {
        // The extra row tells the live database from the prepared one. The connection closes
        // before the file time is set, since a later write would change it.
        db::Connection conn;
        conn.open(folder.file(u("KORVANE.FDB")));
        conn.execute(u("insert into TB_SALARY (NAME) values ('สมหญิง')"));
        conn.close();
    }
    QFile live(folder.file(u("KORVANE.FDB")));
    ASSERT_TRUE(live.open(QIODevice::ReadWrite));
    // A time well in the past, so that a copy stamped with the moment of copying would fail the
    // check. setFileTime needs the file open.
    const QDateTime when = QDateTime::fromString(u("2023-11-02T14:15:16"), Qt::ISODate);
    ASSERT_TRUE(live.setFileTime(when, QFileDevice::FileModificationTime));
    live.close();

    EXPECT_TRUE(CopyDatabaseToBackup(folder.path()));
    const QFileInfo copy(folder.file(u("Backup/KORVANE.FDB")));
    EXPECT_EQ(copy.size(), QFileInfo(live).size());
    EXPECT_EQ(copy.lastModified(), when);
    // The live file is left alone; the copy holds its rows.
    EXPECT_EQ(QFileInfo(live).lastModified(), when);
    {
        db::Connection conn;
        conn.open(copy.filePath());
        EXPECT_EQ(db::valueToString(conn.scalar(u("select NAME from TB_SALARY"))), u("สมหญิง"));
        conn.close();
    }
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(folder.file(u("Backup"))).entryList(QDir::Files | QDir::Hidden), QStringList{u("KORVANE.FDB")});
}

// A database that does not open or read is never copied over the last good copy.
TEST(BackupCopy, ADamagedDatabaseLeavesTheLastGoodCopy)
{
    testsupport::TempFolder folder;
    QDir(folder.path()).mkdir(u("Backup"));
    ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(u("Backup/KORVANE.FDB"))));
    QFile good(folder.file(u("Backup/KORVANE.FDB")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();
    good.close();

    QByteArray prepared;
    {
        QFile f(datfrmtest::preparedDatabase());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        prepared = f.readAll();
    }
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // Different ways to be unreadable: the cut one keeps the first 8192 bytes of a real database,
    // so a look at the beginning of the file may not tell it from a whole one.
    const Case cases[] = {
        {"text", QByteArray("this is not a database")},
        {"zeroed", QByteArray(64 * 1024, '\0')},
        {"cut short", prepared.left(8192)},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        QFile live(folder.file(u("KORVANE.FDB")));
        ASSERT_TRUE(live.open(QIODevice::WriteOnly | QIODevice::Truncate));
        live.write(c.bytes);
        live.close();
        EXPECT_FALSE(CopyDatabaseToBackup(folder.path())) << c.what;
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE so that a failure does not print two whole databases.
        EXPECT_TRUE(good.readAll() == goodBytes) << c.what;
        good.close();
    }
    EXPECT_EQ(QDir(folder.file(u("Backup"))).entryList(QDir::Files | QDir::Hidden), QStringList{u("KORVANE.FDB")});
}

TEST(BackupCopy, AFolderThatCannotBeMadeIsReported)
{
    testsupport::TempFolder folder;
    // A file where the folder should be.
    QFile blocker(folder.file(u("Backup")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // An exception, not false: false is the answer when there was no readable database to copy.
    EXPECT_THROW(CopyDatabaseToBackup(folder.path()), std::runtime_error);
}

TEST(PersonScope, ConditionsFollowTheCodes)
{
    struct Case
    {
        const char *d, *s, *l;
        const char *where;
        int params;
    };
    // An empty code leaves out its own condition. The unit code 99 stands for all units and leaves
    // out the sub-unit condition as well, so 99, 02, 03 keeps only LCODE. Each condition left adds
    // one bound value.
    const Case cases[] = {
        {"01", "02", "03", " where DCODE = ? and SCODE = ? and LCODE = ?", 3},
        {"99", "02", "03", " where LCODE = ?", 1},
        {"", "02", "", " where SCODE = ?", 1},
        {"01", "", "", " where DCODE = ?", 1},
        {"", "", "", "", 0},
    };
    for (const Case &c : cases) {
        const ScopeStatement s = PersonScopeStatement(u(c.d), u(c.s), u(c.l));
        EXPECT_EQ(s.sql, u("select * from TB_SALARY") + u(c.where) + u(" order by ITEMNUM asc")) << c.d << c.s << c.l;
        EXPECT_EQ(static_cast<int>(s.params.size()), c.params);
    }
}

// The answer has four places: the captions of the flagged columns in number order, then dashes for
// the places left over.
TEST(SalaryCardCaptions, FirstFourFlaggedIncomesThenDashes)
{
    ResetSettingsToDefaults();
    for (int n = 1; n <= 11; ++n)
        IncomeColumns[n].Caption = u("รับ") + QString::number(n);
    for (int n : {3, 5})
        IncomeColumns[n].TaxReserve = true;
    EXPECT_EQ(SalaryCardAdditionCaptions(), (QStringList{u("รับ3"), u("รับ5"), u("-"), u("-")}));
    // Columns 3 and 5 are still flagged, which makes six: 2, 3, 5, 7, 9 and 10. The last two find
    // no place.
    for (int n : {2, 7, 9, 10})
        IncomeColumns[n].TaxReserve = true;
    EXPECT_EQ(SalaryCardAdditionCaptions(), (QStringList{u("รับ2"), u("รับ3"), u("รับ5"), u("รับ7")}));
    // The columns are global; without this the flags and captions would reach the tests that run
    // after.
    ResetSettingsToDefaults();
}

class StartDatabaseTest : public datfrmtest::DatFrmTest
{
};

TEST_F(StartDatabaseTest, CarryOverMovesTheReserveBackForFlaggedRowsOnly)
{
    const auto flagged = addPerson(u("01"), u("01"), u("01"), 1);
    const auto other = addPerson(u("01"), u("01"), u("01"), 2);
    conn().execute(u("update TB_SALARY set PAY1 = 1200, TAXRESERV = 450.50, FLAGS = 1, A203 = 1200 where ID = ?"),
                   {flagged});
    conn().execute(u("update TB_SALARY set PAY1 = 800, TAXRESERV = 0, FLAGS = 0, A203 = 800 where ID = ?"), {other});
    module->Config().WriteInteger(u("System"), u("Tax Reserv"), 2);
    CfgTaxReserv = 2;

    // The reserve replaces the pay and is not added to it: 1200 becomes 450.50 in PAY1 and in
    // A203, the column that goes with the 3 passed here. The reserve and the flag are then
    // cleared, which is why a second run finds nothing.
    EXPECT_EQ(CarryOverTaxReserve(conn(), module->Config(), 3), 1);
    const db::Rows rows = conn().fetchAll(u("select PAY1, A203, TAXRESERV, FLAGS from TB_SALARY where ID = ?"), {flagged});
    EXPECT_EQ(db::valueToCurrency(rows[0][0]), *Currency::fromProgramText("450.50"));
    EXPECT_EQ(db::valueToCurrency(rows[0][1]), *Currency::fromProgramText("450.50"));
    EXPECT_EQ(db::valueToCurrency(rows[0][2]), Currency());
    EXPECT_EQ(db::valueToInteger(rows[0][3]), 0);
    const db::Rows kept = conn().fetchAll(u("select PAY1, A203 from TB_SALARY where ID = ?"), {other});
    EXPECT_EQ(db::valueToCurrency(kept[0][0]), Currency::baht(800));
    EXPECT_EQ(db::valueToCurrency(kept[0][1]), Currency::baht(800));
    EXPECT_EQ(CfgTaxReserv, 0);
    EXPECT_EQ(module->Config().ReadInteger(u("System"), u("Tax Reserv"), -1), 0);

    // Nothing left to carry: a second run changes nothing.
    EXPECT_EQ(CarryOverTaxReserve(conn(), module->Config(), 3), 0);
    // 13 is refused even though no row is left to carry, so the argument is checked whatever the
    // table holds.
    EXPECT_THROW(CarryOverTaxReserve(conn(), module->Config(), 13), std::out_of_range);
}

// A database from before may keep a reserve PAY1 cannot carry on: the
// carry-over names the person and writes nothing, the setting kept so that it
// runs again once the reserve is corrected.
TEST_F(StartDatabaseTest, CarryOverHoldsPay1ToThePayRowLimit)
{
    const auto fits = addPerson(u("01"), u("01"), u("01"), 1);
    const auto beyond = addPerson(u("01"), u("01"), u("01"), 2);
    // The largest amount allowed: 2,147,483,647 hundredths, the top of a signed 32-bit integer.
    // The other person's 30,000,000 is above it.
    conn().execute(u("update TB_SALARY set TAXRESERV = 21474836.47, FLAGS = 1 where ID = ?"), {fits});
    conn().execute(u("update TB_SALARY set PID = '3100500123456', NAME = 'สมชาย ใจดี', TAXRESERV = 30000000, "
                     "FLAGS = 1 where ID = ?"),
                   {beyond});
    module->Config().WriteInteger(u("System"), u("Tax Reserv"), 2);
    CfgTaxReserv = 2;
    // The whole table, to show that the refusal for one person also leaves the one whose reserve
    // fits untouched.
    const db::Rows before = conn().fetchAll(u("select * from TB_SALARY order by ID"));
    try {
        CarryOverTaxReserve(conn(), module->Config(), 3);
        ADD_FAILURE() << "carried over";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"") + ExpenseCaptions[1]
                                   + u("\" ภาษีที่สำรองไว้ 30,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                                       "ไม่สามารถเรียกรายการภาษีกลับคืนได้ กรุณาแก้ไขแล้วเรียกรายการภาษีกลับคืนอีกครั้ง"));
    }
    EXPECT_EQ(conn().fetchAll(u("select * from TB_SALARY order by ID")), before);
    EXPECT_EQ(CfgTaxReserv, 2);
    EXPECT_EQ(module->Config().ReadInteger(u("System"), u("Tax Reserv"), -1), 2);

    conn().execute(u("update TB_SALARY set TAXRESERV = 100 where ID = ?"), {beyond});
    // Both rows this time, as the refused run left the first person's flag and reserve in place.
    // An amount right at the limit goes through unchanged.
    EXPECT_EQ(CarryOverTaxReserve(conn(), module->Config(), 3), 2);
    EXPECT_EQ(db::valueToCurrency(conn().scalar(u("select PAY1 from TB_SALARY where ID = ?"), {fits})),
              *Currency::fromProgramText("21474836.47"));
}

TEST_F(StartDatabaseTest, UnitListStartsWithAllUnitsOnlyWhenThereAreUnits)
{
    EXPECT_TRUE(DistrictItems(conn()).isEmpty());
    // Put in as 02 then 01, while the list comes back in code order. Its first line has the code
    // 99, which PersonScopeStatement takes for all units.
    conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'ข')"));
    conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'ก')"));
    EXPECT_EQ(DistrictItems(conn()), (QStringList{u("99..ข้อมูลทุกหน่วยตามแผน"), u("01..ก"), u("02..ข")}));
}

TEST_F(StartDatabaseTest, ReductionOrderReadsPlacesAndTicks)
{
    for (int n = 1; n <= 34; ++n)
        ExpenseCaptions[n] = u("จ่าย") + QString::number(n);
    // Place 6 names column 9 and place 7 names 40, past the 34 columns. Places not written name
    // the column of their own number, so place 9 names 9 a second time. Columns 6 and 7 are then
    // named nowhere and fill places 7 and 9 in that order.
    module->Config().WriteInteger(u("Discount"), u("6"), 9);
    module->Config().WriteInteger(u("Discount"), u("7"), 40);
    module->Config().WriteBool(u("Checked"), u("34"), true);
    const auto items = ReductionOrderItems(module->Config());
    // Places 6 to 34 make 29 items: item n belongs to place n + 6, so the tick at place 34 is item
    // 28.
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(items[0].text, u("9-จ่าย9"));
    // A column that does not exist, and column 9 named again at place 9, give
    // way to the columns named nowhere.
    EXPECT_EQ(items[1].text, u("6-จ่าย6"));
    EXPECT_EQ(items[2].text, u("8-จ่าย8"));
    EXPECT_EQ(items[3].text, u("7-จ่าย7"));
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[28].checked);
}

} // namespace
