// The promotion and salary-card commands of the main window with the card
// entry and order dialogs, run offscreen and driven as the officer drives
// them.  With PAYMORA_SHOTS naming a folder the dialogs and the card tab are
// saved there as pictures (run under Xvfb for the desktop's own rendering).

#include "PersonTestSupport.h"
#include "WindowTestSupport.h"

#include "foundation/ModalDriver.h"

#include "foundation/gui/DBGrid.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "payrecords/CardBatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "support/TableDump.h"
#include "support/TypedAmountCases.h"
#include <QTabWidget>

using namespace maintest;
using persontest::PersonCommandsTest;
using namespace windowtest;

namespace {

QString boxText(QWidget *window, const char *name)
{
    return child<QLineEdit>(window, name)->text();
}

// setText does not send textEdited, the signal Qt keeps for typing, so only handlers on
// textChanged see this change.
void setBox(QWidget *window, const char *name, const QString &text)
{
    child<QLineEdit>(window, name)->setText(text);
}



// Runs the main window on a person with known salary, position and one flagged addition. A test
// queues what to do in a dialog and its message boxes first, then calls the command that opens it,
// and checks the database and the window's lists after the command returns.
class CardWindowsTest : public PersonCommandsTest
{
protected:
    void SetUp() override
    {
        PersonCommandsTest::SetUp();
        if (HasFatalFailure())
            return;
        personId = addPerson(u("01"), u("01"), u("01"), 1, u("ใจดี"));
        // These values are the ones the dialog is expected to offer: 25000 as the rate, 700 as the
        // addition, and the position without its code. SAVRATE 3 gives the contributions checked
        // later.
        execute(u("update TB_SALARY set PID = '3100000000011', PATH1 = 'ชก', SALARY1 = 25000, POSIT = "
                  "'001..นักวิชาการเงินและบัญชี', FULLPATH = 'ปก', REC3 = 700, SAVRATE = 3, NOPOSIT = '4521' "
                  "where ID = ?"),
                {personId});
        start();
        // The caption and the flag go into the configuration after start(), which provides the
        // module, and before activate(). They make REC3 the first addition named in the dialog.
        module->Config().WriteString(u("Caption"), u("REC3"), u("เงินประจำตำแหน่ง"));
        module->Config().WriteBool(u("Caption"), u("RET3"), true);
        activate();
        // The card tab's commands, as the start gives them.
        TMainFrm *main = window.get();
        window->WirePromotionPanel();
        window->SetCommand(u("MenuItem37"), [main] { main->MenuItem37Click(); });
        window->SetCommand(u("MenuItem15"), [main] { main->MenuItem15Click(); });
        window->SetCommand(u("MenuItem16"), [main] { main->MenuItem16Click(); });
        window->SetCommand(u("BitBtn26"), [main] { main->BitBtn26Click(); });
    }

    // The tests that put in a front row before this call count on finding it in the list
    // afterwards. Rows inserted while the tab is already showing need ReloadPersonList.
    void showCardTab() { child<QTabWidget>(window.get(), "Page1")->setCurrentIndex(3); }

    // Reads the table itself and not the window's list, so it shows what was saved. Amounts come
    // with two decimals.
    QString storedAt(const char *table, std::int64_t id, const char *column)
    {
        return db::valueToString(module->ZConnect.scalar(QStringLiteral("select %1 from %2 where ID = ?")
                                                             .arg(QLatin1String(column), QLatin1String(table)),
                                                         {id}),
                                 2);
    }

    // Puts a front row in directly, without a back row. The order date is fixed at 5 January 2567
    // and the addition at 700, which the edit test looks for in the dialog. The rate must be a
    // text that fromProgramText can read.
    std::int64_t addFront(const char *order, std::int64_t flags, const char *rate)
    {
        return std::get<std::int64_t>(module->ZConnect.scalar(
            u("insert into TB_C1CARD (SAL_ID, PID, ORDSTR, ORDDATE, ORDTYPE, POSIT, PATH1, RATE1, ADDIT1, FLAGS, "
              "COMMENT) values (?, '3100000000011', ?, '25670105', 1, 'นักวิชาการเงินและบัญชี', 'ชก', ?, 700, ?, "
              "'เลื่อน 1 ขั้น') returning ID"),
            {personId, u(order), *Currency::fromProgramText(rate), flags}));
    }

