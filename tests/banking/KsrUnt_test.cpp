// The Bank of Ayudhya window offscreen, on a real database.

#include "banking/AtpTransfer.h"
#include "banking/gui/KsrUnt.h"
#include "foundation/Currency.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include "BankTestSupport.h"
#include "BankWindowSupport.h"
#include "foundation/ModalDriver.h"
#include "support/KeyTyping.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace banktest;

// The tests drive the window through its named boxes and buttons while its modal loop runs. The
// officer from the base fixture answers the dialogs and records them in seen, which is cleared
// before a click whose messages are to be checked alone.
class KsrWindowTest : public BankWindowTest<TKsrFrm>
{
protected:
    // The branch and extension codes are stored before the window is shown, since it fills its
    // boxes from them: 14 in Edit1 and 7 in Edit4.
    void SetUp() override
    {
        BankWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        module->Config().WriteString(u("Krungsri"), u("Branch Code"), u("14"));
        module->Config().WriteString(u("Krungsri"), u("Ext Code"), u("7"));
        atpOffice();
        sendList();
    }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }

    // Runs the window; steps act on it while it is up, then it is closed.
    void run(const std::function<void()> &steps)
    {
        // The driver has to be registered before Execute, which does not return until the window
        // closes. A failed ASSERT inside steps leaves steps alone, so the closing click still
        // happens and the test cannot hang there. The second function picks this window, so that
        // another modal one is not mistaken for it.
        modal::onNext(
            [this, steps](QWidget *) {
                steps();
                button("BitBtn3")->click();
            },
            [this](QWidget *w) { return w == window.get(); });
        window->Execute();
    }
};

TEST_F(KsrWindowTest, CalculatesListsAndWritesTheFile)
{
    officer.file = out.file(u("B14_001.ATP"));
    run([this] {
        EXPECT_EQ(window->windowTitle(), u("ธนาคารกรุงศรีอยุธยา จำกัด"));
        EXPECT_EQ(edit("Edit1")->text(), u("14"));
        EXPECT_EQ(edit("Edit2")->text(), u("001"));
        EXPECT_EQ(edit("Edit3")->text(), u("Primary Education Office"));
        EXPECT_EQ(edit("Edit4")->text(), u("7"));
        EXPECT_EQ(edit("Edit5")->text(), u("5.00"));
        EXPECT_EQ(child<TPlioDateTimePicker>("Date1")->Date(), CurrentDate());
        EXPECT_EQ(label("Label12"), u("0.00"));
        EXPECT_EQ(label("Label13"), u("0"));
        // Writing stays off until a calculation has found something to transfer.
        EXPECT_FALSE(button("BitBtn2")->isEnabled());

        button("BitBtn1")->click();
        // Done and the rows it could not take, in one message.
        EXPECT_EQ(officer.seen, QStringList{u("list: คำนวณเสร็จแล้ว")});
        ASSERT_EQ(officer.lists.size(), 1);
        // Two rows were refused and two persons counted below, so refused rows do not stop the
        // others.
        EXPECT_EQ(officer.lists[0].size(), 2);
        EXPECT_EQ(label("Label12"), u("21,000.50"));
        EXPECT_EQ(label("Label13"), u("2"));
        EXPECT_TRUE(button("BitBtn2")->isEnabled());

        // The date box starts at today, and the golden file was made for one fixed date, so it has
        // to be set before writing.
        child<TPlioDateTimePicker>("Date1")->SetDate(dateBE(2567, 12, 31));
        officer.seen.clear();
        button("BitBtn2")->click();
        EXPECT_EQ(officer.seen, QStringList({u("file: ") + window->Sdd()->windowTitle(),
                                             u("message: บันทึกข้อมูลเสร็จแล้ว")}));
        EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("B14_001.ATP"));
        EXPECT_EQ(officer.suffix, u("ATP"));
        EXPECT_EQ(officer.filters, QStringList({u("KrungSri Bank (*.atp)"), u("All File(s). (*.*)")}));
        // Compared byte for byte, so line ends, padding and encoding count as well as the amounts.
        EXPECT_EQ(readFile(officer.file), golden("B14_001.ATP"));
    });
    // The window reads its settings and never writes them.
    EXPECT_EQ(module->Config().ReadString(u("Krungsri"), u("Company ID"), u("none")), u("none"));
}

// Codes typed in Thai digits are the same codes: the proposed name and the
// file take them as read, in Arabic digits.
TEST_F(KsrWindowTest, CodesTypedInThaiDigitsNameTheFileAsRead)
{
    officer.file = out.file(u("B14_001.ATP"));
    run([this] {
        // Sent as key presses because setText would bypass the key handling of the boxes. The Thai
        // digits spell 14, 001, 7 and 5.00, the values of the test above, so the same golden file
        // must come out.
        testsupport::typeKeys(edit("Edit1"), u("๑๔"));
        testsupport::typeKeys(edit("Edit2"), u("๐๐๑"));
        testsupport::typeKeys(edit("Edit4"), u("๗"));
        testsupport::typeKeys(edit("Edit5"), u("๕.๐๐"));
        button("BitBtn1")->click();
        child<TPlioDateTimePicker>("Date1")->SetDate(dateBE(2567, 12, 31));
        officer.seen.clear();
        button("BitBtn2")->click();
        EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("B14_001.ATP"));
        EXPECT_EQ(readFile(officer.file), golden("B14_001.ATP"));
    });
}

