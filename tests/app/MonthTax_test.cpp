// The monthly tax page, the pay history of a month and the yearly tax databases
// as the program wires them at start, driven through the main window.

#include "app/StartSequence.h"
#include "foundation/BackupRestore.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/PersonPay.h"

#include "payrecords/MainTestSupport.h"
#include "support/TableDump.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <sys/resource.h>

using maintest::u;

namespace {

using maintest::StandInUser;
using maintest::storedColumn;

// Runs the real windows on the base fixture's folder. Tests put persons into the database, call
// startProgram, then press controls found by name while a StandInUser answers the prompts and
// boxes. Results are read back from the stored columns, not only from the open list.
class MonthTaxTest : public maintest::MainWindowTest
{
protected:
    void TearDown() override
    {
        // The windows go before the base fixture takes down what they were running on.
        program.reset();
        MainWindowTest::TearDown();
    }

    // The program's windows on the folder, today as the test says, first
    // activation done (no to the monthly question and the December offer).
    void startProgram(bool activate = true)
    {
        // The new windows are constructed before the assignment drops any old ones, so a test that
        // starts the program more than once must reset program first, as the first-activation test
        // does.
        program = std::make_unique<ProgramWindows>(folder.path());
        // Reads the member at each call, so the date is whatever the test has put into today by
        // then.
        MainFrm->Today = [this] { return today; };
        if (activate) {
            // This user lives for the activation alone; the test makes its own afterwards, with
            // its own answers and empty records.
            StandInUser user;
            user.noTo = QStringList{u("โปรแกรมเปลี่ยนเดือนการทำงาน"), u("ขณะนี้อยู่ในเดือนธันวาคม")};
            MainFrm->FormActivate();
        }
    }

    // Writes straight to the table, past SalTbl, so a list that is already open shows the change
    // only after it is read again. The assignments are pasted in as SQL text; the ID alone is
    // bound.
    void set(std::int64_t id, const QString &assignments)
    {
        execute(u("update TB_SALARY set ") + assignments + u(" where ID = ?"), {id});
    }

    // All twelve months of the five families: 7, back pay 4.
    QString everyAmount()
    {
        QStringList set;
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                set << paycolumns::A(k, m) + (k == 4 ? u(" = 4") : u(" = 7"));
        return set.join(u(", "));
    }

    // All 60 stored amounts of a person, five families by twelve months. Comparing whole maps also
    // catches a month or family that should have been left alone.
    std::map<QString, QString> amounts(std::int64_t id)
    {
        std::map<QString, QString> all;
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                all[paycolumns::A(k, m)] = storedColumn(id, paycolumns::A(k, m));
        return all;
    }

    // Gives 0 when no month has been stored yet.
    int taxMonth() { return DatFrm->Config().ReadInteger(u("System"), u("Tax Month"), 0); }

    // Name and type must both match: a control of that name but another type gives null.
    template <typename T>
    T *child(const char *name)
    {
        return MainFrm->findChild<T *>(u(name));
    }

    QAction *item(const char *name) { return child<QAction>(name); }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }

    std::unique_ptr<ProgramWindows> program;
    // The year 2025 is 2568 in the Buddhist era (2025 + 543), which is why the prompts and file
    // names below speak of 2568.
    TDateTime today = DateTimeOf(QDate(2025, 6, 10));
};

// ---------------------------------------------------------------- wiring

