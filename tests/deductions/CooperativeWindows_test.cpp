// The cooperative windows answered by a stand-in user: what is asked and what
// the answers store or write.

#include "CooperativeTestSupport.h"

#include "deductions/gui/CoeUnt.h"
#include "deductions/gui/CopUnt.h"
#include "deductions/gui/CoxUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/MesUnt.h"

#include "../foundation/ModalDriver.h"
#include "foundation/db/ValueConvert.h"
#include "support/KeyTyping.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <sys/resource.h>

using namespace cooptest;

namespace {

// The check is an EXPECT because ASSERT needs a void function; a name that finds nothing is
// reported and null goes back to the caller, which uses the pointer at once. The object names of
// the windows' widgets are therefore part of what these tests hold them to.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// PAYMORA_SAMPLE_OUT=<folder> keeps a picture of the window there for a look.
void keepPicture(QWidget *w, const char *name)
{
    if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
        w->grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + QLatin1Char('/') + QLatin1String(name));
}

// The next count boxes, answered No where they ask and OK otherwise.
void answerNo(QStringList *texts)
{
    // Set before the click that raises the box: the box is modal, so the line after the click runs
    // once the box has been answered. The list is captured as a pointer and must live until then.
    modal::onNext(
        [texts](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // The text is taken before the click, since the click ends the box.
            texts->append(box->text());
            box->button(QMessageBox::No)->click();
        },
        modal::isMessageBox);
}

// One person with one record in column 10, and the data module standing on that person. A test
// arms its answers, lets a window run inside Execute and then compares the box texts, the stored
// records and the pay column.
class CooperativeWindowTest : public CooperativeTest
{
protected:
    void SetUp() override
    {
        CooperativeTest::SetUp();
        // A skip or a fatal failure in the base leaves only the base's own SetUp, so control comes
        // back here; without this check the lines below would work on a module that may not have
        // been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The windows are constructed without arguments and work on this global module, so it is
        // set before a test makes one.
        DatFrm = module.get();
        a = person("1100000000011", "สมชาย ใจดี", "20000", "0");
        // The title goes in by SQL so that the window's label can be checked as title and name
        // joined: "นาย" and "สมชาย ใจดี".
        conn().execute(u("update TB_SALARY set SUR = ? where ID = ?"), {u("นาย"), a});
        // The record holds a capital of 5 while PAY10 is left empty. A test can thus tell a save
        // that reached the pay column from one that changed the record alone.
        existing = record(a, "1100000000011", 10, "101", "5");
        // The rows above were written past the open dataset, so it is read again before the person
        // is looked for. The located person is the one the windows show and whose PAY10 the tests
        // read.
        module->SalTbl.refresh();
        ASSERT_TRUE(module->SalTbl.locate(u("ID"), db::Value(a)));
        // The record table is closed, given a query bound to this person and opened again, so that
        // its rows and its recordCount are this person's alone.
        module->CopTbl.close();
        module->CopTbl.setSql(u("select * from TB_COPPER where SAL_ID = ? order by PAYNO"));
        module->CopTbl.setParams({a});
        module->CopTbl.open();
    }
    void TearDown() override
    {
        // Cleared before the base takes its things down, so the global does not point at a module
        // that is gone.
        DatFrm = nullptr;
        CooperativeTest::TearDown();
    }

    // The next message-list window is counted, its message kept, and closed.
    void countNextList()
    {
        // Armed for one list window per call and told apart by class name, so a message box in
        // between is left to the handlers of modal::answerBoxes. A test that expects a list calls
        // this before the step that opens it.
        modal::onNext(
            [this](QWidget *list) {
                lists++;
                if (auto *mes = qobject_cast<TMesFrm *>(list))
                    listMessages << mes->Message();
                list->close();
            },
            [](QWidget *m) { return m->inherits("TMesFrm"); });
    }

    // The person's ID in TB_SALARY and the ID of the column 10 record in TB_COPPER; the second is
    // what Execute takes to edit that record.
    std::int64_t a = 0, existing = 0;
    // The texts of the answered boxes in the order they came. Tests compare the whole list, so a
    // box too many, too few or out of turn fails them.
    QStringList boxes;
    int lists = 0;
    QStringList listMessages;
};

