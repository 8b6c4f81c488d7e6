#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

// The date-time value the whole program passes around: days since 30 December 1899,
// the time of day in the fraction.  Date 0 is 30 December 1899; before it the whole
// part counts backwards and the fraction is still the time (-1.25 is 29 December 1899
// at 06:00).
using TDateTime = double;

TDateTime DateTimeOf(const QDate &date);
TDateTime DateTimeOf(const QDateTime &dateTime);
// The calendar day of a value; an invalid QDate when the value is outside years 1..9999.
QDate QDateOf(TDateTime value);
QDateTime QDateTimeOf(TDateTime value);
// Today's date with no time.
TDateTime CurrentDate();

// Splits a date into its calendar parts, the year in the Buddhist era (Christian + 543).
// A value outside years 1..9999 gives the parts 543, 0, 0.
void DecodeThaiDate(TDateTime date, std::uint16_t &year, std::uint16_t &month, std::uint16_t &day);

// Builds a date from a Buddhist-era year (above 2450) or a Christian year (2450 or
// less).  A zero part means today; month 13 is January of the same year, 24 December.
// Throws ConvertError for a day that does not exist in its month.
TDateTime EncodeDateBE(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// "มกราคม" (full) or "ม.ค." (short) for 1..12, empty text otherwise.
QString ThaiMonthName(int month, bool shortName);

// Short: "15 ม.ค.68"; long: "15  มกราคม  2568".  Empty before the Buddhist-era year 2446.
QString ThaiDateText(bool shortForm, TDateTime date);

int DaysInMonthOf(TDateTime date);

// "25680115" to a date; blanks around it are ignored and an empty text gives 0.
// Throws ConvertError when a part is missing or not a number, or the day does not exist.
TDateTime ThaiStrToDate(const QString &text);

// The eight-character text "YYYYMMDD" with the Buddhist-era year.
QString DateToThaiStr(TDateTime date);
