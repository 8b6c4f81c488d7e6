// The search, move and order windows, run offscreen from the main window's
// commands and on their own, driven as the officer drives them.

#include "PersonTestSupport.h"
#include "WindowTestSupport.h"
#include "support/KeyTyping.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"

#include "foundation/ModalDriver.h"

#include "foundation/gui/DBGrid.h"
#include "payrecords/gui/FinUnt.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace maintest;
using persontest::PersonCommandsTest;
using namespace windowtest;

namespace {

// Drives the three person windows end to end and checks their results in the window, in the stored
// tables and on the main window. The tests with persons store them first, because start and
// activate then load the list the commands work on. A handler is queued with onWindow before the
// command or Execute that opens the window: that call does not come back until the window closes,
// so the handler has to do the typing and the closing. What it saw goes out through captured
// locals, which are checked once the call has returned.
class PersonWindowsTest : public PersonCommandsTest
{
protected:
    // Gives the person one row in each of three tables, so dependants(id) goes from 0 to 3. A
    // deletion that forgets one of the tables then leaves a sum above zero.
    void addDependants(std::int64_t id)
    {
        execute(u("insert into TB_INSURE (SAL_ID, INSURENO) values (?, 'x')"), {id});
        // PID in TB_REMARK takes the person's ID as text. It is not the citizen ID that TB_SALARY
        // keeps in its own PID column, so the two must not be swapped in a query.
        execute(u("insert into TB_REMARK (PID, COMMENT) values (?, 'note')"), {QString::number(id)});
        execute(u("insert into TB_C1CARD (SAL_ID) values (?)"), {id});
    }
    // Adds up the three counts. None can be negative, so a sum of 0 proves that each table is
    // empty for this person.
    std::int64_t dependants(std::int64_t id)
    {
        return count(u("select count(*) from TB_INSURE where SAL_ID = ?"), {id})
               + count(u("select count(*) from TB_REMARK where PID = ?"), {QString::number(id)})
               + count(u("select count(*) from TB_C1CARD where SAL_ID = ?"), {id});
    }
};

// ---------------------------------------------------------------- search

TEST_F(PersonWindowsTest, SearchSwitchesTheScopeToThePersonChosen)
{
    // These two fill the first scope, so the main window starts on a list without the person
    // searched for and has to change all three boxes to show her.
    addList("01", "01", "01", 2, "ที่นี่");
    const std::int64_t far = addPerson(u("02"), u("01"), u("02"), 1, u("สมหญิง ไกลบ้าน"));
    start();
    activate();
    // Starts at -1, a number no row count can have, so the check below also fails if the handler
    // never ran.
    int rows = -1;
    onWindow("FinFrm", [&rows](QWidget *w) {
        // The text typed next comes from the middle of the name, after the blank. The tests that
        // leave this box alone type a beginning instead.
        child<QCheckBox>(w, "CheckBox2")->click();
        typeInto(child<QLineEdit>(w, "Edit1"), u("ไกล"));
        rows = child<TDBGrid>(w, "DBGrid1")->model()->rowCount();
        click(w, "BitBtn1");
    });
    window->BitBtn5Click();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(window->LComboText(), u("02..แผนสอง"));
    EXPECT_EQ(window->DComboText(), u("02..หน่วยสอง"));
    EXPECT_EQ(window->SComboText(), u("01..ย่อยของสอง"));
    // The right list is not enough: the person chosen must also be its current row, since the
    // other commands act on the current row.
    EXPECT_EQ(persons().field(u("ID")).asInteger(), far);
    // The scratch query is given back.
    EXPECT_FALSE(module->ZQuery.isOpen());

    // Cancelled: the scope stays.
    onWindow("FinFrm", [](QWidget *w) { click(w, "BitBtn2"); });
    window->BitBtn5Click();
    EXPECT_EQ(window->DComboText(), u("02..หน่วยสอง"));
}

TEST_F(PersonWindowsTest, APersonNoScopeListsCanBeDeletedFromTheSearchWithItsRows)
{
    addList("01", "01", "01", 1, "ปกติ");
    // The office has no unit 07, so the search can find this person but no choice in the main
    // window's boxes can show him.
    const std::int64_t lost = addPerson(u("07"), u("08"), u("09"), 1, u("หลงทาง"));
    addDependants(lost);
    start();
    activate();
    onWindow("FinFrm", [](QWidget *w) {
        typeInto(child<QLineEdit>(w, "Edit1"), u("หลง"));
        click(w, "BitBtn1");
    });
    StandInUser user;
    window->BitBtn5Click();
    // Order counts here: the question, quoting unit, sub-unit and plan as 07-08-09, comes first,
    // and the report only after the deletion.
    EXPECT_EQ(user.boxes, (QStringList{u("ค้นหาข้อมูลไม่พบ [07-08-09]  อาจเป็นข้อมูลขยะในระบบโปรดตรวจสอบหรือ\n"
                                         "ลบข้อมูลนี้ออกจากระบบ  ต้องการจะลบข้อมูลใช่หรือไม่ ?"),
                                       u("ลบข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where ID = ?"), {lost}), 0);
    EXPECT_EQ(dependants(lost), 0);
    // The one person left is the ordinary one, so the deletion was limited to the lost person's
    // ID.
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 1);
}

TEST_F(PersonWindowsTest, SearchWindowReturnsFalseUnlessChosenAndGivesTheQueryBack)
{
    const std::vector<std::int64_t> ids = addList("01", "02", "01", 3, "ค้น");
    start();
    activate();
    // Both ways of leaving without a choice must give the same result, so each gets a window of
    // its own and the same checks.
    for (const char *how : {"BitBtn2", "close box"}) {
        TFinFrm finFrm(window.get());
        onWindow("FinFrm", [how](QWidget *w) {
            if (QLatin1String(how) == QLatin1String("close box"))
                w->close();
            else
                click(w, how);
        });
        QString d, s, l;
        std::int64_t id = -1;
        // A false result does not mean untouched arguments: Execute fills all four even when
        // nothing was chosen. A caller has to test the result before using them.
        EXPECT_FALSE(finFrm.Execute(d, s, l, id)) << how;
        // The row current in the list, even so: the first by name.
        EXPECT_EQ(id, ids[0]) << how;
        // Unit 01, sub-unit 02 and plan 01, joined in the order of the arguments.
        EXPECT_EQ(d + s + l, u("010201")) << how;
        EXPECT_FALSE(finFrm.Chosen());
        EXPECT_FALSE(module->ZQuery.isOpen());
    }

    // Chosen from the row's menu.
    TFinFrm finFrm(window.get());
    // Grid rows count from 0, so row 1 is the second person. The double click does not choose by
    // itself: it leads to a menu whose texts carry the current row's name, with choosing at index
    // 0 and deleting at index 1.
    onWindow("FinFrm", [](QWidget *w) {
        auto *grid = child<TDBGrid>(w, "DBGrid1");
        grid->selectRow(1);
        static_cast<TFinFrm *>(w)->DBGrid1DblClick();
        QMenu *menu = static_cast<TFinFrm *>(w)->XPop();
        EXPECT_EQ(menu->actions().value(0)->text(), u("เลือก \"ค้น2\""));
        EXPECT_EQ(menu->actions().value(1)->text(), u("ลบ \"ค้น2\""));
        // The menu is hidden before its action is triggered, as the action ends the search and the
        // menu should not be left open over a closing window.
        menu->hide();
        menu->actions().value(0)->trigger();
    });
    QString d, s, l;
    std::int64_t id = 0;
    EXPECT_TRUE(finFrm.Execute(d, s, l, id));
    // The cancelled runs gave ids[0], so ids[1] shows that the row selected in the grid decides
    // and not the first row.
    EXPECT_EQ(id, ids[1]);
}

TEST_F(PersonWindowsTest, KindsAndTheSubUnitBoxOfTheSearch)
{
    addPerson(u("01"), u("01"), u("01"), 1, u("ก"));
    // Has no where clause and relies on running while the first person is the only one stored.
    // Moved below the next insert, it would mark both and the one-row checks further down would
    // fail.
    execute(u("update TB_SALARY set PID = '3100100012349', BACKTAX = 1"));
    addPerson(u("01"), u("02"), u("01"), 1, u("ข"));
    start();
    activate();
    TFinFrm finFrm(window.get());
    // With no text typed both persons are listed. The sub-unit column shows a placeholder until
    // its box is ticked, then row 1 shows the name of sub-unit 02.
    onWindow("FinFrm", [this](QWidget *w) {
        auto *edit = child<QLineEdit>(w, "Edit1");
        auto *grid = child<TDBGrid>(w, "DBGrid1");
        QAbstractItemModel *rows = grid->model();
        EXPECT_EQ(rows->rowCount(), 2);
        EXPECT_EQ(rows->index(0, 3).data().toString(), u("- ไม่แสดงหน่วยย่อย -"));
        // The sub-unit names, remembered for the next search.
        child<QCheckBox>(w, "CheckBox1")->click();
        EXPECT_EQ(rows->index(1, 3).data().toString(), u("ย่อยสอง"));
        // The tick goes to two places, the global the running program reads and the stored
        // configuration. The default passed to ReadBool is false, so true can only come from the
        // store.
        EXPECT_TRUE(CfgSchool);
        EXPECT_TRUE(module->Config().ReadBool(u("System"), u("School"), false));
        // By citizen ID from "31": the first only; a new kind empties the text.
        child<QRadioButton>(w, "FRadio1")->click();
        typeInto(edit, u("31"));
        EXPECT_EQ(rows->rowCount(), 1);
        EXPECT_EQ(rows->index(0, 0).data().toString(), u("3100100012349"));
        // Changing the kind empties the text, or the 31 typed for the citizen ID would go on
        // filtering. With no text this kind still leaves one row, the person given BACKTAX = 1
        // above.
        child<QRadioButton>(w, "FRadio3")->click();
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(rows->rowCount(), 1);
        EXPECT_EQ(rows->index(0, 2).data().toString(), u("ก"));
        click(w, "BitBtn2");
    });
    QString d, s, l;
    std::int64_t id = 0;
    finFrm.Execute(d, s, l, id);
    // After Execute has returned the window object still exists, but its grid must be empty, in
    // step with the query being given back.
    EXPECT_EQ(finFrm.findChild<TDBGrid *>(u("DBGrid1"))->model()->rowCount(), 0);
}

// The citizen ID searched for as the card prints it, in Thai digits and with
// blanks between its groups, finds the person, whom the main window then
// shows; the search window is driven by the officer's keys and clicks.
TEST_F(PersonWindowsTest, ACitizenIdTypedAsTheCardPrintsItFindsThePerson)
{
    addList("01", "01", "01", 2, "ที่นี่");
    // Only this person is given a citizen ID here, so a match on the number cannot come from the
    // two in the first scope.
    const std::int64_t far = addPerson(u("02"), u("01"), u("02"), 1, u("สมหญิง ไกลบ้าน"));
    execute(u("update TB_SALARY set PID = '3100110000061' where ID = ?"), {far});
    start();
    activate();
    window->show();
    QStringList listed;
    onWindow("FinFrm", [&listed](QWidget *w) {
        QTest::mouseClick(child<QRadioButton>(w, "FRadio1"), Qt::LeftButton);
        auto *edit = child<QLineEdit>(w, "Edit1");
        QAbstractItemModel *rows = child<TDBGrid>(w, "DBGrid1")->model();
        // Joins the names in column 2 with commas. A result equal to one bare name therefore also
        // proves that exactly one row was listed.
        const auto names = [rows] {
            QStringList out;
            for (int r = 0; r < rows->rowCount(); ++r)
                out << rows->index(r, 2).data().toString();
            return out.join(u(","));
        };
        // The groups 3, 1001, 10000, 06 and 1 make 3100110000061 once the blanks are dropped.
        // QTest::keyClicks sends Latin-1 characters, so Thai digits go through typeKeys and only
        // the Western ones below use keyClicks.
        testsupport::typeKeys(edit, u("๓ ๑๐๐๑ ๑๐๐๐๐ ๐๖ ๑"));
        listed << names();
        edit->clear();
        QTest::keyClicks(edit, u("3  1001 10000 06 1"));
        listed << names();
        // The digits are 310011, the first six of 3100110000061, so a beginning in Thai digits is
        // enough to find the person.
        testsupport::typeKeys(edit, u("๓๑๐๐๑๑"));
        listed << names();
        QTest::mouseClick(child<QAbstractButton>(w, "BitBtn1"), Qt::LeftButton);
    });
    window->BitBtn5Click();
    EXPECT_EQ(listed, (QStringList{u("สมหญิง ไกลบ้าน"), u("สมหญิง ไกลบ้าน"), u("สมหญิง ไกลบ้าน")}));
    EXPECT_EQ(persons().field(u("ID")).asInteger(), far);
}

TEST_F(PersonWindowsTest, DeletingFromTheSearchTakesTheRowsAlongAndRenumbers)
{
    const std::vector<std::int64_t> ids = addList("01", "01", "01", 3, "ลบ");
    addDependants(ids[1]);
    start();
    activate();
    TFinFrm finFrm(window.get());
    QString question;
    onWindow("FinFrm", [&question](QWidget *w) {
        auto *search = static_cast<TFinFrm *>(w);
        child<TDBGrid>(w, "DBGrid1")->selectRow(1);
        search->DBGrid1DblClick();
        search->XPop()->hide();
        // The answer is queued before the trigger, since the question box opens inside trigger and
        // would otherwise find nobody to answer it.
        modal::answerBox(&question, QMessageBox::Yes);
        search->XPop()->actions().value(1)->trigger();
        // The search stays open after a deletion and its list goes from 3 rows to 2 at once.
        // Leaving by cancel afterwards does not bring the person back.
        EXPECT_EQ(child<TDBGrid>(w, "DBGrid1")->model()->rowCount(), 2);
        click(w, "BitBtn2");
    });
    QString d, s, l;
    std::int64_t id = 0;
    finFrm.Execute(d, s, l, id);
    EXPECT_EQ(question, u("ลบ \"ลบ2\" ใช่หรือไม่ ?"));
    EXPECT_EQ(dependants(ids[1]), 0);
    // The third person moves up from number 3 to 2, so the stored numbers stay without a gap.
    EXPECT_EQ(storedList("01", "01", "01"), u("ลบ1=1 ลบ3=2"));
}

// ---------------------------------------------------------------- move

TEST_F(PersonWindowsTest, MoveShowsTheDestinationOnThePersonWhenAsked)
{
    const std::vector<std::int64_t> here = addList("01", "01", "01", 3, "ต้นทาง");
    addList("02", "01", "02", 2, "ปลายทาง");
    execute(u("update TB_SALARY set PID = '3100000000002' where ID = ?"), {here[1]});
    start();
    activate();
    // The move takes the current row of the main list. If the row is not found the test stops, as
    // it would otherwise move somebody else.
    ASSERT_TRUE(persons().locate(u("ID"), here[1]));

    QStringList labels;
    onWindow("MovFrm", [&labels](QWidget *w) {
        for (const char *name : {"DBText2", "Label8", "Label9", "Label10"})
            labels << child<QLabel>(w, name)->text();
        EXPECT_EQ(child<QLineEdit>(w, "Edit1")->text(), u("1"));
        EXPECT_TRUE(child<QCheckBox>(w, "CheckBox3")->isChecked());
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // The signal is sent by hand so that the sub-unit box follows the new unit, which the next
        // check confirms.
        auto *units = child<QComboBox>(w, "DCombo");
        units->setCurrentIndex(1);
        emit units->activated(1);
        EXPECT_EQ(child<QComboBox>(w, "SCombo")->currentText(), u("01..ย่อยของสอง"));
        child<QComboBox>(w, "LCombo")->setCurrentIndex(1);
        typeInto(child<QLineEdit>(w, "Edit1"), u("2"));
        click(w, "BitBtn1");
    });
    StandInUser user;
    window->BitBtn3Click();
    EXPECT_EQ(labels, (QStringList{u("นายต้นทาง2"), u("01..หน่วยหนึ่ง"), u("01..ย่อยหนึ่ง"), u("01..แผนหนึ่ง")}));
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะย้าย เลขประชาชน 3100000000002 ต้นทาง2\nไปยังสังกัดใหม่ ใช่หรือไม่ ?"), u("ย้ายสำเร็จแล้ว")}));
    // Place 2 means before the person who held it: he goes from 2 to 3, and in the list left
    // behind number 3 becomes 2.
    EXPECT_EQ(storedList("02", "01", "02"), u("ปลายทาง1=1 ต้นทาง2=2 ปลายทาง2=3"));
    EXPECT_EQ(storedList("01", "01", "01"), u("ต้นทาง1=1 ต้นทาง3=2"));
    EXPECT_EQ(window->DComboText(), u("02..หน่วยสอง"));
    EXPECT_EQ(window->LComboText(), u("02..แผนสอง"));
    EXPECT_EQ(persons().field(u("ID")).asInteger(), here[1]);
    EXPECT_TRUE(module->Config().ReadBool(u("System"), u("DispSwap"), false));
}

TEST_F(PersonWindowsTest, MoveToTheEndKeepsTheMainWindowWhereItWas)
{
    const std::vector<std::int64_t> here = addList("01", "01", "01", 2, "อยู่");
    addList("01", "02", "01", 2, "เดิม");
    start();
    activate();
    // Ticking the box for the end puts 9999 in the position and locks it. That number is only a
    // request: the person is stored as 3, right after the two already there.
    onWindow("MovFrm", [](QWidget *w) {
        child<QCheckBox>(w, "CheckBox3")->setChecked(false);
        child<QComboBox>(w, "SCombo")->setCurrentIndex(1);
        child<QCheckBox>(w, "CheckBox1")->click();
        EXPECT_EQ(child<QLineEdit>(w, "Edit1")->text(), u("9999"));
        EXPECT_FALSE(child<QLineEdit>(w, "Edit1")->isEnabled());
        click(w, "BitBtn1");
    });
    StandInUser user;
    window->BitBtn3Click();
    EXPECT_EQ(storedList("01", "02", "01"), u("เดิม1=1 เดิม2=2 อยู่1=3"));
    EXPECT_EQ(window->SComboText(), u("01..ย่อยหนึ่ง"));
    EXPECT_EQ(listed(), u("อยู่2"));
    // The default is true here and false in the test before, so each result has to come from the
    // stored setting.
    EXPECT_FALSE(module->Config().ReadBool(u("System"), u("DispSwap"), true));

    // The next move starts from the stored choice; cancelling moves nobody.
    bool showDestination = true;
    onWindow("MovFrm", [&showDestination](QWidget *w) {
        showDestination = child<QCheckBox>(w, "CheckBox3")->isChecked();
        click(w, "BitBtn2");
    });
    window->BitBtn3Click();
    EXPECT_FALSE(showDestination);
    EXPECT_EQ(listed(), u("อยู่2"));
}

TEST_F(PersonWindowsTest, MoveAndOrderNeedAPerson)
{
    start();
    activate();
    // Stops the test if a person is there, because the commands below would then open a window
    // that no handler closes.
    ASSERT_TRUE(persons().isEmpty());
    // No window may come up: a dialog would wait here for nobody.
    window->BitBtn3Click();
    window->BitBtn4Click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------- order

TEST_F(PersonWindowsTest, OrderMovesThePersonWithinTheList)
{
    const std::vector<std::int64_t> ids = addList("01", "01", "01", 6, "ลำดับ");
    execute(u("update TB_SALARY set PID = '3100000000002' where ID = ?"), {ids[1]});
    start();
    activate();
    ASSERT_TRUE(persons().locate(u("ID"), ids[1]));
    QStringList shown;
    onWindow("DowFrm", [&shown](QWidget *w) {
        for (const char *name : {"Label5", "Label6", "Label7"})
            shown << child<QLabel>(w, name)->text();
        auto *target = child<QLineEdit>(w, "Edit1");
        // The box starts with the person's present number, 2, which is also the number quoted in
        // the confirmation.
        shown << target->text();
        typeInto(target, u("5"));
        click(w, "BitBtn1");
    });
    StandInUser user;
    window->BitBtn4Click();
    EXPECT_EQ(shown, (QStringList{u("นายลำดับ2"), u("01..หน่วยหนึ่ง"), u("01..ย่อยหนึ่ง"), u("2")}));
    EXPECT_EQ(user.boxes,
              (QStringList{u("ยืนยันจะเลื่อนลำดับ เลขประชาชน 3100000000002 ลำดับ2\nจาก 2 ไปลำดับ 5\n ใช่หรือไม่ ?"), u("เลื่อนลำดับเสร็จแล้ว")}));
    // Going from 2 to 5 moves the persons at 3, 4 and 5 down by one number each. The first and the
    // sixth keep theirs.
    EXPECT_EQ(storedList("01", "01", "01"), u("ลำดับ1=1 ลำดับ3=2 ลำดับ4=3 ลำดับ5=4 ลำดับ2=5 ลำดับ6=6"));
    EXPECT_EQ(persons().field(u("ID")).asInteger(), ids[1]);
    EXPECT_EQ(listed(), u("ลำดับ1 ลำดับ3 ลำดับ4 ลำดับ5 ลำดับ2 ลำดับ6"));

    // And back up: from 5 to 2, before the former second.
    onWindow("DowFrm", [](QWidget *w) {
        typeInto(child<QLineEdit>(w, "Edit1"), u("2"));
        click(w, "BitBtn1");
    });
    // Works without another locate because the first move left the same person current, now at 5.
    window->BitBtn4Click();
    EXPECT_EQ(storedList("01", "01", "01"), u("ลำดับ1=1 ลำดับ2=2 ลำดับ3=3 ลำดับ4=4 ลำดับ5=5 ลำดับ6=6"));
}

// The values every typed box is tried with: the position is read as the
// imports read an amount; a refused one names the box and moves nobody, an
// accepted one beyond the list's end puts the person last.
TEST_F(PersonWindowsTest, OrderReadsTheTableOfTypedValuesAsTheImportsDo)
{
    const std::vector<std::int64_t> ids = addList("01", "01", "01", 3, "ลำดับ");
    start();
    activate();
    StandInUser user;
    // ITEMNUM is a NUMERIC(15,2); the half step of the move must still fit.
    const Currency limit = Currency::fromRaw(99999999999994900);
    // Read with four decimals, the raw limit is 9,999,999,999,999.49. Half a step more gives
    // 9,999,999,999,999.99, the largest number of fifteen digits with two decimals.
    for (const typedamounts::Case &c : typedamounts::Cases(limit, AmountKind::Position)) {
        SCOPED_TRACE(c.typed.toStdString());
        // Accepted moves are not undone between the cases, so the person is found again by ID and
        // the table is dumped afresh each time.
        ASSERT_TRUE(persons().locate(u("ID"), ids[0]));
        const QString before = testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")});
        user.boxes.clear();
        // An accepted value closes the window, a refused one leaves it open for correction. The
        // handler must then cancel it, or the command below would not return.
        onWindow("DowFrm", [&c](QWidget *w) {
            child<QLineEdit>(w, "Edit1")->setText(c.typed);
            click(w, "BitBtn1");
            EXPECT_EQ(w->isVisible(), !c.stored.has_value());
            if (w->isVisible())
                click(w, "BitBtn2");
        });
        window->BitBtn4Click();
        if (c.stored) {
            // However large the accepted number, the list is renumbered without gaps, so the last
            // of three persons is stored as 3.
            EXPECT_TRUE(storedList("01", "01", "01").endsWith(u("ลำดับ1=3"))) << storedList("01", "01", "01").toStdString();
            continue;
        }
        // The window shows whom it moves; the refusal names that person as
        // every window names him (no citizen ID here: the name alone), and
        // comes before any question, which would quote what cannot be read.
        EXPECT_EQ(user.boxes, QStringList{u("ลำดับ1 ช่อง \"เลื่อนไปลำดับ\" ") + c.problem
                                          + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")});
        EXPECT_EQ(testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")}), before);
    }
}

} // namespace
