#include "foundation/AmountText.h"
#include "foundation/workbook/SheetAmount.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = AmountText::Kind;

struct Case
{
    const char *text;
    int decimals;
    Kind kind;
    std::optional<std::int64_t> raw; // the amount in ten-thousandths, when one is read
};

const Case Cases[] = {
    {"", 2, Kind::Blank, 0},
    {"   ", 2, Kind::Blank, 0},
    {"\t \r\n", 2, Kind::Blank, 0},
    {"0", 2, Kind::Number, 0},
    {"123", 2, Kind::Number, 1230000},
    {"  1234.56  ", 2, Kind::Number, 12345600},
    {"1,234.56", 2, Kind::Number, 12345600},
    {"1,234,567", 2, Kind::Number, 12345670000},
    {"12,345", 2, Kind::Number, 123450000},
    {"123,456.7", 2, Kind::Number, 1234567000},
    {"+5", 2, Kind::Number, 50000},
    {"-5", 2, Kind::Number, -50000},
    {"-1,234.50", 2, Kind::Number, -12345000},
    {".5", 2, Kind::Number, 5000},
    {"5.", 2, Kind::Number, 50000},
    {"1.500", 2, Kind::Number, 15000}, // a zero beyond the satang changes nothing
    {"1.5000000", 2, Kind::Number, 15000},
    {"0012", 2, Kind::Number, 120000},
    // Thai digits are the digits they show.
    {"๑๒๓", 2, Kind::Number, 1230000},
    {"๑,๒๓๔.๕๖", 2, Kind::Number, 12345600},
    {"-๕", 2, Kind::Number, -50000},
    // Commas only between whole groups of three after a head of one to three.
    {"1,23", 2, Kind::NotNumber, std::nullopt},
    {"12,34,567", 2, Kind::NotNumber, std::nullopt},
    {"1,2345.00", 2, Kind::NotNumber, std::nullopt},
    {"1,23,456.00", 2, Kind::NotNumber, std::nullopt},
    {"1234,567", 2, Kind::NotNumber, std::nullopt},
    {",123", 2, Kind::NotNumber, std::nullopt},
    {"123,", 2, Kind::NotNumber, std::nullopt},
    {"1,,234", 2, Kind::NotNumber, std::nullopt},
    {"0,500", 2, Kind::NotNumber, std::nullopt},
    {"1,234,56", 2, Kind::NotNumber, std::nullopt},
    {"1.234,56", 2, Kind::NotNumber, std::nullopt},
    {"1234,50", 2, Kind::NotNumber, std::nullopt},
    {"1.234,5", 2, Kind::NotNumber, std::nullopt},
    {"1.2,3", 2, Kind::NotNumber, std::nullopt},
    {",", 2, Kind::NotNumber, std::nullopt},
    {" , ", 2, Kind::NotNumber, std::nullopt},
    {".", 2, Kind::NotNumber, std::nullopt},
    {"-", 2, Kind::NotNumber, std::nullopt},
    {"+", 2, Kind::NotNumber, std::nullopt},
    {"-.", 2, Kind::NotNumber, std::nullopt},
    {"--5", 2, Kind::NotNumber, std::nullopt},
    {"+-5", 2, Kind::NotNumber, std::nullopt},
    {"5-", 2, Kind::NotNumber, std::nullopt},
    {"- 5", 2, Kind::NotNumber, std::nullopt},
    {"1 234", 2, Kind::NotNumber, std::nullopt},
    {"1e3", 2, Kind::NotNumber, std::nullopt},
    {"1.5e3", 2, Kind::NotNumber, std::nullopt},
    {"1E3", 2, Kind::NotNumber, std::nullopt},
    {"(250.00)", 2, Kind::NotNumber, std::nullopt},
    {"1.2.3", 2, Kind::NotNumber, std::nullopt},
    {"12a", 2, Kind::NotNumber, std::nullopt},
    {"abc", 2, Kind::NotNumber, std::nullopt},
    {"1/2/2025", 2, Kind::NotNumber, std::nullopt},
    {"1,234.50 บาท", 2, Kind::NotNumber, std::nullopt},
    {"25,000 THB", 2, Kind::NotNumber, std::nullopt},
    {"0x10", 2, Kind::NotNumber, std::nullopt},
    {"inf", 2, Kind::NotNumber, std::nullopt},
    {"\xC2\xA0" "5", 2, Kind::NotNumber, std::nullopt},
    // No more decimals than the column keeps; never rounded away.
    {"1.005", 2, Kind::TooManyDecimals, 10000},
    {"15000.005", 2, Kind::TooManyDecimals, 150000000},
    {"-1.005", 2, Kind::TooManyDecimals, -10100},
    {"1.5", 0, Kind::TooManyDecimals, 10000},
    {"1.0", 0, Kind::Number, 10000},
    {"1.00001", 4, Kind::TooManyDecimals, 10000},
    {"1.2345", 4, Kind::Number, 12345},
    {"1.2345", 2, Kind::TooManyDecimals, 12300},
    // Too long for an amount: too large, not "no number".
    {"99999999999999999999", 2, Kind::TooLarge, std::nullopt},
    {"-99999999999999999999", 2, Kind::TooLarge, std::nullopt},
    {"922,337,203,685,476.99", 2, Kind::Number, 9223372036854769900},
    {"922337203685477", 2, Kind::TooLarge, std::nullopt},
};

