/*
 * Tests the data module on a copy of the prepared database: start and settings, the person list,
 * deleting people with their dependent rows, the values that follow the current person, and the
 * registers' codes and formats. Where a test writes rows by plain SQL, the dataset does not notice
 * them and has to be refreshed before the person can be located. NextItemNum, RelocateMode and
 * ScopeDCode are globals shared with the module, and the fixture resets them before each test. The
 * DatFrmStart tests build their own module on folders that lack files.
 */
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/ScriptError.h"

#include "DatFrmTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using datfrmtest::DatFrmTest;
using datfrmtest::FakeMainWindow;

namespace {

// The Thai literals are UTF-8, which a Latin-1 conversion would garble.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// ---------------------------------------------------------------- start and settings

TEST_F(DatFrmTest, StartRecordsTheFileVersionAndSetsTheModuleUp)
{
    // The module enters itself in the global pointer when it is built and takes itself out when it
    // is destroyed, as the end of the test checks.
    EXPECT_EQ(DatFrm, module.get());
    EXPECT_EQ(module->Config().ReadString(u("System"), u("File Version"), QString()), u("1.64"));
    EXPECT_FALSE(module->TaxYearCopyOpen);
    EXPECT_EQ(module->PayMonth, QDate::currentDate().month());
    EXPECT_EQ(module->AppDir(), folder.path());

    // A version another program wrote stays; an emptied one is written again.
    module->Config().WriteString(u("System"), u("File Version"), u("1.50"));
    // LoadSettings fills in the version only where it finds none: 1.50 survives, and the emptied
    // entry becomes 1.64 again.
    module->LoadSettings();
    EXPECT_EQ(module->Config().ReadString(u("System"), u("File Version"), QString()), u("1.50"));
    module->Config().WriteString(u("System"), u("File Version"), QString());
    module->LoadSettings();
    EXPECT_EQ(module->Config().ReadString(u("System"), u("File Version"), QString()), u("1.64"));

    // Destroyed here on purpose; the reset in TearDown then finds an empty pointer and does
    // nothing.
    module.reset();
    EXPECT_EQ(DatFrm, nullptr);
}

TEST_F(DatFrmTest, OpeningADatabaseLoadsItsSettings)
{
    // Written past the globals, which change only when the database is opened and its settings are
    // read. The number in PAY7 is the index in ExpenseCaptions.
    module->Config().WriteString(u("System"), u("Company"), u("โรงเรียนบ้านหนองบัว"));
    module->Config().WriteString(u("Caption"), u("PAY7"), u("ออมทรัพย์"));
    ASSERT_TRUE(module->OpenDatabaseFile());
    EXPECT_EQ(CfgCompany, u("โรงเรียนบ้านหนองบัว"));
    EXPECT_EQ(ExpenseCaptions[7], u("ออมทรัพย์"));
    EXPECT_TRUE(module->SalTbl.isOpen());
}

TEST(DatFrmStart, AMissingDatabaseGivesTheConnectionMessage)
{
    testsupport::TempFolder empty;   // neither database, template nor script
    QStringList errors;
    // The constructor does not throw when it cannot connect: it reports through the first hook and
    // leaves a module with everything closed.
    TDatFrm module(empty.path(), {[&errors](const QString &m) { errors << m; }, {}});
    EXPECT_EQ(errors, QStringList{u("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !")});
    EXPECT_FALSE(module.ZConnect.isConnected());
    EXPECT_FALSE(module.SalTbl.isOpen());
    // A later attempt fails by its return value and reports once more, which makes two messages.
    EXPECT_FALSE(module.Connect());
    EXPECT_EQ(errors.size(), 2);
}

TEST(DatFrmStart, AMissingTableScriptIsShownAndTheModuleLives)
{
    testsupport::TempFolder program;
    // With false the table script is left out of the program files.
    schematest::copyProgramFiles(program.path(), false);
    QStringList errors;
    TDatFrm module(program.path(), {[&errors](const QString &m) { errors << m; }, {}});
    ASSERT_FALSE(errors.isEmpty());
    // Only the first message is fixed, since further ones may follow from the same cause.
    EXPECT_EQ(errors.first(), schema::ScriptError::messageFor(u("KORVANE")));
    EXPECT_FALSE(module.SalTbl.isOpen());
    EXPECT_EQ(DatFrm, &module);
}

TEST_F(DatFrmTest, EveryDatasetIsClosedBeforeTheDatabaseIsReleased)
{
    // These three are not among the datasets the module opens again below, so they are opened by
    // hand to show that the release closes them too.
    module->PayTbl.open();
    module->TaxTbl.open();
    module->ChkTbl.setSql(u("select * from TB_CHECKTB"));
    module->ChkTbl.open();
    ASSERT_TRUE(module->RmkTbl.isOpen());

    // False closes everything and releases the database, true takes it back. A dataset added to
    // the module belongs in the first list below, and in the second if the module itself opens it.
    ASSERT_TRUE(module->UpgradeSchema(false));
    for (db::Dataset *ds : {&module->DisTbl, &module->SchTbl, &module->PlaTbl, &module->PosTbl, &module->SalTbl,
                            &module->C1cTbl, &module->C2cTbl, &module->PatTbl, &module->BacTbl, &module->RatTbl,
                            &module->InsTbl, &module->DebTbl, &module->SavTbl, &module->RmkTbl, &module->CopTbl,
                            &module->PayTbl, &module->TaxTbl, &module->SumTbl, &module->GrpTbl, &module->ChkTbl})
        EXPECT_FALSE(ds->isOpen()) << ds->sql().toStdString();

    // Fifteen of the twenty datasets come back.
    ASSERT_TRUE(module->UpgradeSchema(true));
    for (db::Dataset *ds : {&module->DisTbl, &module->RatTbl, &module->InsTbl, &module->RmkTbl, &module->DebTbl,
                            &module->SchTbl, &module->PlaTbl, &module->PosTbl, &module->SalTbl, &module->C1cTbl,
                            &module->C2cTbl, &module->PatTbl, &module->BacTbl, &module->SavTbl, &module->CopTbl})
        EXPECT_TRUE(ds->isOpen()) << ds->sql().toStdString();
    EXPECT_FALSE(module->PayTbl.isOpen());   // opened by the windows that use it
}

// ---------------------------------------------------------------- person list

TEST_F(DatFrmTest, PostIfEditingLeavesABrowsingDatasetAlone)
{
    // Inserted behind the dataset's back, so the person counts as a marker: SalTbl shows 0 rows
    // until something really refreshes it.
    addPerson(u("01"), u("01"), u("01"), 1);
    module->PostIfEditing(module->SalTbl);
    module->PostIfEditing(module->BacTbl);
    EXPECT_EQ(module->SalTbl.recordCount(), 0);   // not even re-read

    // A posted back-pay row refreshes the person list as well.
    module->BacTbl.append();
    // The append has put BacTbl in the edit state, so this time there is something to post.
    module->BacTbl.field(u("FULLNAME")).setString(u("นายทดสอบ"));
    module->PostIfEditing(module->BacTbl);
    EXPECT_FALSE(module->BacTbl.isEditing());
    EXPECT_EQ(count(u("select count(*) from TB_BACKPAY")), 1);
    // The marker person appears, which proves that posting to BacTbl has re-read SalTbl.
    EXPECT_EQ(module->SalTbl.recordCount(), 1);
}

TEST_F(DatFrmTest, RefreshReturnsToTheCurrentPersonOrToTheOneJustAdded)
{
    const std::int64_t second = addPerson(u("01"), u("01"), u("01"), 2);
    addPerson(u("01"), u("01"), u("01"), 3);
    module->RefreshSalTbl();
    // Item 2 is the first of the list at this moment, record 1.
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), second));

    // A person sorted in front of the current one moves it down the list.
    addPerson(u("01"), u("01"), u("01"), 1);
    // The new item 1 takes record 1. A refresh that kept the position instead of the ID would now
    // stand on the wrong person.
    module->RefreshSalTbl();
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), second);
    EXPECT_EQ(module->SalTbl.recNo(), 2);

    // Right after an insert the refresh lands on the new row, found through the
    // generator's last value.
    const std::int64_t added = addPerson(u("01"), u("01"), u("01"), 9);
    // Mode 3 holds for one refresh: it goes to the newest ID instead of the current person, then
    // falls back to 2. Item 9 sorts last, so landing there is no accident of starting at the top.
    RelocateMode = 3;
    module->RefreshSalTbl();
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), added);
    EXPECT_EQ(RelocateMode, 2);
}