TEST_F(MonthTaxTest, CommandsAreWiredAtStart)
{
    // Started without the first activation, to show that the commands are there before it.
    startProgram(false);
    for (const char *name : {"BitBtn14", "BitBtn19", "BitBtn20", "BitBtn21", "MenuItem65", "MenuItem29", "MenuItem30",
                             "MenuItem31"})
        EXPECT_TRUE(MainFrm->HasCommand(u(name))) << name;
    for (const char *name : {"BitBtn14", "BitBtn19", "BitBtn20", "BitBtn21"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(item("MenuItem29")->isEnabled());
    EXPECT_TRUE(item("MenuItem30")->isEnabled());
    EXPECT_FALSE(item("MenuItem31")->isEnabled()) << "the way back exists only on a copy";
    // The pay history is saved from the menu of "รายงานรายนี้".
    QMenu *menu = MainFrm->PopupMenu(u("PPop"));
    ASSERT_TRUE(menu->actions().contains(item("MenuItem65")));
    EXPECT_EQ(item("MenuItem65")->text(), u("สำรองรายการรับ/จ่ายย้อนหลัง"));
    EXPECT_TRUE(item("MenuItem65")->isEnabled());
    EXPECT_TRUE(button("BitBtn10")->isEnabled());
}

// ---------------------------------------------------------------- monthly amounts

TEST_F(MonthTaxTest, CheckingAMonthWritesItsAmountsAndMakesItTheWorkingMonth)
{
    // All four persons share the same pay and differ in FSTATUS and BACKTAX alone, so a different
    // result can come only from these.
    const QString pay = u("SALARY1 = 20000, SAVRATE = 5, PTYPE = '2..พนักงานราชการ', PAY1 = 600, ");
    const auto paid = addPerson(u("01"), u("01"), u("01"), 1, u("จ่าย"));
    const auto suspended = addPerson(u("01"), u("01"), u("01"), 2, u("งดเบิก"));
    const auto unknown = addPerson(u("01"), u("01"), u("01"), 3, u("สถานะสอง"));
    const auto reserved = addPerson(u("01"), u("01"), u("01"), 4, u("สำรอง"));
    set(paid, pay + everyAmount() + u(", BACKTAX = 0, FSTATUS = 0"));
    set(suspended, pay + everyAmount() + u(", BACKTAX = 0, FSTATUS = 1"));
    set(unknown, pay + everyAmount() + u(", BACKTAX = 0, FSTATUS = 2"));
    set(reserved, pay + everyAmount() + u(", BACKTAX = 1, FSTATUS = 0"));
    startProgram();
    // Taken after the start, so anything the start itself writes is not mistaken for the check's
    // work.
    const std::map<QString, QString> before = amounts(paid);

    StandInUser user;
    user.month = 3;
    // With No to cancelling back pay, the paid person's A403 must keep its 4.
    user.noTo = QStringList{u("ต้องการยกเลิกเงินตกเบิก")};
    button("BitBtn14")->click();
    EXPECT_EQ(user.prompts, QStringList{u("ตรวจสอบยอดรับรองภาษีในเดือน .-")});
    EXPECT_EQ(user.boxes, (QStringList{u("ต้องการยกเลิกเงินตกเบิกในเดือน มีนาคม ให้เป็นศูนย์ (0)  ด้วยหรือไม่ ?"),
                                       u("ตรวจสอบข้อมูลเสร็จแล้ว")}));
    // Only four March columns change; the other 56, A403 among them, must equal the snapshot. A103
    // is SALARY1 and A203 is PAY1. A303 is 750, which is 5 percent of 15000; 5 percent of the full
    // salary of 20000 would be 1000.
    std::map<QString, QString> expected = before;
    expected[u("A103")] = u("20000.00");
    expected[u("A203")] = u("600.00");
    expected[u("A303")] = u("750.00");
    expected[u("A503")] = u("0.00");
    EXPECT_EQ(amounts(paid), expected);
    // FSTATUS 1, FSTATUS 2 and BACKTAX 1 each lead to zero in all five families for March. This
    // includes family 4, although the back pay question was answered No.
    for (auto id : {suspended, unknown, reserved}) {
        std::map<QString, QString> zeroed = before;
        for (int k = 1; k <= 5; ++k)
            zeroed[paycolumns::A(k, 3)] = u("0.00");
        EXPECT_EQ(amounts(id), zeroed) << id;
    }
    // The working month is kept twice, in memory and in the stored settings, and both must move to
    // March.
    EXPECT_EQ(DatFrm->PayMonth, 3);
    EXPECT_EQ(taxMonth(), 3);
    // The page shows the amounts written.
    ASSERT_TRUE(DatFrm->SalTbl.locate(u("ID"), paid));
    EXPECT_EQ(DatFrm->SalTbl.field(u("A303")).asCurrency(), Currency::baht(750));

    // The same month again, now with Yes to everything. The paid person's back pay for March
    // becomes null, the suspended person's stays 0.00, and April's 4 is not touched.
    user.noTo.clear();
    button("BitBtn14")->click();
    EXPECT_EQ(storedColumn(paid, u("A403")), u("null"));
    EXPECT_EQ(storedColumn(paid, u("A404")), u("4.00"));
    EXPECT_EQ(storedColumn(suspended, u("A403")), u("0.00"));
}

// Makes the database refuse the tenth row in the middle of the run, then compares every person's
// amounts and both copies of the working month with what they were.
TEST_F(MonthTaxTest, ACheckThatFailsChangesNothing)
{
    std::vector<std::int64_t> ids;
    // Twelve persons, so that nine rows are already written when the tenth fails and two are still
    // to come.
    for (int i = 0; i < 12; ++i) {
        ids.push_back(addPerson(u("01"), u("01"), u("01"), i + 1, u("คน")));
        set(ids.back(), u("SALARY1 = 15000, ") + everyAmount());
    }
    // The stored month is 5 and the month chosen below is 2, so a setting saved too early would
    // show.
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', 'Tax Month', '5')"));
    execute(u("create generator G_FAULT"));
    execute(u("create exception E_FAULT 'tenth row'"));
    // Created after the persons' own updates above, which would otherwise advance the counter. A
    // Firebird generator is not rolled back with the transaction, so the count passes 10 once.
    execute(u("create trigger TR_FAULT for TB_SALARY active before update position 5 as begin "
              "if (gen_id(G_FAULT, 1) = 10) then exception E_FAULT; end"));
    startProgram();
    const int payMonth = DatFrm->PayMonth;
    std::vector<std::map<QString, QString>> before;
    for (auto id : ids)
        before.push_back(amounts(id));

    StandInUser user;
    user.month = 2;
    // Called directly rather than by a click, so the exception reaches the test without passing
    // through Qt's signal delivery.
    EXPECT_THROW(MainFrm->BitBtn14Click(), db::DbError);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(amounts(ids[i]), before[i]) << i;
    EXPECT_EQ(DatFrm->PayMonth, payMonth);
    EXPECT_EQ(taxMonth(), 5);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress window is gone";
    EXPECT_FALSE(user.sawBoxContaining(u("ตรวจสอบข้อมูลเสร็จแล้ว")));
}

// Nothing ticked is refused before any question; the question and the
// closing message name how many persons hold money in the ticked families,
// and nobody is told instead of asked about, nothing changed.
TEST_F(MonthTaxTest, ClearingTheTickedFamilies)
{
    // The two persons with money are in different units, so the expected count of 2 shows that
    // clearing is not limited to the unit on display.
    const auto one = addPerson(u("01"), u("01"), u("01"), 1, u("หนึ่ง"));
    const auto two = addPerson(u("02"), u("01"), u("01"), 1, u("สอง"));
    // No money in any family: not counted, left as it is.
    const auto three = addPerson(u("01"), u("01"), u("01"), 2, u("สาม"));
    set(one, everyAmount());
    set(two, everyAmount());
    startProgram();
    // The whole table as text: equal dumps mean that no column of any person has changed.
    const auto dump = [] { return testsupport::DumpTables(DatFrm->ZConnect, {u("TB_SALARY")}); };
    const QString before = dump();

    StandInUser user;
    button("BitBtn19")->click();
    EXPECT_EQ(user.boxes, QStringList{u("ยังไม่ได้เลือกช่องรายการยกเลิกเงิน")});
    EXPECT_EQ(dump(), before);

    // Between them these two boxes stand for families 3 and 5. Afterwards those hold 0.00, family
    // 4 still holds 4.00, and families 1 and 2 hold 7.00.
    child<QCheckBox>("CheckBox45")->setChecked(true);
    child<QCheckBox>("CheckBox48")->setChecked(true);
    user.boxes.clear();
    button("BitBtn19")->click();
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะยกเลิกเงินในรายการที่เลือก จำนวน 2 ราย ใช่หรือไม่ ?"),
                                       u("ยกเลิกเงินตามที่เลือกเสร็จแล้ว จำนวน 2 ราย")}));
    for (auto id : {one, two})
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                EXPECT_EQ(storedColumn(id, paycolumns::A(k, m)), k == 5 || k == 3 ? u("0.00") : k == 4 ? u("4.00") : u("7.00"));
    // A person who was not counted is not written either: the null stays null and does not become
    // 0.00.
    EXPECT_EQ(storedColumn(three, u("A501")), u("null"));
    // A finished run unticks all five boxes, so the next part has to tick its own again.
    for (const char *name : {"CheckBox44", "CheckBox45", "CheckBox46", "CheckBox47", "CheckBox48"})
        EXPECT_FALSE(child<QCheckBox>(name)->isChecked()) << name;

    const QString cleared = dump();
    // This family now holds zeros, which count as no money: there are 0 persons, so a notice
    // replaces the question.
    child<QCheckBox>("CheckBox45")->setChecked(true);
    user.boxes.clear();
    button("BitBtn19")->click();
    EXPECT_EQ(user.boxes, QStringList{u("ไม่มีผู้ใดมีเงินในรายการที่เลือก (0 ราย) ไม่มีการเปลี่ยนแปลง")});
    EXPECT_EQ(dump(), cleared);
}

