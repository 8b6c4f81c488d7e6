// The direct-pay window offscreen: what Execute fills in, the pages, closing,
// the LOAN item and channel editors through their handlers, the paying unit
// and province boxes with slj6.dat, and the two files from its menu.

#include "banking/DirectPayEdits.h"
#include "banking/Slj6File.h"
#include "banking/gui/Slj6Download.h"
#include "banking/gui/SljUnt.h"
#include "foundation/Globals.h"
#include "foundation/Internet.h"
#include "foundation/ThaiText.h"
#include "foundation/gui/ThaiInterface.h"

#include "SljWindowSupport.h"
#include "support/KeyTyping.h"
#include "foundation/LocalHttpServer.h"
#include "foundation/ModalDriver.h"
#include "support/SyncWatch.h"

#include <QAction>
#include <QKeyEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>

using namespace directpaytest;

namespace {

// Everything is stored before the window opens, since Execute reads the settings and globals once
// while filling the boxes. One channel with one member, four LOAN items, one debt row and one
// reward row are enough to show which entries reach the lists and which are passed over.
TEST_F(SljWindowTest, ExecuteFillsEveryListAndBoxFromTheSettings)
{
    CfgDepartmentName = u("สพฐ.");
    CfgMinistry = u("ศึกษาธิการ");
    CfgCompany = u("สพป.ทดสอบ");
    // The unit code matches an entry of slj6.dat while the province code matches none. The two
    // boxes therefore take different routes: the unit is selected by its code, and the province
    // falls back to the text stored under Slj_x.
    CfgDepartmentCode = u("2000400000");
    CfgProvinceCode = u("9999");
    CfgProvince = u("ไม่มีในรายการ");
    IncomeColumns[3].Caption = u("ค่าตอบแทน");
    // Channels are numbered on from the built-in pay lines, which run from 3 to 34, so the first
    // channel is item 35. The LOAN item 35 saved below refers to this channel and needs it to
    // exist.
    const int k = AddChannel(*module, u("สหกรณ์"));
    AddChannelMember(*module, k, ColumnLine(8));
    SaveLoanItems(*module, {{6, u("00123")}, {35, u("00789")}, {2, u("00002")}, {36, u("00036")}});
    setting("SLJ6", u("DebtCount"), u("1"));
    // The key holds a two-digit row and then a one-digit column: Debt011 is row 01, column 1, and
    // Debt014 is row 01, column 4. The code under column 4 is shown in cell 2 of the grid.
    setting("SLJ6", u("Debt011"), u("12..เงินกู้"));
    setting("SLJ6", u("Debt014"), u("00012"));
    setting("Bonus", u("Count"), u("1"));
    // Reward keys run the other way round, column first and then the two-digit row: C101, C201 and
    // C301 are columns 1, 2 and 3 of row 01, and C102 would be column 1 of row 02.
    setting("Bonus", u("C101"), u("เงินรางวัล"));
    setting("Bonus", u("C201"), u("3..ค่าตอบแทน"));
    setting("Bonus", u("C301"), u("30010"));
    setting("Slj_x", u("Province"), u("2000#ชลบุรี"));

    whileOpen([&] {
        EXPECT_EQ(window->windowTitle(), u("ส่งข้อมูลจ่ายตรงกรมบัญชีกลาง . . ."));
        EXPECT_EQ(child<QLabel>("Label25")->text(), u("ข้าราชการ"));
        EXPECT_EQ(child<QLabel>("Label13")->text(), u("ข้าราชการ"));
        EXPECT_EQ(child<QLabel>("Label15")->text(), u("ข้าราชการ"));
        EXPECT_EQ(child<QComboBox>("MCombo")->currentText(), u("มีนาคม"));
        // The month boxes count from zero with January at 0, so index 2 is the same month as the
        // มีนาคม shown in MCombo.
        EXPECT_EQ(child<QComboBox>("ComboBox3")->currentIndex(), 2);
        EXPECT_EQ(child<QLineEdit>("Edit1")->text(), u("2568"));
        EXPECT_EQ(child<QLineEdit>("Edit11")->text(), u("2568"));
        EXPECT_EQ(child<QLineEdit>("Edit4")->text(), u("สพฐ."));
        EXPECT_EQ(child<QLineEdit>("Edit5")->text(), u("ศึกษาธิการ"));
        EXPECT_EQ(child<QLineEdit>("Edit14")->text(), u("สพฐ."));
        EXPECT_EQ(child<QLineEdit>("Edit15")->text(), u("สพป.ทดสอบ"));
        // The office's unit is chosen by its code; no province has the office's code.
        EXPECT_EQ(child<QComboBox>("ComboBox5")->currentText(), u("2000400000#สพป.ชลบุรี เขต 1"));
        EXPECT_EQ(child<QComboBox>("ComboBox6")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>("ComboBox6")->currentText(), u("2000#ชลบุรี"));
        auto *incomes = child<QComboBox>("ComboBox4");
        ASSERT_EQ(incomes->count(), 10);
        // An income line is the column's number, two dots and its caption, so the caption given to
        // IncomeColumns[3] comes back as "3..ค่าตอบแทน".
        EXPECT_EQ(incomes->itemText(1), u("3..ค่าตอบแทน"));

        const QStringList sList = lines("SList");
        // 32 built-in pay lines, 3 to 34, and the one channel make 33. ComboBox1 offers only the
        // 32 built-in lines, because a channel is not a member of a channel. ComboBox2 has one
        // entry more than SList, 34 here and 33 when there is no channel.
        ASSERT_EQ(sList.size(), 33);
        EXPECT_EQ(sList.last(), u("35 - สหกรณ์"));
        EXPECT_EQ(lines("ListBox1"), QStringList{u("35 - สหกรณ์")});
        EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 32);
        EXPECT_EQ(child<QComboBox>("ComboBox2")->count(), 34);
        // Items 2 and 36 name no line: not shown.
        EXPECT_EQ(lines("JList"), (QStringList{ColumnLine(6) + u(" [00123]"), u("35 - สหกรณ์ [00789]")}));
        EXPECT_EQ(child<QLabel>("Label10")->text(), u("(2 รายการ)"));

        auto *rewards = child<QTableWidget>("BGrid");
        ASSERT_EQ(rewards->rowCount(), 1);
        EXPECT_EQ(rewards->item(0, 1)->text(), u("เงินรางวัล"));
        EXPECT_EQ(rewards->item(0, 3)->text(), u("30010"));
        auto *debts = child<QTableWidget>("DebtGrid");
        ASSERT_EQ(debts->rowCount(), 1);
        EXPECT_EQ(debts->item(0, 1)->text(), u("12..เงินกู้"));
        EXPECT_EQ(debts->item(0, 2)->text(), u("00012"));

        auto *inner = child<QTabWidget>("PageControl3");
        EXPECT_EQ(inner->currentWidget(), child<QWidget>("TabSheet6"));
        EXPECT_TRUE(inner->isTabVisible(inner->indexOf(child<QWidget>("TabSheet7"))));
        EXPECT_FALSE(inner->isTabVisible(inner->indexOf(child<QWidget>("TabSheet8"))));
        EXPECT_FALSE(child<QPushButton>("SpeedButton2")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("SpeedButton3")->isEnabled());
        EXPECT_TRUE(action("MenuItem1")->isEnabled());
        EXPECT_TRUE(action("MenuItem10")->isEnabled());
        EXPECT_TRUE(action("MenuItem12")->isEnabled());
        // The Tag is the number an action hands to a handler it shares with others: -1 on
        // MenuItem17 is the step that moves a LOAN item one place up, the same value the script
        // test passes to MenuItem17Click.
        EXPECT_EQ(action("MenuItem12")->property("Tag").toInt(), 14);
        EXPECT_EQ(action("MenuItem17")->property("Tag").toInt(), -1);
    });
}

