// The main window's commands on person records, run as the officer runs them:
// the questions answered, the dialogs driven, and what the database and the
// person list show afterwards.

#include "PersonTestSupport.h"
#include "support/TableDump.h"

#include "foundation/ModalDriver.h"

#include "foundation/db/ValueConvert.h"
#include "foundation/gui/MesUnt.h"
#include "payrecords/SlipLogins.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

using namespace maintest;
using persontest::PersonCommandsTest;
using persontest::money;

namespace {

// ---------------------------------------------------------------- adding

TEST_F(PersonCommandsTest, AddingStoresThePendingEditFirstAndTheListLandsOnTheNewPerson)
{
    addList("01", "01", "01", 2, "คน");
    start();
    // Comes back below as the new person's SAVRATE of 4.
    module->Config().WriteCurrency(u("System"), u("KBK"), money("4"));
    activate();
    window->show();
    const std::int64_t first = persons().field(u("ID")).asInteger();
    // Leaves the first page, so that finding page 0 afterwards proves the command switched to it.
    window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(2);
    // Left unposted on purpose: the command itself has to store this edit before it can begin the
    // new record.
    persons().edit();
    persons().field(u("NAME")).setString(u("แก้แล้ว"));

    window->BitBtn1Click();
    EXPECT_EQ(column(first, "NAME"), u("แก้แล้ว"));
    EXPECT_EQ(window->findChild<QTabWidget *>(u("Page1"))->currentIndex(), 0);
    // The checks that follow read the values filled into the unsaved record, so they mean nothing
    // unless an insert is under way. Item number 3 follows the two persons already in the
    // sub-unit.
    ASSERT_EQ(persons().state(), db::DatasetState::Insert);
    EXPECT_EQ(current("DCODE"), u("01"));
    EXPECT_EQ(current("SCODE"), u("01"));
    EXPECT_EQ(current("LCODE"), u("01"));
    EXPECT_EQ(persons().field(u("ITEMNUM")).asCurrency(), money("3"));
    EXPECT_EQ(current("PTYPE"), u("1..ข้าราชการ"));
    EXPECT_EQ(persons().field(u("SAVRATE")).asCurrency(), money("4"));
    EXPECT_EQ(window->focusWidget(), editOf(window.get(), u("SUR")));

    // The record's boxes take the new person's typing.
    TDBEdit *name = editOf(window.get(), u("NAME"));
    EXPECT_FALSE(name->isReadOnly());
    typeInto(name, u("คนใหม่"));
    {
        StandInUser user;
        window->BitBtn18Click();
    }
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 3);
    EXPECT_EQ(current("NAME"), u("คนใหม่"));
    // The newest record has the highest ID, so this shows the list staying on the person just
    // saved instead of going back to its first row.
    EXPECT_EQ(persons().field(u("ID")).asInteger(), count(u("select max(ID) from TB_SALARY")));
    EXPECT_EQ(listed(), u("แก้แล้ว คน2 คนใหม่"));
}

// The record's boxes are closed while no person is open; adding is what opens
// them for the first person of a sub-unit.
TEST_F(PersonCommandsTest, AddingTheFirstPersonOfAnEmptySubUnitOpensTheRecordForTyping)
{
    start();
    activate();
    window->show();
    ASSERT_TRUE(persons().isEmpty());
    TDBEdit *salary = editOf(window.get(), u("SALARY1"));
    EXPECT_TRUE(salary->isReadOnly());

    window->BitBtn1Click();
    EXPECT_FALSE(salary->isReadOnly());
    typeInto(salary, u("15000"));
    typeInto(editOf(window.get(), u("NAME")), u("คนแรก"));
    {
        StandInUser user;
        window->BitBtn18Click();
    }
    // One query checks both the typed values and the ones filled in by the command: item number 1,
    // as nobody was there before, and the codes of the sub-unit shown.
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where NAME = 'คนแรก' and SALARY1 = 15000 and ITEMNUM = 1 "
                      "and DCODE = '01' and SCODE = '01' and LCODE = '01'")),
              1);
    EXPECT_EQ(current("NAME"), u("คนแรก"));
}

