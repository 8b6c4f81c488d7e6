// The master registers on a real database: files in and out of the tables, the
// comparison table made current, persons moved onto a new table, and units
// deleted with their persons.

#include "foundation/ThaiText.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/MasterRegisters.h"
#include "payrecords/RegisterFiles.h"

#include "../foundation/DatFrmTestSupport.h"
#include "RegisterTestSupport.h"

namespace {

using namespace registertest;

// Runs the register routines against a real database and checks them by reading the tables back
// with plain SQL. The helpers write rows through conn(), which the datasets of module do not see
// by themselves, so each test refreshes a dataset before it reads from it. The helpers steps() and
// salaries() turn rows into text joined by bars, so whole tables or persons can be compared at
// once and a snapshot taken before a call can be held against the state after it. The failure
// tests force a database error inside a routine, then expect the exception, no open transaction
// and unchanged rows.
class MasterRegistersTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so whatever it leaves in the conversion flag is overridden
        // for the test body.
        DatFrmTest::SetUp();
        CfgConvertUTF8 = true;
    }

    void addStep(const char *path1, const char *rate1, const char *path2, const char *rate2)
    {
        // Amounts pass through money() from decimal text, never from a floating-point literal. The
        // order of the calls matters: steps() lists by ID, and the expected lists follow the order
        // of insertion.
        conn().execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values (?, ?, ?, ?)"),
                       {u(path1), money(rate1), u(path2), money(rate2)});
    }

    // A person with a citizen ID, its levels and salaries.
    std::int64_t addPayee(const char *pid, const char *name, const char *path1, const char *salary1,
                          const char *path2 = "", const char *salary2 = "0")
    {
        // OPATH1 and OSALARY1 start with marker values no move would write, so a person who was
        // passed over still shows them. OPATH2 and OSALARY2 are left unset and read as empty text
        // in salaries(). The ID comes back from the insert itself, since the other key columns are
        // the same for every payee.
        return std::get<std::int64_t>(conn().scalar(
            u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PID, NAME, PATH1, SALARY1, PATH2, SALARY2, "
              "OPATH1, OSALARY1) values ('01', '01', '01', 1, ?, ?, ?, ?, ?, ?, 'เดิม', 1) returning ID"),
            {u(pid), u(name), u(path1), money(salary1), u(path2), money(salary2)}));
    }

    // Rates are printed with two decimals whatever their input looked like, so "100" is expected
    // as 100.00.
    QStringList steps()
    {
        QStringList rows;
        for (const auto &row : conn().fetchAll(u("select PATH1, RATE1, PATH2, RATE2 from TB_RATE order by ID")))
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(db::valueToString(row[0]), db::valueToString(row[1], 2), db::valueToString(row[2]),
                             db::valueToString(row[3], 2));
        return rows;
    }

    // SALARY1, SALARY2, OPATH1, OSALARY1, OPATH2, OSALARY2 of a person.
    QString salaries(std::int64_t id)
    {
        // Six cells give five bars, which is why a person with two unset columns at the end
        // finishes with two bars.
        const db::Rows rows = conn().fetchAll(
            u("select SALARY1, SALARY2, OPATH1, OSALARY1, OPATH2, OSALARY2 from TB_SALARY where ID = ?"), {id});
        QStringList cells;
        for (std::size_t c = 0; c < rows.at(0).size(); ++c)
            cells << db::valueToString(rows.at(0)[c], 2);
        return cells.join(QLatin1Char('|'));
    }
};

// ---------------------------------------------------------------- files and tables