// The first round ends the window the way whileOpen does and the second through BitBtn6. Neither
// saves by hand, so a changed setting afterwards can only come from the closing itself.
TEST_F(SljWindowTest, ClosingEitherWayStoresTheRewardRows)
{
    setting("Bonus", u("Count"), u("2"));
    setting("Bonus", u("C101"), u("เงินรางวัล"));
    setting("Bonus", u("C102"), u("ค่าครองชีพ"));
    whileOpen([&] { child<QTableWidget>("BGrid")->item(0, 1)->setText(u("แก้แล้ว")); });
    EXPECT_EQ(sector(u("Bonus"))[u("C101")], u("แก้แล้ว"));
    EXPECT_EQ(sector(u("Bonus"))[u("Count")], u("2"));

    // The step has to be registered before Execute is called, because Execute does not return
    // until the window has been closed from inside that step.
    modal::onNext([&](QWidget *) {
        child<QTableWidget>("BGrid")->removeRow(1);
        child<QPushButton>("BitBtn6")->click();
    });
    window->Execute(u("ข้าราชการ"), ReportScope());
    // The count follows the rows left in the grid: two rows were stored, row 1 was removed, and 1
    // is written back.
    EXPECT_EQ(sector(u("Bonus"))[u("Count")], u("1"));
    EXPECT_FALSE(window->isVisible());
}

// The tick is a convenience for the case where there is nothing to choose between: with one stored
// row it is set, with two the officer must pick, and the free row shown for an empty list starts
// without it.
TEST_F(SljWindowTest, ASingleDebtRowOpensTicked)
{
    for (int count : {1, 2}) {
        setting("SLJ6", u("DebtCount"), QString::number(count));
        setting("SLJ6", u("Debt011"), u("12..เงินกู้"));
        // The second row is stored in both rounds. With DebtCount at 1 it must still stay out of
        // the grid, which shows that the count decides how many rows are read and not the keys
        // found.
        setting("SLJ6", u("Debt021"), u("13..ฌาปนกิจ"));
        whileOpen([&] {
            auto *grid = child<QTableWidget>("DebtGrid");
            ASSERT_EQ(grid->rowCount(), count);
            for (int r = 0; r < count; ++r)
                EXPECT_EQ(grid->item(r, 0)->checkState(), count == 1 ? Qt::Checked : Qt::Unchecked) << count;
        });
    }
    // Without a debt row: one free row.
    setting("SLJ6", u("DebtCount"), u("0"));
    whileOpen([&] {
        auto *grid = child<QTableWidget>("DebtGrid");
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 1)->text(), QString());
        EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Unchecked);
    });
}

// The three buttons belong to the first page only, so each page change has to switch them off or
// on again. The walk visits all three pages and returns to the first, which would catch a button
// left disabled on the way back.
TEST_F(SljWindowTest, PagesAndTheirButtons)
{
    whileOpen([&] {
        auto *pages = child<QTabWidget>("PageControl1");
        auto *inner = child<QTabWidget>("PageControl3");
        const char *const buttons[] = {"BitBtn2", "BitBtn4", "BitBtn5"};
        for (const char *name : buttons)
            EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
        // isHidden tells whether the panel itself was hidden, whatever the state of its parents.
        // isVisible would also be false merely because the page around the panel is not the
        // current one.
        EXPECT_FALSE(child<QFrame>("Panel5")->isHidden());
        inner->setCurrentWidget(child<QWidget>("TabSheet7"));
        EXPECT_TRUE(child<QFrame>("Panel5")->isHidden());
        inner->setCurrentWidget(child<QWidget>("TabSheet6"));
        EXPECT_FALSE(child<QFrame>("Panel5")->isHidden());

        // No channel: the member list stays empty.
        child<QListWidget>("ListBox2")->addItem(u("เหลือจากก่อน"));
        pages->setCurrentWidget(child<QWidget>("TabSheet2"));
        EXPECT_EQ(child<QListWidget>("ListBox2")->count(), 0);
        for (const char *name : buttons)
            EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
        pages->setCurrentWidget(child<QWidget>("TabSheet3"));
        EXPECT_EQ(child<QComboBox>("ComboBox2")->count(), 33);
        for (const char *name : buttons)
            EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
        auto *debtPages = child<QTabWidget>("PageControl2");
        EXPECT_EQ(debtPages->currentWidget(), child<QWidget>("TabSheet4"));
        EXPECT_FALSE(debtPages->isTabVisible(debtPages->indexOf(child<QWidget>("TabSheet5"))));
        // ShowDebtList(false) brings up the edit page of the debt list. There SpeedButton5 saves
        // instead of adding and SpeedButton4 is put away, so one button serves two purposes
        // according to the page shown.
        window->ShowDebtList(false);
        EXPECT_EQ(child<QPushButton>("SpeedButton5")->text(), u("บันทึก"));
        EXPECT_TRUE(child<QPushButton>("SpeedButton4")->isHidden());
        // "ยกเลิก" on the edit page goes back to the list.
        window->BitBtn6Click();
        EXPECT_EQ(debtPages->currentWidget(), child<QWidget>("TabSheet4"));
        EXPECT_EQ(child<QPushButton>("SpeedButton5")->text(), u("เพิ่ม"));
        EXPECT_TRUE(window->isVisible());
        pages->setCurrentWidget(child<QWidget>("TabSheet1"));
        for (const char *name : buttons)
            EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
    });
}

