#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

#include <cstdint>

// The eight-character "YYYYMMDD" texts with the Buddhist-era year that the tables keep
// their dates in, as the data-aware date picker reads and writes them.  These follow
// the picker's own era rule (below), not the general one of ThaiDate.h: a year of 2450
// or later counts as already Buddhist, so a date that far ahead keeps its number.

// The calendar parts; 543 is added to a year below 2450.
void DecodeDateBE(TDateTime date, std::uint16_t &year, std::uint16_t &month, std::uint16_t &day);

// Every character a digit or a full stop; true for an empty text.
bool IsDateDigits(const QString &text);

// The number in a piece of a date text: 0 for an empty piece or one with other
// characters than digits and full stops.  Throws ConvertError for a piece that holds a
// full stop among its digits.
int SafeStrToInt(const QString &text);

// The trimmed text with zeros in front up to the length.
QString PadZerosLeft(const QString &text, int length);

// "25670715" to 15 July 2024.  An empty text gives 0 (30 December 1899); a zero or
// unreadable piece gives today's date; throws ConvertError for a date that does not
// exist or a piece with a full stop among its digits.
TDateTime StrYYYYMMDDToDate(const QString &text);

// 15 July 2024 to "25670715".
QString DateToStrYYYYMMDD(TDateTime date);