// ---------------------------------------------------------------- deleting

TEST_F(PersonCommandsTest, DeletingAPersonShowsWhoTookThePlace)
{
    const std::vector<std::int64_t> ids = addList("01", "01", "01", 8, "คน");
    // ids[4] is the fifth person. TB_INSURE refers to the person by SAL_ID, while TB_REMARK holds
    // the same ID as text in its PID column, which is not the citizen number set below.
    execute(u("insert into TB_INSURE (SAL_ID, INSURENO) values (?, 'ก-1')"), {ids[4]});
    execute(u("insert into TB_REMARK (PID, COMMENT) values (?, 'note')"), {QString::number(ids[4])});
    execute(u("update TB_SALARY set PID = '3100000000005' where ID = ?"), {ids[4]});
    start();
    activate();
    // The command acts on the current record, so the cursor picks who is deleted.
    ASSERT_TRUE(persons().locate(u("ID"), ids[4]));

    StandInUser user;
    window->MenuItem68Click();
    EXPECT_EQ(user.boxes.value(0), u("ยืนยันจะลบข้อมูลของ เลขประชาชน 3100000000005 คน5 ใช่หรือไม่ ?"));
    // Each entry is name=item number. Those behind the deleted person move up by one, so the
    // numbers stay without a gap: 6 becomes 5, 7 becomes 6 and 8 becomes 7.
    EXPECT_EQ(storedList("01", "01", "01"), u("คน1=1 คน2=2 คน3=3 คน4=4 คน6=5 คน7=6 คน8=7"));
    EXPECT_EQ(current("NAME"), u("คน6"));
    EXPECT_EQ(count(u("select count(*) from TB_INSURE")), 0);
    EXPECT_EQ(count(u("select count(*) from TB_REMARK")), 0);

    // The last: nobody takes the place, the list shows its first.
    persons().last();
    // Deletes the person now numbered 7. The box list goes on growing, as it is not cleared
    // between the commands of this test.
    window->MenuItem68Click();
    EXPECT_EQ(storedList("01", "01", "01"), u("คน1=1 คน2=2 คน3=3 คน4=4 คน6=5 คน7=6"));
    EXPECT_EQ(current("NAME"), u("คน1"));

    // Answering no keeps the person.
    user.answerYes = false;
    // Six is what the two deletions left of eight, so the refused question removed nobody.
    window->MenuItem68Click();
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 6);
}

TEST_F(PersonCommandsTest, TheDeleteMenuNamesThePersonAndTheSubUnitAndNeedsAPerson)
{
    addList("01", "02", "01", 1, "คน");
    start();
    activate();
    QMenu *menu = window->PopupMenu(u("MPop"));
    // The first sub-unit has nobody: no menu.
    ASSERT_TRUE(persons().isEmpty());
    window->BitBtn2Click();
    EXPECT_FALSE(menu->isVisible());

    // The arguments are positions in the choosers. In the first, 0 stands for all units, so 1 is
    // the first unit; the second 1 is that unit's second sub-unit, the one with the person.
    chooseScope(1, 1, 0);
    window->BitBtn2Click();
    EXPECT_TRUE(menu->isVisible());
    // The texts name the current person and the sub-unit chosen, so they have to be set each time
    // the menu is opened.
    EXPECT_EQ(menuItem("MenuItem68")->text(), u("ลบ \"นายคน1\""));
    EXPECT_EQ(menuItem("MenuItem69")->text(), u("ลบทุกคนในหน่วยย่อย \"ย่อยสอง\""));
    menu->hide();
}

