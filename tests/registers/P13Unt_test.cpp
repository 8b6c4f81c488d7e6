// The choice of items for the summary by sub-unit: the lists, the refusals,
// print and cancel.  With PAYMORA_SHOTS naming a folder a picture of the
// window is left there.

#include "registers/gui/P13Unt.h"

#include "foundation/StartupSettings.h"

#include "ReportTestSupport.h"
#include "foundation/ModalDriver.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

using reporttest::u;

// Saves a picture of the window when the run asks for pictures.
void shoot(QWidget *window)
{
    // An unset variable reads as empty, so an ordinary run writes no picture.
    const QString folder = qEnvironmentVariable("PAYMORA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(u("P13Frm.png"))));
}

// Fixture around one window whose lists are built from the global column captions. Tests pass an
// action to execute, which runs it on the window while Execute is waiting.
class P13WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The captions are global, so they are first put back to their defaults to keep other
        // tests' values out. All are set before the window is built.
        ResetSettingsToDefaults();
        IncomeColumns[1].Caption = u("เงินเดือน");
        IncomeColumns[2].Caption = u("ค่าตอบแทน รายเดือน");
        ExpenseCaptions[3] = u("ฌกส.");
        ExpenseCaptions[6] = u("สหกรณ์ออมทรัพย์ครู");
        // An empty caption must still get its own line, made of the code alone.
        ExpenseCaptions[34].clear();
        window = std::make_unique<TP13Frm>();
    }

    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(u(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static QStringList chosen(QWidget *w)
    {
        QStringList lines;
        auto *list = child<QListWidget>(w, "LBox2");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // Runs Execute with action on the shown window; its result and the items.
    bool execute(const std::function<void(QWidget *)> &action, QStringList &items)
    {
        // Queued before Execute, which returns only after the action has closed the window. The
        // name check keeps the action away from message boxes.
        modal::onNext(action, [](QWidget *w) { return w->objectName() == u("P13Frm"); });
        return window->Execute(items);
    }

    std::unique_ptr<TP13Frm> window;
};

TEST_F(P13WindowTest, ListsEveryColumnUnderItsHeadingAndPrintsTheChosenOnes)
{
    QStringList lines, before;
    // Starts with an old entry to show that printing replaces the caller's list instead of adding
    // to it.
    QStringList items{u("left from before")};
    const bool printed = execute(
        [&](QWidget *w) {
            auto *list = child<QListWidget>(w, "LBox1");
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            before = chosen(w);
            list->setCurrentRow(1);
            window->SButtonClick();
            // The expense heading stands on row 12, so expense n is on row 12 + n and row 15 is
            // expense 3.
            list->setCurrentRow(15);
            window->SButtonClick();
            shoot(w);
            child<QPushButton>(w, "BitBtn1")->click();
        },
        items);
    // Two headings, 11 incomes and 34 expenses make 47 lines.
    ASSERT_EQ(lines.size(), 47);
    EXPECT_EQ(lines[0], u("    *** รายการรับ ***"));
    EXPECT_EQ(lines[1], u("เงินเดือน  :@1"));
    EXPECT_EQ(lines[2], u("ค่าตอบแทน รายเดือน  :@2"));
    EXPECT_EQ(lines[12], u("     *** รายการจ่าย ***"));
    EXPECT_EQ(lines[15], u("ฌกส.  :&3"));
    // Row 12 + 34, the cleared caption: the line keeps its place and its code, so later rows would
    // not shift.
    EXPECT_EQ(lines[46], u("  :&34"));
    EXPECT_TRUE(before.isEmpty());
    EXPECT_TRUE(printed);
    EXPECT_EQ(items, (QStringList{u("เงินเดือน  :@1"), u("ฌกส.  :&3")}));
}

TEST_F(P13WindowTest, RefusesHeadingsAFifthItemAndPrintingNothing)
{
    QStringList texts;
    QStringList items;
    const bool printed = execute(
        [&](QWidget *w) {
            auto *list = child<QListWidget>(w, "LBox1");
            // One string serves every box, so its text is copied to the list before the next
            // answer overwrites it.
            QString text;
            // Printing with nothing chosen.
            modal::answerBox(&text);
            window->BitBtn1Click();
            texts << text;
            // No line selected.
            list->setCurrentRow(-1);
            modal::answerBox(&text);
            window->SButtonClick();
            texts << text;
            // A heading.
            list->setCurrentRow(12);
            modal::answerBox(&text);
            window->SButtonClick();
            texts << text;
            // Four items, the same one twice among them, then a fifth.
            for (const int row : {1, 1, 2, 16}) {
                // The repeated row counts as an item of its own, so rows 1, 1, 2 and 16 already
                // reach the limit of four.
                list->setCurrentRow(row);
                window->SButtonClick();
            }
            list->setCurrentRow(17);
            modal::answerBox(&text);
            window->SButtonClick();
            texts << text;
            // Still four after the refusal, so the fifth item was not added behind its message.
            texts << QString::number(chosen(w).size());
            child<QPushButton>(w, "BitBtn2")->click();
        },
        items);
    EXPECT_FALSE(printed);
    // Four items were chosen, yet cancelling hands none of them to the caller.
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(texts, (QStringList{u("ยังไม่มีการกำหนดรายการที่จะพิมพ์"), u("ยังไม่ได้เลือกรายการที่ต้องการ"),
                                  u("\"*** รายการจ่าย ***\" เป็นหัวข้อรายการเลือกไม่ได้"),
                                  u("จำนวนรายการเลือกได้ไม่เกิน 4 รายการ ไม่สามารถเพิ่มอีกได้"), u("4")}));
}

TEST_F(P13WindowTest, EveryRunStartsWithNothingChosen)
{
    QStringList items;
    // The first run ends by printing, so a choice is left in the window. The second run uses the
    // same window object and has to begin without it.
    execute(
        [&](QWidget *w) {
            child<QListWidget>(w, "LBox1")->setCurrentRow(1);
            window->SButtonClick();
            child<QPushButton>(w, "BitBtn1")->click();
        },
        items);
    ASSERT_EQ(items.size(), 1);
    QStringList again;
    QStringList second{u("unchanged")};
    const bool printed = execute(
        [&](QWidget *w) {
            again = chosen(w);
            child<QPushButton>(w, "BitBtn2")->click();
        },
        second);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(again.isEmpty());
    // Cancelling leaves the caller's old entries in place; only printing writes to them.
    EXPECT_EQ(second, QStringList{u("unchanged")});
}

} // namespace