    std::int64_t personId = 0;
};

TEST_F(CardWindowsTest, ANewEntryStartsFromTheCurrentPersonAndIsSaved)
{
    QStringList boxes;
    // Queued before the command below, because the dialog runs inside that call. The captured list
    // stays valid, as the call returns only once the dialog is done.
    onWindow("CarFrm", [&boxes](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u("เพิ่มรายละเอียดในบัตร . . ."));
        EXPECT_EQ(child<QLabel>(w, "DBText3")->text(), u("นายใจดี"));
        EXPECT_EQ(child<QLabel>(w, "DBText4")->text(), u("3100000000011"));
        EXPECT_EQ(boxText(w, "Edit1"), u("ชก"));
        EXPECT_EQ(boxText(w, "Edit2"), u("25000"));
        // The person's POSIT starts with "001..", and the box is expected to hold the name without
        // that code.
        EXPECT_EQ(boxText(w, "Edit3"), u("นักวิชาการเงินและบัญชี"));
        EXPECT_EQ(boxText(w, "Edit10"), u("ปก"));
        auto *kind = child<QComboBox>(w, "ComboBox1");
        // A new entry starts as a promotion, which needs neither an extra amount nor an end date,
        // so those two boxes are disabled.
        EXPECT_EQ(kind->currentIndex(), 1);
        EXPECT_TRUE(kind->isEnabled());
        EXPECT_FALSE(child(w, "Edit11")->isEnabled());
        EXPECT_FALSE(child(w, "FDate2")->isEnabled());
        // The first flagged income column is the first addition, with its amount.
        EXPECT_EQ(child<QLabel>(w, "Label15")->text(), u("เงินประจำตำแหน่ง"));
        EXPECT_TRUE(child(w, "Label15")->isEnabled());
        EXPECT_EQ(boxText(w, "Edit6"), u("700"));
        EXPECT_TRUE(child(w, "Edit6")->isEnabled());
        // Only one income column is flagged, so the second addition shows the text for "none set"
        // and its box cannot be filled.
        EXPECT_EQ(child<QLabel>(w, "Label16")->text(), u("ไม่ระบุเป็นจ่ายควบ"));
        EXPECT_FALSE(child(w, "Edit7")->isEnabled());
        shoot(w, "CarFrm-new");
        setDate(w, "FDate1", 2568, 6, 16);
        setDate(w, "FDate3", 2568, 6, 1);
        setBox(w, "Edit4", u("ที่ 15/2568"));
        // The answers have to be queued before the click, since the question and the closing
        // message appear while the click is being handled.
        modal::answerBoxes(&boxes, 2);
        click(w, "BitBtn1");
    });
    window->MenuItem37Click();

    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกข้อมูลลงบัตรเงินเดือนใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    // The save gives no ID back to the test, so the newest front row is taken; the table had none
    // before.
    const std::int64_t front = db::valueToInteger(module->ZConnect.scalar(u("select max(ID) from TB_C1CARD")));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "RATE1"), u("25000.00"));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "ADDIT1"), u("700.00"));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "ORDSTR"), u("ที่ 15/2568"));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "FLAGS"), u("2"));
    // From 16 June half the month is left: 25000 × 15 / 30 = 12500, and July gets the full 25000.
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where RATE6 = 12500 and RATE7 = 25000 and CYEAR = '2568'")),
              1);
}

