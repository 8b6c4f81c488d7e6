/*
 * Drives the picker's model without a widget: tests write a value or send keys, then compare the
 * stored date with the text shown, whose year is normally 543 higher. A value written by code
 * counts as confirmed and stays silent, while a user's change fires OnChange and can be undone
 * with Escape until it is confirmed. Typed digits wait in the selected part and reach the value
 * when the part is full, when the selection moves or when ApplyTypedText is called. makePicker
 * fixes the locale first, because the order and numbering of the date parts follow it.
 */
#include "foundation/ConvertError.h"
#include "foundation/datepicker/DatePickerModel.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

TDateTime dateOf(int y, int m, int d)
{
    return DateTimeOf(QDate(y, m, d));
}

TDateTime dateTimeOf(int y, int m, int d, int h, int mi, int s = 0, int ms = 0)
{
    return DateTimeOf(QDateTime(QDate(y, m, d), QTime(h, mi, s, ms)));
}

// Lets tests compare calendar fields instead of doubles, in which a time such as 23:59:59 is an
// inexact fraction of a day.
QDateTime shown(const DatePickerModel &model)
{
    return QDateTimeOf(model.DateTime());
}

// The separators are fixed, so the expected texts have slashes even for a format such as
// yyyy-MM-dd.
PickerLocale localeWith(const char *shortFormat, const char *longFormat = "")
{
    return {QString::fromLatin1(shortFormat), QString::fromLatin1(longFormat), QStringLiteral("/"),
            QStringLiteral(":")};
}

// A picker with the day, month, year order of a Thai desktop.
std::unique_ptr<DatePickerModel> makePicker(TDateTime value = dateOf(2024, 7, 15))
{
    auto model = std::make_unique<DatePickerModel>();
    model->SetLocale(localeWith("d/M/yyyy"));
    model->SetDateTime(value);
    return model;
}

// Sends the characters one by one and applies nothing at the end. A part that is not yet full
// stays pending, so the test must move the selection, press a key that applies it or call
// ApplyTypedText.
void type(DatePickerModel &model, const char *keys)
{
    for (const char *k = keys; *k; ++k)
        model.KeyPress(QLatin1Char(*k));
}