// The edits of the acceptance script, then the settings rows exactly.
TEST_F(SljWindowTest, AScriptOfEditsLeavesExactlyTheseSettings)
{
    whileOpen([&] {
        addLoanItem(6, "123");
        // Thai digits are accepted and stored as Arabic ones, and short codes are filled with
        // zeros to five digits: 123 becomes 00123 and ๔๕๖ becomes 00456.
        addLoanItem(7, "๔๕๖");
        // A code of seven digits is refused by its box and, asked again and
        // cancelled, adds nothing.
        addLoanItem(9, "1234567");
        EXPECT_TRUE(std::find(prompts.seen.begin(), prompts.seen.end(),
                              u("error: ข้อมูลในช่อง \"ใส่รหัสรายจ่ายของ \"") + ColumnLine(9)
                                  + u("\" (5 หลัก)\" รหัสรายจ่าย \"1234567\" ต้องมี 1 ถึง 5 หลัก กรุณาพิมพ์อีกครั้ง"))
                    != prompts.seen.end());
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        addChannel("สหกรณ์", {8, 10, 11});
        EXPECT_EQ(lines("ListBox2"), (QStringList{ColumnLine(8), ColumnLine(10), ColumnLine(11)}));
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet1"));
        EXPECT_EQ(lines("SList").last(), u("35 - สหกรณ์"));

        child<QListWidget>("JList")->setCurrentRow(1);
        // The double click opens the popup menu and writes the selected line into its captions.
        // The menu is closed by hand before going on, since the move below is made by calling the
        // handler and not by choosing from the menu.
        window->JListDblClick();
        EXPECT_EQ(action("MenuItem17")->text(), u("เลื่อนช่อง \"") + ColumnLine(7) + u(" [00456]\" ขึ้น"));
        EXPECT_TRUE(action("MenuItem17")->isEnabled());
        child<QMenu>("DPop")->close();
        // A step of -1 moves the selected item from row 1 to row 0 and the selection goes with it.
        // The stored order becomes 7, 6, each item keeping its own code.
        window->MenuItem17Click(-1);
        EXPECT_EQ(child<QListWidget>("JList")->currentRow(), 0);

        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        child<QListWidget>("ListBox2")->setCurrentRow(0);
        window->MenuItem4Click();
        EXPECT_EQ(lines("ListBox2"), (QStringList{ColumnLine(10), ColumnLine(11)}));
    });
    // The whole sector is compared, so a leftover key fails the test as surely as a wrong value.
    // Deleting member 8 from 8, 10, 11 must renumber the other two as 001 and 002 and leave no
    // SubItemName001003 behind. In these keys the first three digits are the channel and the last
    // three the member.
    const std::map<QString, QString> expected{
        {u("Count"), u("2")},
        {u("1"), u("7")},
        {u("Code 1"), u("00456")},
        {u("2"), u("6")},
        {u("Code 2"), u("00123")},
        {u("SubCount"), u("1")},
        {u("SubName1"), u("สหกรณ์")},
        {u("SubItemCount1"), u("2")},
        {u("SubItemName001001"), ColumnLine(10)},
        {u("SubItemName001002"), ColumnLine(11)},
    };
    EXPECT_EQ(sector(u("SLJ6")), expected);
    EXPECT_TRUE(std::find(prompts.seen.begin(), prompts.seen.end(),
                          u("input: ข้อมูลจ่ายตรง: ใส่รหัสรายจ่ายของ \"") + ColumnLine(6) + u("\" (5 หลัก)"))
                != prompts.seen.end());
}