// Four boxes are expected in order: no column chosen, the question about the taken column answered
// No, the same question answered Yes, and the confirmation. After the No the record must still
// read 101/5; after the Yes it is the same single record with new contents.
TEST_F(CooperativeWindowTest, ANewRecordInATakenColumnUpdatesItWhenAnsweredYes)
{
    TCopFrm w;
    modal::onNext([&](QWidget *) {
        EXPECT_EQ(child<QLabel>(&w, "LName")->text(), u("นายสมชาย ใจดี"));
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox1")->currentIndex(), -1);
        keepPicture(&w, "CopFrm.png");
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "BitBtn1")->click();
        // The first item of the list is column 6, so the index is the column less 6: column 10 is
        // index 4.
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(10 - 6);
        child<QLineEdit>(&w, "Edit1")->setText(u("102"));
        child<QLineEdit>(&w, "Edit2")->setText(u("100"));
        child<QLineEdit>(&w, "Edit3")->setText(u("200"));
        child<QLineEdit>(&w, "Edit4")->setText(u("300"));
        child<QLineEdit>(&w, "Edit5")->setText(u("0"));
        // With this ticked, the sum of the parts is carried to the pay column: 100 + 200 + 300 + 0
        // = 600 in PAY10.
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        // No to the update: nothing is saved and the window stays.
        answerNo(&boxes);
        child<QPushButton>(&w, "BitBtn1")->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(records(10), QStringList{u("1100000000011/101/5/0/0/0")});
        // Two answers for one click: the repeated question about the taken column, then the
        // confirmation to save.
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "BitBtn1")->click();
    });
    // -1 opens the window for a new record; the handler above runs while Execute is waiting, and
    // the checks below run after the window has closed.
    w.Execute(-1);
    const QString taken = u("ตรวจสอบพบมีข้อมูลระเบียนของผู้นี้อยู่แล้ว จะให้โปรแกรมอัพเดรทข้อมูลที่มีอยู่หรือไม่ ?");
    EXPECT_EQ(boxes, (QStringList{u("ยังไม่ได้เลือกช่องระเบียนสหกรณ์"), taken, taken,
                                  u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")}));
    EXPECT_EQ(records(10), QStringList{u("1100000000011/102/100/200/300/0")});
    // The sum is looked for in the database and again in the open dataset, which must show it
    // without a refresh by the test.
    EXPECT_EQ(at("TB_SALARY", a, "PAY10"), u("600.00"));
    EXPECT_EQ(module->SalTbl.field(u("PAY10")).asCurrency(), money("600"));
    EXPECT_EQ(module->CopTbl.recordCount(), 1);
}

// Given a record's ID, the window shows that record and locks the column list, so an edit cannot
// move the record onto another column. "1,000" is read with its comma as 1000. The tick box is
// left alone, so PAY10 stays empty although the record changes.
TEST_F(CooperativeWindowTest, EditingARecordKeepsItsColumn)
{
    TCopFrm w;
    modal::onNext([&](QWidget *) {
        auto *columns = child<QComboBox>(&w, "ComboBox1");
        EXPECT_EQ(columns->currentText(), u("10..C10"));
        EXPECT_FALSE(columns->isEnabled());
        EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("101"));
        EXPECT_EQ(child<QLineEdit>(&w, "Edit2")->text(), u("5.00"));
        child<QLineEdit>(&w, "Edit3")->setText(u("1,000"));
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "BitBtn1")->click();
    });
    w.Execute(existing);
    EXPECT_EQ(records(10), QStringList{u("1100000000011/101/5/1000/0/0")});
    EXPECT_EQ(at("TB_SALARY", a, "PAY10"), u(""));
}

