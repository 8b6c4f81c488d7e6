// What the back-pay list computes for an entry: the amount and text of a
// period, the fund contribution on it, and the days of February.

#include "payrecords/BackPay.h"

#include "foundation/ThaiDate.h"

#include <gtest/gtest.h>

namespace {

TDateTime day(int year, int month, int dayOfMonth)
{
    return EncodeDateBE(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(dayOfMonth));
}

Currency money(const char *text)
{
    return *Currency::fromProgramText(text);
}

struct PeriodCase
{
    TDateTime start, end;
    const char *amount;
    const char *text;
};

TEST(BackPayForPeriod, ThousandAMonthOverPeriods)
{
    const PeriodCase cases[] = {
        {day(2566, 11, 15), day(2567, 2, 10), "2878.16", "2 ด. 26 ว."},
        {day(2566, 10, 1), day(2567, 3, 31), "6000", "6 ด. "},
        {day(2567, 5, 15), day(2567, 5, 31), "548.39", "17 ว."},
        {day(2565, 10, 1), day(2566, 11, 15), "13500", "1 ป. 1 ด. 15 ว."},
        // February: the fixed 28 decides a whole month, the year's own days value it.
        {day(2567, 2, 1), day(2567, 2, 28), "1000", "1 ด. "},
        {day(2567, 2, 1), day(2567, 2, 29), "1000", "29 ว."},
        {day(2567, 2, 1), day(2567, 2, 14), "482.76", "14 ว."},
        {day(2567, 6, 1), day(2567, 6, 30), "1000", "1 ด. "},
        {day(2567, 6, 1), day(2567, 6, 29), "966.67", "29 ว."},
        // 45 odd days in the two partial months: a month more in the text only.
        {day(2567, 1, 10), day(2567, 3, 23), "2451.61", "2 ด. 15 ว."},
        // An earlier day of the same month a year on: eleven months and the days between.
        {day(2566, 3, 20), day(2567, 3, 10), "11677.42", "11 ด. 21 ว."},
    };
    for (const PeriodCase &c : cases) {
        const BackPayPeriod p = BackPayForPeriod(money("1000"), c.start, c.end);
        EXPECT_EQ(p.amount, money(c.amount)) << c.text;
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.amount;
    }
}

TEST(BackPayForPeriod, PeriodEndingBeforeItStartsOwesNothing)
{
    const BackPayPeriod p = BackPayForPeriod(money("1000"), day(2567, 3, 20), day(2567, 3, 10));
    EXPECT_FALSE(p.valid);
    EXPECT_TRUE(p.amount.isZero());
    EXPECT_TRUE(p.text.isEmpty());
    EXPECT_TRUE(BackPayForPeriod(money("1000"), day(2567, 3, 10), day(2567, 3, 10)).valid);
}

TEST(BackPayForPeriod, RoundsHalfAwayFromZeroKeepingTheSign)
{
    // 1 × 0.15 / 30 = 0.005 exactly: half a satang goes away from zero.
    EXPECT_EQ(BackPayForPeriod(money("0.15"), day(2567, 6, 1), day(2567, 6, 1)).amount, money("0.01"));
    EXPECT_EQ(BackPayForPeriod(money("-0.15"), day(2567, 6, 1), day(2567, 6, 1)).amount, money("-0.01"));
    EXPECT_EQ(BackPayForPeriod(money("-1000"), day(2567, 5, 15), day(2567, 5, 31)).amount, money("-548.39"));
}

TEST(DaysInFebruary, LeapYearsOfTheBuddhistEra)
{
    EXPECT_EQ(DaysInFebruary(2567), 29); // 2024
    EXPECT_EQ(DaysInFebruary(2566), 28);
    EXPECT_EQ(DaysInFebruary(2443), 28); // 1900
    EXPECT_EQ(DaysInFebruary(2543), 29); // 2000
}

TEST(BackPayKbk, PercentAndWholeBahtByStaffType)
{
    const KbkRounding none;
    const KbkRounding kbk{true, false, false};
    const KbkRounding goven{false, false, true};
    const KbkRounding ksj{false, true, false};
    struct Case
    {
        const char *price, *rate, *comment;
        KbkRounding rounding;
        const char *kbk;
    } cases[] = {
        {"2878.16", "3", "1", none, "86.35"},
        {"4115", "3", "1", kbk, "123"},   // 123.45
        {"4116.67", "3", "1", kbk, "124"}, // 123.50
        {"4115", "3", "", kbk, "123"},    // an empty type counts as "1"
        {"4133", "3", "2", goven, "123"}, // 123.99 is cut
        {"4133", "3", "2", kbk, "123.99"},
        {"4116.67", "3", "3", ksj, "124"},
        {"4116.67", "3", "4", ksj, "124"},
        {"4116.67", "3", "1", ksj, "123.5"},
        {"4133", "0", "1", kbk, "0"},
        {"4133", "-3", "1", none, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BackPayKbk(money(c.price), money(c.rate), QString::fromUtf8(c.comment), c.rounding), money(c.kbk))
            << c.price << " " << c.comment;
}

} // namespace
