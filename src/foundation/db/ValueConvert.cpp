/*
 * Turns a Value of one kind into another, and shapes values for a column. The public converters
 * test the alternatives in turn; what matches none of them, null included, comes out as zero,
 * false or empty. Text meant for a number goes through parseNumber, through textAmount, or first
 * one and then the other, and what cannot be read raises DbError(Conversion). convertValue sits on
 * top: it settles null and blank text itself before it hands the rest to the converter of the
 * column's type. Nothing here keeps state between calls.
 */
#include "foundation/db/ValueConvert.h"

#include "foundation/reading/AmountText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace db {

namespace {

// Being noreturn, it can stand last in textAmount and valueToFloat where a return value would
// otherwise be due.
[[noreturn]] void notANumber(const QString &text)
{
    throw DbError(ErrorCategory::Conversion, QStringLiteral("'%1' ไม่ใช่ตัวเลขที่ถูกต้อง").arg(text));
}

std::int64_t roundToInteger(Currency c)
{
    // Rounding comes before the whole part is taken, so 1.50 gives 2 and not 1.
    return c.rounded(0).wholeBaht();
}

std::int64_t roundToInteger(double d)
{
    // llround has no defined result outside int64, whose largest number is about 9.223e18; the
    // bound stops just short of it. NaN and the infinities are refused here too.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        throw DbError(ErrorCategory::Conversion, QStringLiteral("ตัวเลขเกินขนาด"));
    return std::llround(d);
}

// The whole text or nothing; from_chars alone refuses a leading '+'.
template <typename Number>
std::optional<Number> parseNumber(const QByteArray &t)
{
    Number v = 0;
    const char *first = t.constData();
    const char *last = first + t.size();
    if (first != last && *first == '+')
        ++first;
    const auto [p, ec] = std::from_chars(first, last, v);
    // Text left over after the number fails the whole parse: "12.5" read as an integer stops at
    // the point and gives nullopt, as does a number too large for the type.
    if (ec != std::errc() || p != last || first == last)
        return std::nullopt;
    return v;
}

// A text bound for a number column, read as every typed amount is read
// (ReadAmountText): a further decimal or a misplaced comma is an error, never
// rounded or dropped.
Currency textAmount(const QString &text, int decimals = 4)
{
    const AmountText read = ReadAmountText(text, decimals);
    switch (read.kind) {
    case AmountText::Kind::Blank: return {};
    case AmountText::Kind::Number: return read.amount;
    case AmountText::Kind::TooManyDecimals:
        throw DbError(ErrorCategory::Conversion, QStringLiteral("'%1' มีทศนิยมเกิน %2 ตำแหน่ง").arg(text).arg(decimals));
    case AmountText::Kind::TooLarge: throw DbError(ErrorCategory::Conversion, QStringLiteral("ตัวเลขเกินขนาด"));
    case AmountText::Kind::NotNumber: break;
    }
    notANumber(text);
}

} // namespace

QString valueToString(const Value &v, int decimals)
{
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return QString::number(*i);
    if (const auto *c = std::get_if<Currency>(&v))
        return QString::fromStdString(c->toString(decimals));
    if (const auto *d = std::get_if<double>(&v)) {
        // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars
        // writes no terminating zero, hence the length taken from r.ptr.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    return {};
}

std::int64_t valueToInteger(const Value &v)
{
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return *i;
    if (const auto *c = std::get_if<Currency>(&v))
        return roundToInteger(*c);
    if (const auto *d = std::get_if<double>(&v))
        return roundToInteger(*d);
    if (const auto *s = std::get_if<QString>(&v)) {
        const QByteArray t = s->trimmed().toUtf8();
        if (t.isEmpty())
            return 0;
        // Whole numbers are read directly first, because a Currency spends four digits of its
        // int64 on decimals and ends near 922 trillion. "1234.56" fails here, is read as an amount
        // and rounds to 1235.
        if (const auto i = parseNumber<std::int64_t>(t))
            return *i;
        return roundToInteger(textAmount(*s));
    }
    return 0;
}

Currency valueToCurrency(const Value &v)
{
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return Currency::baht(*i);
    if (const auto *c = std::get_if<Currency>(&v))
        return *c;
    if (const auto *d = std::get_if<double>(&v))
        return Currency::fromDouble(*d);
    if (const auto *s = std::get_if<QString>(&v)) {
        return textAmount(*s);
    }
    return {};
}

double valueToFloat(const Value &v)
{
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    if (const auto *c = std::get_if<Currency>(&v))
        return c->toDouble();
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *s = std::get_if<QString>(&v)) {
        const QByteArray t = s->trimmed().toUtf8();
        if (t.isEmpty())
            return 0;
        // Unlike the other two converters there is no second reading as an amount: an exponent
        // such as "1e3" is accepted, a comma is not.
        if (const auto d = parseNumber<double>(t))
            return *d;
        notANumber(*s);
    }
    return 0;
}

bool hasFraction(const Value &v)
{
    // 1234.56 is 12345600 raw and leaves 5600, so it has a fraction; a negative amount leaves a
    // negative rest, which also differs from 0.
    if (const auto *c = std::get_if<Currency>(&v))
        return c->raw() % Currency::Scale != 0;
    // Without the isfinite test NaN would count as a fraction, since it differs even from itself.
    if (const auto *d = std::get_if<double>(&v))
        return std::isfinite(*d) && std::trunc(*d) != *d;
    if (const auto *s = std::get_if<QString>(&v)) {
        const QByteArray t = s->trimmed().toUtf8();
        if (t.isEmpty() || parseNumber<std::int64_t>(t))
            return false;
        const AmountText read = ReadAmountText(*s, 4);
        // More than four decimals count as a fraction although no amount could be read; other
        // unreadable text answers false instead of throwing.
        return read.kind == AmountText::Kind::TooManyDecimals
            || (read.number() && read.amount.raw() % Currency::Scale != 0);
    }
    return false;
}

Value convertValue(const Value &v, FieldType type, int decimals)
{
    // Null has to be caught before the switch, as the converters below would turn it into 0.
    if (isNull(v))
        return {};
    if (const auto *s = std::get_if<QString>(&v); s && type != FieldType::Text && s->trimmed().isEmpty())
        return {};
    switch (type) {
    case FieldType::Integer:
        return valueToInteger(v);
    case FieldType::Currency:
        // A text is taken only with the decimals the column keeps; a computed
        // amount is rounded to them.
        if (const auto *s = std::get_if<QString>(&v))
            return textAmount(*s, std::clamp(decimals, 0, 4));
        return valueToCurrency(v).rounded(decimals);
    case FieldType::Float:
        return valueToFloat(v);
    case FieldType::Text:
        break;
    }
    if (const auto *c = std::get_if<Currency>(&v)) {
        // An amount put into text keeps only the decimals it needs.
        std::string t = c->toString();
        // "1234.5000" becomes "1234.5" and "100.0000" becomes "100." and then "100". The point
        // stops the loop before the zeros of the whole part.
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
        return QString::fromStdString(t);
    }
    return valueToString(v);
}

} // namespace db
