/*
 * Tests a date picker model bound to a database field, without a database: an in-memory link plays
 * one text field of one row and counts its writes. Keys go into the picker, which puts the link in
 * the edit state and marks it modified; the text follows when the change is confirmed by Return,
 * by EditingDone or by the dataset posting. The other way round, ShowRow and SetActive notify the
 * picker, which then shows the field again. Stored texts are eight digits, year first, normally in
 * the Buddhist era, 543 years ahead of the Christian one.
 */
#include "foundation/datepicker/DBDatePickerModel.h"
#include "foundation/datepicker/DateFieldText.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

TDateTime dateOf(int y, int m, int d)
{
    return DateTimeOf(QDate(y, m, d));
}

// One text field of one row, and the dataset's state around it.
class MemoryDateLink : public DateFieldLink
{
public:
    // Tests set these switches directly, and doing so notifies nobody: a picker learns of it at
    // the next notification or when it calls Edit().
    bool active = true;
    bool hasField = true;
    bool canModify = true;
    bool editing = false;
    std::optional<QString> value;
    // Counts clears as well as texts, so a count of 0 means the field was not touched in either
    // way.
    int writes = 0;
    bool failWrites = false;

    bool Active() const override { return active; }
    // A closed dataset has no fields, whatever hasField says.
    bool HasField() const override { return active && hasField; }
    bool CanModify() const override { return canModify; }
    bool FieldIsNull() const override { return !value.has_value(); }
    QString FieldText() const override { return value.value_or(QString()); }
    void SetFieldText(const QString &text) override
    {
        // Throws before value and writes change, so a failed write leaves the stored text as it
        // was.
        if (failWrites)
            throw std::runtime_error("validation");
        value = text;
        ++writes;
    }
    void ClearField() override
    {
        value.reset();
        ++writes;
    }
    bool Edit() override
    {
        // Decides by the present switches, not by what the picker was last told, so a test can
        // withdraw the permission unannounced.
        if (!active || !canModify)
            return false;
        editing = true;
        return true;
    }

    // The dataset moved to a row holding this value.
    void ShowRow(std::optional<QString> stored)
    {
        // The new value and the browsing state must be in place before the notification, because
        // the picker reads the link in answer to it.
        value = std::move(stored);
        editing = false;
        NotifyDataChange();
    }
    void SetActive(bool on)
    {
        // Also called on a link that is already active, just for the two notifications, which make
        // the picker look at canModify again.
        active = on;
        NotifyActiveChanged();
        NotifyDataChange();
    }
    void Post() { UpdateRecord(); }
};

// A picker with a stored value already bound. The picker owns the link; the pointer beside it only
// borrows it and must not be used after SetLink has replaced it.
struct Bound
{
    Bound(std::optional<QString> stored)
    {
        auto owned = std::make_unique<MemoryDateLink>();
        // Taken before the move, which leaves owned empty.
        link = owned.get();
        link->value = std::move(stored);
        // A fixed locale keeps the expected texts independent of the machine's settings.
        picker.SetLocale({QStringLiteral("d/M/yyyy"), QString(), QStringLiteral("/"), QStringLiteral(":")});
        picker.SetLink(std::move(owned));
    }
    DBDatePickerModel picker;
    MemoryDateLink *link = nullptr;
};

void type(DatePickerModel &model, const char *keys)
{
    for (const char *k = keys; *k; ++k)
        model.KeyPress(QLatin1Char(*k));
}

} // namespace

TEST(DBDatePickerModel, UnboundPickerIsEmptyAndReadOnly)
{
    DBDatePickerModel picker;
    EXPECT_TRUE(picker.HasNullDate());
    EXPECT_TRUE(picker.EffectiveReadOnly());
    // ReadOnly is only the setting. EffectiveReadOnly also asks whether there is a field that can
    // take an edit, and without a link there is none.
    EXPECT_FALSE(picker.ReadOnly());
    EXPECT_EQ(picker.DisplayText(false), QStringLiteral("NULL"));
}

