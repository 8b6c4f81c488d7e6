#include "dataexchange/MergePairing.h"
#include "foundation/MergeFields.h"
#include "foundation/MoneyText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(MergePairing, LinesGiveCodeTitleAndColumn)
{
    struct Case
    {
        const char *item;
        int month;
        const char *column;
        int code;
        const char *title;
        int index;
    } cases[] = {
        {"ภาษีย้อนหลัง  :#22:", 5, "คอลัมน์ C", 205, "ภาษีย้อนหลัง พ.ค.", 3},
        {"เงินเดือนย้อนหลัง  :#21:", 12, "คอลัมน์ D", 112, "เงินเดือนย้อนหลัง ธ.ค.", 4},
        {"ปรับลด \"สหกรณ์\"  :%7:", 0, "คอลัมน์ B", 2207, "ปรับลด \"สหกรณ์\"", 2},
        {"อำเภอ  :$23:", 0, "คอลัมน์ Z", 723, "อำเภอ", 26},
        {"รายรับ \"เงินเดือน\"  :@1:", 0, "คอลัมน์ AA", 801, "รายรับ \"เงินเดือน\"", 27},
        {"รายจ่าย-รายจ่าย \"เงินกู้\"  :&34:", 0, "คอลัมน์ B", 934, "รายจ่าย-รายจ่าย \"เงินกู้\"", 2},
        {"ส่งหัก \"ธนาคาร\"  :^6:", 0, "คอลัมน์ A", 2306, "ส่งหัก \"ธนาคาร\"", 1},
        {"ชื่อ นามสกุล  :#2:", 0, "คอลัมน์ GR", 2, "ชื่อ นามสกุล", 200},
        {"ตำแหน่ง :#32:", 0, "คอลัมน์ E", 32, "ตำแหน่ง", 5},
    };
    for (const Case &c : cases) {
        const QString line = PairingLine(u(c.item), c.month, u(c.column));
        const PairedColumn p = ParsePairingLine(line);
        EXPECT_EQ(p.code, c.code) << line.toStdString();
        EXPECT_EQ(p.title, u(c.title)) << line.toStdString();
        EXPECT_EQ(p.column, c.index) << line.toStdString();
    }
    EXPECT_EQ(PairingLine(u("ภาษีย้อนหลัง  :#22:"), 5, u("คอลัมน์ C")), u("ภาษีย้อนหลัง  :#22: $5 > คอลัมน์ C"));
    EXPECT_EQ(SheetColumnLines().size(), 200);
    EXPECT_EQ(SheetColumnLines().constLast(), u("คอลัมน์ GR"));
}

TEST(MergePairing, WidthsByCodeOfEachWindow)
{
    const std::tuple<int, int, int> widths[] = {{1, 14, 10}, {2, 29, 25}, {18, 29, 25}, {20, 29, 25}, {3, 24, 20},
                                                {4, 24, 20}, {32, 24, 12}, {10, 19, 15}, {11, 19, 15}, {16, 12, 12},
                                                {801, 12, 12}};
    for (const auto &[code, export_, merge] : widths) {
        EXPECT_EQ(ExportColumnWidth(code), export_) << code;
        EXPECT_EQ(MergeColumnWidth(code), merge) << code;
    }
}

TEST(MergePairing, EveryItemFromColumnBWithTwelveMonthsEach)
{
    const QStringList catalogue = MergeFieldCatalogue();
    const AllPairings all = PairEveryItem(catalogue);
    ASSERT_FALSE(all.lines.isEmpty());
    EXPECT_FALSE(all.cut);
    EXPECT_EQ(ParsePairingLine(all.lines.constFirst()).column, 2);
    EXPECT_EQ(ParsePairingLine(all.lines.constFirst()).code, 1);
    int last = 1;
    QStringList taxTitles;
    for (const QString &line : all.lines) {
        const PairedColumn p = ParsePairingLine(line);
        EXPECT_EQ(p.column, last + 1) << line.toStdString();
        last = p.column;
        EXPECT_FALSE(line.startsWith(u'*'));
        if (p.code / 100 == 2 && p.code < 300)
            taxTitles << p.title;
        if (line.contains(u":&")) {
            EXPECT_TRUE(line.startsWith(u("รายจ่าย-"))) << line.toStdString();
        }
        if (line.contains(u":%")) {
            EXPECT_TRUE(line.startsWith(u("ปรับลด-"))) << line.toStdString();
        }
        if (line.contains(u":^")) {
            EXPECT_TRUE(line.startsWith(u("ส่งหัก-"))) << line.toStdString();
        }
    }
    EXPECT_LE(last, 200);
    ASSERT_EQ(taxTitles.size(), 12);
    EXPECT_EQ(taxTitles.constFirst(), u("ภาษีย้อนหลัง ม.ค."));
    EXPECT_EQ(taxTitles.constLast(), u("ภาษีย้อนหลัง ธ.ค."));
}

