/*
 * Drives the contract window TInsFrm through its widgets and checks the message boxes it shows and
 * the rows it leaves in TB_INSURE and TB_SALARY. The fixture files one person with one contract,
 * makes that person current in SalTbl and opens InsTbl on that person's contracts. Tests then go
 * through run, whose action works the widgets while the window is up. Answers to message boxes are
 * queued before the click that raises them, and their texts collect in boxes, to be compared once
 * the window has closed.
 */
#include "dataexchange/gui/InsUnt.h"

#include "foundation/Globals.h"

#include "../foundation/ModalDriver.h"
#include "ExchangeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace exchangetest;

namespace {

class InsFrmTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it is looked for here
        // before module and the connection are used.
        if (HasFatalFailure())
            return;
        personId = person(u("1100000000011"), u("ก"), {{u("PAY10"), Currency::baht(70)}});
        // The person was inserted a moment ago, so the table is reread before locate can land on
        // the row. That current row is the person a new contract is filed under.
        module->SalTbl.refresh();
        ASSERT_TRUE(module->SalTbl.locate(u("ID"), db::Value(personId)));
        // Column 10 and number ABC-1 are what the tests expect to find in the window. The ID comes
        // back from the insert itself, so no second query is needed.
        contractId = std::get<std::int64_t>(conn().scalar(
            u("insert into TB_INSURE (SAL_ID, PID, PAYNO, INSURENO, PRICE) values (?, ?, 10, 'ABC-1', 0) returning ID"),
            {personId, u("1100000000011")}));
        module->InsTbl.close();
        module->InsTbl.setSql(u("select * from TB_INSURE where SAL_ID = ?"));
        module->InsTbl.setParams({personId});
        module->InsTbl.open();
    }

    // Runs the window for id; action runs once it shows.
    void run(std::int64_t id, std::function<void(TInsFrm &)> action)
    {
        TInsFrm window;
        // The action is registered before Execute, which shows the window. It holds the window by
        // reference, which is sound because the window lives until run returns.
        modal::onNext([&window, action](QWidget *) { action(window); });
        window.Execute(id);
    }

    std::int64_t personId = 0;
    std::int64_t contractId = 0;
};

TEST_F(InsFrmTest, EditingOpensOnTheColumnAndNumberAndSavesThem)
{
    run(contractId, [this](TInsFrm &w) {
        EXPECT_EQ(child<QComboBox>(&w, "PCombo")->currentText(), u("10..") + ExpenseCaptions[10]);
        EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("ABC-1"));
        EXPECT_TRUE(child<QCheckBox>(&w, "CheckBox1")->isChecked());
        EXPECT_FALSE(child<QPushButton>(&w, "BitBtn3")->isEnabled());
        child<QLineEdit>(&w, "Edit1")->setText(u("ABC-2"));
        // The list starts at column 6, so index 11 - 6 = 5 is column 11, the PAYNO expected below.
        child<QComboBox>(&w, "PCombo")->setCurrentIndex(11 - 6);
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "BitBtn1")->click();
    });
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"), u("บันทึกเสร็จแล้ว")}));
    EXPECT_EQ(rows(u("select SAL_ID, PID, PAYNO, INSURENO from TB_INSURE")),
              QStringList{QString::number(personId) + u("|1100000000011|11|ABC-2")});
}

TEST_F(InsFrmTest, ANewContractIsAddedForTheCurrentPerson)
{
    run(-1, [this](TInsFrm &w) {
        EXPECT_EQ(child<QComboBox>(&w, "PCombo")->currentIndex(), -1);
        // One answer only: with no column chosen the refusal comes before any question, and the
        // window stays up for the second try.
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "BitBtn1")->click(); // no column chosen
        child<QLineEdit>(&w, "Edit1")->setText(u("NEW-9"));
        child<QComboBox>(&w, "PCombo")->setCurrentIndex(0);
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "BitBtn1")->click();
    });
    EXPECT_EQ(boxes.value(0), u("ยังไม่ได้เลือกช่องรายจ่าย"));
    EXPECT_EQ(rows(u("select PAYNO, INSURENO from TB_INSURE order by ID")), (QStringList{u("10|ABC-1"), u("6|NEW-9")}));
}

