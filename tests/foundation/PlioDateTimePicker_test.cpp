/*
 * Drives the date picker, its database variant and its drop-down calendar through real windows,
 * keys, clicks and wheel events. Most tests put a picker beside a line edit, activate the window,
 * send input and then read the date, the selected part or the signals counted. Focus matters
 * throughout: it decides whether a null date shows as zeros, and losing it confirms the entry and
 * writes it to the field. Closing the calendar may finish later in the event loop, so the tests
 * poll before they open it again.
 */
#include "support/TestSupport.h"

#include "foundation/datepicker/DateFieldText.h"
#include "foundation/gui/datepicker/DBPlioDateTimePicker.h"
#include "foundation/gui/datepicker/DTCalendarForm.h"
#include "foundation/gui/datepicker/LCLCalendarWrapper.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "foundation/gui/datepicker/ThaiMonthCalendar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The year is Gregorian: dateOf(2024, 7, 15) is displayed as 15/07/2567. Tests pass a Buddhist
// year here only to see whether the picker corrects it.
TDateTime dateOf(int y, int m, int d)
{
    return DateTimeOf(QDate(y, m, d));
}

// This order makes the day part 1, the month part 2 and the year part 3, which the part numbers in
// the tests rely on. Setting it explicitly keeps the desktop's own settings out of the results.
const PickerLocale ThaiDesktop{QStringLiteral("d/M/yyyy"), QString(), QStringLiteral("/"), QStringLiteral(":")};

// A window holding a picker and a line edit to move the focus to.
template <class Picker>
struct Window
{
    // The picker and the line edit are children of the window, which deletes them with itself, so
    // the two pointers own nothing.
    Window()
    {
        window.resize(260, 80);
        picker = new Picker(&window);
        picker->move(10, 10);
        picker->Model().SetLocale(ThaiDesktop);
        other = new QLineEdit(&window);
        other->move(10, 45);
    }
    // Keys and focus changes work only in an active window, so callers assert the result; it is
    // false when activation takes longer than the wait allows.
    bool showActive(QPoint at = QPoint(100, 100))
    {
        window.move(at);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, testsupport::EventWaitMs);
    }
    QWidget window;
    Picker *picker = nullptr;
    QLineEdit *other = nullptr;
};

// The middle of a text part, in the picker's coordinates.
QPoint partCentre(const TCustomPlioDateTimePicker &picker, int part)
{
    // Parts count from 1. For day/month/year, part 3 starts after four digits and two separators;
    // with digits 8 wide and separators 4 wide that is 40 from the text origin, and half of the
    // four-digit year adds 16, giving 56.
    const PickerTextMetrics &m = picker.TextMetrics();
    int x = picker.TextOrigin().x();
    for (int p = 1; p < part; ++p)
        x += (picker.Model().PartKind(p) == dtpYear ? 4 : 2) * m.digitWidth + m.dateSeparatorWidth;
    const int width = (picker.Model().PartKind(part) == dtpYear ? 4 : 2) * m.digitWidth;
    return {x + width / 2, picker.height() / 2};
}

void wheel(QWidget *widget, QPoint at, int delta)
{
    // The delta goes in as the angle, where Qt counts 120 for one notch of an ordinary wheel; the
    // pixel delta stays empty.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A day cell of the open calendar's grid.
QPoint dayCell(QAbstractItemView *view, int day)
{
    // The same number can appear twice in the grid, so the row decides: 30 is accepted only from
    // row 3 down, and 5 only in rows 1 and 2.
    for (int row = 1; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            // The first and last rows may hold days of the neighbouring months.
            if (index.data().toString() == QString::number(day) && (day < 20 || row > 2) && (day > 10 || row < 3))
                return view->visualRect(index).center();
        }
    }
    // A null point means that the day was not found; the caller checks for it before clicking.
    return {};
}