struct ChangeCounter
{
    // The lambda holds this and the connection has no context object, so the counter must not be
    // copied or moved and has to outlive the model's last signal.
    explicit ChangeCounter(DatePickerModel &model)
    {
        QObject::connect(&model, &DatePickerModel::OnChange, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

// ---------------------------------------------------------------- the value and its era

TEST(DatePickerModel, ShowsTheYearInTheBuddhistEra)
{
    struct Case { TDateTime value; const char *text; };
    // 2015 + 543 gives 2558, and day 0 is 30 December 1899, shown as 2442. 2449 is the last year
    // to be shifted, to 2992, so shown years do not rise steadily across 2450.
    const Case cases[] = {
        {dateOf(2015, 7, 15), "15/07/2558"},
        {0, "30/12/2442"},
        {dateOf(2460, 3, 1), "01/03/2460"},  // 2450 and later are shown as they are
        {dateOf(2449, 3, 1), "01/03/2992"},
        {dateOf(1, 1, 1), "01/01/0544"},
    };
    for (const Case &c : cases) {
        auto picker = makePicker();
        // The unclamped write is needed because year 1 lies below the picker's lower bound, and
        // SetDateTime would move it there.
        picker->SetDateTimeUnclamped(c.value);
        EXPECT_EQ(picker->DisplayText(true), QString::fromLatin1(c.text)) << c.text;
    }

    auto picker = makePicker(dateOf(2015, 7, 15));
    picker->SetLeadingZeros(false);
    EXPECT_EQ(picker->DisplayText(true), QStringLiteral("15/7/2558"));
}

TEST(DatePickerModel, DateWriteTurnsABuddhistYearIntoAChristianOne)
{
    // Only SetDate corrects the era: 2567 is stored as 2024, while SetDateTime stores 2567 as it
    // is. Both then show 2567, so the text alone cannot tell them apart and Date is checked too.
    // SetDate leaves 2500 alone, although the eight-digit reader already converts 2451.
    auto picker = makePicker();
    picker->SetDate(dateOf(2567, 1, 1));
    EXPECT_EQ(picker->Date(), dateOf(2024, 1, 1));
    EXPECT_EQ(picker->DisplayText(true), QStringLiteral("01/01/2567"));

    picker->SetDate(dateOf(2500, 1, 1));
    EXPECT_EQ(picker->Date(), dateOf(2500, 1, 1));
    EXPECT_EQ(picker->PartText(3), QStringLiteral("2500"));

    picker->SetDateTime(dateOf(2567, 1, 1));
    EXPECT_EQ(picker->Date(), dateOf(2567, 1, 1));
    EXPECT_EQ(picker->PartText(3), QStringLiteral("2567"));

    // The date is written, the time of day stays; an empty picker takes midnight.
    picker->SetDateTime(dateTimeOf(2024, 3, 3, 10, 30));
    picker->SetDate(dateOf(2568, 5, 6) + 0.9);
    EXPECT_EQ(shown(*picker), QDateTime(QDate(2025, 5, 6), QTime(10, 30)));
    picker->SetDateTime(NullDate);
    picker->SetDate(dateOf(2568, 5, 6) + 0.9);
    EXPECT_EQ(picker->DateTime(), dateOf(2025, 5, 6));
}

TEST(DatePickerModel, DateWriteOfAnImpossibleCorrectedDateThrowsAndKeepsTheValue)
{
    // Code that writes an impossible date gets an exception, whereas a user who types such a year
    // is just refused, as the typing test for 29 February shows.
    auto picker = makePicker(dateOf(2024, 7, 15));
    // 29 February 2568 exists, 29 February 2025 does not.
    EXPECT_THROW(picker->SetDate(dateOf(2568, 2, 29)), ConvertError);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 15));
}

TEST(DatePickerModel, NullValuesEmptyThePicker)
{
    // The last two numbers lie one day outside the range from 1 January 0001 (-693593) to 31
    // December 9999 (2958465). Like NaN and infinity they empty the picker instead of throwing.
    const TDateTime nulls[] = {NullDate, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -693594.0, 2958466.0};
    for (TDateTime value : nulls) {
        auto picker = makePicker();
        EXPECT_NO_THROW(picker->SetDate(value));
        EXPECT_TRUE(picker->HasNullDate()) << value;
        EXPECT_EQ(picker->Date(), NullDate);
        EXPECT_EQ(picker->DateTime(), NullDate);
        EXPECT_EQ(picker->Time(), NullDate);
    }
    // NaN is unequal even to itself, so a plain comparison would report a change between two empty
    // values. Two empty values are the same here, and an empty one differs from a date in either
    // argument order.
    EXPECT_TRUE(SameDateTimeValue(NullDate, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(SameDateTimeValue(1.0, NullDate));
    EXPECT_FALSE(SameDateTimeValue(NullDate, 1.0));
    EXPECT_TRUE(SameDateTimeValue(1.5, 1.5));
}

TEST(DatePickerModel, EmptyPickerShowsTheNullTextOrTheZeroPartsInTheLocaleOrder)
{
    struct Case { const char *shortFormat; const char *longFormat; const char *focused; };
    // The short format decides the order, and the long one is asked only when the short one names
    // no part. DisplayText(true) is the text with focus, where the zero parts give the user
    // something to select.
    const Case cases[] = {
        {"dd/MM/yyyy", "", "00/00/0000"},
        {"M/d/yy", "", "00/00/0000"},
        {"yyyy-MM-dd", "", "0000/00/00"},
        // Neither format names a part: year first.
        {"", "", "0000/00/00"},
        {"...", "dddd d MMMM yyyy", "00/00/0000"},
    };
    for (const Case &c : cases) {
        auto picker = makePicker();
        picker->SetLocale(localeWith(c.shortFormat, c.longFormat));
        picker->SetDate(NullDate);
        EXPECT_EQ(picker->DisplayText(false), QStringLiteral("NULL"));
        EXPECT_EQ(picker->DisplayText(true), QString::fromLatin1(c.focused)) << c.shortFormat;
        // With the text disabled there is nothing to edit, so even the focused picker shows the
        // null text.
        picker->SetTextEnabled(false);
        EXPECT_EQ(picker->DisplayText(true), QStringLiteral("NULL"));
    }

    auto picker = makePicker();
    picker->SetLocale(localeWith("yyyy-MM-dd"));
    picker->SetDate(NullDate);
    // Parts are numbered by their place in the text, not by their meaning: with the year first,
    // part 1 is the year and has four zeros.
    EXPECT_EQ(picker->PartText(1), QStringLiteral("0000"));
    EXPECT_EQ(picker->PartText(2), QStringLiteral("00"));
    EXPECT_EQ(picker->PartText(3), QStringLiteral("00"));
    // Without a null text the picker shows the zero parts even when it has no focus.
    picker->SetTextForNullDate(QString());
    EXPECT_EQ(picker->DisplayText(false), QStringLiteral("0000/00/00"));
}

TEST(DatePickerModel, DisplayOrderFollowsTheSettingOrTheSystem)
{
    struct Case { TDateDisplayOrder order; const char *shortFormat; const char *text; };
    // Only the order is taken from the format: "M/d/yy" still gives a four-digit year and "d/M"
    // still gets leading zeros. An explicit order overrides the locale.
    const Case cases[] = {
        {ddoTryDefault, "d/M/yyyy", "15/07/2567"},
        {ddoTryDefault, "M/d/yy", "07/15/2567"},
        {ddoTryDefault, "yyyy-MM-dd", "2567/07/15"},
        {ddoYMD, "d/M/yyyy", "2567/07/15"},
        {ddoMDY, "yyyy-MM-dd", "07/15/2567"},
    };
    for (const Case &c : cases) {
        auto picker = makePicker(dateOf(2024, 7, 15));
        picker->SetLocale(localeWith(c.shortFormat));
        picker->SetDateDisplayOrder(c.order);
        EXPECT_EQ(picker->DisplayText(true), QString::fromLatin1(c.text)) << c.shortFormat;
    }
}

TEST(DatePickerModel, OnlyTheUsersChangesFireOnChange)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    ChangeCounter changes(*picker);
    picker->SetDate(dateOf(2024, 8, 1));
    picker->SetDateTime(dateOf(2024, 8, 2));
    picker->SetDate(NullDate);
    EXPECT_EQ(changes.count, 0);
    // Emptying by code is confirmed as well, so Escape would not bring back an earlier date.
    EXPECT_EQ(picker->ConfirmedDateTime(), NullDate);

    picker->SetDate(dateOf(2024, 8, 2));
    picker->KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(picker->Date(), dateOf(2024, 8, 3));
    // The user's change waits for confirmation.
    EXPECT_EQ(picker->ConfirmedDateTime(), dateOf(2024, 8, 2));

    // Actions that leave the value as it was are no change.
    picker->KeyDown(Qt::Key_Left, false);
    picker->SetDateTime(NullDate);
    picker->KeyDown(Qt::Key_N, false);
    EXPECT_EQ(changes.count, 1);
}

TEST(DatePickerModel, AnExceptionFromOnChangeUndoesTheUsersChange)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    QObject::connect(picker.get(), &DatePickerModel::OnChange, [] { throw std::runtime_error("refused"); });
    // The model puts the old value and text back before the exception reaches the caller, so a
    // handler can refuse a change by throwing.
    EXPECT_THROW(picker->KeyDown(Qt::Key_Up, false), std::runtime_error);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 15));
    EXPECT_EQ(picker->PartText(1), QStringLiteral("15"));
    EXPECT_EQ(picker->UserChangeDepth(), 0);
    // The guard is released: the next change notifies again.
    EXPECT_THROW(picker->KeyDown(Qt::Key_Down, false), std::runtime_error);
}

