/*
 * Drives the deduction import window from opening to closing and then checks what reached the
 * database. The fixture stores two persons and writes a small workbook naming one of them; each
 * test picks the kind through the ITax setting, then runs its steps inside the open window.
 * Message texts gather in boxes and print codes in printed, so both can be compared after the
 * window has gone. Salary amounts and TB_CONFIG rows show whether a run was refused or completed.
 */
#include "dataexchange/gui/ITaxUnt.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"

#include "../foundation/ModalDriver.h"
#include "ExchangeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace exchangetest;

namespace {

// Holds the data the tests share. The second person is left out of the workbook on purpose of the
// checks: his PAY12 stays 6.00 when an import is refused and becomes 0.00 when one completes.
class ITaxFrmTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        a = person(u("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
        b = person(u("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
        module->Config().WriteString(u("SLJ6"), u("Count"), u("1"));
        module->Config().WriteString(u("SLJ6"), u("1"), u("12"));
        // One person block at rows 14..16, its deduction 321 in column R.
        path = folder.file(u("pension.xlsx"));
        // Cells are row, column, value, with columns counted from 1: 4 is D and 18 is R. The
        // dashed number in D14 has the same 13 digits as the first person's 1100000000011.
        writeXlsx(path, {{14, 2, 1.0}, {14, 4, u("1-1000-00000-01-1")}, {15, 4, 1.0}, {15, 18, 100.0},
                         {16, 4, 2.0}, {16, 18, 321.0}});
    }

    // Runs a test's steps while the window is shown modally. The steps are registered before
    // Execute because control comes back here once the window closes, so an action must end by
    // closing it. Capturing the window by reference works because it outlives Execute.
    void run(std::function<void(TITaxFrm &)> action)
    {
        TITaxFrm window;
        // Codes are recorded instead of printed, so a test can compare the exact list.
        window.PrintByCode = [this](int code) { printed << code; };
        modal::onNext([&window, action](QWidget *) { action(window); });
        window.Execute();
    }

    QString field(TITaxFrm &w, const char *name) { return child<QLineEdit>(&w, name)->text(); }

    std::int64_t a = 0, b = 0;
    QString path;
    QList<int> printed;
};

TEST_F(ITaxFrmTest, TheKindChosenLastOpensWithItsDefaults)
{
    module->Config().WriteString(u("ITax"), u("7"), u("12"));
    run([this](TITaxFrm &w) {
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox3")->currentText(), u("หนี้รายที่ 2"));
        // These defaults fit the workbook from SetUp: the block starts at row 14 and its amounts
        // are in R. First and last row are both 14, so an import needs Edit2 changed first.
        const QStringList fields{field(w, "Edit1"), field(w, "Edit2"), field(w, "Edit3"),
                                 field(w, "Edit4"), field(w, "Edit5"), field(w, "Edit6")};
        EXPECT_EQ(fields, (QStringList{u("14"), u("14"), u("1"), u("R"), u("B"), u("D")}));
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox2")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox2")->itemText(47).left(5), u("SLJ12"));
        // Import stays disabled until a workbook is open; the same button is checked again after
        // OpenWorkbook.
        EXPECT_FALSE(child<QPushButton>(&w, "SpeedButton2")->isEnabled());
        EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), u("<none>"));
        w.OpenWorkbook(path);
        EXPECT_TRUE(child<QPushButton>(&w, "SpeedButton2")->isEnabled());
        // PAYMORA_SAMPLE_OUT=<folder> keeps a picture of the window there for a look.
        if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
            w.grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/ITaxFrm.png"));
        EXPECT_EQ(child<QPushButton>(&w, "SpeedButton1")->text(), u("ปิด Excel"));
        w.close();
    });
}

// Three refusals in one window: an export item, a calculated column, and equal first and last
// rows. Each comes after the question is answered, so two boxes are expected per click, six in
// all.
TEST_F(ITaxFrmTest, RefusalsZeroNothingAndStoreNothing)
{
    module->Config().WriteString(u("ITax"), u("7"), u("12"));
    run([this](TITaxFrm &w) {
        w.OpenWorkbook(path);
        child<QLineEdit>(&w, "Edit2")->setText(u("16"));
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(47); // SLJ12
        // The answers are queued before the click, because the click does not return until its
        // boxes are closed.
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "SpeedButton2")->click();
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(13); // PAY2
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "SpeedButton2")->click();
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(23); // PAY12
        // Edit1 still holds 14, so this makes both rows equal and brings the third refusal, now
        // that PAY12 is a column that may be imported.
        child<QLineEdit>(&w, "Edit2")->setText(u("14"));
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "SpeedButton2")->click();
        w.close();
    });
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันนำเข้าข้อมูลใช่หรือไม่ ?"),
                                  u("ช่องนำเข้าข้อมูลเป็นรายการส่งออกของ สลจ.6 ไม่สามารถนำเข้าได้"),
                                  u("ยืนยันนำเข้าข้อมูลใช่หรือไม่ ?"),
                                  u("รายจ่ายช่อง \"PAY2 - ") + ExpenseCaptions[2]
                                      + u("\" เป็นช่องที่มาจากการคำนวณ ไม่สามารถนำเข้าได้"),
                                  u("ยืนยันนำเข้าข้อมูลใช่หรือไม่ ?"),
                                  u("บรรทัดข้อมูลถูกระบุเป็นบรรทัดเดียวกัน โปรดตรวจสอบ")}));
    EXPECT_EQ(rows(u("select PAY12 from TB_SALARY order by ID")), (QStringList{u("5.00"), u("6.00")}));
    // The one row is the setting written at the start of the test. The prefix also matches ITax12,
    // so settings saved by a refused run would raise the count.
    EXPECT_EQ(text(u("select count(*) from TB_CONFIG where SECTOR starting with 'ITax'")), u("1"));
}

