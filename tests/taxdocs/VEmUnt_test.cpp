// The contractors' window, offscreen: its two modes, the ".vpd" file it
// writes, and what its print items hand to the dispatcher.

#include "taxdocs/gui/VEmUnt.h"

#include "foundation/Config.h"
#include "foundation/ThaiText.h"
#include "registers/ReportDispatcher.h"

#include "WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace taxtest;

// Tests drive a window that the base fixture has ready after its SetUp. execute queues an action,
// then calls Execute; the action runs once the window is up, fills the controls, queues answers
// for the dialogs to come and clicks. The answers are queued before the click because the click
// handler goes through its dialogs before it returns. Results are read back from the written file,
// the stored settings and the printed list, which the PrintByCode hook fills.
class VEmWindowTest : public WindowTest<TVEmFrm>
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is tested here
        // before window is used.
        if (HasFatalFailure())
            return;
        // The two options are copied at the moment of the call, because the next print overwrites
        // them.
        window->PrintByCode = [this](int code) { printed.push_back({code, ReportOption, ReportOption2}); };
    }

    // Runs Execute(mode) with action on the shown window; closes it unless the action did.
    void execute(int mode, const std::function<void()> &action)
    {
        // Queued before Execute, which shows the window. The match on the object name keeps the
        // action for this window and not for a message box.
        modal::onNext(
            [this, action](QWidget *) {
                action();
                // An action that saves may already have closed the window, as in NobodyToWrite;
                // rejecting is only for one still open.
                if (window->isVisible())
                    window->reject();
            },
            [](QWidget *w) { return w->objectName() == u("VEmFrm"); });
        window->Execute(mode);
    }

    QString types() { return module->Config().ReadString(u("VEMP"), u("TYPES"), u("<none>")); }

    struct Printed
    {
        // The hook fills these by position, so their order has to stay code, ReportOption,
        // ReportOption2.
        int code, option, option2;
    };
    std::vector<Printed> printed;
};

TEST_F(VEmWindowTest, BothModesFillEveryControlAgain)
{
    module->Config().WriteString(u("VEMP"), u("TYPES"), u("ค่าจ้างเหมาทำความสะอาด"));
    // Saving a picture does not create its folder, so the folder is made first.
    QDir().mkpath(u("/tmp/paymora-shots"));
    // Both passes use the same window object, so whatever mode 0 leaves in the controls would show
    // up in mode 1.
    for (int mode : {0, 1}) {
        execute(mode, [this, mode] {
            EXPECT_EQ(window->windowTitle(), u("รับรองภาษีกรณีจ้างเหมาบริการ"));
            EXPECT_EQ(child<QLineEdit>("Edit1")->text(), u("ค่าจ้างเหมาทำความสะอาด"));
            EXPECT_EQ(child<QLineEdit>("Edit2")->text(), QString());
            EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isChecked());
            EXPECT_TRUE(child<QCheckBox>("CheckBox2")->isChecked());
            EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), u("มีนาคม"));
            EXPECT_EQ(child<QLineEdit>("Edit3")->text(), u("2567"));
            EXPECT_EQ(child<QLabel>("Label7")->text(), u("(ห้ามเปลี่ยนชื่อไฟล์ข้อมูล)"));
            // The button is the one control here whose expected text depends on the mode: it saves
            // in mode 0 and prints in mode 1.
            EXPECT_EQ(child<QPushButton>("SpeedButton1")->text(), mode == 0 ? u("บันทึก") : u("พิมพ์"));
            window->grab().save(u("/tmp/paymora-shots/VEmFrm-mode%1.png").arg(mode));
            // What the officer typed last time is gone the next time.
            child<QLineEdit>("Edit2")->setText(u("ฎ999"));
            child<QCheckBox>("CheckBox1")->setChecked(true);
        });
    }
}