// ---------------------------------------------------------------- typing

TEST(DatePickerModel, TypedYearsAreBuddhistOrFallIntoTheCenturyWindow)
{
    struct Case { const char *keys; QDate expected; const char *shownYear; };
    // Two digits fall into the hundred years from 1941 to 2040, so "40" is 2040 but "41" is 1941.
    // Of the four-digit years, 2567 loses 543 while 2020 is already Christian and stays.
    const Case cases[] = {
        {"2567", QDate(2024, 7, 15), "2567"},
        {"67", QDate(1967, 7, 15), "2510"},
        {"25", QDate(2025, 7, 15), "2568"},
        {"40", QDate(2040, 7, 15), "2583"},
        {"41", QDate(1941, 7, 15), "2484"},
        {"2020", QDate(2020, 7, 15), "2563"},
    };
    for (const Case &c : cases) {
        auto picker = makePicker(dateOf(2000, 7, 15));
        picker->SelectPartKind(dtpYear);
        type(*picker, c.keys);
        // Two digits could still grow into four, so they are applied only when the selection
        // leaves the part.
        picker->MoveSelection(false);
        EXPECT_EQ(QDateOf(picker->Date()), c.expected) << c.keys;
        EXPECT_EQ(picker->PartText(3), QString::fromLatin1(c.shownYear)) << c.keys;
    }
}

