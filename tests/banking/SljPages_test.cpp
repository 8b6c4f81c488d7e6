// The reward and debt pages of the direct-pay window offscreen: the reward
// row editor and its ticks, the creditor debt list as edited and stored, and
// the files and the print command of both pages through the window.

#include "banking/DebtFile.h"
#include "foundation/Globals.h"
#include "foundation/ThaiText.h"
#include "foundation/gui/ThaiInterface.h"

#include "SljWindowSupport.h"
#include "support/KeyTyping.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// Each test runs its steps inside whileOpen(), calling the window's own click handlers and reading
// its widgets by name. What the user would be told is in prompts.seen, and sector() or
// DirectPaySettings shows what was stored. Rows that a page should find at its start have to be
// stored before whileOpen().
class SljPagesTest : public SljWindowTest
{
protected:
    void SetUp() override
    {
        SljWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The combo lines are built from these captions, for example "3..ค่าตอบแทน", so they are
        // set before a test opens the window.
        IncomeColumns[3].Caption = u("ค่าตอบแทน");
        IncomeColumns[4].Caption = u("ค่าครองชีพ");
        ExpenseCaptions[12] = u("เงินกู้สหกรณ์");
        ExpenseCaptions[13] = u("ธนาคาร");
        ExpenseCaptions[14] = u("ฌาปนกิจ");
    }

    QTableWidget *rewards() { return child<QTableWidget>("BGrid"); }
    QTableWidget *debts() { return child<QTableWidget>("DebtGrid"); }

    // The tick comes first as "1" or "0", then the texts of the other columns. Every cell of the
    // row must have an item, as none is checked for null.
    QStringList rowOf(QTableWidget *grid, int row)
    {
        QStringList cells{grid->item(row, 0)->checkState() == Qt::Checked ? u("1") : u("0")};
        for (int c = 1; c < grid->columnCount(); ++c)
            cells << grid->item(row, c)->text();
        return cells;
    }

    // Fills the editor that is already open and saves. The first line of the combo box is column
    // 2, so column 3 is index 1; column 1 gives -1, which leaves nothing chosen.
    void editReward(const char *name, int column, const char *code)
    {
        child<QLineEdit>("Edit12")->setText(u(name));
        child<QComboBox>("ComboBox4")->setCurrentIndex(column - 2);
        child<QLineEdit>("Edit13")->setText(u(code));
        window->BitBtn3Click();
    }

    // SpeedButton7 opens an empty editor, which editReward() then fills and saves.
    void addReward(const char *name, int column, const char *code)
    {
        window->SpeedButton7Click();
        editReward(name, column, code);
    }

    // TabSheet7 holds the list of rewards and TabSheet8 the editor, so this tells whether an edit
    // is still open.
    QWidget *innerPage() { return child<QTabWidget>("PageControl3")->currentWidget(); }

    // A debt item through "เพิ่ม" and "บันทึก": column line, code, creditor.
    void addDebt(int item, const char *code, const char *creditorCode, const char *creditorName)
    {
        // One button does both steps: the first click opens the editor and the second, at the end,
        // saves it.
        window->SpeedButton5Click();
        auto *columns = child<QComboBox>("ComboBox2");
        // The line is found by its full text, so the item must have a caption set in SetUp.
        columns->setCurrentIndex(columns->findText(QString::number(item) + u("..") + ExpenseCaptions[item]));
        child<QLineEdit>("Edit8")->setText(u(code));
        child<QLineEdit>("Edit9")->setText(u(creditorCode));
        child<QLineEdit>("Edit10")->setText(u(creditorName));
        window->SpeedButton5Click();
    }

