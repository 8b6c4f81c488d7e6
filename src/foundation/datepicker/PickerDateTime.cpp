/*
 * Date-times here are doubles whose whole part is the day number and whose fraction, read without
 * its sign, is the time of day. The functions split, check, build and shift such values, with the
 * calendar work left to QDate and time handled in whole milliseconds. Code that joins a day and a
 * time goes through Compose, which keeps the sign rule for days below zero.
 */
#include "foundation/datepicker/PickerDateTime.h"

#include "foundation/ConvertError.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t MsPerDay = 86400000;
// The last millisecond of 31 December 9999 and 1 January of the year 1.
constexpr double LargestDateTime = 2958465.0 + 86399999.0 / 86400000.0;
constexpr double SmallestDateTime = -693593.0;

} // namespace

// Null is a whole range of values, not one: NaN, the infinities and everything outside the two
// limits.
bool IsNullDateTime(TDateTime value)
{
    return !std::isfinite(value) || value > LargestDateTime || value < SmallestDateTime;
}

// Two nulls count as equal whatever their bits, which a plain == would deny for NaN.
bool SameDateTimeValue(TDateTime a, TDateTime b)
{
    if (IsNullDateTime(b))
        return IsNullDateTime(a);
    return !IsNullDateTime(a) && a == b;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysOfMonth(int month, int year)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

namespace pickerdt {

TDateTime DayOf(TDateTime value)
{
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value)
{
    return std::abs(value - std::trunc(value));
}

// The time is added away from zero: day -2 at 06:00 is -2.25. Plain addition would give -1.75,
// which reads back as day -1 at 18:00.
TDateTime Compose(TDateTime day, TDateTime time)
{
    day = std::trunc(day);
    time = std::abs(time - std::trunc(time));
    return day < 0 ? day - time : day + time;
}

DateParts DecodeDate(TDateTime value)
{
    const QDate d = QDateOf(value);
    if (!d.isValid())
        return {};
    return {d.year(), d.month(), d.day()};
}

TimeParts DecodeTime(TDateTime value)
{
    std::int64_t ms = std::llround(TimeOf(value) * MsPerDay);
    // A fraction just under 1 can round up to a full day; the cap yields 23:59:59.999 instead of
    // hour 24.
    if (ms >= MsPerDay)
        ms = MsPerDay - 1;
    const int v = static_cast<int>(ms);
    return {v / 3600000, v / 60000 % 60, v / 1000 % 60, v % 1000};
}

bool IsValidDate(int year, int month, int day)
{
    // A bad month needs no test of its own, since DaysOfMonth returns 0 and no day from 1 up fits.
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysOfMonth(month, year);
}

bool IsValidTime(int hour, int minute, int second, int msec)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60
        && msec >= 0 && msec < 1000;
}

// On failure the result is left untouched.
bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (!IsValidDate(year, month, day))
        return false;
    result = DateTimeOf(QDate(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw ConvertError(QStringLiteral("ไม่มีวันที่ %1/%2/%3 ในปฏิทิน").arg(day).arg(month).arg(year));
    return result;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result)
{
    if (!IsValidTime(hour, minute, second, msec))
        return false;
    result = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / MsPerDay;
    return true;
}

std::int64_t ToMilliseconds(TDateTime value)
{
    const auto day = static_cast<std::int64_t>(DayOf(value));
    std::int64_t ms = std::llround(TimeOf(value) * MsPerDay);
    if (ms >= MsPerDay)
        ms = MsPerDay - 1;
    return day * MsPerDay + ms;
}

TDateTime FromMilliseconds(std::int64_t ms)
{
    std::int64_t day = ms / MsPerDay;
    std::int64_t rest = ms % MsPerDay;
    // Division truncates toward zero, so -1 ms gives day 0, rest -1; this turns it into day -1,
    // rest 86399999, the form ToMilliseconds maps back to -1.
    if (rest < 0) {
        rest += MsPerDay;
        --day;
    }
    return Compose(static_cast<double>(day), static_cast<double>(rest) / MsPerDay);
}

TDateTime IncMonth(TDateTime value, int months)
{
    const DateParts p = DecodeDate(value);
    if (p.year == 0)
        return value;
    // Months are counted from zero so that / and % carry the year: January 2023 plus 1 is 24277,
    // giving 2023 and February.
    const int index = p.year * 12 + (p.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    if (year < 1 || year > 9999)
        return value;
    // 31 January plus one month lands on 28 or 29 February, so the encoding below cannot fail.
    const int day = std::min(p.day, DaysOfMonth(month, year));
    TDateTime result = 0;
    TryEncodeDate(year, month, day, result);
    return Compose(result, TimeOf(value));
}

TDateTime Now()
{
    return DateTimeOf(QDateTime::currentDateTime());
}

} // namespace pickerdt
