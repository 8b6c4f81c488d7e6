/*
 * Converts amounts between text, double and a 64-bit count of ten-thousandths, and rounds them.
 * Rounding works on integers: a unit such as 100 stands for two decimals, and the raw value is
 * brought to a multiple of it. Printing goes through rounded first, so the text and a rounded
 * amount agree.
 */
#include "foundation/Currency.h"

#include <cmath>
#include <ostream>

namespace {

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    return Currency(static_cast<std::int64_t>(std::llround(value * Scale)));
}

std::optional<Currency> Currency::fromProgramText(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t whole = 0;
    int wholeDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Tested before the multiplication: whole can reach at most 922337203685469, and that
        // times 10000, plus 9999 and a round-up of one, still fits in 64 bits.
        if (whole > (INT64_MAX / Scale - 9) / 10)
            return std::nullopt;
        whole = whole * 10 + (text[i++] - '0');
        ++wholeDigits;
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    // Records a non-zero digit after the fifth decimal, which tells an exact half from more than
    // half. "0.00005" stays 0, "0.00015" becomes 0.0002, and "0.000051" becomes 0.0001.
    bool stickyAfter = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            const int d = text[i++] - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                stickyAfter = true;
            }
            ++fracDigits;
        }
    }
    if (i != text.size() || (wholeDigits == 0 && fracDigits == 0))
        return std::nullopt;
    // Scales a short fraction to four places: "1.5" leaves frac at 5, which becomes 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    std::int64_t raw = whole * Scale + frac;
    // Halves go to the even neighbour, like the platform's text-to-currency conversion.
    if (roundDigit > 5 || (roundDigit == 5 && (stickyAfter || (raw & 1))))
        ++raw;
    return Currency(negative ? -raw : raw);
}

namespace {

std::int64_t roundedTo(std::int64_t raw, std::int64_t unit)
{
    std::int64_t mag = raw < 0 ? -raw : raw;
    // Works on the magnitude so that halves go away from zero on both sides: -1.2350 to two
    // decimals is 12350 + 50, cut to 12400, so -1.24.
    mag = (mag + unit / 2) / unit * unit;
    return raw < 0 ? -mag : mag;
}

} // namespace

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // Calculated fields round every amount of every row: the usual units are
    // constants, which divide without a division instruction.
    switch (decimals) {
    case 2: return Currency(roundedTo(m_raw, 100));
    case 0: return Currency(roundedTo(m_raw, 10000));
    default: return Currency(roundedTo(m_raw, pow10(4 - decimals)));
    }
}

Currency Currency::truncated(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t unit = pow10(4 - decimals);
    return Currency(m_raw / unit * unit);
}

std::string Currency::toString() const
{
    return toString(4);
}

std::string Currency::toString(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const Currency r = rounded(decimals);
    // Adding one before negating and again after it gives the smallest 64-bit value a magnitude
    // too, where a plain negation would overflow.
    const std::uint64_t mag = r.m_raw < 0 ? static_cast<std::uint64_t>(-(r.m_raw + 1)) + 1
                                          : static_cast<std::uint64_t>(r.m_raw);
    std::string out = r.m_raw < 0 ? "-" : "";
    out += std::to_string(mag / Scale);
    if (decimals > 0) {
        std::string frac = std::to_string(mag % Scale);
        // Restores leading zeros: a remainder of 5 is ".0005", not ".5".
        frac.insert(0, 4 - frac.size(), '0');
        out += '.';
        out += frac.substr(0, decimals);
    }
    return out;
}

std::ostream &operator<<(std::ostream &os, Currency c)
{
    return os << c.toString();
}