// The boxes are read as the imports read a cell: "1e3" is no amount and a
// negative part is refused, naming the person and the box; the window stays
// and nothing is written.
TEST_F(CooperativeWindowTest, APartTheImportsRefuseIsRefusedNamingThePersonAndTheBox)
{
    TCopFrm w;
    modal::onNext([&](QWidget *) {
        // Both values are tried in the same window, which works because a refusal leaves it open.
        // One answer is armed per click: the refusal has to be the only box, with no question to
        // save after it.
        for (const char *typed : {"1e3", "-5.00"}) {
            child<QLineEdit>(&w, "Edit3")->setText(u(typed));
            // Ticked so that the empty PAY10 checked at the end means the refusal came before the
            // pay column was written, not that no posting was asked for.
            child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
            modal::answerBoxes(&boxes, 1);
            child<QPushButton>(&w, "BitBtn1")->click();
            EXPECT_TRUE(w.isVisible());
        }
        // The refused window is still open, and Execute returns only when it closes.
        child<QPushButton>(&w, "BitBtn2")->click();
    });
    w.Execute(existing);
    const QString person = u("เลขประชาชน 1100000000011 สมชาย ใจดี ช่อง \"หนี้รายเดือน\" ");
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    EXPECT_EQ(boxes, (QStringList{person + u("\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง") + unsaved,
                                  person + u("จำนวนเงินติดลบ") + unsaved}));
    EXPECT_EQ(records(10), QStringList{u("1100000000011/101/5/0/0/0")});
    EXPECT_EQ(at("TB_SALARY", a, "PAY10"), u(""));
}

// A total the pay column cannot carry is told before the question to save:
// the only box is the refusal, naming the person and "ยอดรวม"; the window
// stays and nothing is written.
TEST_F(CooperativeWindowTest, ATotalBeyondTheLimitIsRefusedBeforeTheQuestion)
{
    TCopFrm w;
    modal::onNext([&](QWidget *) {
        // This part is exactly the limit, and the next adds 0.01. It is the sum, 21,474,836.48,
        // that goes over, so the message names the total and not one of the boxes.
        child<QLineEdit>(&w, "Edit2")->setText(u("21,474,836.47"));
        child<QLineEdit>(&w, "Edit3")->setText(u("0.01"));
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "BitBtn1")->click();
        EXPECT_TRUE(w.isVisible());
        child<QPushButton>(&w, "BitBtn2")->click();
    });
    w.Execute(existing);
    EXPECT_EQ(boxes, QStringList{u("เลขประชาชน 1100000000011 สมชาย ใจดี ช่อง \"ยอดรวม\" ยอดรวม 21,474,836.48 "
                                   "เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ "
                                   "กรุณาแก้ไขแล้วบันทึกอีกครั้ง")});
    EXPECT_EQ(records(10), QStringList{u("1100000000011/101/5/0/0/0")});
    EXPECT_EQ(at("TB_SALARY", a, "PAY10"), u(""));
}

// The values every typed box is tried with: a part is read as the imports read
// a cell; a refusal names the person and the box and writes nothing, an
// accepted amount is the one stored.
TEST_F(CooperativeWindowTest, ThePartsReadTheTableOfTypedValuesAsTheImportsDo)
{
    const QString person = u("เลขประชาชน 1100000000011 สมชาย ใจดี ช่อง \"หนี้รายเดือน\" ");
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // A part left blank is one the member does not pay: 0.
    for (const typedamounts::Case &c : typedamounts::Cases(PayRowAmountLimit(), AmountKind::Amount, true)) {
        SCOPED_TRACE(c.typed.toStdString());
        const QStringList tables{u("TB_COPPER"), u("TB_SALARY")};
        // Taken anew in each round: an accepted value stays in the record, so the state that a
        // later refusal must leave alone is not the one SetUp made.
        const QString before = testsupport::DumpTables(conn(), tables);
        boxes.clear();
        QString focusAfterRefusal;
        TCopFrm w;
        modal::onNext([&](QWidget *) {
            // The record's capital of 5 is cleared so that the total is the tried part alone; with
            // 5 left in, an amount at the limit could be refused for the total instead.
            child<QLineEdit>(&w, "Edit2")->setText(u("0"));
            child<QLineEdit>(&w, "Edit3")->setText(c.typed);
            // One box in either case: the confirmation for an accepted amount, the refusal for
            // another.
            modal::answerBoxes(&boxes, 1);
            child<QPushButton>(&w, "BitBtn1")->click();
            EXPECT_EQ(w.isVisible(), !c.stored.has_value());
            // Read while the window is still open and before its closing button is clicked, since
            // that click could move the focus.
            if (QWidget *focused = w.focusWidget())
                focusAfterRefusal = focused->objectName();
            if (w.isVisible())
                child<QPushButton>(&w, "BitBtn2")->click();
        });
        w.Execute(existing);
        if (c.stored) {
            const Currency debt = db::valueToCurrency(
                conn().scalar(u("select DEBT from TB_COPPER where ID = ?"), {existing}));
            EXPECT_EQ(debt, *c.stored);
            continue;
        }
        EXPECT_EQ(boxes, QStringList{person + c.problem + unsaved});
        EXPECT_EQ(testsupport::DumpTables(conn(), tables), before);
        // The focus is back on the refused box.
        EXPECT_EQ(focusAfterRefusal, u("Edit3"));
    }
}