    void onDebtPage() { child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet3")); }
};

// After a refusal the editor stays open with what was typed, and no row is added. Only the cancel
// button leads back to the list.
TEST_F(SljPagesTest, ARewardRowNeedsAllThreeCells)
{
    whileOpen([&] {
        struct Case
        {
            const char *what;
            const char *name;
            // A 1 here means no column, since the combo box begins at column 2.
            int column;
            const char *code;
        };
        // A code of blanks or of a mark nobody sees is no code either.
        const Case cases[] = {{"no name", "", 3, "30010"},           {"no column", "เงินรางวัล", 1, "30010"},
                              {"no code", "เงินรางวัล", 3, ""},       {"blanks", "เงินรางวัล", 3, "   "},
                              {"a zero-width space", "เงินรางวัล", 3, "\u200B"}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            prompts.seen.clear();
            addReward(c.name, c.column, c.code);
            EXPECT_EQ(prompts.seen, std::vector<QString>{u("error: ใส่ข้อมูลไม่ครบทุกช่องไม่สามารถบันทึกได้")});
            EXPECT_EQ(innerPage(), child<QWidget>("TabSheet8"));
            EXPECT_EQ(rewards()->rowCount(), 0);
            // Cancelling closes the editor, so that the next case starts from the list again.
            window->BitBtn7Click();
            EXPECT_EQ(innerPage(), child<QWidget>("TabSheet7"));
        }
    });
    // The count is stored as 0 although no row was ever saved.
    EXPECT_EQ(sector(u("Bonus"))[u("Count")], u("0"));
}

// Whether a save adds or changes a row depends on how the editor was opened. A cancelled add must
// not leave its mark behind, or the edit that follows would append a third row.
TEST_F(SljPagesTest, EditingAfterACancelledAddChangesTheRowAndAddsNone)
{
    whileOpen([&] {
        child<QTabWidget>("PageControl3")->setCurrentWidget(child<QWidget>("TabSheet7"));
        addReward("เงินรางวัล", 3, "30010");
        addReward("ค่าครองชีพ", 4, "30020");
        ASSERT_EQ(rewards()->rowCount(), 2);
        EXPECT_EQ(rowOf(rewards(), 1), (QStringList{u("0"), u("ค่าครองชีพ"), u("4..ค่าครองชีพ"), u("30020")}));
        // The editor's tab is hidden while nothing is being edited, so it cannot be reached by
        // clicking on tabs.
        EXPECT_FALSE(child<QTabWidget>("PageControl3")->isTabVisible(
            child<QTabWidget>("PageControl3")->indexOf(child<QWidget>("TabSheet8"))));

        window->SpeedButton7Click();
        EXPECT_TRUE(child<QLineEdit>("Edit12")->text().isEmpty());
        window->BitBtn7Click();
        // The row to edit is the one holding the current cell; its tick plays no part.
        rewards()->setCurrentCell(0, 1);
        window->BGridDblClick();
        EXPECT_EQ(child<QLineEdit>("Edit12")->text(), u("เงินรางวัล"));
        EXPECT_EQ(child<QComboBox>("ComboBox4")->currentText(), u("3..ค่าตอบแทน"));
        EXPECT_EQ(child<QLineEdit>("Edit13")->text(), u("30010"));
        editReward("เงินรางวัลประจำปี", 3, "30011");
        // Still two rows: the save has replaced the first one.
        ASSERT_EQ(rewards()->rowCount(), 2);
        EXPECT_EQ(rowOf(rewards(), 0), (QStringList{u("0"), u("เงินรางวัลประจำปี"), u("3..ค่าตอบแทน"), u("30011")}));
    });
    const std::map<QString, QString> stored = sector(u("Bonus"));
    EXPECT_EQ(stored.at(u("Count")), u("2"));
    // The key is C, the number of the cell, then the row in two digits: C101 is the name in row 1
    // and C302 the code in row 2.
    EXPECT_EQ(stored.at(u("C101")), u("เงินรางวัลประจำปี"));
    EXPECT_EQ(stored.at(u("C302")), u("30020"));
}

TEST_F(SljPagesTest, DeletingTheOnlyRewardRowLeavesNone)
{
    // A row with nothing but a name is enough to be listed, as the count alone says how many rows
    // to read.
    setting("Bonus", u("Count"), u("1"));
    setting("Bonus", u("C101"), u("เงินรางวัล"));
    whileOpen([&] {
        rewards()->setCurrentCell(0, 1);
        // The first answer is no, and the row must still be there afterwards.
        prompts.confirmAnswer = false;
        window->SpeedButton8Click();
        EXPECT_EQ(rewards()->rowCount(), 1);
        prompts.confirmAnswer = true;
        window->SpeedButton8Click();
        EXPECT_EQ(prompts.seen.back(), u("confirm: ต้องการลบ \"เงินรางวัล\" ใช่หรือไม่ ?"));
        EXPECT_EQ(rewards()->rowCount(), 0);
        // Nothing left to edit or delete.
        window->BGridDblClick();
        window->SpeedButton8Click();
        EXPECT_EQ(innerPage(), child<QWidget>("TabSheet6"));
        // The two questions belong to the two deletions made while there was a row. With the list
        // empty, the third click asked nothing.
        EXPECT_EQ(prompts.seen.size(), 2u);
    });
    EXPECT_EQ(sector(u("Bonus"))[u("Count")], u("0"));
}

// Ticks work like a choice of one: a new tick clears the old one. Unlike radio buttons they can
// also all be off, as the last step shows.
TEST_F(SljPagesTest, TickingASecondRewardRowUnticksTheFirst)
{
    whileOpen([&] {
        addReward("เงินรางวัล", 3, "30010");
        addReward("ค่าครองชีพ", 4, "30020");
        addReward("อื่น", 5, "30030");
        rewards()->item(0, 0)->setCheckState(Qt::Checked);
        rewards()->item(2, 0)->setCheckState(Qt::Checked);
        EXPECT_EQ(rewards()->item(0, 0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(rewards()->item(2, 0)->checkState(), Qt::Checked);
        rewards()->item(2, 0)->setCheckState(Qt::Unchecked);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(rewards()->item(r, 0)->checkState(), Qt::Unchecked) << r;
    });
}

TEST_F(SljPagesTest, TheRewardFileFromThePage)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("REC3"), money(1500)}});
    // This person has no amount. The progress still counts both people, but with CheckBox1 ticked
    // the file gets one line.
    addPerson({{u("PID"), u("3100500000019")}, {u("SUR"), u("นาย")}, {u("NAME"), u("ไม่มี เงิน")}});
    openScope();
    testsupport::TempFolder out;
    whileOpen([&] {
        // No row exists yet, so the command must stop at its message without asking for a file.
        window->SpeedButton11Click();
        EXPECT_EQ(prompts.seen.back(), u("error: ยังไม่ได้เลือกประเภทรายได้ที่ต้องการสร้างไฟล์"));
        addReward("เงินรางวัล", 3, "30010");
        rewards()->item(0, 0)->setCheckState(Qt::Checked);
        // The list of months begins at index 0, so 4 is May and gives the 05 in the record.
        child<QComboBox>("ComboBox3")->setCurrentIndex(4);
        child<QLineEdit>("Edit11")->setText(u("2567"));
        child<QLineEdit>("Edit14")->setText(u("สพฐ."));
        child<QLineEdit>("Edit15")->setText(u("สพป.ทดสอบ"));
        child<QCheckBox>("CheckBox1")->setChecked(true);
        prompts.savePath = out.file(u("B052567.txt"));
        window->SpeedButton11Click();
    });
    EXPECT_EQ(prompts.seen.back(), u("progress: เงินรางวัล 2"));
    EXPECT_EQ(readFile(out.file(u("B052567.txt"))),
              u("2567,05,3100500123456,นาย,สมชาย,ใจดี,สพฐ.,สพป.ทดสอบ,30010,150000,00000000,00000000\r\n").toUtf8());
}

