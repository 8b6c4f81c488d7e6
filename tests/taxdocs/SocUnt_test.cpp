// The social-security file window, offscreen: what it shows when it opens,
// the totals as the boxes change, and what a save writes or refuses.

#include "taxdocs/gui/SocUnt.h"

#include "payrecords/gui/OptUnt.h"

#include "foundation/Config.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "registers/ReportScope.h"

#include "WindowTestSupport.h"
#include "WithholdingTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace taxtest;

class SocWindowTest : public WindowTest<TSocFrm>
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        CfgSocialCode = u("1234567890");
        CfgCompany = u("โรงเรียนตัวอย่าง");
        for (int n = 1; n <= 2; ++n)
            person(n, insuredPerson(u("310010012345%1").arg(n), u("นาย"), u("ผู้ประกันตน %1").arg(n)));
        person(3, insuredPerson(u("3100100123453"), QString(), u("ข้าราชการ"), u("1..ข้าราชการ"),
                                Currency::baht(30000)));
        ApplyReportFilter(module->SalTbl, ReportScope{});
    }

    QString text(const char *name) { return child<QLabel>(name)->text(); }
    QString edit(const char *name) { return child<QLineEdit>(name)->text(); }

    // Runs Execute with action on the shown window, which is then closed.
    void execute(const std::function<void()> &action)
    {
        modal::onNext(
            [this, action](QWidget *) {
                action();
                window->reject();
            },
            [](QWidget *w) { return w->objectName() == u("SocFrm"); });
        window->Execute();
    }

    QString setting(const char *sector, const char *item)
    {
        return module->Config().ReadString(u(sector), u(item), u("<none>"));
    }

    // The rows of the first window the save button brings up, which is closed:
    // the list of what stopped the file when it comes before the save dialog.
    QStringList firstListRows()
    {
        QStringList rows;
        execute([this, &rows] {
            modal::onNext([&rows](QWidget *w) {
                if (auto *grid = w->findChild<QTableWidget *>())
                    for (int r = 0; r < grid->rowCount(); ++r)
                        rows << (grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
                else
                    rows << u("<not a list: ") + QString::fromLatin1(w->metaObject()->className()) + u(">");
                w->close();
            });
            window->SpeedButton1Click();
        });
        return rows;
    }

    // Saves to path: the rows of the list of what stopped the file.
    QStringList refusedRows(const QString &path)
    {
        QStringList rows;
        execute([this, path, &rows] {
            answerFileDialog(path);
            modal::onNext([&rows](QWidget *w) {
                auto *grid = w->findChild<QTableWidget *>();
                if (grid)
                    for (int r = 0; r < grid->rowCount(); ++r)
                        rows << (grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
                w->close();
            });
            window->SpeedButton1Click();
        });
        return rows;
    }
};

TEST_F(SocWindowTest, OpensWithTheOfficesDetailsAndTheTotals)
{
    execute([this] {
        EXPECT_EQ(window->windowTitle(), u("สร้างไฟล์ส่งข้อมูลประกันสังคม"));
        EXPECT_EQ(edit("Edit1"), u("1234567890"));
        EXPECT_EQ(edit("Edit2"), u("000001"));
        EXPECT_EQ(edit("Edit3"), u("โรงเรียนตัวอย่าง"));
        EXPECT_EQ(edit("Edit5"), u("5"));
        EXPECT_EQ(edit("Edit6"), u("9"));
        EXPECT_EQ(edit("Edit4"), u("2567"));
        EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), u("มีนาคม"));
        EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
        EXPECT_TRUE(child<QCheckBox>("CheckBox2")->isChecked());
        EXPECT_FALSE(child<QCheckBox>("CheckBox3")->isChecked());
        EXPECT_TRUE(child<QCheckBox>("CheckBox4")->isChecked());
        EXPECT_EQ(text("Label18"), u("2"));
        EXPECT_EQ(text("Label19"), u("30,000.00"));
        EXPECT_EQ(text("Label20"), u("1,500.00"));
        EXPECT_EQ(text("Label21"), u("1,500.00"));
        EXPECT_EQ(text("Label22"), u("3,000.00"));
        QDir().mkpath(u("/tmp/paymora-shots"));
        window->grab().save(u("/tmp/paymora-shots/SocFrm.png"));

        child<QCheckBox>("CheckBox3")->click();
        EXPECT_EQ(text("Label18"), u("3")) << "every type: the civil servant too";
        EXPECT_EQ(text("Label19"), u("60,000.00"));

        child<TPlioDateTimePicker>("Date1")->SetDate(EncodeDateBE(2568, 1, 30));
        window->Date1Change();
        EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), u("มกราคม"));
        EXPECT_EQ(edit("Edit4"), u("2568"));
    });
}

