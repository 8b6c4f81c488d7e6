// The Krung Thai Bank window offscreen, on a real database.

#include "banking/gui/KtbUnt.h"
#include "foundation/Currency.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include "BankTestSupport.h"
#include "BankWindowSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace banktest;

// Each test gets its own window, database and scripted officer from the base fixture. The officer
// answers the dialogs and records them in officer.seen, so the tests can check both the wording
// and the order of what was asked.
class KtbWindowTest : public BankWindowTest<TKtbFrm>
{
protected:
    void SetUp() override
    {
        BankWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        // The sender is set before the window is shown, because the first activation copies it
        // into Edit2.
        CfgBankMove = u("นางสาวการเงิน ละเอียด");
    }
    void TearDown() override
    {
        // The handler is static and outlives the window, and the tests' handlers hold a reference
        // to a local counter. Clearing it keeps a later test from calling into a variable that is
        // gone.
        TKtbFrm::SetPrintHandler({});
        BankWindowTest::TearDown();
    }

    TPlioDateTimePicker *date(const char *name) const { return child<TPlioDateTimePicker>(name); }
    // The four results in a fixed order: transfers, their total, reserved persons, and errors with
    // the negatives in brackets.
    QStringList results() const
    {
        return {label("Label4"), label("Label6"), label("Label22"), label("Label23")};
    }

    // The window over the office's persons as the print window's send command leaves them.
    void openOverOffice()
    {
        // The order matters: the persons must be in the database before the list is sent, and the
        // list must be there before showing the window triggers its first activation.
        ktbOffice();
        sendList();
        window->show();
    }
};

TEST_F(KtbWindowTest, TheFirstActivationResetsDatesResultsAndButtons)
{
    EXPECT_EQ(window->windowTitle(), u("ส่งเงินโอนธนาคาร กรุงไทย . . ."));
    EXPECT_EQ(child<QComboBox>("MCombo")->currentText(), u("ONE DAY"));
    openOverOffice();
    EXPECT_EQ(date("Date1")->Date(), CurrentDate());
    EXPECT_EQ(date("Date2")->Date(), CurrentDate());
    // Persons are already loaded, but activation does not calculate: the results stay at zero
    // until BitBtn1 is clicked.
    EXPECT_EQ(results(), QStringList({u("0"), u("0.00"), u("0"), u("0 (ติดลบ 0)")}));
    EXPECT_EQ(label("Label18"), u("123-4-56789-0"));
    EXPECT_EQ(label("Label17"), u("สพป.ทดสอบ"));
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), u("นางสาวการเงิน ละเอียด"));
    EXPECT_EQ(child<QComboBox>("TCombo")->count(), 3);
    EXPECT_FALSE(button("BitBtn2")->isEnabled());
    EXPECT_FALSE(button("BitBtn4")->isEnabled());

    button("BitBtn1")->click();
    EXPECT_EQ(results(), QStringList({u("3"), u("42,346.17"), u("2"), u("0 (ติดลบ 0)")}));
    EXPECT_TRUE(button("BitBtn2")->isEnabled());
    // No print handler is set in this test, which keeps BitBtn4 off after a calculation that
    // allows saving. The next test sets one and sees the button come on.
    EXPECT_FALSE(button("BitBtn4")->isEnabled()) << "the control sheet is not there yet";
    EXPECT_EQ(officer.seen, QStringList()) << "no message list without problem rows";

    // Changed and closed: the next showing starts afresh, the method kept.
    child<QLineEdit>("Edit1")->setText(u("555"));
    child<QComboBox>("TCombo")->setCurrentIndex(2);
    child<QComboBox>("MCombo")->setCurrentIndex(1);
    date("Date1")->SetDate(dateBE(2568, 3, 5));
    button("BitBtn3")->click();
    // Closing the window sets this flag again, and so the next show runs the whole reset once
    // more.
    EXPECT_TRUE(window->FirstActivation);
    window->show();
    EXPECT_EQ(results(), QStringList({u("0"), u("0.00"), u("0"), u("0 (ติดลบ 0)")}));
    EXPECT_TRUE(child<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_EQ(child<QComboBox>("TCombo")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("MCombo")->currentText(), u("TWO DAY"));
    EXPECT_EQ(date("Date1")->Date(), CurrentDate());
    // The total held by the window is reset along with its label; the save compares against this
    // value, not against the text shown.
    EXPECT_EQ(window->CheckTotal(), Currency());
    EXPECT_FALSE(button("BitBtn2")->isEnabled());
}