// The income code is typed as the officer types it: Thai digits are the same
// code, kept in the row and written into every line in Arabic digits; a code
// that is none is refused naming the box, and no row is made of it.
TEST_F(SljPagesTest, TheIncomeCodeTypedGoesIntoTheRewardFileAsRead)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("REC3"), money(1500)}});
    openScope();
    testsupport::TempFolder out;
    whileOpen([&] {
        window->SpeedButton7Click();
        child<QLineEdit>("Edit12")->setText(u("เงินรางวัล"));
        child<QComboBox>("ComboBox4")->setCurrentIndex(1);
        // One code has a letter in it, the other is six digits long.
        for (const char *refused : {"12a", "123456"}) {
            // Typed key by key instead of set as a text, so the box handles the input as it would
            // from the keyboard.
            testsupport::typeKeys(child<QLineEdit>("Edit13"), u(refused));
            prompts.seen.clear();
            window->BitBtn3Click();
            ASSERT_EQ(prompts.seen.size(), 1u) << refused;
            // Only the start of the message is compared, the part naming the box; the reason after
            // it may differ between the two codes.
            EXPECT_TRUE(prompts.seen[0].startsWith(u("error: ข้อมูลในช่อง \"รหัสรายได้\" "))) << prompts.seen[0].toStdString();
            EXPECT_EQ(rewards()->rowCount(), 0) << refused;
        }
        testsupport::typeKeys(child<QLineEdit>("Edit13"), u("๑๒๓๔๕"));
        // The editor is still open after the two refusals, so the corrected code can be saved at
        // once.
        window->BitBtn3Click();
        ASSERT_EQ(rewards()->rowCount(), 1);
        EXPECT_EQ(rowOf(rewards(), 0), (QStringList{u("0"), u("เงินรางวัล"), u("3..ค่าตอบแทน"), u("12345")}));
        rewards()->item(0, 0)->setCheckState(Qt::Checked);
        child<QComboBox>("ComboBox3")->setCurrentIndex(4);
        child<QLineEdit>("Edit11")->setText(u("2567"));
        child<QLineEdit>("Edit14")->setText(u("สพฐ."));
        child<QLineEdit>("Edit15")->setText(u("สพป.ทดสอบ"));
        prompts.savePath = out.file(u("B052567.txt"));
        window->SpeedButton11Click();
    });
    EXPECT_EQ(readFile(out.file(u("B052567.txt"))),
              u("2567,05,3100500123456,นาย,สมชาย,ใจดี,สพฐ.,สพป.ทดสอบ,12345,150000,00000000,00000000\r\n").toUtf8());
    // The stored code is in Arabic digits too, so the next reading finds it already converted.
    EXPECT_EQ(sector(u("Bonus"))[u("C301")], u("12345"));
}