TEST_F(DatFrmTest, NextItemNumFollowsTheRowCount)
{
    EXPECT_EQ(NextItemNum, 1);
    addPerson(u("01"), u("01"), u("01"), 1);
    addPerson(u("01"), u("01"), u("01"), 2);
    // The number is worked out when the dataset opens, so it is reopened to take in the rows added
    // by SQL: 2 rows give 3.
    module->SalTbl.close();
    module->SalTbl.open();
    EXPECT_EQ(NextItemNum, 3);

    // The add-person command: append, mark the insert, post.
    module->SalTbl.append();
    module->SalTbl.field(u("ITEMNUM")).setInteger(NextItemNum);
    module->SalTbl.field(u("NAME")).setString(u("นางสาวใหม่ ล่าสุด"));
    // Must be set before the post, because the post refreshes the list and that refresh uses the
    // mode up.
    RelocateMode = 3;
    module->SalTbl.post();
    // The post has counted again: three rows, so the next number is 4.
    EXPECT_EQ(NextItemNum, 4);
    EXPECT_EQ(RelocateMode, 2);
    EXPECT_EQ(module->SalTbl.field(u("NAME")).asString(), u("นางสาวใหม่ ล่าสุด"));
}

TEST_F(DatFrmTest, RenumberGivesOneToNInItemOrderWithinTheScopeOnly)
{
    // Inserted out of order, so neither the IDs nor the order of insertion can give the right
    // result by chance. By item number the four stand as a 1, d 1.5, b 3, c 5 and become 1, 2, 3,
    // 4.
    const std::int64_t c = addPerson(u("01"), u("02"), u("01"), 5);
    const std::int64_t a = addPerson(u("01"), u("02"), u("01"), 1);
    const std::int64_t d = addPerson(u("01"), u("02"), u("01"), 9);
    // A person moved up: the target position minus a half.
    conn().execute(u("update TB_SALARY set ITEMNUM = 1.5 where ID = ?"), {d});
    const std::int64_t b = addPerson(u("01"), u("02"), u("01"), 3);
    // Same unit but another sub-unit, hence outside the scope: its 7 must stay although it is now
    // the only row there.
    const std::int64_t other = addPerson(u("01"), u("03"), u("01"), 7);

    module->RenumberItems(u("01"), u("02"), u("01"));
    const db::Rows rows =
        conn().fetchAll(u("select ID, ITEMNUM from TB_SALARY where SCODE = '02' order by ITEMNUM"));
    ASSERT_EQ(rows.size(), 4u);
    const std::int64_t order[] = {a, d, b, c};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::get<std::int64_t>(rows[i][0]), order[i]) << i;
        // ITEMNUM is a Currency and not an integer, which is what lets a moved person hold a half
        // until the renumbering.
        EXPECT_EQ(std::get<Currency>(rows[i][1]), Currency::baht(std::int64_t(i) + 1)) << i;
    }
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select ITEMNUM from TB_SALARY where ID = ?"), {other})),
              Currency::baht(7));

    module->RenumberItems(u("09"), u("09"), u("09"));   // nobody there: nothing happens
}