TEST_F(CardWindowsTest, BackPayWithoutAnExtraAmountKeepsTheDialogOpen)
{
    QStringList boxes;
    bool stillOpen = false;
    onWindow("CarFrm", [&boxes, &stillOpen](QWidget *w) {
        auto *kind = child<QComboBox>(w, "ComboBox1");
        kind->setCurrentIndex(0);
        // Qt sends activated only when the user chooses an entry, not for setCurrentIndex, so the
        // test sends it to have the boxes for back pay enabled.
        emit kind->activated(0);
        EXPECT_TRUE(child(w, "Edit11")->isEnabled());
        EXPECT_TRUE(child(w, "FDate2")->isEnabled());
        setDate(w, "FDate1", 2567, 10, 1);
        setDate(w, "FDate2", 2567, 12, 31);
        // Two boxes are expected: the question, and then the refusal, which in this case comes
        // after the officer has confirmed.
        modal::answerBoxes(&boxes, 2);
        click(w, "BitBtn1");
        // Noted at once, because the second attempt below closes the dialog.
        stillOpen = w->isVisible();
        setBox(w, "Edit11", u("1000"));
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
        // The first two answers are used up, so the second attempt needs two of its own.
        modal::answerBoxes(&boxes, 2);
        click(w, "BitBtn1");
    });
    window->MenuItem37Click();

    EXPECT_TRUE(stillOpen);
    // Stops on a wrong count, as the checks below reach into the list by position.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes.at(1), u("ยังไม่ได้ใส่จำนวนเงินเบิกเพิ่มเดือนละเท่าใด"));
    EXPECT_EQ(boxes.at(3), u("บันทึกข้อมูลเสร็จแล้ว"));
    // The rate offered, 25000, plus the extra 1000, while the month on the back row holds just the
    // 1000.
    EXPECT_EQ(count(u("select count(*) from TB_C1CARD where RATE1 = 26000 and FLAGS = 1")), 1);
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where CYEAR = '2568' and CTYPE = 1 and RATE12 = 1000")),
              1);
    // The person's tax-certificate amounts are on the list at once.
    EXPECT_EQ(module->SalTbl.field(u("A411")).asCurrency(), Currency::baht(1000));
    // 3 % of the 1000 added, read from the window's list without the test reloading it.
    EXPECT_EQ(module->SalTbl.field(u("A311")).asCurrency(), Currency::baht(30));
}

// The extra amount is named by its own label, not by the rate's unit that
// stands before it on the line, and the card's person is named with it.
TEST_F(CardWindowsTest, AnExtraAmountThatIsNoAmountIsRefusedByItsOwnCaption)
{
    // The salary table is included because the entry could also change tax-certificate amounts
    // there.
    const QStringList tables{u("TB_C1CARD"), u("TB_C2CARD"), u("TB_SALARY")};
    const QString before = testsupport::DumpTables(module->ZConnect, tables);
    QStringList boxes;
    bool stillOpen = false;
    QString focused;
    onWindow("CarFrm", [&](QWidget *w) {
        auto *kind = child<QComboBox>(w, "ComboBox1");
        kind->setCurrentIndex(0);
        emit kind->activated(0);
        setDate(w, "FDate1", 2567, 10, 1);
        setDate(w, "FDate2", 2567, 12, 31);
        // A comma that does not set off three digits, so this is refused and not read as 100. The
        // well-formed "24,500" is accepted in the edit test.
        setBox(w, "Edit11", u("1,00"));
        // Only one box: an amount that cannot be read is refused before the question is asked.
        modal::answerBoxes(&boxes, 1);
        click(w, "BitBtn1");
        stillOpen = w->isVisible();
        // focusWidget gives the child that has the focus within its window even when the window is
        // not the active one, which an offscreen run cannot count on.
        if (QWidget *f = w->focusWidget())
            focused = f->objectName();
        // The refusal leaves the dialog open, so it has to be cancelled for the command below to
        // return.
        click(w, "BitBtn2");
    });
    window->MenuItem37Click();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focused, u("Edit11"));
    EXPECT_EQ(boxes, QStringList{u("เลขประชาชน 3100000000011 ใจดี ช่อง \"เบิกเพิ่มเดือนละ\" \"1,00\" ไม่ใช่ตัวเลขที่ถูกต้อง "
                                   "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")});
    EXPECT_EQ(testsupport::DumpTables(module->ZConnect, tables), before);
}