// The row and spacing boxes are read once as counts before the question: a
// box that is no whole number is told naming it, nothing asked or written;
// Thai digits read as the same rows.
TEST_F(ITaxFrmTest, TheRowAndSpacingBoxesAreReadAsCountsBeforeTheQuestion)
{
    module->Config().WriteString(u("ITax"), u("7"), u("12"));
    const QString tail = u(" ไม่สามารถนำเข้าข้อมูลได้ กรุณาแก้ไขแล้วนำเข้าข้อมูลอีกครั้ง");
    run([this](TITaxFrm &w) {
        w.OpenWorkbook(path);
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(23); // PAY12
        const struct
        {
            const char *box;
            // Each case spoils one box and puts its old text back afterwards, so the next message
            // can come from the next box alone. The 2 is a valid number but above the spacing
            // limit of 1.
            const char *typed;
        } refused[] = {{"Edit3", "x"}, {"Edit3", "2"}, {"Edit1", "14.5"}, {"Edit2", ""}};
        for (const auto &c : refused) {
            const QString kept = child<QLineEdit>(&w, c.box)->text();
            child<QLineEdit>(&w, c.box)->setText(u(c.typed));
            // One answer is enough: the refusal comes before the question. Edit2 is still 14 like
            // Edit1 here, yet the equal-rows message does not appear, as that check follows the
            // question.
            modal::answerBoxes(&boxes, 1);
            child<QPushButton>(&w, "SpeedButton2")->click();
            EXPECT_EQ(w.focusWidget(), child<QLineEdit>(&w, c.box)) << c.typed;
            child<QLineEdit>(&w, c.box)->setText(kept);
        }
        // Thai digits for 14, 16 and 1, the same values the completed import below types as 16 and
        // takes from the defaults.
        child<QLineEdit>(&w, "Edit1")->setText(u("๑๔"));
        child<QLineEdit>(&w, "Edit2")->setText(u("๑๖"));
        child<QLineEdit>(&w, "Edit3")->setText(u("๑"));
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "SpeedButton2")->click();
        w.close();
    });
    EXPECT_EQ(boxes, (QStringList{u("ข้อมูลในช่อง \"ระยะบรรทัด\" \"x\" ไม่ใช่ตัวเลขที่ถูกต้อง") + tail,
                                  u("ข้อมูลในช่อง \"ระยะบรรทัด\" ระยะบรรทัด \"2\" เกินกว่าที่รับได้ (ไม่เกิน 1)") + tail,
                                  u("ข้อมูลในช่อง \"คนแรกตั้งแต่บรรทัด\" แถว \"14.5\" ต้องเป็นจำนวนเต็ม") + tail,
                                  u("ข้อมูลในช่อง \"คนสุดท้ายบรรทัดที่\" ยังไม่ได้ระบุแถว") + tail,
                                  u("ยืนยันนำเข้าข้อมูลใช่หรือไม่ ?"), u("นำเข้าข้อมูลเสร็จแล้ว")}));
    // The amount is R16, where D holds 2, not the 100 in R15. The person missing from the workbook
    // drops from 6.00 to 0.00.
    EXPECT_EQ(rows(u("select PAY12 from TB_SALARY order by ID")), (QStringList{u("321.00"), u("0.00")}));
}

TEST_F(ITaxFrmTest, ACompletedImportStoresTheKindAndTheCheckPrints)
{
    module->Config().WriteString(u("ITax"), u("7"), u("12"));
    run([this](TITaxFrm &w) {
        w.OpenWorkbook(path);
        child<QLineEdit>(&w, "Edit2")->setText(u("16"));
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(23); // PAY12
        modal::answerBoxes(&boxes, 2);
        child<QPushButton>(&w, "SpeedButton2")->click();
        // The check of the direct-pay item of column 12 after the import.
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(47);
        child<QPushButton>(&w, "SpeedButton4")->click();
        EXPECT_TRUE(module->ChkTbl.isOpen());
        EXPECT_EQ(module->ChkTbl.recordCount(), 1); // both sides of the one person; nobody else has an amount
        w.close();
    });
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันนำเข้าข้อมูลใช่หรือไม่ ?"), u("นำเข้าข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(rows(u("select PAY12 from TB_SALARY order by ID")), (QStringList{u("321.00"), u("0.00")}));
    // Exactly one code, so the import itself prints nothing and the check prints once.
    EXPECT_EQ(printed, QList<int>{28});
    // Settings are kept per kind, in a section named ITax plus the kind: here the item index and
    // the last row, while ITax itself holds the kind.
    EXPECT_EQ(text(u("select VALS from TB_CONFIG where SECTOR = 'ITax12' and ITEMS = '7'")), u("23"));
    EXPECT_EQ(text(u("select VALS from TB_CONFIG where SECTOR = 'ITax12' and ITEMS = '2'")), u("16"));
    EXPECT_EQ(text(u("select VALS from TB_CONFIG where SECTOR = 'ITax' and ITEMS = '7'")), u("12"));
    EXPECT_FALSE(module->ChkTbl.isOpen()); // let go when the window ends
}

} // namespace