TEST_F(KtbWindowTest, ProblemsAreListedAndANegativeKeepsSaveAndPrintOff)
{
    int printed = 0;
    TKtbFrm::SetPrintHandler([&printed](TKtbFrm &) { ++printed; });
    // The pay of 1000 less the deduction of 1500.25 leaves -500.25, the amount expected in the
    // list below.
    add({"นาย", "หัก เกิน", "4445556667", "1000", "3100100000099", 0, 0, "1500.25"});
    add({"นาย", "บัญชี สั้น", "12-345-678", "500", "3100100000088"});
    openOverOffice();
    button("BitBtn1")->click();
    EXPECT_EQ(officer.seen, QStringList{u("list")});
    ASSERT_EQ(officer.lists.size(), 1);
    // The list shown holds just the two problem rows, without the column line and headings that
    // start ProblemList.
    EXPECT_EQ(officer.lists[0].size(), 2);
    EXPECT_EQ(officer.lists[0][0], QStringList({u("3100100000099"), u("นายหัก เกิน"), u("-500.25")}));
    // Transfers, total and reserved are the same as without the two added persons: a faulty person
    // changes only the error counter.
    EXPECT_EQ(results(), QStringList({u("3"), u("42,346.17"), u("2"), u("2 (ติดลบ 1)")}));
    EXPECT_FALSE(button("BitBtn2")->isEnabled());
    EXPECT_FALSE(button("BitBtn4")->isEnabled());

    // Without the negative person both come on, printing with its handler.
    conn().execute(u("delete from TB_SALARY where PAY6 > 0"));
    // The list is sent again so that the calculation works on the persons left after the delete.
    sendList();
    button("BitBtn1")->click();
    // The negative person alone had kept the buttons off; a short account is an error too but does
    // not prevent saving.
    EXPECT_TRUE(button("BitBtn2")->isEnabled());
    EXPECT_TRUE(button("BitBtn4")->isEnabled());
    button("BitBtn4")->click();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(officer.seen.last(), u("question: ยืนยันจะพิมพ์ใบสรุปงบหน้ารายงานการโอนเงินใช่หรือไม่ ?"));
}

TEST_F(KtbWindowTest, PrintingWithoutResultsSaysToCalculateFirst)
{
    int printed = 0;
    TKtbFrm::SetPrintHandler([&printed](TKtbFrm &) { ++printed; });
    openOverOffice();
    // The slot is called directly because the button is disabled here, and click() does nothing on
    // a disabled button. The handler is set, so only the missing results can stop the printing,
    // and that is found after the question.
    window->BitBtn4Click();
    EXPECT_EQ(officer.seen, QStringList({u("question: ยืนยันจะพิมพ์ใบสรุปงบหน้ารายงานการโอนเงินใช่หรือไม่ ?"),
                                         u("error: ยังไม่มีรายการข้อมูล ควรคลิกปุ่ม \"คำนวณ\" ก่อน")}));
    EXPECT_EQ(printed, 0);
}