TEST_F(InsFrmTest, ARowDeletedMeanwhileSavesNothing)
{
    run(contractId, [this](TInsFrm &w) {
        // The row goes behind the window's back and InsTbl is reread, so the save finds nothing to
        // change. The window still closes, and the contract must not be inserted again.
        conn().execute(u("delete from TB_INSURE"));
        module->InsTbl.refresh();
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "BitBtn1")->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(boxes.value(1), u("มีข้อผิดพลาดในการบันทึกข้อมูล ให้ทดลองกับมาแก้ไขใหม่"));
    EXPECT_EQ(text(u("select count(*) from TB_INSURE")), u("0"));
}

TEST_F(InsFrmTest, TheWorkbookModeRefusesWithoutAWorkbookAndReadsOneWhenOpen)
{
    const QString path = folder.file(u("contracts.xlsx"));
    // Each cell is row, column, value: row 2 holds the PID in A, the contract number in B and the
    // amount in C.
    writeXlsx(path, {{2, 1, u("1100000000011")}, {2, 2, u("K-77")}, {2, 3, 450.0}});
    run(-1, [this, path](TInsFrm &w) {
        child<QCheckBox>(&w, "CheckBox2")->click();
        EXPECT_FALSE(child<QCheckBox>(&w, "CheckBox1")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(&w, "Edit1")->isEnabled());
        child<QComboBox>(&w, "PCombo")->setCurrentIndex(10 - 6);
        child<QCheckBox>(&w, "CheckBox3")->setChecked(true);
        // Here the question comes first and the missing workbook is told only after it, with PAY10
        // still at 70.00.
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "BitBtn1")->click();
        EXPECT_EQ(text(u("select PAY10 from TB_SALARY")), u("70.00"));

        w.OpenWorkbook(path);
        EXPECT_EQ(child<QPushButton>(&w, "BitBtn3")->text(), u("ปิดแฟ้ม"));
        // PAYMORA_SAMPLE_OUT=<folder> keeps a picture of the window there for a look.
        if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
            w.grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/InsFrm.png"));
        EXPECT_FALSE(child<QCheckBox>(&w, "CheckBox1")->isEnabled());
        // A row that is no whole number is told before the question, the
        // column untouched; Thai digits are rows like any other.
        child<QLineEdit>(&w, "Edit2")->setText(u("1.5"));
        child<QLineEdit>(&w, "Edit3")->setText(u("๒"));
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "BitBtn1")->click();
        EXPECT_EQ(w.focusWidget(), child<QLineEdit>(&w, "Edit2"));
        EXPECT_EQ(text(u("select PAY10 from TB_SALARY")), u("70.00"));
        // Edit3 keeps its Thai digit two from the refused try, so the import reads row 2 to row 2.
        child<QLineEdit>(&w, "Edit2")->setText(u("2"));
        child<QLineEdit>(&w, "Edit4")->setText(u("a"));
        child<QLineEdit>(&w, "Edit5")->setText(u("B"));
        child<QLineEdit>(&w, "Edit6")->setText(u("C"));
        // The list shows after every run, here with no problem row.
        modal::answerBoxes(&boxes, 1);
        // The filter lets the handler take only the list window, not a message box or the file
        // dialog. The answer for the closing notice is queued before the list closes, since that
        // box comes after it.
        modal::onNext([this](QWidget *list) {
            modal::answerBoxes(&boxes, 1);
            list->close();
        }, [](QWidget *m) { return m->objectName() != u("OpenDialog1") && !modal::isMessageBox(m)
                                   && m->inherits("TMesFrm"); });
        child<QPushButton>(&w, "BitBtn1")->click();
        EXPECT_TRUE(w.isVisible());
        // An import leaves the window open, so the action closes it to let Execute return.
        w.close();
    });
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"), u("ยังไม่ได้เปิดแฟ้ม Excel"),
                                  u("ข้อมูลในช่อง \"อ่านจากบรรทัด\" แถว \"1.5\" ต้องเป็นจำนวนเต็ม "
                                    "ไม่สามารถนำเข้าข้อมูลได้ กรุณาแก้ไขแล้วนำเข้าข้อมูลอีกครั้ง"),
                                  u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"), u("อ่านข้อมูลเสร็จเรียบร้อยแล้ว")}));
    EXPECT_EQ(text(u("select PAY10 from TB_SALARY")), u("450.00"));
    // The row ABC-1 is no longer there: the person's column 10 now has the one contract read from
    // the workbook.
    EXPECT_EQ(rows(u("select PAYNO, INSURENO, PRICE from TB_INSURE order by ID")),
              (QStringList{u("10|K-77|450.00")}));
}

} // namespace
