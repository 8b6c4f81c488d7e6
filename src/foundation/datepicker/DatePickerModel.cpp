#include "foundation/datepicker/DatePickerModel.h"

#include <QFontMetrics>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>

using namespace pickerdt;

namespace {

// Years from 2450 on are shown as they are: the office's records hold no Christian
// year that late, so such a value already carries a Buddhist-era year.
constexpr int ShownAsIsFrom = 2450;
// A written or typed year above this is a Buddhist-era year.
constexpr int BuddhistYearsAbove = 2500;
constexpr int BuddhistOffset = 543;

int christianYear(int year)
{
    return year > BuddhistYearsAbove ? year - BuddhistOffset : year;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The text between the first field of a format and the next one ("/" of "d/M/yy").
QString separatorOf(const QString &format, const QString &fallback)
{
    qsizetype i = 0;
    while (i < format.size() && !format.at(i).isLetter())
        ++i;
    while (i < format.size() && format.at(i).isLetter())
        ++i;
    QString separator;
    while (i < format.size() && !format.at(i).isLetter() && format.at(i) != QLatin1Char('\''))
        separator += format.at(i++);
    return separator.isEmpty() ? fallback : separator;
}

// The first of D, M and Y in a date format decides the order of the parts.
bool orderOf(const QString &format, TDateDisplayOrder &order)
{
    for (QChar c : format) {
        switch (c.toUpper().unicode()) {
        case 'D':
            order = ddoDMY;
            return true;
        case 'M':
            order = ddoMDY;
            return true;
        case 'Y':
            order = ddoYMD;
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

PickerLocale PickerLocale::system()
{
    const QLocale locale = QLocale::system();
    PickerLocale result;
    result.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    result.longDateFormat = locale.dateFormat(QLocale::LongFormat);
    result.dateSeparator = separatorOf(result.shortDateFormat, QStringLiteral("/"));
    result.timeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    return result;
}

DatePickerModel::DatePickerModel(QObject *parent)
    : QObject(parent), m_locale(PickerLocale::system())
{
    m_dateSeparator = m_locale.dateSeparator;
    m_timeSeparator = m_locale.timeSeparator;
    m_dateTime = Now();
    m_confirmed = m_dateTime;
    m_shownValue = m_dateTime;
    updateEffectiveCentury();
    updateEffectiveOrder();
    updateEffectiveHidden();
    m_selectedPart = 1;
    RefreshParts();
}

DatePickerModel::~DatePickerModel() = default;

// ---------------------------------------------------------------------- the value

TDateTime DatePickerModel::Date() const
{
    return HasNullDate() ? NullDate : DayOf(m_dateTime);
}

void DatePickerModel::SetDate(TDateTime value)
{
    if (IsNullDateTime(value)) {
        SetDateTime(NullDate);
        return;
    }
    DateParts p = DecodeDate(value);
    p.year = christianYear(p.year);
    setDayKeepingTime(EncodeDate(p.year, p.month, p.day));
}

void DatePickerModel::setDayKeepingTime(TDateTime day)
{
    if (HasNullDate())
        SetDateTime(day);
    else
        SetDateTime(Compose(day, TimeOf(m_dateTime)));
}

TDateTime DatePickerModel::DateTime() const
{
    return HasNullDate() ? NullDate : m_dateTime;
}

void DatePickerModel::SetDateTime(TDateTime value)
{
    if (!SameDateTimeValue(value, m_dateTime))
        m_dateTime = IsNullDateTime(value) ? NullDate : value;
    RefreshParts();
}

TDateTime DatePickerModel::Time() const
{
    return HasNullDate() ? NullDate : TimeOf(m_dateTime);
}

void DatePickerModel::SetTime(TDateTime value)
{
    if (IsNullDateTime(value)) {
        SetDateTime(NullDate);
        return;
    }
    TDateTime day;
    if (HasNullDate())
        day = std::max(m_minDate, std::min(CurrentDate(), m_maxDate));
    else
        day = DayOf(m_dateTime);
    SetDateTime(Compose(day, TimeOf(value)));
}

void DatePickerModel::SetDateTimeUnclamped(TDateTime value)
{
    m_unclamped = true;
    const auto restore = qScopeGuard([this] { m_unclamped = false; });
    SetDateTime(value);
}

bool DatePickerModel::HasNullDate() const
{
    return IsNullDateTime(m_dateTime);
}

// ---------------------------------------------------------------------- settings

void DatePickerModel::SetKind(TDateTimeKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    updateEffectiveHidden();
}

void DatePickerModel::SetDateDisplayOrder(TDateDisplayOrder order)
{
    if (order == m_displayOrder)
        return;
    m_displayOrder = order;
    const TDateDisplayOrder before = m_effectiveOrder;
    updateEffectiveOrder();
    if (m_effectiveOrder != before)
        RefreshParts();
}

void DatePickerModel::SetHideDateTimeParts(TDateTimeParts parts)
{
    if (parts == m_hideParts)
        return;
    m_hideParts = parts;
    updateEffectiveHidden();
}

void DatePickerModel::SetLeadingZeros(bool on)
{
    if (on == m_leadingZeros)
        return;
    m_leadingZeros = on;
    RefreshParts();
}

void DatePickerModel::SetReadOnly(bool on)
{
    if (on == m_readOnly)
        return;
    if (on)
        CommitEdit();
    m_readOnly = on;
}

void DatePickerModel::SetMinDate(TDateTime value)
{
    if (IsNullDateTime(value))
        return;
    if (value < SmallestPickerDate)
        value = SmallestPickerDate;
    else if (value < m_maxDate)
        value = DayOf(value);
    else
        value = m_maxDate;
    if (value == m_minDate)
        return;
    m_minDate = value;
    if (!HasNullDate() && DayOf(m_dateTime) < m_minDate)
        SetDateTime(Compose(m_minDate, TimeOf(m_dateTime)));
    updateEffectiveCentury();
}

void DatePickerModel::SetMaxDate(TDateTime value)
{
    if (IsNullDateTime(value))
        return;
    if (value > BiggestPickerDate)
        value = BiggestPickerDate;
    else if (value <= m_minDate)
        value = m_minDate;
    else
        value = DayOf(value);
    if (value == m_maxDate)
        return;
    m_maxDate = value;
    if (!HasNullDate() && DayOf(m_dateTime) > m_maxDate)
        SetDateTime(Compose(m_maxDate, TimeOf(m_dateTime)));
    updateEffectiveCentury();
}

void DatePickerModel::SetCenturyFrom(std::uint16_t year)
{
    if (year == m_centuryFrom)
        return;
    m_centuryFrom = year;
    updateEffectiveCentury();
}

void DatePickerModel::SetTextForNullDate(const QString &text)
{
    if (text == m_textForNullDate)
        return;
    m_textForNullDate = text;
    if (HasNullDate())
        emit Repaint();
}

void DatePickerModel::SetDateSeparator(const QString &separator)
{
    m_useDefaultSeparators = false;
    if (separator == m_dateSeparator)
        return;
    m_dateSeparator = separator;
    emit SizesStale();
    emit Repaint();
}

void DatePickerModel::SetTimeSeparator(const QString &separator)
{
    m_useDefaultSeparators = false;
    if (separator == m_timeSeparator)
        return;
    m_timeSeparator = separator;
    emit SizesStale();
    emit Repaint();
}

void DatePickerModel::SetUseDefaultSeparators(bool on)
{
    if (on == m_useDefaultSeparators)
        return;
    if (on) {
        SetDateSeparator(m_locale.dateSeparator);
        SetTimeSeparator(m_locale.timeSeparator);
    }
    m_useDefaultSeparators = on;
}

void DatePickerModel::SetTrailingSeparator(bool on)
{
    if (on == m_trailingSeparator)
        return;
    m_trailingSeparator = on;
    emit SizesStale();
    ApplyTypedText();
    emit Repaint();
}

void DatePickerModel::SetTimeDisplay(TTimeDisplay display)
{
    if (display == m_timeDisplay)
        return;
    m_timeDisplay = display;
    updateEffectiveHidden();
}

void DatePickerModel::SetTimeFormat(TTimeFormat format)
{
    if (format == m_timeFormat)
        return;
    m_timeFormat = format;
    updateEffectiveHidden();
}

void DatePickerModel::SetLocale(const PickerLocale &locale)
{
    m_locale = locale;
    if (m_useDefaultSeparators) {
        m_dateSeparator = locale.dateSeparator;
        m_timeSeparator = locale.timeSeparator;
        emit SizesStale();
    }
    const TDateDisplayOrder before = m_effectiveOrder;
    updateEffectiveOrder();
    if (m_effectiveOrder != before)
        RefreshParts();
    emit Repaint();
}

void DatePickerModel::SetTextEnabled(bool on)
{
    if (on == m_textEnabled)
        return;
    m_textEnabled = on;
    emit Repaint();
}

void DatePickerModel::updateEffectiveOrder()
{
    TDateDisplayOrder order = m_displayOrder;
    if (order == ddoTryDefault && !orderOf(m_locale.shortDateFormat, order)
        && !orderOf(m_locale.longDateFormat, order))
        order = ddoYMD;
    m_effectiveOrder = order;
    switch (order) {
    case ddoMDY:
        m_monthPos = 1;
        m_dayPos = 2;
        m_yearPos = 3;
        break;
    case ddoYMD:
        m_yearPos = 1;
        m_monthPos = 2;
        m_dayPos = 3;
        break;
    default:
        m_dayPos = 1;
        m_monthPos = 2;
        m_yearPos = 3;
        break;
    }
}

void DatePickerModel::updateEffectiveHidden()
{
    TDateTimeParts hidden = m_hideParts;
    if (m_kind == dtkDate) {
        for (TDateTimePart p : {dtpHour, dtpMinute, dtpSecond, dtpMiliSec, dtpAMPM})
            hidden.insert(p);
    } else {
        if (m_timeFormat == tf24)
            hidden.insert(dtpAMPM);
        if (m_kind == dtkTime) {
            hidden.insert(dtpDay);
            hidden.insert(dtpMonth);
            hidden.insert(dtpYear);
        }
        if (m_timeDisplay == tdHM) {
            hidden.insert(dtpSecond);
            hidden.insert(dtpMiliSec);
        } else if (m_timeDisplay == tdHMS) {
            hidden.insert(dtpMiliSec);
        }
    }
    if (hidden.contains(dtpHour))
        hidden.insert(dtpAMPM);
    if (hidden == m_effectiveHidden)
        return;
    m_effectiveHidden = hidden;
    if (IsPartHidden(m_selectedPart))
        MoveSelection(false);
    emit SizesStale();
    RefreshParts();
}

void DatePickerModel::updateEffectiveCentury()
{
    const int yearMin = DecodeDate(m_minDate).year;
    const int yearOfMax = DecodeDate(m_maxDate).year;
    const int yearMax = yearOfMax < 100 ? 0 : yearOfMax - 99;
    int start = m_centuryFrom;
    if (start < yearMin)
        start = yearMin;
    else if (yearMax < start)
        start = std::max(yearMax, yearMin);
    m_effectiveCentury = static_cast<std::uint16_t>(start);
}

// ---------------------------------------------------------------------- the text

TDateTimePart DatePickerModel::PartKind(int textPart) const
{
    if (textPart == m_dayPos)
        return dtpDay;
    if (textPart == m_monthPos)
        return dtpMonth;
    if (textPart == m_yearPos)
        return dtpYear;
    return static_cast<TDateTimePart>(std::clamp(textPart, 4, 8) - 4 + dtpHour);
}

int DatePickerModel::TextPartOf(TDateTimePart part) const
{
    switch (part) {
    case dtpDay:
        return m_dayPos;
    case dtpMonth:
        return m_monthPos;
    case dtpYear:
        return m_yearPos;
    default:
        return part - dtpHour + 4;
    }
}

bool DatePickerModel::IsPartHidden(int textPart) const
{
    return textPart < 1 || textPart > 8 || m_effectiveHidden.contains(PartKind(textPart));
}

QString DatePickerModel::PartText(int textPart) const
{
    return textPart >= 1 && textPart <= 8 ? m_parts[textPart] : QString();
}

int DatePickerModel::partLength(int textPart) const
{
    switch (PartKind(textPart)) {
    case dtpYear:
        return 4;
    case dtpMiliSec:
        return 3;
    default:
        return 2;
    }
}

QString DatePickerModel::EditText() const
{
    int lastDate = 0;
    for (int p = 1; p <= 3; ++p)
        if (!IsPartHidden(p))
            lastDate = p;
    int lastTime = 0;
    for (int p = 4; p <= 7; ++p)
        if (!IsPartHidden(p))
            lastTime = p;
    const bool hasTime = lastTime > 0 || !IsPartHidden(8);
    QString text;
    for (int p = 1; p <= 8; ++p) {
        if (IsPartHidden(p))
            continue;
        if (p == 8 && lastTime > 0)
            text += QLatin1Char(' ');
        text += m_parts[p];
        if (p <= 3) {
            if (p < lastDate) {
                text += m_dateSeparator;
            } else {
                if (m_trailingSeparator)
                    text += m_dateSeparator;
                if (hasTime)
                    text += QStringLiteral("  ");
            }
        } else if (p < lastTime) {
            text += m_timeSeparator;
        }
    }
    return text;
}

QString DatePickerModel::DisplayText(bool focused) const
{
    if (HasNullDate() && !m_textForNullDate.isEmpty() && (!m_textEnabled || !focused))
        return m_textForNullDate;
    return EditText();
}

PickerTextMetrics DatePickerModel::MeasureText(const QFontMetrics &fm) const
{
    PickerTextMetrics m;
    for (char c = '0'; c <= '9'; ++c)
        m.digitWidth = std::max(m.digitWidth, fm.horizontalAdvance(QLatin1Char(c)));
    m.dateSeparatorWidth = fm.horizontalAdvance(m_dateSeparator);
    QString trailing = m_dateSeparator;
    while (!trailing.isEmpty() && trailing.back().isSpace())
        trailing.chop(1);
    m.trailingSeparatorWidth = fm.horizontalAdvance(trailing);
    m.timeSeparatorWidth = fm.horizontalAdvance(m_timeSeparator);
    m.amPmWidth = std::max(fm.horizontalAdvance(QStringLiteral("PM")), fm.horizontalAdvance(QStringLiteral("AM")));

    int dateParts = 0;
    if (m_kind != dtkTime) {
        for (int p = 1; p <= 3; ++p) {
            if (IsPartHidden(p))
                continue;
            ++dateParts;
            m.dateWidth += (p == m_yearPos ? 4 : 2) * m.digitWidth;
        }
        if (dateParts > 0 && m_trailingSeparator)
            m.dateWidth += m.trailingSeparatorWidth;
        if (dateParts > 1)
            m.dateWidth += (dateParts - 1) * m.dateSeparatorWidth;
    }
    int timeParts = 0;
    if (m_kind != dtkDate) {
        for (int p = 4; p <= 7; ++p) {
            if (IsPartHidden(p))
                continue;
            ++timeParts;
            m.timeWidth += (p == 7 ? 3 : 2) * m.digitWidth;
        }
        if (timeParts > 1)
            m.timeWidth += (timeParts - 1) * m.timeSeparatorWidth;
        if (!IsPartHidden(8))
            m.timeWidth += m.digitWidth + m.amPmWidth;
    }
    m.textWidth = m.dateWidth + m.timeWidth;
    if (m.dateWidth > 0 && m.timeWidth > 0)
        m.textWidth += 2 * m.digitWidth;

    QString sample = QStringLiteral("0123456789");
    if (dateParts > 1)
        sample += m_dateSeparator;
    if (timeParts > 1)
        sample += m_timeSeparator;
    if (!IsPartHidden(8))
        sample += QStringLiteral("APM");
    m.textHeight = std::max(fm.height(), fm.boundingRect(sample).height());
    return m;
}

int DatePickerModel::PartAt(int x, const PickerTextMetrics &m) const
{
    const bool hasTime = m.timeWidth > 0;
    const bool hasDate = m.dateWidth > 0;
    if (hasTime && (!hasDate || x >= m.dateWidth + m.digitWidth)) {
        if (hasDate)
            x -= m.dateWidth + 2 * m.digitWidth;
        if (!IsPartHidden(8) && x >= m.timeWidth - m.amPmWidth - m.digitWidth / 2)
            return 8;
        int edge = m.timeSeparatorWidth / 2;
        for (int p = 4; p <= 6; ++p) {
            if (IsPartHidden(p))
                continue;
            if (x < edge + 2 * m.digitWidth)
                return p;
            edge += 2 * m.digitWidth + m.timeSeparatorWidth;
        }
        return 7;
    }
    int edge = m.dateSeparatorWidth / 2;
    for (int p = 1; p <= 2; ++p) {
        if (IsPartHidden(p))
            continue;
        edge += (p == m_yearPos ? 4 : 2) * m.digitWidth;
        if (x < edge)
            return p;
        edge += m.dateSeparatorWidth;
    }
    return 3;
}

// ---------------------------------------------------------------------- editing

void DatePickerModel::CommitEdit()
{
    ApplyTypedText();
    m_confirmed = m_dateTime;
}

void DatePickerModel::RevertEdit()
{
    m_dateTime = m_confirmed;
    RefreshParts();
}

void DatePickerModel::Change()
{
    emit OnChange();
}

void DatePickerModel::RefreshParts()
{
    m_typing = false;
    if (!HasNullDate() && !m_unclamped) {
        if (DayOf(m_dateTime) > m_maxDate)
            m_dateTime = Compose(m_maxDate, TimeOf(m_dateTime));
        if (m_dateTime < m_minDate)
            m_dateTime = Compose(m_minDate, TimeOf(m_dateTime));
    }

    if (!m_notifyGuard) {
        m_notifyGuard = true;
        const auto release = qScopeGuard([this] { m_notifyGuard = false; });
        if (m_userChangeDepth <= 0) {
            m_confirmed = m_dateTime;
        } else if (!SameDateTimeValue(m_dateTime, m_shownValue)) {
            // A user action that leaves the value as it was (Escape with nothing typed,
            // a refused digit, N on an empty picker) changes nothing; a data-aware
            // picker must not write its field back for it.
            try {
                Change();
            } catch (...) {
                RevertEdit();
                throw;
            }
        }
    }

    for (QString &part : m_parts)
        part.clear();
    if (HasNullDate()) {
        m_parts[m_yearPos] = QStringLiteral("0000");
        m_parts[m_monthPos] = QStringLiteral("00");
        m_parts[m_dayPos] = QStringLiteral("00");
        m_parts[4] = m_parts[5] = m_parts[6] = QStringLiteral("99");
        m_parts[7] = QStringLiteral("999");
        m_parts[8] = QStringLiteral("XX");
    } else {
        const DateParts d = DecodeDate(m_dateTime);
        const int shownYear = d.year < ShownAsIsFrom ? d.year + BuddhistOffset : d.year;
        if (m_leadingZeros) {
            m_parts[m_yearPos] = (QStringLiteral("000") + QString::number(shownYear)).right(4);
            m_parts[m_monthPos] = twoDigits(d.month);
            m_parts[m_dayPos] = twoDigits(d.day);
        } else {
            m_parts[m_yearPos] = QString::number(shownYear);
            m_parts[m_monthPos] = QString::number(d.month);
            m_parts[m_dayPos] = QString::number(d.day);
        }
        const TimeParts t = DecodeTime(m_dateTime);
        int hour = t.hour;
        if (!IsPartHidden(8)) {
            if (hour > 11) {
                m_parts[8] = QStringLiteral("PM");
                if (hour > 12)
                    hour -= 12;
            } else {
                m_parts[8] = QStringLiteral("AM");
                if (hour == 0)
                    hour = 12;
            }
        }
        m_parts[4] = m_leadingZeros ? twoDigits(hour) : QString::number(hour);
        m_parts[5] = twoDigits(t.minute);
        m_parts[6] = twoDigits(t.second);
        m_parts[7] = QStringLiteral("%1").arg(t.msec, 3, 10, QLatin1Char('0'));
    }
    for (int p = 1; p <= 8; ++p)
        if (IsPartHidden(p))
            m_parts[p].clear();
    m_shownValue = m_dateTime;
    emit Repaint();
}

void DatePickerModel::EditingDone()
{
    if (m_editingDoneSuppression <= 0)
        CommitEdit();
    emit OnEditingDone();
}

void DatePickerModel::MoveSelection(bool toLeft)
{
    ApplyTypedText();
    int p = m_selectedPart;
    for (int i = 0; i < 7; ++i) {
        if (toLeft)
            p = p == 1 ? 8 : p - 1;
        else
            p = p == 8 ? 1 : p + 1;
        if (!IsPartHidden(p)) {
            m_selectedPart = p;
            break;
        }
    }
    emit Repaint();
}

void DatePickerModel::SelectPart(int textPart)
{
    if (IsPartHidden(textPart) || textPart == m_selectedPart)
        return;
    m_selectedPart = textPart;
    emit Repaint();
}

void DatePickerModel::SelectPartKind(TDateTimePart part)
{
    SelectPart(TextPartOf(part));
}

void DatePickerModel::SelectFirstDatePart()
{
    if (m_selectedPart > 3 || IsPartHidden(m_selectedPart)) {
        m_selectedPart = 1;
        if (IsPartHidden(1))
            MoveSelection(false);
    }
    emit Repaint();
}

void DatePickerModel::SelectFirstTimePart()
{
    if (m_selectedPart < 4 || IsPartHidden(m_selectedPart)) {
        m_selectedPart = 4;
        if (IsPartHidden(4))
            MoveSelection(false);
    }
    emit Repaint();
}

void DatePickerModel::SelectPartAt(int x, const PickerTextMetrics &metrics)
{
    ApplyTypedText();
    m_selectedPart = PartAt(x, metrics);
    if (IsPartHidden(m_selectedPart))
        MoveSelection(true);
    emit Repaint();
}

DateParts DatePickerModel::currentDate() const
{
    return DecodeDate(HasNullDate() ? CurrentDate() : m_dateTime);
}

TimeParts DatePickerModel::currentTime() const
{
    return DecodeTime(HasNullDate() ? Now() : m_dateTime);
}

int DatePickerModel::centuryYear(int twoDigits) const
{
    const int start = m_effectiveCentury;
    const int century = start / 100 * 100;
    return twoDigits < start % 100 ? twoDigits + century + 100 : twoDigits + century;
}

void DatePickerModel::setDateParts(int year, int month, int day)
{
    // The era is settled before the date is checked: 29 February 2567 is 29 February
    // 2024 and exists, while 29 February 2568 would be a date of 2025 that does not.
    year = christianYear(year);
    TDateTime value = 0;
    if (TryEncodeDate(year, month, day, value))
        setDayKeepingTime(value);
    else
        RefreshParts();
}

void DatePickerModel::setDay(int day)
{
    SelectPartKind(dtpDay);
    const DateParts d = currentDate();
    setDateParts(d.year, d.month, day);
}

void DatePickerModel::setMonth(int month)
{
    SelectPartKind(dtpMonth);
    const DateParts d = currentDate();
    setDateParts(d.year, month, std::min(d.day, DaysOfMonth(month, d.year)));
}

void DatePickerModel::setYear(int year)
{
    SelectPartKind(dtpYear);
    const DateParts d = currentDate();
    int day = d.day;
    if (d.month == 2 && day == 29 && !IsLeapYear(christianYear(year)))
        day = 28;
    setDateParts(year, d.month, day);
}

void DatePickerModel::setTimePart(TDateTimePart part, int value, bool select)
{
    if (select)
        SelectPartKind(part);
    TimeParts t = currentTime();
    switch (part) {
    case dtpHour:
        t.hour = value;
        break;
    case dtpMinute:
        t.minute = value;
        break;
    case dtpSecond:
        t.second = value;
        break;
    default:
        t.msec = value;
        break;
    }
    TDateTime time = 0;
    if (TryEncodeTime(t.hour, t.minute, t.second, t.msec, time))
        SetTime(time);
    else
        RefreshParts();
}

bool DatePickerModel::typedValueValid(int textPart, int value) const
{
    const TDateTimePart kind = PartKind(textPart);
    if (kind >= dtpHour) {
        if (kind == dtpHour && m_timeFormat == tf12 && !IsPartHidden(8))
            return value >= 1 && value <= 12;
        TimeParts t = currentTime();
        if (kind == dtpHour)
            t.hour = value;
        else if (kind == dtpMinute)
            t.minute = value;
        else if (kind == dtpSecond)
            t.second = value;
        else
            t.msec = value;
        return IsValidTime(t.hour, t.minute, t.second, t.msec);
    }
    DateParts d = currentDate();
    if (kind == dtpDay)
        d.day = value;
    else if (kind == dtpMonth)
        d.month = value;
    else
        d.year = christianYear(value);
    TDateTime day = 0;
    return TryEncodeDate(d.year, d.month, d.day, day) && day >= m_minDate && day <= m_maxDate;
}

void DatePickerModel::ApplyTypedText()
{
    if (!m_typing)
        return;
    UserChangeScope user(*this);
    m_typing = false;
    const QString text = m_parts[m_selectedPart].trimmed();
    const TDateTimePart kind = PartKind(m_selectedPart);
    if (kind == dtpAMPM) {
        int hour = currentTime().hour;
        if (text.startsWith(QLatin1Char('A'), Qt::CaseInsensitive)) {
            if (hour > 11)
                hour -= 12;
        } else if (hour < 12) {
            hour += 12;
        }
        setTimePart(dtpHour, hour, false);
        return;
    }
    bool ok = false;
    int n = text.toInt(&ok);
    if (!ok) {
        RefreshParts();
        return;
    }
    switch (kind) {
    case dtpDay:
        setDay(n);
        break;
    case dtpMonth:
        setMonth(n);
        break;
    case dtpYear:
        if (text.size() <= 2)
            n = centuryYear(n);
        setYear(n);
        break;
    case dtpHour:
        if (m_timeFormat == tf12 && !IsPartHidden(8)) {
            if (currentTime().hour < 12)
                n = n == 12 ? 0 : n;
            else
                n = n == 12 ? 12 : n + 12;
        }
        setTimePart(dtpHour, n);
        break;
    default:
        setTimePart(kind, n);
        break;
    }
}

bool DatePickerModel::KeyDown(int key, bool keypad)
{
    UserChangeScope user(*this);
    if (!m_textEnabled)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_readOnly)
            EditingDone();
        return false;
    case Qt::Key_Escape:
        if (!m_readOnly) {
            RevertEdit();
            EditingDone();
        }
        return false;
    case Qt::Key_Left:
        MoveSelection(true);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Comma:
    case Qt::Key_Minus:
    case Qt::Key_Period:
        MoveSelection(false);
        return true;
    case Qt::Key_Slash:
        // Only the numeric pad's divide key; the main keyboard's slash is not listed
        // among the separator keys.
        if (!keypad)
            return false;
        MoveSelection(false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        ApplyTypedText();
        if (!m_readOnly)
            StepSelectedPart(key == Qt::Key_Up);
        return true;
    case Qt::Key_N:
        if (!m_readOnly && m_nullInputAllowed)
            SetDateTime(NullDate);
        return false;
    default:
        return false;
    }
}

void DatePickerModel::KeyPress(QChar key)
{
    if (!m_textEnabled)
        return;
    UserChangeScope user(*this);
    if (m_readOnly)
        return;
    const int part = m_selectedPart;
    const TDateTimePart kind = PartKind(part);
    QString text;
    bool complete = false;
    if (kind == dtpAMPM) {
        const QChar upper = key.toUpper();
        if (upper == QLatin1Char('A'))
            text = QStringLiteral("AM");
        else if (upper == QLatin1Char('P'))
            text = QStringLiteral("PM");
        else
            return;
        complete = true;
    } else {
        if (key < QLatin1Char('0') || key > QLatin1Char('9'))
            return;
        const int length = partLength(part);
        const QString current = m_parts[part].trimmed();
        text = m_typing && current.size() < length ? current + key : QString(key);
        if (text.size() >= length) {
            if (typedValueValid(part, text.toInt())) {
                complete = true;
            } else if (kind == dtpYear) {
                RefreshParts();
                return;
            } else {
                text = QString(key);
            }
        }
    }

    if (text == m_parts[part])
        return;
    if (!m_typing && HasNullDate())
        SetDateTime(part <= 3 ? CurrentDate() : Now());
    if (!m_leadingZeros && kind <= dtpHour) {
        while (text.size() > 1 && text.front() == QLatin1Char('0'))
            text.remove(0, 1);
    }
    m_parts[part] = text;
    m_typing = true;
    if (!complete)
        emit Repaint();
    else if (m_autoAdvance)
        MoveSelection(false);
    else
        ApplyTypedText();
}

void DatePickerModel::StepSelectedPart(bool up)
{
    UserChangeScope user(*this);
    const int part = m_selectedPart;
    if (HasNullDate()) {
        SetDateTime(part <= 3 ? CurrentDate() : Now());
        return;
    }
    const TDateTimePart kind = PartKind(part);
    const int sign = up ? 1 : -1;
    const DateParts d = currentDate();
    const TimeParts t = currentTime();

    // Cascading steps move the whole value and carry into the other parts.
    auto stepBy = [this, sign](std::int64_t ms) {
        const TDateTime moved = FromMilliseconds(ToMilliseconds(m_dateTime) + sign * ms);
        SetDateTime(IsNullDateTime(moved) ? m_dateTime : moved);
    };
    auto wrap = [sign](int value, int low, int high) {
        value += sign;
        if (value > high)
            return low;
        if (value < low)
            return high;
        return value;
    };

    switch (kind) {
    case dtpDay:
        SelectPartKind(dtpDay);
        if (m_cascade)
            stepBy(86400000);
        else
            setDay(wrap(d.day, 1, DaysOfMonth(d.month, d.year)));
        break;
    case dtpMonth:
        SelectPartKind(dtpMonth);
        if (m_cascade)
            SetDateTime(IncMonth(m_dateTime, sign));
        else
            setMonth(wrap(d.month, 1, 12));
        break;
    case dtpYear:
        setYear(d.year + sign);
        break;
    case dtpHour:
        SelectPartKind(dtpHour);
        if (m_cascade)
            stepBy(3600000);
        else
            setTimePart(dtpHour, wrap(t.hour, 0, 23));
        break;
    case dtpMinute:
        SelectPartKind(dtpMinute);
        if (m_cascade)
            stepBy(60000);
        else
            setTimePart(dtpMinute, wrap(t.minute, 0, 59));
        break;
    case dtpSecond:
        SelectPartKind(dtpSecond);
        if (m_cascade)
            stepBy(1000);
        else
            setTimePart(dtpSecond, wrap(t.second, 0, 59));
        break;
    case dtpMiliSec:
        SelectPartKind(dtpMiliSec);
        if (m_cascade)
            stepBy(1);
        else
            setTimePart(dtpMiliSec, wrap(t.msec, 0, 999));
        break;
    case dtpAMPM:
        setTimePart(dtpHour, t.hour < 12 ? t.hour + 12 : t.hour - 12, false);
        break;
    }
}