// Stands in for a table field without a database. An empty optional is a null field, and writes
// counts both setting and clearing, so a test can prove that nothing was written.
class MemoryDateLink : public DateFieldLink
{
public:
    std::optional<QString> value;
    int writes = 0;
    bool Active() const override { return true; }
    bool HasField() const override { return true; }
    bool CanModify() const override { return true; }
    bool FieldIsNull() const override { return !value.has_value(); }
    QString FieldText() const override { return value.value_or(QString()); }
    void SetFieldText(const QString &text) override
    {
        value = text;
        ++writes;
    }
    void ClearField() override
    {
        value.reset();
        ++writes;
    }
    bool Edit() override { return true; }
    // Acts like a move to another row: the value changes without counting as a write. It is set
    // before the notice goes out, so that a picker reading the field in response finds the new
    // row.
    void ShowRow(std::optional<QString> stored)
    {
        value = std::move(stored);
        NotifyDataChange();
    }
};

} // namespace

TEST(PlioDateTimePicker, DefaultsOfAControlMadeAtRunTime)
{
    TPlioDateTimePicker picker;
    EXPECT_EQ(picker.TextForNullDate(), QStringLiteral("NULL"));
    EXPECT_EQ(picker.Kind(), dtkDate);
    EXPECT_EQ(picker.DateMode(), dmComboBox);
    EXPECT_NE(picker.ArrowButton(), nullptr);
    EXPECT_EQ(picker.UpDown(), nullptr);
    EXPECT_FALSE(picker.ShowCheckBox());
    EXPECT_TRUE(picker.Checked());
    EXPECT_EQ(picker.CenturyFrom(), 1941);
    EXPECT_EQ(picker.MinDate(), SmallestPickerDate);
    EXPECT_EQ(picker.MaxDate(), BiggestPickerDate);
    EXPECT_EQ(picker.Date(), CurrentDate());
    EXPECT_EQ(picker.focusPolicy(), Qt::StrongFocus);
    // Auto-sized to its text and button.
    EXPECT_EQ(picker.size(), picker.sizeHint());
    // Eight digits are the two of the day, the two of the month and the four of the year.
    EXPECT_GT(picker.width(), 8 * picker.TextMetrics().digitWidth + 17);
}

TEST(PlioDateTimePicker, ShowsTheBuddhistYearAndCorrectsOnlyDateWrites)
{
    TPlioDateTimePicker picker;
    picker.Model().SetLocale(ThaiDesktop);
    // The display adds 543 to the year: 2015 becomes 2558.
    picker.SetDate(dateOf(2015, 7, 15));
    EXPECT_EQ(picker.DisplayText(), QStringLiteral("15/07/2558"));
    // A year this high is taken as Buddhist and lowered by 543, so 2567 is stored as 2024.
    picker.SetDate(dateOf(2567, 7, 15));
    EXPECT_EQ(picker.Date(), dateOf(2024, 7, 15));
    // 2500 is kept as it is and does not become 1957, so the correction starts somewhere above
    // this year.
    picker.SetDate(dateOf(2500, 7, 15));
    EXPECT_EQ(picker.Date(), dateOf(2500, 7, 15));
    // SetDateTime stores the year as given. A caller holding a Buddhist year must go through
    // SetDate to have it corrected.
    picker.SetDateTime(dateOf(2567, 7, 15));
    EXPECT_EQ(picker.DateTime(), dateOf(2567, 7, 15));
}

TEST(PlioDateTimePicker, NullTextUnfocusedZeroPartsFocused)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(NullDate);
    w.other->setFocus();
    EXPECT_EQ(w.picker->DisplayText(), QStringLiteral("NULL"));
    // This picture is taken before the focus moves, so the later comparison proves that the
    // painted control changed and not just the text it reports.
    const QImage unfocused = w.picker->grab().toImage();
    w.picker->setFocus();
    ASSERT_TRUE(w.picker->hasFocus());
    EXPECT_EQ(w.picker->DisplayText(), QStringLiteral("00/00/0000"));
    EXPECT_NE(w.picker->grab().toImage(), unfocused);

    // The zeros follow the order and the separator of the new locale.
    w.picker->Model().SetLocale({QStringLiteral("yyyy-MM-dd"), QString(), QStringLiteral("-"), QStringLiteral(":")});
    EXPECT_EQ(w.picker->DisplayText(), QStringLiteral("0000-00-00"));
    // A disabled picker cannot be typed in, so it goes back to the null text.
    w.picker->setEnabled(false);
    EXPECT_EQ(w.picker->DisplayText(), QStringLiteral("NULL"));
}