TEST_F(CardWindowsTest, DoubleClickingAFrontRowChangesThatRowOnly)
{
    const std::int64_t front = addFront("1/2567", 1, "24000");
    // The linked back row holds the old rate in March. It is there to show that changing the front
    // row does not carry over to it.
    module->ZConnect.execute(u("insert into TB_C2CARD (PID, R1REC, CYEAR, CTYPE, CARDTYPE, RATE3) values "
                               "('3100000000011', ?, '2567', 2, '2', 24000)"),
                             {front});
    showCardTab();
    ASSERT_EQ(module->C1cTbl.recordCount(), 1);
    shoot(window.get(), "MainFrm-cards");

    QStringList boxes;
    onWindow("CarFrm", [&boxes](QWidget *w) {
        auto *kind = child<QComboBox>(w, "ComboBox1");
        // The kind cannot be switched on an entry that already exists.
        EXPECT_FALSE(kind->isEnabled());
        EXPECT_EQ(kind->currentIndex(), 1);
        EXPECT_EQ(boxText(w, "Edit2"), u("24000"));
        EXPECT_EQ(boxText(w, "Edit4"), u("1/2567"));
        EXPECT_EQ(boxText(w, "Edit6"), u("700"));
        EXPECT_EQ(boxText(w, "Edit5"), u("เลื่อน 1 ขั้น"));
        // The stored text 25670105 has to come back as 5 January 2567 in the date box.
        EXPECT_EQ(child<TPlioDateTimePicker>(w, "FDate3")->Date(), EncodeDateBE(2567, 1, 5));
        shoot(w, "CarFrm-edit");
        setBox(w, "Edit2", u("24,500"));
        modal::answerBoxes(&boxes, 2);
        click(w, "BitBtn1");
    });
    window->DBGrid3DblClick();

    EXPECT_EQ(storedAt("TB_C1CARD", front, "RATE1"), u("24500.00"));
    EXPECT_EQ(count(u("select count(*) from TB_C1CARD")), 1);
    // The back row still has its old amount, and no further month was filled in.
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where RATE3 = 24000 and RATE4 is null")), 1);
    // The card list shows the change.
    EXPECT_EQ(module->C1cTbl.field(u("RATE1")).asCurrency(), Currency::baht(24500));
}

// The values every typed box is tried with: the rate of a card entry is read
// as the imports read an amount; a refused one names the box and writes
// nothing, an accepted one is the rate stored.
TEST_F(CardWindowsTest, TheRateReadsTheTableOfTypedValuesAsTheImportsDo)
{
    // One front row serves the whole table, so after an accepted value the next case starts from
    // that rate and not from 24000.
    const std::int64_t front = addFront("1/2567", 1, "24000");
    showCardTab();
    ASSERT_EQ(module->C1cTbl.recordCount(), 1);
    const QStringList tables{u("TB_C1CARD"), u("TB_C2CARD"), u("TB_SALARY")};
    const QString pid = module->SalTbl.field(u("PID")).asString().trimmed();
    // The name of the person as a refusal gives it. The PID part is left out altogether when the
    // person has none, so no label stands without a number.
    const QString whose = (pid.isEmpty() ? QString() : u("เลขประชาชน ") + pid + u(" "))
                          + module->SalTbl.field(u("NAME")).asString().trimmed();
    for (const typedamounts::Case &c : typedamounts::Cases()) {
        SCOPED_TRACE(c.typed.toStdString());
        // Taken anew for each case, because the accepted values before it have changed the front
        // row.
        const QString before = testsupport::DumpTables(module->ZConnect, tables);
        QStringList boxes;
        onWindow("CarFrm", [&boxes, &c](QWidget *w) {
            setBox(w, "Edit2", c.typed);
            // An accepted value brings the question and the closing message, a refused one a
            // single box.
            modal::answerBoxes(&boxes, c.stored ? 2 : 1);
            click(w, "BitBtn1");
            EXPECT_EQ(w->isVisible(), !c.stored.has_value());
            // Only a refused value leaves the dialog open, and it must be closed before the double
            // click can return.
            if (w->isVisible())
                click(w, "BitBtn2");
        });
        window->DBGrid3DblClick();
        if (c.stored) {
            ASSERT_EQ(boxes.size(), 2);
            EXPECT_EQ(boxes[1], u("บันทึกข้อมูลเสร็จแล้ว"));
            EXPECT_EQ(storedAt("TB_C1CARD", front, "RATE1"), typedamounts::amountText(*c.stored));
            continue;
        }
        // Refused before the question, naming the card's person.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], whose + u(" ช่อง \"อัตรา\" ") + c.problem
                                + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        EXPECT_EQ(testsupport::DumpTables(module->ZConnect, tables), before);
    }
}