TEST_F(PersonCommandsTest, SubUnitDeleteIsRefusedForAllUnitsAndOtherwiseAllOrNothing)
{
    // Twelve persons in the sub-unit to be emptied, each with a row in TB_INSURE. The three added
    // below live in other sub-units and must outlast everything, which gives 15 in all.
    const std::vector<std::int64_t> ids = addList("01", "02", "01", 12, "คน");
    for (const std::int64_t id : ids)
        execute(u("insert into TB_INSURE (SAL_ID, INSURENO) values (?, 'x')"), {id});
    addList("01", "01", "01", 2, "อื่น");
    addList("02", "01", "01", 1, "ไกล");
    start();
    activate();

    // All units of the plan: the list is no sub-unit, nothing goes.
    chooseScope(0, 0, 0);
    ASSERT_EQ(persons().recordCount(), 15);
    StandInUser user;
    window->MenuItem69Click();
    // Comparing the whole list shows that the refusal was the only box: no question came before
    // it.
    EXPECT_EQ(user.boxes, QStringList{u("ขณะนี้แสดงข้อมูลทุกหน่วย ไม่สามารถลบทุกคนในหน่วยย่อยได้")});
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 15);

    // The tenth person cannot be deleted: nobody is.
    chooseScope(1, 1, 0);
    ASSERT_EQ(persons().recordCount(), 12);
    module->ZConnect.execute(u("create exception E_KEEP_PERSON 'person kept'"));
    // Fails the deletion from inside the database at the person with item number 10, so whatever
    // the command has removed by then must be brought back.
    module->ZConnect.execute(u("create trigger TR_KEEP_PERSON for TB_SALARY active before delete position 0 as "
                               "begin if (old.ITEMNUM = 10) then exception E_KEEP_PERSON; end"));
    EXPECT_THROW(window->MenuItem69Click(), db::DbError);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 15);
    // The dependent rows have to return along with the persons; a separate transaction for them
    // would show up here.
    EXPECT_EQ(count(u("select count(*) from TB_INSURE")), 12);
    EXPECT_EQ(persons().recordCount(), 12);

    // With the obstacle gone the same command goes through, so the failed attempt left nothing
    // behind that blocks a second one.
    module->ZConnect.execute(u("drop trigger TR_KEEP_PERSON"));
    user.boxes.clear();
    window->MenuItem69Click();
    EXPECT_EQ(user.boxes, QStringList{u("ยืนยันจะลบข้อมูลทุกคนในหน่วยย่อยนี้ใช่หรือไม่ ?")});
    EXPECT_TRUE(persons().isEmpty());
    // The three left are the two of the unit's other sub-unit and the one of the other unit.
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 3);
    EXPECT_EQ(count(u("select count(*) from TB_INSURE")), 0);
}

// ---------------------------------------------------------------- pay status, first half, fund rate

TEST_F(PersonCommandsTest, PayStatusIsOnlyReportedWhenAlreadySet)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("พัก"));
    execute(u("update TB_SALARY set FSTATUS = 1, PID = '3100000000009' where ID = ?"), {id});
    start();
    activate();

    StandInUser user;
    // Asks for the status the person already has. The single box is a notice and not a question,
    // and the stored value stays.
    window->MenuItem32Click(1);
    EXPECT_EQ(user.boxes, QStringList{u("เลขประชาชน 3100000000009 พัก ถูกกำหนดงดเบิกจ่ายไว้แล้ว")});
    EXPECT_EQ(column(id, "FSTATUS"), u("1"));

    user.boxes.clear();
    // A real change does ask first. Besides the stored 0, the calculated P_FLAGS text is checked,
    // so the list has to show the new status without a separate refresh by the test.
    window->MenuItem32Click(0);
    EXPECT_EQ(user.boxes, QStringList{u("ยืนยันจะกำหนดสถานะเบิกจ่ายปกติให้กับ เลขประชาชน 3100000000009 พัก ใช่หรือไม่ ?")});
    EXPECT_EQ(column(id, "FSTATUS"), u("0"));
    EXPECT_EQ(current("P_FLAGS"), u("เบิกจ่ายตามปกติ"));
}

