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

// The values for a box held to limit that refuses a negative amount, and the
// words its refusals use for what it holds (kind).  A blank box is 0 where the
// box gives blank that meaning (blankAllowed), and refused elsewhere.
inline std::vector<Case> Cases(Currency limit = PayRowAmountLimit(), AmountKind kind = AmountKind::Amount,
                               bool blankAllowed = false)
{
    const Currency beyond = limit + Currency::fromRaw(Currency::Scale / 100);
    const auto notNumber = [](const char *typed) {
        return Case{QString::fromUtf8(typed), std::nullopt, NotNumberProblem(QString::fromUtf8(typed).trimmed())};
    };
    return {
        notNumber("1.5e3"),
        notNumber("1e3"),
        {QStringLiteral("-5"), std::nullopt, NegativeAmountProblem(kind)},
        // Thai digits are the digits they show, as in a sheet's cell.
        {QString::fromUtf8("๑๒๓"), Currency::baht(123), {}},
        {QStringLiteral("1,234.56"), Currency::fromRaw(12345600), {}},
        {QString::fromUtf8("๑,๒๓๔.๕๖"), Currency::fromRaw(12345600), {}},
        {QStringLiteral("+5"), Currency::baht(5), {}},
        // Commas stand only between whole groups of three: never dropped.
        notNumber("1,23"),
        notNumber("12,34,567"),
        notNumber(","),
        // A decimal the column does not keep is refused, never rounded away.
        {QStringLiteral("1.005"), std::nullopt, DecimalsProblem(kind, QStringLiteral("1.005"), 2)},
        blankAllowed ? Case{QStringLiteral(" "), Currency(), {}} : Case{QStringLiteral(" "), std::nullopt, BlankProblem(kind)},
        {amountText(limit), limit, {}},
        {amountText(beyond), std::nullopt, AmountBeyondText(AmountNoun(kind), beyond, limit)},
    };
}

} // namespace typedamounts
