// The custom register in the started program: the print window offers item 10,
// its designer opens over the print window before the confirmation, the chosen
// columns are printed under the typed heading, and the designer's Excel send
// takes the persons of the print window's scope.

#include "app/StartSequence.h"
#include "foundation/DatUnt.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"
#include "registers/ReportTestSupport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// Finds the designer's entry by its whole text, makes it the current one and presses SpeedButton1,
// which works on the current entry. With no match or with two, the assertion leaves this helper
// before the click, but the calling test goes on.
void choose(QWidget *designer, const QString &line)
{
    auto *entries = designer->findChild<QListWidget *>(u("List1"));
    const QList<QListWidgetItem *> found = entries->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << line.toStdString();
    entries->setCurrentItem(found.front());
    designer->findChild<QToolButton *>(u("SpeedButton1"))->click();
}

void click(QWidget *w, const char *name)
{
    w->findChild<QPushButton *>(QLatin1String(name))->click();
}

class CustomRegisterWiring : public ::testing::Test
{
protected:
    // The order matters: files and database first, then the windows, and the two persons last,
    // because they go in through DatFrm and the second takes its PTYPE from the print window's own
    // combo box.
    void SetUp() override
    {
        schematest::copyProgramFiles(folder.path());
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
        windows = std::make_unique<ProgramWindows>(folder.path());
        DatFrm->ZConnect.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, SALARY1) "
                                   "values ('01', '01', '01', 1, 'นาย', 'สมชาย ใจดี', 25430)"));
        // The second person gets the text of TCombo's item 2 as PTYPE and the first gets none, so
        // choosing index 2 leaves exactly one of them in scope.
        DatFrm->ZConnect.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, SALARY1, PTYPE) "
                                   "values ('01', '01', '01', 2, 'นาง', 'สมศรี มีสุข', 18000, ?)"),
                                 {PrnFrm->findChild<QComboBox *>(u("TCombo"))->itemText(2)});
        item = PrnFrm->findChild<QRadioButton *>(u("PItem10"));
    }
    // The windows are destroyed before the print services and the folder they were started with;
    // item points into them and is not valid after this.
    void TearDown() override { windows.reset(); }

    testsupport::TempFolder folder;
    reporttest::RecordingPrintServices services;
    std::unique_ptr<ProgramWindows> windows;
    QRadioButton *item = nullptr;
};

TEST_F(CustomRegisterWiring, ItemTenChoosesItsColumnsThenPrintsThemUnderTheTypedHeading)
{
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isHidden());
    EXPECT_EQ(item->text(), u("รายละเอียดรับ - จ่าย แบบกำหนดเอง"));
    item->setChecked(true);

    QWidget *owner = nullptr;
    QStringList asked;
    // Registered before the click on the print window's button, because that click does not return
    // until the designer and the boxes after it are closed. Each handler likewise registers the
    // next one before the press that brings it up.
    modal::onNext(
        [&](QWidget *designer) {
            owner = designer->parentWidget();
            choose(designer, u("ลำดับที่   (T1)"));
            choose(designer, u("ชื่อ นามสกุล  (T2)"));
            // The confirmation comes after the designer, then the heading.
            modal::onNext(
                [&](QWidget *w) {
                    auto *box = qobject_cast<QMessageBox *>(w);
                    asked << box->text();
                    // Has to be in place before Yes is pressed below, since the heading prompt
                    // opens from within that press.
                    modal::onNext([&](QWidget *prompt) {
                        auto *input = qobject_cast<QInputDialog *>(prompt);
                        asked << input->windowTitle();
                        input->setTextValue(u("บัญชีรายชื่อผู้รับเงินเดือน"));
                        input->accept();
                    });
                    box->button(QMessageBox::Yes)->click();
                },
                modal::isMessageBox);
            click(designer, "BitBtn1");
        },
        [](QWidget *w) { return w->objectName() == u("P10Frm"); });
    click(PrnFrm, "BitBtn1");

    // The designer's parent was noted while it was open; it must be the print window, so that it
    // opens over it.
    EXPECT_EQ(owner, PrnFrm);
    EXPECT_EQ(asked, (QStringList{u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"), u("ข้อความหัวตาราง")}));
    ASSERT_EQ(services.shown.size(), 1u);
    const TMetaFile &page = services.shown[0].recorded[0];
    // Each text must stand on the page exactly once. "1." and "2." come from the T1 column, and
    // the names are SUR and NAME joined without a space: นาย and สมชาย ใจดี give นายสมชาย ใจดี.
    for (const char *text : {"บัญชีรายชื่อผู้รับเงินเดือน", "ลำดับที่", "1.", "2.", "นายสมชาย ใจดี", "นางสมศรี มีสุข"})
        EXPECT_EQ(reporttest::textsOn(page, u(text)), 1) << text;
}

TEST_F(CustomRegisterWiring, TheExcelSendTakesThePrintWindowsScopeAndClosingPrintsNothing)
{
    // Only the second person's staff type.
    PrnFrm->findChild<QComboBox *>(u("TCombo"))->setCurrentIndex(2);
    item->setChecked(true);
    const QString path = folder.file(u("ประเภท.xls"));
    QString message;
    modal::onNext(
        [&](QWidget *designer) {
            choose(designer, u("ชื่อ นามสกุล  (T2)"));
            // The file dialog's handler and the answer to the closing message are both set up
            // before BitBtn2 is pressed, as both windows appear during that one click.
            modal::onNext([&](QWidget *w) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                modal::chooseFile(dialog, path);
            });
            modal::answerBox(&message);
            click(designer, "BitBtn2");
            // Closed without pressing BitBtn1, so the print window's click returns with nothing
            // confirmed and nothing printed.
            designer->close();
        },
        [](QWidget *w) { return w->objectName() == u("P10Frm"); });
    click(PrnFrm, "BitBtn1");

    EXPECT_TRUE(services.shown.empty());
    EXPECT_EQ(message, u("สร้างไฟล์ \"") + path + u("\" เสร็จแล้ว"));
    ASSERT_TRUE(QFileInfo::exists(path));
    const workbook::Workbook book = workbook::ReadWorkbook(path);
    const workbook::Sheet &sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), u("Data"));
    ASSERT_NE(sheet.cell(3, 0), nullptr);
    // Row 3 holds the first person sent. It is the second one inserted, because the first has no
    // PTYPE and falls outside the scope.
    EXPECT_EQ(sheet.cell(3, 0)->text, u("นางสมศรี มีสุข"));
    // A missing cell and an empty one both count as no second person.
    const workbook::Cell *next = sheet.cell(4, 0);
    EXPECT_TRUE(next == nullptr || next->text.isEmpty()) << "one person in the scope";
}

} // namespace