// ---------------------------------------------------------------- tax reserve of a person

TEST_F(MonthTaxTest, ReservingAPersonAndCancellingTheReserve)
{
    const auto id = addPerson(u("01"), u("01"), u("01"), 1, u("สมชาย ใจดี"));
    set(id, everyAmount() + u(", SALARY1 = 15000, REC2 = 500, REC11 = 7500, PAY1 = 100, TAXRESERV = 80, "
                              "PID = '3100500123456'"));
    startProgram();
    db::Dataset &sal = DatFrm->SalTbl;
    // The reserve commands work on the list's current person, so the list is placed on this one
    // first.
    ASSERT_TRUE(sal.locate(u("ID"), id));

    StandInUser user;
    // Has no effect on the first click, which brings a notice and no question; it is the answer
    // used for the first attempt to cancel the reserve further down.
    user.noTo = QStringList{u("ยืนยันจะยกเลิกสำรองภาษีของ")};
    button("BitBtn21")->click();
    EXPECT_EQ(user.boxes, QStringList{u("เลขประชาชน 3100500123456 สมชาย ใจดี\nยังไม่ได้ถูกสำรองไว้รับรองภาษี")});

    user.boxes.clear();
    // June is the first month not paid. The amounts from month 6 on become zero (A106, A306,
    // A512), while those up to May stay (A105, A505 at 7).
    user.month = 6;
    button("BitBtn20")->click();
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะสำรอง เลขประชาชน 3100500123456 สมชาย ใจดี ไว้รับรองภาษี\nใช่หรือไม่ ?"),
                                       u("สำรองข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(user.prompts, QStringList{u("กำหนดเดือนที่ไม่เบิก .-")});
    EXPECT_EQ(storedColumn(id, u("BACKTAX")), u("1"));
    for (const char *name : {"SALARY1", "REC2", "PAY1", "A106", "A306", "A512"})
        EXPECT_EQ(storedColumn(id, u(name)), u("0.00")) << name;
    for (const char *name : {"A105", "A505"})
        EXPECT_EQ(storedColumn(id, u(name)), u("7.00")) << name;
    // Not everything is cleared: REC11 and TAXRESERV survive the reserve, while SALARY1, REC2 and
    // PAY1 do not.
    EXPECT_EQ(storedColumn(id, u("REC11")), u("7500.00"));
    EXPECT_EQ(storedColumn(id, u("TAXRESERV")), u("80.00"));
    // The list must still stand on the same person and already show the new state in TaxScript.
    EXPECT_EQ(sal.field(u("ID")).asInteger(), id);
    EXPECT_EQ(sal.field(u("TaxScript")).asString(), u("สำรองไว้รับรองภาษี"));

    // A reserved person only sees the notice.
    user.boxes.clear();
    button("BitBtn20")->click();
    EXPECT_EQ(user.boxes, QStringList{u("เลขประชาชน 3100500123456 สมชาย ใจดี\nได้สำรองข้อมูลไว้แล้ว")});

    // "No" keeps the reserve; "Yes" posts through the person list, whose
    // before-post rules write the working month's amounts again.
    button("BitBtn21")->click();
    EXPECT_EQ(storedColumn(id, u("BACKTAX")), u("1"));
    set(id, u("SALARY1 = 16000"));
    // The new salary was written past the list, so the list is read again before the cancel edits
    // and posts the person.
    DatFrm->RefreshSalTbl();
    user.noTo.clear();
    user.boxes.clear();
    button("BitBtn21")->click();
    EXPECT_EQ(user.boxes, QStringList{u("ยืนยันจะยกเลิกสำรองภาษีของ เลขประชาชน 3100500123456 สมชาย ใจดี ใช่หรือไม่ ?")});
    EXPECT_EQ(storedColumn(id, u("BACKTAX")), u("0"));
    // The amount of the working month is written again from the salary at posting: 16000, not the
    // zero or 7 left by the reserve.
    EXPECT_EQ(storedColumn(id, paycolumns::A(1, DatFrm->PayMonth)), u("16000.00"));
    EXPECT_EQ(sal.field(u("ID")).asInteger(), id);
    EXPECT_FALSE(sal.isEditing());
}

// ---------------------------------------------------------------- pay history

class PayHistoryWindowTest : public MonthTaxTest
{
protected:
    // Twelve persons, the first six in unit 01 and the rest in unit 02. Their names run from 10 to
    // 21, all of two digits, so sorting by name keeps their order. One older row already stands
    // for 01/2568, so the tests can tell replacing from adding.
    void SetUp() override
    {
        MonthTaxTest::SetUp();
        execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')"));
        execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')"));
        execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ย่อยหนึ่ง')"));
        execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'ย่อยสอง')"));
        execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'แผนหนึ่ง')"));
        for (int i = 0; i < 12; ++i)
            ids.push_back(addPerson(i < 6 ? u("01") : u("02"), u("01"), u("01"), i + 1, u("คน %1").arg(i + 10)));
        for (auto id : ids)
            set(id, u("SALARY1 = 10000"));
        execute(u("insert into TB_PAYMONTH (AMONTH, AYEAR, NAME) values ('01', '2568', 'บันทึกก่อน')"));
    }

    // The second unit, its third person.
    void chooseScope()
    {
        auto *units = child<QComboBox>("DCombo");
        // Index 2 is the entry 02..หน่วยสอง. Unit 02 holds ids 6 to 11, so ids[8] is its third
        // person.
        units->setCurrentIndex(2);
        MainFrm->DComboChange();
        ASSERT_TRUE(DatFrm->SalTbl.locate(u("ID"), ids[8]));
    }

    // The save must leave the window as it was: the same unit, its six persons, the same current
    // one. The last check matters after a failure, since controls left disabled would stop the
    // list from following the dataset.
    void expectSameScope()
    {
        EXPECT_EQ(child<QComboBox>("DCombo")->currentText(), u("02..หน่วยสอง"));
        EXPECT_EQ(DatFrm->SalTbl.recordCount(), 6);
        EXPECT_EQ(DatFrm->SalTbl.field(u("ID")).asInteger(), ids[8]);
        EXPECT_FALSE(DatFrm->SalTbl.controlsDisabled());
    }

    // Month and year are compared as stored text: two digits for the month, the Buddhist year for
    // the year.
    QStringList namesOf(const char *month, const char *year)
    {
        QStringList names;
        for (const auto &row : DatFrm->ZConnect.fetchAll(
                 u("select NAME from TB_PAYMONTH where AMONTH = ? and AYEAR = ? order by NAME"), {u(month), u(year)}))
            names << db::valueToString(row.at(0));
        return names;
    }

    std::vector<std::int64_t> ids;
};

