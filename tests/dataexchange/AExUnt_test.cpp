/*
 * Drives the back-pay window from an opened workbook to the entries stored in TB_BACKPAY. The
 * fixture adds one person and writes a small sheet; each test then works the window's boxes and
 * buttons from inside its modal run and closes it at the end. Answers to message boxes have to be
 * queued before the click that brings the boxes up, because that click doesn't return until they
 * are answered. The texts shown are gathered in order in one list, which is compared once the
 * window has closed.
 */
#include "dataexchange/gui/AExUnt.h"

#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include "../foundation/ModalDriver.h"
#include "ExchangeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace exchangetest;

namespace {

class AExFrmTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        a = person(u("1100000000011"), u("สมชาย"), {{u("SUR"), u("นาย")}, {u("PTYPE"), u("1..ข้าราชการ")}});
        path = folder.file(u("backpay.xlsx"));
        // Each cell is row, column, value. Row 2 carries the added person's number and leaves
        // column 2 blank; its dates span two months, 1 March to 30 April 2567. Row 3 has only a
        // number that doesn't belong to that person.
        writeXlsx(path,
                  {{2, 1, u("1100000000011")},
                   {2, 3, 100.0},
                   {2, 4, u("ชำนาญการ")},
                   {2, 5, 200.0},
                   {2, 6, u("01/03/2567")},
                   {2, 7, u("30/04/2567")},
                   {3, 1, u("5555")}});
        // Opened before the window runs, so that the second test can check that the window leaves
        // the table open.
        module->BacTbl.open();
    }

    // The handler is set before Execute, which blocks until the window closes; an action that
    // doesn't close the window would leave the test hanging.
    void run(std::function<void(TAExFrm &)> action)
    {
        TAExFrm window;
        modal::onNext([&window, action](QWidget *) { action(window); });
        window.Execute();
    }

    void type(TAExFrm &w, const char *box, const QString &text) { child<QLineEdit>(&w, box)->setText(text); }

    std::int64_t a = 0;
    QString path;
};

TEST_F(AExFrmTest, OpensEmptyWithoutAFileAndEnablesTheSettingsWithOne)
{
    run([this](TAExFrm &w) {
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("<none>"));
        EXPECT_EQ(child<QPushButton>(&w, "SpeedButton1")->text(), u("เปิดแฟ้ม"));
        EXPECT_FALSE(child<QPushButton>(&w, "SpeedButton3")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(&w, "Edit1")->isEnabled());
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox2")->currentText(), u("0..ทุกประเภท"));
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox2")->count(), 5);
        EXPECT_EQ(child<TPlioDateTimePicker>(&w, "FDate1")->Date(), CurrentDate());
        // Opened by path, which avoids a file chooser; SpeedButton1 is clicked further down only
        // to close the workbook.
        w.OpenWorkbook(path);
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), path);
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox1")->currentText(), u("Data"));
        EXPECT_EQ(child<QPushButton>(&w, "SpeedButton1")->text(), u("ปิดแฟ้ม"));
        for (const char *name : {"Edit1", "Edit10", "CheckBox1", "CheckBox4", "ComboBox2", "SpeedButton3"})
            EXPECT_TRUE(child<QWidget>(&w, name)->isEnabled()) << name;
        if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
            w.grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/AExFrm.png"));
        child<QPushButton>(&w, "SpeedButton1")->click();
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("<none>"));
        EXPECT_FALSE(child<QPushButton>(&w, "SpeedButton3")->isEnabled());
        EXPECT_EQ(w.Workbook(), nullptr);
        w.close();
    });
}

TEST_F(AExFrmTest, RefusesEqualRowsAndAsksAboutEmptyBoxesBeforeBuilding)
{
    run([this](TAExFrm &w) {
        w.OpenWorkbook(path);
        type(w, "Edit1", u("2"));
        type(w, "Edit2", u("2"));
        // The boxes Edit3 to Edit9 take the column letters A to G, which are the sheet's columns 1
        // to 7.
        for (const auto &[box, column] : {std::pair{"Edit3", "A"},
                                          {"Edit4", "B"},
                                          {"Edit5", "C"},
                                          {"Edit6", "D"},
                                          {"Edit7", "E"},
                                          {"Edit8", "F"},
                                          {"Edit9", "G"}})
            type(w, box, QLatin1String(column));
        type(w, "Edit10", u("ที่ 5/2567"));
        // Equal rows are refused before the question.
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton3")->click();
        // Only one answer was queued, and the refusal used it; the count shows that nothing was
        // written.
        EXPECT_EQ(text(u("select count(*) from TB_BACKPAY")), u("0"));

        // Column B (the old level) left out: the question, then the entries.
        type(w, "Edit2", u("3"));
        type(w, "Edit4", QString());
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        modal::answerBoxes(&boxes, 2);
        // The list of messages is picked out by its class. The answer for the closing message is
        // queued from inside it, before it is closed, since that box comes after the two
        // questions.
        modal::onNext(
            [this](QWidget *list) {
                modal::answerBoxes(&boxes, 1);
                list->close();
            },
            [](QWidget *m) { return m->inherits("TMesFrm"); });
        child<QPushButton>(&w, "SpeedButton3")->click();
        w.close();
    });
    EXPECT_EQ(boxes,
              (QStringList{u("การระบุบรรทัดข้อมูลไม่ถูกต้อง ระบุใหม่"), u("ยืนยันจะสร้างรายการตกเบิกตามที่กำหนดใช่หรือไม่ ?"),
                           u("กำหนดข้อมูลไม่ครบทุกรายการ ยืนยันจะสร้างรายการต่อไปหรือไม่ ?"), u("สร้างรายการเสร็จแล้ว")}));
    // One sheet row becomes one entry for each month it covers: 01/03/2567 to 30/04/2567 gives
    // 25670301 to 25670331 and 25670401 to 25670430, with the same rates in both. O_PATH is empty
    // because its column was left out.
    EXPECT_EQ(rows(u("select SAL_ID, FULLNAME, O_PATH, O_RATE, N_PATH, N_RATE, "
                     "ST_DATE, ED_DATE, C_ORDER "
                     "from TB_BACKPAY order by ID")),
              (QStringList{QString::number(a) + u("|นายสมชาย||100.00|ชำนาญการ|200.00|25670301|25670331|ที่ 5/2567"),
                           QString::number(a)
                               + u("|นายสมชาย||100.00|ชำนาญการ|200.00|25670401|"
                                   "25670430|ที่ 5/2567")}));
    EXPECT_TRUE(module->BacTbl.isOpen());
}

} // namespace
