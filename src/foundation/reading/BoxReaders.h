#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <cstdint>
#include <limits>

// The readers of a box that takes an amount or a whole number, and the words
// every path refuses such a value in: a typed box, a prompt, a grid's cell, a
// computed column and an import say it alike.

// An amount beyond the limit, in either direction.
bool AmountBeyond(Currency amount, Currency limit);

// The largest amount that enters a pay row, whichever way it comes (the column
// import, a consolidated deduction list, a creditor's debt list and its
// deductible amounts): 21,474,836.47.  An expense amount is copied by the
// reduction run into its requested and reduced parts (T_1nn, P_1nn), by the
// month's backup into TB_PAYMONTH, and a consolidated row keeps it in
// TB_SUMARYTB; each of those is a DECIMAL(8,2), which the engine keeps as a
// 32-bit count of satang whatever precision it declares.  An amount beyond it
// would stop the reduction run or the backup with the engine's overflow,
// naming nobody.  The pay calculation adds such amounts in Currency, which has
// room for far more.
Currency PayRowAmountLimit();

// what + " 1,000,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)"; what
// names the amount ("จำนวนเงิน", "ยอดหักได้รวม").
QString AmountBeyondText(const QString &what, Currency amount, Currency limit);

// What a box or a column holds: the words of its refusals name it, so that a
// percent is not refused as a sum of money.
enum class AmountKind { Amount, Percent, Rate, Position, Count };

// The noun of a kind: "จำนวนเงิน", "ร้อยละ", "อัตรา", "ลำดับที่", "จำนวน".
QString AmountNoun(AmountKind kind);

// The words every path uses for an amount the pay rows do not take, so that a
// typed box, a computed column and an import say it alike:
// "จำนวนเงินติดลบ" (every import refuses a negative amount), "ร้อยละติดลบ" …;
QString NegativeAmountProblem(AmountKind kind = AmountKind::Amount);
// "จำนวน 1,234.565 ต้องเป็นจำนวนเต็ม" for a computed amount bound for a column
// of whole counts (PAY3..PAY5), written with every decimal it has: rounding the
// fraction away would store a count nobody typed;
QString FractionProblem(Currency amount, AmountKind kind = AmountKind::Count);
// "\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง" for text that is no amount; an invisible
// character inside it (AmountText::invisible) is named after it;
QString NotNumberProblem(const QString &typed, char16_t invisible = 0);
// "จำนวนเงิน \"1.005\" มีทศนิยมเกิน 2 ตำแหน่ง": a further decimal is never rounded away;
QString DecimalsProblem(AmountKind kind, const QString &typed, int decimals);
// "จำนวนเงิน 99999999999999999999 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)"
// for a number too long for the program's amounts;
QString TooLargeProblem(AmountKind kind, const QString &typed, Currency limit);
// "ยังไม่ได้ระบุอัตรา" for a blank box that has no meaning blank;
QString BlankProblem(AmountKind kind);
// "อัตราต้องมากกว่า 0" where 0 cannot be meant.
QString ZeroProblem(AmountKind kind);

// What a whole number typed into a box (years to keep, a row, a page, a year)
// must keep to.  noun names it in the refusal: "จำนวนปี", "แถว", "หน้า".
struct CountRule
{
    std::int64_t least = 0;
    std::int64_t most = std::numeric_limits<std::int32_t>::max();
    bool blankAllowed = false;
    QString noun = QStringLiteral("จำนวน");
    // A limit in the refusal with thousands commas ("65,536"); a year is
    // written without them ("2400").
    bool grouped = true;
    // A value the refusal of a text that is no such number or is out of
    // range shows as an example ("2568" for a year); none when empty.
    QString example;
};

// The text of a count box read by ReadCountText and judged by rule, refused in
// count words quoting the text as typed:
//   "จำนวนปี \"1.5\" ต้องเป็นจำนวนเต็ม", "จำนวนปี \"0\" ต้องไม่น้อยกว่า 1",
//   "แถว \"70,000\" เกินกว่าที่รับได้ (ไม่เกิน 65,536)", "\"๕ ปี\" ไม่ใช่ตัวเลขที่ถูกต้อง",
//   "ยังไม่ได้ระบุจำนวนปี".
// A blank box is 0 where the rule allows it.  problem is empty when taken.
struct BoxCount
{
    std::int64_t value = 0;
    QString problem;
    bool blank = false;
    bool notNumber = false; // refused as no number at all, not for its size or sign
};
BoxCount ReadBoxCount(const QString &typed, const CountRule &rule = {});

// What an amount bound for a column must keep to.
struct AmountRule
{
    Currency limit = PayRowAmountLimit();
    bool negativeAllowed = false;
    bool whole = false; // an integer column
    int decimals = 2;   // the column's decimals: a further one is refused
    // A whole column's box is read as a count (ReadCountText) and refused in
    // count words, its limit shown without satang.
    // A blank box is "no value" (0) only where the box gives blank a meaning.
    bool blankAllowed = false;
    bool zeroAllowed = true;
    AmountKind kind = AmountKind::Amount;
};

// Why amount cannot be stored under rule (NegativeAmountProblem, FractionProblem,
// AmountBeyondText or ZeroProblem); empty when it can.
QString AmountRuleProblem(Currency amount, const AmountRule &rule);

// The text of a box read by the one reading of ReadAmountText ("1,23", "1e3",
// "(250.00)" and a lone "," are no amount; "1.005" has a decimal too many)
// and judged by rule.  A blank box is 0 where the rule allows it.  problem is
// empty when the amount is taken.
struct BoxAmount
{
    Currency amount;
    QString problem;
    bool blank = false;
    bool notNumber = false; // refused as no number at all, not for its size, sign or decimals
};
BoxAmount ReadBoxAmount(const QString &typed, const AmountRule &rule = {});