TEST(MergePairing, StopsAtColumnGR)
{
    QStringList catalogue;
    for (int i = 0; i < 250; ++i)
        catalogue << u("รหัสหน่วย  :#17:");
    const AllPairings all = PairEveryItem(catalogue);
    EXPECT_TRUE(all.cut);
    EXPECT_EQ(all.lines.size(), 199);
    EXPECT_EQ(ParsePairingLine(all.lines.constLast()).column, 200);
    EXPECT_EQ(PairingsCutText(), u("รายการข้อมูลเกิน 200 คอลัมน์ ส่งได้ถึงคอลัมน์ GR เท่านั้น"));
}

TEST(MergePairing, HeadingsAndPastMonthItems)
{
    EXPECT_TRUE(IsHeadingLine(u(" *** รายการรับ ***")));
    EXPECT_FALSE(IsHeadingLine(u("ชื่อ นามสกุล  :#2:")));
    EXPECT_TRUE(IsPastMonthItem(u("ตกเบิกย้อนหลัง  :#24:")));
    EXPECT_FALSE(IsPastMonthItem(u("รหัสหน่วยย่อย  :#19:")));
    EXPECT_FALSE(IsPastMonthItem(u("อำเภอ  :$21:")));
    EXPECT_TRUE(IsPastMonthCode(501));
    EXPECT_TRUE(IsPastMonthCode(112));
    EXPECT_FALSE(IsPastMonthCode(113));
    EXPECT_FALSE(IsPastMonthCode(100));
    EXPECT_FALSE(IsPastMonthCode(26));
}

TEST(MergePairing, TypedNumbersAsExcelReadsThem)
{
    const std::pair<const char *, double> numbers[] = {
        {"1,500.50", 1500.5}, {"(1,234.00)", -1234}, {"-7", -7}, {"15000", 15000}, {" 12.25 ", 12.25}, {".5", 0.5},
        {"+1,234,567.5", 1234567.5}, {"-.25", -0.25}};
    for (const auto &[text, value] : numbers) {
        const std::optional<Currency> n = TypedNumber(u(text));
        ASSERT_TRUE(n) << text;
        EXPECT_DOUBLE_EQ(n->toDouble(), value) << text;
    }
    for (const char *text : {"", "abc", "12-3", "1,2", "(-5)", "5.", "-", "3100-50012", "สมชาย 12", "๑๒๓", "12\t5",
                             "1,2345", "1234,567", ",123", "1,234,", "1.2.3", "1.5,000"})
        EXPECT_FALSE(TypedNumber(u(text))) << text;
}

// The merge writes an amount's number without making its text: the same number
// as Excel reads from the text, every rounding and sign of it.
TEST(MergePairing, TypedMoneyIsTheNumberOfTheAmountsText)
{
    std::vector<std::int64_t> raws{1, -1, 49, -49, 50, -50, 51, -51, 149, 150, -150, 9999, 10000, 12345678,
                                   -12345678, 99999999950, -99999999950, 100'000'000'000'000'000,
                                   -100'000'000'000'000'000};
    std::mt19937_64 random(80);
    for (int i = 0; i < 20000; ++i) {
        const int digits = static_cast<int>(random() % 17) + 1;
        std::int64_t raw = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
        raws.push_back(random() % 2 ? raw : -raw);
    }
    for (const std::int64_t raw : raws) {
        const Currency amount = Currency::fromRaw(raw);
        if (amount.isZero())
            continue;
        const std::optional<Currency> typed = TypedMoney(amount);
        ASSERT_TRUE(typed) << raw;
        const std::optional<Currency> read = TypedNumber(FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount));
        ASSERT_TRUE(read) << raw;
        EXPECT_EQ(typed->raw(), read->raw()) << raw;
        EXPECT_EQ(std::signbit(typed->toDouble()), std::signbit(read->toDouble())) << raw;
    }
    EXPECT_FALSE(TypedMoney(Currency::fromRaw(100'000'000'000'000'001)));
    EXPECT_FALSE(TypedMoney(Currency::fromRaw(-100'000'000'000'000'001)));
}

} // namespace