// ---------------------------------------------------------------- delete with dependants

class DeletePersonTest : public DatFrmTest
{
protected:
    // One row in every table that refers to a person.
    void addDependants(std::int64_t id, const QString &pid)
    {
        // Each statement below has a single placeholder, the person's ID.
        const db::Params byId{id};
        for (const char *sql : {"insert into TB_INSURE (SAL_ID, PAYNO) values (?, 7)",
                                "insert into TB_DEBT (SAL_ID, PAYNO) values (?, 8)",
                                "insert into TB_C1CARD (SAL_ID, ORDSTR) values (?, 'x')",
                                "insert into TB_C2CARD (SAL_ID, CYEAR) values (?, '2567')",
                                "insert into TB_SUMARYTB (SALID, PAYID) values (?, 9)",
                                "insert into TB_COPPER (SAL_ID, PAYNO) values (?, 10)",
                                "insert into TB_BACKPAY (SAL_ID, FULLNAME) values (?, 'x')",
                                "insert into TB_CHECKTB (SALID, SALNAME) values (?, 'x')"})
            conn().execute(QString::fromLatin1(sql), byId);
        // The two PID columns differ in meaning: TB_REMARK holds the person's ID as text,
        // TB_SAVING the citizen ID.
        conn().execute(u("insert into TB_REMARK (PID, COMMENT) values (?, 'note')"), {QString::number(id)});
        conn().execute(u("insert into TB_SAVING (PID, PNAME) values (?, 'x')"), {pid});
    }

