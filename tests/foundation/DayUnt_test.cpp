/*
 * Drives a date prompt as a user would, and checks both the rule that judges its boxes and the
 * dialog that applies it. Each dialog test queues a callback with modal::onNext before it calls
 * Execute; the callback finds the live widgets by object name, fills them and presses a button.
 * The variables handed to Execute are both the first contents of the boxes and the place for the
 * result. Years are Buddhist ones, 543 ahead of the Gregorian, so 2567 is 2024.
 */
#include "ModalDriver.h"

#include "foundation/reading/DayPrompt.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/DayUnt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

template <typename T>
T *child(QWidget *w, const char *name)
{
    // findChild gives null when no child has both this type and this name, and the callers use the
    // result at once, so names and widget types here must match the form's.
    return w->findChild<T *>(QString::fromLatin1(name));
}

void press(QWidget *w, const char *name)
{
    // click() runs the connected slots before it returns, so a test may look at the dialog right
    // after a press.
    child<QPushButton>(w, name)->click();
}

struct Today
{
    std::uint16_t year = 0, month = 0, day = 0;
    Today() { DecodeThaiDate(CurrentDate(), year, month, day); }
};

TEST(DayPrompt, ChecksTheShownBoxes)
{
    struct Case
    {
        // A sum of the boxes shown: 1 for the day, 2 for the month, 4 for the year. So 7 shows all
        // three, 6 hides the day, 3 hides the year and 2 leaves the month alone.
        int mode;
        const char *day;
        int month;
        const char *year;
        DayPromptBox bad;
    };
    const Case cases[] = {
        {7, "15", 3, "2567", DayPromptBox::None},
        {7, " 29 ", 2, "2567", DayPromptBox::None}, // 2024 is a leap year
        {7, "29", 2, "2566", DayPromptBox::Day},
        {7, "31", 4, "2567", DayPromptBox::Day},
        {7, "0", 1, "2567", DayPromptBox::Day},
        {7, "abc", 1, "2567", DayPromptBox::Day},
        {7, "", 1, "2567", DayPromptBox::Day},
        {7, "1", 1, "25x7", DayPromptBox::Year},
        {7, "1", 1, "567", DayPromptBox::Year},
        {3, "29", 2, "junk", DayPromptBox::None}, // year hidden: any leap year
        {6, "junk", 5, "2568", DayPromptBox::None}, // day hidden
        {6, "1", 5, "", DayPromptBox::Year},
        {2, "junk", 5, "junk", DayPromptBox::None},
        // Read as every count box reads: Thai digits are the same date, a
        // fraction is no day.
        {7, "๑๕", 3, "๒๕๖๗", DayPromptBox::None},
        {7, "1.5", 3, "2567", DayPromptBox::Day},
        {7, "15", 3, "2567.5", DayPromptBox::Year},
    };
    for (const Case &c : cases) {
        const DayPromptCheck check = CheckDayPrompt(c.mode, u(c.day), c.month, u(c.year));
        EXPECT_EQ(check.box, c.bad) << c.mode << " " << c.day << "/" << c.month << "/" << c.year;
        // The message is empty exactly when no box is blamed.
        EXPECT_EQ(check.message.isEmpty(), c.bad == DayPromptBox::None);
    }
    const DayPromptCheck good = CheckDayPrompt(7, u("15"), 3, u("2567"));
    EXPECT_EQ(good.values.day, 15);
    EXPECT_EQ(good.values.month, 3);
    EXPECT_EQ(good.values.year, 2567);
    EXPECT_EQ(CheckDayPrompt(7, u("1"), 1, u("x")).message, u("ปี พ.ศ. ไม่ถูกต้อง โปรดตรวจสอบ"));
    EXPECT_EQ(CheckDayPrompt(7, u("x"), 1, u("2567")).message, u("วันที่ไม่ถูกต้อง โปรดตรวจสอบ"));
}

TEST(DayFrm, FullDateReturnsWhatWasTyped)
{
    TDayFrm form;
    std::uint16_t day = 1, month = 1, year = 2560;
    QString heading;
    modal::onNext([&](QWidget *w) {
        EXPECT_EQ(child<QLineEdit>(w, "DEdit")->text(), u("1"));
        EXPECT_EQ(child<QLineEdit>(w, "YEdit")->text(), u("2560"));
        child<QLineEdit>(w, "DEdit")->setText(u("15"));
        // The list counts from 0 and the result from 1: index 2 comes back as month 3.
        child<QComboBox>(w, "MEdit")->setCurrentIndex(2);
        child<QLineEdit>(w, "YEdit")->setText(u("2567"));
        w->grab().save(QStringLiteral("/tmp/paymora-shots/DayFrm-7.png"));
        press(w, "BitBtn1");
    });
    EXPECT_TRUE(form.Execute(u("วันที่ออกรายงาน"), 7, day, month, year));
    EXPECT_EQ(day, 15);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 2567);
}