// The refusals are taken in the order an officer could meet them: nothing selected, a line already
// used in the main list, a line used by a debt row, a cancelled code, and a full list. The list is
// filled through the same handlers, so later counts depend on the earlier refusals having added
// nothing.
TEST_F(SljWindowTest, EditorRefusalsAndTheirTexts)
{
    SaveLoanItems(*module, {{6, u("00999")}, {7, u("00123")}});
    setting("SLJ6", u("DebtCount"), u("1"));
    setting("SLJ6", u("Debt011"), u("12..เงินกู้"));
    whileOpen([&] {
        const QString used = u("error: ช่องรายจ่าย \"%1\" มีการกำหนดไว้ใน \"%2\" อยู่ก่อนแล้ว");
        child<QListWidget>("SList")->clearSelection();
        window->SpeedButton1Click();
        EXPECT_EQ(prompts.seen.back(), u("error: ยังไม่ได้เลือกรายการเงินเดือน"));
        // Item 7 is the second of the two stored items, so the refusal names position 2 and code
        // 00123. Item 12 is free in the main list but taken by the debt row that starts with
        // "12..", so both places are searched before a code is accepted.
        addLoanItem(7, "1");
        EXPECT_EQ(prompts.seen.back(), used.arg(ColumnLine(7), u("รายการหลักลำดับที่ 2 รหัส 00123")));
        addLoanItem(12, "1");
        EXPECT_EQ(prompts.seen.back(), used.arg(ColumnLine(12), u("รายการ DEBT ลำดับที่ 1")));

        // A cancelled code box adds nothing and still writes the list.
        conn().execute(u("delete from TB_CONFIG where SECTOR = 'SLJ6' and ITEMS = 'Count'"));
        // SList starts at item 3, so row 5 is item 8. It is used by neither the main list nor a
        // debt row, and the code box is therefore reached and can be cancelled.
        child<QListWidget>("SList")->setCurrentRow(5);
        prompts.inputs = {std::nullopt};
        window->SpeedButton1Click();
        EXPECT_EQ(sector(u("SLJ6"))[u("Count")], u("2"));

        // Up to thirty.
        for (int item = 13; item <= 40 && item <= 34; ++item)
            addLoanItem(item, "1");
        EXPECT_EQ(child<QListWidget>("JList")->count(), 24);
        const int missing = 30 - 24;
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        for (int c = 0; c < missing; ++c)
            addChannel("ช่อง", {});
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet1"));
        for (int item = 35; item < 35 + missing; ++item)
            addLoanItem(item, "1");
        EXPECT_EQ(child<QListWidget>("JList")->count(), 30);
        EXPECT_EQ(child<QLabel>("Label10")->text(), u("(30 รายการ)"));
        // Item 8 is still free here, so nothing but the limit of thirty can be the reason for this
        // refusal.
        addLoanItem(8, "1");
        EXPECT_EQ(prompts.seen.back(), u("error: มีรายการส่งข้อมูลครบ 30 รายการแล้ว ไม่สามารถเพิ่มได้อีก"));
        EXPECT_EQ(sector(u("SLJ6"))[u("Count")], u("30"));

        // The last item cannot move down, the first not up.
        child<QListWidget>("JList")->setCurrentRow(29);
        window->JListDblClick();
        EXPECT_FALSE(action("MenuItem18")->isEnabled());
        EXPECT_TRUE(action("MenuItem17")->isEnabled());
        child<QListWidget>("JList")->setCurrentRow(0);
        window->JListDblClick();
        EXPECT_FALSE(action("MenuItem17")->isEnabled());
        EXPECT_EQ(action("MenuItem5")->text(), u("ลบช่อง \"") + ColumnLine(6) + u(" [00999]\""));
        child<QMenu>("DPop")->close();
        window->MenuItem5Click();
        EXPECT_EQ(prompts.seen.back(), u("confirm: ยืนยันลบ \"") + ColumnLine(6) + u(" [00999]\" ใช่หรือไม่ ?"));
        // After the first item is deleted the rest move up by one, and item 7, formerly second, is
        // now stored under key 1.
        EXPECT_EQ(sector(u("SLJ6"))[u("1")], u("7"));

        // A channel a LOAN item names is not deleted.
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        child<QListWidget>("ListBox1")->setCurrentRow(0);
        window->MenuItem3Click();
        // Only the start of the message is compared, which leaves the item's position in the main
        // list unchecked. The six channels share one name, so it is the number 35 that tells which
        // of them is meant.
        EXPECT_TRUE(prompts.seen.back().startsWith(u("error: ช่อง \"35 - ช่อง\" ถูกใช้ใน \"รายการหลักลำดับที่ ")))
            << prompts.seen.back().toStdString();
        EXPECT_EQ(sector(u("SLJ6"))[u("SubCount")], QString::number(missing));
    });
}

// A LOAN item refers to a channel by number, and deleting a channel shifts the numbers after it.
// Items that point past the deleted channel must shift as well, or they would silently pay out
// another channel's sum.
TEST_F(SljWindowTest, DeletingAChannelRenumbersTheItemsShown)
{
    whileOpen([&] {
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        addChannel("หนึ่ง", {8});
        addChannel("สอง", {9});
        addChannel("สาม", {10});
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet1"));
        // The three channels are items 35, 36 and 37. The LOAN item names the last one, and the
        // channel to be deleted is the middle one, so deletion is allowed and the reference has to
        // change.
        addLoanItem(37, "00037");
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        child<QListWidget>("ListBox1")->setCurrentRow(1);
        window->ListBox1DblClick();
        EXPECT_EQ(action("MenuItem3")->text(), u("ลบช่อง \"36 - สอง\""));
        child<QMenu>("L1Pop")->close();
        window->MenuItem3Click();
        EXPECT_EQ(prompts.seen.back(), u("confirm: ยืนยันจะลบ \"36 - สอง\" ใช่หรือไม่ ?"));
        EXPECT_EQ(lines("ListBox1"), (QStringList{u("35 - หนึ่ง"), u("36 - สาม")}));
        EXPECT_EQ(lines("ListBox2"), QStringList{ColumnLine(8)});
        EXPECT_EQ(lines("JList"), QStringList{u("36 - สาม [00037]")});
        // Item 37 has become 36 while its code stays 00037: the code belongs to the LOAN item and
        // does not follow the channel's number.
        EXPECT_EQ(window->LoanItems(), (QList<LoanItem>{{36, u("00037")}}));
    });
    EXPECT_EQ(sector(u("SLJ6"))[u("1")], u("36"));
}

// A member is stored as its line "n - caption", and the reports print the
// caption from it: a caption as long as a caption may be (150 letters) makes
// a line longer than a setting keeps.  The officer is told which caption and
// by how many letters, and nothing is added; a line of 150 letters is taken.
TEST_F(SljWindowTest, AMemberLineTooLongNamesItsCaptionAndTheExcess)
{
    // Caption 9 has 150 letters and its line begins with "9 - ", four more, which gives the excess
    // of 4 in the message. Caption 10 has 145, and "10 - " adds five, so its line is exactly 150
    // and is the longest that fits.
    const QString caption = u("ค่าธรรมเนียมศักดิ์สิทธิ์ ฤๅษีน้ำค้าง ").repeated(5).left(150);
    ExpenseCaptions[9] = caption;
    ExpenseCaptions[10] = caption.left(145);
    whileOpen([&] {
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        addChannel("สหกรณ์", {9});
        EXPECT_EQ(prompts.seen.back(),
                  u("error: ชื่อช่องรายจ่ายที่ 9 \"") + caption
                      + u("\" ยาวเกินไป 4 ตัวอักษร: ช่องรวมรายจ่ายเก็บ \"9 - ชื่อช่อง\" ได้ไม่เกิน 150 ตัวอักษร "
                          "โปรดย่อชื่อช่องนี้ที่ \"รายการบัญชีรับ/จ่าย\" ก่อน"));
        EXPECT_TRUE(lines("ListBox2").isEmpty());
        // ComboBox1 begins with item 3, so index 7 is item 10. The channel made above is still
        // selected and receives this member.
        child<QComboBox>("ComboBox1")->setCurrentIndex(10 - 3);
        window->SpeedButton3Click();
        EXPECT_EQ(lines("ListBox2"), QStringList{ColumnLine(10)});
    });
    auto stored = sector(u("SLJ6"));
    // A count of 1, with the accepted line under member 001, shows that the refused caption left
    // no gap in the numbering.
    EXPECT_EQ(stored[u("SubItemCount1")], u("1"));
    EXPECT_EQ(stored[u("SubItemName001001")], u("10 - ") + caption.left(145));
    EXPECT_EQ(stored[u("SubItemName001001")].size(), 150);
}

