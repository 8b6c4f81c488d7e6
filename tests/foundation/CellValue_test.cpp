#include "foundation/workbook/CellValue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The general conversion with 15 significant digits, which every number takes
// when it is no amount of whole satang.
QString generalText(double value)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return QString::fromLatin1(buf, res.ptr - buf);
}

} // namespace

// Amounts of whole satang are written without the general conversion: the same
// text for every such amount below ten trillion, and the general conversion's
// for everything else.
TEST(CellValue, NumberTextOfAmountsIsTheGeneralConversions)
{
    std::vector<double> values{0.01, -0.01, 0.1, -0.1, 0.05, 1, -1, 10, 100.5, 1234.56, -1234.5, 9999999999999.99,
                               -9999999999999.99, 1000000000000.01, 3100500123456, 0.3, 2.675, 1e12, 99999999999.99};
    std::mt19937_64 random(80);
    for (int i = 0; i < 100000; ++i) {
        const int digits = static_cast<int>(random() % 15) + 1;
        const auto cents = static_cast<long long>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
        values.push_back(static_cast<double>(random() % 2 ? cents : -cents) / 100);
    }
    for (const double value : values)
        EXPECT_EQ(workbook::NumberText(value), generalText(value)) << value;
    // Not whole satang, or too large: the general conversion, exponents as a cell shows them.
    const std::pair<double, const char *> others[] = {
        {0.001, "0.001"}, {1.0 / 3, "0.333333333333333"}, {0.015, "0.015"}, {1e13, "10000000000000"},
        {12345678901234.5, "12345678901234.5"}, {1e15, "1E15"}, {1e-5, "1E-5"}, {-2.5e20, "-2.5E20"},
    };
    for (const auto &[value, text] : others)
        EXPECT_EQ(workbook::NumberText(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(workbook::NumberText(0.0), QStringLiteral("0"));
    EXPECT_EQ(workbook::NumberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(workbook::NumberText(std::nan("")), QString());
}