TEST_F(MasterRegistersTest, TablesGoToFilesAndFilesBackIntoTablesUnchanged)
{
    // Each case holds its dataset by reference, so the refresh in the loop acts on the dataset of
    // module itself.
    const struct
    {
        RegisterKind kind;
        const char *file;
        db::Dataset &dataset;
    } cases[] = {{RegisterKind::Bands, "pathpos.txt", module->PatTbl},
                 {RegisterKind::Positions, "position.txt", module->PosTbl},
                 {RegisterKind::Rates, "rate.txt", module->RatTbl}};
    for (const auto &c : cases) {
        const RegisterFileRead read = ReadRegisterFile(c.kind, fixture(c.file));
        ASSERT_TRUE(read.ok()) << c.file;
        // The last argument chooses between replacing the table's rows (true) and adding to them
        // (false).
        ImportRegisterRows(conn(), c.kind, read.rows, true);
        c.dataset.refresh();
        // The comparison is by bytes, not by parsed rows, so a change of encoding, separators or
        // number format on the way through the table would show as well.
        EXPECT_EQ(RegisterFileBytes(c.kind, RegisterRowsOf(c.dataset, c.kind)), fixture(c.file)) << c.file;
    }
    // Band codes come from the file's order.
    QStringList codes;
    // The codes are read by SQL in ID order; the first row of the file gets 001 and the second
    // 002.
    for (const auto &row : conn().fetchAll(u("select RCODE from TB_PATHRATE order by ID")))
        codes << db::valueToString(row[0]);
    EXPECT_EQ(codes, (QStringList{u("001"), u("002")}));
}

TEST_F(MasterRegistersTest, ImportReplacesOrAppendsAndAFailingRowLeavesTheTableAsItWas)
{
    // This step is not in the file. It must outlive the two appending imports and vanish only with
    // the replacing one at the end.
    addStep("เก่า", "100", "", "0");
    const RegisterFileRead read = ReadRegisterFile(RegisterKind::Rates, fixture("rate.txt"));
    ASSERT_TRUE(read.ok());

    int advanced = 0;
    QString title;
    // The first callback takes a title and a count, the second is called once for each row. Both
    // capture by reference, so the locals have to outlive the imports.
    RegisterProgress progress{[&](const QString &t, int) { title = t; }, [&] { ++advanced; }};
    ImportRegisterRows(conn(), RegisterKind::Rates, read.rows, false, progress);
    ImportRegisterRows(conn(), RegisterKind::Rates, read.rows, false, progress);
    EXPECT_EQ(title, u("นำเข้าอัตราเงินเดือน"));
    // The file holds two steps and is imported twice with the same counter: 2 × 2 = 4.
    EXPECT_EQ(advanced, 4);
    // Appending twice lists every step twice.
    EXPECT_EQ(steps(), (QStringList{u("เก่า|100.00||0.00"), u("คศ.1|15050.00|คศ.2|15800.00"), u("คศ.1|15800.50||0.00"),
                                    u("คศ.1|15050.00|คศ.2|15800.00"), u("คศ.1|15800.50||0.00")}));

    // A level longer than its column fails on the last row: the delete goes back too.
    std::vector<RegisterRow> rows = read.rows;
    // The bad row stands last on purpose. The old rows are deleted and two good rows are inserted
    // before the error, so there is work that has to be undone.
    rows.push_back({u("ระดับที่ยาวเกินสิบตัว"), money("1"), u(""), money("0")});
    const QStringList before = steps();
    EXPECT_THROW(ImportRegisterRows(conn(), RegisterKind::Rates, rows, true), db::DbError);
    // A transaction left open would hide a half-done import, because the same connection would
    // still see its own uncommitted rows.
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(steps(), before);

    ImportRegisterRows(conn(), RegisterKind::Rates, read.rows, true);
    EXPECT_EQ(steps(), (QStringList{u("คศ.1|15050.00|คศ.2|15800.00"), u("คศ.1|15800.50||0.00")}));
}

// ---------------------------------------------------------------- the comparison table