TEST_F(PersonCommandsTest, FirstHalfOfTheWorkedExampleAndClearingItAgain)
{
    // The worked example of a civil servant: net pay 25,680.00 in month 5.
    execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, SALARY1, SAVRATE, REC2, REC3, "
              "PAY1, PAY3, PAY4, PAY5, PAY6, PAY7, A405) values ('01', '01', '01', 1, 'นาย', 'สมชาย ใจดี', "
              "'1..ข้าราชการ', 25000, 5, 1500, 2000, 350, 1, 2, 1, 1200, 800, 1000)"));
    start();
    TConfig &config = module->Config();
    config.WriteCurrency(u("System"), u("CPK"), money("100"));
    config.WriteCurrency(u("System"), u("CPS"), money("50"));
    config.WriteCurrency(u("System"), u("CKNY"), money("20"));
    config.WriteBool(u("Caption"), u("RET2"), true);
    activate();
    // A405 is back pay for month 5 alone, so the month has to be set before the refresh that has
    // the calculated fields worked out again.
    module->PayMonth = 5;
    module->RefreshSalTbl();
    const std::int64_t id = persons().field(u("ID")).asInteger();
    // Income 25,000 + 1,500 + 2,000 + 1,000 = 29,500. Deductions 350 + 1,250 + 100 + 100 + 20 +
    // 1,200 + 800 = 3,820. The difference is 25,680, and half of it, 12,840, is what the command
    // stores in REC11.
    ASSERT_EQ(persons().field(u("P_TOTAL3")).asCurrency(), money("25680"));

    StandInUser user;
    window->SpeedButton9Click();
    EXPECT_EQ(user.boxes, QStringList{u("นำยอดคงเหลือโอนมาใส่ให้เงินเดือนครึ่งแรกใช่หรือไม่ ?")});
    EXPECT_EQ(column(id, "REC11"), u("12840.00"));
    EXPECT_EQ(persons().field(u("ID")).asInteger(), id);
    EXPECT_EQ(persons().field(u("P_SALAFTER")).asCurrency(), money("12840"));

    // The same button works both ways: with a first half already stored it offers to cancel it.
    // The question is the second box, as the list was not cleared.
    window->SpeedButton9Click();
    EXPECT_EQ(user.boxes.value(1), u("ยกเลิกเงินเดือนครึ่งแรกที่กำหนดไว้ใช่หรือไม่ ?"));
    EXPECT_EQ(column(id, "REC11"), u("0.00"));
    // Once cancelled, REC11 is stored as zero, but the remainder after the first half becomes null
    // and not an amount of zero.
    EXPECT_TRUE(persons().field(u("P_SALAFTER")).isNull());
}

// The first half goes into REC11, which the month's backup keeps as a
// DECIMAL(8,2): a half beyond what it holds is refused in Thai naming the
// person, the tables as they were; the limit itself is written.
TEST_F(PersonCommandsTest, FirstHalfBeyondWhatTheBackupHoldsIsRefusedNamingThePerson)
{
    // With a fund rate of 0 and no deductions the net pay is simply the sum of the incomes, so
    // each case sets the half exactly.
    execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, PID, SAVRATE) values "
              "('01', '01', '01', 1, 'นาย', 'สมชาย ใจดี', '1..ข้าราชการ', '3100100123456', 0)"));
    start();
    activate();
    const std::int64_t id = persons().field(u("ID")).asInteger();
    // Each case sets either half or shown, and the null one selects the branch below. Three times
    // the limit is 64,424,509.41, whose half rounds up to 32,212,254.71. Twice the limit plus 0.01
    // is 42,949,672.95, whose half rounds up to 21,474,836.48, one satang too much. Twice the
    // limit alone halves to the limit itself.
    struct Case
    {
        const char *label;
        const char *salary, *rec2, *rec3;
        const char *half; // written, or refused when shown is set
        const char *shown;
    } const cases[] = {
        {"three amounts at the limit", "21474836.47", "21474836.47", "21474836.47", nullptr, "32,212,254.71"},
        {"a half one satang beyond", "21474836.47", "21474836.47", "0.01", nullptr, "21,474,836.48"},
        {"a half at the limit", "21474836.47", "21474836.47", "0", "21474836.47", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // REC11 goes back to 0 so that the button offers to set the first half; with an amount
        // there it would cancel it instead.
        module->ZConnect.execute(u("update TB_SALARY set SALARY1 = ?, REC2 = ?, REC3 = ?, REC11 = 0 where ID = ?"),
                                 {money(c.salary), money(c.rec2), money(c.rec3), id});
        // The amounts were changed behind the list's back; the command has to find the new ones in
        // the dataset.
        module->RefreshSalTbl();
        const QString before = testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")});
        StandInUser user;
        window->SpeedButton9Click();
        if (c.half) {
            EXPECT_EQ(column(id, "REC11"), u(c.half));
            continue;
        }
        // The caption is read from IncomeColumns[11], the column of REC11, so the check holds
        // whatever that column is called.
        EXPECT_TRUE(user.sawBoxContaining(u("เลขประชาชน 3100100123456 สมชาย ใจดี ช่อง \"") + IncomeColumns[11].Caption
                                          + u("\" จำนวนเงิน ") + u(c.shown)
                                          + u(" เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้")))
            << user.boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")}), before);
    }
}