    std::int64_t rowsOf(const char *table, const char *column, const db::Value &key)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // key is bound.
        return count(QStringLiteral("select count(*) from %1 where %2 = ?")
                         .arg(QLatin1String(table), QLatin1String(column)),
                     {key});
    }

    // Where a person's rows are found, and whether deleting the person is expected to remove them.
    struct Dependant
    {
        const char *table;
        const char *column;
        bool deleted;
    };
    // The rows marked false outlive their person. The tests use the position in this array as an
    // index into the result of rowsOfPerson, so both must keep the same order.
    static constexpr Dependant dependants[] = {
        {"TB_SALARY", "ID", true},       {"TB_INSURE", "SAL_ID", true},    {"TB_DEBT", "SAL_ID", true},
        {"TB_C1CARD", "SAL_ID", true},   {"TB_C2CARD", "SAL_ID", true},    {"TB_SUMARYTB", "SALID", true},
        {"TB_COPPER", "SAL_ID", false},  {"TB_BACKPAY", "SAL_ID", false},  {"TB_CHECKTB", "SALID", false},
    };

    // Rows of the person in each table, in the order of `dependants`, then
    // TB_REMARK (by the ID as text) and TB_SAVING (by citizen ID).
    std::vector<std::int64_t> rowsOfPerson(std::int64_t id, const QString &pid)
    {
        // Eleven counts: nine from the array, then TB_REMARK at index 9 and TB_SAVING at index 10.
        std::vector<std::int64_t> rows;
        for (const Dependant &d : dependants)
            rows.push_back(rowsOf(d.table, d.column, id));
        rows.push_back(rowsOf("TB_REMARK", "PID", QString::number(id)));
        rows.push_back(rowsOf("TB_SAVING", "PID", pid));
        return rows;
    }
};

TEST_F(DeletePersonTest, RemovesThePersonAndItsDependantRowsOnly)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1);
    const std::int64_t keep = addPerson(u("01"), u("01"), u("01"), 2);
    // With the citizen ID on the person, a delete that also went by citizen ID would show up as a
    // missing TB_SAVING row.
    conn().execute(u("update TB_SALARY set PID = '3100000000001' where ID = ?"), {id});
    addDependants(id, u("3100000000001"));
    addDependants(keep, u("3100000000002"));

    module->DeletePersonCascade(id);

    const std::vector<std::int64_t> rows = rowsOfPerson(id, u("3100000000001"));
    // addDependants put one row in each table, so a count is 0 where the delete reaches and 1
    // where it does not.
    for (std::size_t i = 0; i < std::size(dependants); ++i)
        EXPECT_EQ(rows[i], dependants[i].deleted ? 0 : 1) << dependants[i].table;
    EXPECT_EQ(rows[std::size(dependants)], 0) << "TB_REMARK";
    EXPECT_EQ(rows[std::size(dependants) + 1], 1) << "TB_SAVING";
    // Nothing of the other person may go: all eleven counts stay 1.
    EXPECT_EQ(rowsOfPerson(keep, u("3100000000002")), std::vector<std::int64_t>(std::size(dependants) + 2, 1));
}

TEST_F(DeletePersonTest, AListTakesEachPersonsDependantRowsAndLeavesTheRest)
{
    const std::int64_t first = addPerson(u("01"), u("01"), u("01"), 1);
    // Stands between the two that are deleted, so a delete over the range from the first to the
    // last ID would be caught.
    const std::int64_t keep = addPerson(u("01"), u("01"), u("01"), 2);
    const std::int64_t second = addPerson(u("01"), u("01"), u("01"), 3);
    addDependants(first, u("3100000000001"));
    addDependants(keep, u("3100000000002"));
    addDependants(second, u("3100000000003"));

    module->DeletePersonsCascade({first, second});

    // Both people of the list are checked, so stopping after the first one would fail here.
    for (const auto &[id, pid] : {std::pair{first, u("3100000000001")}, std::pair{second, u("3100000000003")}}) {
        const std::vector<std::int64_t> rows = rowsOfPerson(id, pid);
        for (std::size_t i = 0; i < std::size(dependants); ++i)
            EXPECT_EQ(rows[i], dependants[i].deleted ? 0 : 1) << dependants[i].table << " of " << id;
        EXPECT_EQ(rows[std::size(dependants)], 0) << "TB_REMARK of " << id;
    }
    EXPECT_EQ(rowsOfPerson(keep, u("3100000000002")), std::vector<std::int64_t>(std::size(dependants) + 2, 1));
}