// The sheet has a heading in row 1, the known person in row 2 and an unknown one in row 3. Each
// click on SpeedButton2 meets the next thing left unset: the workbook, the pay column, the ID
// column, the last row. Only when all are given does the question come, so the order of the
// expected texts is the order of the window's checks.
TEST_F(CooperativeWindowTest, TheImportWindowRefusesThenReadsTheSheet)
{
    const QString path = folder.file(u("coop.xls"));
    writeXls(path, {{1, 1, u("เลขประชาชน")},
                    {2, 1, u("1100000000011")}, {2, 2, u("A-9")}, {2, 3, 100.0}, {2, 4, 50.0},
                    {3, 1, u("5555555555555")}, {3, 3, 10.0}});
    TCoeFrm w;
    modal::onNext([&](QWidget *) {
        EXPECT_EQ(child<QLabel>(&w, "EFile")->text(), u("Not open!"));
        EXPECT_TRUE(child<QCheckBox>(&w, "CheckBox2")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(&w, "CheckBox1")->isChecked());
        EXPECT_FALSE(child<QComboBox>(&w, "ESheet")->isEnabled());
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        // The path is handed over directly, so no file dialog has to be answered.
        w.OpenWorkbook(path);
        EXPECT_EQ(child<QPushButton>(&w, "SpeedButton1")->text(), u("ปิด Excel"));
        EXPECT_EQ(child<QComboBox>(&w, "ESheet")->currentText(), u("Coop"));
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(10 - 6);
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        // Cells are laid out as ID, member number, capital and debt in columns A to D. The
        // lower-case "b" must serve as column B; the deposit and fee boxes are left unfilled and
        // end as 0. Edit7 and Edit8 are the first and last row.
        const char *fields[][2] = {{"Edit1", "A"}, {"Edit2", "b"}, {"Edit3", "C"}, {"Edit4", "D"},
                                   {"Edit7", "2"}, {"Edit8", "3"}};
        for (const auto &[name, value] : fields)
            child<QLineEdit>(&w, name)->setText(u(value));
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        keepPicture(&w, "CoeFrm.png");
        // A row that is no whole number is told before the question.
        child<QLineEdit>(&w, "Edit8")->setText(u("3.5"));
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        EXPECT_EQ(w.focusWidget(), child<QLineEdit>(&w, "Edit8"));
        // A Thai digit three: the row boxes take Thai digits, so the range becomes rows 2 to 3.
        child<QLineEdit>(&w, "Edit8")->setText(u("๓"));
        // The unknown person is listed.
        modal::answerBoxes(&boxes, 1);
        countNextList();
        child<QPushButton>(&w, "SpeedButton2")->click();
        EXPECT_EQ(lists, 1);
        child<QPushButton>(&w, "SpeedButton1")->click();
        EXPECT_EQ(child<QLabel>(&w, "EFile")->text(), u("Not open!"));
        EXPECT_EQ(w.Workbook(), nullptr);
        w.close();
    });
    w.Execute();
    EXPECT_EQ(boxes, (QStringList{u("ยังไม่ได้เปิดแฟ้มข้อมูลเอ็กเซล"), u("ยังไม่ได้เลือกช่องรายจ่าย"),
                                  u("ยังไม่ได้ระบุคอลัมน์เลขประชาชน ไม่สามารถนำเข้าได้"),
                                  u("ข้อมูลในช่อง \"ถึงบรรทัดที่\" แถว \"3.5\" ต้องเป็นจำนวนเต็ม "
                                    "ไม่สามารถนำเข้าข้อมูลได้ กรุณาแก้ไขแล้วนำเข้าข้อมูลอีกครั้ง"),
                                  u("ยืนยันจะนำข้อมูลเข้าระเบียนสหกรณ์ใช่หรือไม่ ?")}));
    // The import replaced the record 101/5 of that column instead of adding a second, and keeps
    // "A-9" as the sheet has it. The pay column gets 100 + 50 = 150; the unknown person leaves no
    // record.
    EXPECT_EQ(records(10), QStringList{u("1100000000011/A-9/100/50/0/0")});
    EXPECT_EQ(module->SalTbl.field(u("PAY10")).asCurrency(), money("150"));
}

