// The back-pay tab of the main window with its conditions, search and arrears
// dialogs, run offscreen and driven as the officer drives them.  With
// PAYMORA_SHOTS naming a folder the tab and the dialogs are saved there as
// pictures (run under Xvfb for the desktop's own rendering).

#include "PersonTestSupport.h"
#include "WindowTestSupport.h"

#include "foundation/ModalDriver.h"

#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace maintest;
using persontest::PersonCommandsTest;
using namespace windowtest;

namespace {

// Drives the back-pay tab through its menu handlers, with one person whose salary rose from 25,000
// to 26,000. Message boxes and dialogs are modal and block the handler that opens them, so a test
// arranges the answers with answerBoxes or onWindow before it calls the handler. Entries are
// inserted through the module's own connection, and results are checked both in the labels of the
// tab and in the database.
class BackPayWindowsTest : public PersonCommandsTest
{
protected:
    void SetUp() override
    {
        PersonCommandsTest::SetUp();
        // A fatal assertion in the base SetUp ends that function but not this one, so without this
        // check the setup would go on with a window or database that is not there.
        if (HasFatalFailure())
            return;
        personId = addPerson(u("01"), u("01"), u("01"), 1, u("ใจดี"));
        execute(u("update TB_SALARY set PID = '3100000000011', PATH1 = 'ชก', SALARY1 = 26000, OSALARY1 = 25000, "
                  "POSIT = '001..นักวิชาการเงินและบัญชี', SAVRATE = 3, NOPOSIT = '4521' where ID = ?"),
                {personId});
        start();
        activate();
        // The arrears dialog takes its preselected month from here.
        module->PayMonth = 5;
        child<QTabWidget>(window.get(), "Page1")->setCurrentIndex(4);
    }

    std::int64_t entry(const char *name, const char *start, const char *end)
    {
        // The scalar comes back as a variant, and std::get throws if the ID is not an integer. The
        // refresh afterwards brings the new row into the list, and the totals in the labels
        // follow.
        const auto id = std::get<std::int64_t>(module->ZConnect.scalar(
            u("insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, O_PATH, O_RATE, N_PATH, N_RATE, "
              "ST_DATE, ED_DATE, C_ORDER, C_DATE, COMMENT, FLAGS, KBKRATE) values (?, '3100000000011', ?, "
              "'นักวิชาการเงินและบัญชี', '4521', 'ชก', 25000, 'ชก', 26000, ?, ?, '7/2567', '25670401', '1', 0, 3) "
              "returning ID"),
            {personId, u(name), u(start), u(end)}));
        module->BacTbl.refresh();
        return id;
    }

    QString label(const char *name) { return child<QLabel>(window.get(), name)->text(); }
    std::int64_t entries() { return count(u("select count(*) from TB_BACKPAY")); }

