/*
 * Checks the conversions between day numbers, Qt dates and Thai date texts, whose Buddhist-era
 * years run 543 ahead of Christian ones. A TDateTime counts days from 30 December 1899 and keeps
 * the time of day in its fraction; dateOf builds such values from Christian dates. Zero parts and
 * empty texts have fallbacks of their own, while impossible dates throw ConvertError.
 */
#include "foundation/ConvertError.h"
#include "foundation/reading/MonthDays.h"
#include "foundation/ThaiDate.h"

#include <gtest/gtest.h>

namespace {

TDateTime dateOf(int y, int m, int d)
{
    return DateTimeOf(QDate(y, m, d));
}

} // namespace

TEST(ThaiDate, ConvertsBetweenQtAndDateTimeValues)
{
    EXPECT_EQ(dateOf(1899, 12, 30), 0.0);
    EXPECT_EQ(dateOf(2025, 1, 1), 45658.0);
    EXPECT_EQ(QDateOf(45658.75), QDate(2025, 1, 1));
    // Before day 0 the fraction is still the time of day.
    EXPECT_EQ(QDateTimeOf(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // Day -1 is 29 December, and the .25 is a quarter of a day after its midnight, 06:00.
    EXPECT_EQ(DateTimeOf(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(DateTimeOf(QDateTime(QDate(2025, 1, 1), QTime(18, 0))), 45658.75);
    // A day number far out of range gives an invalid QDate here, not an exception.
    EXPECT_FALSE(QDateOf(1e9).isValid());
}

TEST(ThaiDate, DecodesToBuddhistEra)
{
    std::uint16_t y, m, d;
    // Day 0 is decoded as a real date, 1899 + 543 = 2442, whereas ThaiDateText writes nothing for
    // it.
    DecodeThaiDate(0, y, m, d);
    EXPECT_EQ(y, 2442);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 30);
    // The fraction has to be cut off and not rounded, or 0.99 would turn 29 February into 1 March.
    DecodeThaiDate(dateOf(2024, 2, 29) + 0.99, y, m, d);
    EXPECT_EQ(y, 2567);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
}

TEST(ThaiDate, EncodesEitherEraAndWrapsMonths)
{
    struct Case { std::uint16_t y, m, d; QDate expected; };
    // A year above 2450 loses 543: 2568 becomes 2025 and 2451 becomes 1908. Months past 12 wrap
    // without moving the year, so 24 is December.
    const Case cases[] = {
        {2568, 1, 15, QDate(2025, 1, 15)},
        {2025, 1, 15, QDate(2025, 1, 15)},
        {2568, 13, 1, QDate(2025, 1, 1)},   // month 13 is January of the same year
        {2568, 24, 31, QDate(2025, 12, 31)},
        {2568, 12, 31, QDate(2025, 12, 31)},
        {2451, 1, 1, QDate(1908, 1, 1)},
        {2450, 1, 1, QDate(2450, 1, 1)},    // 2450 and below are Christian years
        {2567, 2, 29, QDate(2024, 2, 29)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QDateOf(EncodeDateBE(c.y, c.m, c.d)), c.expected) << c.y << "-" << c.m << "-" << c.d;

    // A zero day, year or month means today, whatever the other parts hold. The throws further
    // down are for non-zero parts that form no date: 2568 is 2025, which has no 29 February.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QDateOf(EncodeDateBE(2568, 5, 0)), today);
    EXPECT_EQ(QDateOf(EncodeDateBE(0, 1, 1)), today);
    EXPECT_EQ(QDateOf(EncodeDateBE(2568, 0, 1)), today);

    EXPECT_THROW(EncodeDateBE(2568, 2, 29), ConvertError);
    EXPECT_THROW(EncodeDateBE(2568, 4, 31), ConvertError);
    EXPECT_THROW(EncodeDateBE(65535, 1, 1), ConvertError);
}

TEST(ThaiDate, MonthNames)
{
    EXPECT_EQ(ThaiMonthName(1, false), QStringLiteral("มกราคม"));
    EXPECT_EQ(ThaiMonthName(2, false), QStringLiteral("กุมภาพันธ์"));
    EXPECT_EQ(ThaiMonthName(12, false), QStringLiteral("ธันวาคม"));
    EXPECT_EQ(ThaiMonthName(3, true), QStringLiteral("มี.ค."));
    EXPECT_EQ(ThaiMonthName(12, true), QStringLiteral("ธ.ค."));
    // Months outside 1 to 12 have an empty name; 13 is not wrapped here as EncodeDateBE does.
    EXPECT_EQ(ThaiMonthName(0, true), QString());
    EXPECT_EQ(ThaiMonthName(13, false), QString());
}

TEST(ThaiDate, DateTexts)
{
    struct Case { TDateTime date; bool shortForm; const char *expected; };
    // The short form writes the year less 2500 without padding: 2568 gives 68, 2505 gives 5 and
    // 2490 gives -10. The long form keeps the full year and puts two blanks on both sides of the
    // month.
    const Case cases[] = {
        {dateOf(2025, 1, 15), true, "15 ม.ค.68"},
        {dateOf(2025, 1, 15), false, "15  มกราคม  2568"},
        {dateOf(2007, 5, 5), true, "5 พ.ค.50"},
        {dateOf(1962, 6, 1), true, "1 มิ.ย.5"},    // 2505 BE
        {dateOf(1947, 10, 3), true, "3 ต.ค.-10"},  // 2490 BE
        {dateOf(1903, 1, 1), false, "1  มกราคม  2446"},
        {dateOf(1902, 12, 31), false, ""},         // 2445 BE is "no date"
        {0, true, ""},
        {0, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThaiDateText(c.shortForm, c.date), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(ThaiDate, DaysInMonth)
{
    // Day 0 lies in December 1899, hence 31.
    EXPECT_EQ(DaysInMonthOf(0), 31);
    EXPECT_EQ(DaysInMonthOf(dateOf(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthOf(dateOf(2025, 2, 10)), 28);
    EXPECT_EQ(DaysInMonthOf(dateOf(2025, 4, 30)), 30);
    EXPECT_EQ(DaysInMonthOf(dateOf(2025, 12, 31)), 31);
}

// Of a Buddhist-era year, or of any year when none is given: February may
// then have its 29th.
TEST(ThaiDate, DaysInMonthOfABuddhistYear)
{
    // Leap years follow the Christian year: 2443 is 1900, a century year without a 29th, while
    // 2543 is 2000 and has one. A month outside 1 to 12 has 0 days.
    const struct
    {
        int month, yearBE, days;
    } cases[] = {
        {2, 0, 29}, {2, 2567, 29}, {2, 2568, 28}, {2, 2443, 28}, {2, 2543, 29},
        {4, 0, 30}, {12, 2568, 31}, {0, 2568, 0}, {13, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DaysInMonthBE(c.month, c.yearBE), c.days) << c.month << "/" << c.yearBE;
}

TEST(ThaiDate, ReadsEightCharacterTexts)
{
    // A blank text is day 0, but eight zeros are a date with zero parts and give today.
    EXPECT_EQ(ThaiStrToDate(QString()), 0.0);
    EXPECT_EQ(ThaiStrToDate(QStringLiteral("   ")), 0.0);
    EXPECT_EQ(QDateOf(ThaiStrToDate(QStringLiteral("25670229"))), QDate(2024, 2, 29));
    EXPECT_EQ(QDateOf(ThaiStrToDate(QStringLiteral(" 25680101\t\r\n"))), QDate(2025, 1, 1));
    EXPECT_EQ(QDateOf(ThaiStrToDate(QStringLiteral("25680500"))), QDate::currentDate());
    EXPECT_EQ(QDateOf(ThaiStrToDate(QStringLiteral("00000000"))), QDate::currentDate());

    // Eight characters are not enough: "2568-1-1" has them but is not all digits, and "25680132"
    // is all digits but names no day.
    const char *bad[] = {"25680229", "2568", "2568011", "2568AB01", "2568-1-1", "25680132", "ปปปปดดวว"};
    for (const char *text : bad)
        EXPECT_THROW(ThaiStrToDate(QString::fromUtf8(text)), ConvertError) << text;
}

TEST(ThaiDate, WritesEightCharacterTexts)
{
    // Day 0 is written as its own date, so a blank text read by ThaiStrToDate does not come back
    // blank. The year is padded to four digits: 1 + 543 gives "0544".
    EXPECT_EQ(DateToThaiStr(0), QStringLiteral("24421230"));
    EXPECT_EQ(DateToThaiStr(dateOf(2025, 1, 1) + 0.5), QStringLiteral("25680101"));
    EXPECT_EQ(DateToThaiStr(dateOf(1, 1, 1)), QStringLiteral("05440101"));
    for (const char *text : {"25670229", "25681231", "24900615"}) {
        const QString t = QString::fromLatin1(text);
        EXPECT_EQ(DateToThaiStr(ThaiStrToDate(t)), t);
    }
}
