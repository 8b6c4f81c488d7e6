/*
 * Drives the window that adds people from a workbook to TB_SALARY. The fixture sets up units,
 * sub-units, a plan and one existing person, and writes a sheet with one new and one already known
 * number. The test chooses the place, opens the sheet, is refused once for missing settings, then
 * fills them in and lets the records be added. The window is expected to close by itself after
 * that, and the stored rows and the message texts are checked afterwards.
 */
#include "dataexchange/gui/AppUnt.h"

#include "../foundation/ModalDriver.h"
#include "ExchangeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace exchangetest;

namespace {

class AppFrmTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto &[d, name] : {std::pair{"01", "หน่วยหนึ่ง"}, {"02", "หน่วยสอง"}})
            conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values (?, ?)"), {QLatin1String(d), u(name)});
        // Sub-unit code 01 exists under both units with different names, so a list that ignored
        // the chosen unit would show up in the test.
        for (const auto &[d, s, name] :
             {std::tuple{"01", "01", "ย่อยหนึ่ง"}, {"02", "01", "ย่อยสองหนึ่ง"}, {"02", "02", "ย่อยสองสอง"}})
            conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values (?, ?, ?)"),
                           {QLatin1String(d), QLatin1String(s), u(name)});
        conn().execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'แผนงานบุคลากร')"));
        const std::int64_t existing = person(u("1100000000011"), u("เดิม"));
        // The existing person is moved to the place the test later chooses, so the new record has
        // to be numbered after this one.
        conn().execute(u("update TB_SALARY set DCODE = '02', SCODE = '02' where ID = ?"), {existing});
        path = folder.file(u("staff.xlsx"));
        // Row 1 is a heading. Row 2 writes its number with dashes, and row 3 repeats the existing
        // person's number under another name.
        writeXlsx(path,
                  {{1, 1, u("เลขประชาชน")},
                   {2, 1, u("1-1000-00000-02-2")},
                   {2, 2, u("นาย")},
                   {2, 3, u("ใหม่ มาก")},
                   {3, 1, u("1100000000011")},
                   {3, 2, u("นาง")},
                   {3, 3, u("ซ้ำ")}});
    }

    void run(std::function<void(TAppFrm &)> action)
    {
        TAppFrm window;
        modal::onNext([&window, action](QWidget *) { action(window); });
        window.Execute();
    }

    // Returns the texts in list order, so a comparison checks the order as well as the content.
    static QStringList items(QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    QString path;
};

TEST_F(AppFrmTest, ListsOfThePlaceAndAddingTheRecordsClosesTheWindow)
{
    bool closed = false;
    run([&](TAppFrm &w) {
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("<not open>"));
        EXPECT_FALSE(child<QPushButton>(&w, "SpeedButton2")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(&w, "CheckBox1")->isChecked());
        EXPECT_EQ(child<QComboBox>(&w, "ComboBox5")->currentText(), u("1..ข้าราชการ"));
        EXPECT_EQ(items(child<QComboBox>(&w, "ComboBox2")), (QStringList{u("01..หน่วยหนึ่ง"), u("02..หน่วยสอง")}));
        EXPECT_EQ(items(child<QComboBox>(&w, "ComboBox3")), QStringList{u("01..ย่อยหนึ่ง")});
        EXPECT_EQ(items(child<QComboBox>(&w, "ComboBox4")), QStringList{u("01..แผนงานบุคลากร")});
        auto *units = child<QComboBox>(&w, "ComboBox2");
        units->setCurrentIndex(1);
        // Changing the index from code doesn't emit activated, which Qt sends only for a user's
        // choice, so it is emitted by hand to make the sub-unit list follow.
        emit units->activated(1);
        EXPECT_EQ(items(child<QComboBox>(&w, "ComboBox3")), (QStringList{u("01..ย่อยสองหนึ่ง"), u("02..ย่อยสองสอง")}));
        child<QComboBox>(&w, "ComboBox3")->setCurrentIndex(1);
        // Index 3 is the fourth type, stored below as "4..ลูกจ้างชั่วคราว".
        child<QComboBox>(&w, "ComboBox5")->setCurrentIndex(3);

        w.OpenWorkbook(path);
        EXPECT_TRUE(child<QPushButton>(&w, "SpeedButton2")->isEnabled());
        if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
            w.grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/AppFrm.png"));
        // Settings left empty are refused before the question.
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        EXPECT_TRUE(w.isVisible());

        child<QLineEdit>(&w, "Edit1")->setText(u("A"));
        child<QLineEdit>(&w, "Edit2")->setText(u("B"));
        // A lower-case column letter on purpose: the name in column C must still be read.
        child<QLineEdit>(&w, "Edit3")->setText(u("c"));
        // Data rows 2 to 3, which skips the heading in row 1.
        child<QLineEdit>(&w, "Edit5")->setText(u("2"));
        child<QLineEdit>(&w, "Edit6")->setText(u("3"));
        modal::answerBoxes(&boxes, 1);
        modal::onNext(
            [this](QWidget *list) {
                modal::answerBoxes(&boxes, 1);
                list->close();
            },
            [](QWidget *m) { return m->inherits("TMesFrm"); });
        child<QPushButton>(&w, "SpeedButton2")->click();
        // Noted before the fallback close, which is there so that Execute returns and the test
        // fails instead of hanging if the window stayed open.
        closed = !w.isVisible();
        if (!closed)
            w.close();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes,
              (QStringList{u("ยังไม่ได้กำหนดคอลัมน์เลขประชาชน หรือบรรทัดข้อมูล"), u("ยืนยันจะเพิ่มข้อมูลใช่หรือไม่ ?"),
                           u("ดำเนินการเสร็จแล้ว")}));
    // The known person keeps the old name and empty fields, so row 3 changed nothing. The new one
    // follows as 2.00, with the dashes gone from the number: "1-1000-00000-02-2" is stored as
    // 1100000000022.
    EXPECT_EQ(rows(u("select ITEMNUM, PID, SUR, NAME, PTYPE from TB_SALARY where "
                     "DCODE = '02' and SCODE = '02' "
                     "and LCODE = '01' order by ITEMNUM")),
              (QStringList{u("1.00|1100000000011||เดิม|"), u("2.00|1100000000022|นาย|ใหม่ มาก|4..ลูกจ้างชั่วคราว")}));
}

} // namespace
