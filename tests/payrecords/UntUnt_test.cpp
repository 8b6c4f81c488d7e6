// The master register window opened from the main window's command: tabs,
// adding and deleting rows, files in and out, and the comparison table.

#include "RegisterTestSupport.h"
#include "SettingsTestSupport.h"

#include "foundation/ThaiText.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/SelUnt.h"
#include "payrecords/gui/GroupedHeader.h"
#include "payrecords/gui/PickListDelegate.h"
#include "payrecords/gui/UntUnt.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace settingstest;
using registertest::fixture;
using registertest::readFile;
using registertest::writeFile;

namespace {

// What the chooser showed.
struct Chooser
{
    QString caption;
    QStringList options;
    // -2 stays when no chooser was read, -1 means neither option was checked, and 0 or 1 is the
    // option checked when the window appeared.
    int checked = -2;
};

// Answers the next chooser with option index (-1: cancel).
void choose(int index, Chooser *seen = nullptr)
{
    // The handler must be armed before the command that opens the chooser. It keeps seen as a
    // plain pointer, so the caller's Chooser has to live until that command has returned.
    onWindow<TSelFrm>([index, seen](TSelFrm *sel) {
        auto *first = sel->findChild<QRadioButton *>(u("RadioItem0"));
        auto *second = sel->findChild<QRadioButton *>(u("RadioItem1"));
        // Read before any button is touched, so checked records the window's own default and not
        // the answer given below.
        if (seen) {
            seen->caption = sel->findChild<QGroupBox *>(u("RadioGroup1"))->title();
            seen->options = QStringList{first->text(), second->text()};
            seen->checked = first->isChecked() ? 0 : second->isChecked() ? 1 : -1;
        }
        // Cancelling leaves the options as they were; the details above have been recorded by
        // then, so a cancelled chooser can be inspected too.
        if (index < 0) {
            click(sel, "BitBtn2");
            return;
        }
        (index == 0 ? first : second)->setChecked(true);
        click(sel, "BitBtn1");
    });
}

// Answers the next open dialog with path.
void openFile(const QString &path)
{
    onWindow<QFileDialog>([path](QFileDialog *dialog) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        modal::chooseFile(dialog, path);
    });
}