    std::int64_t personId = 0;
};

TEST_F(BackPayWindowsTest, AddingTheCurrentPersonShowsTheEntryAndTheTotals)
{
    EXPECT_EQ(label("Label351"), u("0/0"));
    EXPECT_EQ(label("Label353"), u(""));
    QStringList boxes;
    // One box is expected and confirmed. The text is collected so that the question can be
    // compared afterwards.
    modal::answerBoxes(&boxes, 1);
    window->MenuItem39Click();
    EXPECT_EQ(boxes, QStringList{u("ต้องการเพิ่ม เลขประชาชน 3100000000011 ใจดี\nเข้ารายการตกเบิกใช่หรือไม่ ?")});
    ASSERT_EQ(entries(), 1);
    EXPECT_EQ(label("Label351"), u("1/1"));
    // The detail panel edits the entry, not the person.
    EXPECT_EQ(child<TDBEdit>(window.get(), "DBEdit231")->text(), u("3100000000011"));
    EXPECT_EQ(child<TDBEdit>(window.get(), "DBEdit232")->text(), u("นายใจดี"));

    entry("นายใจดี", "25661115", "25670210");
    // Two entries of the same citizen ID: two rows, one person.
    EXPECT_EQ(label("Label351"), u("2/1"));
    // The whole sum comes from the second entry. The one added from the menu has equal rates and
    // contributes nothing.
    EXPECT_EQ(label("Label353"), u("2,878.16"));
    EXPECT_EQ(label("Label355"), u("86.35"));
    window->setWindowState(Qt::WindowNoState);
    window->resize(1366, 768);
    window->show();
    QApplication::processEvents();
    shoot(window.get(), "MainFrm-backpay");
}

TEST_F(BackPayWindowsTest, SearchMovesTheListToTheChosenEntry)
{
    entry("นายก", "25670101", "25670131");
    const std::int64_t wanted = entry("นายข", "25670101", "25670131");
    entry("นายค", "25670101", "25670131");
    window->BitBtn40Run(wanted);
    EXPECT_EQ(module->BacTbl.field(u("ID")).asInteger(), wanted);
    // An ID of 0 stands for no choice and leaves the list where it is.
    window->BitBtn40Run(0);
    EXPECT_EQ(module->BacTbl.field(u("ID")).asInteger(), wanted);

    // Moves away from the wanted entry, so that the last check can succeed only through the
    // dialog.
    module->BacTbl.first();
    int listedAll = 0, listedOne = 0;
    // The handler runs while BitBtn40Click is waiting for the dialog. The counts live outside it
    // so that they can be checked after the dialog has closed.
    onWindow("BidFrm", [&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u("ค้นหาในรายการตกเบิก"));
        auto *grid = child<TDBGrid>(w, "DBGrid1");
        listedAll = grid->model()->rowCount();
        child<QLineEdit>(w, "Edit1")->setText(u("ข"));
        listedOne = grid->model()->rowCount();
        shoot(w, "BidFrm");
        // The filter has left a single row, so that row is the one taken over.
        click(w, "BitBtn3");
    });
    window->BitBtn40Click();
    EXPECT_EQ(listedAll, 3);
    EXPECT_EQ(listedOne, 1);
    EXPECT_EQ(module->BacTbl.field(u("ID")).asInteger(), wanted);
}

TEST_F(BackPayWindowsTest, ConditionsDialogBuildsTheListForEverybody)
{
    QStringList boxes;
    onWindow("CadFrm", [&boxes](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u("สร้างรายการตกเบิก"));
        EXPECT_TRUE(child(w, "Edit3")->isVisibleTo(w));
        EXPECT_TRUE(child(w, "ComboBox1")->isVisibleTo(w));
        EXPECT_EQ(child<QComboBox>(w, "ComboBox1")->currentText(), u("0..ทุกประเภท"));
        EXPECT_TRUE(child(w, "FDate2")->isEnabled());
        // The second choice of this box needs no end date and locks the field; going back to the
        // first opens it again for the dates below.
        child<QComboBox>(w, "TCombo")->setCurrentIndex(1);
        EXPECT_FALSE(child(w, "FDate2")->isEnabled());
        child<QComboBox>(w, "TCombo")->setCurrentIndex(0);
        setDate(w, "FDate1", 2566, 10, 1);
        setDate(w, "FDate2", 2567, 3, 31);
        child<QLineEdit>(w, "Edit1")->setText(u("12/2567"));
        shoot(w, "CadFrm-backpay");
        // Arranged before the click, because the closing message appears while the click is still
        // being handled.
        modal::answerBoxes(&boxes, 1);
        click(w, "BitBtn1");
    });
    window->MenuItem40Click();
    EXPECT_EQ(boxes, QStringList{u("สร้างรายการตกเบิกเสร็จเรียบร้อยแล้ว")});
    ASSERT_EQ(entries(), 1);
    // October to March is six months at 1,000.
    EXPECT_EQ(label("Label353"), u("6,000.00"));

    // Card mode: the filters hidden; cancelled, nothing happens.
    bool cardModeShown = false;
    onWindow("CadFrm", [&cardModeShown](QWidget *w) {
        cardModeShown = w->windowTitle() == u("เพิ่มข้อมูลลงบัตรเงินเดือน");
        EXPECT_FALSE(child(w, "Edit3")->isVisibleTo(w));
        EXPECT_FALSE(child(w, "ComboBox1")->isVisibleTo(w));
        EXPECT_FALSE(child(w, "FDate2")->isEnabled());
        click(w, "BitBtn2");
    });
    window->MenuItem38Click();
    EXPECT_TRUE(cardModeShown);
    EXPECT_EQ(count(u("select count(*) from TB_C1CARD")), 0);

    QStringList deleted;
    modal::answerBoxes(&deleted, 1);
    // Emptying the list asks once, and the labels have to follow without a refresh by the test.
    window->MenuItem18Click();
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(label("Label351"), u("0/0"));
}