TEST_F(MasterRegistersTest, ComparisonBecomesCurrentAndDropsStepsWithoutAPlace)
{
    // The second pair of each row becomes the first pair of the new table and the second pair is
    // emptied: 15050 with 15800 beside it turns into a step of 15800. A row survives only with
    // both a level and a rate other than zero in its second pair, so two of these five remain.
    addStep("คศ.1", "15050", "คศ.1", "15800");
    addStep("คศ.1", "15800", "คศ.2", "16500");
    addStep("คศ.1", "16500", "", "0");        // no comparison: no place in the new table
    addStep("คศ.2", "20000", "คศ.2", "0");    // a level without a rate neither
    addStep("คศ.3", "30000", "", "31000");    // nor a rate without a level
    EXPECT_TRUE(MakeComparisonCurrent(conn()));
    EXPECT_EQ(steps(), (QStringList{u("คศ.1|15800.00||0.00"), u("คศ.2|16500.00||0.00")}));
}

TEST_F(MasterRegistersTest, ATableWithoutComparisonValuesIsRefusedAndStaysWhole)
{
    EXPECT_FALSE(MakeComparisonCurrent(conn())) << "an empty table";
    addStep("คศ.1", "15050", "", "0");
    // A level of blanks alone does not help, and there is no comparison rate either. Since such
    // steps are dropped when the table is made current, going ahead here would leave it empty; the
    // call returns false and touches nothing.
    addStep("คศ.1", "15800", "  ", "0");
    const QStringList before = steps();
    EXPECT_FALSE(MakeComparisonCurrent(conn()));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(NoComparisonTableText(), u("ไม่มีข้อมูลบัญชีเทียบ ไม่สามารถย้ายมาเป็นบัญชีปัจจุบันได้"));
}

// ---------------------------------------------------------------- moving persons

TEST_F(MasterRegistersTest, PersonsOfTheListMoveOntoTheNewTable)
{
    // A salary is found by level and rate in the first pair and replaced by the rate beside it, so
    // 15050 becomes 15800. It moves one step only: the 15800 just reached is not looked up again
    // to become 16500.
    addStep("คศ.1", "15050", "คศ.1", "15800");
    addStep("คศ.1", "15800", "คศ.1", "16500");
    addStep("คศ.2", "20000", "คศ.2", "21000");
    // The blanks around the level do not prevent the match, yet the previous level is kept with
    // them, exactly as stored.
    const std::int64_t blanks = addPayee("1", "เอ", " คศ.1 ", "15050");
    const std::int64_t offTable = addPayee("2", "บี", "คศ.1", "15100");
    // There is no second level here, so SALARY2 is looked up on the person's own level: 15050
    // becomes 15800 while SALARY1 goes from 15800 to 16500.
    const std::int64_t claimOnOwnLevel = addPayee("3", "ซี", "คศ.1", "15800", "", "15050");
    // The two salaries are judged apart. SALARY1 moves to 15800, while 19999 is no step of its
    // level, stays as it is and is reported.
    const std::int64_t claimOffTable = addPayee("4", "ดี", "คศ.1", "15050", "คศ.2", "19999");
    // The reverse case: the first salary has no step and stays at 1, but the second still moves
    // from 20000 to 21000.
    const std::int64_t claimOnOtherLevel = addPayee("5", "อี", "คศ.9", "1", "คศ.2", "20000");
    // This salary would match a step; only its absence from the list of IDs keeps it where it is.
    const std::int64_t outside = addPayee("6", "เอฟ", "คศ.1", "15050");

    int stepsTaken = 0;
    QStringList titles;
    RegisterProgress progress{[&](const QString &t, int) { titles << t; }, [&] { ++stepsTaken; }};
    const QStringList problems = MoveOntoNewTable(
        conn(), {blanks, offTable, claimOnOwnLevel, claimOffTable, claimOnOtherLevel}, progress);

    // Two fixed lines come before one line for each problem. The texts are compared exactly,
    // including the blank that follows the name where SALARY1 has no rate and is absent where
    // SALARY2 has none.
    EXPECT_EQ(problems, (QStringList{u("3|20|40|40"), u("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด"),
                                     u("2|บี |ไม่มีอัตราในบัญชี"), u("4|ดี|ไม่มีอัตราอาศัยเบิกในบัญชี"),
                                     u("5|อี |ไม่มีอัตราในบัญชี")}));
    EXPECT_EQ(titles, (QStringList{u("กำลังเตรียมข้อมูล...(โปรดรอ)"), u("กำลังเทียบบัญชี")}));
    // The count is of persons handled, not of persons moved, so the three with a problem are
    // included.
    EXPECT_EQ(stepsTaken, 5);
    // New salaries; the previous level and salaries kept; a salary off the table kept.
    EXPECT_EQ(salaries(blanks), u("15800.00|0.00| คศ.1 |15050.00||0.00"));
    // Even without a matching step the previous level and salary are written: 15100 stands in both
    // places, and the marker 1.00 is gone.
    EXPECT_EQ(salaries(offTable), u("15100.00|0.00|คศ.1|15100.00||0.00"));
    EXPECT_EQ(salaries(claimOnOwnLevel), u("16500.00|15800.00|คศ.1|15800.00||15050.00"));
    EXPECT_EQ(salaries(claimOffTable), u("15800.00|19999.00|คศ.1|15050.00|คศ.2|19999.00"));
    EXPECT_EQ(salaries(claimOnOtherLevel), u("1.00|21000.00|คศ.9|1.00|คศ.2|20000.00"));
    // A person outside the list keeps even its old values.
    EXPECT_EQ(salaries(outside), u("15050.00|0.00|เดิม|1.00||"));
}

