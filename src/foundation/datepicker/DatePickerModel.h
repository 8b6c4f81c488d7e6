#pragma once

#include "foundation/datepicker/PickerDateTime.h"

#include <QChar>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

class QFontMetrics;

enum TDateTimeKind { dtkDate, dtkTime, dtkDateTime };
enum TDateDisplayOrder { ddoDMY, ddoMDY, ddoYMD, ddoTryDefault };
enum TTimeFormat { tf12, tf24 };
enum TTimeDisplay { tdHM, tdHMS, tdHMSMs };
enum TDateTimePart { dtpDay, dtpMonth, dtpYear, dtpHour, dtpMinute, dtpSecond, dtpMiliSec, dtpAMPM };

// A set of date-time parts.
class TDateTimeParts
{
public:
    constexpr TDateTimeParts() = default;
    constexpr TDateTimeParts(std::initializer_list<TDateTimePart> parts)
    {
        for (TDateTimePart p : parts)
            m_bits = static_cast<std::uint8_t>(m_bits | bit(p));
    }
    constexpr bool contains(TDateTimePart p) const { return (m_bits & bit(p)) != 0; }
    constexpr void insert(TDateTimePart p) { m_bits = static_cast<std::uint8_t>(m_bits | bit(p)); }
    constexpr void remove(TDateTimePart p) { m_bits = static_cast<std::uint8_t>(m_bits & ~bit(p)); }
    constexpr bool operator==(const TDateTimeParts &) const = default;

private:
    static constexpr std::uint8_t bit(TDateTimePart p) { return static_cast<std::uint8_t>(1u << p); }
    std::uint8_t m_bits = 0;
};

// What the picker takes from the system: the date formats that decide the order of the
// date parts, and the separators.  Tests give their own; the program uses system().
struct PickerLocale
{
    QString shortDateFormat;
    QString longDateFormat;
    QString dateSeparator;
    QString timeSeparator;

    static PickerLocale system();
};

// Pixel sizes of the text, measured with the control's font.
struct PickerTextMetrics
{
    int digitWidth = 0;
    int dateSeparatorWidth = 0;
    int trailingSeparatorWidth = 0;
    int timeSeparatorWidth = 0;
    int amPmWidth = 0;
    int dateWidth = 0;
    int timeWidth = 0;
    int textWidth = 0;
    int textHeight = 0;
};

// The value, the settings and the editing rules of the Buddhist-era date picker, apart
// from any painting, so that a test drives typing, stepping and confirming directly.
//
// The text is eight numbered parts: 1..3 the day, month and year in the display order,
// 4 hour, 5 minute, 6 second, 7 millisecond, 8 the AM/PM marker.  The year is shown in
// the Buddhist era while the value stays an ordinary date-time.
//
// Every change the user makes runs with the user-change depth raised
// (UserChangeScope); such a change calls Change(), which emits OnChange.  Changes made
// by the program are confirmed at once and emit nothing.
class DatePickerModel : public QObject
{
    Q_OBJECT

public:
    explicit DatePickerModel(QObject *parent = nullptr);
    ~DatePickerModel() override;

    // ------------------------------------------------------------------ the value
    // NullDate when empty, otherwise the whole day.
    TDateTime Date() const;
    // A year above 2500 is a Buddhist-era year and becomes a Christian one.  Throws
    // ConvertError when the corrected date does not exist (29 February of a common
    // year); the value then stays.
    void SetDate(TDateTime value);
    TDateTime DateTime() const;
    // No year correction.
    void SetDateTime(TDateTime value);
    TDateTime Time() const;
    void SetTime(TDateTime value);
    // Any value, even one outside MinDate..MaxDate, shown as it is.
    void SetDateTimeUnclamped(TDateTime value);
    bool HasNullDate() const;
    TDateTime ConfirmedDateTime() const { return m_confirmed; }