TEST_F(BackPayWindowsTest, PostingOntoTheCardsAndTheWorkbook)
{
    entry("นายใจดี", "25670316", "25670331");
    QStringList boxes;
    // Two boxes: the question first, then the message that the posting is done.
    modal::answerBoxes(&boxes, 2);
    window->MenuItem19Click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(1), u("บันทึกข้อมูลลงบัตรเสร็จแล้ว"));
    // The test does not refresh the list itself, so the mark is visible here because the handler
    // has done so.
    EXPECT_EQ(module->BacTbl.field(u("FLAGS")).asInteger(), 1);
    // 16 of the 31 days of March at 1,000.
    EXPECT_EQ(count(u("select count(*) from TB_C2CARD where RATE3 = 516.13")), 1);

    const QString chosen = folder.file(QStringLiteral("form.xlsx"));
    // Takes the place of the file dialog. The path is captured by value because the window keeps
    // the function beyond this statement.
    window->AskForm4111File = [chosen] { return chosen; };
    // Drops the texts of the posting, so that the count below covers the boxes of the workbook
    // alone.
    boxes.clear();
    modal::answerBoxes(&boxes, 2);
    window->MenuItem22Click(0);
    // The workbook is written under the chosen name with the extension changed to xls, and the
    // closing message must name the file that really exists.
    const QString written = folder.file(QStringLiteral("form.xls"));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(chosen));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(1), u("สร้างไฟล์ \"") + written + u("\" เสร็จแล้ว"));
}

TEST_F(BackPayWindowsTest, ArrearsDialogPostsIntoTheMonth)
{
    entry("นายใจดี", "25670501", "25670531");
    QStringList boxes;
    bool noColumnKeptOpen = false;
    onWindow("SenFrm", [&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u("ส่งเงินตกเบิกเข้าบัญชีรับ-จ่าย . . ."));
        EXPECT_EQ(child<QCheckBox>(w, "Check3")->text(), u("หักในอัตรา 10 %"));
        // The index counts from zero, so 4 is month 5.
        EXPECT_EQ(child<QComboBox>(w, "MCombo")->currentIndex(), 4);
        auto *kcombo = child<QComboBox>(w, "KCombo");
        EXPECT_EQ(kcombo->count(), 29);
        // No expense column is preselected, and the officer has to choose one before anything is
        // posted.
        EXPECT_EQ(kcombo->currentIndex(), -1);
        EXPECT_EQ(child<QPlainTextEdit>(w, "Memo2")->toPlainText().split(QLatin1Char('\n')).size(), 11);
        // The fixed rate makes sense only with tax deducted: ticking it ticks Check2, and clearing
        // Check2 clears it again. Both end up cleared, so the posting below deducts no tax.
        child<QCheckBox>(w, "Check3")->setChecked(true);
        EXPECT_TRUE(child<QCheckBox>(w, "Check2")->isChecked());
        child<QCheckBox>(w, "Check2")->setChecked(false);
        EXPECT_FALSE(child<QCheckBox>(w, "Check3")->isChecked());
        shoot(w, "SenFrm");
        QStringList first;
        modal::answerBoxes(&first, 2);
        click(w, "BitBtn1");
        // The second box must be the complaint about the missing column, and the dialog must stay
        // open for another try. value(1) gives an empty text if there was no second box, where
        // at(1) would fail.
        noColumnKeptOpen = w->isVisible() && first.value(1) == u("ยังไม่ได้ระบุช่องรายจ่ายสำหรับการนำเข้า");
        kcombo->setCurrentIndex(14); // expense column 20
        modal::answerBoxes(&boxes, 3);
        click(w, "BitBtn1");
    });
    window->MenuItem21Click();
    EXPECT_TRUE(noColumnKeptOpen);
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes.at(2), u("บันทึกเสร็จแล้ว"));
    // The whole of May gives 1,000. The fund share of 3 % is 30, entered in the chosen expense
    // column and in the fund column of April, the month before.
    EXPECT_EQ(column(personId, "A405"), u("1000.00"));
    EXPECT_EQ(column(personId, "PAY20"), u("30.00"));
    EXPECT_EQ(column(personId, "A304"), u("30.00"));
}

} // namespace