TEST(DatePickerModel, TypedYearBeforeTheLowerBoundIsRefused)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    ChangeCounter changes(*picker);
    picker->SelectPartKind(dtpYear);
    // Three digits are kept as typed, since a fourth may follow. With the fourth the year is
    // complete and checked: 1700 is below the lower bound, so the typed text is dropped and the
    // old year shown again.
    type(*picker, "170");
    EXPECT_EQ(picker->PartText(3), QStringLiteral("170"));
    EXPECT_TRUE(picker->Typing());
    type(*picker, "0");
    EXPECT_FALSE(picker->Typing());
    EXPECT_EQ(picker->PartText(3), QStringLiteral("2567"));
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 15));
    EXPECT_EQ(changes.count, 0);

    // Bounds of the picker hold for a typed Buddhist-era year after its conversion.
    picker->SetMaxDate(dateOf(2030, 12, 31));
    type(*picker, "2570");
    EXPECT_EQ(picker->Date(), dateOf(2027, 7, 15));
    // 2575 becomes 2032, past the upper bound. A full year out of bounds is refused and the value
    // stays, whereas a two-digit year is held at the bound, as the century test shows.
    type(*picker, "2575");
    EXPECT_EQ(picker->Date(), dateOf(2027, 7, 15));
}

TEST(DatePickerModel, TypedYearOn29FebruaryIsCheckedInTheCorrectedYear)
{
    auto picker = makePicker(dateOf(2024, 2, 29));
    picker->SelectPartKind(dtpYear);
    // 2567 has no 29 February of its own, but 2024 has. The day must therefore be checked after
    // the 543 years are taken off, or this valid entry would be refused.
    EXPECT_NO_THROW(type(*picker, "2567"));
    EXPECT_EQ(picker->Date(), dateOf(2024, 2, 29));
    // 2568 is a leap year but 2025 is not: refused, not raised.
    EXPECT_NO_THROW(type(*picker, "2568"));
    EXPECT_EQ(picker->Date(), dateOf(2024, 2, 29));
    // A two-digit year moves 29 February to the 28th of a common year.
    type(*picker, "23");
    picker->ApplyTypedText();
    EXPECT_EQ(picker->Date(), dateOf(2023, 2, 28));
}

TEST(DatePickerModel, TypingDaysAndMonths)
{
    auto picker = makePicker(dateOf(2024, 4, 10));
    // Day 31 does not exist in April: the part starts again with the last digit.
    type(*picker, "31");
    EXPECT_EQ(picker->PartText(1), QStringLiteral("1"));
    EXPECT_EQ(picker->Date(), dateOf(2024, 4, 10));
    // The "1" left over from "31" is still pending, so "5" completes it to 15, which is applied at
    // once. Without auto-advance the day stays selected.
    type(*picker, "5");
    EXPECT_EQ(picker->Date(), dateOf(2024, 4, 15));
    EXPECT_EQ(picker->SelectedPart(), 1);

    picker->SetAutoAdvance(true);
    // The leading zero counts as a digit, so "07" fills the part and moves on to the month.
    type(*picker, "07");
    EXPECT_EQ(picker->Date(), dateOf(2024, 4, 7));
    EXPECT_EQ(picker->SelectedPart(), 2);
    type(*picker, "13");  // month 13: starts again with "3"
    EXPECT_EQ(picker->PartText(2), QStringLiteral("3"));
    // Moving right applies the pending "3" as March before the year is selected.
    picker->KeyDown(Qt::Key_Right, false);
    EXPECT_EQ(picker->Date(), dateOf(2024, 3, 7));
    EXPECT_EQ(picker->SelectedPart(), 3);

    // Non-digits are ignored; a read-only picker takes nothing.
    type(*picker, "x/");
    EXPECT_FALSE(picker->Typing());
    picker->SetReadOnly(true);
    picker->SelectPartKind(dtpDay);
    type(*picker, "22");
    EXPECT_EQ(picker->Date(), dateOf(2024, 3, 7));
}

TEST(DatePickerModel, TypingIntoAnEmptyPickerStartsFromToday)
{
    auto picker = makePicker();
    picker->SetDate(NullDate);
    type(*picker, "5");
    // The lone "5" is still pending until the selection moves. Day 5 exists in every month, so the
    // check holds on whatever day the test runs.
    picker->MoveSelection(false);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QDateOf(picker->Date()), QDate(today.year(), today.month(), 5));
}