TEST_F(MasterRegistersTest, AFailureHalfWayMovesNobody)
{
    addStep("คศ.1", "15050", "คศ.1", "15800");
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(addPayee("1", "คน", "คศ.1", "15050"));
    conn().execute(u("create exception E_STOP_MOVE 'stopped'"));
    // The ID is put into the text because a trigger body takes no parameters. The person chosen is
    // the tenth of twelve, so in list order nine updates come first and have to be rolled back.
    conn().execute(u("create trigger TR_STOP_MOVE for TB_SALARY active before update position 0 "
                     "as begin if (new.ID = %1) then exception E_STOP_MOVE; end")
                       .arg(ids[9]));
    QStringList before;
    for (const std::int64_t id : ids)
        before << salaries(id);

    EXPECT_THROW(MoveOntoNewTable(conn(), ids), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(salaries(ids[i]), before[static_cast<qsizetype>(i)]) << i;
}

// ---------------------------------------------------------------- deleting units

TEST_F(MasterRegistersTest, AUnitGoesWithItsSubUnitsPersonsAndTheirDependants)
{
    // Sub-unit code 01 exists under both units, so a delete that went by SCODE without DCODE would
    // also take the sub-unit and person of unit 02.
    conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หนึ่ง')"));
    conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'สอง')"));
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ก')"));
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'ข')"));
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'ค')"));
    const std::int64_t gone1 = addPerson(u("01"), u("01"), u("01"), 1);
    const std::int64_t gone2 = addPerson(u("01"), u("02"), u("01"), 1);
    const std::int64_t kept = addPerson(u("02"), u("01"), u("01"), 1);
    for (const std::int64_t id : {gone1, gone2, kept}) {
        conn().execute(u("insert into TB_C1CARD (SAL_ID) values (?)"), {id});
        // TB_REMARK refers to a person by the decimal text of the TB_SALARY ID, whereas TB_C1CARD
        // holds the number; the lookups below have to use the same form.
        conn().execute(u("insert into TB_REMARK (PID, COMMENT) values (?, 'บันทึก')"), {QString::number(id)});
    }
    module->DisTbl.refresh();
    // The count, the label and the ID passed to the delete all come from the dataset's current
    // row, so it has to be positioned first.
    ASSERT_TRUE(module->DisTbl.locate(u("DCODE"), u("01")));
    // Both sub-units of unit 01 count, with one person each.
    EXPECT_EQ(PersonsUsingRow(conn(), RegisterTab::Units, module->DisTbl), 2);
    EXPECT_EQ(RegisterRowLabel(RegisterTab::Units, module->DisTbl), u("หน่วย : หนึ่ง"));

    DeleteUnitWithPersons(*module, u("01"), module->DisTbl.field(u("ID")).asInteger());
    EXPECT_EQ(count(u("select count(*) from TB_DISTRICT")), 1);
    EXPECT_EQ(count(u("select count(*) from TB_SCHOOL where DCODE = '01'")), 0);
    EXPECT_EQ(count(u("select count(*) from TB_SCHOOL")), 1);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 1);
    EXPECT_EQ(count(u("select count(*) from TB_C1CARD")), 1);
    // One remark for the kept person and one remark in total prove together that the right one
    // survived; either count alone would not.
    EXPECT_EQ(count(u("select count(*) from TB_REMARK where PID = ?"), {QString::number(kept)}), 1);
    EXPECT_EQ(count(u("select count(*) from TB_REMARK")), 1);
}