TEST_F(DeletePersonTest, AFailureHalfWayDeletesNothing)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1);
    addDependants(id, QString());
    // The person's own row goes last: make exactly that delete fail.
    conn().execute(u("create exception E_KEEP_PERSON 'person kept'"));
    // The trigger lets the deletes in the other tables pass and fails only at the person's own
    // row, when there is already work to undo.
    conn().execute(u("create trigger TR_KEEP_PERSON for TB_SALARY active before delete position 0 "
                     "as begin exception E_KEEP_PERSON; end"));
    const std::vector<std::int64_t> before = rowsOfPerson(id, QString());

    EXPECT_THROW(module->DeletePersonCascade(id), db::DbError);
    // The error reaches the caller, but the transaction must not stay open behind it, or later
    // work on this connection would fall into it.
    EXPECT_FALSE(conn().inTransaction());
    // Compares every table at once: the rows deleted before the failure are back.
    EXPECT_EQ(rowsOfPerson(id, QString()), before);
}

// ---------------------------------------------------------------- current person

TEST_F(DatFrmTest, IsPayableUnlessReservedOrSuspended)
{
    struct Case
    {
        int backTax;
        int fStatus;
        bool payable;
    };
    // Only the value 1 blocks a payment, in either column; the last case shows that 2 in both
    // still counts as payable.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {1, 1, false}, {2, 2, true}};
    for (const Case &c : cases) {
        // Each round adds another person with the same item number, so the person is located by
        // ID.
        const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1);
        conn().execute(u("update TB_SALARY set BACKTAX = ?, FSTATUS = ? where ID = ?"),
                       {std::int64_t(c.backTax), std::int64_t(c.fStatus), id});
        module->RefreshSalTbl();
        ASSERT_TRUE(module->SalTbl.locate(u("ID"), id));
        EXPECT_EQ(module->IsPayable(), c.payable) << c.backTax << "/" << c.fStatus;
    }
}

