/*
 * Pins down the string helpers with small tables of inputs and expected results, printing the
 * input of a row that fails. Literals pass through u(), which reads them as UTF-8, so Thai letters
 * can stand beside the separators. ItemCode and ItemText take the two halves of entries such as
 * "1..ข้าราชการ", and NextToken eats a line piece by piece, changing the text it is given.
 */
#include "foundation/StrUtil.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct BinaryCase
{
    const char *a;
    const char *b;
    const char *expected;
};

TEST(StrUtil, AppendComma)
{
    // Only an empty left side drops the separator: "" and "a" give "a", but "a" and "" give "a, ".
    const BinaryCase cases[] = {
        {"", "a", "a"},
        {"a", "b", "a, b"},
        {"a", "", "a, "},
        {"", "", ""},
        {"a, b", "ค", "a, b, ค"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppendComma(u(c.a), u(c.b)), u(c.expected)) << c.a << " + " << c.b;
}

TEST(StrUtil, RemoveChar)
{
    EXPECT_EQ(RemoveChar(u("1,234,567.50"), QLatin1Char(',')), u("1234567.50"));
    EXPECT_EQ(RemoveChar(u(",,,"), QLatin1Char(',')), u(""));
    EXPECT_EQ(RemoveChar(u("ก,ข"), QLatin1Char(',')), u("กข"));
    EXPECT_EQ(RemoveChar(u("abc"), QLatin1Char(',')), u("abc"));
}

struct PadCase
{
    const char *text;
    int width;
    const char *expected;
};

TEST(StrUtil, PadLeftZeros)
{
    // Trimming comes before measuring: " 7 " shrinks to "7" and gets one zero for width 2. A text
    // already wide enough is never cut. The literal "\x01" "9" is split because the hex escape
    // would otherwise swallow the 9.
    const PadCase cases[] = {
        {" 7 ", 2, "07"},
        {"123", 2, "123"},
        {"12", 2, "12"},
        {"", 3, "000"},
        {"\t5\r\n", 3, "005"},
        {"\x01" "9\x1f", 2, "09"}, // control characters are trimmed like blanks
        {" 1 2 ", 4, "01 2"},      // inner blanks stay
        {"7", 0, "7"},
        {"7", -1, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadLeftZeros(u(c.text), c.width), u(c.expected)) << '"' << c.text << "\" " << c.width;
}

struct IntCase
{
    int value;
    int width;
    const char *expected;
};

TEST(StrUtil, IntToStrZero)
{
    // Zeros go in front of the whole number text, sign included, so -5 in width 4 is "00-5". The
    // smallest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus applies.
    const IntCase cases[] = {
        {7, 3, "007"},
        {-5, 4, "00-5"},
        {123, 2, "123"},
        {0, 2, "00"},
        {2568, 4, "2568"},
        {-2147483647 - 1, 1, "-2147483648"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntToStrZero(c.value, c.width), u(c.expected)) << c.value << ' ' << c.width;
}

struct UnaryCase
{
    const char *text;
    const char *expected;
};

TEST(StrUtil, ItemCode)
{
    // The code ends at the first point and is then trimmed. Without a point the whole trimmed text
    // is the code; with a point in front the code is empty.
    const UnaryCase cases[] = {
        {"abc", "abc"},
        {"1..ข้าราชการ", "1"},
        {" 99 ..ข้อมูลทุกหน่วยตามแผน", "99"},
        {"  abc  ", "abc"},
        {"", ""},
        {".x", ""},
        {"01..a..b", "01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemCode(u(c.text)), u(c.expected)) << c.text;
}

TEST(StrUtil, ItemText)
{
    // Unless a second point follows the first one directly, the text comes back unchanged.
    const UnaryCase cases[] = {
        {"1..ข้าราชการ", "ข้าราชการ"},
        {"01..a..b", "b"},
        {"a.b", "a.b"},
        {"", ""},
        {"abc", "abc"},
        {"1.. text ", " text "},  // the rest is not trimmed
        {"a.b..c", "a.b..c"},     // only the first point decides
        {"1...x", ".x"},
        {"1..", ""},
        {"x.", "x."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemText(u(c.text)), u(c.expected)) << c.text;
}

struct TokenCase
{
    const char *text;
    const char *token;
    const char *rest;
};

TEST(StrUtil, NextToken)
{
    const TokenCase cases[] = {
        {"a|b", "a", "b"},
        {"|b", "", "b"},
        {"ab", "ab", ""},
        {"", "", ""},
        {"a|", "a", ""},
        {"a|b|c", "a", "b|c"},
        {"ชื่อ|สกุล", "ชื่อ", "สกุล"},
    };
    for (const auto &c : cases) {
        // Needs a named copy, because NextToken leaves the rest of the text in its argument.
        QString text = u(c.text);
        EXPECT_EQ(NextToken(text, QLatin1Char('|')), u(c.token)) << c.text;
        EXPECT_EQ(text, u(c.rest)) << c.text;
    }
}

TEST(StrUtil, NextTokenWalksAWholeLine)
{
    QString line = u("3|40|60");
    QStringList parts;
    // Ends because every call takes a token and its separator off the front: "3|40|60", "40|60",
    // "60", then empty.
    while (!line.isEmpty())
        parts << NextToken(line, QLatin1Char('|'));
    EXPECT_EQ(parts, (QStringList{u("3"), u("40"), u("60")}));
}

TEST(StrUtil, UrlSpaces)
{
    EXPECT_EQ(UrlSpaces(u("a b  c")), u("a%20b%20%20c"));
    EXPECT_EQ(UrlSpaces(u("")), u(""));
    EXPECT_EQ(UrlSpaces(u("no-blank")), u("no-blank"));
}

} // namespace