TEST_F(PayHistoryWindowTest, SavingFromTheMenuKeepsTheScopeAndThePerson)
{
    startProgram();
    chooseScope();
    StandInUser user;
    user.month = 1;
    user.year = 2568;
    item("MenuItem65")->trigger();
    EXPECT_EQ(user.prompts, QStringList{u("สำรองรายรับ/จ่ายย้อนหลัง .-")});
    EXPECT_EQ(user.boxes, QStringList{u("ยืนยันสำรองรายรับ/จ่ายไว้ในเดือน \"ม.ค. 2568\" ใช่หรือไม่ ?")});
    // All twelve persons are saved although the list shows the six of one unit, and the older row
    // for the month is replaced.
    EXPECT_EQ(namesOf("01", "2568").size(), 12);
    EXPECT_FALSE(namesOf("01", "2568").contains(u("บันทึกก่อน")));
    expectSameScope();

    // "No" and a cancelled prompt save nothing.
    execute(u("delete from TB_PAYMONTH"));
    // The table was emptied just before, so a single row written by either refused attempt would
    // show below.
    user.noTo = QStringList{u("ยืนยันสำรองรายรับ/จ่าย")};
    item("MenuItem65")->trigger();
    user.noTo.clear();
    user.cancelMonth = true;
    item("MenuItem65")->trigger();
    EXPECT_EQ(namesOf("01", "2568"), QStringList());
}