TEST_F(CardWindowsTest, DeletesAskFirstAndDoNothingOnAnEmptyList)
{
    showCardTab();
    {
        StandInUser user;
        window->MenuItem15Click();
        window->MenuItem16Click();
        // Gives a box that was only posted the chance to appear, so that an empty list really
        // means none was shown.
        QApplication::processEvents();
        EXPECT_TRUE(user.boxes.isEmpty());
    }

    const std::int64_t front = addFront("7/2567", 1, "24000");
    module->ZConnect.execute(u("insert into TB_C2CARD (PID, R1REC, CYEAR, CTYPE) values ('3100000000011', ?, '2567', 2)"),
                             {front});
    // This back row has no link to a front row, so deleting the front row must leave it in place.
    module->ZConnect.execute(u("insert into TB_C2CARD (PID, CYEAR, CTYPE) values ('3100000000011', '2568', 1)"));
    // The rows went in by SQL after the tab was opened, so the lists have to be read again before
    // the delete can find them.
    window->ReloadPersonList(personId);
    ASSERT_EQ(module->C2cTbl.recordCount(), 2);

    QString question;
    modal::answerBox(&question, QMessageBox::Yes);
    window->MenuItem15Click();
    EXPECT_EQ(question, u("ยืนยันจะลบรายการคำสั่งที่ 7/2567 ใช่หรือไม่ ?\n"
                         "(โปรแกรมจะลบรายการหลังบัตรที่เกี่ยวข้องกับรายการนี้ให้ด้วย)"));
    EXPECT_EQ(module->C1cTbl.recordCount(), 0);
    // Of the two back rows the linked one went with its front row. The list shows this without the
    // test reloading it.
    EXPECT_EQ(module->C2cTbl.recordCount(), 1);

    modal::answerBox(&question, QMessageBox::Yes);
    window->MenuItem16Click();
    EXPECT_EQ(question, u("ยืนยันจะลบรายการหลังบัตรที่เลือกใช่หรือไม่ ?"));
    // The remaining back row was the selected one, so the table is empty now.
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD")), 0);
}

