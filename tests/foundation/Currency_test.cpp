/*
 * Checks how amounts become a whole count of ten-thousandths, and how that count is rounded and
 * printed.
 */
#include "foundation/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesExactDecimalsAndRejectsJunk)
{
    struct Case { const char *text; std::optional<std::int64_t> raw; };
    // Text past four decimals rounds an exact half to the even unit: 0.00005 is 0.5 units and
    // gives 0, 0.00015 is 1.5 and gives 2.
    const Case cases[] = {
        {"1234.5", 12345000},   {"-0.0001", -1},      {"+12", 120000},
        {".5", 5000},           {"7.", 70000},        {"0.00005", 0},
        {"0.00015", 2},         {"0.000051", 1},      {"", std::nullopt},
        {"-", std::nullopt},    {"1,000", std::nullopt}, {"12a", std::nullopt},
        {" 1", std::nullopt},   {".", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = Currency::fromProgramText(c.text);
        ASSERT_EQ(got.has_value(), c.raw.has_value()) << c.text;
        // The assertion above matched both sides, so c.raw holds a value here too.
        if (got) {
            EXPECT_EQ(got->raw(), *c.raw) << c.text;
        }
    }
}

TEST(Currency, RoundsHalfAwayFromZeroAndWritesPlainText)
{
    EXPECT_EQ(Currency::fromRaw(12345).rounded(2), Currency::fromRaw(12300));
    EXPECT_EQ(Currency::fromRaw(12350).rounded(2), Currency::fromRaw(12400));
    EXPECT_EQ(Currency::fromRaw(-12350).rounded(2), Currency::fromRaw(-12400));
    EXPECT_EQ(Currency::fromRaw(-12359).truncated(2), Currency::fromRaw(-12300));
    // Half a unit from a double goes away from zero, whereas the same amount as text gives 0.
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 1);
    EXPECT_EQ(Currency::fromDouble(-2.5).toString(), "-2.5000");
    // -0.0005 rounds to zero and must drop its minus sign.
    EXPECT_EQ(Currency::fromRaw(-5).toString(2), "0.00");
    EXPECT_EQ(Currency::fromRaw(-50).toString(2), "-0.01");
    EXPECT_EQ(Currency::baht(25000).toString(0), "25000");
    EXPECT_EQ((Currency::baht(3) - Currency::fromRaw(1)).toString(), "2.9999");
}