TEST_F(PayHistoryWindowTest, AFailedSaveKeepsTheOldRowsAndTheScope)
{
    execute(u("create generator G_FAULT"));
    execute(u("create exception E_FAULT 'tenth row'"));
    // Counts inserted rows and refuses the tenth, at a point where the older row may already be
    // gone; that row must come back together with the removal of the nine new ones.
    execute(u("create trigger TR_FAULT for TB_PAYMONTH active before insert position 5 as begin "
              "if (gen_id(G_FAULT, 1) = 10) then exception E_FAULT; end"));
    startProgram();
    chooseScope();
    // Month and year are passed in directly, so no prompt comes up and the exception goes straight
    // to the test.
    EXPECT_THROW(MainFrm->BackupPayMonth(1, 2568), db::DbError);
    EXPECT_EQ(namesOf("01", "2568"), QStringList{u("บันทึกก่อน")});
    expectSameScope();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress window is gone";
}

// ---------------------------------------------------------------- first activation

TEST_F(MonthTaxTest, FirstActivationOffersTheMonthlyCheckAndTheDecemberCopy)
{
    struct Case
    {
        QDate date;
        const char *copies;   // a copy present in the folder, or ""
        bool december;
    };
    // The offer begins on 16 December and not on the 15th, is dropped when the year's copy is
    // already there, and is not made in November. The copy stays in the folder once made, so the
    // two cases that need it absent come first.
    const Case cases[] = {
        {QDate(2025, 12, 16), "", true},
        {QDate(2025, 12, 15), "", false},
        {QDate(2025, 12, 31), "KOR2568.FDB", false},
        {QDate(2025, 11, 30), "", false},
    };
    addPerson(u("01"), u("01"), u("01"), 1, u("คน"));
    // The month after the real one, wrapping at the end of the year: 6 gives 7, and 12 gives 1. It
    // can never equal the current month, so the monthly question is due.
    const int other = QDate::currentDate().month() % 12 + 1;
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', 'Tax Month', ?)"),
            {QString::number(other)});
    for (const Case &c : cases) {
        if (*c.copies) {
            ASSERT_TRUE(QFile::copy(folder.file(u("KORVANE.FDB")), folder.file(u(c.copies))));
        }
        today = DateTimeOf(c.date);
        startProgram(false);
        StandInUser user;
        user.noTo = QStringList{u("โปรแกรมเปลี่ยนเดือนการทำงาน"), u("ขณะนี้อยู่ในเดือนธันวาคม")};
        MainFrm->FormActivate();
        EXPECT_TRUE(user.sawBoxContaining(u("โปรแกรมเปลี่ยนเดือนการทำงาน ต้องการปรับปรุงรายการสำรองภาษีรายเดือนหรือไม่ ?")));
        EXPECT_EQ(user.sawBoxContaining(u("ขณะนี้อยู่ในเดือนธันวาคมแล้ว และยังไม่มีการสำรองข้อมูลไว้ทำภาษีย้อนหลัง")), c.december)
            << c.date.toString(Qt::ISODate).toStdString();
        // Closes this case's windows before the next case may copy the database file and start
        // again.
        program.reset();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file(u("KOR2569.FDB"))));
}

// The start reads the person list once, for the scope the window opens on
// (the first unit's first sub-unit), and shows it in ITEMNUM order whatever
// order the rows lie in: every person read for the module and then the scope
// read again was the slowest part of a start on a large office.
TEST_F(MonthTaxTest, FirstActivationReadsThePersonListOnceInItsOrder)
{
    addOffice();
    // Inserted as 3, 1, 2, so rows shown in the order they lie in the table would fail the check
    // of names.
    for (int item : {3, 1, 2})
        addPerson(u("01"), u("01"), u("01"), item, u("คนที่ %1").arg(item));
    // Twenty persons outside the opening scope make an extra pass costly enough to see: with 23
    // rows the limit is 46 reads, and a third pass would come to 69.
    for (int item = 1; item <= 20; ++item)
        addPerson(u("02"), u("01"), u("01"), item, u("หน่วยสอง %1").arg(item));
    const std::int64_t persons = 23;
    startProgram(false);
    EXPECT_TRUE(DatFrm->SalTbl.isOpen());
    // Before the activation the list is open but empty; reading the persons is left to
    // FormActivate.
    EXPECT_EQ(DatFrm->SalTbl.recordCount(), 0);
    StandInUser user;
    user.noTo = QStringList{u("โปรแกรมเปลี่ยนเดือนการทำงาน"), u("ขณะนี้อยู่ในเดือนธันวาคม")};
    MainFrm->FormActivate();

    db::Dataset &list = DatFrm->SalTbl;
    QStringList names;
    for (list.first(); !list.eof(); list.next())
        names << list.field(u("NAME")).asString();
    EXPECT_EQ(names, (QStringList{u("คนที่ 1"), u("คนที่ 2"), u("คนที่ 3")}));
    // The count of persons the start asks for and the scope: each table row
    // visited twice, not three times.
    const db::TableFigures read = db::ReadEngineFigures(DatFrm->ZConnect).table(u("TB_SALARY"));
    // Scans and index reads are added together, because the engine may reach the same row either
    // way.
    EXPECT_LE(read.sequentialReads + read.indexedReads, 2 * persons);
}