TEST_F(CardWindowsTest, TheOrderDialogRefusesMissingFieldsThenSettlesTheRows)
{
    // Flags 2 and an empty order number: a promotion still waiting for its order.
    const std::int64_t front = addFront("", 2, "25000");
    QStringList boxes;
    bool stillOpen = false;
    onWindow("OrdFrm", [&boxes, &stillOpen](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u("กำหนดคำสั่งในบัตรเงินเดือน . . ."));
        auto *type = child<QComboBox>(w, "ComboBox1");
        // No staff type is chosen at the start, which is one of the fields the first attempt is
        // refused for.
        EXPECT_EQ(type->currentIndex(), -1);
        EXPECT_EQ(type->count(), 7);
        EXPECT_EQ(type->itemText(6), u("7..ประเภทอื่น"));
        EXPECT_EQ(child(w, "Edit2")->toolTip(), u("(ถ้าไม่ต้องการบันทึกหมายเหตุให้ปล่อยว่างไว้)"));
        shoot(w, "OrdFrm");
        modal::answerBoxes(&boxes, 2);
        // With nothing filled in, the question still comes first and the refusal after it; the
        // dialog then has to stay open.
        click(w, "BitBtn1");
        stillOpen = w->isVisible();
        setBox(w, "Edit1", u("88/2568"));
        // The first entry stands for type 1, the ORDTYPE that addFront stores. Together with the
        // level ชก as both bounds it picks exactly this row.
        type->setCurrentIndex(0);
        setBox(w, "Edit3", u("ชก"));
        setBox(w, "Edit4", u("ชก"));
        setBox(w, "Edit2", u("ตามมติ"));
        // With this box set the remark is added to the card's own after a blank, as the last check
        // shows, instead of replacing it.
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
        modal::answerBoxes(&boxes, 2);
        click(w, "BitBtn1");
    });
    window->BitBtn26Click();

    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกคำสั่งลงบัตรเงินเดือนใช่หรือไม่ ?"),
                                  u("กำหนดรายละเอียดที่จำเป็นไม่ครบ ไม่สามารถทำรายการได้"),
                                  u("ยืนยันจะบันทึกคำสั่งลงบัตรเงินเดือนใช่หรือไม่ ?"), u("บันทึกคำสั่งเสร็จแล้ว")}));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "ORDSTR"), u("88/2568"));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "FLAGS"), u("1"));
    EXPECT_EQ(storedAt("TB_C1CARD", front, "COMMENT"), u("เลื่อน 1 ขั้น ตามมติ"));
}

TEST_F(CardWindowsTest, TheCardMonthAndYearAreOfferedOnlyWithTheCardsBox)
{
    auto *cards = child<QCheckBox>(window.get(), "XCheck");
    EXPECT_FALSE(cards->isChecked());
    EXPECT_FALSE(child(window.get(), "MCombo")->isEnabled());
    EXPECT_FALSE(child(window.get(), "EBud")->isEnabled());
    // click() behaves as the officer's click and sends clicked as well, which setChecked would
    // not.
    cards->click();
    EXPECT_TRUE(child(window.get(), "MCombo")->isEnabled());
    EXPECT_TRUE(child(window.get(), "EBud")->isEnabled());
    cards->click();
    EXPECT_FALSE(child(window.get(), "MCombo")->isEnabled());
}

TEST_F(CardWindowsTest, ThePromotionRunListsWhatFailedAndOffersTheTaxCheck)
{
    // The two rates are neighbouring steps of the person's level, so half a step from 25000 is
    // expected to end at 25500.
    execute(u("insert into TB_RATE (PATH1, RATE1) values ('ชก', 25000)"));
    execute(u("insert into TB_RATE (PATH1, RATE1) values ('ชก', 25500)"));
    module->ZConnect.execute(u("update TB_SALARY set UPSALRAT = '1..เลื่อน 0.5 ขั้น' where ID = ?"), {personId});
    // This person has neither a step nor a percentage chosen, and should end up in the list of
    // failures without stopping the run for the other.
    const std::int64_t other = addPerson(u("01"), u("01"), u("01"), 2, u("ไม่ระบุ"));
    window->ReloadPersonList(personId);
    child<QCheckBox>(window.get(), "XCheck")->setChecked(true);
    // The list counts from 0, so index 9 is October and the new salary goes into RATE10.
    child<QComboBox>(window.get(), "MCombo")->setCurrentIndex(9);
    setBox(window.get(), "EBud", u("2568"));
    int taxChecks = 0;
    // Stands in for the tax check, so the test sees only that it was started once and does not run
    // it.
    window->SetCommand(u("BitBtn14"), [&taxChecks] { ++taxChecks; });

    MessageList shown;
    modal::onNext(
        [&shown](QWidget *w) {
            shown = static_cast<TMesFrm *>(w)->list();
            // The run goes on to its closing question only after this window is closed.
            w->close();
        },
        [](QWidget *w) { return w->inherits("TMesFrm"); });
    StandInUser user;
    window->BitBtn33Click();

    ASSERT_EQ(user.boxes.size(), 2);
    EXPECT_EQ(user.boxes.at(0), u("ยืนยันจะสั่งเลื่อนขั้นเงินเดือนตามที่ระบุไว้ในข้อ 1. และ 2. ใช่หรือไม่ ?"));
    EXPECT_EQ(user.boxes.at(1), u("ทำการเลื่อนขั้นเงินเดือนเสร็จแล้ว\nตรวจสอบเงินเดือนเพื่อรับรองภาษีด้วยหรือไม่ ?"));
    EXPECT_EQ(taxChecks, 1);
    ASSERT_EQ(shown.rows.size(), 1);
    EXPECT_EQ(shown.rows.at(0), (QStringList{QString(), u("นายไม่ระบุ "), u("ไม่ระบุวิธีการเลื่อนขั้น")}));
    EXPECT_EQ(db::valueToString(stored(u("select SALARY1 from TB_SALARY where ID = ?"), {personId}), 2), u("25500.00"));
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where RATE10 = 25500 and CYEAR = '2568'")), 1);
    // The person who failed must not get a card entry for a promotion that did not take place.
    EXPECT_EQ(count(u("select count(*) from TB_C1CARD where SAL_ID = ?"), {other}), 0);
    // The scope's list is read again with the new salary.
    EXPECT_EQ(module->SalTbl.field(u("SALARY1")).asCurrency(), Currency::baht(25500));
}

