#pragma once

#include "foundation/ThaiDate.h"

#include <cstdint>

// Date-time arithmetic of the date picker on the program's TDateTime values.  A value
// holds its date in the whole part and its time of day in the fraction; before day 0
// the whole part counts backwards while the fraction still grows with the time, so the
// two parts are always taken apart and put together again, never added blindly.

// The value that means "no date".
inline constexpr TDateTime NullDate = 1.7e+308;
// 1 October 1752 and 31 December 9999: the widest bounds a picker accepts.
inline constexpr TDateTime SmallestPickerDate = -53780.0;
inline constexpr TDateTime BiggestPickerDate = 2958465.0;

// Not a number, infinite, or outside 1 January of the year 1 .. the last millisecond
// of 31 December 9999.
bool IsNullDateTime(TDateTime value);

// Null matches only null; otherwise the two values must be equal exactly.
bool SameDateTimeValue(TDateTime a, TDateTime b);

// The month's length; 0 for a month outside 1..12.
int DaysOfMonth(int month, int year);

bool IsLeapYear(int year);

namespace pickerdt {

struct DateParts
{
    int year = 0; // Christian era
    int month = 0;
    int day = 0;
};

struct TimeParts
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

// The whole-day part and the time of day (always 0 <= time < 1).
TDateTime DayOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// A day and a time of day put together again.
TDateTime Compose(TDateTime day, TDateTime time);

DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);

bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int msec);
// The day as a value; false when the parts do not form a date of the years 1..9999.
bool TryEncodeDate(int year, int month, int day, TDateTime &result);
// Throws ConvertError for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result);

// Milliseconds on a straight line through day 0, for stepping by a time unit across
// midnight and across day 0.
std::int64_t ToMilliseconds(TDateTime value);
TDateTime FromMilliseconds(std::int64_t ms);

// Months added with the day kept within the new month's length; the value stays
// unchanged when the result would leave the years 1..9999.
TDateTime IncMonth(TDateTime value, int months);

// The current moment with its time of day.
TDateTime Now();

} // namespace pickerdt