TEST_F(MonthTaxTest, YesToTheOffersRunsTheirCommands)
{
    addPerson(u("01"), u("01"), u("01"), 1, u("คน"));
    const int other = QDate::currentDate().month() % 12 + 1;
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', 'Tax Month', ?)"),
            {QString::number(other)});
    today = DateTimeOf(QDate(2025, 12, 20));
    startProgram(false);
    // With no entry in noTo both offers are accepted; the month given next answers the prompt of
    // the check that follows.
    StandInUser user;
    user.month = 12;
    MainFrm->FormActivate();
    EXPECT_EQ(taxMonth(), 12) << "the check ran";
    EXPECT_TRUE(user.sawBoxContaining(u("โปรแกรมจะทำการสำรองข้อมูลภาษีไว้ในปีภาษี 2568 ยืนยันจะสำรองใช่หรือไม่ ?")));
    EXPECT_TRUE(QFileInfo(folder.file(u("KOR2568.FDB"))).isFile());
}

// ---------------------------------------------------------------- yearly tax databases

class TaxCopyTest : public MonthTaxTest
{
protected:
    // The controls a copy must not reach, and the way back.
    void expectCopyMode(bool copy)
    {
        EXPECT_EQ(DatFrm->TaxYearCopyOpen, copy);
        for (const char *name : {"MenuItem30", "MenuItem29"})
            EXPECT_EQ(item(name)->isEnabled(), !copy) << name;
        EXPECT_EQ(item("MenuItem31")->isEnabled(), copy);
        for (const char *name : {"BitBtn14", "BitBtn19", "BitBtn20", "BitBtn21", "CheckBox44", "CheckBox45",
                                 "CheckBox46", "CheckBox47", "CheckBox48", "XCheck", "RCheck", "DBComboBox4",
                                 "DBEdit146"})
            EXPECT_EQ(child<QWidget>(name)->isEnabled(), !copy) << name;
        // The promotion commands work on the live database only; those without a
        // command yet stay off either way.
        for (const char *name : {"BitBtn32", "BitBtn33", "BitBtn38", "BitBtn39"})
            EXPECT_EQ(child<QWidget>(name)->isEnabled(), !copy) << name;
        for (const char *name : {"BitBtn35", "BitBtn36"})
            EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
        EXPECT_TRUE(button("BitBtn35")->isHidden());
        // On a copy, tabs 0 and 2 alone can be opened; on the live database all of them can.
        auto *pages = child<QTabWidget>("Page1");
        for (int i = 0; i < pages->count(); ++i)
            EXPECT_EQ(pages->isTabEnabled(i), !copy || i == 0 || i == 2) << i;
    }