// The rows the message list shows, their cells joined by "|".
QStringList messageRows(TMesFrm *mes)
{
    QStringList rows;
    for (int r = 0; r < mes->SGrid()->rowCount(); ++r) {
        QStringList cells;
        // QTableWidget::item returns null for a cell that was never set. Such a cell becomes empty
        // text, so each row keeps the same number of separators and can be compared as one string.
        for (int c = 0; c < mes->SGrid()->columnCount(); ++c)
            cells << (mes->SGrid()->item(r, c) ? mes->SGrid()->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Tests here follow one pattern: put rows in with SQL, refresh the dataset concerned, drive the
// window inside withRegisters, then compare grids, boxes and tables. column() gives what the grid
// displays, such as "15,800.5", while texts() gives what the table holds, such as "15800.50", so
// the two are not interchangeable in an expectation.
class RegisterWindowTest : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        CfgConvertUTF8 = true;
    }

    // Runs action on the register window opened by the main window's command;
    // the window is closed with "ยกเลิก" afterwards unless action closed it.
    void withRegisters(std::function<void(TUntFrm *)> action)
    {
        // The handler is armed before MenuItem2Click, which opens the window the action works on.
        // Callers check the tables right after this function and let the action capture their
        // locals by reference, so both rely on the window being finished with when the call
        // returns. A failed ASSERT inside an action leaves that action alone, and the window is
        // still closed here.
        onWindow<TUntFrm>([action](TUntFrm *unt) {
            action(unt);
            if (unt->isVisible())
                click(unt, "BitBtn3");
        });
        window->MenuItem2Click();
    }

    static void showTab(TUntFrm *unt, int tab)
    {
        unt->findChild<QTabWidget *>(u("Page"))->setCurrentIndex(tab);
    }

    // Types text into a cell of the tab's grid as the grid's editor would.
    static void type(TUntFrm *unt, int tab, int row, int column, const QString &text)
    {
        // A view opens an editor only on an item flagged as editable, so the flag is checked
        // before setData. Rows and columns count from 0. A failed ASSERT returns from this helper
        // and not from the test that called it.
        DatasetTableModel *model = unt->Grid(tab)->Model();
        ASSERT_TRUE(model->flags(model->index(row, column)) & Qt::ItemIsEditable);
        ASSERT_TRUE(model->setData(model->index(row, column), text));
    }

    // data() without a role gives the display text, so amounts come with the grid's own formatting
    // and order.
    static QStringList column(TUntFrm *unt, int tab, int c)
    {
        QStringList cells;
        QAbstractItemModel *model = unt->Grid(tab)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            cells << model->index(r, c).data().toString();
        return cells;
    }

    std::int64_t count(const QString &sql, const db::Params &params = {})
    {
        return db::valueToInteger(conn().scalar(sql, params));
    }

    QStringList texts(const QString &sql)
    {
        QStringList list;
        for (const auto &row : conn().fetchAll(sql)) {
            QStringList cells;
            // Amounts are written with two decimals and an empty value as empty text: a row of
            // 15050 and nothing becomes "15050.00|".
            for (const auto &cell : row)
                cells << db::valueToString(cell, 2);
            list << cells.join(QLatin1Char('|'));
        }
        return list;
    }
};

TEST_F(RegisterWindowTest, TabsShowTheirGridsAndButtons)
{
    execute(u("insert into TB_PATHRATE (RCODE, NAME) values ('001', 'ครูผู้ช่วย')"));
    execute(u("insert into TB_PATHRATE (RCODE, NAME) values ('002', 'คศ.1')"));
    // The rows went in by SQL, past the dataset, so it is read again before the window shows it.
    // The other tests refresh for the same reason.
    module->PatTbl.refresh();
    withRegisters([](TUntFrm *unt) {
        EXPECT_EQ(unt->windowTitle(), u("เตรียมทะเบียนข้อมูล . . ."));
        auto *page = unt->findChild<QTabWidget *>(u("Page"));
        EXPECT_EQ(page->currentIndex(), 0);
        const QStringList tabs{u("หน่วย"), u("หน่วยย่อย"), u("แผนงาน"), u("ค่ากลางเลื่อนขั้น"), u("ตำแหน่ง"),
                               u("บัญชีเงินเดือน")};
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ(page->tabText(t), tabs[t]);
        auto button = [unt](const char *name) { return unt->findChild<QWidget *>(QLatin1String(name)); };
        // Indexed by tab: BitBtn4 belongs to the last three tabs (3, 4 and 5), BitBtn5 to tab 5
        // alone.
        const bool readShown[] = {false, false, false, true, true, true};
        // The tabs are visited out of order so that the buttons have to be hidden as well as
        // shown: going from 3 to 0 hides BitBtn4, and going from 5 to 1 hides both.
        for (int t : {3, 0, 5, 1, 4, 2}) {
            page->setCurrentIndex(t);
            EXPECT_EQ(button("BitBtn4")->isVisibleTo(unt), readShown[t]) << t;
            EXPECT_EQ(button("BitBtn5")->isVisibleTo(unt), t == 5) << t;
        }
        // The grouped headings of bands and of the salary table.
        auto *bands = qobject_cast<GroupedHeader *>(unt->Grid(3)->horizontalHeader());
        // A header of another class makes the cast null, and the ASSERT stops the action before
        // the pointer is used.
        ASSERT_NE(bands, nullptr);
        // The argument is a column number. Column 1 stands under no group, which is reported as an
        // empty title and not as an error.
        EXPECT_EQ(bands->groupTitle(2), u("ขั้นต่ำ"));
        EXPECT_EQ(bands->groupTitle(7), u("ขั้นสูง"));
        EXPECT_EQ(bands->groupTitle(1), QString());
        auto *rates = qobject_cast<GroupedHeader *>(unt->Grid(5)->horizontalHeader());
        ASSERT_NE(rates, nullptr);
        EXPECT_EQ(rates->groupTitle(1), u("บัญชีเงินเดือนปัจจุบัน"));
        EXPECT_EQ(rates->groupTitle(3), u("ใช้ในกรณีเทียบบัญชี"));
        // A position picks its band from "code..name".
        page->setCurrentIndex(4);
        EXPECT_EQ(unt->BandPickList()->items(), (QStringList{u("001..ครูผู้ช่วย"), u("002..คศ.1")}));
        EXPECT_EQ(unt->Grid(4)->itemDelegateForColumn(2), unt->BandPickList());
        // The grids of bands, positions and rates write files.
        EXPECT_EQ(unt->GridMenu()->actions().value(0)->text(), u("สร้างไฟล์อัพข้อมูล"));
        EXPECT_EQ(unt->ComparisonMenu()->actions().value(0)->objectName(), u("MenuItem2"));
        EXPECT_EQ(unt->ComparisonMenu()->actions().value(1)->text(), u("ย้ายบัญชีเทียบไปบัญชีปัจจุบัน"));
    });
    // Opened again: back on the first tab.
    withRegisters([](TUntFrm *unt) { EXPECT_EQ(unt->findChild<QTabWidget *>(u("Page"))->currentIndex(), 0); });
}

TEST_F(RegisterWindowTest, ANewSubUnitTakesTheChosenUnitAndClosingStoresIt)
{
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')"));
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')"));
    // Both sub-units carry SCODE 01, so the unit code is what tells them apart, and a filter on
    // the wrong column would show in the lists below.
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ย่อยของหนึ่ง')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'ย่อยของสอง')"));
    module->DisTbl.refresh();
    module->SchTbl.refresh();
    withRegisters([this](TUntFrm *unt) {
        showTab(unt, 1);
        auto *units = unt->findChild<QComboBox *>(u("UCombo"));
        ASSERT_EQ(units->count(), 2);
        EXPECT_EQ(units->currentText(), u("01..หน่วยหนึ่ง"));
        EXPECT_EQ(column(unt, 1, 1), QStringList{u("ย่อยของหนึ่ง")});
        units->setCurrentIndex(1);
        // The handler is called directly, so the check does not depend on setCurrentIndex reaching
        // it by a signal.
        unt->UComboChange();
        EXPECT_EQ(ScopeDCode, u("02"));
        EXPECT_EQ(column(unt, 1, 1), QStringList{u("ย่อยของสอง")});

        click(unt, "BitBtn1");
        ASSERT_EQ(unt->Grid(1)->model()->rowCount(), 2) << "the new row shows at once";
        // Row 1 is the new one, because the filter leaves a single stored sub-unit of unit 02 at
        // row 0. The unit code is not typed: it has to come from the chosen unit. The "2" typed
        // here is stored as "02", which gives the row 02, 02 in the table.
        type(unt, 1, 1, 0, u("2"));
        type(unt, 1, 1, 1, u("ย่อยใหม่"));
        // A unit added and typed into, left unstored until the window closes.
        showTab(unt, 0);
        click(unt, "BitBtn1");
        // Two units are stored, so the added one is row 2; its "3" is stored as "03".
        type(unt, 0, 2, 0, u("3"));
        type(unt, 0, 2, 1, u("หน่วยสาม"));
        // Esc closes through the same path as "ยกเลิก".
        unt->reject();
    });
    EXPECT_EQ(texts(u("select DCODE, SCODE, NAME from TB_SCHOOL order by DCODE, SCODE")),
              (QStringList{u("01|01|ย่อยของหนึ่ง"), u("02|01|ย่อยของสอง"), u("02|02|ย่อยใหม่")}));
    EXPECT_EQ(count(u("select count(*) from TB_DISTRICT where DCODE = '03' and NAME = 'หน่วยสาม'")), 1);
    EXPECT_FALSE(module->SchTbl.isFiltered()) << "the sub-unit filter goes with the window";
    // The main window's unit list was read again.
    EXPECT_EQ(window->findChild<QComboBox *>(u("DCombo"))->count(), 4);
}

TEST_F(RegisterWindowTest, AUnitIsStoredAsTheOfficerMovesOnSoItsSubUnitsCanBeAdded)
{
    withRegisters([this](TUntFrm *unt) {
        click(unt, "BitBtn1");
        type(unt, 0, 0, 0, u("5"));
        type(unt, 0, 0, 1, u("หน่วยห้า"));
        showTab(unt, 1);
        // Nothing but the tab change came between typing and this query, so the change itself must
        // have stored the row. The code typed as "5" is padded to "05".
        EXPECT_EQ(texts(u("select DCODE, NAME from TB_DISTRICT")), QStringList{u("05|หน่วยห้า")})
            << "stored as the tab changed";
        auto *units = unt->findChild<QComboBox *>(u("UCombo"));
        // The unit list of this tab must be filled after the unit is stored. In the other order it
        // would be empty, and the sub-unit added next would have no unit to take.
        ASSERT_EQ(units->count(), 1);
        EXPECT_EQ(units->currentText(), u("05..หน่วยห้า"));

        click(unt, "BitBtn1");
        type(unt, 1, 0, 0, u("1"));
        type(unt, 1, 0, 1, u("ย่อยหนึ่ง"));
        // Leaving for the third tab stores the sub-unit in the same way as leaving the first
        // stored the unit.
        showTab(unt, 2);
        EXPECT_EQ(texts(u("select DCODE, SCODE, NAME from TB_SCHOOL")), QStringList{u("05|01|ย่อยหนึ่ง")});
        // Back on the sub-units, the new one is listed under its unit.
        showTab(unt, 1);
        EXPECT_EQ(column(unt, 1, 1), QStringList{u("ย่อยหนึ่ง")});
    });
}

// Each way of moving on from a row: the row typed is stored first, and a row
// the engine refuses stays as typed, in edit, with the refusal told in Thai
// over its own tab, naming the cell and what its column holds; the tab stays
// and the command does not run.
TEST_F(RegisterWindowTest, ARowIsStoredBeforeEveryCommandAndARefusedOneStaysInFront)
{
    // One stored band puts the row under test at index 1, which the refusal calls row 2.
    execute(u("insert into TB_PATHRATE (RCODE, NAME) values ('001', 'ครูผู้ช่วย')"));
    module->PatTbl.refresh();
    struct Step
    {
        const char *what;
        std::function<void(TUntFrm *)> run;
        // What the command shows once the row is stored; it is cancelled.
        std::function<void()> expect;
    };
    // Arms the rejection of a file dialog that has yet to open, so reading and writing stop there
    // and leave the stored row as the one thing to check.
    const auto cancelNextFileDialog = [] {
        onWindow<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    };
    // Each step is run twice on the same row, first while it is refused and then once it is
    // corrected. The delete is answered No, because a confirmed one would remove the row that the
    // last check counts.
    const std::vector<Step> steps{
        {"another tab", [](TUntFrm *unt) { showTab(unt, 4); }, [] {}},
        {"read a file", [](TUntFrm *unt) { click(unt, "BitBtn4"); }, cancelNextFileDialog},
        {"write a file", [](TUntFrm *unt) { unt->GridMenu()->actions().value(0)->trigger(); }, cancelNextFileDialog},
        {"delete", [](TUntFrm *unt) { click(unt, "BitBtn2"); },
         [] { modal::answerBox(nullptr, QMessageBox::No); }},
    };
    // 400 characters against the limit of 150 that the refusal names.
    const QString tooLong = QString(400, QLatin1Char('x'));
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // The round before leaves its corrected band in the table. Removing it makes the new row
        // index 1 again and the count 1, which the expectations below rely on.
        execute(u("delete from TB_PATHRATE where RCODE <> '001'"));
        module->PatTbl.refresh();
        withRegisters([&](TUntFrm *unt) {
            showTab(unt, 3);
            click(unt, "BitBtn1");
            const int row = unt->Grid(3)->model()->rowCount() - 1;
            type(unt, 3, row, 1, tooLong);
            // The refusal names the cell and its limit, over the tab of the row.
            QString refusal;
            // -1 is no tab, so the check fails if no refusal was shown at all.
            int tabWhenTold = -1;
            // Armed before the step runs, because the box appears during it. The tab is noted
            // while the box is up: checking it afterwards alone would miss a window that changed
            // tabs, told the error and then went back. For the refused run step.expect is not
            // called, since the command's own window must not open.
            modal::onNext(
                [&](QWidget *w) {
                    refusal = qobject_cast<QMessageBox *>(w)->text();
                    tabWhenTold = unt->findChild<QTabWidget *>(u("Page"))->currentIndex();
                    qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
                },
                modal::isMessageBox);
            step.run(unt);
            EXPECT_EQ(refusal, u("ข้อมูลในช่อง \"ชื่อค่ากลาง\" แถวที่ 2 ยาวเกิน 150 ตัวอักษร ไม่สามารถบันทึกได้ "
                                 "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
            EXPECT_EQ(tabWhenTold, 3);
            EXPECT_EQ(unt->findChild<QTabWidget *>(u("Page"))->currentIndex(), 3);
            EXPECT_EQ(unt->Grid(3)->currentIndex(), unt->Grid(3)->model()->index(row, 1)) << "the cell to correct";
            // Still in Insert with the long text in the field means that the refusal lost nothing
            // of what was typed. The count of 1 is the band 001 alone.
            EXPECT_EQ(module->PatTbl.state(), db::DatasetState::Insert);
            EXPECT_EQ(module->PatTbl.field(u("NAME")).asString(), tooLong);
            EXPECT_EQ(count(u("select count(*) from TB_PATHRATE")), 1);

            // Corrected, the same step stores the row and goes on.
            type(unt, 3, row, 1, u("คศ.2"));
            // Now the command goes through, so the answer to what it shows has to be waiting
            // before the step is run again.
            step.expect();
            step.run(unt);
            EXPECT_EQ(module->PatTbl.state(), db::DatasetState::Browse);
            EXPECT_EQ(count(u("select count(*) from TB_PATHRATE where NAME = 'คศ.2'")), 1);
        });
    }
}

TEST_F(RegisterWindowTest, APlanUsedByPersonsAsksButEitherAnswerDeletesOnlyThePlan)
{
    execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')"));
    execute(u("insert into TB_PLAN (LCODE, NAME) values ('02', 'งบดำเนินงาน')"));
    addPerson(u("01"), u("01"), u("01"), 1, u("เอ"));
    addPerson(u("01"), u("01"), u("02"), 1, u("บี"));
    module->PlaTbl.refresh();
    // The window works on its current row, the first plan. Answer 1, related data too, therefore
    // meets plan 01, and answer 0 meets plan 02, which is first once 01 has gone. The expected
    // label follows from that order.
    for (const int answer : {1, 0}) {
        Chooser seen;
        QString question;
        withRegisters([&](TUntFrm *unt) {
            showTab(unt, 2);
            // The chooser comes first and the confirming box after it, both within the one click,
            // so both answers are armed beforehand.
            choose(answer, &seen);
            modal::answerBox(&question, QMessageBox::Yes);
            click(unt, "BitBtn2");
        });
        const QString label = answer == 1 ? u("แผน : งบบุคลากร") : u("แผน : งบดำเนินงาน");
        EXPECT_EQ(seen.caption, u("ลบหน่วย/หน่วยย่อย"));
        EXPECT_EQ(seen.options, (QStringList{u("ลบเฉพาะ ") + label, u("ลบข้อมูลที่เกี่ยวข้องด้วย")}));
        // The narrower deletion is the one checked when the chooser appears.
        EXPECT_EQ(seen.checked, 0);
        EXPECT_EQ(question, u("ยืนยันจะลบ\n") + label + u("\nใช่หรือไม่ ?"));
        // The count stays at 2 in both rounds, so even the answer that takes in related data must
        // leave the persons alone when a plan is deleted.
        EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 2) << answer;
    }
    EXPECT_EQ(count(u("select count(*) from TB_PLAN")), 0);
}

TEST_F(RegisterWindowTest, AUnitDeletedWithItsDataLeavesNothingOfIt)
{
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')"));
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ก')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'ข')"));
    const std::int64_t gone = addPerson(u("01"), u("01"), u("01"), 1, u("เอ"));
    const std::int64_t kept = addPerson(u("02"), u("01"), u("01"), 1, u("บี"));
    // Both persons get one card and one remark, so the checks can tell a deletion limited to unit
    // 01 from one that empties the tables. TB_REMARK holds the person's ID as text, hence
    // QString::number; TB_C2CARD takes the number itself.
    for (const std::int64_t id : {gone, kept}) {
        execute(u("insert into TB_C2CARD (SAL_ID) values (?)"), {id});
        execute(u("insert into TB_REMARK (PID, COMMENT) values (?, 'บันทึก')"), {QString::number(id)});
    }
    module->DisTbl.refresh();

    // Cancelled at the chooser: nothing happens.
    withRegisters([](TUntFrm *unt) {
        // No answer is armed for a confirming box, as cancelling the chooser must end the command
        // before one is shown.
        choose(-1);
        click(unt, "BitBtn2");
    });
    EXPECT_EQ(count(u("select count(*) from TB_DISTRICT")), 2);

    withRegisters([](TUntFrm *unt) {
        // Fixes which unit the click below deletes: the dataset has to stand on 01.
        EXPECT_EQ(unt->TabDataset(0).field(u("DCODE")).asString(), u("01"));
        choose(1);
        QString question;
        modal::answerBox(&question, QMessageBox::Yes);
        click(unt, "BitBtn2");
        EXPECT_EQ(column(unt, 0, 0), QStringList{u("02")});
    });
    EXPECT_EQ(count(u("select count(*) from TB_SCHOOL where DCODE = '01'")), 0);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where DCODE = '01'")), 0);
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where SAL_ID = ?"), {gone}), 0);
    EXPECT_EQ(count(u("select count(*) from TB_REMARK where PID = ?"), {QString::number(gone)}), 0);
    // What belongs to unit 02 has to survive: its card here, and its person as the single row left
    // in TB_SALARY.
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where SAL_ID = ?"), {kept}), 1);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 1);
    // The unit that was deleted can no longer be selected in the main window, so its list must
    // have been read again and moved to 02.
    EXPECT_EQ(window->findChild<QComboBox *>(u("DCombo"))->currentText(), u("02..หน่วยสอง"));
}

TEST_F(RegisterWindowTest, AFileIsReadWholeOrNotAtAll)
{
    execute(u("insert into TB_PATHRATE (RCODE, NAME, R1START) values ('009', 'เดิม', 1)"));
    module->PatTbl.refresh();
    const QString bands = folder.file(u("pathpos.txt"));
    const QString positions = folder.file(u("position.txt"));
    const QString broken = folder.file(u("broken.txt"));
    ASSERT_TRUE(writeFile(bands, fixture("pathpos.txt")));
    ASSERT_TRUE(writeFile(positions, fixture("position.txt")));
    ASSERT_TRUE(writeFile(broken, fixture("pathpos.txt") + "x,1,2,3,4,5,six\r\n"));
    const QStringList before = texts(u("select RCODE, NAME from TB_PATHRATE"));

    // Another kind of file and a bad line, each with "delete everything first":
    // a bad line is told with its reason in the message list.
    const struct
    {
        QString file;
        QString message;
        // Empty for the wrong kind of file, which is told in the box alone; no message list is
        // then expected.
        QStringList listed;
    } refused[] = {
        {positions, u("แฟ้มข้อมูลที่เลือกไม่ใช่แฟ้มข้อมูลที่ต้องการ"), {}},
        {broken, u("แฟ้มข้อมูลมีบรรทัดที่ไม่ถูกต้อง 1 บรรทัด ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"),
         {u("4|ช่อง \"ขั้นสูง ค่ากลาง\" \"six\" ไม่ใช่ตัวเลขที่ถูกต้อง")}}};
    for (const auto &r : refused) {
        QString error;
        QStringList listed;
        withRegisters([&, file = r.file](TUntFrm *unt) {
            showTab(unt, 3);
            EXPECT_EQ(unt->ODialog()->windowTitle(), u("เปิดแฟ้มข้อมูล"));
            EXPECT_EQ(unt->ODialog()->defaultSuffix(), u("txt"));
            openFile(file);
            Chooser seen;
            onWindow<TSelFrm>([&seen](TSelFrm *sel) {
                seen.options = QStringList{sel->findChild<QRadioButton *>(u("RadioItem0"))->text(),
                                           sel->findChild<QRadioButton *>(u("RadioItem1"))->text()};
                // Only the first option is examined here: -1 says that clearing the table is not
                // chosen in advance, so the officer has to pick it.
                seen.checked = sel->findChild<QRadioButton *>(u("RadioItem0"))->isChecked() ? 0 : -1;
                sel->findChild<QRadioButton *>(u("RadioItem0"))->setChecked(true);
                click(sel, "BitBtn1");
            });
            modal::answerBox(&error);
            // The box and the message list are both armed before the click, since the whole import
            // runs inside it.
            if (!r.listed.isEmpty())
                onWindow<TMesFrm>([&listed](TMesFrm *mes) {
                    listed = messageRows(mes);
                    mes->close();
                });
            click(unt, "BitBtn4");
            EXPECT_EQ(seen.options,
                      (QStringList{u("ยกเลิกข้อมูลทั้งหมดก่อนนำเข้า"), u("นำข้อมูลเข้าต่อท้ายข้อมูลเดิม")}));
            EXPECT_EQ(seen.checked, -1);
        });
        EXPECT_EQ(error, r.message);
        EXPECT_EQ(listed, r.listed);
        // The option to clear the table first was chosen, yet band 009 must still be there. A
        // refused file may not cost the rows it was meant to replace.
        EXPECT_EQ(texts(u("select RCODE, NAME from TB_PATHRATE")), before) << r.message.toStdString();
    }

    // The band file itself replaces the bands, numbered in file order.
    withRegisters([&](TUntFrm *unt) {
        showTab(unt, 3);
        openFile(bands);
        choose(0);
        click(unt, "BitBtn4");
        // The old band 009 is gone and the new ones start from 001, so the numbering does not go
        // on from the rows replaced.
        EXPECT_EQ(column(unt, 3, 0), (QStringList{u("001"), u("002")}));
        EXPECT_EQ(column(unt, 3, 2), (QStringList{u("15,050.00"), u("15,050.50")}));
    });
    EXPECT_EQ(texts(u("select RCODE, NAME from TB_PATHRATE order by RCODE")),
              (QStringList{u("001|ครูผู้ช่วย"), u("002|คศ.1")}));
}

// A salary table read as the grid reads a rate: Thai digits are the same
// number, a third decimal is told with its line and nothing of the file is
// stored, never 15,000.01.
TEST_F(RegisterWindowTest, ARateFileIsReadAsTheGridReadsARate)
{
    execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('เดิม', 100, '', 0)"));
    module->RatTbl.refresh();
    const QString good = folder.file(u("good.txt"));
    const QString bad = folder.file(u("bad.txt"));
    // The heading is plain ASCII; the lines after it are converted, because they hold Thai letters
    // and digits. The digits ๑๕๐๐๐ are 15000.
    ASSERT_TRUE(writeFile(good, QByteArray("PATHRATE\r\n") + Utf8ToAnsi(QByteArray("คศ.1,๑๕๐๐๐,คศ.2,15800.50\r\n"))));
    ASSERT_TRUE(writeFile(bad, QByteArray("PATHRATE\r\n") + Utf8ToAnsi(QByteArray("คศ.1,๑๕๐๐๐,,0\r\n"))
                                   + Utf8ToAnsi(QByteArray("คศ.1,15000.005,,0\r\nคศ.1,15000.00005,,0\r\n"))));
    const auto readRates = [&](const QString &file, QString *error, QStringList *listed) {
        withRegisters([&](TUntFrm *unt) {
            showTab(unt, 5);
            openFile(file);
            choose(0);
            // Without error no box or list is armed, so listed may be null only together with it.
            if (error) {
                modal::answerBox(error);
                onWindow<TMesFrm>([listed](TMesFrm *mes) {
                    *listed = messageRows(mes);
                    mes->close();
                });
            }
            click(unt, "BitBtn4");
        });
    };
    const QStringList before = texts(u("select PATH1, RATE1, PATH2, RATE2 from TB_RATE order by ID"));
    QString error;
    QStringList listed;
    readRates(bad, &error, &listed);
    EXPECT_EQ(error, u("แฟ้มข้อมูลมีบรรทัดที่ไม่ถูกต้อง 2 บรรทัด ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    EXPECT_EQ(listed, (QStringList{u("3|ช่อง \"อัตรา (บัญชีเงินเดือนปัจจุบัน)\" จำนวนเงิน \"15000.005\" มีทศนิยมเกิน 2 ตำแหน่ง"),
                                   u("4|ช่อง \"อัตรา (บัญชีเงินเดือนปัจจุบัน)\" จำนวนเงิน \"15000.00005\" มีทศนิยมเกิน 2 ตำแหน่ง")}));
    // The old row is unchanged although the file was read with the option to clear the table
    // first.
    EXPECT_EQ(texts(u("select PATH1, RATE1, PATH2, RATE2 from TB_RATE order by ID")), before);

    readRates(good, nullptr, nullptr);
    EXPECT_EQ(texts(u("select PATH1, RATE1, PATH2, RATE2 from TB_RATE order by ID")),
              QStringList{u("คศ.1|15000.00|คศ.2|15800.50")});
}

