// The import tab of consolidated deductions on the main window, answered by a
// stand-in user: a sheet read into a column, the grid and its caption, the
// row menu of an empty grid, and a picture of the tab.

#include "payrecords/MainTestSupport.h"

#include "ConsolidatedTestSupport.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/HeadingPanel.h"

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace maintest;

namespace {

// Drives the consolidated deductions tab of the real main window, from button clicks to the rows
// left in the tables. Each test first calls activate(), which wires the tabs, installs the user
// that answers message boxes and opens the page; child() then finds widgets by name. The stored
// rows, the labels and the boxes the user saw are the evidence, so a test can tell a refused
// import from one that merely showed a message.
class ConsolidatedWindowTest : public MainWindowTest
{
protected:
    // Both tabs are wired and the answering user exists before FormActivate runs, so a message box
    // raised from there on has someone to answer it. start() comes first because it provides the
    // window used by the lines after it.
    void activate()
    {
        start();
        window->WireReductionTab();
        window->WireConsolidatedTab();
        user = std::make_unique<StandInUser>();
        window->FormActivate();
        window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);
        showPage("TabSheet10");
    }

    // The named widget may be a page of Page2 itself or sit deeper inside one, so ancestry is
    // tested too. If no page matches, the current page stays as it is and the test goes on.
    void showPage(const char *name)
    {
        auto *page2 = window->findChild<QTabWidget *>(u("Page2"));
        QWidget *tab = window->findChild<QWidget *>(u(name));
        for (int i = 0; i < page2->count(); ++i)
            if (page2->widget(i) == tab || page2->widget(i)->isAncestorOf(tab))
                page2->setCurrentIndex(i);
    }

    template <typename T>
    T *child(const char *name)
    {
        return window->findChild<T *>(u(name));
    }

    std::unique_ptr<StandInUser> user;
};