// The cards' budget year is read once as a Buddhist-era year before the
// question: a year that is no such year is told naming the box and nothing is
// promoted nor written to a card (a year of 0 would have been this year);
// Thai digits are the same year.
TEST_F(CardWindowsTest, TheCardsYearIsReadAsAYearBeforeTheQuestion)
{
    execute(u("insert into TB_RATE (PATH1, RATE1) values ('ชก', 25000)"));
    execute(u("insert into TB_RATE (PATH1, RATE1) values ('ชก', 25500)"));
    module->ZConnect.execute(u("update TB_SALARY set UPSALRAT = '1..เลื่อน 0.5 ขั้น' where ID = ?"), {personId});
    window->ReloadPersonList(personId);
    child<QCheckBox>(window.get(), "XCheck")->setChecked(true);
    child<QComboBox>(window.get(), "MCombo")->setCurrentIndex(9);
    // The last run below goes through to the end and offers the tax check, so its command is
    // replaced by one that does nothing.
    window->SetCommand(u("BitBtn14"), [] {});
    const QString tail = u(" ไม่สามารถเลื่อนขั้นเงินเดือนได้ กรุณาแก้ไขแล้วเลื่อนขั้นเงินเดือนอีกครั้ง");
    // One value for each way of failing: not a whole number, below the lowest year of 2400 (a year
    // of the common era typed by mistake), not a number, and empty.
    const struct
    {
        const char *typed;
        const char *problem;
    } refused[] = {{"2568.5", "ปี \"2568.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
                   {"2025", "ปี \"2025\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
                   {"๒๕๖x", "\"๒๕๖x\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
                   {"", "ยังไม่ได้ระบุปี"}};
    for (const auto &c : refused) {
        setBox(window.get(), "EBud", u(c.typed));
        // A new one for each value, so its list holds only the boxes of that case.
        StandInUser user;
        window->BitBtn33Click();
        // Comparing the whole list shows that the refusal was the only box: the question was not
        // asked.
        EXPECT_EQ(user.boxes, QStringList{u("ข้อมูลในช่อง \"ปีงบประมาณ\" ") + u(c.problem) + tail}) << c.typed;
        EXPECT_EQ(db::valueToString(stored(u("select SALARY1 from TB_SALARY where ID = ?"), {personId}), 2),
                  u("25000.00"));
        EXPECT_EQ(count(u("select count(*) from TB_C2CARD")), 0);
    }

    // The same setting as before but for the year, written in Thai digits. It has to find fiscal
    // year 2568 on the back row.
    setBox(window.get(), "EBud", u("๒๕๖๘"));
    modal::onNext([](QWidget *w) { w->close(); }, [](QWidget *w) { return w->inherits("TMesFrm"); });
    StandInUser user;
    window->BitBtn33Click();
    EXPECT_EQ(user.boxes.value(0), u("ยืนยันจะสั่งเลื่อนขั้นเงินเดือนตามที่ระบุไว้ในข้อ 1. และ 2. ใช่หรือไม่ ?"));
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where RATE10 = 25500 and CYEAR = '2568'")), 1);
}

// Clearing every promotion choice names how many persons have one, before and
// after; with nobody left to clear it is told instead of asked, nothing
// changed.
TEST_F(CardWindowsTest, ClearingThePromotionChoicesSaysHowManyItClears)
{
    // One person has a step chosen and the next a percentage, while the third has neither. Both
    // kinds of choice count, which makes the 2 in the messages.
    module->ZConnect.execute(u("update TB_SALARY set UPSALRAT = '2..เลื่อน 1 ขั้น' where ID = ?"), {personId});
    const std::int64_t percent = addPerson(u("01"), u("01"), u("01"), 2, u("ร้อยละ"));
    module->ZConnect.execute(u("update TB_SALARY set UPSALPER = 3 where ID = ?"), {percent});
    addPerson(u("01"), u("01"), u("01"), 3, u("ไม่กำหนด"));
    window->ReloadPersonList(personId);

    StandInUser user;
    window->BitBtn38Click();
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันยกเลิกกำหนดการเลื่อนขั้นของทุกคน จำนวน 2 ราย เพื่อกำหนดใหม่ใช่หรือไม่ ?"),
                                       u("ยกเลิกกำหนดการเลื่อนขั้นเสร็จแล้ว จำนวน 2 ราย")}));
    // A null is not counted by either comparison, so a choice set back to null passes as cleared
    // just like an empty text or 0.
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where UPSALRAT <> '' or UPSALPER <> 0")), 0);

    const QString cleared = testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")});
    user.boxes.clear();
    window->BitBtn38Click();
    EXPECT_EQ(user.boxes, QStringList{u("ไม่มีผู้ใดมีกำหนดการเลื่อนขั้น (0 ราย) ไม่มีการเปลี่ยนแปลง")});
    EXPECT_EQ(testsupport::DumpTables(module->ZConnect, {u("TB_SALARY")}), cleared);
}

