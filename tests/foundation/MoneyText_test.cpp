/*
 * Checks how money is read from text, rounded, and written as Thai words or by number patterns.
 * Most tests are tables of input and expected output, and their Currency values come from the
 * money helper. Two kinds of rounding are kept apart: RoundDecimal and RoundMoney go one decimal
 * place at a time, while the formatting functions round once. The last test repeats a sample of
 * these calls under German-style locale settings and expects the same results.
 */
#include "foundation/ConvertError.h"
#include "foundation/MoneyText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <QLocale>

namespace {

// Dereferences the parse result without a check, so pass only text that fromProgramText accepts.
// Texts meant to fail belong in the tests of ProgramTextMoney, which gives zero for them.
Currency money(const char *text)
{
    return *Currency::fromProgramText(text);
}

} // namespace

// The amount is rounded to whole satang before it is split, so 0.995 reads as one baht. ถ้วน
// follows a baht amount without satang, except for zero, and an amount under one baht names only
// its satang. Digits are read in groups of six: 2147483647 is 2147 million and then 483647. A
// final 1 reads เอ็ด when anything stands before it, even across the million, as in 1000001.
TEST(MoneyText, BahtInThaiWords)
{
    struct Case { const char *amount; const char *words; };
    const Case cases[] = {
        {"0", "ศูนย์บาท"},
        {"0.004", "ศูนย์บาท"},              // rounds to no satang at all
        {"0.01", "หนึ่งสตางค์"},
        {"0.11", "สิบเอ็ดสตางค์"},
        {"0.50", "ห้าสิบสตางค์"},
        {"0.995", "หนึ่งบาทถ้วน"},           // rounded before it is split
        {"1", "หนึ่งบาทถ้วน"},
        {"1.01", "หนึ่งบาทหนึ่งสตางค์"},
        {"11", "สิบเอ็ดบาทถ้วน"},
        {"12.00", "สิบสองบาทถ้วน"},
        {"12.50", "สิบสองบาทห้าสิบสตางค์"},
        {"21.21", "ยี่สิบเอ็ดบาทยี่สิบเอ็ดสตางค์"},
        {"101", "หนึ่งร้อยเอ็ดบาทถ้วน"},
        {"2345.67", "สองพันสามร้อยสี่สิบห้าบาทหกสิบเจ็ดสตางค์"},
        {"1000000", "หนึ่งล้านบาทถ้วน"},
        {"1000001", "หนึ่งล้านเอ็ดบาทถ้วน"},
        {"9999999", "เก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทถ้วน"},
        {"10000000", "สิบล้านบาทถ้วน"},
        {"11000000", "สิบเอ็ดล้านบาทถ้วน"},
        {"20000001", "ยี่สิบล้านเอ็ดบาทถ้วน"},
        {"2147483647.99", "สองพันหนึ่งร้อยสี่สิบเจ็ดล้านสี่แสนแปดหมื่นสามพันหกร้อยสี่สิบเจ็ดบาทเก้าสิบเก้าสตางค์"},
        {"3000000000", "สามพันล้านบาทถ้วน"},  // beyond 32 bits it keeps counting millions
        {"-12.50", "ลบสิบสองบาทห้าสิบสตางค์"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BahtText(money(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

// Commas and outer spaces are ignored, and text that is not a number or does not fit gives zero.
// Digits past the fourth place are rounded with ties going to the even digit: 0.00005 becomes 0
// and 0.00015 becomes 0.0002, while 0.000051 is above the tie and becomes 0.0001.
TEST(MoneyText, StrToMoneyParsesOrGivesZero)
{
    struct Case { const char *text; const char *expected; };
    const Case cases[] = {
        {"1,234.50", "1234.50"}, {"  12 ", "12"},       {"-0.5", "-0.5"},
        {"+7", "7"},             {".25", "0.25"},        {"1,000,000.00", "1000000"},
        {"0.00005", "0"},        {"0.00015", "0.0002"},  {"0.000051", "0.0001"},
        {"1e3", "1000"},         {"1.5E-2", "0.015"},    {"-2.5e+1", "-25"},
        {"123456e-6", "0.1235"}, {"0.00001e0", "0"},     {"000012", "12"},
        {"12a", "0"},            {"", "0"},              {"   ", "0"},
        {"-", "0"},              {".", "0"},             {"1e", "0"},
        {"1.2.3", "0"},          {"๑๒", "0"},            {"1e400", "0"},
        {"99999999999999999999", "0"},                   {"1e-400", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgramTextMoney(QString::fromUtf8(c.text)), money(c.expected)) << c.text;
}

// Rounding starts at the last decimal digit and works up to the wanted place, with halves going
// away from zero. 0.4449 becomes 0.445 and then 0.45, where a single rounding would give 0.44.
// 0.00444 goes through 0.0044 and 0.004 to 0, but 0.00445 goes through 0.0045 and 0.005 to 0.01.
TEST(MoneyText, RoundDecimalRoundsOnePlaceAtATime)
{
    struct Case { double value; double expected; };
    const Case cases[] = {
        {0.4449, 0.45},     {37.0245, 37.03},   {0.444, 0.44},      {2.995, 3.00},
        {-1.2349, -1.24},   {1.2349, 1.24},     {453.6945, 453.70}, {86.3448, 86.35},
        {0.0, 0.0},         {12.0, 12.0},       {99.995, 100.0},    {0.004, 0.0},
        {0.00444, 0.0},     {0.00445, 0.01},    {1.23444, 1.23},    {12345678.125, 12345678.13},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundDecimal(2, c.value), c.expected) << c.value;
    // Products carrying binary noise round as the decimal amount they stand for.
    EXPECT_EQ(RoundDecimal(2, 37.0245 * 100 / 100), 37.03);
    // The exact product is 154.485, which binary arithmetic may hold slightly below; it must still
    // round up to 154.49.
    EXPECT_EQ(RoundDecimal(2, 15000.0 * 1.0299 / 100), 154.49);
    // With no places kept the carry runs all the way: 2.4449, 2.445, 2.45, 2.5, 3.
    EXPECT_EQ(RoundDecimal(0, 2.4449), 3.0);
    EXPECT_EQ(RoundDecimal(3, 1.00044449), 1.001);
}

// RoundMoney follows the same stepwise rule, so 0.4449 gives 0.45. PercentAmount takes the rate in
// percent: 3 percent of 12345.67 is 370.3701, which becomes 370.37.
TEST(MoneyText, RoundMoneyAndPercentages)
{
    EXPECT_EQ(RoundMoney(0.4449), money("0.45"));
    EXPECT_EQ(RoundMoney(-453.6945), money("-453.70"));
    EXPECT_EQ(RoundMoney(99.995), money("100"));
    EXPECT_EQ(PercentAmount(money("12345.67"), 3), money("370.37"));
    EXPECT_EQ(PercentAmount(money("20000"), 5), money("1000"));
    // A value too large for Currency is reported by an exception and not turned into zero, unlike
    // text given to ProgramTextMoney.
    EXPECT_THROW(RoundMoney(1e300), ConvertError);

    // A zero whole gives 0 instead of a division by zero. Other results are percentages with two
    // decimals.
    EXPECT_EQ(PercentOf(1, 0), 0.0);
    EXPECT_EQ(PercentOf(1, 3), 33.33);
    EXPECT_EQ(PercentOf(2, 3), 66.67);
    EXPECT_EQ(PercentOf(-1, 8), -12.5);
}

// "0" forces a digit and "#" shows one only when needed, so 0.5 is "0.50" or ".50" depending on
// the pattern. Sections divided by ";" serve positive, negative and zero amounts. Rounding happens
// once, with halves away from zero: 25000.49 stays 25000, where stepwise rounding would reach
// 25001. An amount that rounds to zero loses its minus sign.
TEST(MoneyText, PatternsOfTheReports)
{
    struct Case { const char *pattern; const char *amount; const char *expected; };
    const Case cases[] = {
        {"###,###,###,##0.00", "0.5", "0.50"},
        {"###,###,###,###.00", "0.5", ".50"},
        {"###,###,###,###.00", "1234567.891", "1,234,567.89"},
        {"###,###,###,##0.00", "1234567890.125", "1,234,567,890.13"},
        {"#,##0", "999.5", "1,000"},
        {"#,##0", "12", "12"},
        {"0.00", "1234.5", "1234.50"},
        {"0.00", "0.005", "0.01"},
        {"###########0", "25000.49", "25000"},
        {"###########0", "0", "0"},
        {"0.0#", "1.5", "1.5"},
        {"0.0#", "1.257", "1.26"},
        {"0.##", "2", "2"},
        {"000", "7", "007"},
        {"#.000000", "1.2345", "1.234500"},
        {"#,##0.00 บาท", "1500", "1,500.00 บาท"},
        {"\"฿\"#,##0", "1500", "฿1,500"},
        {"#,##0.00;(#,##0.00);-", "-1234.5", "(1,234.50)"},
        {"#,##0.00;(#,##0.00);-", "0", "-"},
        {"#,##0.00", "-1234.5", "-1,234.50"},
        {"0.00", "-0.001", "0.00"},
        {"", "12.5", "12.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), money(c.amount)), QString::fromUtf8(c.expected))
            << c.pattern << " " << c.amount;
}

// FormatMoneyAs leaves zero blank and puts negatives in parentheses even though the pattern has no
// section for them. FormatMoney prints zero as 0.00 and uses a minus sign.
TEST(MoneyText, FormatMoneyAsAndFormatMoney)
{
    const QString pattern = QStringLiteral("###,###,###,##0.00");
    EXPECT_EQ(FormatMoneyAs(pattern, Currency()), QString());
    EXPECT_EQ(FormatMoneyAs(pattern, money("-1234.5")), QStringLiteral("(1,234.50)"));
    EXPECT_EQ(FormatMoneyAs(pattern, money("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatMoneyAs(QStringLiteral("###,###,###,###.00"), money("0.5")), QStringLiteral(".50"));
    EXPECT_EQ(FormatMoneyAs(QStringLiteral("###,###,###,###.00"), money("-0.5")), QStringLiteral("(.50)"));

    EXPECT_EQ(FormatMoney(Currency()), QStringLiteral("0.00"));
    EXPECT_EQ(FormatMoney(money("-1234.5")), QStringLiteral("-1,234.50"));
    EXPECT_EQ(FormatMoney(money("0.5")), QStringLiteral("0.50"));
    // Too many digits for a double, whose neighbouring values here are about 0.016 apart, so the
    // formatting must work on the exact decimal amount.
    EXPECT_EQ(FormatMoney(money("123456789012345.675")), QStringLiteral("123,456,789,012,345.68"));
    // The smallest raw value has no positive counterpart in 64 bits, so taking its absolute value
    // in the same type would overflow.
    EXPECT_EQ(FormatMoney(Currency::fromRaw(INT64_MIN)), QStringLiteral("-922,337,203,685,477.58"));
}

// IsNumeric accepts whole numbers only within 32 bits and an exponent only after a decimal point:
// "1.5e3" passes and "1e3" does not. A value too large for a double is refused, but one too small
// is accepted. ProgramTextInt cuts the fraction toward zero, so -3.9 gives -3. It gives 0 for text
// it cannot read, for commas and for values beyond 32 bits.
TEST(MoneyText, IsNumericAndStrToIntSafe)
{
    struct Numeric { const char *text; bool expected; };
    const Numeric numeric[] = {
        {"12", true},          {" 12.5 ", true},     {"-7", true},          {"+7", true},
        {"2147483647", true},  {"-2147483648", true}, {"2147483648", false}, {"3000000000", false},
        {"1,2", false},        {"", false},          {"  ", false},         {"12a", false},
        {"1.5e3", true},       {".5", true},         {"5.", true},          {".", false},
        {"1e3", false},        {"1.0e400", false},   {"1.0e-400", true},    {"nan", false},
        {"1.inf", false},      {"0x1A", false},      {"๑๒", false},
    };
    for (const Numeric &c : numeric)
        EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.expected) << c.text;

    struct IntCase { const char *text; int expected; };
    const IntCase ints[] = {
        {"12.7", 12}, {"1,000", 0}, {" 42 ", 42}, {"-3.9", -3},  {".5", 0},
        {"", 0},      {"abc", 0},   {"12 .5", 0}, {"2147483647", 2147483647},
        {"2147483648", 0},
    };
    for (const IntCase &c : ints)
        EXPECT_EQ(ProgramTextInt(QString::fromUtf8(c.text)), c.expected) << c.text;
}

namespace {

// A comma decimal point and a dot thousands separator, as German and French locales have.
class CommaPunct : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One character with the value 3, not the digit "3": groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(MoneyText, NumberTextIgnoresTheProcessLocale)
{
    // Run once before the locales change and once while they are changed. Results that are not
    // text are turned into "ok" or an empty string so that one list can hold them.
    const auto run = [] {
        return std::vector<QString>{
            FormatMoney(money("-1234.5")),
            FormatMoneyAs(QStringLiteral("###,###,###,###.00"), money("0.5")),
            QString::number(RoundDecimal(2, 453.6945), 'f', 2),
            ProgramTextMoney(QStringLiteral("1,234.50")) == money("1234.5") ? QStringLiteral("ok") : QString(),
            IsNumeric(QStringLiteral("12.5")) ? QStringLiteral("ok") : QString(),
            BahtText(money("12.50")),
        };
    };
    const auto expected = run();

    // The locale object takes ownership of the facet. A locale with a custom facet has no name, so
    // installing it leaves the C locale alone, which is why setlocale is called separately.
    const std::locale oldLocale = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Copied into a string because a later setlocale call may overwrite the buffer this pointer
    // refers to.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    // Installed only on some machines; the facet above covers the rest.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const QLocale oldQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Results are only collected here and compared after the old locales are back, so a failed
    // check cannot leave later tests running with German settings.
    const auto got = run();
    const double rounded = RoundDecimal(2, 86.3448);

    QLocale::setDefault(oldQt);
    std::setlocale(LC_ALL, oldC.c_str());
    std::locale::global(oldLocale);

    EXPECT_EQ(got, expected);
    EXPECT_EQ(rounded, 86.35);
}