TEST(DatePickerModel, EscapeRestoresTheConfirmedValue)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    ChangeCounter changes(*picker);
    // "20" fills the day and is applied, then Up makes it 21. Escape goes back past both changes
    // to the 15th, the last confirmed value, not just one step.
    type(*picker, "20");
    picker->KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 21));
    picker->KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 15));
    EXPECT_EQ(picker->PartText(1), QStringLiteral("15"));

    // Enter confirms; Escape then has nothing to undo.
    type(*picker, "18");
    picker->KeyDown(Qt::Key_Return, false);
    EXPECT_EQ(picker->ConfirmedDateTime(), dateOf(2024, 7, 18));
    const int before = changes.count;
    picker->KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 18));
    EXPECT_EQ(changes.count, before);

    // Typed text not yet applied is dropped too.
    type(*picker, "2");
    picker->KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(picker->PartText(1), QStringLiteral("18"));
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 18));
}

TEST(DatePickerModel, NKeyEmptiesOnlyWhenAllowedAndEditable)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    // Each ban is tested with the other lifted, so that a broken check cannot hide behind the one
    // that works.
    picker->SetNullInputAllowed(false);
    picker->KeyDown(Qt::Key_N, false);
    EXPECT_FALSE(picker->HasNullDate());
    picker->SetNullInputAllowed(true);
    picker->SetReadOnly(true);
    picker->KeyDown(Qt::Key_N, false);
    EXPECT_FALSE(picker->HasNullDate());
    picker->SetReadOnly(false);
    picker->KeyDown(Qt::Key_N, false);
    EXPECT_TRUE(picker->HasNullDate());
}

TEST(DatePickerModel, ReadOnlyOnConfirmsTheTypedText)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    // One digit is still pending when the picker becomes read-only. It takes no more typing after
    // that, so the switch itself has to apply and confirm the digit.
    type(*picker, "3");
    picker->SetReadOnly(true);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 3));
    EXPECT_EQ(picker->ConfirmedDateTime(), dateOf(2024, 7, 3));
}

TEST(DatePickerModel, SeparatorKeysAndArrowsMoveTheSelection)
{
    auto picker = makePicker();
    struct Step { int key; bool keypad; int selected; };
    // The steps run in sequence, each from the part the one before it left selected, beginning at
    // part 1. The selection wraps at both ends, from 3 to 1 and from 1 to 3. A slash moves it only
    // from the keypad; the one on the main keys leaves part 3 selected.
    const Step steps[] = {
        {Qt::Key_Right, false, 2}, {Qt::Key_Period, false, 3}, {Qt::Key_Comma, false, 1},
        {Qt::Key_Minus, true, 2},  {Qt::Key_Slash, true, 3},   {Qt::Key_Slash, false, 3},
        {Qt::Key_Left, false, 2},  {Qt::Key_Left, false, 1},   {Qt::Key_Left, false, 3},
    };
    for (const Step &s : steps) {
        picker->KeyDown(s.key, s.keypad);
        EXPECT_EQ(picker->SelectedPart(), s.selected) << s.key;
    }
}

// ---------------------------------------------------------------- stepping

