#pragma once

#include "foundation/Currency.h"

#include <QString>

// The amount cell of a KTB Online list row as its exports, totals and report
// take it (RowAmount, AmountCellRefusal), read as every box and import reads
// one (ReadAmountText): a lenient reader would take "1e3" for a thousand baht
// or drop the misplaced commas of "1,0,0", and the bank would pay it.  An empty text is nothing typed: 0.  A third decimal other than 0 is
// refused, because the bank files carry satang and a rounded record would no
// longer add up to what the officer typed.

enum class TypedAmountProblem { None, NotAnAmount, TooManyDecimals, TooLarge };

struct TypedAmount
{
    Currency amount;
    TypedAmountProblem problem = TypedAmountProblem::None;

    bool ok() const { return problem == TypedAmountProblem::None; }
};

TypedAmount ReadTypedAmount(const QString &text);

// The refusal of a typed amount; where names the cell or box ("รายการที่ 2
// ช่อง \"จำนวนเงิน\""), the typed text follows it.  Empty for an amount that
// was read.
QString TypedAmountProblemText(const TypedAmount &read, const QString &where, const QString &text);