TEST(PlioDateTimePicker, TypingYearsByKeyboard)
{
    struct Case { const char *keys; QDate expected; };
    // Two digits land in the hundred years from CenturyFrom, 1941 to 2040, so 67 gives 1967 and 25
    // gives 2025. A full Buddhist year is lowered by 543, so 2567 gives 2024.
    const Case cases[] = {
        {"67", QDate(1967, 7, 15)},
        {"25", QDate(2025, 7, 15)},
        {"2567", QDate(2024, 7, 15)},
        {"1700", QDate(2000, 7, 15)},  // before 1 October 1752: refused
    };
    for (const Case &c : cases) {
        // A new window for each row keeps the selected part and half-typed digits from reaching
        // the next row.
        Window<TPlioDateTimePicker> w;
        ASSERT_TRUE(w.showActive());
        w.picker->SetDate(dateOf(2000, 7, 15));
        w.picker->setFocus();
        int changes = 0;
        QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnChange, [&] { ++changes; });
        QTest::keyClick(w.picker, Qt::Key_Left);  // from the day back round to the year
        EXPECT_EQ(w.picker->Model().SelectedPart(), 3);
        QTest::keyClicks(w.picker, QString::fromLatin1(c.keys));
        // Two digits could be the start of a four-digit year, so leaving the part is what finishes
        // the number.
        QTest::keyClick(w.picker, Qt::Key_Right);
        EXPECT_EQ(QDateOf(w.picker->Date()), c.expected) << c.keys;
        // A finished year is reported once and not digit by digit; the refused one leaves 2000 in
        // place and reports nothing.
        EXPECT_EQ(changes, c.expected == QDate(2000, 7, 15) ? 0 : 1) << c.keys;
    }
}

TEST(PlioDateTimePicker, ArrowsWheelAndEscape)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(dateOf(2024, 1, 31));
    w.picker->setFocus();

    QTest::keyClick(w.picker, Qt::Key_Up);  // day 31 wraps to 1 of the same month
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 1, 1));
    QTest::keyClick(w.picker, Qt::Key_Down);
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 1, 31));
    // A separator key moves on to the next part, here from the day to the month, so the next Up
    // steps the month.
    QTest::keyClick(w.picker, Qt::Key_Period);
    QTest::keyClick(w.picker, Qt::Key_Up);  // month: 31 January to 29 February
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 2, 29));

    // The wheel over the year steps the year; a negative delta goes down.
    wheel(w.picker, partCentre(*w.picker, 3), 120);
    // The wheel first selects the part under it. One year after 29 February 2024 there is no such
    // day, so the date falls back to 28 February 2025.
    EXPECT_EQ(w.picker->Model().SelectedPart(), 3);
    EXPECT_EQ(w.picker->Date(), dateOf(2025, 2, 28));
    wheel(w.picker, partCentre(*w.picker, 1), -120);
    EXPECT_EQ(w.picker->Date(), dateOf(2025, 2, 27));

    // Escape returns to the last confirmed value, the one given to SetDate, and so undoes the
    // whole run of key and wheel steps, not just the last one.
    QTest::keyClick(w.picker, Qt::Key_Escape);
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 1, 31));

    // Enter confirms; leaving the control confirms too.
    QTest::keyClick(w.picker, Qt::Key_Up);
    // Return makes 1 January the confirmed value, which leaves the following Escape nothing to
    // undo.
    QTest::keyClick(w.picker, Qt::Key_Return);
    QTest::keyClick(w.picker, Qt::Key_Escape);
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 1, 1));
    // The day is still the selected part, so leaving the control turns the typed 9 into 9 January.
    QTest::keyClicks(w.picker, QStringLiteral("9"));
    w.other->setFocus();
    EXPECT_EQ(pickerdt::DayOf(w.picker->Model().ConfirmedDateTime()), dateOf(2024, 1, 9));
}