TEST_F(PersonCommandsTest, FundRateForOneStaffTypeReachesEveryScope)
{
    // The two persons of the staff type to be changed sit in different units, only one of them in
    // the scope shown. The third, of the scope shown, is left outside that type and must keep the
    // rate of 3.
    const std::int64_t here = addPerson(u("01"), u("01"), u("01"), 1, u("ที่นี่"));
    const std::int64_t there = addPerson(u("02"), u("01"), u("02"), 1, u("ที่อื่น"));
    const std::int64_t civil = addPerson(u("01"), u("01"), u("01"), 2, u("ข้าราชการ"));
    execute(u("update TB_SALARY set PTYPE = '3..ลูกจ้างประจำ', SAVRATE = 2 where ID in (?, ?)"), {here, there});
    execute(u("update TB_SALARY set SAVRATE = 3 where ID = ?"), {civil});
    start();
    activate();
    // Item number 2 comes last, so the current person is the one the change does not touch; the
    // command has to come back to them.
    persons().last();

    StandInUser user;
    // The 3 selects the staff type whose text begins with "3..". A 0 in its place takes in every
    // type.
    window->ChangeFundRateForAll(3, money("4.5"));
    EXPECT_EQ(user.boxes, QStringList{u("เปลี่ยนเป็นอัตรา \"4.5%\" ให้กับทุกคนเสร็จแล้ว จำนวน 2 ราย")});
    EXPECT_EQ(column(here, "SAVRATE"), u("4.50"));
    EXPECT_EQ(column(there, "SAVRATE"), u("4.50"));
    EXPECT_EQ(column(civil, "SAVRATE"), u("3.00"));
    // Back on the person who was current.
    EXPECT_EQ(persons().field(u("ID")).asInteger(), civil);

    // Nobody left to change is said as such, not as a change made.
    user.boxes.clear();
    // Persons who already have the rate are not counted as changed, so repeating the command finds
    // nobody.
    window->ChangeFundRateForAll(3, money("4.5"));
    EXPECT_EQ(user.boxes, QStringList{u("สมาชิกทุกคนมีอัตรา \"4.5%\" อยู่แล้ว หรือไม่มีสมาชิกในประเภทที่เลือก "
                                        "(0 ราย) ไม่มีการเปลี่ยนแปลง")});

    // A rate of 0 would make every member a non-member for good, which this
    // command could never undo: refused, nothing written.
    const QString before = testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")});
    user.boxes.clear();
    window->ChangeFundRateForAll(0, Currency());
    EXPECT_EQ(user.boxes, QStringList{u("ข้อมูลในช่อง \"อัตราสะสม\" อัตราต้องมากกว่า 0 ไม่สามารถบันทึกได้ "
                                        "กรุณาแก้ไขแล้วบันทึกอีกครั้ง")});
    EXPECT_EQ(testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")}), before);
}

// The rate reaches the office's members whatever the list shows: with nobody
// listed it still runs, and an office with nobody at all is told "(0 ราย)" as
// every batch tells nobody, never closed without a word.
TEST_F(PersonCommandsTest, FundRateForEverybodyWithNobodyListedIsToldItsCount)
{
    start();
    activate();
    // With nobody in the scope the dataset may be either closed or open and empty; both count as
    // nobody listed.
    ASSERT_TRUE(!persons().isOpen() || persons().isEmpty());
    StandInUser user;
    window->ChangeFundRateForAll(0, money("3"));
    EXPECT_EQ(user.boxes, QStringList{u("สมาชิกทุกคนมีอัตรา \"3%\" อยู่แล้ว หรือไม่มีสมาชิกในประเภทที่เลือก "
                                        "(0 ราย) ไม่มีการเปลี่ยนแปลง")});

    // A member outside the scope listed is reached and counted.
    const std::int64_t elsewhere = addPerson(u("09"), u("01"), u("01"), 1, u("หน่วยอื่น"));
    execute(u("update TB_SALARY set SAVRATE = 2 where ID = ?"), {elsewhere});
    // Makes sure the new person really is outside the list before the command runs, or the count
    // of 1 below would prove nothing about reaching the whole office.
    ASSERT_TRUE(!persons().isOpen() || persons().isEmpty());
    user.boxes.clear();
    window->ChangeFundRateForAll(0, money("3"));
    EXPECT_EQ(user.boxes, QStringList{u("เปลี่ยนเป็นอัตรา \"3%\" ให้กับทุกคนเสร็จแล้ว จำนวน 1 ราย")});
    EXPECT_EQ(column(elsewhere, "SAVRATE"), u("3.00"));
}

// ---------------------------------------------------------------- ID check

TEST_F(PersonCommandsTest, IdCheckAsksAndShowsTheList)
{
    // The two citizen numbers differ only in the check digit. For 310010001234 the digits weighted
    // 13 down to 2 add up to 90; 90 mod 11 is 2 and 11 - 2 = 9, so the number ending in 9 is right
    // and this one is wrong. The bank account is the same for both, to be reported as a duplicate.
    execute(u("insert into TB_SALARY (DCODE, NAME, PID, BID) values ('01', 'ก', '3100100012340', '1234567890')"));
    execute(u("insert into TB_SALARY (DCODE, NAME, PID, BID) values ('02', 'ข', '3100100012349', '1234567890')"));
    start();
    activate();
    QString question;
    MessageList shown;
    // Both answers are queued before the command, which does not return until its question and its
    // result window have been dealt with.
    modal::answerBox(&question, QMessageBox::Yes);
    modal::onNext(
        [&shown](QWidget *w) {
            // Taken before the close, while the window still exists to be asked for its list.
            shown = static_cast<TMesFrm *>(w)->list();
            w->close();
        },
        [](QWidget *w) { return w->inherits("TMesFrm"); });
    window->MenuItem41Click();
    EXPECT_EQ(question, u("ยืนยันจะตรวจสอบเลขประจำตัวประชาชานทุกคนใช่หรือไม่ ?\n"
                         "เลขบัญชีธนาคารจะตรวจได้เฉพาะธนาคารที่มีเลขบัญชี 10 หลักเท่านั้น"));
    EXPECT_EQ(shown.columnCount, 5);
    ASSERT_EQ(shown.rows.size(), 5);
    EXPECT_EQ(shown.rows[0], (QStringList{u("ก"), u("3100100012340"), u("ไม่ถูกต้อง"), u("1234567890"), u("ถูกต้อง")}));
    EXPECT_EQ(shown.rows[2].value(0), u("ไม่มีเลขประชาชนซ้ำกัน"));
    // Only the first four of the five columns are compared. The row belongs to the second holder
    // of the account and names the first.
    EXPECT_EQ(shown.rows[4].mid(0, 4), (QStringList{u("ข"), u("3100100012349"), u("1234567890"), u(" ซ้ำกับ ก")}));
}

// ---------------------------------------------------------------- rows of the record's lists

TEST_F(PersonCommandsTest, RowsOfTheRecordsListsGoAfterTheirQuestion)
{
    // Runs the three delete commands in a fixed order, contract number, note, then share entry,
    // which is also the order of the questions expected below.
    const auto deleteEachRow = [this] {
        window->MenuItem14Click();
        window->MenuItem45Click();
        window->MenuItem56Click();
    };
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("สมาชิก"));
    execute(u("insert into TB_INSURE (SAL_ID, PAYNO, INSURENO) values (?, 6, 'สอ-123')"), {id});
    execute(u("insert into TB_REMARK (PID, XDATE, COMMENT) values (?, '25670115', 'note')"), {QString::number(id)});
    execute(u("insert into TB_COPPER (SAL_ID, PAYNO, PAYNAME) values (?, 6, 'หุ้นสหกรณ์')"), {id});
    start();
    // The question about a contract names its deduction by this caption, since PAYNO 6 refers to
    // column PAY6.
    module->Config().WriteString(u("Caption"), u("PAY6"), u("สหกรณ์ออมทรัพย์"));
    activate();
    window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);
    ASSERT_EQ(module->InsTbl.recordCount(), 1);
    // Read while the row still exists; the question has to quote the date exactly as the list
    // shows it.
    const QString noteDate = module->RmkTbl.field(u("XNAME")).asString();

    StandInUser user;
    user.answerYes = false;
    deleteEachRow();
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะลบเลขสัญญาของรายจ่าย สหกรณ์ออมทรัพย์\nเลขสัญญา สอ-123 ใช่หรือไม่ ?"),
                                       u("ยืนยันจะลบบันทึกช่วยจำวันที่ ") + noteDate + u(" ใช่หรือไม่ ?"),
                                       u("ยืนยันจะลบ \"หุ้นสหกรณ์\" ใช่หรือไม่ ?")}));
    EXPECT_EQ(count(u("select count(*) from TB_INSURE")), 1);

    // The same three commands again, now agreed to. Besides the tables, the open datasets are
    // checked, so the lists on screen have to lose their rows as well.
    user.answerYes = true;
    deleteEachRow();
    for (const char *table : {"TB_INSURE", "TB_REMARK", "TB_COPPER"})
        EXPECT_EQ(count(u("select count(*) from ") + QLatin1String(table)), 0) << table;
    EXPECT_TRUE(module->InsTbl.isEmpty());
    EXPECT_TRUE(module->RmkTbl.isEmpty());
    EXPECT_TRUE(module->CopTbl.isEmpty());

    // Empty lists: no question at all.
    user.boxes.clear();
    // With no current row a command must end before its question; otherwise an empty name would be
    // asked about.
    deleteEachRow();
    EXPECT_TRUE(user.boxes.isEmpty());
}