TEST_F(RegisterWindowTest, TheSalaryTableGoesToAFileAsTheGridShowsIt)
{
    // The higher rate is inserted first, but the grid and the file have the lower one first, so
    // the test fails if rows come out in the order they were added.
    execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('คศ.1', 15800.5, '', 0)"));
    execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('คศ.1', 15050, 'คศ.2', 15800)"));
    module->RatTbl.refresh();
    const QString path = folder.file(u("rate.txt"));
    // Writes the file from the grid's menu, answering the question about an
    // existing file with answer; the boxes shown come back.
    const auto writeRates = [&](QMessageBox::StandardButton answer) {
        QStringList boxes;
        withRegisters([&](TUntFrm *unt) {
            showTab(unt, 5);
            EXPECT_EQ(column(unt, 5, 1), (QStringList{u("15,050"), u("15,800.5")}));
            onWindow<QFileDialog>([&path](QFileDialog *dialog) {
                EXPECT_EQ(dialog->objectName(), u("SDialog"));
                EXPECT_EQ(dialog->nameFilters(), (QStringList{u("Text File(s). (*.txt)"), u("All File(s). (*.*)")}));
                EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), u("rate.txt"));
                modal::chooseFile(dialog, path);
            });
            // This answers the first box, which is either the overwrite question or, when there is
            // no file yet, the closing message. With Yes the closing message follows the question,
            // so its answer is armed before Yes is clicked. With No nothing follows. A box without
            // the wanted button is answered with Ok.
            onWindow<QMessageBox>([&](QMessageBox *box) {
                boxes << box->text();
                if (box->button(QMessageBox::Yes) && answer == QMessageBox::Yes)
                    modal::answerBoxes(&boxes, 1);
                box->button(box->button(answer) ? answer : QMessageBox::Ok)->click();
            });
            unt->GridMenu()->actions().value(0)->trigger();
        });
        return boxes;
    };

    // There is no file yet, so the closing message is the single box and Ok is its button.
    EXPECT_EQ(writeRates(QMessageBox::Ok), QStringList{u("บันทึกข้อมูลเสร็จแล้ว")});
    EXPECT_EQ(readFile(path), fixture("rate.txt"));

    // Short content that the export would not produce: after No it must be intact, and after Yes
    // it must be wholly replaced.
    ASSERT_TRUE(writeFile(path, "keep"));
    EXPECT_EQ(writeRates(QMessageBox::No), QStringList{u("ต้องการเขียนทับไฟล์เดิมใช่หรือไม่ ?")});
    EXPECT_EQ(readFile(path), QByteArray("keep"));
    EXPECT_EQ(writeRates(QMessageBox::Yes),
              (QStringList{u("ต้องการเขียนทับไฟล์เดิมใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(readFile(path), fixture("rate.txt"));
}

TEST_F(RegisterWindowTest, TheComparisonTableBecomesCurrentOnlyWhenThereIsOne)
{
    execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('คศ.1', 15050, '', 0)"));
    module->RatTbl.refresh();
    QStringList boxes;
    withRegisters([&](TUntFrm *unt) {
        showTab(unt, 5);
        // Two boxes are expected because the question is asked before the table is checked: first
        // the confirmation, then the message that there is nothing to move.
        modal::answerBoxes(&boxes, 2);
        unt->ComparisonMenu()->actions().value(1)->trigger();
    });
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะย้ายข้อมูลจากบัญชีเทียบมาเป็นบัญชีปัจจุบันใช่หรือไม่ ?"),
                                  u("ไม่มีข้อมูลบัญชีเทียบ ไม่สามารถย้ายมาเป็นบัญชีปัจจุบันได้")}));
    EXPECT_EQ(count(u("select count(*) from TB_RATE")), 1);

    boxes.clear();
    withRegisters([&](TUntFrm *unt) {
        showTab(unt, 5);
        // Typed into the grid, not yet stored: it counts.
        type(unt, 5, 0, 2, u("คศ.2"));
        // The thousands comma is accepted as typed, and the amount is stored as 16190.
        type(unt, 5, 0, 3, u("16,190"));
        modal::answerBoxes(&boxes, 2);
        unt->MenuItem1Click();
        // Columns 2 and 3 move into 0 and 1, and the comparison side is emptied: คศ.1, 15050,
        // คศ.2, 16190 becomes คศ.2, 16190, empty, 0.
        EXPECT_EQ(column(unt, 5, 1), QStringList{u("16,190")});
        EXPECT_EQ(column(unt, 5, 2), QStringList{QString()});
    });
    // value() gives an empty string when there is no second box, so the check fails without
    // reading past the end of the list.
    EXPECT_EQ(boxes.value(1), u("ดำเนินการเสร็จแล้ว"));
    EXPECT_EQ(texts(u("select PATH1, RATE1, PATH2, RATE2 from TB_RATE")), QStringList{u("คศ.2|16190.00||0.00")});
}