TEST_F(MasterRegistersTest, ASubUnitGoesWithItsPersonsOrNotAtAll)
{
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ก')"));
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'ข')"));
    const std::int64_t gone = addPerson(u("01"), u("01"), u("01"), 1);
    const std::int64_t other = addPerson(u("01"), u("02"), u("01"), 1);
    // SCODE alone is enough here, since both sub-units belong to the same unit and differ in that
    // code.
    const std::int64_t id = std::get<std::int64_t>(conn().scalar(u("select ID from TB_SCHOOL where SCODE = '01'")));

    // The last person's delete fails: the sub-unit and every person stay.
    const std::int64_t last = addPerson(u("01"), u("01"), u("01"), 2);
    conn().execute(u("create exception E_KEEP 'kept'"));
    conn().execute(u("create trigger TR_KEEP for TB_SALARY active before delete position 0 "
                     "as begin if (old.ID = %1) then exception E_KEEP; end")
                       .arg(last));
    EXPECT_THROW(DeleteSubUnitWithPersons(*module, u("01"), u("01"), id), db::DbError);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 3);
    EXPECT_EQ(count(u("select count(*) from TB_SCHOOL")), 2);

    // With the trigger gone the same call succeeds, so the failed attempt left nothing behind that
    // blocks a second one.
    conn().execute(u("drop trigger TR_KEEP"));
    DeleteSubUnitWithPersons(*module, u("01"), u("01"), id);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where ID in (?, ?)"), {gone, last}), 0);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where ID = ?"), {other}), 1);
    EXPECT_EQ(count(u("select count(*) from TB_SCHOOL")), 1);
}

TEST_F(MasterRegistersTest, DeleteLabelsNameTheRow)
{
    conn().execute(u("insert into TB_RATE (PATH1, RATE1) values ('คศ.2', 21567.5)"));
    module->RatTbl.refresh();
    // The label shows the rate rounded to whole baht with a thousands separator: 21567.5 reads
    // 21,568.
    EXPECT_EQ(RegisterRowLabel(RegisterTab::Rates, module->RatTbl), u("ระดับ : คศ.2 ขั้น : 21,568"));
    conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('03', 'งบกลาง')"));
    module->PlaTbl.refresh();
    EXPECT_EQ(RegisterRowLabel(RegisterTab::Plans, module->PlaTbl), u("แผน : งบกลาง"));
    addPerson(u("01"), u("01"), u("03"), 1);
    addPerson(u("02"), u("01"), u("03"), 1);
    // Persons of a plan are counted across units: the two differ in DCODE and share only LCODE 03.
    EXPECT_EQ(PersonsUsingRow(conn(), RegisterTab::Plans, module->PlaTbl), 2);
    EXPECT_EQ(PersonsUsingRow(conn(), RegisterTab::Rates, module->RatTbl), 0);
}

} // namespace
