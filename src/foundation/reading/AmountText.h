#pragma once

#include "foundation/Currency.h"

#include <QString>
#include <QStringView>

#include <cstdint>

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
//
// A character nobody sees (a no-break, thin or zero-width space, a byte-order
// mark: text pasted from a web page or a chat) is a blank at the edges and
// makes the text no number inside it; the refusal names it (InvisibleCharName).
struct AmountText
{
    enum class Kind { Blank, Number, NotNumber, TooManyDecimals, TooLarge };
    Kind kind = Kind::Blank;
    // The amount read; for TooManyDecimals the amount cut down to the decimals
    // allowed (toward the smaller number), which a comparison can still use.
    Currency amount;
    // The sign written, also for a number too large to be held.
    bool negative = false;
    // The first invisible character inside the number, 0 for none: the reason
    // a text that looks like "1 000" or "5" is no number.
    char16_t invisible = 0;

    bool number() const { return kind == Kind::Number; }
};

// decimals: the most the amount's column keeps (0 to 4).
AmountText ReadAmountText(QStringView text, int decimals = 2);

// A whole number (a count of years, rows, pages, a PAY3..PAY5 count) by the same
// grammar: Arabic or Thai digits, a sign in front, commas only between whole
// groups of three.  Zeros after a point change nothing ("2.00" is 2); any other
// fraction is refused, never dropped or rounded ("2.5", "1.005", "2.00001").
// Beyond ±2,147,483,647 it is too large.
struct CountText
{
    enum class Kind { Blank, Number, NotNumber, Fraction, TooLarge };
    Kind kind = Kind::Blank;
    std::int64_t value = 0;
    bool negative = false;
    char16_t invisible = 0;

    bool number() const { return kind == Kind::Number; }
};

CountText ReadCountText(QStringView text);

// A field of whole satang, as the agencies' fixed-width and delimited files
// write an amount ("1234550" is 12,345.50 baht), in baht.  Zeros or blanks
// before a "-" are padding ("000-500" is -5.00), but only in a field that is
// not the line's last.  Digits alone: a comma is no satang ("1,234",
// NotNumber), nor is a point (TooManyDecimals); other kinds as ReadAmountText.
AmountText ReadSatangField(QStringView field, bool last);
// The most such a field reads (in baht); beyond it is TooLarge.
Currency SatangFieldLimit();

// A Unicode space or format character other than the plain blank: no-break,
// thin, ideographic and zero-width spaces, joiners, the byte-order mark, the
// soft hyphen.  Blanks and control characters (U+0000..U+0020) are not counted:
// they are blanks to every reader.
bool IsInvisibleChar(QChar c);

// The text without blanks and invisible characters at its edges: what a
// refusal quotes and what a field of digits is read from.
QString TrimNumberText(QStringView text);
QStringView TrimNumberView(QStringView text);

// The value of an Arabic or Thai digit; -1 for any other character.
int DigitValue(QChar c);

// Thai digits (๐ to ๙) as the digits 0 to 9: a sheet typed on a Thai keyboard
// shows the same number.
QString ArabicDigits(const QString &text);

// Thai words for an invisible character, with its code so that the officer can
// find it: "ช่องว่างไม่ตัดบรรทัด (U+00A0)".
QString InvisibleCharName(char16_t c);

// " (มีช่องว่างไม่ตัดบรรทัด (U+00A0) อยู่ในตัวเลข)" when invisible is not 0,
// else empty: what a refusal of text that looks like a number adds.
QString InvisibleCharNote(char16_t invisible);