// A code an earlier program kept in Thai digits goes into the file as read;
// one that is none refuses the file before anything is written.
TEST_F(SljPagesTest, AStoredIncomeCodeIsReadBeforeItGoesIntoTheFile)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("REC3"), money(1500)}});
    openScope();
    testsupport::TempFolder out;
    const struct
    {
        // The first stored code has the letter O in place of a zero; the second is 30010 in Thai
        // digits.
        const char *stored;
        const char *refusal; // empty: written, in Arabic digits
    } cases[] = {{"30O10", "รายได้ \"เงินรางวัล\" รหัสรายได้ \"30O10\" ต้องเป็นตัวเลขเท่านั้น "
                           "ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขรหัสรายได้ก่อน"},
                 {"๓๐๐๑๐", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored directly, past the check of the editor, and before the window opens so that the
        // page lists it.
        setting("Bonus", u("Count"), u("1"));
        setting("Bonus", u("C101"), u("เงินรางวัล"));
        setting("Bonus", u("C201"), u("3..ค่าตอบแทน"));
        setting("Bonus", u("C301"), u(c.stored));
        prompts.seen.clear();
        prompts.savePath = out.file(u("B052567.txt"));
        // The earlier content tells a refusal before writing from one that has already emptied the
        // file.
        ASSERT_TRUE(writeFile(prompts.savePath, "earlier"));
        whileOpen([&] {
            rewards()->item(0, 0)->setCheckState(Qt::Checked);
            child<QComboBox>("ComboBox3")->setCurrentIndex(4);
            child<QLineEdit>("Edit11")->setText(u("2567"));
            child<QLineEdit>("Edit14")->setText(u("สพฐ."));
            child<QLineEdit>("Edit15")->setText(u("สพป.ทดสอบ"));
            window->SpeedButton11Click();
        });
        // An empty refusal means that the file is expected to be written.
        if (*c.refusal) {
            EXPECT_EQ(prompts.seen.back(), u("error: ") + u(c.refusal));
            EXPECT_EQ(readFile(prompts.savePath), QByteArray("earlier"));
        } else {
            EXPECT_EQ(readFile(prompts.savePath),
                      u("2567,05,3100500123456,นาย,สมชาย,ใจดี,สพฐ.,สพป.ทดสอบ,30010,150000,00000000,00000000\r\n").toUtf8());
        }
    }
}