    // A file that is missing or cannot be opened gives an empty array, the same as an empty file.
    QByteArray bytesOf(const QString &name)
    {
        QFile f(folder.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList hiddenFiles()
    {
        // QDir::Hidden adds hidden files to the listing and does not leave out the others, so the
        // filter keeps the names that begin with a dot.
        return QDir(folder.path()).entryList(QDir::Hidden | QDir::Files | QDir::System).filter(QRegularExpression(u("^\\.")));
    }
};

TEST_F(TaxCopyTest, MakingTheCopyOfTheYear)
{
    addPerson(u("01"), u("01"), u("01"), 1, u("คน"));
    startProgram();
    StandInUser user;
    user.noTo = QStringList{u("โปรแกรมจะทำการสำรอง")};
    item("MenuItem29")->trigger();
    EXPECT_EQ(user.boxes, QStringList{u("โปรแกรมจะทำการสำรองข้อมูลภาษีไว้ในปีภาษี 2568 ยืนยันจะสำรองใช่หรือไม่ ?")});
    EXPECT_FALSE(QFileInfo::exists(folder.file(u("KOR2568.FDB"))));

    user.noTo.clear();
    user.boxes.clear();
    item("MenuItem29")->trigger();
    // The records were cleared, so entry 0 is the question asked again and entry 1 the closing
    // message. value() gives an empty text if that message never came.
    EXPECT_EQ(user.boxes.value(1), u("สำรองข้อมูลภาษีเสร็จแล้ว\nการแก้ไขข้อมูลเกี่ยวกับภาษีควรเปิดแฟ้มสำรองภาษีมาแก้ไข "
                                      "ทั้งนี้สามารถสำรองซ้ำใหม่ได้"));
    const QFileInfo copy(folder.file(u("KOR2568.FDB")));
    ASSERT_TRUE(copy.isFile());
    {
        // Opened through a connection of its own, to prove that the file is a usable database, and
        // closed again before the file is overwritten below.
        db::Connection made;
        made.open(copy.filePath());
        EXPECT_EQ(db::valueToString(made.scalar(u("select NAME from TB_SALARY"))), u("คน"));
        made.close();
    }
    EXPECT_TRUE(DatFrm->SalTbl.isOpen()) << "the live database is back";
    EXPECT_EQ(DatFrm->SalTbl.recordCount(), 1);
    EXPECT_EQ(hiddenFiles(), QStringList());

    // "No" to overwriting leaves the copy and the open datasets alone.
    {
        // Short known bytes stand in for the copy, so any writing to the file shows.
        QFile f(copy.filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older copy");
    }
    // An edit is left open on purpose. The overwrite question has to come before the datasets are
    // closed, or a No would still cost the officer this unsaved name.
    DatFrm->SalTbl.edit();
    DatFrm->SalTbl.field(u("NAME")).setString(u("กำลังแก้"));
    user.boxes.clear();
    user.noTo = QStringList{u("เคยมีการสำรองข้อมูลภาษีไว้ก่อนนี้แล้ว")};
    item("MenuItem29")->trigger();
    // The usual question, answered Yes, and then the one about the existing copy, answered No.
    EXPECT_EQ(user.boxes.size(), 2);
    EXPECT_EQ(bytesOf(u("KOR2568.FDB")), QByteArray("an older copy"));
    EXPECT_TRUE(DatFrm->SalTbl.isEditing()) << "the edit was not touched";
    EXPECT_EQ(DatFrm->SalTbl.field(u("NAME")).asString(), u("กำลังแก้"));
    DatFrm->SalTbl.cancel();
}

TEST_F(TaxCopyTest, AnInterruptedCopyLeavesTheOlderOne)
{
    startProgram();
    {
        QFile f(folder.file(u("KOR2568.FDB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older copy");
    }
    const qint64 size = QFileInfo(folder.file(u("KORVANE.FDB"))).size();
    // 2 << 20 is 2 MiB, so the half that may still be written is more than 1 MiB and the copy
    // breaks off well after it has begun.
    ASSERT_GT(size, 2 << 20);
    // The copy stops once it has written half of the file: the system refuses more.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error the program can handle; by
    // default the signal would end the whole test process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // The soft limit alone is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    limit.rlim_cur = static_cast<rlim_t>(size / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    StandInUser user;
    item("MenuItem29")->trigger();
    // Lifted before the signal's old handling returns and before the checks, so nothing later in
    // the process runs under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(user.sawBoxContaining(u("มีปัญหาในการสำรอง ไม่สามารถสำรองข้อมูลภาษีได้")));
    EXPECT_FALSE(user.sawBoxContaining(u("สำรองข้อมูลภาษีเสร็จแล้ว")));
    // The older copy can survive only if the new one is first written somewhere else; the next
    // check sees that this other file is removed after the failure.
    EXPECT_EQ(bytesOf(u("KOR2568.FDB")), QByteArray("an older copy"));
    EXPECT_EQ(hiddenFiles(), QStringList()) << "no temporary file is left";
    EXPECT_TRUE(DatFrm->SalTbl.isOpen()) << "the live database is back";
}

TEST_F(TaxCopyTest, OpeningACopyAndGoingBack)
{
    // The caption differs between the two files, as the person's name will, so each check below
    // can tell which database the window is showing.
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Caption', 'REC2', 'ค่าครองชีพ')"));
    addPerson(u("01"), u("01"), u("01"), 1, u("ในปัจจุบัน"));
    // Copied before the program starts, while the test's changes so far are in the file and can be
    // altered separately in the copy.
    ASSERT_TRUE(QFile::copy(folder.file(u("KORVANE.FDB")), folder.file(u("KOR2567.FDB"))));
    {
        db::Connection copy;
        copy.open(folder.file(u("KOR2567.FDB")));
        copy.execute(u("update TB_CONFIG set VALS = 'เงินประจำตำแหน่ง' where SECTOR = 'Caption' and ITEMS = 'REC2'"));
        copy.execute(u("update TB_SALARY set NAME = 'ในแฟ้มภาษี'"));
        // Made by a version of the program before memo notes.
        copy.execute(u("drop table TB_REMARK"));
        copy.execute(u("drop sequence GEN_REMARK_ID"));
        copy.close();
    }
    startProgram();
    auto *label142 = child<QLabel>("Label142");
    auto *pages = child<QTabWidget>("Page1");
    EXPECT_EQ(label142->text(), QString());
    expectCopyMode(false);

    StandInUser user;
    user.typed = u("2567");
    item("MenuItem30")->trigger();
    EXPECT_EQ(user.prompts, QStringList{u("การสำรองภาษี: ใส่ปีภาษีที่ต้องการเปิดใช้งาน [2568]")});
    EXPECT_EQ(user.boxes, QStringList());
    EXPECT_EQ(QFileInfo(DatFrm->ZConnect.path()).fileName(), u("KOR2567.FDB"));
    EXPECT_EQ(label142->text(), u("กำลังเปิดแฟ้มภาษีปี 2567"));
    expectCopyMode(true);
    // Opening a copy also turns to tab 2, one of the two left enabled; going back returns to tab
    // 0.
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(DatFrm->SalTbl.field(u("NAME")).asString(), u("ในแฟ้มภาษี"));
    EXPECT_TRUE(DatFrm->ZConnect.tableExists(u("TB_REMARK"))) << "the copy gains the table it lacked";
    EXPECT_EQ(child<QLabel>("Label40")->text(), u("เงินประจำตำแหน่ง"));

    user.boxes.clear();
    user.noTo = QStringList{u("กำลังเปิดแฟ้มสำรองภาษี")};
    item("MenuItem31")->trigger();
    EXPECT_TRUE(DatFrm->TaxYearCopyOpen) << "No stays on the copy";
    user.noTo.clear();
    item("MenuItem31")->trigger();
    // The boxes were cleared before the first attempt, so entry 0 is the question answered No and
    // entry 1 the one answered Yes.
    EXPECT_EQ(user.boxes.value(1), u("กำลังเปิดแฟ้มสำรองภาษี ยืนยันจะปิดและกลับไปใช้ข้อมูลปกติใช่หรือไม่ ?"));
    EXPECT_EQ(QFileInfo(DatFrm->ZConnect.path()).fileName(), u("KORVANE.FDB"));
    EXPECT_EQ(label142->text(), QString());
    expectCopyMode(false);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(DatFrm->SalTbl.field(u("NAME")).asString(), u("ในปัจจุบัน"));
    // The captions are kept in a global table that the copy's settings had overwritten, so going
    // back has to load the live ones again.
    EXPECT_EQ(IncomeColumns[2].Caption, u("ค่าครองชีพ")) << "the copy's settings are gone";
    EXPECT_EQ(child<QLabel>("Label40")->text(), u("ค่าครองชีพ"));
}

TEST_F(TaxCopyTest, YearsThatOpenNothing)
{
    startProgram();
    StandInUser user;
    // The year becomes part of a file name, as in KOR2567.FDB, so the prompt lets through a whole
    // number of at least 2400 and nothing else. A short year is not completed: 67 is refused, not
    // read as 2567.
    const struct
    {
        const char *typed;
        const char *problem;
    } refused[] = {
        {"../x", "\"../x\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"67", "ปี \"67\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"", "ยังไม่ได้ระบุปี"},
        {"2567/../../KORVANE", "\"2567/../../KORVANE\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"2567.5", "ปี \"2567.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
    };
    user.cancelAskedAgain = true;
    for (const auto &[typed, problem] : refused) {
        SCOPED_TRACE(typed);
        user.boxes.clear();
        user.prompts.clear();
        user.typed = u(typed);
        item("MenuItem30")->trigger();
        // Told in the prompt's words and asked again; the officer gives up.
        EXPECT_EQ(user.boxes, QStringList{u("ข้อมูลในช่อง \"ใส่ปีภาษีที่ต้องการเปิดใช้งาน\" ") + u(problem)
                                          + u(" กรุณาพิมพ์ปี พ.ศ. อีกครั้ง")})
            << typed;
        EXPECT_EQ(user.prompts.size(), 2) << user.prompts.join(u(" | ")).toStdString();
        EXPECT_EQ(child<QLabel>("Label142")->text(), QString());
        expectCopyMode(false);
    }
    user.cancelAskedAgain = false;
    user.boxes.clear();
    // A year the prompt accepts, but with no copy in the folder: the refusal now comes from the
    // search for the file.
    user.typed = u("2550");
    item("MenuItem30")->trigger();
    EXPECT_EQ(user.boxes, QStringList{u("ตรวจไม่พบแฟ้มข้อมูลที่สำรองภาษีปี 2550 ไว้ ไม่สามารถเปิดใช้ได้")});
    expectCopyMode(false);
    // The year read, in Arabic digits, is the year the message names.
    user.boxes.clear();
    // Thai digits followed by a zero-width space, as pasted text may carry; it must be read as
    // 2550.
    user.typed = u("๒๕๕๐\u200B");
    item("MenuItem30")->trigger();
    EXPECT_EQ(user.boxes, QStringList{u("ตรวจไม่พบแฟ้มข้อมูลที่สำรองภาษีปี 2550 ไว้ ไม่สามารถเปิดใช้ได้")});
    expectCopyMode(false);

    // A cancelled prompt opens nothing, even with the proposed year's copy there.
    ASSERT_TRUE(QFile::copy(folder.file(u("KORVANE.FDB")), folder.file(u("KOR2568.FDB"))));
    user.boxes.clear();
    // The proposed year's copy exists now, so opening it by mistake after a cancel would show in
    // the label and the controls.
    user.cancelTyping = true;
    item("MenuItem30")->trigger();
    EXPECT_EQ(user.boxes, QStringList());
    EXPECT_EQ(child<QLabel>("Label142")->text(), QString());
    expectCopyMode(false);
}

TEST_F(TaxCopyTest, ACopyThatCannotBeOpenedBringsTheLiveDatabaseBack)
{
    addPerson(u("01"), u("01"), u("01"), 1, u("ในปัจจุบัน"));
    {
        QFile f(folder.file(u("KOR2567.FDB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists, so the search for the year's copy succeeds, but its content is no
        // database and the failure comes on connecting, when the program must return to the live
        // file.
        f.write(QByteArray(32768, 'x'));
    }
    startProgram();
    StandInUser user;
    user.typed = u("2567");
    item("MenuItem30")->trigger();
    EXPECT_TRUE(user.sawBoxContaining(u("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !")));
    EXPECT_EQ(QFileInfo(DatFrm->ZConnect.path()).fileName(), u("KORVANE.FDB"));
    EXPECT_EQ(child<QLabel>("Label142")->text(), QString());
    expectCopyMode(false);
    EXPECT_TRUE(DatFrm->SalTbl.isOpen());
    // The person added at the beginning is listed again, so the live data has been read anew and
    // not merely the connection restored.
    EXPECT_EQ(DatFrm->SalTbl.recordCount(), 1);
}

} // namespace