TEST(AmountTextTest, EachWayOfWritingReadsOneWay)
{
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.text);
        const AmountText read = ReadAmountText(QString::fromUtf8(c.text), c.decimals);
        EXPECT_EQ(read.kind, c.kind);
        if (c.raw) {
            EXPECT_EQ(read.amount.raw(), *c.raw);
        }
    }
}

TEST(AmountTextTest, TheSignIsKeptForANumberTooLarge)
{
    EXPECT_TRUE(ReadAmountText(u"-99999999999999999999").negative);
    EXPECT_FALSE(ReadAmountText(u"99999999999999999999").negative);
}

// A sheet's cell, a typed box and the bank reader read the same text alike.
TEST(AmountTextTest, CellsAndBoxesReadTheSameAmount)
{
    for (const Case &c : Cases) {
        if (c.decimals != 2)
            continue;
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const SheetAmount cell = ReadSheetAmount(text);
        AmountRule rule;
        rule.negativeAllowed = true;
        rule.blankAllowed = true;
        rule.limit = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
        const BoxAmount box = ReadBoxAmount(text, rule);
        EXPECT_EQ(cell.kind == SheetAmount::Kind::Number, c.kind == Kind::Number);
        EXPECT_EQ(box.problem.isEmpty(), c.kind == Kind::Number || c.kind == Kind::Blank);
        if (c.kind == Kind::Number) {
            EXPECT_EQ(cell.amount.raw(), *c.raw);
            EXPECT_EQ(box.amount.raw(), *c.raw);
        }
    }
}

TEST(AmountTextTest, ABoxSaysWhatIsWrongInTheWordsOfWhatItHolds)
{
    AmountRule percent;
    percent.kind = AmountKind::Percent;
    percent.limit = Currency::baht(100);
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("-5"), percent).problem, QStringLiteral("ร้อยละติดลบ"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral(""), percent).problem, QStringLiteral("ยังไม่ได้ระบุร้อยละ"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("1.005"), percent).problem,
              QStringLiteral("ร้อยละ \"1.005\" มีทศนิยมเกิน 2 ตำแหน่ง"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("99999999999999999999"), percent).problem,
              QStringLiteral("ร้อยละ 99999999999999999999 เกินขนาดที่เก็บได้ (ไม่เกิน 100.00)"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("1,23"), percent).problem, QStringLiteral("\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง"));

    AmountRule rate;
    rate.kind = AmountKind::Rate;
    rate.zeroAllowed = false;
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("0"), rate).problem, QStringLiteral("อัตราต้องมากกว่า 0"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral(","), rate).problem, QStringLiteral("\",\" ไม่ใช่ตัวเลขที่ถูกต้อง"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral(" "), rate).problem, QStringLiteral("ยังไม่ได้ระบุอัตรา"));

    AmountRule count;
    count.kind = AmountKind::Count;
    count.whole = true;
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("2.5"), count).problem, FractionProblem(Currency::fromRaw(25000)));
    EXPECT_TRUE(ReadBoxAmount(QStringLiteral("2.0"), count).problem.isEmpty());

    AmountRule blankIsNothing;
    blankIsNothing.blankAllowed = true;
    const BoxAmount blank = ReadBoxAmount(QStringLiteral("  "), blankIsNothing);
    EXPECT_TRUE(blank.problem.isEmpty());
    EXPECT_TRUE(blank.blank);
}

} // namespace