// Follows one list through adding, editing and deleting, comparing the grid with the settings on
// the way. The steps build on each other: every count and key below depends on the items added
// before it.
TEST_F(SljPagesTest, TheDebtListAsEditedAndStored)
{
    whileOpen([&] {
        onDebtPage();
        addDebt(12, "12", "CR001", "สหกรณ์ออมทรัพย์ครู จำกัด");
        // The free row took the first item.
        ASSERT_EQ(debts()->rowCount(), 1);
        // The code 12 is filled up with zeros to five digits when it is saved.
        EXPECT_EQ(rowOf(debts(), 0),
                  (QStringList{u("0"), u("12..เงินกู้สหกรณ์"), u("00012"), u("CR001"), u("สหกรณ์ออมทรัพย์ครู จำกัด")}));
        EXPECT_EQ(debts()->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
        addDebt(13, "7", "CR002", "ธนาคาร");
        addDebt(14, "123456", "12345678901", "ฌาปนกิจ");
        ASSERT_EQ(debts()->rowCount(), 3);
        // Edit8 takes five characters at most.
        EXPECT_EQ(debts()->item(2, 2)->text(), u("12345"));

        // Editing a ticked item and saving it unticks it and adds none.
        debts()->item(1, 0)->setCheckState(Qt::Checked);
        debts()->setCurrentCell(1, 1);
        window->DebtGridDblClick();
        EXPECT_EQ(child<QTabWidget>("PageControl2")->currentWidget(), child<QWidget>("TabSheet5"));
        EXPECT_EQ(child<QComboBox>("ComboBox2")->currentText(), u("13..ธนาคาร"));
        // The editor shows the code as stored, zeros included, not as it was first typed.
        EXPECT_EQ(child<QLineEdit>("Edit8")->text(), u("00007"));
        child<QLineEdit>("Edit10")->setText(u("ธนาคารออมสิน"));
        window->SpeedButton5Click();
        ASSERT_EQ(debts()->rowCount(), 3);
        EXPECT_EQ(rowOf(debts(), 1), (QStringList{u("0"), u("13..ธนาคาร"), u("00007"), u("CR002"), u("ธนาคารออมสิน")}));
        // After saving, the button offers to add again; if it kept its other label the next click
        // would not open an empty editor.
        EXPECT_EQ(child<QPushButton>("SpeedButton5")->text(), u("เพิ่ม"));

        // The stored rows are the grid's.
        const DirectPaySettings stored = DirectPaySettings::Read(module->Config());
        ASSERT_EQ(stored.debtRows.size(), 3);
        for (int r = 0; r < 3; ++r) {
            const DebtRow &d = stored.debtRows.at(r);
            // Ticks are not part of a stored row, so a fixed 0 stands in for them and the grid
            // must have none ticked.
            EXPECT_EQ((QStringList{u("0"), d.column, d.debtCode, d.creditorCode, d.creditorName}), rowOf(debts(), r)) << r;
        }

        // Deleting one of three rewrites items 1 and 2; the old third stays, unread.
        debts()->setCurrentCell(0, 1);
        prompts.confirmAnswer = false;
        window->SpeedButton4Click();
        EXPECT_EQ(prompts.seen.back(), u("confirm: ต้องการลบ \"12..เงินกู้สหกรณ์\" ใช่หรืไม่ ?"));
        EXPECT_EQ(debts()->rowCount(), 3);
        prompts.confirmAnswer = true;
        window->SpeedButton4Click();
        ASSERT_EQ(debts()->rowCount(), 2);
        // The keys are Debt, the row in two digits, then the number of the cell: Debt021 is the
        // column line of row 2.
        std::map<QString, QString> rows = sector(u("SLJ6"));
        // The count limits what is read, so the old Debt031 does no harm by staying.
        EXPECT_EQ(rows[u("DebtCount")], u("2"));
        EXPECT_EQ(rows[u("Debt011")], u("13..ธนาคาร"));
        EXPECT_EQ(rows[u("Debt021")], u("14..ฌาปนกิจ"));
        EXPECT_EQ(rows[u("Debt031")], u("14..ฌาปนกิจ"));

        // Deleting down to nothing leaves one free row and a count of 0.
        for (int i = 0; i < 2; ++i) {
            // The rows move up after each deletion, so the first row is the one to delete both
            // times.
            debts()->setCurrentCell(0, 1);
            window->SpeedButton4Click();
        }
        // Unlike the reward list, which goes down to no rows, this one keeps a single empty row.
        ASSERT_EQ(debts()->rowCount(), 1);
        EXPECT_EQ(rowOf(debts(), 0), (QStringList{u("0"), QString(), QString(), QString(), QString()}));
        rows = sector(u("SLJ6"));
        EXPECT_EQ(rows[u("DebtCount")], u("0"));
        EXPECT_EQ(rows[u("Debt011")], u("14..ฌาปนกิจ"));
        // The free row: nothing to edit, nothing to delete.
        const size_t questions = prompts.seen.size();
        window->DebtGridDblClick();
        window->SpeedButton4Click();
        // No question was added to the log, so both clicks ended before asking anything.
        EXPECT_EQ(prompts.seen.size(), questions);
        EXPECT_EQ(child<QTabWidget>("PageControl2")->currentWidget(), child<QWidget>("TabSheet4"));
    });
    // Debt011 still holds text at this point, so the empty list comes from the count of 0.
    EXPECT_TRUE(DirectPaySettings::Read(module->Config()).debtRows.isEmpty());
}

TEST_F(SljPagesTest, TheDebtFilesAndThePrintCommandFromThePage)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
               {u("PAY12"), money(1500)}});
    openScope();
    std::vector<int> printed;
    // Replaces the real print command by one that notes the number it is called with, so nothing
    // is printed.
    window->SetPrintByCode([&printed](int n) { printed.push_back(n); });
    testsupport::TempFolder out;
    whileOpen([&] {
        onDebtPage();
        // With no debt item at all the message differs from the one for items that are not ticked,
        // which follows below.
        window->MenuItem8Click(0);
        EXPECT_EQ(prompts.seen.back(), u("error: ยังไม่ได้สร้างรายการส่งหนี้"));
        addDebt(12, "12", "CR001", "สหกรณ์ออมทรัพย์ครู จำกัด");
        window->SpeedButton10Click();
        EXPECT_EQ(prompts.seen.back(), u("error: ยังไม่ได้เลือกรายการที่ต้องการส่งข้อมูล โปรดทำเครื่องหมายหน้ารายการ"));
        // A refusal must come before the print command is called, not after it.
        EXPECT_TRUE(printed.empty());
        debts()->item(0, 0)->setCheckState(Qt::Checked);
        window->SpeedButton10Click();
        EXPECT_EQ(printed, std::vector<int>{12});
        prompts.savePath = out.file(u("DEBT.txt"));
        // The action is triggered, not the handler called, so the connection from the menu is
        // tested as well.
        window->findChild<QAction *>(u("MenuItem8"))->trigger();
        prompts.savePath = out.file(u("DEBT.xls"));
        window->findChild<QAction *>(u("MenuItem9"))->trigger();
    }, u("ลูกจ้างประจำ"));
    // The debt file gives the amount as 1500, where the reward file would write 150000. Title and
    // name are joined in one field, and the bytes are ANSI, not UTF-8.
    EXPECT_EQ(readFile(out.file(u("DEBT.txt"))),
              Utf8ToAnsi(u("3100500123456,นายสมชาย ใจดี,00012,CR001,สหกรณ์ออมทรัพย์ครู จำกัด,1500\r\n")));
    EXPECT_TRUE(QFileInfo::exists(out.file(u("DEBT.xls"))));
    // The group named in the question is the text passed to whileOpen() above.
    EXPECT_TRUE(prompts.sawStarting(u("confirm: ยืนยันจะบันทึกหนี้รายตัวของลูกจ้างประจำ  ใช่หรือไม่?")));
    EXPECT_TRUE(prompts.sawStarting(u("save: .xls DEBT.xls")));
    EXPECT_EQ(prompts.seen.back(), u("info: บันทึกข้อมูลเสร็จแล้ว"));
}