TEST(PlioDateTimePicker, MouseSelectsThePartUnderIt)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(dateOf(2024, 7, 15));
    // The focus starts elsewhere, so the first click has to take it as well as select a part.
    w.other->setFocus();
    // The year comes first because a fresh picker already has the day selected, and a click there
    // would prove nothing.
    for (int part : {3, 2, 1}) {
        QTest::mouseClick(w.picker, Qt::LeftButton, {}, partCentre(*w.picker, part));
        EXPECT_TRUE(w.picker->hasFocus());
        EXPECT_EQ(w.picker->Model().SelectedPart(), part);
    }
}

TEST(PlioDateTimePicker, OnKeyPressCanEatAKey)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(dateOf(2024, 7, 15));
    w.picker->setFocus();
    // The handler gets the key by reference, and setting it to a null character makes the picker
    // drop it.
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnKeyPress, [](QChar &key) {
        if (key == QLatin1Char('9'))
            key = QChar();
    });
    QTest::keyClicks(w.picker, QStringLiteral("9"));
    // Typing() tells whether a digit was accepted before any date has changed, so the test need
    // not finish the entry.
    EXPECT_FALSE(w.picker->Model().Typing());
    QTest::keyClicks(w.picker, QStringLiteral("2"));
    EXPECT_TRUE(w.picker->Model().Typing());
}

TEST(PlioDateTimePicker, UpDownAndCheckBox)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(dateOf(2024, 7, 15));
    w.picker->SetDateMode(dmUpDown);
    ASSERT_NE(w.picker->UpDown(), nullptr);
    EXPECT_EQ(w.picker->ArrowButton(), nullptr);
    QWidget *upDown = w.picker->UpDown();
    // Two pixels below the top edge hits the upper half, which steps the selected day up; the
    // click near the bottom edge steps it back.
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 2));
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 7, 16));
    EXPECT_TRUE(w.picker->hasFocus());
    QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, upDown->height() - 2));
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 7, 15));

    w.picker->SetShowCheckBox(true);
    ASSERT_NE(w.picker->CheckBox(), nullptr);
    int toggles = 0;
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnCheckBoxChange, [&] { ++toggles; });
    // Space reaches the check box although the focus is on the picker itself.
    QTest::keyClick(w.picker, Qt::Key_Space);
    EXPECT_FALSE(w.picker->Checked());
    EXPECT_FALSE(w.picker->TextEnabled());
    EXPECT_FALSE(upDown->isEnabled());
    EXPECT_EQ(toggles, 1);
    QTest::keyClick(w.picker, Qt::Key_Up);  // the text cannot be edited now
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 7, 15));
    QTest::keyClick(w.picker, Qt::Key_Space);
    EXPECT_TRUE(w.picker->TextEnabled());
    // The text moves right to make room for the box, which is why partCentre starts from
    // TextOrigin and not from a fixed offset.
    EXPECT_GT(w.picker->TextOrigin().x(), w.picker->CheckBox()->geometry().right());

    w.picker->SetKind(dtkTime);
    // Asking for the combo box mode on a time picker leaves the up-down in place, and only dmNone
    // removes both buttons.
    w.picker->SetDateMode(dmComboBox);  // a time picker has no calendar
    EXPECT_NE(w.picker->UpDown(), nullptr);
    w.picker->SetDateMode(dmNone);
    EXPECT_EQ(w.picker->UpDown(), nullptr);
    EXPECT_EQ(w.picker->ArrowButton(), nullptr);
}

