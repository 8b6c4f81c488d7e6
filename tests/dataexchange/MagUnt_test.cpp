#include "dataexchange/gui/MagUnt.h"

#include "../foundation/ModalDriver.h"
#include "../registers/XlsSheetReader.h"
#include "ExchangeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace exchangetest;

namespace {

class MagFrmTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        path = folder.file(u("items.xlsx"));
        writeXlsx(path,
                  {{1, 3, u("เลขประชาชน")},
                   {2, 3, u("3100000000011")},
                   {2, 4, u("ออมสิน")},
                   {2, 5, 120.0},
                   {2, 6, 5.0},
                   {3, 3, u("3100000000022")},
                   {3, 4, u("สหกรณ์")},
                   {3, 5, 80.0},
                   {3, 6, 0.0}});
    }

    void run(std::function<void(TMagFrm &)> action)
    {
        TMagFrm window;
        modal::onNext([&window, action](QWidget *) { action(window); });
        window.Execute();
    }

    static QStringList titles(QTableWidget *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->horizontalHeaderItem(c)->text();
        return out;
    }

    QString path;
};

TEST_F(MagFrmTest, OpenBuildAndSendTheTable)
{
    const QString saved = folder.file(u("pivot.xls"));
    run([&](TMagFrm &w) {
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("Not open."));
        EXPECT_EQ(child<QPushButton>(&w, "SpeedButton1")->text(), u("เปิดแฟ้มเอ็กเซล"));
        EXPECT_FALSE(child<QPushButton>(&w, "SpeedButton2")->isEnabled());
        w.OpenWorkbook(path);
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("items.xlsx"));
        EXPECT_EQ(child<QPushButton>(&w, "SpeedButton1")->text(), u("ปิดแฟ้มเอ็กเซล"));
        EXPECT_EQ(child<QLineEdit>(&w, "Edit1")->text(), u("C"));
        EXPECT_EQ(child<QLineEdit>(&w, "Edit2")->text(), u("2"));
        EXPECT_EQ(child<QLineEdit>(&w, "Edit3")->text(), u("3"));
        EXPECT_FALSE(child<QPushButton>(&w, "SpeedButton3")->isEnabled());

        // A row box that is not a whole number is told, not converted.
        child<QLineEdit>(&w, "Edit2")->setText(u("two"));
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        child<QLineEdit>(&w, "Edit2")->setText(u("2"));
        child<QLineEdit>(&w, "Edit4")->setText(u("D"));
        child<QLineEdit>(&w, "Edit5")->setText(u("F"));
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        modal::answerBoxes(&boxes, 1);
        child<QPushButton>(&w, "SpeedButton2")->click();
        auto *grid = child<QTableWidget>(&w, "XGrid");
        EXPECT_EQ(titles(grid), (QStringList{u("PID"), u("ออมสิน"), u("ออมสินตกเบิก"), u("สหกรณ์"), u("สหกรณ์ตกเบิก")}));
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), u("3100000000011"));
        EXPECT_EQ(grid->item(0, 2)->text(), u("5.00"));
        EXPECT_EQ(grid->item(1, 3)->text(), u("80.00"));
        EXPECT_EQ(grid->item(1, 4), nullptr);
        EXPECT_TRUE(child<QPushButton>(&w, "SpeedButton3")->isEnabled());
        if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT"))
            w.grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/MagFrm.png"));

        modal::answerBoxes(&boxes, 1);
        w.SaveWorkbook(saved);
        // Closing the file keeps the table, which can still be sent.
        child<QPushButton>(&w, "SpeedButton1")->click();
        EXPECT_EQ(child<QLabel>(&w, "Label1")->text(), u("Not open."));
        EXPECT_EQ(w.Workbook(), nullptr);
        EXPECT_TRUE(child<QPushButton>(&w, "SpeedButton3")->isEnabled());
        w.close();
    });
    EXPECT_EQ(boxes,
              (QStringList{u("ข้อมูลในช่อง \"จากบรรทัด\" \"two\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่สามารถจัดคอลัมน์ได้ "
                             "กรุณาแก้ไขแล้วจัดคอลัมน์อีกครั้ง"),
                           u("คำนวณจัดคอลัมน์ข้อมูลเสร็จแล้ว"),
                           u("บันทึก \"") + saved + u("\" เสร็จแล้ว")}));
    const QJsonObject sheet = xlsread::describe(saved);
    EXPECT_EQ(sheet[u("rows")].toInt(), 3);
    EXPECT_DOUBLE_EQ(sheet[u("cells")].toObject()[u("2,3")].toObject()[u("value")].toDouble(), 80.0);
}

} // namespace