// A button or menu entry left disabled would go unseen in the other tests, since most of them call
// the handlers directly.
TEST_F(SljPagesTest, TheCommandsOfBothPagesAreOn)
{
    whileOpen([&] {
        for (const char *name : {"SpeedButton7", "SpeedButton8", "SpeedButton11", "BitBtn3", "BitBtn7", "SpeedButton4",
                                 "SpeedButton5", "SpeedButton6", "SpeedButton9", "SpeedButton10"})
            EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
        for (const char *name : {"MenuItem8", "MenuItem9", "MenuItem14", "MenuItem10", "MenuItem15", "MenuItem11",
                                 "MenuItem12", "MenuItem6", "MenuItem7"})
            EXPECT_TRUE(action(name)->isEnabled()) << name;
        EXPECT_EQ(rewards()->columnWidth(0), 30);
        EXPECT_EQ(rewards()->columnWidth(1), 180);
        EXPECT_EQ(rewards()->columnWidth(2), 190);
    });
}

// Pictures of the reward editor and the debt editor for a look: with
// PAYMORA_SHOT_OUT set (under Xvfb, QT_QPA_PLATFORM=xcb, for the real fonts).
TEST_F(SljPagesTest, PicturesOfTheRewardAndDebtPages)
{
    const QString out = qEnvironmentVariable("PAYMORA_SHOT_OUT");
    // There are no expected pictures to compare with, so the test is skipped unless someone names
    // a folder for them.
    if (out.isEmpty())
        GTEST_SKIP() << "PAYMORA_SHOT_OUT is not set";
    SetUpThaiInterface(*qApp);
    whileOpen([&] {
        window->adjustSize();
        child<QTabWidget>("PageControl3")->setCurrentWidget(child<QWidget>("TabSheet7"));
        addReward("เงินรางวัล", 3, "30010");
        addReward("เงินเพิ่มค่าครองชีพชั่วคราว", 4, "30020");
        rewards()->item(1, 0)->setCheckState(Qt::Checked);
        // Pending layout and paint events are handled first, so that the picture shows the rows
        // just added.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-rewards.png")));
        window->SpeedButton7Click();
        child<QLineEdit>("Edit12")->setText(u("เงินรางวัลประจำปี"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-reward-editor.png")));
        // The editor is closed without saving before the debt page is opened.
        window->BitBtn7Click();
        onDebtPage();
        addDebt(12, "12", "CR001", "สหกรณ์ออมทรัพย์ครู จำกัด");
        addDebt(13, "7", "CR002", "ธนาคารออมสิน");
        debts()->item(0, 0)->setCheckState(Qt::Checked);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-debts.png")));
        // Opens the empty debt editor for the last picture; nothing is saved from it.
        window->SpeedButton5Click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-debt-editor.png")));
    });
}

} // namespace
