// Settings an office's database holds as text that is no number, as the program
// meets them at its start: told once in one box, and read as their defaults by
// the pay calculation, never as 0.

#include "app/StartSequence.h"

#include "payrecords/MainTestSupport.h"
#include "payrecords/gui/OptUnt.h"
#include "support/KeyTyping.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using maintest::u;

namespace {

class StoredSettingsTest : public maintest::MainWindowTest
{
protected:
    void TearDown() override
    {
        program.reset();
        MainWindowTest::TearDown();
    }

    void store(const char *sector, const char *item, const char *value)
    {
        execute(u("update or insert into TB_CONFIG (SECTOR, ITEMS, VALS) values (?, ?, ?) matching (SECTOR, ITEMS)"),
                {u(sector), u(item), u(value)});
    }

    // The program's windows on the folder and their first activation; the
    // boxes it showed, in order (No to the working month's question).
    QStringList startProgram()
    {
        program = std::make_unique<ProgramWindows>(folder.path());
        MainFrm->Today = [] { return DateTimeOf(QDate(2025, 6, 10)); };
        maintest::StandInUser user;
        user.noTo = QStringList{u("โปรแกรมเปลี่ยนเดือนการทำงาน")};
        MainFrm->FormActivate();
        return user.boxes;
    }

    // A government employee at 30,000 paying 5% social security.
    std::int64_t addMemberAt30000()
    {
        const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("พนักงานราชการ"));
        execute(u("update TB_SALARY set SALARY1 = 30000, SAVRATE = 5, PTYPE = '2..พนักงานราชการ' where ID = ?"),
                {id});
        return id;
    }

    // The person's monthly contribution as the pay calculation gives it.
    Currency contribution(std::int64_t id)
    {
        db::Dataset persons(&DatFrm->ZConnect);
        DatFrm->PreparePersonQuery(persons);
        persons.setSql(u("select * from TB_SALARY where ID = ?"));
        persons.setParams({id});
        persons.open();
        return persons.field(u("P_KBK")).asCurrency();
    }

    std::unique_ptr<ProgramWindows> program;
};

TEST_F(StoredSettingsTest, AWageCeilingThatIsNoAmountIsToldAtTheStartAndTheDefaultCeilingApplies)
{
    store("System", "GOVEN RATE", "15000,00");
    store("System", "KBK", "3,00");
    store("System", "Tax Month", "6.5");
    const std::int64_t id = addMemberAt30000();

    const QStringList boxes = startProgram();
    ASSERT_TRUE(MainFrm->LoggedIn());
    const QString notice =
        u("ค่าที่ตั้งไว้ต่อไปนี้ไม่ใช่ตัวเลขที่ถูกต้อง โปรแกรมใช้ค่าเริ่มต้นแทนจนกว่าจะแก้ไข\n"
          "- ช่อง \"หัก กบข.ร้อยละ\" ตั้งไว้ \"3,00\" ใช้ 3.00 แทน แก้ไขได้ที่ปุ่ม \"ตัวเลือก\"->\"ตั้งค่าหน่วยงาน\"\n"
          "- ช่อง \"คำนวณประกันสังคมยอดไม่เกิน\" ตั้งไว้ \"15000,00\" ใช้ 15,000.00 แทน "
          "แก้ไขได้ที่ปุ่ม \"ตัวเลือก\"->\"ตั้งค่าหน่วยงาน\"\n"
          "- System/Tax Month ตั้งไว้ \"6.5\" ใช้ 0 แทน ไม่มีหน้าต่างให้แก้ไขค่านี้ โปรดแจ้งผู้ดูแลโปรแกรม");
    EXPECT_EQ(boxes.count(notice), 1) << boxes.join(u("\n----\n")).toStdString();
    // Told before the start acts on them: the working month's question comes after.
    const qsizetype question = boxes.indexOf(QRegularExpression(u("^โปรแกรมเปลี่ยนเดือนการทำงาน.*")));
    ASSERT_GE(question, 0);
    EXPECT_LT(boxes.indexOf(notice), question);

    // The ceiling is the default, not 0 (which would be no ceiling: 1,500.00).
    EXPECT_EQ(CfgGovenRate, Currency::baht(15000));
    EXPECT_EQ(contribution(id), Currency::baht(750));

    // Loaded again (a restored database): still the default, and the stored
    // text kept for the office settings window to show.
    DatFrm->LoadSettings();
    EXPECT_EQ(CfgGovenRate, Currency::baht(15000));
    EXPECT_EQ(DatFrm->Config().UnreadText(u("System"), u("GOVEN RATE")), u("15000,00"));
}