    // ------------------------------------------------------------------ settings
    TDateTimeKind Kind() const { return m_kind; }
    void SetKind(TDateTimeKind kind);
    TDateDisplayOrder DateDisplayOrder() const { return m_displayOrder; }
    void SetDateDisplayOrder(TDateDisplayOrder order);
    TDateDisplayOrder EffectiveDateDisplayOrder() const { return m_effectiveOrder; }
    TDateTimeParts HideDateTimeParts() const { return m_hideParts; }
    void SetHideDateTimeParts(TDateTimeParts parts);
    TDateTimeParts EffectiveHiddenParts() const { return m_effectiveHidden; }
    bool LeadingZeros() const { return m_leadingZeros; }
    void SetLeadingZeros(bool on);
    bool NullInputAllowed() const { return m_nullInputAllowed; }
    void SetNullInputAllowed(bool on) { m_nullInputAllowed = on; }
    bool Cascade() const { return m_cascade; }
    void SetCascade(bool on) { m_cascade = on; }
    bool AutoAdvance() const { return m_autoAdvance; }
    void SetAutoAdvance(bool on) { m_autoAdvance = on; }
    virtual bool ReadOnly() const { return m_readOnly; }
    // Switching on confirms the text being edited first.
    virtual void SetReadOnly(bool on);
    // Whether the user is kept from editing now (a data-aware picker adds its field's
    // state to its own setting).
    bool EffectiveReadOnly() const { return m_readOnly; }
    TDateTime MinDate() const { return m_minDate; }
    void SetMinDate(TDateTime value);
    TDateTime MaxDate() const { return m_maxDate; }
    void SetMaxDate(TDateTime value);
    std::uint16_t CenturyFrom() const { return m_centuryFrom; }
    void SetCenturyFrom(std::uint16_t year);
    std::uint16_t EffectiveCenturyFrom() const { return m_effectiveCentury; }
    QString TextForNullDate() const { return m_textForNullDate; }
    void SetTextForNullDate(const QString &text);
    QString DateSeparator() const { return m_dateSeparator; }
    void SetDateSeparator(const QString &separator);
    QString TimeSeparator() const { return m_timeSeparator; }
    void SetTimeSeparator(const QString &separator);
    bool UseDefaultSeparators() const { return m_useDefaultSeparators; }
    void SetUseDefaultSeparators(bool on);
    bool TrailingSeparator() const { return m_trailingSeparator; }
    void SetTrailingSeparator(bool on);
    TTimeDisplay TimeDisplay() const { return m_timeDisplay; }
    void SetTimeDisplay(TTimeDisplay display);
    TTimeFormat TimeFormat() const { return m_timeFormat; }
    void SetTimeFormat(TTimeFormat format);
    // The system's formats and separators; ddoTryDefault and the default separators
    // follow them.
    const PickerLocale &Locale() const { return m_locale; }
    void SetLocale(const PickerLocale &locale);

    // Enabled and checked: only then the user can edit the text.
    bool TextEnabled() const { return m_textEnabled; }
    void SetTextEnabled(bool on);

    // ------------------------------------------------------------------ the text
    // 1..8, as numbered above.
    QString PartText(int textPart) const;
    int SelectedPart() const { return m_selectedPart; }
    TDateTimePart PartKind(int textPart) const;
    int TextPartOf(TDateTimePart part) const;
    bool IsPartHidden(int textPart) const;
    bool Typing() const { return m_typing; }
    // The text a focused, enabled picker shows: the visible parts with their separators.
    QString EditText() const;
    // What the control shows: TextForNullDate for an empty picker that is unfocused or
    // disabled, the parts otherwise.
    QString DisplayText(bool focused) const;

    PickerTextMetrics MeasureText(const QFontMetrics &metrics) const;
    // The text part under X, X taken from the text's origin.
    int PartAt(int x, const PickerTextMetrics &metrics) const;

    // ------------------------------------------------------------------ editing
    // Typed text applied, then the value becomes the confirmed one.
    virtual void CommitEdit();
    // Back to the confirmed value.
    virtual void RevertEdit();
    // Bounds, change notification and the part texts.
    void RefreshParts();
    // Called for every change the user makes; emits OnChange.
    virtual void Change();

    // CommitEdit unless a click on a child control is on its way.
    void EditingDone();
    void ApplyTypedText();
    void MoveSelection(bool toLeft);
    void SelectPart(int textPart);
    void SelectPartKind(TDateTimePart part);
    void SelectFirstDatePart();
    void SelectFirstTimePart();
    // The selection moved to the part under X (typed text applied first); a hidden
    // part moves the selection left.
    void SelectPartAt(int x, const PickerTextMetrics &metrics);

    // A key press (Qt::Key); true when the key is consumed.  The caller raises the
    // user-change depth.
    bool KeyDown(int key, bool keypad);
    // A typed character.
    void KeyPress(QChar key);
    // The up and down arrows, the wheel and the up-down buttons.
    void StepSelectedPart(bool up);