TEST_F(VEmWindowTest, WritesTheFileAndKeepsThePaymentType)
{
    // EMPDATE is year, month and day in the Buddhist era: 25661001 must come out in the file as 1
    // October 2566.
    person(1, {{u("PID"), u("3100100123456")}, {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")}, {u("HOMENUM"), u("12")},
               {u("EMPNO"), u("12/2566")}, {u("EMPDATE"), u("25661001")}});
    const QString path = out.file(u("v032567.vpd"));
    QString proposed, message;
    execute(0, [&] {
        child<QLineEdit>("Edit2")->setText(u("ฎ123/2567"));
        answerFileDialog(path, &proposed);
        modal::answerBox(&message);
        child<QPushButton>("SpeedButton1")->click();
    });
    // The name is "v", the month in two digits and the year: March 2567 gives v032567.vpd.
    EXPECT_EQ(proposed, u("v032567.vpd"));
    EXPECT_EQ(message, u("สร้างไฟล์ \"") + path + u("\" เสร็จแล้ว"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line of seven fields parted by "|" and ended by CR LF. The bytes are compared raw, so
    // the expected text is converted to the ANSI code page first.
    EXPECT_EQ(f.readAll(), Utf8ToAnsi(u("3100100123456|  บ้านเลขที่  12 |12/2566|1  ตุลาคม  2566|ฎ123/2567|"
                                        "5  มีนาคม  2567|จ้างเหมาบริการ\r\n")));
    // Edit1 was not touched, so the text the window opened with is both the last field of the file
    // and the stored setting.
    EXPECT_EQ(types(), u("จ้างเหมาบริการ"));
}

TEST_F(VEmWindowTest, EverybodyIsAskedFirst)
{
    person(1, {{u("PID"), u("3100100000001")}, {u("PTYPE"), u("1..ข้าราชการ")}});
    const QString path = out.file(u("all.vpd"));
    // No has to come first: both passes share one path, and a file left by Yes would make the No
    // pass fail.
    for (bool yes : {false, true}) {
        QStringList boxes;
        execute(0, [&] {
            child<QCheckBox>("CheckBox2")->setChecked(false);
            answerFileDialog(path);
            if (yes) {
                // Yes to the question, then OK to the message of the file.
                modal::answerBoxes(&boxes, 2);
            } else {
                // The entry must exist before its address is handed over, and nothing may be
                // appended to the list until the box has been answered.
                boxes << QString();
                modal::answerBox(&boxes.last(), QMessageBox::No);
            }
            child<QPushButton>("SpeedButton1")->click();
        });
        // Yes brings the question and the finished message, No the question alone. The assertion
        // also guards the index below.
        ASSERT_EQ(boxes.size(), yes ? 2 : 1);
        EXPECT_EQ(boxes[0], u("ต้องการสร้างไฟล์ข้อมูลทั้งหมดทุกคนใช่หรือไม่ ?"));
        EXPECT_EQ(QFileInfo::exists(path), yes) << "the civil servant is written only after Yes";
    }
}

// The file is named by the year its box reads, in Arabic digits; a text that
// is no year is refused naming the box before the file is asked for.
TEST_F(VEmWindowTest, TheFileIsNamedByTheYearRead)
{
    // PTYPE 4 is written with CheckBox2 left ticked, so a missing file can only come from the
    // year.
    person(1, {{u("PID"), u("3100100123456")}, {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")}});
    const struct
    {
        const char *typed;
        const char *proposed; // empty: refused
        const char *refusal;
    } cases[] = {
        {"๒๕๖๙", "v032569.vpd", ""},
        {" 2569 ", "v032569.vpd", ""},
        {"69", "", "ปี \"69\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"", "", "ยังไม่ได้ระบุปี"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = out.file(u("contractors.vpd"));
        // All cases share one path; without the removal a refused case would find the file of the
        // case before it.
        QFile::remove(path);
        QString proposed, said;
        execute(0, [&] {
            typeInto(child<QLineEdit>("Edit3"), u(c.typed));
            // A refused year never reaches the file dialog, so no answer is queued that would be
            // left waiting for a later one.
            if (*c.proposed)
                answerFileDialog(path, &proposed);
            // One box appears either way: the finished message when the year is read, the refusal
            // when it is not.
            modal::answerBox(&said);
            child<QPushButton>("SpeedButton1")->click();
        });
        if (*c.proposed) {
            EXPECT_EQ(proposed, u(c.proposed));
            EXPECT_TRUE(QFileInfo::exists(path));
            continue;
        }
        EXPECT_TRUE(said.startsWith(u("ข้อมูลในช่อง \"พ.ศ.\" ") + u(c.refusal))) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(VEmWindowTest, NobodyToWrite)
{
    // CheckBox2 stays ticked, and a person of PTYPE 2 is not written under it, so the selection is
    // empty.
    person(1, {{u("PID"), u("3100100000001")}, {u("PTYPE"), u("2..พนักงานราชการ")}});
    const QString path = out.file(u("none.vpd"));
    QString message;
    execute(0, [&] {
        child<QLineEdit>("Edit1")->setText(u("ค่าเหมา"));
        answerFileDialog(path);
        modal::answerBox(&message);
        child<QPushButton>("SpeedButton1")->click();
        // Checked inside the action, because execute would afterwards close a window that was
        // still open.
        EXPECT_FALSE(window->isVisible()) << "the window closes as after a file";
    });
    EXPECT_EQ(message, u("ไม่มีข้อมูลสร้างไฟล์ตามข้อกำหนด โปรดตรวจสอบ"));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The payment type is stored even though no file came of it.
    EXPECT_EQ(types(), u("ค่าเหมา"));
}

TEST_F(VEmWindowTest, PrintItemsSetTheOptionsAndPrintCode231)
{
    person(1, {{u("PID"), u("3100100000001")}, {u("SUR"), u("นาง")}, {u("NAME"), u("สมศรี มีสุข")}});
    // The first menu item names the current row of SalTbl, so the table is reread after person()
    // and put on its first row.
    module->SalTbl.refresh();
    module->SalTbl.first();
    const QString signer = out.file(u("signer.jpg"));
    ASSERT_TRUE(reporttest::writeFile(signer, reporttest::jpegBytes()));
    execute(1, [&] {
        child<QPushButton>("SpeedButton1")->click();
        QMenu *menu = window->XPop();
        EXPECT_EQ(menu->actions().at(0)->text(), u("พิมพ์เฉพาะ \"นางสมศรี มีสุข\""));
        EXPECT_EQ(menu->actions().at(1)->text(), u("พิมพ์ทุกคนตามเงื่อนไข"));
        // The menu is closed and the handlers are called directly, with 0 for the item of one
        // person and 1 for everybody.
        menu->close();

        QString question;
        // No to the signature leaves ReportOption2 at 0 and asks for no file; Yes below asks for
        // the picture and sets it to 1.
        modal::answerBox(&question, QMessageBox::No);
        window->MenuItem1Click(0);
        EXPECT_EQ(question, u("ใส่ลายเซ็นต์ในแบบพิมพ์ด้วยหรือไม่ ?"));

        modal::answerBox(nullptr, QMessageBox::Yes);
        answerFileDialog(signer);
        window->MenuItem1Click(1);
    });
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].code, 31);
    EXPECT_EQ(printed[0].option, 0);
    EXPECT_EQ(printed[0].option2, 0);
    EXPECT_EQ(printed[1].option, 1);
    EXPECT_EQ(printed[1].option2, 1);
    // The chosen picture is remembered in the settings, not only used for this print.
    EXPECT_EQ(module->Config().ReadString(u("Signal"), u("Picture"), QString()), signer);
    EXPECT_EQ(window->OpenD()->windowTitle(), u("เลือกไฟล์ลายเซ็นต์"));
}

} // namespace
