#pragma once

#include "foundation/Currency.h"

#include <QString>

// Thai words for an amount: "สิบสองบาทห้าสิบสตางค์", "หนึ่งล้านเอ็ดบาทถ้วน", "ศูนย์บาท".
// An amount below 0 is written as "ลบ" followed by the words of its magnitude.
QString BahtText(Currency amount);

// Money from a text the program wrote itself (a label it filled, a total it
// showed): commas dropped, blanks around ignored, halves beyond the fourth
// decimal to even; an exponent is taken exactly ("1.5e3" is 1500); anything
// else gives 0.  Never for a typed or outside text: ReadAmountText reads those,
// and refuses "1,23" or "1.005" where this would read 123 or 1.01.
Currency ProgramTextMoney(const QString &text);

// Rounds to Digits decimals one place at a time from Digits + 4 decimals, so that a
// trailing 4 followed by 5 or more rounds up (0.4449 gives 0.45).  The sign is kept.
double RoundDecimal(int digits, double value);
// RoundDecimal(2, value) as money, exactly, without a second pass through double.
Currency RoundMoney(double value);
// base × rate / 100 rounded by RoundDecimal(2, …): the percentage amounts of pay.
Currency PercentAmount(Currency base, double ratePercent);

// 0 when Whole is 0, else RoundDecimal(2, 100 × Part / Whole).
double PercentOf(double part, double whole);

// Writes an amount with a number pattern: "0" a required digit, "#" an optional one,
// "," in the integer part asks for thousands separators, "." the decimal point; the
// amount is rounded half away from zero to the pattern's decimals.  Literal text
// before and after the digits (quoted or not) is copied; up to three sections
// "positive;negative;zero" are honoured.  A pattern with no "0" before the point
// writes nothing there for amounts below 1: "#.00" writes 0.5 as ".50".
QString FormatFloat(const QString &pattern, Currency amount);

// Empty for 0; the pattern's text above 0; "(" + the magnitude's text + ")" below 0.
QString FormatMoneyAs(const QString &pattern, Currency amount);
// "0.00" for 0; "1,234.50"; "-1,234.50".
QString FormatMoney(Currency amount);

// A text with "." must be a whole decimal real ("12.5", "-.5", "1.5e3"); any other a
// 32-bit signed integer.  Blanks around are ignored; the empty text is not a number.
bool IsNumeric(const QString &text);
// The text before its first "." as a 32-bit signed integer; 0 when it is not
// one.  For the program's own texts only (the code of a "code..text" item, a
// number in a setting it wrote): a typed or outside count goes through
// ReadCountText, which refuses what this would drop.
int ProgramTextInt(const QString &text);
