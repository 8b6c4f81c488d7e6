// The one reading of a Buddhist-era year and of an eight-digit date that
// every box, prompt and file of the program goes through.

#include "foundation/reading/CountRules.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Arabic or Thai digits, blanks and invisible characters at the edges read as
// the same year; any other text is refused in words quoting it, never read as
// this year or as part of itself.
TEST(ReadBuddhistYear, EveryWayOfWritingAYearReadsOneWay)
{
    const struct
    {
        const char *text;
        int year; // 0: refused
        const char *problem;
    } cases[] = {
        {"2566", 2566, ""},
        {"๒๕๖๖", 2566, ""},
        {" 2566 ", 2566, ""},
        {"2566\u200B", 2566, ""},
        {"\u00A0๒๕๖๖\uFEFF", 2566, ""},
        {"2,566", 2566, ""},
        {"2566.0", 2566, ""},
        {"๒5๖6", 2566, ""},
        {"2400", 2400, ""},
        {"2999", 2999, ""},
        {"", 0, "ยังไม่ได้ระบุปี"},
        {" \u200B ", 0, "ยังไม่ได้ระบุปี"},
        {"2025", 0, "ปี \"2025\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"66", 0, "ปี \"66\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"๔๕๐", 0, "ปี \"๔๕๐\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"3000", 0, "ปี \"3000\" เกินกว่าที่รับได้ (ไม่เกิน 2999) (เช่น 2568)"},
        {"25670", 0, "ปี \"25670\" เกินกว่าที่รับได้ (ไม่เกิน 2999) (เช่น 2568)"},
        {"-2566", 0, "ปี \"-2566\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"2.5", 0, "ปี \"2.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
        {"2566.5", 0, "ปี \"2566.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
        {"1,23", 0, "\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"1.5e3", 0, "\"1.5e3\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"พ.ศ. 2566", 0, "\"พ.ศ. 2566\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"25\u200B66", 0,
         "\"25\u200B66\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างความกว้างศูนย์ (U+200B) ซึ่งมองไม่เห็นอยู่ในตัวเลข (เช่น 2568)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const BoxCount read = ReadBuddhistYear(u(c.text));
        EXPECT_EQ(read.problem, u(c.problem));
        EXPECT_EQ(read.value, c.year);
    }
}

// DDMMYYYY of Arabic or Thai digits with a Buddhist-era year is the calendar
// day; a text that is not eight digits, a year out of the Buddhist era's
// range or a day that does not exist is none.
TEST(ReadDayMonthYearDigits, EightDigitsOfEitherKindAreTheDay)
{
    const struct
    {
        const char *text;
        QDate date; // invalid: none
    } cases[] = {
        {"31122567", QDate(2024, 12, 31)},
        {"๓๑๑๒๒๕๖๗", QDate(2024, 12, 31)},
        {"3112๒๕๖๗", QDate(2024, 12, 31)},
        {" 01032567\u00A0", QDate(2024, 3, 1)},
        {"29022567", QDate(2024, 2, 29)},
        {"29022566", QDate()},
        {"32122567", QDate()},
        {"31132567", QDate()},
        {"31122024", QDate()},
        {"1032567", QDate()},
        {"311225670", QDate()},
        {"3112.567", QDate()},
        {"31 12 2567", QDate()},
        {"3112\u200B2567", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> date = ReadDayMonthYearDigits(u(c.text));
        EXPECT_EQ(date.has_value(), c.date.isValid());
        if (date) {
            EXPECT_EQ(*date, c.date);
        }
    }
}

} // namespace