TEST(DatePickerModel, SteppingFollowsTheTableWithoutCascade)
{
    struct Case { TDateTime from; TDateTimePart part; bool up; QDateTime expected; };
    // Each part turns within its own range and leaves the larger ones alone: 10:59 goes to 10:00,
    // and December to January of the same year. The exception is the day, which shrinks when the
    // new month or year is too short for it, as from 31 January to 28 February 2023. AM/PM moves
    // the hour by twelve within the day.
    const Case cases[] = {
        {dateOf(2024, 7, 31), dtpDay, true, QDateTime(QDate(2024, 7, 1), QTime(0, 0))},
        {dateOf(2024, 7, 1), dtpDay, false, QDateTime(QDate(2024, 7, 31), QTime(0, 0))},
        {dateOf(2023, 1, 31), dtpMonth, true, QDateTime(QDate(2023, 2, 28), QTime(0, 0))},
        {dateOf(2024, 1, 31), dtpMonth, true, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {dateOf(2024, 12, 15), dtpMonth, true, QDateTime(QDate(2024, 1, 15), QTime(0, 0))},
        {dateOf(2024, 1, 15), dtpMonth, false, QDateTime(QDate(2024, 12, 15), QTime(0, 0))},
        {dateOf(2024, 2, 29), dtpYear, true, QDateTime(QDate(2025, 2, 28), QTime(0, 0))},
        {dateOf(2024, 2, 29), dtpYear, false, QDateTime(QDate(2023, 2, 28), QTime(0, 0))},
        {dateTimeOf(2024, 7, 15, 23, 10), dtpHour, true, QDateTime(QDate(2024, 7, 15), QTime(0, 10))},
        {dateTimeOf(2024, 7, 15, 0, 10), dtpHour, false, QDateTime(QDate(2024, 7, 15), QTime(23, 10))},
        {dateTimeOf(2024, 7, 15, 10, 59), dtpMinute, true, QDateTime(QDate(2024, 7, 15), QTime(10, 0))},
        {dateTimeOf(2024, 7, 15, 10, 0, 0), dtpSecond, false, QDateTime(QDate(2024, 7, 15), QTime(10, 0, 59))},
        {dateTimeOf(2024, 7, 15, 10, 0, 0, 999), dtpMiliSec, true, QDateTime(QDate(2024, 7, 15), QTime(10, 0))},
        {dateTimeOf(2024, 7, 15, 10, 0), dtpAMPM, true, QDateTime(QDate(2024, 7, 15), QTime(22, 0))},
        {dateTimeOf(2024, 7, 15, 22, 0), dtpAMPM, false, QDateTime(QDate(2024, 7, 15), QTime(10, 0))},
    };
    for (const Case &c : cases) {
        auto picker = makePicker();
        // Hidden parts cannot be selected, so the date and time kind, the twelve-hour clock and
        // the display with milliseconds are all needed to reach every part in the table.
        picker->SetKind(dtkDateTime);
        picker->SetTimeFormat(tf12);
        picker->SetTimeDisplay(tdHMSMs);
        picker->SetDateTime(c.from);
        picker->SelectPartKind(c.part);
        picker->KeyDown(c.up ? Qt::Key_Up : Qt::Key_Down, false);
        EXPECT_EQ(shown(*picker), c.expected) << c.part << (c.up ? " up" : " down");
        // A step must leave the same part selected, so that the key can be pressed again.
        EXPECT_EQ(picker->SelectedPart(), picker->TextPartOf(c.part));
    }
}

TEST(DatePickerModel, SteppingWithCascadeCarriesIntoTheOtherParts)
{
    struct Case { TDateTime from; TDateTimePart part; bool up; QDateTime expected; };
    // With cascade a part that overflows carries on: an hour after 23:30 on 31 July is 00:30 on 1
    // August. Month and year steps still shorten the day instead of spilling over, so 31 January
    // gives 29 February and not 2 March.
    const Case cases[] = {
        {dateOf(2024, 7, 31), dtpDay, true, QDateTime(QDate(2024, 8, 1), QTime(0, 0))},
        {dateOf(2024, 1, 1), dtpDay, false, QDateTime(QDate(2023, 12, 31), QTime(0, 0))},
        {dateOf(2024, 1, 31), dtpMonth, true, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {dateOf(2024, 12, 15), dtpMonth, true, QDateTime(QDate(2025, 1, 15), QTime(0, 0))},
        {dateOf(2024, 2, 29), dtpYear, true, QDateTime(QDate(2025, 2, 28), QTime(0, 0))},
        {dateTimeOf(2024, 7, 31, 23, 30), dtpHour, true, QDateTime(QDate(2024, 8, 1), QTime(0, 30))},
        {dateTimeOf(2024, 7, 1, 0, 0), dtpMinute, false, QDateTime(QDate(2024, 6, 30), QTime(23, 59))},
        // Across day 0, where the value's whole part turns negative.
        {dateTimeOf(1899, 12, 30, 0, 0), dtpSecond, false, QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59))},
        {dateTimeOf(1899, 12, 29, 23, 59, 59), dtpSecond, true, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
    };
    for (const Case &c : cases) {
        auto picker = makePicker();
        picker->SetKind(dtkDateTime);
        picker->SetCascade(true);
        picker->SetDateTime(c.from);
        picker->SelectPartKind(c.part);
        picker->StepSelectedPart(c.up);
        EXPECT_EQ(shown(*picker), c.expected) << c.part << (c.up ? " up" : " down");
    }
}

TEST(DatePickerModel, SteppingAnEmptyPickerOnlyFillsItWithToday)
{
    auto picker = makePicker();
    picker->SetDate(NullDate);
    // The first step gives today itself, not tomorrow, and no time of day.
    picker->KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(picker->DateTime(), CurrentDate());
}

TEST(DatePickerModel, SteppingStopsAtTheBounds)
{
    auto picker = makePicker(dateOf(2024, 7, 15));
    // Bounds are whole days, so the 0.7 is cut off.
    picker->SetMaxDate(dateOf(2024, 7, 16) + 0.7);
    picker->SetMinDate(dateOf(2024, 7, 14));
    EXPECT_EQ(picker->MaxDate(), dateOf(2024, 7, 16));
    picker->SetCascade(true);
    picker->StepSelectedPart(true);
    picker->StepSelectedPart(true);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 16));
    picker->SelectPartKind(dtpMonth);
    // A month back from 16 July is 16 June, before the lower bound, so the value lands on 14 July
    // rather than staying where it was.
    picker->StepSelectedPart(false);
    EXPECT_EQ(picker->Date(), dateOf(2024, 7, 14));
}