// A LOAN item's code is digits: one holding brackets (which would end the
// item's line early) is refused by its box and adds nothing.
TEST_F(SljWindowTest, ACodeHoldingBracketsIsRefusedAndAddsNothing)
{
    whileOpen([&] {
        addLoanItem(6, "[1]2");
        EXPECT_TRUE(lines("JList").isEmpty());
        addLoanItem(7, "7");
        EXPECT_EQ(window->LoanItems(), (QList<LoanItem>{{7, u("00007")}}));
    });
    EXPECT_EQ(sector(u("SLJ6"))[u("Code 1")], u("00007"));
    EXPECT_EQ(sector(u("SLJ6"))[u("1")], u("7"));
}

TEST_F(SljWindowTest, EnterMovesToTheNextBox)
{
    whileOpen([&] {
        auto *year = child<QLineEdit>("Edit1");
        // The window's own focus: the window system activates it in its own time.
        year->setFocus();
        ASSERT_EQ(window->focusWidget(), year);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key at once and straight to the box, so the check does not depend
        // on the window being active on the screen. The same event object can be sent again
        // further down because sendEvent does not take ownership of it.
        QApplication::sendEvent(year, &enter);
        EXPECT_NE(window->focusWidget(), year);
        EXPECT_NE(window->focusWidget(), nullptr);
        EXPECT_TRUE(window->isVisible());
        // Another box: Enter presses no button either.
        auto *name = child<QLineEdit>("Edit7");
        QApplication::sendEvent(name, &enter);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(child<QMenu>("EPop")->isVisible());
    });
}

// The province is stored as 2000 but the office's code is 1000, and the office's code wins because
// slj6.dat has an entry for it. With no unit code at all, the unit box shows its first entry.
TEST_F(SljWindowTest, PayingUnitAndProvinceBoxes)
{
    CfgDepartmentCode.clear();
    CfgProvinceCode = u("1000");
    setting("Slj_x", u("Province"), u("2000#ชลบุรี"));
    whileOpen([&] {
        auto *units = child<QComboBox>("ComboBox5");
        auto *provinces = child<QComboBox>("ComboBox6");
        EXPECT_EQ(units->currentIndex(), 0);
        EXPECT_EQ(provinces->currentText(), u("1000#กรุงเทพมหานคร"));
        // Filling the boxes stored nothing.
        EXPECT_TRUE(sector(u("Slj_x")).count(u("Depart")) == 0);

        // Adding a province.
        prompts.inputs = {u("1234"), u("จังหวัดใหม่")};
        window->SpeedButton12Click(1);
        EXPECT_EQ(prompts.seen.back(), u("info: เพิ่มข้อมูลเสร็จแล้ว"));
        EXPECT_EQ(provinces->currentText(), u("1234#จังหวัดใหม่"));
        EXPECT_EQ(provinces->itemText(1), u("1234#จังหวัดใหม่"));
        // Codes of the wrong length are refused by the prompt, which asks
        // again; cancelled, the code is none.
        const std::pair<std::optional<QString>, const char *> refused[] = {
            {u("010010000"), "ต้องมี 10 หลัก"}, {u("01001000000"), "ต้องมี 10 หลัก"}, {std::nullopt, ""}};
        for (const auto &[typed, problem] : refused) {
            prompts.inputs = {typed};
            prompts.seen.clear();
            window->SpeedButton12Click(0);
            if (typed) {
                EXPECT_EQ(prompts.seen.at(1), u("error: ข้อมูลในช่อง \"ใส่รหัสหน่วยผู้เบิก (10 หลัก)\" รหัสหน่วยผู้เบิก \"")
                                                  + *typed + u("\" ") + u(problem) + u(" กรุณาพิมพ์อีกครั้ง"));
            }
            EXPECT_EQ(prompts.seen.back(), u("error: รหัสเพิ่มหน่วยงานผู้เบิกไม่เท่ากับ 10 หลัก \"\" ไม่สามารถเพิ่มได้"));
        }
        // An empty name ends it without a word.
        const std::size_t before = prompts.seen.size();
        prompts.inputs = {u("0300300000"), u("")};
        window->SpeedButton12Click(0);
        // The two new entries are the question for the code and the one for the name. A third
        // would be a message, and here none is wanted.
        EXPECT_EQ(prompts.seen.size(), before + 2);

        // What the officer picks is stored, both boxes together.
        units->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand. Only the unit box signals, yet the province
        // added earlier is stored too.
        emit units->activated(1);
        const auto chosen = sector(u("Slj_x"));
        EXPECT_EQ(chosen.at(u("Depart")), u("2000400000#สพป.ชลบุรี เขต 1"));
        EXPECT_EQ(chosen.at(u("Province")), u("1234#จังหวัดใหม่"));
    });
    // The province is read back from slj6.dat itself, so an added entry is written to the file and
    // is not merely an entry of the box.
    EXPECT_EQ(ReadSlj6Lists(slj6()).provinces,
              (QStringList{u("1000#กรุงเทพมหานคร"), u("1234#จังหวัดใหม่"), u("2000#ชลบุรี")}));
}