TEST_F(CardWindowsTest, AnEntryForEveryoneWhoseSalaryChangedReturnsToThePerson)
{
    const std::int64_t second = addPerson(u("01"), u("01"), u("01"), 2, u("คนที่สอง"));
    module->ZConnect.execute(u("update TB_SALARY set SALARY1 = 20000, OSALARY1 = 19000 where ID = ?"), {second});
    // Makes the new and the old salary equal, so only the second person has a difference to enter.
    module->ZConnect.execute(u("update TB_SALARY set OSALARY1 = SALARY1 where ID = ?"), {personId});
    // The person in view is now the second one, and the list is expected to stand there again
    // after each run.
    window->ReloadPersonList(second);
    CardConditions conditions;
    conditions.kind = 0;
    conditions.start = EncodeDateBE(2567, 10, 1);
    conditions.end = EncodeDateBE(2567, 11, 30);
    conditions.orderNumber = u("5/2568");

    {
        StandInUser user;
        window->MenuItem38Run(conditions);
        EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    }
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), second);
    // A run must leave the list's controls switched on, or the window would stop following the
    // current record.
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
    // The second person was given no PID, so the back row has none either. Both months hold 20000
    // - 19000 = 1000.
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where PID is null and RATE10 = 1000 and RATE11 = 1000")),
              1);

    // A period the months cannot hold is refused and the person is still there.
    conditions.end = EncodeDateBE(2567, 9, 30);
    StandInUser refusing;
    window->MenuItem38Run(conditions);
    // The first box is the question, so the refusal is the second. value() gives an empty text
    // when it is missing, which fails the check without stopping the test.
    EXPECT_EQ(refusing.boxes.value(1), u("ช่วงวันที่ไม่ถูกต้อง"));
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), second);
    // The one front row is that of the first run; the refused run added none.
    EXPECT_EQ(count(u("select count(*) from TB_C1CARD")), 1);
}

} // namespace