// Emptied, the ceiling and the least contribution would read 0, which is none
// of either: their defaults apply and the start says so as it does of a text
// that is no amount.
TEST_F(StoredSettingsTest, AnEmptyWageCeilingIsToldAtTheStartAndTheDefaultCeilingApplies)
{
    store("System", "GOVEN RATE", "");
    store("System", "GOVEN LOW", " ");
    const std::int64_t id = addMemberAt30000();

    const QStringList boxes = startProgram();
    ASSERT_TRUE(MainFrm->LoggedIn());
    const QString way = u("แก้ไขได้ที่ปุ่ม \"ตัวเลือก\"->\"ตั้งค่าหน่วยงาน\"");
    const QString notice = u("ค่าที่ตั้งไว้ต่อไปนี้ไม่ใช่ตัวเลขที่ถูกต้อง โปรแกรมใช้ค่าเริ่มต้นแทนจนกว่าจะแก้ไข\n"
                             "- ช่อง \"คำนวณประกันสังคมยอดไม่เกิน\" ไม่ได้ตั้งค่าไว้ (ว่าง) ใช้ 15,000.00 แทน ")
                           + way + u("\n- ช่อง \"เงินประกันสังคมขั้นต่ำ\" ไม่ได้ตั้งค่าไว้ (ว่าง) ใช้ 83.00 แทน ") + way;
    EXPECT_EQ(boxes.count(notice), 1) << boxes.join(u("\n----\n")).toStdString();
    EXPECT_EQ(CfgGovenRate, Currency::baht(15000));
    EXPECT_EQ(CfgGovenLow, Currency::baht(83));
    // 5% of the ceiling, not of 30,000 (1,500.00).
    EXPECT_EQ(contribution(id), Currency::baht(750));
}

// An employer number an older program kept (thirteen digits, its default then)
// is no number the Social Security Office reads: the start says what is wrong
// and what to type, and the office settings window shows it marked as it is
// stored while the other settings are saved; it is never refused at every
// save, nor written over with another number.
TEST_F(StoredSettingsTest, AnOlderEmployerNumberIsToldAtTheStartAndTheOtherSettingsStillSave)
{
    store("System", "Social Code", "1234567890123");
    const QStringList boxes = startProgram();
    ASSERT_TRUE(MainFrm->LoggedIn());
    const QString notice = u("เลขที่ตั้งไว้ต่อไปนี้ (บันทึกไว้จากโปรแกรมรุ่นก่อน) ไม่ถูกต้อง "
                             "แบบฟอร์มและแฟ้มที่ใช้เลขนี้จะไม่นำไปใช้จนกว่าจะแก้ไข ส่วนค่าอื่นบันทึกได้ตามปกติ\n"
                             "- ช่อง \"เลขนายจ้าง\": เลขบัญชีนายจ้าง \"1234567890123\" ต้องมี 10 หลัก "
                             "กรุณาพิมพ์เลขบัญชีนายจ้าง 10 หลัก (ใส่ขีด - คั่นได้) "
                             "แก้ไขได้ที่ปุ่ม \"ตัวเลือก\"->\"ตั้งค่าหน่วยงาน\"");
    EXPECT_EQ(boxes.count(notice), 1) << boxes.join(u("\n----\n")).toStdString();

    maintest::StandInUser user;
    {
        TOptFrm opt(MainFrm);
        opt.show();
        auto *employer = opt.findChild<QLineEdit *>(u("Edit9"));
        ASSERT_NE(employer, nullptr);
        EXPECT_EQ(employer->text(), u("1234567890123"));
        EXPECT_TRUE(employer->toolTip().startsWith(u("เลขบัญชีนายจ้าง \"1234567890123\" ต้องมี 10 หลัก")))
            << employer->toolTip().toStdString();
        testsupport::typeKeys(opt.findChild<QLineEdit *>(u("Edit1")), u("โรงเรียนบ้านใหม่"));
        QTest::mouseClick(opt.findChild<QPushButton *>(u("BitBtn1")), Qt::LeftButton);
        EXPECT_FALSE(opt.isVisible()) << "saved and closed";
    }
    EXPECT_EQ(user.boxes, (QStringList{u("ยืนยันจะบันทึกแก้ไขข้อมูลใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    TConfig &config = DatFrm->Config();
    EXPECT_EQ(config.ReadString(u("System"), u("Company"), QString()), u("โรงเรียนบ้านใหม่"));
    EXPECT_EQ(config.ReadString(u("System"), u("Social Code"), QString()), u("1234567890123"));
    // Still to be mended: the window marks it again and the next start tells it.
    EXPECT_EQ(config.UnreadText(u("System"), u("Social Code")), u("1234567890123"));

    // Mended in its box, the number is read and saved as its digits.
    {
        TOptFrm opt(MainFrm);
        opt.show();
        testsupport::typeKeys(opt.findChild<QLineEdit *>(u("Edit9")), u("10-0012345-6"));
        QTest::mouseClick(opt.findChild<QPushButton *>(u("BitBtn1")), Qt::LeftButton);
        EXPECT_FALSE(opt.isVisible());
    }
    EXPECT_EQ(config.ReadString(u("System"), u("Social Code"), QString()), u("1000123456"));
    EXPECT_EQ(CfgSocialCode, u("1000123456"));
    EXPECT_EQ(config.UnreadText(u("System"), u("Social Code")), std::nullopt);
}

TEST_F(StoredSettingsTest, SettingsThatReadAsNumbersAreNotTold)
{
    store("System", "GOVEN RATE", "๑๕,๐๐๐");
    // A limit the office set to none.
    store("System", "GOVEN LOW", "0");
    store("System", "KBK", "\u200b3\u00a0");
    const QStringList boxes = startProgram();
    ASSERT_TRUE(MainFrm->LoggedIn());
    for (const QString &box : boxes)
        EXPECT_FALSE(box.startsWith(u("ค่าที่ตั้งไว้ต่อไปนี้"))) << box.toStdString();
    EXPECT_EQ(CfgGovenRate, Currency::baht(15000));
    EXPECT_EQ(CfgGovenLow, Currency());
    EXPECT_EQ(CfgKBK, Currency::baht(3));
}

} // namespace