// The paying unit and the province typed as "code#name": the code is read by
// its rule, kept in Arabic digits with the name as typed; a code of the wrong
// length is kept out of the settings and refuses the file that takes it,
// naming the box.
TEST_F(SljWindowTest, ATypedPayingUnitOrProvinceKeepsItsCodeAsRead)
{
    whileOpen([&] {
        auto *units = child<QComboBox>("ComboBox5");
        auto *provinces = child<QComboBox>("ComboBox6");
        testsupport::typeKeys(units->lineEdit(), u("๑๒๓๔๕๖๗๘๙๐#หน่วยใหม่"));
        // The space before the # is dropped along with the change to Arabic digits: "๓๐๐๐ #" is
        // stored as "3000#".
        testsupport::typeKeys(provinces->lineEdit(), u("๓๐๐๐ #นครราชสีมา"));
        auto chosen = sector(u("Slj_x"));
        EXPECT_EQ(chosen.at(u("Depart")), u("1234567890#หน่วยใหม่"));
        EXPECT_EQ(chosen.at(u("Province")), u("3000#นครราชสีมา"));

        const struct
        {
            QComboBox *box;
            const char *typed;
            const char *refusal;
        } refused[] = {
            {units, "12345#x", "ข้อมูลในช่อง \"ผู้เบิก\" รหัสหน่วยผู้เบิก \"12345\" ต้องมี 10 หลัก"},
            {provinces, "1a34#y", "ข้อมูลในช่อง \"จังหวัด\" รหัสจังหวัด \"1a34\" ต้องเป็นตัวเลขเท่านั้น"},
        };
        // Each round spoils one box and then puts its earlier text back, so the next refusal can
        // only come from the other box. The list of prompts must hold the refusal alone, which
        // means that no file name was asked for.
        for (const auto &r : refused) {
            SCOPED_TRACE(r.typed);
            const QString before = r.box->currentText();
            testsupport::typeKeys(r.box->lineEdit(), u(r.typed));
            EXPECT_EQ(sector(u("Slj_x")), chosen) << "the settings keep the last code read";
            prompts.seen.clear();
            window->MenuItem11Click();
            EXPECT_EQ(prompts.seen, std::vector<QString>{u("error: ") + u(r.refusal)
                                                         + u(" ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง")});
            r.box->setEditText(before);
        }
    });
}

// Four cases share one server: a page that is no list, the same page when no file exists, a real
// list, and a list cut short. A refused download must change nothing in the folder.
TEST_F(SljWindowTest, ADownloadThatIsNoListIsRefusedAndRemoved)
{
    testhttp::LocalHttpServer server;
    server.set(u("downloads/slj6.dat"), testhttp::Reply{200, "<html>moved</html>", -1, {}});
    CfgDownloadSite = server.base();
    const QByteArray earlier = slj6Sample();
    QString text;
    // The answer is prepared before the call, since the message box is modal and would otherwise
    // hold the test inside FetchSlj6File.
    modal::answerBox(&text);
    EXPECT_FALSE(FetchSlj6File(slj6(), nullptr));
    EXPECT_EQ(text, u("แฟ้ม \"slj6.dat\" ที่ดาวน์โหลดมาไม่ถูกต้อง"));
    EXPECT_EQ(readFile(slj6()), earlier);
    // Hidden files are listed as well, so a temporary file left beside the list would show up
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList({u("*slj6*")}, QDir::Files | QDir::Hidden), QStringList{u("slj6.dat")});

    // Missing and refused: the boxes keep the stored texts.
    QFile::remove(slj6());
    setting("Slj_x", u("Depart"), u("0100100000#ที่เลือกไว้"));
    modal::answerBox(&text);
    // The window opens with no slj6.dat and the server still sending the wrong page. The boxes
    // have no entries then, but the unit chosen earlier must survive as text.
    whileOpen([&] {
        EXPECT_EQ(child<QComboBox>("ComboBox5")->count(), 0);
        EXPECT_EQ(child<QComboBox>("ComboBox5")->currentText(), u("0100100000#ที่เลือกไว้"));
    });
    EXPECT_FALSE(QFileInfo::exists(slj6()));

    // A real list replaces the one in use.
    const QByteArray newer = slj6Sample() + QStringLiteral("3000#นครราชสีมา\r\n").toUtf8();
    server.set(u("downloads/slj6.dat"), testhttp::Reply{200, newer, -1, {}});
    ASSERT_TRUE(writeFile(slj6(), earlier));
    EXPECT_TRUE(FetchSlj6File(slj6(), nullptr));
    EXPECT_EQ(readFile(slj6()), newer);

    // A list cut short inside its provinces keeps the one in use.
    server.set(u("downloads/slj6.dat"), testhttp::Reply{200, newer.left(newer.size() - 9), -1, {}});
    modal::answerBox(&text);
    EXPECT_FALSE(FetchSlj6File(slj6(), nullptr));
    EXPECT_EQ(text, u("แฟ้ม \"slj6.dat\" ที่ดาวน์โหลดมาไม่ถูกต้อง"));
    EXPECT_EQ(readFile(slj6()), newer);
    EXPECT_EQ(QDir(folder.path()).entryList({u("*slj6*")}, QDir::Files | QDir::Hidden), QStringList{u("slj6.dat")});
    CfgDownloadSite.clear();
}

// A list cut at the end of a line, or one of one unit and one province, is a
// list still: it replaces a longer one only when the officer says Yes to the
// question that shows both counts.
TEST_F(SljWindowTest, AShorterDownloadIsKeptOutUntilTheOfficerAgrees)
{
    testhttp::LocalHttpServer server;
    CfgDownloadSite = server.base();
    const QByteArray inUse = slj6Sample() + QStringLiteral("3000#นครราชสีมา\r\n4000#เลย\r\n").toUtf8();
    const QByteArray cut = inUse.left(inUse.indexOf(QStringLiteral("4000#").toUtf8()));
    const QByteArray tiny = QStringLiteral("#N\r\n#NT_1\r\n0100100000#กรมบัญชีกลาง\r\n#NT_2\r\n1000#กรุงเทพมหานคร\r\n")
                                .toUtf8();
    // The entries are counted from a file, so the list in use has to be written before it can be
    // counted. The counts stay the same for both downloads.
    const Slj6Counts counts = [&] {
        EXPECT_TRUE(writeFile(slj6(), inUse));
        return CountSlj6Entries(slj6());
    }();
    // The first download lacks only the last province and the second has one unit and one
    // province. Both are well formed, so only the comparison of counts can hold them back.
    for (const QByteArray &download : {cut, tiny}) {
        server.set(u("downloads/slj6.dat"), testhttp::Reply{200, download, -1, {}});
        ASSERT_TRUE(writeFile(slj6(), inUse));
        // The expected question is built from a copy of the download under another name. It is
        // removed before the fetch, and its name does not match the *slj6* pattern used to look
        // for leftovers.
        const QString staging = folder.file(u("staging.dat"));
        ASSERT_TRUE(writeFile(staging, download));
        const QString question = Slj6ShorterListQuestion(counts, CountSlj6Entries(staging));
        QFile::remove(staging);
        ASSERT_FALSE(question.isEmpty());

        QString asked;
        modal::answerBox(&asked, QMessageBox::No);
        EXPECT_FALSE(FetchSlj6File(slj6(), nullptr));
        EXPECT_EQ(asked, question);
        EXPECT_EQ(readFile(slj6()), inUse);
        EXPECT_EQ(QDir(folder.path()).entryList({u("*slj6*")}, QDir::Files | QDir::Hidden), QStringList{u("slj6.dat")});

        // The No round left the longer list in place, so the same download can be offered again.
        // After Yes the file must equal the download byte for byte.
        modal::answerBox(&asked, QMessageBox::Yes);
        EXPECT_TRUE(FetchSlj6File(slj6(), nullptr));
        EXPECT_EQ(readFile(slj6()), download);
    }
    // A list as long as the one in use, or longer, replaces it without a question.
    ASSERT_TRUE(writeFile(slj6(), cut));
    server.set(u("downloads/slj6.dat"), testhttp::Reply{200, inUse, -1, {}});
    EXPECT_TRUE(FetchSlj6File(slj6(), nullptr));
    EXPECT_EQ(readFile(slj6()), inUse);
    CfgDownloadSite.clear();
}