TEST_F(ConsolidatedWindowTest, ASheetReadIntoAColumnShowsItsRowsCountAndSum)
{
    // Without the Python module the test is skipped, not failed.
    if (!pythonHas({u("xlwt")}))
        GTEST_SKIP() << "python3-xlwt missing";
    addOffice();
    const std::int64_t a = addPerson(u("01"), u("01"), u("01"), 1, u("สมชาย ใจดี"));
    const std::int64_t b = addPerson(u("01"), u("01"), u("01"), 2, u("สมหญิง รักงาน"));
    // The stored IDs are set to the sheet's dashed ones without the dashes: 3-1001-00123-45-6 must
    // find 3100100123456.
    execute(u("update TB_SALARY set PID = '3100100123456' where ID = ?"), {a});
    execute(u("update TB_SALARY set PID = '3100100123457' where ID = ?"), {b});
    const QString sheet = folder.file(u("ธนาคารกรุงไทย.xls"));
    // Person a is listed twice, with 1500.5 and 250, and person b once with the amount as text,
    // "2,000.00". Both kinds of cell must be read: 1500.50 + 2000.00 + 250.00 = 3750.50 in three
    // rows.
    ASSERT_TRUE(consolidatedtest::makeSheet(
        sheet, u("เงินกู้"), 2,
        QJsonArray{QJsonArray{u("3-1001-00123-45-6"), u("981-0-12345-6"), 1500.5},
                   QJsonArray{u("3-1001-00123-45-7"), u("981-0-22222-1"), u("2,000.00")},
                   QJsonArray{u("3-1001-00123-45-6"), u("981-0-99999-9"), 250}}));
    activate();
    window->resize(1100, 760);
    window->show();

    EXPECT_EQ(child<QLabel>("ImpLabel16")->text(), u("not Open"));
    EXPECT_FALSE(child<QLineEdit>("Edit2")->isEnabled());
    auto *columns = child<QComboBox>("ComboBox2");
    // The list starts at column 6, so an item's column is its index plus 6: 29 items reach column
    // 34, and index 2 is column 8, whose amount is read from PAY8 below.
    ASSERT_EQ(columns->count(), 29);
    EXPECT_TRUE(columns->itemText(0).startsWith(u("6..")));
    columns->setCurrentIndex(2);   // column 8

    // Replaces the file chooser, so no dialog opens. The lambda holds a reference to the local
    // sheet, so it may be called only while this test body runs.
    window->ChooseImportFile = [&sheet] { return sheet; };
    window->SpeedButton6Click();
    EXPECT_EQ(child<QLabel>("ImpLabel16")->text(), sheet);
    EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), u("เงินกู้"));
    EXPECT_TRUE(child<QLineEdit>("Edit2")->isEnabled());

    // Incomplete settings are refused before anything is asked of the sheet.
    child<QLineEdit>("Edit2")->setText(u("2"));
    // Only the first row is filled in here. The count of 0 shows that the refusal came before a
    // row was stored.
    window->SpeedButton7Click();
    EXPECT_TRUE(user->sawBoxContaining(u("กำหนดข้อมูลในการอ่านไม่ครบ โปรดตรวจสอบ")));
    EXPECT_EQ(db::valueToInteger(stored(u("select count(*) from TB_SUMARYTB"))), 0);

    // A row that is no whole number is told naming its box before the question.
    child<QLineEdit>("Edit3")->setText(u("4.5"));
    window->SpeedButton7Click();
    EXPECT_TRUE(user->sawBoxContaining(u("ข้อมูลในช่อง \"ถึงบรรทัด\" แถว \"4.5\" ต้องเป็นจำนวนเต็ม ไม่สามารถอ่านข้อมูลได้")));
    EXPECT_EQ(db::valueToInteger(stored(u("select count(*) from TB_SUMARYTB"))), 0);

    // The last row is given as a Thai digit and the first column as a small letter. Both are
    // accepted: rows 2 to 4, with the ID in A, the account in B and the amount in C.
    child<QLineEdit>("Edit3")->setText(u("๔"));
    child<QLineEdit>("Edit4")->setText(u("a"));
    child<QLineEdit>("Edit5")->setText(u("B"));
    child<QLineEdit>("Edit6")->setText(u("C"));
    window->SpeedButton7Click();
    EXPECT_TRUE(user->sawBoxContaining(u("อ่านข้อมูลเสร็จแล้ว")));
    // Two rows of one person add up in the pay column: 1500.50 + 250.00 = 1750.50. The second row
    // does not replace the first.
    EXPECT_EQ(db::valueToString(stored(u("select PAY8 from TB_SALARY where ID = ?"), {a}), 2), u("1750.50"));
    // The group row is found by the bare file name, without its folder, together with the sheet
    // name, and the imported row must carry its ID.
    EXPECT_EQ(db::valueToString(stored(u("select GID from TB_SUMARYTB where PID = '3100100123457'")), 0),
              db::valueToString(stored(u("select ID from TB_GROUPTB where FILENAME = 'ธนาคารกรุงไทย.xls' "
                                         "and SHEETNAME = 'เงินกู้'")),
                                0));
    // One row for each line of the sheet, so person a counts twice. The caption's 3 is this count
    // as well, not the number of people.
    EXPECT_EQ(module->SumTbl.recordCount(), 3);
    // section("..", 1) drops the number before the dots, leaving the column's caption alone in the
    // heading.
    EXPECT_EQ(child<HeadingPanel>("Panel29")->caption(), u("รายละเอียดการอ่านข้อมูลเข้า (")
                                                            + columns->currentText().section(u(".."), 1)
                                                            + u(" ส่งหัก 3 ราย 3,750.50 บาท)"));
    // The picture goes to the test's own folder, and also to the folder named by the environment
    // variable when that is set, for looking at after the run.
    child<QTabWidget>("Page1")->repaint();
    window->grab().save(folder.file(u("import-tab.png")));
    const QString shots = qEnvironmentVariable("PAYMORA_SCREENSHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + u("/import-tab.png"));

    // Any page change closes the workbook.
    showPage("TabSheet9");
    showPage("TabSheet10");
    EXPECT_EQ(child<QLabel>("ImpLabel16")->text(), u("not Open"));
    EXPECT_FALSE(child<QComboBox>("ComboBox1")->isEnabled());
}

TEST_F(ConsolidatedWindowTest, TheRowMenuCannotDeleteFromAnEmptyGrid)
{
    activate();
    // The handler is registered under its button's name and then called directly, with no sheet
    // imported, so the grid has no row to delete.
    window->SetCommand(u("SpeedButton8"), [this] { window->SpeedButton8Click(); });
    window->SpeedButton8Click();
    EXPECT_FALSE(window->findChild<QAction *>(u("MenuItem131"))->isEnabled());
    window->PopupMenu(u("ClPop"))->close();
}

} // namespace
