/*
 * Drives the export window and the merge window by calling their click handlers, with no user
 * present. modal::answerBoxes is set up before a click with the number of boxes expected, and the
 * texts it collects are compared word for word, so both the wording and the order of the questions
 * are fixed here. File and month choices are replaced by the windows' own hooks. Each test goes
 * from refused input to a written workbook and ends by clearing the pairings or closing the file.
 */
#include "dataexchange/MergePairing.h"
#include "dataexchange/gui/ExcUnt.h"
#include "dataexchange/gui/PairingLists.h"
#include "dataexchange/gui/SPT2Unt.h"

#include "ExcelSendTestSupport.h"

#include "../foundation/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace exchangetest;

class ExcelSendWindowTest : public ExcelSendTest
{
protected:
    void SetUp() override
    {
        ExcelSendTest::SetUp();
        // The windows are constructed without a data module, so the global has to point to the
        // test's module before one is created.
        DatFrm = module.get();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global does not outlast the module it
        // points to.
        DatFrm = nullptr;
        ExcelSendTest::TearDown();
    }

    // Selects an entry by its full text. A failed assertion leaves only this helper, not the
    // calling test, which then goes on with the old selection.
    static void choose(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.constFirst());
    }
};

TEST_F(ExcelSendWindowTest, ExportWindowPairsRefusesHeadingsAndWritesTheWorkbook)
{
    person(u("3100500123456"), u("สมชาย ใจดี"));
    openPersons();
    TExcFrm window;
    window.FormActivate();
    PairingLists &lists = window.Lists();
    EXPECT_EQ(window.windowTitle(), u("ส่งข้อมูลไป MS Excel . . ."));
    EXPECT_EQ(lists.Columns->count(), 200);

    QStringList boxes;
    // The text list is not cleared between the two clicks, so the comparison below covers both
    // refusals in order: nothing selected, then a heading selected.
    modal::answerBoxes(&boxes, 1);
    window.SpeedButton1Click(); // nothing chosen
    choose(lists.Items, u("*** รายการรับ ***"));
    choose(lists.Columns, SheetColumnLine(2));
    modal::answerBoxes(&boxes, 1);
    window.SpeedButton1Click();
    EXPECT_EQ(boxes, QStringList({u("ยังไม่ได้เลือกการจับคู่ข้อมูล"), u("รายการที่เลือกเป็นหัวข้อรายการ ไม่สามารถจับคู่ได้")}));

    choose(lists.Items, u("ภาษีย้อนหลัง  :#22:"));
    // Stands in for the month question. The 5 it returns appears as "$5" in the pairing line, and
    // column B is still selected from the refused attempt above.
    lists.AskMonth = [](int &month) {
        month = 5;
        return true;
    };
    window.SpeedButton1Click();
    EXPECT_EQ(lists.Lines(), QStringList{u("ภาษีย้อนหลัง  :#22: $5 > คอลัมน์ B")});

    // Pairing everything asks first when lines exist.
    boxes.clear();
    modal::answerBoxes(&boxes, 1);
    window.SpeedButton2Click();
    EXPECT_EQ(boxes, QStringList{u("มีรายการที่เลือกไว้แล้ว ต้องการยกเลิกก่อนใช่หรือไม่ ?")});
    EXPECT_EQ(ParsePairingLine(lists.Lines().constFirst()).column, 2);

    const QString path = folder.file(QStringLiteral("export.xls"));
    // Replaces the file dialog, which would otherwise wait for a user.
    window.ChooseFile = [path] { return path; };
    // Replaces the pairings with a single name field, so the workbook is written from a known
    // list.
    lists.SetLines({PairingLine(u("ชื่อ นามสกุล  :#2:"), 0, SheetColumnLine(2))});
    boxes.clear();
    // Two boxes are expected: the question before writing and the message naming the finished
    // file.
    modal::answerBoxes(&boxes, 2);
    window.BitBtn1Click();
    EXPECT_EQ(boxes, QStringList({u("ยืนยันจะสร้างไฟล์ Excel ใช่หรือไม่ ?"), u("บันทึก \"") + path + u("\" เสร็จแล้ว")}));
    EXPECT_TRUE(QFile::exists(path));

    // Saves a picture of the window only when the environment variable names a folder; an ordinary
    // run skips this.
    if (const QByteArray out = qgetenv("PAYMORA_SAMPLE_OUT"); !out.isEmpty()) {
        window.resize(1000, 520);
        window.grab().save(QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("ExcFrm.png")));
    }
    boxes.clear();
    modal::answerBoxes(&boxes, 1);
    window.BitBtn3Click();
    EXPECT_EQ(boxes, QStringList{u("ยืนยันยกเลิกรายการที่จับคู่ไว้ทั้งหมดใช่หรือไม่ ?")});
    EXPECT_TRUE(lists.Lines().isEmpty());
}