TEST(PlioDateTimePicker, DataAwarePickerReadsAndWritesTheField)
{
    Window<TDBPlioDateTimePicker> w;
    auto owned = std::make_unique<MemoryDateLink>();
    // SetLink takes over the object, so this plain pointer is valid only while the picker keeps
    // the link.
    MemoryDateLink *link = owned.get();
    // The field holds year, month and day as digits with a Buddhist year: 25670715 is 15 July
    // 2024.
    link->value = QStringLiteral("25670715");
    w.picker->SetLink(std::move(owned));
    ASSERT_TRUE(w.showActive());
    EXPECT_EQ(w.picker->DateTime(), dateOf(2024, 7, 15));
    EXPECT_EQ(w.picker->DisplayText(), QStringLiteral("15/07/2567"));

    w.picker->setFocus();
    QTest::keyClicks(w.picker, QStringLiteral("20"));
    // Typing alone does not touch the field; the new day is written when the focus leaves.
    EXPECT_EQ(*link->value, QStringLiteral("25670715"));
    w.other->setFocus();
    EXPECT_EQ(*link->value, QStringLiteral("25670720"));

    // A null field stays null until the user enters a date.
    link->ShowRow(std::nullopt);
    // The count is taken after the row is shown, so a later difference can come only from the
    // picker.
    const int writes = link->writes;
    EXPECT_EQ(w.picker->DisplayText(), QStringLiteral("NULL"));
    w.picker->setFocus();
    // Escape and leaving with no date entered must not count as an edit, or visiting an empty
    // field would write to it.
    QTest::keyClick(w.picker, Qt::Key_Escape);
    w.other->setFocus();
    EXPECT_EQ(link->writes, writes);
    EXPECT_FALSE(link->value.has_value());
    w.picker->setFocus();
    QTest::keyClick(w.picker, Qt::Key_Up);  // today
    w.other->setFocus();
    EXPECT_EQ(link->value, DateToStrYYYYMMDD(CurrentDate()));

    // An unreadable stored date shows no date and is left as it is.
    QString reported;
    // Connected only now, so the text reported can come from no row but the next one.
    QObject::connect(w.picker, &TDBPlioDateTimePicker::FieldUnreadable, [&](const QString &m) { reported = m; });
    // 31 April does not exist, so the digits are well formed but name no day.
    link->ShowRow(QStringLiteral("25670431"));
    EXPECT_TRUE(w.picker->HasNullDate());
    EXPECT_FALSE(reported.isEmpty());
    w.picker->setFocus();
    w.other->setFocus();
    EXPECT_EQ(*link->value, QStringLiteral("25670431"));

    // Without a link there is no field to show or to write, so the picker stays empty and
    // read-only.
    TDBPlioDateTimePicker unbound;
    EXPECT_TRUE(unbound.HasNullDate());
    EXPECT_TRUE(unbound.Model().EffectiveReadOnly());
}

// ---------------------------------------------------------------- the drop-down calendar