TEST_F(DatFrmTest, DirectPayAmountOfColumnsAndCombinedItems)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1);
    // The amounts all differ, so a sum shows which columns went into it.
    conn().execute(u("update TB_SALARY set PAY1 = 10, PAY6 = 100, PAY7 = 50.25, PAY34 = 3 where ID = ?"), {id});
    module->RefreshSalTbl();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), id));

    TConfig &config = module->Config();
    // Combined item 1 (Item 35): members 6 and 7; a member with "-" but no blank
    // and one outside the expense columns add nothing.
    config.WriteInteger(u("SLJ6"), u("SubItemCount1"), 5);
    // A member's column number stands in front of a blank and a dash, or alone as in the next
    // entry.
    config.WriteString(u("SLJ6"), u("SubItemName001001"), u("6 - เงินกู้สหกรณ์"));
    config.WriteString(u("SLJ6"), u("SubItemName001002"), u("7"));
    config.WriteString(u("SLJ6"), u("SubItemName001003"), u("34-ฌาปนกิจ"));
    config.WriteString(u("SLJ6"), u("SubItemName001004"), u("99 - ไม่มีช่องนี้"));
    config.WriteString(u("SLJ6"), u("SubItemName001005"), QString());
    // Combined item 2 (Item 36): a count of 0; item 3 (Item 37): no count at all.
    config.WriteInteger(u("SLJ6"), u("SubItemCount2"), 0);
    // The member is there, but the count of 0 decides and it is not read into the sum.
    config.WriteString(u("SLJ6"), u("SubItemName002001"), u("6 - เงินกู้สหกรณ์"));

    struct Case
    {
        int item;
        Currency amount;
    };
    // Items 1 to 34 are single columns, and 35 is combined item 1: 100 + 50.25 = 150.25, which is
    // 1502500 in raw units of a ten-thousandth. Zero and negative items give nothing.
    const Case cases[] = {
        {0, Currency()},
        {-3, Currency()},
        {1, Currency::baht(10)},
        {2, Currency()},   // the fund contribution: calculated, none without the pay calculation
        {6, Currency::baht(100)},
        {34, Currency::baht(3)},
        {35, Currency::fromRaw(1502500)},
        {36, Currency()},
        {37, Currency()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(module->DirectPayAmount(c.item), c.amount) << c.item;

    // With the pay calculation plugged in, its amounts count.
    PersonCalculation calc;
    // Gives each column a thousand times its number, so the result cannot be mistaken for the
    // stored amounts.
    calc.expenseAmount = [](int column) { return Currency::baht(column * 1000); };
    module->InstallPersonCalculation(calc);
    EXPECT_EQ(module->DirectPayAmount(2), Currency::baht(2000));
    // 6000 + 7000 from the members 6 and 7; the other entries are still left out.
    EXPECT_EQ(module->DirectPayAmount(35), Currency::baht(13000));
}

TEST_F(DatFrmTest, DataChangeReloadsTheDetailListsOfThePageShowing)
{
    const std::int64_t first = addPerson(u("01"), u("01"), u("01"), 1);
    const std::int64_t second = addPerson(u("01"), u("01"), u("01"), 2);
    // Only the first person gets a citizen ID and the reduction mark, so each later check can tell
    // the two people apart.
    conn().execute(u("update TB_SALARY set PID = '3100000000001', DIS_CHECK = 1 where ID = ?"), {first});
    for (std::int64_t id : {first, second}) {
        // 9 goes in before 3, so the order found below must come from the sorting.
        for (int payNo : {9, 3})
            conn().execute(u("insert into TB_COPPER (SAL_ID, PAYNO) values (?, ?)"), {id, std::int64_t(payNo)});
        conn().execute(u("insert into TB_INSURE (SAL_ID, PAYNO) values (?, 7)"), {id});
        conn().execute(u("insert into TB_REMARK (PID, COMMENT) values (?, 'x')"), {QString::number(id)});
        conn().execute(u("insert into TB_C1CARD (SAL_ID, PID) values (?, '')"), {id});
    }
    // These cards are tied to the first person by citizen ID alone. With the SAL_ID of 0 it is
    // plain which of the two lookups found a row.
    conn().execute(u("insert into TB_C1CARD (SAL_ID, PID) values (0, '3100000000001')"));
    conn().execute(u("insert into TB_C2CARD (SAL_ID, PID) values (0, '3100000000001')"));

    FakeMainWindow window;
    // The pages are chosen before the window is attached, since the module asks the window about
    // them at each change of person.
    window.accounts = true;
    window.salaryCard = true;
    module->SetMainWindow(&window);
    module->RefreshSalTbl();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), first));

    EXPECT_TRUE(window.noReduction);
    EXPECT_FALSE(window.reductionRed);
    // The caption carries the number of people in the list.
    EXPECT_EQ(window.scopeCaption, u("กำหนดขอบเขตข้อมูล (2 ราย) .-"));
    EXPECT_EQ(window.directPayReloads, 0);
    EXPECT_EQ(module->InsTbl.recordCount(), 1);
    EXPECT_EQ(module->InsTbl.field(u("SAL_ID")).asInteger(), first);
    EXPECT_EQ(module->RmkTbl.recordCount(), 1);
    ASSERT_EQ(module->CopTbl.recordCount(), 2);
    EXPECT_EQ(module->CopTbl.field(u("PAYNO")).asInteger(), 3);   // in PAYNO order
    // The card front by citizen ID when there is one, else by the person's ID.
    EXPECT_EQ(module->C1cTbl.recordCount(), 1);
    // The first person also has a card under the own ID; the 0 shows that the citizen ID went
    // first.
    EXPECT_EQ(module->C1cTbl.field(u("SAL_ID")).asInteger(), 0);
    EXPECT_EQ(module->C2cTbl.recordCount(), 1);

    window.accounts = false;
    window.directPay = true;   // the inner page counts only on the accounts page
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), second));
    EXPECT_FALSE(window.noReduction);
    // The lists of a hidden page are not loaded again, so InsTbl still holds the rows of the first
    // person.
    EXPECT_EQ(module->InsTbl.field(u("SAL_ID")).asInteger(), first);   // accounts page not showing
    EXPECT_EQ(module->C1cTbl.recordCount(), 1);
    // Without a citizen ID the search falls back to the person's own ID, and so finds one card
    // front but no card back.
    EXPECT_EQ(module->C1cTbl.field(u("SAL_ID")).asInteger(), second);
    EXPECT_EQ(module->C2cTbl.recordCount(), 0);
    EXPECT_EQ(window.directPayReloads, 0);

    window.accounts = true;
    module->SalTbl.first();
    // At least one and not exactly one, because a single move may announce more than one data
    // change.
    EXPECT_GE(window.directPayReloads, 1);
    // The window is local and ends before the module does, so it has to be detached first.
    module->SetMainWindow(nullptr);
}

