#pragma once

// The values an officer types into a box that takes an amount, a rate, a
// percent or a count, and what the imports make of each: every box is driven
// with the same table, so that no box reads a value otherwise than a sheet's
// cell is read.

#include "foundation/Currency.h"
#include "foundation/workbook/SheetAmount.h"

#include <QString>

#include <optional>
#include <vector>

namespace typedamounts {

struct Case
{
    QString typed;
    // The amount stored; nothing when the box refuses the value.
    std::optional<Currency> stored;
    // A part of the refusal (the problem as every path words it).
    QString problem;
};

inline QString amountText(Currency amount)
{
    return QString::fromStdString(amount.toString(2));
}

// The seven values for a box held to limit that refuses a negative amount.
inline std::vector<Case> Cases(Currency limit = PayRowAmountLimit())
{
    const Currency beyond = limit + Currency::fromRaw(Currency::Scale / 100);
    return {
        {QStringLiteral("1.5e3"), std::nullopt, NotNumberProblem(QStringLiteral("1.5e3"))},
        {QStringLiteral("1e3"), std::nullopt, NotNumberProblem(QStringLiteral("1e3"))},
        {QStringLiteral("-5"), std::nullopt, NegativeAmountProblem()},
        // Thai digits are the digits they show, as in a sheet's cell.
        {QString::fromUtf8("๑๒๓"), Currency::baht(123), {}},
        {QStringLiteral("1,234.56"), Currency::fromRaw(12345600), {}},
        {amountText(limit), limit, {}},
        {amountText(beyond), std::nullopt, AmountBeyondText(QStringLiteral("จำนวนเงิน"), beyond, limit)},
    };
}

} // namespace typedamounts