TEST_F(KsrWindowTest, CodesThatDoNotFitAreRefusedBeforeTheSaveDialog)
{
    officer.file = out.file(u("x.ATP"));
    run([this] {
        // The calculation has to succeed first: a click on a disabled button does nothing, and no
        // refusal would ever be seen.
        button("BitBtn1")->click();
        // One code has a character that does not belong in it, the other is too long. After each,
        // seen holds the error alone, which shows that the save dialog was never opened.
        for (const char *branch : {"1/4", "1234"}) {
            edit("Edit1")->setText(u(branch));
            officer.seen.clear();
            button("BitBtn2")->click();
            // Refused by the box's own reading, naming it.
            ASSERT_EQ(officer.seen.size(), 1) << branch;
            EXPECT_TRUE(officer.seen[0].startsWith(u("error: ข้อมูลในช่อง \"Branch Code\""))) << officer.seen[0].toStdString();
            EXPECT_TRUE(officer.seen[0].contains(u("\"") + u(branch) + u("\""))) << officer.seen[0].toStdString();
        }
    });
    // The officer had a path ready, so an empty folder means that writing was not reached.
    EXPECT_EQ(folderEntries(out.path()), QStringList());
}

TEST_F(KsrWindowTest, AFeeThatIsNotAnAmountIsRefusedNamingItsBox)
{
    officer.file = out.file(u("x.ATP"));
    // Builds the expected message. The deed appears twice, in what cannot be done and in what to
    // try again: "คำนวณ" for calculating, "สร้างไฟล์" for writing the file.
    const auto refusal = [](const char *deed, const char *problem) {
        return u("error: ข้อมูลในช่อง \"หัก ค่าธรรมเนียม\" ") + u(problem) + u(" ไม่สามารถ") + u(deed)
               + u("ได้ กรุณาแก้ไขแล้ว") + u(deed) + u("อีกครั้ง");
    };
    run([&] {
        // "1e3" and "0x10" are numbers to many parsers but not amounts to an officer. "5.005" is
        // refused and not rounded, since a third decimal is less than a satang.
        const struct
        {
            const char *typed;
            const char *why;
        } cases[] = {
            {"1e3", "\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
            {"0x10", "\"0x10\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
            {"5.005", "จำนวนเงิน \"5.005\" มีทศนิยมเกิน 2 ตำแหน่ง"},
            // Below 0 the fee would pay every person more than the net pay.
            {"-5.00", "จำนวนเงินติดลบ"},
        };
        for (const auto &c : cases) {
            edit("Edit5")->setText(u(c.typed));
            officer.seen.clear();
            button("BitBtn1")->click();
            EXPECT_EQ(officer.seen, QStringList{refusal("คำนวณ", c.why)}) << c.typed;
            // The count still reads 0, so the refused fee led to no calculation.
            EXPECT_EQ(label("Label13"), u("0")) << c.typed;
        }
        // A good calculation, then the fee spoiled before writing: no file.
        for (const auto &c : {cases[0], cases[3]}) {
            // The box still holds a refused text from the round before, so a good fee is put back
            // before calculating.
            edit("Edit5")->setText(u("5.00"));
            button("BitBtn1")->click();
            ASSERT_TRUE(button("BitBtn2")->isEnabled());
            // The fee is read again when the file is written. Otherwise the file would be made
            // with a box on screen that no longer matches the calculation.
            edit("Edit5")->setText(u(c.typed));
            officer.seen.clear();
            button("BitBtn2")->click();
            EXPECT_EQ(officer.seen, QStringList{refusal("สร้างไฟล์", c.why)}) << c.typed;
        }
    });
    EXPECT_EQ(folderEntries(out.path()), QStringList());
}

TEST_F(KsrWindowTest, NothingToTransferKeepsTheWriteButtonOff)
{
    run([this] {
        // A fee of 50,000 is more than the 21,000.50 that everybody together receives in the first
        // test, so no person has anything left to transfer.
        edit("Edit5")->setText(u("50000"));
        button("BitBtn1")->click();
        EXPECT_EQ(label("Label12"), u("0.00"));
        EXPECT_FALSE(button("BitBtn2")->isEnabled());
    });
}

TEST_F(KsrWindowTest, EnterMovesToTheNextBox)
{
    run([this] {
        // The window's own focus, whether the window system has activated it or not.
        edit("Edit1")->setFocus();
        // Fatal, because the walk below means nothing unless it starts in Edit1.
        ASSERT_EQ(window->focusWidget(), edit("Edit1"));
        QStringList visited;
        for (int i = 0; i < 5; ++i) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the focus can be read in the next
            // line. Each press goes to the box that the one before it reached, and the date box
            // comes between Edit4 and Edit5.
            QApplication::sendEvent(window->focusWidget(), &enter);
            visited << window->focusWidget()->objectName();
        }
        EXPECT_EQ(visited, QStringList({u("Edit2"), u("Edit3"), u("Edit4"), u("Date1"), u("Edit5")}));
        // Enter could also have triggered a default button; an empty record shows that no dialog
        // or message followed.
        EXPECT_EQ(officer.seen, QStringList()) << "Enter pressed no button";
    });
}

TEST_F(KsrWindowTest, ScreenshotAfterACalculation)
{
    run([this] {
        // Calculated first, so that the picture shows filled totals and an enabled write button.
        button("BitBtn1")->click();
        EXPECT_TRUE(saveScreenshot(u("KsrFrm.png")));
    });
}

} // namespace