TEST_F(RegisterWindowTest, PersonsOfTheMainWindowsListMoveAndProblemsAreListed)
{
    // The comparison used below: a person on คศ.1 with 15050 goes to 15800.
    execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('คศ.1', 15050, 'คศ.1', 15800)"));
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')"));
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ก')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'ข')"));
    execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')"));
    module->RatTbl.refresh();
    const std::int64_t moved = addPerson(u("01"), u("01"), u("01"), 1, u("เอ"));
    const std::int64_t listed = addPerson(u("01"), u("01"), u("01"), 2, u("บี"));
    // Given the same table and salary as the first person but in unit 02, outside the main
    // window's list, so a change made by salary alone would show.
    const std::int64_t elsewhere = addPerson(u("02"), u("01"), u("01"), 1, u("ซี"));
    execute(u("update TB_SALARY set PATH1 = 'คศ.1', SALARY1 = 15050, PID = '1' where ID in (?, ?)"), {moved, elsewhere});
    // 15051 is one baht off the rate in the table, so this person cannot be matched and has to be
    // listed as a problem.
    execute(u("update TB_SALARY set PATH1 = 'คศ.1', SALARY1 = 15051, PID = '2' where ID = ?"), {listed});
    // The main window shows unit 01, sub-unit 01, plan 01.
    window->LoadPositionAndPlanLists();
    window->LoadDistrictCombo();
    // Two of the three persons are listed; without this the result for the one in unit 02 would
    // prove nothing.
    ASSERT_EQ(module->SalTbl.recordCount(), 2);

    QStringList boxes;
    QStringList problems;
    QStringList titles;
    withRegisters([&](TUntFrm *unt) {
        showTab(unt, 5);
        // The windows appear one after another within the trigger: question, problem list, closing
        // message. Each handler arms the next before it lets its own window go, since the next one
        // appears as soon as that window is answered or closed.
        onWindow<QMessageBox>([&](QMessageBox *box) {
            boxes << box->text();
            onWindow<TMesFrm>([&](TMesFrm *mes) {
                for (int r = 0; r < mes->SGrid()->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < mes->SGrid()->columnCount(); ++c)
                        cells << (mes->SGrid()->item(r, c) ? mes->SGrid()->item(r, c)->text() : QString());
                    problems << cells.join(QLatin1Char('|'));
                }
                // Titles and rows are copied out while the list is open, before it is closed
                // below.
                titles = mes->ColumnTitles();
                modal::answerBoxes(&boxes, 1);
                mes->close();
            });
            box->button(QMessageBox::Yes)->click();
        });
        unt->ComparisonMenu()->actions().value(0)->trigger();
    });
    // ASSERT and not EXPECT, as the lines below index both entries.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].endsWith(u("ยืนยันจะเทียบเปลี่ยนบัญชีเงินเดือนใช่หรือไม่ ?")));
    EXPECT_TRUE(boxes[1].startsWith(u("ดำเนินการเทียบเปลี่ยนบัญชีเสร็จแล้ว\n")));
    EXPECT_EQ(titles, (QStringList{u("เลขประชาชน"), u("ชื่อ - นามสกุล"), u("ความผิดพลาด")}));
    EXPECT_EQ(problems, QStringList{u("2|บี |ไม่มีอัตราในบัญชี")});
    // In order of ID: the first person has the new salary and keeps the old one in OSALARY1; the
    // second keeps 15051 and has it in OSALARY1 as well; the third is untouched, with OSALARY1
    // still empty.
    EXPECT_EQ(texts(u("select SALARY1, OSALARY1 from TB_SALARY order by ID")),
              (QStringList{u("15800.00|15050.00"), u("15051.00|15051.00"), u("15050.00|")}));
    EXPECT_EQ(module->SalTbl.field(u("SALARY1")).asCurrency(), Currency::baht(15800)) << "the list was read again";
}

} // namespace