// Three states of the window in turn: no column chosen, column 11 that holds no record, and column
// 10 that holds one. The text file and the workbook word the empty case differently, which is why
// both are tried on column 11.
TEST_F(CooperativeWindowTest, TheFileWindowWritesTheTextFileAndTheWorkbook)
{
    const QString text = folder.file(u("COOP.DAT"));
    TCoxFrm w;
    modal::onNext([&](QWidget *) {
        EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("6"));
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox2")->currentText(), u("แบบคอมม่าคั่น"));
        keepPicture(&w, "CoxFrm.png");
        // Without a column nothing is selected and nothing written.
        modal::answerBoxes(&boxes, 1);
        w.WriteTextFile(text);
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(11 - 6);
        modal::answerBoxes(&boxes, 2);
        w.WriteTextFile(text);
        w.WriteWorkbook(folder.file(u("COOP.xls")));
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(10 - 6);
        // The second layout; the window opens on the first, the comma-separated one.
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(1);
        modal::answerBoxes(&boxes, 1);
        w.WriteTextFile(text);
        w.WriteWorkbook(folder.file(u("COOP.xlsx")));
        w.close();
    });
    w.Execute();
    EXPECT_EQ(boxes, (QStringList{u("ยังไม่ได้เลือกช่องรายจ่าย"), u("ไม่มีข้อมูลระเบียนสหกรณ์ที่เลือก"),
                                  u("ไม่มีข้อมูลในระเบียนสหกรณ์ที่เลือก"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // One person's record in the second layout makes a file of 112 bytes.
    // AFailedWriteLeavesTheEarlierFile counts on this being more than 100.
    EXPECT_EQ(bytes.size(), 112);
    // Member number 101 padded with zeros on the left to the width of 6 shown in Edit1.
    EXPECT_TRUE(bytes.startsWith("000101"));
    EXPECT_TRUE(QFile::exists(folder.file(u("COOP.xls"))));
    EXPECT_EQ(w.TextDialog()->windowTitle(), u("Save as text file"));
    EXPECT_EQ(w.TextDialog()->defaultSuffix(), u("DAT"));
    EXPECT_EQ(w.ExcelDialog()->windowTitle(), u("Save as excel file"));
}

// The member number is typed as the officer types it: Thai digits are the
// same number, stored in Arabic digits and padded so in the file; one that is
// none is refused naming the person and the box, and nothing is saved.  A
// stored number that is none is listed by the file, never padded.
TEST_F(CooperativeWindowTest, TheMemberNumberIsStoredAsReadAndTheFileCarriesIt)
{
    {
        // The inner block ends this window before the file window is made. Three refusals come
        // first in the same window, then the Thai digits, which are saved.
        TCopFrm w;
        modal::onNext([&](QWidget *) {
            for (const char *refused : {"12a", "", "A-1"}) {
                testsupport::typeKeys(child<QLineEdit>(&w, "Edit1"), u(refused));
                modal::answerBoxes(&boxes, 1);
                child<QPushButton>(&w, "BitBtn1")->click();
                EXPECT_TRUE(w.isVisible()) << refused;
                // After each refusal the focus has to be back on the member number, ready for
                // another try.
                EXPECT_EQ(w.focusWidget(), child<QLineEdit>(&w, "Edit1")) << refused;
            }
            testsupport::typeKeys(child<QLineEdit>(&w, "Edit1"), u("๑๒๓"));
            modal::answerBoxes(&boxes, 1);
            child<QPushButton>(&w, "BitBtn1")->click();
        });
        w.Execute(existing);
    }
    const QString whose = u("เลขประชาชน 1100000000011 สมชาย ใจดี ช่อง \"เลขสมาชิก\" ");
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    EXPECT_EQ(boxes, (QStringList{whose + u("เลขสมาชิก \"12a\" ต้องเป็นตัวเลขเท่านั้น") + unsaved,
                                  whose + u("ยังไม่ได้ระบุเลขสมาชิก") + unsaved,
                                  whose + u("เลขสมาชิก \"A-1\" ต้องเป็นตัวเลขเท่านั้น") + unsaved,
                                  u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")}));
    EXPECT_EQ(records(10), QStringList{u("1100000000011/123/5/0/0/0")});

    // The file pads the number read; a stored number that is none is listed.
    const QString text = folder.file(u("COOP.DAT"));
    // A second member in the same column with the number "X9", inserted directly, since the window
    // would refuse it.
    const std::int64_t b = person("3100000000002", "มาลี ศรีสุข", "20000", "0");
    record(b, "3100000000002", 10, "X9", "7");
    // Emptied so that the check below speaks of the file window alone.
    boxes.clear();
    TCoxFrm w;
    modal::onNext([&](QWidget *) {
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(10 - 6);
        // Only a list is armed and no box: a separate box for the finished file is not expected.
        countNextList();
        w.WriteTextFile(text);
        w.close();
    });
    w.Execute();
    // Done and the row not sent are one message: the list says it above the row.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u("\n")).toStdString();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(listMessages, QStringList{u("บันทึกข้อมูลเสร็จแล้ว")});
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 123 padded to six places, followed by the comma of the first layout.
    EXPECT_TRUE(bytes.startsWith("000123,")) << bytes.toStdString();
    EXPECT_EQ(bytes.count('\n'), 1) << "the member whose number is none is not written";
}

TEST_F(CooperativeWindowTest, AWidthThatIsNoWholeNumberWritesNothing)
{
    const QString text = folder.file(u("COOP.DAT"));
    TCoxFrm w;
    modal::onNext([&](QWidget *) {
        // The column is chosen first, so that the refusal met is the one for the width. The two
        // values get different messages: 7.5 is a number but not a whole one, while a Thai seven
        // followed by a word is no number at all.
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(10 - 6);
        for (const char *typed : {"7.5", "๗ ตัว"}) {
            child<QLineEdit>(&w, "Edit1")->setText(QString::fromUtf8(typed));
            modal::answerBoxes(&boxes, 1);
            w.WriteTextFile(text);
        }
        w.close();
    });
    w.Execute();
    EXPECT_EQ(boxes, (QStringList{u("ข้อมูลในช่อง \"รหัสสมาชิกสหกรณ์\" จำนวนตัวอักษรรหัสสมาชิก \"7.5\" ต้องเป็นจำนวนเต็ม "
                                    "ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง"),
                                  u("ข้อมูลในช่อง \"รหัสสมาชิกสหกรณ์\" \"๗ ตัว\" ไม่ใช่ตัวเลขที่ถูกต้อง "
                                    "ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง")}));
    EXPECT_FALSE(QFile::exists(text));
}

TEST_F(CooperativeWindowTest, AFailedWriteLeavesTheEarlierFile)
{
    // A folder of its own, because the last check lists every file in it and expects just this
    // one.
    testsupport::TempFolder out;
    const QString path = out.file(u("COOP.DAT"));
    {
        // The block closes the file, so the earlier contents are on disk before the window writes.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("last month");
    }
    TCoxFrm w;
    modal::onNext([&](QWidget *) {
        child<QComboBox>(&w, "ComboBox1")->setCurrentIndex(10 - 6);
        // In this layout one record is 112 bytes, so the limit of 100 below strikes during the
        // write.
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(1);
        // The system refuses a file longer than 100 bytes, inside the first record.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // A copy with only the soft limit lowered. The hard limit is kept, so the process may
        // raise the soft one again afterwards. The limit holds for the whole process, so it
        // surrounds this one write and nothing more.
        rlimit limit = saved;
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        modal::answerBoxes(&boxes, 1);
        w.WriteTextFile(path);
        // The limit is lifted before the signal's handling is put back; the other way round, a
        // write between the two could end the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        w.close();
    });
    w.Execute();
    // An ASSERT, since constFirst on an empty list is not allowed.
    ASSERT_EQ(boxes.size(), 1);
    // The wording of the failure is left open; it must just not be the message of success.
    EXPECT_NE(boxes.constFirst(), u("บันทึกข้อมูลเสร็จแล้ว"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("last month"));
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // here.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("COOP.DAT")});
}

} // namespace
