#pragma once

#include "foundation/Currency.h"

#include <QString>
#include <QStringView>

// How an amount is written, wherever the officer types it or a file brings it:
// every box, every import and the bank reader read it here, so that the same
// text is never one amount in one window and another in the next.
//
//   [blanks] [+|-] digits [. digits] [blanks]
//
// Digits are Arabic or Thai (๐ to ๙).  Commas stand only between whole groups
// of three after a head of one to three digits not led by 0 ("1,234,567.50");
// "1,23", "12,34,567", "0,500" and a lone "," are no number, never the digits
// with their commas dropped.  At least one digit.  No more decimals than the
// column keeps: "1.005" for a column of satang is refused, never rounded to
// 1.01; zeros beyond them change nothing and are taken ("1.500").  A number
// too long for the program's amounts is too large, not "no number".
struct AmountText
{
    enum class Kind { Blank, Number, NotNumber, TooManyDecimals, TooLarge };
    Kind kind = Kind::Blank;
    // The amount read; for TooManyDecimals the amount cut down to the decimals
    // allowed (toward the smaller number), which a comparison can still use.
    Currency amount;
    // The sign written, also for a number too large to be held.
    bool negative = false;

    bool number() const { return kind == Kind::Number; }
};

// decimals: the most the amount's column keeps (0 to 4).
AmountText ReadAmountText(QStringView text, int decimals = 2);