// The list in use is replaced only by one already on the disk, and the folder
// is synced once it has taken the name; a sync the disk refuses is a failed
// download with its message, the list in use kept unless the new one had
// already taken its place, and nothing left beside it.
TEST_F(SljWindowTest, TheListInUseIsReplacedOnlyByOneOnTheDisk)
{
    testhttp::LocalHttpServer server;
    const QByteArray earlier = slj6Sample();
    const QByteArray newer = slj6Sample() + QStringLiteral("3000#นครราชสีมา\r\n").toUtf8();
    server.set(u("downloads/slj6.dat"), testhttp::Reply{200, newer, -1, {}});
    CfgDownloadSite = server.base();
    {
        // The watcher notes the content of slj6.dat at each sync, which turns the order of steps
        // into something that can be compared: the old content means before the rename, the new
        // one after it. The block ends the watching before the failures below are tried.
        testsupport::WatchSyncs watch(slj6());
        EXPECT_TRUE(FetchSlj6File(slj6(), nullptr));
        ASSERT_GE(watch.seen.size(), 2u);
        EXPECT_EQ(watch.seen.front().kind, filesync::SyncKind::File);
        EXPECT_EQ(watch.seen.front().target, earlier) << "the download was synced after the rename";
        EXPECT_EQ(watch.seen.back().kind, filesync::SyncKind::Folder);
        EXPECT_EQ(QDir(watch.seen.back().path), QDir(folder.path()));
        EXPECT_EQ(watch.seen.back().target, newer) << "the folder was synced before the rename";
        for (const testsupport::SyncSeen &seen : watch.seen) {
            if (seen.kind == filesync::SyncKind::File) {
                EXPECT_EQ(seen.target, earlier) << seen.path.toStdString();
            }
        }
    }

    // A fault returns an errno value to refuse a sync and 0 to let it through. listAfter is the
    // content slj6.dat must hold once the fetch has failed.
    struct Case
    {
        const char *what;
        filesync::SyncFault fault;
        QString message;
        QByteArray listAfter;
    };
    const Case cases[] = {
        {"the download",
         [](filesync::SyncKind kind, const QString &) { return kind == filesync::SyncKind::File ? EIO : 0; },
         u("Can not save temporary file."), earlier},
        {"every folder",
         [](filesync::SyncKind kind, const QString &) { return kind == filesync::SyncKind::Folder ? EIO : 0; },
         u("Can not save temporary file."), earlier},
        {"the folder after the list took its name",
         [this, newer](filesync::SyncKind kind, const QString &) {
             return kind == filesync::SyncKind::Folder && readFile(slj6()) == newer ? EIO : 0;
         },
         u("ไม่สามารถบันทึกแฟ้ม \"slj6.dat\" ได้"), newer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(slj6(), earlier));
        QString text;
        modal::answerBox(&text);
        {
            // The refusal lasts only for the fetch, so the reads that follow and the write that
            // prepares the next case work normally.
            testsupport::RefuseSyncs refuse(c.fault);
            EXPECT_FALSE(FetchSlj6File(slj6(), nullptr));
        }
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(readFile(slj6()), c.listAfter);
        EXPECT_EQ(QDir(folder.path()).entryList({u("*slj6*")}, QDir::Files | QDir::Hidden), QStringList{u("slj6.dat")});
    }
    // The address is a global and the server behind it ends with this test, so it is cleared to
    // keep later tests from asking a server that is gone.
    CfgDownloadSite.clear();
}

TEST_F(SljWindowTest, TheMenuMakesBothFiles)
{
    const int k = AddChannel(*module, u("สหกรณ์"));
    AddChannelMember(*module, k, ColumnLine(8));
    SaveLoanItems(*module, {{6, u("00123")}, {35, u("00789")}});
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
               {u("PAY6"), money(1500)}, {u("PAY8"), money(20)}, {u("A101"), money(100)}});
    openScope();
    testsupport::TempFolder out;
    whileOpen([&] {
        child<QComboBox>("MCombo")->setCurrentIndex(0);
        // The year is typed in Thai digits and must leave in Arabic ones: ๒๕๖๗ becomes 2567 in the
        // file, with 01 for the first month of the box.
        child<QLineEdit>("Edit1")->setText(u("๒๕๖๗"));
        prompts.savePath = out.file(u("DATA.TXT"));
        window->MenuItem1Click();
        prompts.savePath = out.file(u("LOAN.TXT"));
        window->MenuItem2Click();
    }, u("พนักงานราชการ"));
    // Amounts here carry two decimals and no point, so 100 is written as 10000 and nothing as 000.
    // The name is split at its space into two fields, whereas LOAN.TXT joins the title and the
    // full name in one.
    EXPECT_EQ(readFile(out.file(u("DATA.TXT"))),
              Utf8ToAnsi(u("2567,01,3100500123456,นาย,สมชาย,ใจดี,10000,000,000,000,000\r\n")));
    // A line always has ten pairs of code and amount. Two are used here and the other eight are
    // written as 0,0. Amounts are whole, without the two added decimals of DATA.TXT.
    EXPECT_EQ(readFile(out.file(u("LOAN.TXT"))),
              Utf8ToAnsi(u("3100500123456,นายสมชาย ใจดี,00123,1500,00789,20") + u(",0,0").repeated(8) + u("\r\n")));
    EXPECT_TRUE(std::find(prompts.seen.begin(), prompts.seen.end(),
                          u("confirm: ยืนยันจะส่งข้อมูลหนี้รายเดือนของ \"พนักงานราชการ\" ใช่หรือไม่ ?"))
                != prompts.seen.end());
}