TEST_F(ExcelSendWindowTest, MergeWindowOpensRefusesAndMerges)
{
    person(u("3100500123456"), u("สมชาย ใจดี"));
    openPersons();
    const QString path = folder.file(QStringLiteral("book.xlsx"));
    // A1 holds the person's ID with dashes, while the database has it as plain digits.
    writeXlsx(path, {{1, 1, u("3-1005-00123-45-6")}});
    TSPT2Frm window;
    EXPECT_EQ(window.windowTitle(), u("ส่งข้อมูลไปรวมใน Excel"));
    window.Lists().Fill();

    QStringList boxes;
    // The missing pairings are reported before the missing workbook, so a line has to be set
    // between the clicks to reach the second refusal.
    modal::answerBoxes(&boxes, 2);
    window.SpeedButton3Click(); // no lines
    window.Lists().SetLines({PairingLine(u("ชื่อ นามสกุล  :#2:"), 0, SheetColumnLine(2))});
    window.SpeedButton3Click(); // no workbook
    EXPECT_EQ(boxes, QStringList({u("ยังไม่มีรายการจับคู่ส่งข้อมูล"), u("ยังไม่ได้เปิดแฟ้มข้อมูล MS Excel")}));

    window.OpenWorkbook(path);
    // The same button opens and closes the workbook; its caption shows which comes next, and the
    // click at the end of the test relies on that.
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->text(), u("ปิดแฟ้ม"));
    EXPECT_EQ(window.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->currentText(), u("Data"));
    window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("A"));
    // A row that is no whole number is told before the question; nothing is sent.
    window.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("1"));
    window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(u("1 แถว"));
    boxes.clear();
    // A single answer is prepared, because the bad row number must be refused before the
    // confirmation question is asked.
    modal::answerBoxes(&boxes, 1);
    window.SpeedButton3Click();
    EXPECT_EQ(boxes, QStringList{u("ข้อมูลในช่อง \"ถึงบรรทัด\" \"1 แถว\" ไม่ใช่ตัวเลขที่ถูกต้อง "
                                   "ไม่สามารถส่งข้อมูลได้ กรุณาแก้ไขแล้วส่งข้อมูลอีกครั้ง")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("book_2.xlsx"))));
    // The Thai digit ๑ counts as 1, so the range is now row 1 to row 1 and the merge goes ahead.
    window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(u("๑"));
    boxes.clear();
    modal::answerBoxes(&boxes, 2);
    window.SpeedButton3Click();
    // The result goes to a new file beside the opened one, book.xlsx becoming book_2.xlsx.
    const QString written = folder.file(QStringLiteral("book_2.xlsx"));
    EXPECT_EQ(boxes, QStringList({u("ยืนยันจะส่งข้อมูลไป MS Excel ใช่หรือไม่ ?"),
                                  u("ส่งข้อมูลไปบันทึกในไฟล์ \"") + written + u("\" เสร็จแล้ว")}));
    EXPECT_TRUE(QFile::exists(written));

    window.SpeedButton1Click(); // closes the workbook
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(), u("None"));
    // Closing must drop the workbook itself as well as reset the label to "None".
    EXPECT_EQ(window.Workbook(), nullptr);
}

} // namespace