TEST(DBDatePickerModel, ShowsTheFieldsDateAndWritesTheEditBack)
{
    Bound b(QStringLiteral("25670715"));
    // 2567 - 543 = 2024, then month 07 and day 15.
    EXPECT_EQ(b.picker.DateTime(), dateOf(2024, 7, 15));
    EXPECT_EQ(b.picker.DisplayText(true), QStringLiteral("15/07/2567"));
    EXPECT_FALSE(b.picker.EffectiveReadOnly());

    int changes = 0;
    QObject::connect(&b.picker, &DatePickerModel::OnChange, [&] { ++changes; });
    // Up raises the day by one, from 15 to 16, and announces a single change.
    b.picker.KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(b.link->editing);
    EXPECT_TRUE(b.link->IsModified());
    EXPECT_EQ(*b.link->value, QStringLiteral("25670715"));  // not before the change is confirmed
    b.picker.KeyDown(Qt::Key_Return, false);
    EXPECT_EQ(*b.link->value, QStringLiteral("25670716"));
    EXPECT_FALSE(b.link->IsModified());

    // A posted dataset takes a pending change too.
    b.picker.KeyDown(Qt::Key_Up, false);
    // The change to the 17th is still pending here; no Return or EditingDone confirms it, so the
    // post has to fetch it.
    b.link->Post();
    EXPECT_EQ(*b.link->value, QStringLiteral("25670717"));
}

TEST(DBDatePickerModel, StoredDatesAreShownOutsideTheBounds)
{
    // Years up to 2450 are read as Christian ones: 1700, before 1 October 1752.
    Bound b(QStringLiteral("17000101"));
    EXPECT_EQ(QDateOf(b.picker.DateTime()), QDate(1700, 1, 1));
    // The shown year is still a Buddhist one: 1700 + 543 = 2243. Part 3 is the year in d/M/yyyy.
    EXPECT_EQ(b.picker.PartText(3), QStringLiteral("2243"));
}

TEST(DBDatePickerModel, NullFieldStaysNullUntilEdited)
{
    Bound b(std::nullopt);
    EXPECT_TRUE(b.picker.HasNullDate());
    EXPECT_EQ(b.picker.DisplayText(false), QStringLiteral("NULL"));
    // Leaving the control, Escape, N: none of them writes.
    b.picker.EditingDone();
    b.picker.KeyDown(Qt::Key_Escape, false);
    b.picker.KeyDown(Qt::Key_N, false);
    b.picker.EditingDone();
    EXPECT_EQ(b.link->writes, 0);
    EXPECT_FALSE(b.link->value.has_value());

    // With the year selected, the four digits replace it. Only the first four stored characters
    // are compared, as the month and day were not typed.
    b.picker.SelectPartKind(dtpYear);
    type(b.picker, "2568");
    b.picker.EditingDone();
    ASSERT_TRUE(b.link->value.has_value());
    EXPECT_EQ(b.link->value->left(4), QStringLiteral("2568"));
}

TEST(DBDatePickerModel, NKeyClearsTheField)
{
    Bound b(QStringLiteral("25670715"));
    b.picker.KeyDown(Qt::Key_N, false);
    b.picker.EditingDone();
    EXPECT_FALSE(b.link->value.has_value());
}

TEST(DBDatePickerModel, EscapeShowsTheStoredDateAgain)
{
    Bound b(QStringLiteral("25670715"));
    // No part was selected first, so the digits go to the day: 15 becomes 20, in the picker only.
    type(b.picker, "20");
    EXPECT_EQ(b.picker.Date(), dateOf(2024, 7, 20));
    b.picker.KeyDown(Qt::Key_Escape, false);
    EXPECT_EQ(b.picker.Date(), dateOf(2024, 7, 15));
    EXPECT_FALSE(b.link->IsModified());
    // Escape reads the field again instead of writing the old text back.
    EXPECT_EQ(b.link->writes, 0);
}