TEST(PlioDateTimePicker, CalendarOpensBelowThePickerWithTheThaiMonth)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    // A TDateTime counts days, so 0.4375 is 0.4375 * 24 = 10.5 hours.
    w.picker->SetDateTime(dateOf(2024, 7, 15) + 0.4375);  // 10:30
    int dropDowns = 0;
    int closeUps = 0;
    int changes = 0;
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnDropDown, [&] { ++dropDowns; });
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnCloseUp, [&] { ++closeUps; });
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnChange, [&] { ++changes; });

    // The press alone opens the calendar, without waiting for the release.
    QTest::mousePress(w.picker->ArrowButton(), Qt::LeftButton);
    TDTCalendarForm *form = w.picker->CalendarForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dropDowns, 1);
    // The form is placed in screen coordinates with its top left corner at the picker's bottom
    // left.
    EXPECT_EQ(form->geometry().topLeft(), w.picker->mapToGlobal(QPoint(0, w.picker->height())));
    // The cast is unchecked and holds only while the wrapper's control is a ThaiMonthCalendar.
    auto *calendar = static_cast<ThaiMonthCalendar *>(form->Calendar()->Control());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 7, 15));
    EXPECT_EQ(calendar->titleText(), QString::fromUtf8("กรกฎาคม 2567"));

    // A click on a day takes it, keeping the time of day.
    QAbstractItemView *view = calendar->dayView();
    ASSERT_NE(view, nullptr);
    const QPoint cell = dayCell(view, 20);
    ASSERT_FALSE(cell.isNull());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    // The form may go only when the event loop runs again, so this polls for it.
    QTRY_VERIFY(w.picker->CalendarForm() == nullptr);
    EXPECT_EQ(QDateTimeOf(w.picker->DateTime()), QDateTime(QDate(2024, 7, 20), QTime(10, 30)));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(closeUps, 1);
    // After closing, the picker may hold off a new drop for a moment; waiting for this flag keeps
    // a following ToggleCalendar from being ignored.
    QTRY_VERIFY(w.picker->CalendarMayDrop());
}

TEST(PlioDateTimePicker, CalendarKeysAndTheSameDay)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(dateOf(2024, 7, 15));
    int changes = 0;
    int closeUps = 0;
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnChange, [&] { ++changes; });
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnCloseUp, [&] { ++closeUps; });

    // Escape leaves the picker unchanged but still closes up.
    w.picker->ToggleCalendar();
    ASSERT_NE(w.picker->CalendarForm(), nullptr);
    // The open calendar has the keyboard focus, so keys go to the focus widget and not to the
    // picker. Right moves to another day first, which gives Escape something to throw away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w.picker->CalendarForm(), nullptr);
    EXPECT_EQ(w.picker->Date(), dateOf(2024, 7, 15));
    EXPECT_EQ(closeUps, 1);
    QTRY_VERIFY(w.picker->CalendarMayDrop());

    // Enter on the day already shown changes nothing.
    w.picker->ToggleCalendar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(changes, 0);
    QTRY_VERIFY(w.picker->CalendarMayDrop());

    // Space takes the day; an empty picker gets it at midnight.
    w.picker->SetDate(NullDate);
    w.picker->ToggleCalendar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // An empty picker opens the calendar on today and Down moves one week, hence 7 days; no
    // fraction is added, so the time is midnight.
    EXPECT_EQ(w.picker->DateTime(), CurrentDate() + 7);
    // The total is 1 because setting the null date from code was not reported as a change.
    EXPECT_EQ(changes, 1);
    QTRY_VERIFY(w.picker->CalendarMayDrop());

    // A read-only picker drops nothing.
    w.picker->SetReadOnly(true);
    w.picker->ToggleCalendar();
    EXPECT_EQ(w.picker->CalendarForm(), nullptr);
}

TEST(PlioDateTimePicker, CalendarStaysInsideTheScreensWorkArea)
{
    Window<TPlioDateTimePicker> w;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's corner at the bottom right of the screen.
    ASSERT_TRUE(w.showActive(QPoint(area.right() - 100, area.bottom() - 60)));
    w.picker->ToggleCalendar();
    TDTCalendarForm *form = w.picker->CalendarForm();
    ASSERT_NE(form, nullptr);
    // QRect's right() and bottom() name the last pixel inside, so bottom() + 1 is the first row
    // below the calendar, where the picker begins.
    const QRect placed = form->geometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
    // No room below: it opens above the picker.
    EXPECT_EQ(placed.bottom() + 1, w.picker->mapToGlobal(QPoint(0, 0)).y());
    // The calendar is shifted left just far enough to end at the edge of the work area.
    EXPECT_EQ(placed.right(), area.right());
}

