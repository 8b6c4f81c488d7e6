#include "banking/TypedAmount.h"

#include "foundation/StrUtil.h"
#include "foundation/workbook/SheetAmount.h"

#include <QList>
#include <QStringView>

#include <optional>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The integer part with its commas checked and removed: commas only between
// whole groups of three digits after a first group of one to three.  Empty
// when a comma is out of place or a character is not a digit.
std::optional<std::string> integerDigits(QStringView part)
{
    std::string digits;
    if (!part.contains(QLatin1Char(','))) {
        for (const QChar c : part) {
            if (!isDigit(c))
                return std::nullopt;
            digits += static_cast<char>(c.unicode());
        }
        return digits;
    }
    const QList<QStringView> groups = part.split(QLatin1Char(','));
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QStringView group = groups[g];
        const bool sized = g == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!sized)
            return std::nullopt;
        for (const QChar c : group) {
            if (!isDigit(c))
                return std::nullopt;
            digits += static_cast<char>(c.unicode());
        }
    }
    return digits;
}

} // namespace

TypedAmount ReadTypedAmount(const QString &text)
{
    // Thai digits are the digits they show, as in every box and every import.
    const QString trimmed = TrimBlanks(ArabicDigits(text));
    if (trimmed.isEmpty())
        return {};
    QStringView rest(trimmed);
    const bool negative = rest.startsWith(QLatin1Char('-'));
    if (negative)
        rest = rest.mid(1);
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? rest : rest.left(point);
    const QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);

    const TypedAmount refused{Currency(), TypedAmountProblem::NotAnAmount};
    const std::optional<std::string> wholeDigits = integerDigits(whole);
    if (!wholeDigits)
        return refused;
    std::string fractionDigits;
    for (const QChar c : fraction) {
        if (!isDigit(c))
            return refused;
        fractionDigits += static_cast<char>(c.unicode());
    }
    if (wholeDigits->empty() && fractionDigits.empty())
        return refused;
    // Beyond the satang only zeros: "1.500" is the amount typed, "1.005" is not money.
    const std::size_t significant = fractionDigits.find_last_not_of('0');
    if (significant != std::string::npos && significant >= 2)
        return {Currency(), TypedAmountProblem::TooManyDecimals};
    // Whole baht beyond the 18 digits of the stored amounts cannot be money.
    const std::size_t lead = wholeDigits->find_first_not_of('0');
    if (lead != std::string::npos && wholeDigits->size() - lead > 14)
        return refused;
    const std::string plain = (negative ? "-" : "") + (wholeDigits->empty() ? std::string("0") : *wholeDigits)
        + (fractionDigits.empty() ? std::string() : "." + fractionDigits.substr(0, 2));
    const std::optional<Currency> amount = Currency::parse(plain);
    if (!amount)
        return refused;
    return {*amount, TypedAmountProblem::None};
}

QString TypedAmountProblemText(const TypedAmount &read, const QString &where, const QString &text)
{
    const QString typed = QStringLiteral(" \"") + text + QStringLiteral("\" ");
    switch (read.problem) {
    case TypedAmountProblem::NotAnAmount:
        return where + typed
            + QStringLiteral("ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)");
    case TypedAmountProblem::TooManyDecimals:
        return where + typed + QStringLiteral("จำนวนเงินต้องมีทศนิยมไม่เกิน 2 ตำแหน่ง");
    case TypedAmountProblem::None:
        break;
    }
    return {};
}