TEST(DBDatePickerModel, UnreadableStoredDateShowsNoDateAndWritesNothing)
{
    // Two ways to be unreadable: 31 April has the right form but does not exist, and the second
    // text has a dot among its eight characters.
    for (const char *stored : {"25670431", "2567.715"}) {
        Bound b(QStringLiteral("25670715"));
        QString reported;
        QObject::connect(&b.picker, &DBDatePickerModel::FieldUnreadable,
                         [&](const QString &message) { reported = message; });
        // The next row's date cannot be read: the previous row's date must not stay.
        EXPECT_NO_THROW(b.link->ShowRow(QString::fromLatin1(stored)));
        EXPECT_TRUE(b.picker.HasNullDate()) << stored;
        EXPECT_FALSE(reported.isEmpty());
        // Each of these steps could pass a value on. With nothing edited they must not, or the
        // empty picker would replace the stored text.
        b.picker.EditingDone();
        b.picker.KeyDown(Qt::Key_Escape, false);
        b.picker.SetReadOnly(true);
        b.link->Post();
        EXPECT_EQ(b.link->writes, 0);
        EXPECT_EQ(*b.link->value, QString::fromLatin1(stored));
    }
}

TEST(DBDatePickerModel, ReadOnlyFieldOrSettingRefusesEdits)
{
    Bound b(QStringLiteral("25670715"));
    b.picker.SetReadOnly(true);
    EXPECT_TRUE(b.picker.EffectiveReadOnly());
    b.picker.KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(b.picker.Date(), dateOf(2024, 7, 15));
    b.picker.SetReadOnly(false);
    EXPECT_FALSE(b.picker.EffectiveReadOnly());

    b.link->canModify = false;
    b.link->SetActive(true);
    EXPECT_TRUE(b.picker.EffectiveReadOnly());

    // A dataset that refuses the edit state shows the stored date again.
    b.link->canModify = true;
    b.link->SetActive(true);
    // No notification this time, so the refusal has to come from Edit() in the middle of the key
    // press.
    b.link->canModify = false;
    b.picker.KeyDown(Qt::Key_Up, false);
    EXPECT_EQ(b.picker.Date(), dateOf(2024, 7, 15));
    EXPECT_FALSE(b.link->IsModified());
}

TEST(DBDatePickerModel, ClosingTheDatasetEmptiesThePicker)
{
    Bound b(QStringLiteral("25670715"));
    b.link->SetActive(false);
    EXPECT_TRUE(b.picker.HasNullDate());
    EXPECT_TRUE(b.picker.EffectiveReadOnly());
    b.link->SetActive(true);
    EXPECT_EQ(b.picker.Date(), dateOf(2024, 7, 15));
    // The link belonged to the picker, so b.link is not used from here on.
    b.picker.SetLink(nullptr);
    EXPECT_TRUE(b.picker.HasNullDate());
    EXPECT_TRUE(b.picker.EffectiveReadOnly());
}

TEST(DBDatePickerModel, FailedWriteAsksForFocusAndPassesTheError)
{
    Bound b(QStringLiteral("25670715"));
    int focus = 0;
    QObject::connect(&b.picker, &DatePickerModel::FocusWanted, [&] { ++focus; });
    b.picker.KeyDown(Qt::Key_Up, false);
    b.link->failWrites = true;
    EXPECT_THROW(b.picker.EditingDone(), std::runtime_error);
    EXPECT_EQ(focus, 1);
    // The change stays pending after the failure, so the second EditingDone can write the 16th
    // without another key press.
    EXPECT_TRUE(b.link->IsModified());
    b.link->failWrites = false;
    b.picker.EditingDone();
    EXPECT_EQ(*b.link->value, QStringLiteral("25670716"));
}

TEST(DBDatePickerModel, RowChangesAreTheProgramsAndFireNoChange)
{
    Bound b(QStringLiteral("25670715"));
    int changes = 0;
    QObject::connect(&b.picker, &DatePickerModel::OnChange, [&] { ++changes; });
    b.link->ShowRow(QStringLiteral("25680101"));
    b.link->ShowRow(std::nullopt);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(b.link->IsModified());
    // The confirmed date follows the row as well; it does not keep the date of the row before.
    EXPECT_EQ(b.picker.ConfirmedDateTime(), NullDate);
}