TEST_F(KtbWindowTest, SavesPostTrfAfterItsQuestionsAndKeepsTheSender)
{
    openOverOffice();
    officer.file = out.file(u("POST.TRF"));
    // Without a calculation the save stops at once: the error is the only thing seen, before any
    // question or file dialog.
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen, QStringList{u("error: ยังไม่ได้คำนวณยอดเงินรวมเพื่อตรวจสอบ")});
    EXPECT_FALSE(QFile::exists(officer.file));

    button("BitBtn1")->click();
    // The golden file carries a fixed transfer date, while activation has set today's. Changing
    // the date after the calculation does not make its total invalid.
    date("Date2")->SetDate(dateBE(2568, 3, 5));
    child<QLineEdit>("Edit2")->setText(u("นายผู้โอน ใหม่"));
    officer.seen.clear();
    QAction *item = window->KPop()->findChild<QAction *>(u("MenuItem1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u("บันทึกเป็น POST.TRF"));
    item->trigger();
    // With no answers queued the officer says yes to everything, so this is the full course of a
    // save: confirmation, file dialog, final message.
    EXPECT_EQ(officer.seen, QStringList({u("question: ยืนยันจะสร้างรายการโอนเงินใช่หรือไม่ ?"), u("file: Save to BRPOST"),
                                         u("message: สร้างแฟ้มข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("POST.TRF"));
    EXPECT_EQ(officer.suffix, u("TRF"));
    EXPECT_EQ(officer.filters, QStringList({u("BRPost File(s). (*.trf)"), u("All File(s). (*.*)")}));
    EXPECT_EQ(readFile(officer.file), golden("POST_SALARY130_ONEDAY.TRF"));
    // The sender typed into Edit2 is kept twice: in the stored configuration and in the global
    // that fills Edit2 at the next activation.
    EXPECT_EQ(module->Config().ReadString(u("System"), u("Bank Move"), QString()), u("นายผู้โอน ใหม่"));
    EXPECT_EQ(CfgBankMove, u("นายผู้โอน ใหม่"));

    // An existing file is replaced only when the officer says so.
    ASSERT_TRUE(writeFile(officer.file, "earlier"));
    officer.seen.clear();
    // Yes to the question, yes to the save dialog's own replace question, no to the window's.
    officer.answers = {true, true, false};
    window->MenuItem1Click();
    // The four entries are the confirmation, the file dialog, the dialog's replace question and
    // the window's own. The third answer, no, belongs to the last of them, because the file dialog
    // itself uses up no answer.
    ASSERT_EQ(officer.seen.size(), 4);
    EXPECT_TRUE(officer.seen[2].startsWith(u("question: "))) << "the save dialog asks first";
    EXPECT_EQ(officer.seen[3], u("question: ตรวจพบมีแฟ้มข้อมูลในโฟลเดอร์ที่ระบุไว้แล้ว ต้องการเขียนทับใช่หรือไม่ ?"));
    EXPECT_EQ(readFile(officer.file), QByteArrayLiteral("earlier"));
    // The queued answers are used up, so the same questions now get a yes and the file is
    // replaced.
    officer.seen.clear();
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen.last(), u("message: สร้างแฟ้มข้อมูลเสร็จแล้ว"));
    EXPECT_EQ(readFile(officer.file), golden("POST_SALARY130_ONEDAY.TRF"));
}

TEST_F(KtbWindowTest, TheOfficeAccountSettingIsCheckedBeforeTheQuestions)
{
    openOverOffice();
    // The calculation comes first, since a save without one stops with a different error and the
    // account would not be reached.
    button("BitBtn1")->click();
    officer.file = out.file(u("POST.TRF"));
    for (const char *setting : {"12345", "", "123-4-56789", "1234567890123"}) {
        CfgBankNumber = u(setting);
        officer.seen.clear();
        window->MenuItem1Click();
        // The error is the only entry, so the officer is not asked to confirm or to choose a file
        // for a save that cannot succeed. The setting is quoted as it stands, even when empty.
        EXPECT_EQ(officer.seen, QStringList{u("error: เลขบัญชีธนาคารของหน่วยงาน (System/Bank Number ในหน้าต่าง "
                                              "\"ตั้งค่าหน่วยงาน\" ช่อง \"เลขบัญชีธนาคาร\") \"")
                                            + u(setting)
                                            + u("\" ต้องเป็นเลขบัญชี 10 หลัก (ตัวเลขเท่านั้น เว้นวรรคและขีด - ได้) "
                                                "ไม่สามารถสร้างแฟ้มได้")})
            << setting;
        EXPECT_FALSE(QFile::exists(officer.file)) << setting;
    }
    // Thai digits and blanks are the same ten digits: the golden file.
    for (const char *setting : {"๑๒๓๔๕๖๗๘๙๐", "123 4567 890"}) {
        CfgBankNumber = u(setting);
        date("Date2")->SetDate(dateBE(2568, 3, 5));
        officer.seen.clear();
        window->MenuItem1Click();
        EXPECT_EQ(officer.seen.last(), u("message: สร้างแฟ้มข้อมูลเสร็จแล้ว")) << setting;
        EXPECT_EQ(readFile(officer.file), golden("POST_SALARY130_ONEDAY.TRF")) << setting;
        // Without this the next pass would meet an existing file, and a save that wrote nothing
        // could pass on the file left from this one.
        QFile::remove(officer.file);
    }
}

TEST_F(KtbWindowTest, AStaleTotalRefusesTheFileButKeepsTheSender)
{
    openOverOffice();
    child<QLineEdit>("Edit1")->setText(u("111"));
    button("BitBtn1")->click();
    EXPECT_EQ(label("Label6"), u("12,345.67"));
    // Clearing the filter does not calculate again: the window still holds 12,345.67 for the
    // accounts matching 111. The save adds up all persons, gets 42,346.17 and refuses because the
    // two differ.
    child<QLineEdit>("Edit1")->clear();
    child<QLineEdit>("Edit2")->setText(u("นายผู้โอน เดิม"));
    officer.file = out.file(u("POST.TRF"));
    officer.seen.clear();
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen.last(), u("error: ตรวจสอบยอดรวมไม่ตรงกัน \n42,346.17 และ 12,345.67\n"
                                     "ไม่สามารถเขียนลงแฟ้มข้อมูลได้ โปรดตรวจสอบยอดเงินใหม่"));
    EXPECT_FALSE(QFile::exists(officer.file));
    // The file is refused but the sender is stored, so the save must store the sender before it
    // compares the totals.
    EXPECT_EQ(module->Config().ReadString(u("System"), u("Bank Move"), QString()), u("นายผู้โอน เดิม"));
}

TEST_F(KtbWindowTest, ADatabaseErrorIsShownAndNothingIsWritten)
{
    openOverOffice();
    button("BitBtn1")->click();
    officer.file = out.file(u("POST.TRF"));
    ASSERT_TRUE(writeFile(officer.file, "earlier"));
    // The read error is arranged only after the calculation has succeeded, so it strikes while the
    // save reads the persons again.
    failAtPerson(std::get<std::int64_t>(
        conn().scalar(u("select ID from TB_SALARY where NAME = ?"), {u("วิชัย มั่นคง")})));
    sendList();
    officer.seen.clear();
    window->MenuItem1Click();
    ASSERT_FALSE(officer.seen.isEmpty());
    EXPECT_TRUE(officer.seen.last().startsWith(u("error: "))) << officer.seen.last().toStdString();
    // Thai only: the engine's own words go to the log.
    EXPECT_FALSE(officer.seen.last().contains(u("I/O error during read of the database file")))
        << officer.seen.last().toStdString();
    EXPECT_EQ(readFile(officer.file), QByteArrayLiteral("earlier"));
    // The failed save leaves no partly written or temporary file beside the earlier one.
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("POST.TRF")});
    // The save has to switch the table's controls back on when it ends in an error too; otherwise
    // the grid would stay frozen.
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(KtbWindowTest, ExcelListFromTheMenu)
{
    openOverOffice();
    // No calculation is made here: unlike POST.TRF, the Excel list can be saved straight after
    // opening. Only the first eight bytes of the file are looked at, not its sheet.
    officer.file = out.file(u("transfer.xls"));
    window->KPop()->findChild<QAction *>(u("MenuItem2"))->trigger();
    EXPECT_EQ(officer.seen, QStringList({u("file: Save to Excel"),
                                         u("message: บันทึกไฟล์ \"") + officer.file + u("\" เสร็จแล้ว")}));
    EXPECT_EQ(officer.suffix, u("xls"));
    EXPECT_EQ(officer.filters, QStringList({u("MS Excel(s). (*.xls)"), u("All File(s). (*.*)")}));
    EXPECT_TRUE(readFile(officer.file).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
}

TEST_F(KtbWindowTest, TheDatesFollowEachOtherByTheMethod)
{
    openOverOffice();
    const TDateTime day = dateBE(2568, 3, 5);
    const struct
    {
        const char *method;
        const char *changed;
        TDateTime date1, date2;
    } cases[] = {{"ONE DAY", "Date1", day, day},
                 {"ONE DAY", "Date2", day, day},
                 {"TWO DAY", "Date1", day, day + 1},
                 {"TWO DAY", "Date2", day - 10, day}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.changed);
        // The method is chosen before the dates are set, since choosing it changes Date2 by itself
        // and would spoil the starting values.
        child<QComboBox>("MCombo")->setCurrentText(u(c.method));
        // Both dates start ten days early, so the date that is not changed can reach its expected
        // value only through the coupling. In the last case it must stay where it was: under TWO
        // DAY a new Date2 does not move Date1.
        date("Date1")->SetDate(day - 10);
        date("Date2")->SetDate(day - 10);
        if (QLatin1String(c.changed) == QLatin1String("Date1")) {
            date("Date1")->SetDate(day);
            window->Date1Change();
        } else {
            date("Date2")->SetDate(day);
            window->Date2Change();
        }
        EXPECT_EQ(date("Date1")->Date(), c.date1);
        EXPECT_EQ(date("Date2")->Date(), c.date2);
    }
    // A step the officer makes with the up-down buttons couples the same way.
    child<QComboBox>("MCombo")->setCurrentText(u("ONE DAY"));
    date("Date2")->UpDownClick(true);
    EXPECT_NE(date("Date2")->Date(), day);
    EXPECT_EQ(date("Date1")->Date(), date("Date2")->Date());
    child<QComboBox>("MCombo")->setCurrentText(u("TWO DAY"));
    date("Date1")->UpDownClick(true);
    EXPECT_EQ(date("Date2")->Date(), date("Date1")->Date() + 1);

    // Choosing the method sets the transfer date from the send date.
    date("Date1")->SetDate(day);
    // The combo box already stands at TWO DAY, and choosing the same text again would signal no
    // change. Going through ONE DAY makes the second choice a real one.
    child<QComboBox>("MCombo")->setCurrentText(u("ONE DAY"));
    child<QComboBox>("MCombo")->setCurrentText(u("TWO DAY"));
    EXPECT_EQ(date("Date2")->Date(), day + 1);
}

TEST_F(KtbWindowTest, ScreenshotAfterACalculation)
{
    openOverOffice();
    button("BitBtn1")->click();
    EXPECT_TRUE(saveScreenshot(u("KtbFrm.png")));
}

} // namespace