TEST_F(DatFrmTest, ReductionColourFollowsTheCalculatedMargin)
{
    PersonCalculation calc;
    // A calculated field has to be declared before it can be filled, hence the two separate
    // callbacks.
    calc.declareFields = [](db::Dataset &ds) { ds.addCalcField(u("DIS_TRANFER"), db::FieldType::Currency); };
    calc.calcFields = [](db::Dataset &ds) {
        ds.field(u("DIS_TRANFER")).setCurrency(Currency::baht(100) - ds.field(u("PAY6")).asCurrency());
    };
    module->InstallPersonCalculation(calc);
    FakeMainWindow window;
    module->SetMainWindow(&window);
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1);
    module->RefreshSalTbl();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), id));
    EXPECT_FALSE(window.reductionRed);

    // While typing, the colour follows each change of a field.
    module->SalTbl.edit();
    // The margin is 100 less PAY6, so 150 gives -50 and turns the text red before anything is
    // posted.
    module->SalTbl.field(u("PAY6")).setCurrency(Currency::baht(150));
    EXPECT_TRUE(window.reductionRed);
    // Cancelling brings the old PAY6 back, and the margin and colour with it.
    module->SalTbl.cancel();
    EXPECT_FALSE(window.reductionRed);
    module->SetMainWindow(nullptr);
}

// ---------------------------------------------------------------- registers

TEST_F(DatFrmTest, CodesArePaddedBeforeARegisterRowIsWritten)
{
    // The unit the new sub-unit below has to take over, as its row is posted without one.
    ScopeDCode = u("03");
    struct Case
    {
        // A pointer to member lets one table of cases name different datasets of the module.
        db::Dataset TDatFrm::*dataset;
        const char *table;
        const char *column;
        const char *typed;
        const char *stored;
    };
    // Codes are filled with zeros on the left, to two digits, but to three for PCODE. Blanks
    // around the input go first, so " 2 " becomes 02, and a code already longer than its width is
    // kept whole, as 123 is in RCODE.
    const Case cases[] = {
        {&TDatFrm::DisTbl, "TB_DISTRICT", "DCODE", "1", "01"},
        {&TDatFrm::DisTbl, "TB_DISTRICT", "DCODE", " 2 ", "02"},
        {&TDatFrm::SchTbl, "TB_SCHOOL", "SCODE", "5", "05"},
        {&TDatFrm::PlaTbl, "TB_PLAN", "LCODE", "7", "07"},
        {&TDatFrm::PosTbl, "TB_POSITION", "PCODE", "12", "012"},
        {&TDatFrm::PosTbl, "TB_POSITION", "PCODE", "123", "123"},
        {&TDatFrm::PatTbl, "TB_PATHRATE", "RCODE", "1", "01"},
        {&TDatFrm::PatTbl, "TB_PATHRATE", "RCODE", "123", "123"},
    };
    for (const Case &c : cases) {
        // The smart pointer has no ->* operator, so the module is dereferenced first.
        db::Dataset &ds = (*module).*(c.dataset);
        ds.append();
        ds.field(QLatin1String(c.column)).setString(QLatin1String(c.typed));
        ds.post();
        EXPECT_EQ(ds.field(QLatin1String(c.column)).asString(), QLatin1String(c.stored)) << c.table;
        // Read from the table as well, so that padding done only for display would not pass.
        const db::Value stored = conn().scalar(
            QStringLiteral("select %1 from %2 where ID = ?").arg(QLatin1String(c.column), QLatin1String(c.table)),
            {ds.field(u("ID")).asInteger()});
        EXPECT_EQ(std::get<QString>(stored), QLatin1String(c.stored)) << c.table;
    }
    // A sub-unit without a unit takes the unit of the scope.
    EXPECT_EQ(std::get<QString>(conn().scalar(u("select DCODE from TB_SCHOOL"))), u("03"));
}

TEST_F(DatFrmTest, DebtTotalStaysEmpty)
{
    conn().execute(u("insert into TB_DEBT (SAL_ID, PRICE, PAY) values (1, 500, 200)"));
    module->DebTbl.refresh();
    ASSERT_EQ(module->DebTbl.recordCount(), 1);
    // PRICE and PAY are both filled, yet no 300 is worked out from them.
    EXPECT_TRUE(module->DebTbl.field(u("P_TOTAL")).isNull());
    EXPECT_EQ(module->DebTbl.field(u("PRICE")).displayText(), u("500.00"));
}