// The LOAN page's year (DATA.TXT, the SLJ.6 and SRJ.7 workbooks) and the
// reward page's year are read as Buddhist-era years: a file carries the year
// read, in Arabic digits; a text that is no year is refused naming its box,
// before any file is asked for.
TEST_F(SljWindowTest, TheYearBoxesAreReadAsYears)
{
    openScope();
    // Both boxes hold four characters at most.
    const struct
    {
        const char *typed;
        const char *problem; // empty: read as 2567
    } cases[] = {
        {"๒๕๖๗", ""},
        {"25๖7", ""},
        {"2567\u200B", ""}, // the box keeps "2567"
        {" 256", "ปี \"256\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"67", "ปี \"67\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"2024", "ปี \"2024\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"", "ยังไม่ได้ระบุปี"},
        {"2.5", "ปี \"2.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
        {"1e3", "\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"2,56", "\"2,56\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
    };
    const auto refusal = [](const char *caption, const char *problem) {
        return u("error: ข้อมูลในช่อง \"") + u(caption) + u("\" ") + u(problem)
               + u(" ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง");
    };
    whileOpen([&] {
        child<QComboBox>("MCombo")->setCurrentIndex(0);
        child<QComboBox>("ComboBox3")->setCurrentIndex(4);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            child<QLineEdit>("Edit1")->setText(u(c.typed));
            child<QLineEdit>("Edit11")->setText(u(c.typed));
            // An empty save path stands for a cancelled file dialog, so a valid year reaches the
            // question for the file without anything being written.
            prompts.savePath.clear();
            prompts.seen.clear();
            window->MenuItem15Click();
            window->MenuItem10Click();
            window->MenuItem1Click();
            window->SpeedButton11Click();
            if (*c.problem) {
                // The first three handlers read Edit1 and the last reads Edit11, hence three
                // refusals with one caption and one with the other. Comparing the whole list also
                // shows that no file was asked for and no question put.
                EXPECT_EQ(prompts.seen, (std::vector<QString>{refusal("ปี", c.problem), refusal("ปี", c.problem),
                                                              refusal("ปี", c.problem), refusal("ปี พ.ศ. ที่จ่าย", c.problem)}));
                continue;
            }
            // J7256701 contains the year as read, 2567, followed by 01 for the first month, so
            // typed Thai digits do not reach the file name.
            EXPECT_TRUE(prompts.sawStarting(u("save: .xls J7256701"))) << "SRJ.7";
            EXPECT_TRUE(prompts.sawStarting(u("confirm: ยืนยันจะส่งข้อมูลตั้งฐานรายได้"))) << "DATA.TXT";
            // No income type is chosen, so the reward page stops at that check. Reaching it proves
            // that the year in Edit11 was accepted.
            EXPECT_EQ(prompts.seen.back(), u("error: ยังไม่ได้เลือกประเภทรายได้ที่ต้องการสร้างไฟล์"))
                << "the reward page went on past its year";
        }
    });
}

// SortSalaryQuery and RestoreSalaryQuery work as a pair around the making of a file. The second
// must bring back the query text, the sorting and the current person, and leave the dataset's
// controls enabled.
TEST_F(SljWindowTest, SortAndRestoreLeaveThePersonListAsItWas)
{
    for (const char *name : {"ข ข", "ก ก", "ค ค"})
        addPerson({{u("NAME"), u(name)}, {u("PID"), u("31")}});
    ReportScope scope;
    scope.staffType = u("0..ทั้งหมดทุกประเภท");
    openScope(scope);
    db::Dataset &persons = module->SalTbl;
    persons.setSortedFields(u("NAME asc"));
    // Standing on the last person matters, because a dataset opened afresh begins at the first,
    // and a position that was not restored would then go unnoticed.
    persons.last();
    const QString sql = persons.sql();
    const std::int64_t id = persons.field(u("ID")).asInteger();
    window->SortSalaryQuery(1);
    EXPECT_TRUE(persons.sql().endsWith(u("order by PID Asc")));
    EXPECT_EQ(persons.sortedFields(), QString());
    window->RestoreSalaryQuery();
    EXPECT_EQ(persons.sql(), sql);
    EXPECT_EQ(persons.sortedFields(), u("NAME asc"));
    EXPECT_EQ(persons.field(u("ID")).asInteger(), id);
    EXPECT_FALSE(persons.controlsDisabled());
}

// Pictures of the LOAN page and the channel page for a look: with
// PAYMORA_SHOT_OUT set (under Xvfb, QT_QPA_PLATFORM=xcb, for the real fonts).
TEST_F(SljWindowTest, PicturesOfTheLoanAndChannelPages)
{
    const QString out = qEnvironmentVariable("PAYMORA_SHOT_OUT");
    if (out.isEmpty())
        GTEST_SKIP() << "PAYMORA_SHOT_OUT is not set";
    SetUpThaiInterface(*qApp);
    setting("Slj_x", u("Depart"), u("2000400000#สพป.ชลบุรี เขต 1"));
    setting("Slj_x", u("Province"), u("2000#ชลบุรี"));
    whileOpen([&] {
        // The channels are made first because the LOAN items 35 and 36 added later refer to them.
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet2"));
        addChannel("สหกรณ์ออมทรัพย์ครู", {8, 10, 11});
        addChannel("ธนาคารอาคารสงเคราะห์", {12});
        child<QListWidget>("ListBox1")->setCurrentRow(0);
        window->ListBox1Click();
        window->adjustSize();
        // Pending layout and paint events are handled before the window is grabbed, otherwise the
        // picture could show the page as it was before the change.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-channels.png")));
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet1"));
        addLoanItem(6, "123");
        addLoanItem(7, "456");
        addLoanItem(35, "789");
        // A code of seven digits is refused, so the picture of the LOAN page shows three items and
        // not four.
        addLoanItem(36, "1234567");
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-loan.png")));
        child<QTabWidget>("PageControl3")->setCurrentWidget(child<QWidget>("TabSheet7"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-reward.png")));
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet3"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(out + u("/SljFrm-debt.png")));
    }, u("ข้าราชการ"));
}

} // namespace