// ---------------------------------------------------------------- bounds and century

TEST(DatePickerModel, BoundsClampTheValueButNotAnUnclampedOne)
{
    auto picker = makePicker(dateTimeOf(2024, 7, 15, 9, 0));
    // A new bound moves the present value at once, but only its date. 9:00 on 10 July is kept
    // although the bound itself is midnight, so the limit covers that whole day.
    picker->SetMaxDate(dateOf(2024, 7, 10));
    EXPECT_EQ(shown(*picker), QDateTime(QDate(2024, 7, 10), QTime(9, 0)));
    picker->SetMinDate(dateOf(2024, 8, 1));  // not below the upper bound: becomes it
    EXPECT_EQ(picker->MinDate(), dateOf(2024, 7, 10));
    // A bound outside the picker's own range is pulled back to its edge, and a null lower bound,
    // further down, restores the smallest date.
    picker->SetMinDate(dateOf(1000, 1, 1));
    EXPECT_EQ(picker->MinDate(), SmallestPickerDate);
    picker->SetMaxDate(BiggestPickerDate + 0.5);
    EXPECT_EQ(picker->MaxDate(), BiggestPickerDate);
    picker->SetMinDate(NullDate);
    EXPECT_EQ(picker->MinDate(), SmallestPickerDate);

    // The unclamped write keeps 1700 and shows it as 2243, while SetDateTime with the same date
    // ends at the lower bound.
    picker->SetDateTimeUnclamped(dateOf(1700, 1, 1));
    EXPECT_EQ(picker->Date(), dateOf(1700, 1, 1));
    EXPECT_EQ(picker->PartText(3), QStringLiteral("2243"));
    picker->SetDateTime(dateOf(1700, 1, 1));
    EXPECT_EQ(picker->Date(), SmallestPickerDate);
}

TEST(DatePickerModel, CenturyWindowStaysWithinTheBounds)
{
    auto picker = makePicker();
    EXPECT_EQ(picker->EffectiveCenturyFrom(), 1941);
    // Two-digit years may not fall before the lower bound, so the window's start rises from 1941
    // to 1960.
    picker->SetMinDate(dateOf(1960, 1, 1));
    EXPECT_EQ(picker->EffectiveCenturyFrom(), 1960);
    picker->SetMaxDate(dateOf(2000, 1, 1));
    // A window from 1990 would run to 2089, beyond the upper bound of 2000. Its start is therefore
    // moved back to 2000 - 99 = 1901, then raised to the lower bound of 1960.
    picker->SetCenturyFrom(1990);
    EXPECT_EQ(picker->EffectiveCenturyFrom(), 1960);  // max(2000 - 99, 1960)
    picker->SelectPartKind(dtpYear);
    type(*picker, "59");
    picker->ApplyTypedText();
    EXPECT_EQ(QDateOf(picker->Date()).year(), 2000);  // 2059, held by the upper bound
}

// ---------------------------------------------------------------- time parts