TEST(PlioDateTimePicker, CalendarClosesWhenItsWindowHides)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    int closeUps = 0;
    QObject::connect(w.picker, &TCustomPlioDateTimePicker::OnCloseUp, [&] { ++closeUps; });
    w.picker->ToggleCalendar();
    // QPointer turns null when the form is deleted, so the test can go on asking about it after
    // the picker has let go of it.
    QPointer<TDTCalendarForm> form = w.picker->CalendarForm();
    ASSERT_TRUE(form);
    w.window.hide();
    EXPECT_EQ(w.picker->CalendarForm(), nullptr);
    // The form may be deleted or just hidden at this point; both are accepted, and deletion is
    // awaited next.
    EXPECT_FALSE(form && form->isVisible());
    QTRY_VERIFY(form.isNull());
    // Hiding the window is not reported as a close-up, and a new drop is allowed at once, without
    // a wait.
    EXPECT_EQ(closeUps, 0);
    EXPECT_TRUE(w.picker->CalendarMayDrop());
}

TEST(PlioDateTimePicker, ArrowPressWhileOpenOnlyCloses)
{
    Window<TPlioDateTimePicker> w;
    ASSERT_TRUE(w.showActive());
    // The position is mapped to the window because the clicks go to its native handle. That way Qt
    // routes them to an open popup first, as it does with a real mouse.
    const QPoint arrow = w.picker->ArrowButton()->mapTo(&w.window, QPoint(5, 5));
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, arrow);
    ASSERT_NE(w.picker->CalendarForm(), nullptr);
    // The press closes the popup and does not open another one.
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(w.picker->CalendarForm(), nullptr);
    QTRY_VERIFY(w.picker->CalendarMayDrop());
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, arrow);
    EXPECT_NE(w.picker->CalendarForm(), nullptr);
}

TEST(PlioDateTimePicker, ArrowGlyphs)
{
    const QImage glyph = TCustomPlioDateTimePicker::DrawArrowGlyph(asClassicLarger);
    EXPECT_EQ(glyph.size(), QSize(9, 6));
    // The middle of the glyph is painted in the arrow colour, while its bottom left corner stays
    // transparent.
    EXPECT_EQ(QColor(glyph.pixel(4, 3)), QColor(0x5A, 0x66, 0x8D));
    EXPECT_EQ(qAlpha(glyph.pixel(0, 5)), 0);
    EXPECT_NE(TCustomPlioDateTimePicker::DrawArrowGlyph(asModernSmaller), glyph);
}

// Pictures to look at: PAYMORA_GRAB_DIR=/some/folder ctest -R PlioDateTimePicker
TEST(PlioDateTimePicker, GrabsThePickerAndItsCalendar)
{
    Window<TPlioDateTimePicker> w;
    // If the font is not installed Qt substitutes another; the checks below do not depend on which
    // one is used.
    QFont font(QStringLiteral("Laksaman"));
    font.setPointSize(14);
    w.window.setFont(font);
    ASSERT_TRUE(w.showActive());
    w.picker->SetDate(dateOf(2024, 7, 15));
    w.picker->setFocus();
    // Moves the selection to the month, so that the picture shows a selected part other than the
    // first.
    QTest::keyClick(w.picker, Qt::Key_Right);
    const QImage picker = w.picker->grab().toImage();
    w.picker->ToggleCalendar();
    TDTCalendarForm *form = w.picker->CalendarForm();
    ASSERT_NE(form, nullptr);
    const QImage calendar = form->grab().toImage();
    EXPECT_FALSE(picker.isNull());
    EXPECT_GT(calendar.width(), 150);
    // Without the variable nothing is written, and only the checks above count.
    const QString folder = qEnvironmentVariable("PAYMORA_GRAB_DIR");
    if (!folder.isEmpty()) {
        picker.save(folder + QStringLiteral("/picker.png"));
        calendar.save(folder + QStringLiteral("/calendar.png"));
        // Declared after the window and so destroyed before it, which takes it off the parent's
        // list and avoids a second delete.
        TPlioDateTimePicker empty(&w.window);
        empty.SetDate(NullDate);
        empty.show();
        empty.grab().save(folder + QStringLiteral("/null.png"));
    }
}
