/*
 * Checks the conversion between a date and its text of year, month and day in eight digits, where
 * a year above 2450 is read as Buddhist and lies 543 ahead of the Christian one. Reading, refusing
 * and writing are tested apart, and the last test covers the digit check, the number parsing and
 * the padding beneath them.
 */
#include "foundation/ConvertError.h"
#include "foundation/datepicker/DateFieldText.h"

#include <gtest/gtest.h>

namespace {

TDateTime dateOf(int y, int m, int d)
{
    return DateTimeOf(QDate(y, m, d));
}

} // namespace

TEST(DateFieldText, ReadsTheEightDigitText)
{
    const QDate today = QDate::currentDate();
    struct Case { const char *text; QDate expected; };
    const Case cases[] = {
        {"25670715", QDate(2024, 7, 15)},
        {" 25670715\t", QDate(2024, 7, 15)},
        {"25661301", QDate(2566 - 543, 1, 1)},   // month 13 is January of the same year
        {"25661201", QDate(2566 - 543, 12, 1)},
        {"24500101", QDate(2450, 1, 1)},          // 2450 is taken as a Christian year
        {"24510101", QDate(1908, 1, 1)},
        {"00000000", today},
        {"abcdefgh", today},
        {"2567", today},                          // missing month and day
        {"", QDate(1899, 12, 30)},
        {"   ", QDate(1899, 12, 30)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QDateOf(StrYYYYMMDDToDate(QString::fromLatin1(c.text))), c.expected) << c.text;
}

TEST(DateFieldText, UnreadableTextsThrow)
{
    // April has no day 31, and 2568 becomes 2025, which has no 29 February. These texts throw
    // instead of falling back to today as letters do.
    for (const char *text : {"25670431", "2567.715", "256707.5", "25680229x"})
        EXPECT_THROW(StrYYYYMMDDToDate(QString::fromLatin1(text)), ConvertError) << text;
}

TEST(DateFieldText, WritesTheEightDigitText)
{
    // The added half day is noon, which the text leaves out.
    EXPECT_EQ(DateToStrYYYYMMDD(dateOf(2024, 7, 15) + 0.5), QStringLiteral("25670715"));
    EXPECT_EQ(DateToStrYYYYMMDD(dateOf(1908, 1, 1)), QStringLiteral("24510101"));
    // From 2450 on the year is kept and read back as the same Buddhist-era year.
    EXPECT_EQ(DateToStrYYYYMMDD(dateOf(2460, 3, 1)), QStringLiteral("24600301"));
    EXPECT_EQ(QDateOf(StrYYYYMMDDToDate(QStringLiteral("24600301"))), QDate(1917, 3, 1));
    EXPECT_EQ(DateToStrYYYYMMDD(dateOf(1, 1, 1)), QStringLiteral("05440101"));
}

TEST(DateFieldText, Pieces)
{
    // A dot passes the digit check, yet SafeStrToInt throws on it below.
    EXPECT_TRUE(IsDateDigits(QString()));
    EXPECT_TRUE(IsDateDigits(QStringLiteral("12.5")));
    EXPECT_FALSE(IsDateDigits(QStringLiteral("1 2")));
    EXPECT_EQ(SafeStrToInt(QStringLiteral(" 07 ")), 7);
    EXPECT_EQ(SafeStrToInt(QStringLiteral("-7")), 0);
    EXPECT_EQ(SafeStrToInt(QString()), 0);
    EXPECT_THROW(SafeStrToInt(QStringLiteral("7.")), ConvertError);
    // The blank must go before padding, or " 7" would already be two characters wide. Longer texts
    // are never cut.
    EXPECT_EQ(PadZerosLeft(QStringLiteral(" 7"), 2), QStringLiteral("07"));
    EXPECT_EQ(PadZerosLeft(QStringLiteral("12345"), 4), QStringLiteral("12345"));
}