TEST(DatePickerModel, TwelveHourTextAndTyping)
{
    // Midnight hours are written as 12 AM, not 00, and 13:05 as 01:05 PM.
    auto picker = makePicker(dateTimeOf(2024, 7, 15, 0, 5));
    picker->SetKind(dtkDateTime);
    picker->SetTimeFormat(tf12);
    picker->SetTimeDisplay(tdHM);
    EXPECT_EQ(picker->DisplayText(true), QStringLiteral("15/07/2567  12:05 AM"));
    picker->SetDateTime(dateTimeOf(2024, 7, 15, 13, 5));
    EXPECT_EQ(picker->DisplayText(true), QStringLiteral("15/07/2567  01:05 PM"));

    picker->SelectPart(4);
    // Typed hours keep the half of the day already shown. In the afternoon 12 is hour 12, and the
    // "3" left over from "13" becomes 15.
    type(*picker, "12");  // 12 in the afternoon is noon
    EXPECT_EQ(shown(*picker).time(), QTime(12, 5));
    type(*picker, "13");  // not an hour of the clock: starts again with "3"
    picker->ApplyTypedText();
    EXPECT_EQ(shown(*picker).time(), QTime(15, 5));
    picker->SelectPart(8);
    // The letter is applied at once and takes twelve hours off 15:05. Other letters are ignored in
    // this part.
    type(*picker, "a");
    EXPECT_EQ(shown(*picker).time(), QTime(3, 5));
    EXPECT_EQ(picker->SelectedPart(), 8);
    type(*picker, "q");
    EXPECT_EQ(shown(*picker).time(), QTime(3, 5));
}

TEST(DatePickerModel, HiddenPartsAreNeverSelected)
{
    auto picker = makePicker();
    // Without a date the selection cannot stay on part 1 and goes to the hour. Time parts keep
    // their numbers when others are hidden, so the hour is still 4 and hidden parts are just
    // skipped.
    picker->SetKind(dtkTime);
    EXPECT_EQ(picker->SelectedPart(), 4);
    EXPECT_TRUE(picker->PartText(1).isEmpty());
    picker->KeyDown(Qt::Key_Left, false);
    EXPECT_EQ(picker->SelectedPart(), 6);  // seconds; AM/PM and milliseconds hidden
    picker->SelectPart(4);
    // Hiding the selected part hands the selection on to the minutes. Only minutes and seconds are
    // left, so two moves to the right come back to 5.
    picker->SetHideDateTimeParts({dtpHour});
    EXPECT_EQ(picker->SelectedPart(), 5);
    picker->KeyDown(Qt::Key_Right, false);
    picker->KeyDown(Qt::Key_Right, false);
    EXPECT_EQ(picker->SelectedPart(), 5);
}

// ---------------------------------------------------------------- the text's geometry

TEST(DatePickerModel, PartUnderTheMouse)
{
    auto picker = makePicker();
    // Widths set by hand keep the edges independent of any font: eight digits of 10 and two
    // separators of 6 make 92.
    PickerTextMetrics m;
    m.digitWidth = 10;
    m.dateSeparatorWidth = 6;
    m.dateWidth = 92;
    // Day, month, year: the edges lie at 3 + 20 and 3 + 20 + 6 + 20.
    struct Case { int x; int part; };
    // A separator belongs to the part after it, so x = 23 is already the month. Points before or
    // beyond the text count for the first or last part.
    for (const Case &c : {Case{0, 1}, Case{22, 1}, Case{23, 2}, Case{48, 2}, Case{49, 3}, Case{200, 3}})
        EXPECT_EQ(picker->PartAt(c.x, m), c.part) << c.x;

    picker->SetDateDisplayOrder(ddoYMD);
    // The year comes first with four digits, so its edge moves to 3 + 40 = 43.
    EXPECT_EQ(picker->PartAt(42, m), 1);
    EXPECT_EQ(picker->PartAt(43, m), 2);

    QFont font(QStringLiteral("Laksaman"));
    font.setPixelSize(20);
    // The font may be replaced on another machine, so only relations between the widths are
    // checked, not pixel values.
    const PickerTextMetrics real = picker->MeasureText(QFontMetrics(font));
    EXPECT_GT(real.digitWidth, 0);
    EXPECT_EQ(real.dateWidth, 8 * real.digitWidth + 2 * real.dateSeparatorWidth);
    EXPECT_EQ(real.textWidth, real.dateWidth);
    picker->SetKind(dtkDateTime);
    const PickerTextMetrics both = picker->MeasureText(QFontMetrics(font));
    EXPECT_EQ(both.timeWidth, 6 * both.digitWidth + 2 * both.timeSeparatorWidth);
    // The gap between date and time, two blanks in the text, is measured as two digit widths.
    EXPECT_EQ(both.textWidth, both.dateWidth + both.timeWidth + 2 * both.digitWidth);
}