TEST(DayFrm, MonthAndYearWithDayHidden)
{
    TDayFrm form;
    const Today today;
    std::uint16_t day = 0, month = 12, year = 2566;
    bool dayShown = true;
    int width = 0;
    int monthLabelLeft = 0;
    modal::onNext([&](QWidget *w) {
        // Visibility and positions are copied out while the dialog is up, because it is no longer
        // shown once Execute has returned.
        dayShown = child<QLineEdit>(w, "DEdit")->isVisible();
        width = w->width();
        monthLabelLeft = child<QLabel>(w, "Label2")->x();
        EXPECT_EQ(child<QComboBox>(w, "MEdit")->currentIndex(), 11);
        w->grab().save(QStringLiteral("/tmp/paymora-shots/DayFrm-6.png"));
        press(w, "BitBtn1");
    });
    EXPECT_TRUE(form.Execute(u("เดือนที่จ่าย"), 6, day, month, year));
    EXPECT_FALSE(dayShown);
    EXPECT_LT(width, 371);
    // With the day hidden the label stands 88 pixels further left than in the full layout, 144 -
    // 88 = 56.
    EXPECT_EQ(monthLabelLeft, 56);
    EXPECT_EQ(day, today.day);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 2566);

    // the next full prompt is laid out as designed again
    int dayLeft = 0, yearLeft = 0, okLeft = 0;
    // The same form object is used again, so a shift left over from the previous prompt would show
    // up in these positions.
    modal::onNext([&](QWidget *w) {
        width = w->width();
        dayLeft = child<QLineEdit>(w, "DEdit")->x();
        monthLabelLeft = child<QLabel>(w, "Label2")->x();
        yearLeft = child<QLineEdit>(w, "YEdit")->x();
        okLeft = child<QPushButton>(w, "BitBtn1")->x();
        dayShown = child<QLineEdit>(w, "DEdit")->isVisible();
        press(w, "BitBtn2");
    });
    EXPECT_FALSE(form.Execute(u("x"), 7, day, month, year));
    EXPECT_TRUE(dayShown);
    EXPECT_EQ(width, 371);
    EXPECT_EQ(dayLeft, 88);
    EXPECT_EQ(monthLabelLeft, 144);
    EXPECT_EQ(yearLeft, 312);
    EXPECT_EQ(okLeft, 208);
}

TEST(DayFrm, MonthOnlyGivesTodaysYear)
{
    TDayFrm form;
    const Today today;
    std::uint16_t day = 0, month = 4, year = 0;
    modal::onNext([&](QWidget *w) {
        EXPECT_FALSE(child<QLineEdit>(w, "YEdit")->isVisible());
        child<QComboBox>(w, "MEdit")->setCurrentIndex(8);
        press(w, "BitBtn1");
    });
    EXPECT_TRUE(form.Execute(u("เดือน"), 2, day, month, year));
    EXPECT_EQ(month, 9);
    EXPECT_EQ(year, today.year);
    EXPECT_EQ(day, today.day);
}

TEST(DayFrm, CancelStillHandsBackTheBoxes)
{
    TDayFrm form;
    std::uint16_t day = 3, month = 4, year = 2565;
    modal::onNext([&](QWidget *w) {
        child<QLineEdit>(w, "DEdit")->setText(u("20"));
        child<QComboBox>(w, "MEdit")->setCurrentIndex(10);
        press(w, "BitBtn2");
    });
    // False does not mean untouched: the caller's variables already hold the edited values, so a
    // caller that needs the old ones must keep a copy.
    EXPECT_FALSE(form.Execute(u("x"), 7, day, month, year));
    EXPECT_EQ(day, 20);
    EXPECT_EQ(month, 11);
    EXPECT_EQ(year, 2565);

    // Hidden boxes come back as they were filled; a box without a whole number
    // keeps the caller's value instead of failing the cancel.
    const Today today;
    day = 0;
    month = 2;
    year = 2566;
    modal::onNext([&](QWidget *w) {
        child<QLineEdit>(w, "YEdit")->setText(u("25x6"));
        press(w, "BitBtn2");
    });
    EXPECT_FALSE(form.Execute(u("x"), 6, day, month, year));
    EXPECT_EQ(day, today.day);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(year, 2566);
}

TEST(DayFrm, BadBoxKeepsThePromptOpen)
{
    TDayFrm form;
    std::uint16_t day = 0, month = 2, year = 2566;
    QString error;
    bool stillOpen = false;
    modal::onNext([&](QWidget *w) {
        child<QLineEdit>(w, "DEdit")->setText(u("29"));
        // The answer has to be queued before the press, since the click itself brings up the
        // message box. 2566 is 2023, no leap year, so February ends at 28.
        modal::answerBox(&error);
        press(w, "BitBtn1");
        stillOpen = w->isVisible();
        child<QLineEdit>(w, "DEdit")->setText(u("28"));
        press(w, "BitBtn1");
    });
    EXPECT_TRUE(form.Execute(u("x"), 7, day, month, year));
    EXPECT_EQ(error, u("วันที่ไม่ถูกต้อง โปรดตรวจสอบ"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(day, 28);
}

} // namespace