// ---------------------------------------------------------------- web-slip log-ins

// Chooses option index in the next two-option chooser, then runs next (to
// chain the following one before this one closes).
void chooseOption(int index, std::function<void()> next = {})
{
    modal::onNext(
        [index, next](QWidget *w) {
            // Queued before the click below, because the command may open its next chooser before
            // control comes back here.
            if (next)
                next();
            w->findChild<QRadioButton *>(QStringLiteral("RadioItem%1").arg(index))->setChecked(true);
            w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        },
        [](QWidget *w) { return w->objectName() == QLatin1String("SelFrm"); });
}

// Global because a Qt message handler is a plain function pointer and cannot carry a captured
// list.
QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Messages are only collected, not passed on to the handler that was there before.
    g_messages << message;
}

TEST_F(PersonCommandsTest, LogInOfOnePersonAsksBeforeReplacingIt)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("หนึ่ง"));
    execute(u("update TB_SALARY set PID = '3100100012349' where ID = ?"), {id});
    start();
    activate();

    StandInUser user;
    // Nothing was set for this person yet, so no question is asked. The user name is the last six
    // digits of the citizen number: 3100100012349 gives 012349.
    window->MenuItem140Click();
    EXPECT_TRUE(user.boxes.isEmpty());
    EXPECT_EQ(column(id, "USERNAME"), u("012349"));
    const QString password = column(id, "PASSWORD");
    EXPECT_EQ(password.size(), 6);
    for (const QChar c : password)
        EXPECT_TRUE(SlipPasswordDigits().contains(c));

    user.answerYes = false;
    // Now there is something to lose, so the command asks; answering no has to leave the very same
    // password in place.
    window->MenuItem140Click();
    EXPECT_EQ(user.boxes,
              QStringList{u("มีการกำหนด Username และ Password ไว้ก่อนแล้ว ต้องการกำหนดใหม่ใช่หรือไม่ ?")});
    EXPECT_EQ(column(id, "PASSWORD"), password);
}