TEST_F(SocWindowTest, NoWageWritesNothing)
{
    execute([this] {
        child<QCheckBox>("CheckBox1")->click();
        child<QCheckBox>("CheckBox2")->click();
        EXPECT_EQ(text("Label19"), u("0.00"));
        EXPECT_EQ(text("Label18"), QString());
        QString message;
        modal::answerBox(&message);
        window->SpeedButton1Click();
        EXPECT_EQ(message, u("มีข้อผิดพลาดในการคำนวณ ลองคำนวณใหม่"));
    });
    EXPECT_EQ(setting("SOCIAL", "BRANCH"), u("<none>"));
    EXPECT_EQ(setting("System", "Social Code"), u("<none>"));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(SocWindowTest, ACancelledSaveWritesNothing)
{
    execute([this] {
        QString proposed;
        answerFileDialog(QString(), &proposed);
        window->SpeedButton1Click();
        EXPECT_EQ(proposed, u("ct1234567890-000001-001-032567-001.txt"));
    });
    EXPECT_EQ(setting("SOCIAL", "BRANCH"), u("<none>"));
    EXPECT_EQ(setting("System", "Company"), u("<none>"));
}

// The period's year box is read as a Buddhist-era year: the file's name and
// its header carry the year read in Arabic digits; a text that is no year is
// refused naming the box, before the file is asked for.
TEST_F(SocWindowTest, ThePeriodsYearIsReadAsAYear)
{
    const struct
    {
        const char *typed;
        const char *refusal; // empty: the file of 2569
    } cases[] = {
        {"๒๕๖๙", ""},
        {" 2569", ""},
        {"2569\u200B", ""},
        {"2,569", ""},
        {"2569.0", ""},
        {"69", "ปี \"69\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"2026", "ปี \"2026\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"", "ยังไม่ได้ระบุปี"},
        {"2.5", "ปี \"2.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
        {"๒๕๖๙ก", "\"๒๕๖๙ก\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = out.file(u("sso.txt"));
        QFile::remove(path);
        execute([&] {
            child<QComboBox>("ComboBox1")->setCurrentIndex(11);
            child<QLineEdit>("Edit4")->setText(u(c.typed));
            QString proposed, said;
            if (*c.refusal) {
                modal::answerBox(&said);
                window->SpeedButton1Click();
                EXPECT_EQ(said, u("ข้อมูลในช่อง \"ประจำงวด พ.ศ.\" ") + u(c.refusal)
                                    + u(" ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง"));
                return;
            }
            answerFileDialog(path, &proposed);
            modal::answerBox(&said);
            window->SpeedButton1Click();
            EXPECT_EQ(proposed, u("ct1234567890-000001-001-122569-001.txt"));
        });
        if (*c.refusal) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().mid(23, 4), QByteArray("1269"));
    }
}

// The employer's numbers are read by their kinds where the file takes them:
// the account typed in Thai digits, or with the dashes it is written with, is
// the same ten digits in the file's name and header, as a citizen ID stored
// in Thai digits is in its record; an account of another length, or a number
// that is not digits, is refused naming its box before the file is asked for.
TEST_F(SocWindowTest, TheEmployersNumbersAreReadAsTheirKinds)
{
    conn().execute(u("delete from TB_SALARY"));
    person(1, insuredPerson(u("๓๑๐๐๑๐๐๑๒๓๔๕๖"), u("นาย"), u("สมชาย ใจดี")));
    person(2, insuredPerson(u("3100100765432"), u("นาง"), u("สมหญิง รักไทย")));
    ApplyReportFilter(module->SalTbl, ReportScope{});
    const struct
    {
        const char *box;
        const char *typed;
        const char *file;    // the golden file the window writes, empty: refused
        const char *refusal; // after "ข้อมูลในช่อง "
    } cases[] = {
        {"Edit1", "๑๒๓๔๕๖๗๘๙๐", "ct1234567890-000001-001-032567-001.txt", ""},
        {"Edit1", "10-0012345-6", "ct1000123456-000001-001-032567-001.txt", ""},
        {"Edit1", " 1000123456 ", "ct1000123456-000001-001-032567-001.txt", ""},
        {"Edit2", "๐๐๐๐๐๑", "ct1234567890-000001-001-032567-001.txt", ""},
        {"Edit6", "๙", "ct1234567890-000001-001-032567-001.txt", ""},
        {"Edit1", "10-0012345", "", "\"เลขบัญชีนายจ้าง\" เลขบัญชีนายจ้าง \"10-0012345\" ต้องมี 10 หลัก"},
        {"Edit1", "12345", "", "\"เลขบัญชีนายจ้าง\" เลขบัญชีนายจ้าง \"12345\" ต้องมี 10 หลัก"},
        {"Edit1", "1234567890123", "", "\"เลขบัญชีนายจ้าง\" เลขบัญชีนายจ้าง \"1234567890123\" ต้องมี 10 หลัก"},
        {"Edit1", "1 2", "", "\"เลขบัญชีนายจ้าง\" เลขบัญชีนายจ้าง \"1 2\" ต้องเป็นตัวเลขเท่านั้น"},
        {"Edit2", "1 2", "", "\"ลำดับที่สาขา\" ลำดับที่สาขา \"1 2\" ต้องเป็นตัวเลขเท่านั้น"},
        {"Edit6", "12", "", "\"รหัสสถานประกอบการ\" รหัสสถานประกอบการ \"12\" ต้องมี 1 หลัก"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        // Each case from the same stored number: a save stores the number read.
        CfgSocialCode = u("1234567890");
        const QString path = out.file(u("sso.txt"));
        QFile::remove(path);
        QString proposed, said;
        execute([&] {
            typeInto(child<QLineEdit>(c.box), u(c.typed));
            if (*c.file)
                answerFileDialog(path, &proposed);
            modal::answerBox(&said);
            child<QPushButton>("SpeedButton1")->click();
        });
        if (!*c.file) {
            EXPECT_EQ(said, u("ข้อมูลในช่อง ") + u(c.refusal)
                                + u(" ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง"));
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        EXPECT_EQ(proposed, u(c.file));
        EXPECT_EQ(fileBytes(path), golden(c.file));
        EXPECT_EQ(setting("System", "Social Code"), u(c.file).mid(2, 10)) << "the account as read";
    }
}

// One table of stored citizen IDs by the social-security file: every insured
// person whose ID does not read (none stored, blanks, a mark nobody sees, 12
// digits, letters, a dash out of place) is listed at once, before the save
// dialog, and the file is refused whole (the office would lose the
// contribution of one left out); an ID that reads (Thai digits, the card's
// dashes) lets the file be written.
TEST_F(SocWindowTest, EveryStoredCitizenIdHasOneOutcome)
{
    const struct
    {
        const char *what;
        QString stored;
        QString problem; // empty: reads
    } cases[] = {
        {"none stored", QString(), u("ยังไม่ได้ระบุเลขประชาชน")},
        {"blanks", u("   "), u("ยังไม่ได้ระบุเลขประชาชน")},
        {"U+200B only", QString(QChar(0x200B)), u("ยังไม่ได้ระบุเลขประชาชน")},
        {"12 digits", u("310010012345"), u("เลขประชาชน \"310010012345\" ต้องมี 13 หลัก")},
        {"letters", u("31001001234X2"), u("เลขประชาชน \"31001001234X2\" ต้องเป็นตัวเลขเท่านั้น")},
        {"a dash at the end", u("310010012345-"), u("เลขประชาชน \"310010012345-\" ต้องเป็นตัวเลขเท่านั้น")},
        {"Thai digits", u("๓๑๐๐๑๐๐๑๒๓๔๕๒"), QString()},
    };
    const QString third = u("ข้อมูลของ \"เลขประชาชน 31001 ข้าราชการ\" เลขประชาชน \"31001\" ต้องมี 13 หลัก "
                            "ไม่สามารถสร้างไฟล์ได้");
    conn().execute(u("update TB_SALARY set PID = '31001', PTYPE = '2..พนักงานราชการ' where PID = '3100100123453'"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(u("update TB_SALARY set PID = ? where NAME = ?"), {c.stored, u("ผู้ประกันตน 2")});
        ApplyReportFilter(module->SalTbl, ReportScope{});
        QStringList expected;
        if (!c.problem.isEmpty()) {
            const QString whose = c.problem.startsWith(u("ยังไม่ได้")) ? u("ผู้ประกันตน 2")
                                                                      : u("เลขประชาชน ") + c.stored + u(" ผู้ประกันตน 2");
            expected << u("ข้อมูลของ \"") + whose + u("\" ") + c.problem + u(" ไม่สามารถสร้างไฟล์ได้");
        }
        expected << third;
        EXPECT_EQ(firstListRows(), expected);
    }
}

TEST_F(SocWindowTest, SavesTheFileAndTheSettings)
{
    const QString path = out.file(u("ct1234567890-000009-001-032567-001.txt"));
    execute([this, path] {
        child<QLineEdit>("Edit2")->setText(u("000009"));
        child<QLineEdit>("Edit3")->setText(u("โรงเรียนใหม่"));
        answerFileDialog(path);
        QString message;
        modal::answerBox(&message);
        window->SpeedButton1Click();
        EXPECT_EQ(message, u("บันทึกข้อมูลใน \"") + path + u("\" เสร็จแล้ว"));
    });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 3 * 137);
    EXPECT_EQ(bytes.mid(11, 6), QByteArray("000009"));
    EXPECT_EQ(setting("SOCIAL", "BRANCH"), u("000009"));
    EXPECT_EQ(setting("System", "Company"), u("โรงเรียนใหม่"));
    EXPECT_EQ(setting("System", "Social Code"), u("1234567890"));
    // What the window stores is what every other window proposes from now on.
    EXPECT_EQ(CfgCompany, u("โรงเรียนใหม่"));
    EXPECT_EQ(CfgSocialCode, u("1234567890"));
}

// A setting is one value: the employer number and the name the window stores
// are what the social-security form's prompt and the office settings window
// then propose, and saving the settings keeps them, never the values loaded
// at the start written back.
TEST_F(SocWindowTest, TheEmployerNumberStoredIsWhatTheFormAndTheSettingsPropose)
{
    const QString path = out.file(u("sso.txt"));
    execute([&] {
        typeInto(child<QLineEdit>("Edit1"), u("10-0012345-6"));
        typeInto(child<QLineEdit>("Edit3"), u("โรงเรียนใหม่"));
        answerFileDialog(path);
        modal::answerBox(nullptr);
        QTest::mouseClick(child<QPushButton>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(QFileInfo::exists(path));

    QString proposed;
    prompts.month = 3;
    prompts.year = 2567;
    prompts.typing = [&proposed](const QString &caption, const QString &, const QString &start, BoxKind,
                                 const BoxRule &) {
        if (caption == u("การส่งข้อมูลประกันสังคม"))
            proposed = start;
        return std::optional<QString>(); // what it proposes
    };
    print(14);
    prompts.typing = nullptr;
    EXPECT_EQ(proposed, u("1000123456"));

    TOptFrm opt;
    QStringList boxes;
    modal::onNext(
        [&](QWidget *) {
            EXPECT_EQ(childOf<QLineEdit>(&opt, "Edit9")->text(), u("1000123456"));
            EXPECT_EQ(childOf<QLineEdit>(&opt, "Edit1")->text(), u("โรงเรียนใหม่"));
            modal::answerBoxes(&boxes, 2);
            QTest::mouseClick(childOf<QPushButton>(&opt, "BitBtn1"), Qt::LeftButton);
        },
        [](QWidget *w) { return w->objectName() == u("OptFrm"); });
    opt.exec();
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกแก้ไขข้อมูลใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(setting("System", "Social Code"), u("1000123456"));
    EXPECT_EQ(setting("System", "Company"), u("โรงเรียนใหม่"));
}

TEST_F(SocWindowTest, RefusedRowsAreListedAndNothingIsWritten)
{
    conn().execute(u("update TB_SALARY set SALARY1 = -100 where PID = '3100100123452'"));
    ApplyReportFilter(module->SalTbl, ReportScope{});
    const QString path = out.file(u("ct.txt"));
    EXPECT_EQ(refusedRows(path), QStringList({u("ข้อมูลของ \"เลขประชาชน 3100100123452 ผู้ประกันตน 2\" ช่อง ค่าจ้าง "
                                               "ยาวเกินหรือติดลบ ไม่สามารถสร้างไฟล์ได้")}));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