    // User changes raise this depth, so that the change notification tells them
    // from the program's.
    class UserChangeScope
    {
    public:
        explicit UserChangeScope(DatePickerModel &model) : m_model(model) { ++m_model.m_userChangeDepth; }
        ~UserChangeScope() { --m_model.m_userChangeDepth; }
        UserChangeScope(const UserChangeScope &) = delete;
        UserChangeScope &operator=(const UserChangeScope &) = delete;

    private:
        DatePickerModel &m_model;
    };
    // A click on a child control (arrow, up-down) must not confirm the text.
    class EditingDoneSuppression
    {
    public:
        explicit EditingDoneSuppression(DatePickerModel &model) : m_model(model) { ++m_model.m_editingDoneSuppression; }
        ~EditingDoneSuppression() { --m_model.m_editingDoneSuppression; }
        EditingDoneSuppression(const EditingDoneSuppression &) = delete;
        EditingDoneSuppression &operator=(const EditingDoneSuppression &) = delete;

    private:
        DatePickerModel &m_model;
    };
    int UserChangeDepth() const { return m_userChangeDepth; }

signals:
    void OnChange();
    void OnEditingDone();
    // The part texts or the selection changed.
    void Repaint();
    // The text's sizes must be measured again.
    void SizesStale();
    // A rule wants the control focused (a failed save puts the focus back).
    void FocusWanted();

protected:
    // A change made here counts as the program's, even inside a user's action.
    class ProgramChangeScope
    {
    public:
        explicit ProgramChangeScope(DatePickerModel &model)
            : m_model(model), m_saved(model.m_userChangeDepth)
        {
            m_model.m_userChangeDepth = 0;
        }
        ~ProgramChangeScope() { m_model.m_userChangeDepth = m_saved; }
        ProgramChangeScope(const ProgramChangeScope &) = delete;
        ProgramChangeScope &operator=(const ProgramChangeScope &) = delete;

    private:
        DatePickerModel &m_model;
        int m_saved;
    };

private:
    void updateEffectiveOrder();
    void updateEffectiveHidden();
    void updateEffectiveCentury();
    // Step 2 and 3 of SetDate for a date whose year is already Christian.
    void setDayKeepingTime(TDateTime day);
    // The per-part setters of typing and stepping.
    void setDateParts(int year, int month, int day);
    void setDay(int day);
    void setMonth(int month);
    void setYear(int year);
    void setTimePart(TDateTimePart part, int value, bool select = true);
    pickerdt::DateParts currentDate() const;
    pickerdt::TimeParts currentTime() const;
    bool typedValueValid(int textPart, int value) const;
    int partLength(int textPart) const;
    int centuryYear(int twoDigits) const;

    TDateTime m_dateTime = NullDate;
    TDateTime m_confirmed = NullDate;
    // The value the part texts were last built from: a user action that leaves the
    // value as it was is no change.
    TDateTime m_shownValue = NullDate;
    TDateTime m_minDate = SmallestPickerDate;
    TDateTime m_maxDate = BiggestPickerDate;

    TDateTimeKind m_kind = dtkDate;
    TDateDisplayOrder m_displayOrder = ddoTryDefault;
    TDateDisplayOrder m_effectiveOrder = ddoDMY;
    TDateTimeParts m_hideParts;
    TDateTimeParts m_effectiveHidden;
    TTimeDisplay m_timeDisplay = tdHMS;
    TTimeFormat m_timeFormat = tf24;
    bool m_leadingZeros = true;
    bool m_nullInputAllowed = true;
    bool m_cascade = false;
    bool m_autoAdvance = false;
    bool m_readOnly = false;
    bool m_trailingSeparator = false;
    bool m_useDefaultSeparators = true;
    bool m_textEnabled = true;
    std::uint16_t m_centuryFrom = 1941;
    std::uint16_t m_effectiveCentury = 1941;
    QString m_textForNullDate = QStringLiteral("NULL");
    QString m_dateSeparator;
    QString m_timeSeparator;
    PickerLocale m_locale;

    bool m_typing = false;
    int m_dayPos = 1;
    int m_monthPos = 2;
    int m_yearPos = 3;
    std::array<QString, 9> m_parts; // 1..8
    int m_selectedPart = 1;
    int m_userChangeDepth = 0;
    int m_editingDoneSuppression = 0;
    bool m_unclamped = false;
    bool m_notifyGuard = false;
};