TEST_F(DatFrmTest, PersonAmountsShowInTheirFormats)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 12);
    conn().execute(u("update TB_SALARY set SALARY1 = 0, SALARY2 = 1234567.5, REC2 = 0, PAY6 = 1500.5, PAY3 = 1200, "
                     "UPSALPER = 3.456, DIS_MONEY = 50 where ID = ?"),
                   {id});
    module->RefreshSalTbl();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), id));
    struct Case
    {
        const char *field;
        const char *shown;
    };
    // A zero shows as 0.00 or as .00 depending on the column, PAY3 has no decimals where PAY6 has
    // two, and 3.456 is rounded to 3.46. Only the shown text is rounded this way.
    const Case cases[] = {
        {"SALARY1", "0.00"},  {"SALARY2", "1,234,567.50"}, {"REC2", ".00"},  {"PAY6", "1,500.50"},
        {"PAY3", "1,200"},    {"UPSALPER", "3.46"},        {"ITEMNUM", "12"}, {"DIS_MONEY", "50.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(module->SalTbl.field(QLatin1String(c.field)).displayText(), u(c.shown)) << c.field;
}

TEST_F(DatFrmTest, BackPayAmountsShowAsMoney)
{
    conn().execute(u("insert into TB_BACKPAY (SAL_ID, O_RATE, N_RATE, KBKRATE) values (1, 15000, 15600, 1234.5)"));
    module->BacTbl.refresh();
    ASSERT_EQ(module->BacTbl.recordCount(), 1);
    EXPECT_EQ(module->BacTbl.field(u("KBKRATE")).displayText(), u("1,234.50"));
    // A rate without decimals, unlike the amount in KBKRATE.
    EXPECT_EQ(module->BacTbl.field(u("N_RATE")).displayText(), u("15,600"));
}

// A working month outside 1..12 would make every post write tax columns that do
// not exist (month 0 read a column list at -1); loading the settings puts the
// current month back and says so.
TEST_F(DatFrmTest, AWorkingMonthOutsideTheYearIsRepairedWhenSettingsLoad)
{
    const int today = QDate::currentDate().month();
    // 0 and 13 lie directly outside the range.
    for (int wrong : {0, 13, -1}) {
        errors.clear();
        // The field takes any number; the check comes only with LoadSettings.
        module->PayMonth = wrong;
        module->LoadSettings();
        EXPECT_EQ(module->PayMonth, today) << wrong;
        ASSERT_EQ(errors.size(), 1) << wrong;
        // The message quotes the refused month in brackets, so each round must have produced its
        // own.
        EXPECT_TRUE(errors.first().contains(QStringLiteral("(%1)").arg(wrong))) << errors.first().toStdString();
    }
    errors.clear();
    // The upper edge is still a valid month: it is kept, and nothing is reported.
    module->PayMonth = 12;
    module->LoadSettings();
    EXPECT_EQ(module->PayMonth, 12);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DatFrmTest, AFailedReconnectionNamesTheMakersContact)
{
    module->Config().WriteString(u("System"), u("Maker Contact"), u("โทร 02-111-2222"));
    // Takes the contact over while the database can still be read; the message that needs it comes
    // when the connection is gone.
    module->LoadSettings();
    module->UpgradeSchema(false);
    module->Disconnect();
    // No file of this name exists in the folder, so taking the database back has to fail.
    module->DatabaseFile().setDatabaseName(folder.file(u("gone.FDB")));
    errors.clear();
    EXPECT_FALSE(module->UpgradeSchema(true));
    ASSERT_FALSE(errors.isEmpty());
    // Looked for at the end, as the failed connection may report something of its own first.
    EXPECT_EQ(errors.last(), u("มีข้อผิดพลาดในการเปิดแฟ้มข้อมูล โปรดติดต่อ โทร 02-111-2222"));
}

TEST(DatFrmText, PrefixAndCommaOnlyForFilledValues)
{
    EXPECT_EQ(PrefixIfFilled(u("ต."), u("บางรัก")), u("ต.บางรัก "));
    EXPECT_EQ(PrefixIfFilled(u("ต."), u("   ")), QString());
    EXPECT_EQ(PrefixIfFilled(u("ต."), QString()), QString());
    // Blanks decide only whether the value counts as filled. The value itself is not trimmed, so
    // its own trailing blank stands before the one that is added.
    EXPECT_EQ(PrefixIfFilled(u("ซ."), u(" 5 ")), u("ซ. 5  "));
    EXPECT_EQ(AppendCommaIfFilled(u("12,000")), u("12,000, "));
    // Unlike the prefix, the comma is added to a value of blanks too; only an empty one gives
    // nothing.
    EXPECT_EQ(AppendCommaIfFilled(u(" ")), u(" , "));
    EXPECT_EQ(AppendCommaIfFilled(QString()), QString());
}

} // namespace