TEST_F(PersonCommandsTest, LogInsForEveryoneKeepExistingOnesWhenAskedAndNeverReachALog)
{
    // One person with a log-in, one in another unit without, and one with no citizen number to
    // make a user name from.
    const std::int64_t had = addPerson(u("01"), u("01"), u("01"), 1, u("มีแล้ว"));
    const std::int64_t fresh = addPerson(u("02"), u("01"), u("02"), 1, u("ยังไม่มี"));
    const std::int64_t noPid = addPerson(u("01"), u("01"), u("01"), 2, u("ไม่มีเลข"));
    execute(u("update TB_SALARY set PID = '3100100012349', USERNAME = 'old', PASSWORD = 'kept12' where ID = ?"),
            {had});
    execute(u("update TB_SALARY set PID = '1100200030008' where ID = ?"), {fresh});
    start();
    activate();

    g_messages.clear();
    // From here to the restoring call the checks are all EXPECT, which carry on after a failure,
    // so the handler is put back even when one fails.
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    StandInUser user;
    // Only those without one, mixed characters.
    chooseOption(1, [] { chooseOption(1); });
    // The first chooser decides who gets a log-in, the second which characters the password is
    // made of.
    window->MenuItem141Click();
    EXPECT_EQ(user.boxes, (QStringList{u("โปรแกรมจะใช้ 6 หลักท้ายเลขประชาชนเป็น Username และสุ่ม Password 6 หลักให้ทุกคน "
                                         "ยืนยันจะตั้งรหัสหรือไม่ ?"),
                                       u("สร้าง Username และ Password เสร็จแล้ว")}));
    EXPECT_EQ(column(had, "PASSWORD"), u("kept12"));
    EXPECT_EQ(column(fresh, "USERNAME"), u("030008"));
    // Kept now, because the second run replaces it and it must not appear in a message either.
    const QString made = column(fresh, "PASSWORD");
    EXPECT_EQ(made.size(), 6);
    // Without a citizen number no log-in is made, and the run still reports success.
    EXPECT_TRUE(column(noPid, "PASSWORD").isEmpty());

    // New ones for everyone, digits only.
    chooseOption(0, [] { chooseOption(0); });
    window->MenuItem141Click();
    EXPECT_NE(column(had, "PASSWORD"), u("kept12"));
    EXPECT_EQ(column(had, "USERNAME"), u("012349"));
    qInstallMessageHandler(before);
    // Covers the password of the first run as well as both of the second, against the logged
    // messages and the texts of the boxes. An empty password would count as contained in any line,
    // so a missing one fails here too.
    for (const QString &secret : {made, column(had, "PASSWORD"), column(fresh, "PASSWORD")}) {
        for (const QString &line : g_messages + user.boxes)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }

    // A cancelled choice changes nothing.
    const QString now = column(had, "PASSWORD");
    // Presses the cancelling button of the first chooser; no second one is queued, as the command
    // has to stop there.
    modal::onNext(
        [](QWidget *w) { w->findChild<QAbstractButton *>(QStringLiteral("BitBtn2"))->click(); },
        [](QWidget *w) { return w->objectName() == QLatin1String("SelFrm"); });
    window->MenuItem141Click();
    EXPECT_EQ(column(had, "PASSWORD"), now);

    // Clearing reaches persons outside the scope shown.
    user.boxes.clear();
    window->MenuItem144Click();
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะยกเลิกรหัสให้กับทุกคนใช่หรือไม่ ?"), u("ยกเลิกให้กับทุกคนเสร็จแล้ว")}));
    // Counts over the whole table, so the person in the other unit is included. A column that is
    // null does not satisfy either comparison and counts as cleared.
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where USERNAME <> '' or PASSWORD <> ''")), 0);
}

} // namespace
