#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Money: exact fixed point with four decimals, as the database's NUMERIC(18,4)
// columns hold it.  There is no implicit conversion from double: amounts that
// come from a percentage go through an explicit rounding call.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t ten_thousandths) { return Currency(ten_thousandths); }
    static constexpr Currency baht(std::int64_t whole) { return Currency(whole * Scale); }
    // Rounds half away from zero to four decimals.
    static Currency fromDouble(double value);
    // The plain decimal text the program writes itself (toString, a literal in
    // the code: "-1234.5", "0.0001", "+12"); no thousands separators.  More
    // than four decimals round half to even.  Empty or malformed text gives
    // nothing.  A typed or outside text is read by ReadAmountText instead,
    // which refuses what this would round.
    static std::optional<Currency> fromProgramText(std::string_view text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Whole baht toward zero.
    constexpr std::int64_t wholeBaht() const { return m_raw / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    constexpr Currency abs() const { return Currency(m_raw < 0 ? -m_raw : m_raw); }

    // Rounds half away from zero to 0..4 decimals.
    Currency rounded(int decimals) const;
    // Drops the decimals beyond the given number, toward zero.
    Currency truncated(int decimals) const;

    // Plain text with exactly four decimals, "." as the point: "-1234.5000".
    std::string toString() const;
    // Plain text with the given decimals (rounded half away from zero), no separators.
    std::string toString(int decimals) const;

    constexpr Currency operator-() const { return Currency(-m_raw); }
    constexpr Currency operator+(Currency o) const { return Currency(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return Currency(m_raw - o.m_raw); }
    constexpr Currency operator*(std::int64_t n) const { return Currency(m_raw * n); }
    constexpr Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    constexpr Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

// Prints the amount in test failure messages.
std::ostream &operator<<(std::ostream &os, Currency c);
