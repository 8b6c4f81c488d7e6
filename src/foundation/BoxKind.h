#pragma once

#include "foundation/Currency.h"
#include "foundation/workbook/SheetAmount.h"

#include <QString>

#include <cstdint>

// What a box the officer types into holds, declared once where the box is
// made: its text is then read only by the reader of that kind, so that the
// same characters are the same value in every window and every prompt, and a
// file or a form carries the value read (Arabic digits), never the text again.
//
//   Amount  money, a rate, a percent (ReadBoxAmount under its column's rule)
//   Count   a whole number (ReadBoxCount under its rule)
//   Year    a Buddhist-era year, a count within 2400..2999
//   Month   a month's number, a count within 1..12
//   Date    a day, a month and a Buddhist-era year ("26 มกราคม 2568", "26/1/2568")
//   Code    digits an agency reads (a postcode, an account, a citizen ID)
//   Text    free text, taken as typed
enum class BoxKind { Amount, Count, Year, Month, Date, Code, Text };

// The kind's name in a listing of the boxes: "amount", "count", "year" …
QString BoxKindName(BoxKind kind);

// What a box of digits keeps: the number of digits it holds (least..most; 0
// for most is any number), and whether a "-" may part them ("123-4-56789-0"),
// one at a time between digits: kept where it was typed (an account number
// as the bank writes it) or dropped (a tax number, whose forms and files take
// the digits alone).
struct CodeRule
{
    int least = 1;
    int most = 0;
    bool dashes = false;
    bool keepDashes = true;
    bool blankAllowed = false;
    // Blanks, one or more, that part two groups of digits are dropped as the
    // dashes are (a citizen ID as a sheet or a card spaces it).
    bool groupBlanks = false;
    QString noun = QStringLiteral("รหัส");
    // The most characters typed, dashes included, where dashes are allowed:
    // the longest way the number is customarily written ("3-1005-00123-45-6"
    // is 17).  0 is the digits alone with a dash between each two.
    int longest = 0;
};

// The most characters a box of rule takes as typed: the digits alone, or with
// their dashes where they are allowed; 0 for no limit.
int TypedCodeLength(const CodeRule &rule);

// A code of least..most digits named noun; blank allowed unless said.
CodeRule DigitCode(const QString &noun, int least, int most, bool blankAllowed = true);

// The rule of a declared box; only the part of its kind counts.  Year and
// Month boxes take BuddhistYearRule and MonthRule with blank as allowed here.
struct BoxRule
{
    AmountRule amount;
    CountRule count;
    CodeRule code;
    // Year, Month and Date boxes: blank means "none given".
    bool blankAllowed = false;
};

BoxRule AmountBoxRule(const AmountRule &rule);
BoxRule CountBoxRule(const CountRule &rule);
BoxRule CodeBoxRule(const CodeRule &rule);
BoxRule BlankAllowedRule();

// What a box holds (BoxKind) under its rule, declared once where the box is
// made (DeclareBox, kept on the box itself so that it goes when the box goes)
// or, for a grid's cell, by its table model.  A data box (TDBEdit) that is not
// declared holds what its field's column holds: an amount under the column's
// rule, or free text.
struct BoxDeclaration
{
    BoxKind kind = BoxKind::Text;
    BoxRule rule;
    // Names the box in a refusal; the box's caption on its window (BoxCaption)
    // when empty.
    QString caption;
};

// The value of a box's text read by its kind.  problem is empty when it is
// taken; otherwise it says why in the kind's words, quoting the text as typed,
// and the caller names the box.
struct TypedValue
{
    QString problem;
    bool blank = false;
    Currency amount;          // Amount
    std::int64_t number = 0;  // Count, Year, Month
    int day = 0, month = 0, year = 0; // Date (Buddhist-era year)
    // What a file or a form carries: an amount or a number in Arabic digits
    // without commas ("2566", "1234.50"), a code's Arabic digits
    // ("3100100123456"), a date as typed with its digits made Arabic, free text
    // as typed.  Empty for a blank box.
    QString text;

    bool taken() const { return problem.isEmpty(); }
};

TypedValue ReadTypedText(BoxKind kind, const BoxRule &rule, const QString &typed);

// The words a one-line prompt refuses what was typed with, naming the prompt
// by its text and asking again: "ข้อมูลในช่อง "ปีภาษี พ.ศ." ปี "2025" เกินกว่าที่รับได้
// … กรุณาพิมพ์ปี พ.ศ. อีกครั้ง", "ข้อมูลในช่อง "สาขาที่" … กรุณาพิมพ์อีกครั้ง".
QString PromptRefusalText(BoxKind kind, const QString &prompt, const QString &problem);

// A date typed as day, month and Buddhist-era year, parted by blanks, "/" or "-":
// the month by its full or short Thai name or its number, the day and the year
// in Arabic or Thai digits; the day must exist in that month.
TypedValue ReadDateText(const QString &typed, bool blankAllowed = false);

// Digits typed for an agency, Arabic or Thai, kept as Arabic digits.
TypedValue ReadCodeText(const QString &typed, const CodeRule &rule);
