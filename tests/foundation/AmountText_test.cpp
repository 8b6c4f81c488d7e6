/*
 * Checks the one grammar by which amounts and whole numbers are read from text, and the exact Thai
 * wording given when a text is refused. The Cases table drives two tests: one gives every row to
 * ReadAmountText, the other gives the rows for two decimals to the sheet and box readers, so such
 * a row makes a demand on three functions at once. Counts, invisible characters and satang fields
 * have tables or checks of their own further down. Raw amounts are ten-thousandths of a baht, so
 * 1.50 is 15000.
 */
#include "foundation/reading/AmountText.h"
#include "foundation/workbook/SheetAmount.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = AmountText::Kind;

// One writing and the reading it must give. The same text can stand in several rows with different
// decimals, since the kind depends on both: "1.2345" is a Number at 4 decimals and TooManyDecimals
// at 2.
struct Case
{
    const char *text;
    int decimals;
    Kind kind;
    std::optional<std::int64_t> raw; // the amount in ten-thousandths, when one is read
};

// Rows with TooManyDecimals still carry an amount, cut down to the decimals kept and towards the
// lower number: 1.005 gives 10000 (1.00), but -1.005 gives -10100 (-1.01). The last rows mark the
// upper edge: 922,337,203,685,476.99 is read, while 922337203685477 is TooLarge although
// 9223372036854770000 would still fit a 64-bit integer. Literals are split after a hex escape
// because the escape would otherwise swallow a following digit such as the 5 in "\xA0" "5".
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
    // What nobody sees is a blank at the edges (pasted from a web page or a
    // chat) and no number inside.
    {"\xC2\xA0" "5", 2, Kind::Number, 50000},
    {"5\xE2\x80\x8B", 2, Kind::Number, 50000},
    {"\xE2\x80\x89" "5\xE2\x80\x89", 2, Kind::Number, 50000},
    {"\xEF\xBB\xBF" "1,234.50", 2, Kind::Number, 12345000},
    {"\xE3\x80\x80" "12\xE2\x80\xAF", 2, Kind::Number, 120000},
    {"\xE2\x80\x8B", 2, Kind::Blank, 0},
    {"1\xC2\xA0" "000", 2, Kind::NotNumber, std::nullopt},
    {"1\xE2\x80\x8B" "5", 2, Kind::NotNumber, std::nullopt},
    {"1,\xE2\x80\x89" "000", 2, Kind::NotNumber, std::nullopt},
    {"-\xC2\xAD" "5", 2, Kind::NotNumber, std::nullopt},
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
        // Adds the text to every failure message inside the loop, since the row could not be told
        // from the values alone.
        SCOPED_TRACE(c.text);
        const AmountText read = ReadAmountText(QString::fromUtf8(c.text), c.decimals);
        EXPECT_EQ(read.kind, c.kind);
        // Rows without a raw value leave the amount unchecked: for NotNumber and TooLarge only the
        // kind is a promise to callers.
        if (c.raw) {
            EXPECT_EQ(read.amount.raw(), *c.raw);
        }
    }
}

// A number too large has no usable amount, so its sign can't be taken from there. The separate
// negative flag lets a caller still tell a hugely negative figure from a hugely positive one.
TEST(AmountTextTest, TheSignIsKeptForANumberTooLarge)
{
    EXPECT_TRUE(ReadAmountText(u"-99999999999999999999").negative);
    EXPECT_FALSE(ReadAmountText(u"99999999999999999999").negative);
}

// A sheet's cell, a typed box and the bank reader read the same text alike.
TEST(AmountTextTest, CellsAndBoxesReadTheSameAmount)
{
    for (const Case &c : Cases) {
        // The sheet and box readers are called without a number of decimals, so only the rows
        // written for two decimals can be compared with them.
        if (c.decimals != 2)
            continue;
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const SheetAmount cell = ReadSheetAmount(text);
        AmountRule rule;
        // The rule is opened as wide as it goes, so that a refusal by the box can come only from
        // the grammar and not from the sign, a blank or a limit. The largest 64-bit value as the
        // limit lets even 922,337,203,685,476.99 through.
        rule.negativeAllowed = true;
        rule.blankAllowed = true;
        rule.limit = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
        const BoxAmount box = ReadBoxAmount(text, rule);
        // A blank cell is not a Number for the sheet reader, while the box accepts a blank here
        // because the rule allows it. That is why the two expectations differ for Kind::Blank.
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
    // A rule starts out refusing negatives and blanks, as the next checks show without setting
    // either flag. The kind of amount picks the noun in the message, here the word for a
    // percentage.
    AmountRule percent;
    percent.kind = AmountKind::Percent;
    percent.limit = Currency::baht(100);
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("-5"), percent).problem, QStringLiteral("ร้อยละติดลบ"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral(""), percent).problem, QStringLiteral("ยังไม่ได้ระบุร้อยละ"));
    // The decimals are checked on the typed text, which is quoted back unchanged. The value itself
    // is far below the limit of 100, so the limit plays no part.
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("1.005"), percent).problem,
              QStringLiteral("ร้อยละ \"1.005\" มีทศนิยมเกิน 2 ตำแหน่ง"));
    // A number that can't be stored is reported with the rule's own limit, 100.00, and not with
    // the largest amount the type could hold.
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("99999999999999999999"), percent).problem,
              QStringLiteral("ร้อยละ 99999999999999999999 เกินขนาดที่เก็บได้ (ไม่เกิน 100.00)"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("1,23"), percent).problem, QStringLiteral("\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง"));

    AmountRule rate;
    rate.kind = AmountKind::Rate;
    // Zero is refused apart from negatives, and its message says that the rate must be greater
    // than 0. A lone comma is no number at all, and a single space counts as not filled in.
    rate.zeroAllowed = false;
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("0"), rate).problem, QStringLiteral("อัตราต้องมากกว่า 0"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral(","), rate).problem, QStringLiteral("\",\" ไม่ใช่ตัวเลขที่ถูกต้อง"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral(" "), rate).problem, QStringLiteral("ยังไม่ได้ระบุอัตรา"));

    AmountRule count;
    count.kind = AmountKind::Count;
    count.whole = true;
    // The limit has satang on purpose: 30000000.99 must appear in the message as 30,000,000,
    // because a count has no decimals to show.
    count.limit = Currency::fromProgramText("30000000.99").value();
    // A count is refused in count words, quoting what was typed, its limit
    // without satang.
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("2.5"), count).problem, QStringLiteral("จำนวน \"2.5\" ต้องเป็นจำนวนเต็ม"));
    // For a whole count a third decimal is still "must be a whole number". The message about too
    // many decimals would suggest that two of them are welcome.
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("1.005"), count).problem, QStringLiteral("จำนวน \"1.005\" ต้องเป็นจำนวนเต็ม"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("2.00001"), count).problem,
              QStringLiteral("จำนวน \"2.00001\" ต้องเป็นจำนวนเต็ม"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("30,000,001"), count).problem,
              QStringLiteral("จำนวน \"30,000,001\" เกินกว่าที่รับได้ (ไม่เกิน 30,000,000)"));
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("-2"), count).problem, QStringLiteral("จำนวนติดลบ"));
    // Zeros after the point don't make a fraction, so 2.0 passes as a whole number.
    EXPECT_TRUE(ReadBoxAmount(QStringLiteral("2.0"), count).problem.isEmpty());
    EXPECT_EQ(ReadBoxAmount(QStringLiteral("๑,๒๐๐"), count).amount, Currency::baht(1200));

    AmountRule blankIsNothing;
    blankIsNothing.blankAllowed = true;
    // With blanks allowed, the blank flag is how a caller tells an empty box from a typed zero,
    // since neither has a problem text.
    const BoxAmount blank = ReadBoxAmount(QStringLiteral("  "), blankIsNothing);
    EXPECT_TRUE(blank.problem.isEmpty());
    EXPECT_TRUE(blank.blank);
}

// The words that name what nobody sees, so that the officer can find it.
TEST(AmountTextTest, AnInvisibleCharacterInsideANumberIsNamed)
{
    struct Named
    {
        const char *text;
        const char *problem;
    };
    // The first four rows have one invisible character between digits, and the message must add
    // its Thai name and its code point. The quoted text keeps that character, so the quote matches
    // what was typed byte for byte. The last row is wrong only because of its comma, so no
    // character is named.
    const Named cases[] = {
        {"1\xC2\xA0" "000", "\"1\xC2\xA0" "000\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างไม่ตัดบรรทัด (U+00A0) ซึ่งมองไม่เห็นอยู่ในตัวเลข"},
        {"1\xE2\x80\x8B" "5", "\"1\xE2\x80\x8B" "5\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างความกว้างศูนย์ (U+200B) ซึ่งมองไม่เห็นอยู่ในตัวเลข"},
        {"1\xE2\x80\x89" "5", "\"1\xE2\x80\x89" "5\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างบาง (U+2009) ซึ่งมองไม่เห็นอยู่ในตัวเลข"},
        {"1\xEF\xBB\xBF" "5", "\"1\xEF\xBB\xBF" "5\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีเครื่องหมายลำดับไบต์ (BOM) (U+FEFF) ซึ่งมองไม่เห็นอยู่ในตัวเลข"},
        // At the edges they are blanks and the quote leaves them out.
        {"\xE2\x80\x8B" "1,23\xC2\xA0", "\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
    };
    for (const Named &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadBoxAmount(QString::fromUtf8(c.text)).problem, QString::fromUtf8(c.problem));
    }
    // The message for a sheet gives the same reason but names the column by its letter. Columns
    // are counted from 1, so 3 becomes C.
    EXPECT_EQ(NotAmountText(3, QString::fromUtf8("1\xC2\xA0" "000")),
              QString::fromUtf8("คอลัมน์ C มีข้อความ \"1\xC2\xA0" "000\" ไม่ใช่จำนวนเงิน เพราะมีช่องว่างไม่ตัดบรรทัด (U+00A0) "
                                "ซึ่งมองไม่เห็นอยู่ในตัวเลข"));
}

TEST(AmountTextTest, ACountIsAWholeNumberByTheSameGrammar)
{
    using CKind = CountText::Kind;
    struct Count
    {
        const char *text;
        CKind kind;
        // Stays 0 for every kind except Number, so a refused text can't pass on half a value.
        std::int64_t value;
    };
    // A fraction is its own kind here, however many decimals it has: 2.5, 1.005 and 2.00001 all
    // give Fraction. The upper edge is that of a signed 32-bit integer although the value is held
    // in 64 bits: 2,147,483,647 is read and 2,147,483,648 is TooLarge.
    const Count cases[] = {
        {"", CKind::Blank, 0},
        {"5", CKind::Number, 5},
        {"๕", CKind::Number, 5},
        {"๑๐", CKind::Number, 10},
        {"1,000", CKind::Number, 1000},
        {"+7", CKind::Number, 7},
        {"-3", CKind::Number, -3},
        {"2.00", CKind::Number, 2},
        {"\xC2\xA0" "5\xE2\x80\x8B", CKind::Number, 5},
        {"2,147,483,647", CKind::Number, 2147483647},
        {"2.5", CKind::Fraction, 0},
        {"2.99", CKind::Fraction, 0},
        {"1.005", CKind::Fraction, 0},
        {"2.00001", CKind::Fraction, 0},
        {"1,0", CKind::NotNumber, 0},
        {"5 ปี", CKind::NotNumber, 0},
        {"1e3", CKind::NotNumber, 0},
        {",", CKind::NotNumber, 0},
        {"2,147,483,648", CKind::TooLarge, 0},
        {"99999999999999999999", CKind::TooLarge, 0},
    };
    for (const Count &c : cases) {
        SCOPED_TRACE(c.text);
        const CountText read = ReadCountText(QString::fromUtf8(c.text));
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.value, c.value);
    }
}

TEST(AmountTextTest, ACountBoxRefusesInCountWords)
{
    // Both ends of the range are themselves allowed values, and the noun replaces the general word
    // for a count in the messages.
    CountRule years;
    years.least = 1;
    years.most = 99;
    years.noun = QStringLiteral("จำนวนปี");
    struct Box
    {
        const char *typed;
        std::int64_t value;
        const char *problem;
    };
    // The grammar is judged first, then the fraction, then the range. So -2 is reported as less
    // than 1 and not as negative, and a number too long to store is reported against the limit of
    // 99. An empty problem text means that the value may be used.
    const Box cases[] = {
        {"๕", 5, ""},
        {" 10 ", 10, ""},
        {"1,0", 0, "\"1,0\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {"5 ปี", 0, "\"5 ปี\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {"1.5", 0, "จำนวนปี \"1.5\" ต้องเป็นจำนวนเต็ม"},
        {"0", 0, "จำนวนปี \"0\" ต้องไม่น้อยกว่า 1"},
        {"-2", 0, "จำนวนปี \"-2\" ต้องไม่น้อยกว่า 1"},
        {"100", 0, "จำนวนปี \"100\" เกินกว่าที่รับได้ (ไม่เกิน 99)"},
        {"99999999999999999999", 0, "จำนวนปี \"99999999999999999999\" เกินกว่าที่รับได้ (ไม่เกิน 99)"},
        {"", 0, "ยังไม่ได้ระบุจำนวนปี"},
    };
    for (const Box &c : cases) {
        SCOPED_TRACE(c.typed);
        const BoxCount read = ReadBoxCount(QString::fromUtf8(c.typed), years);
        EXPECT_EQ(read.problem, QString::fromUtf8(c.problem));
        EXPECT_EQ(read.value, c.value);
    }
    // The same rule refused an empty box in the last row above; now a blank is accepted and
    // flagged.
    years.blankAllowed = true;
    EXPECT_TRUE(ReadBoxCount(QStringLiteral(" "), years).blank);
    EXPECT_TRUE(ReadBoxCount(QStringLiteral(" "), years).problem.isEmpty());
}

TEST(AmountTextTest, AWholeCountCellIsListedWithItsReason)
{
    // An empty result means nothing to list. Blank cells pass as well, so a caller that needs a
    // value must look for blanks itself.
    EXPECT_TRUE(WholeCountCellProblem(3, QStringLiteral("2"), 99).isEmpty());
    EXPECT_TRUE(WholeCountCellProblem(3, QStringLiteral("2.00"), 99).isEmpty());
    EXPECT_TRUE(WholeCountCellProblem(3, QStringLiteral(""), 99).isEmpty());
    EXPECT_EQ(WholeCountCellProblem(3, QStringLiteral("2.5"), 99), QStringLiteral("คอลัมน์ C มีจำนวน \"2.5\" ไม่ใช่จำนวนเต็ม"));
    EXPECT_EQ(WholeCountCellProblem(3, QStringLiteral("2.99"), 99), QStringLiteral("คอลัมน์ C มีจำนวน \"2.99\" ไม่ใช่จำนวนเต็ม"));
    EXPECT_EQ(WholeCountCellProblem(4, QStringLiteral("abc"), 99), QStringLiteral("คอลัมน์ D มีข้อความ \"abc\" ไม่ใช่จำนวน"));
    // A cell has no lower limit to quote, unlike a count box, so a negative count is named as
    // negative.
    EXPECT_EQ(WholeCountCellProblem(4, QStringLiteral("-1"), 99), QStringLiteral("คอลัมน์ D มีจำนวน \"-1\" ติดลบ"));
    EXPECT_EQ(WholeCountCellProblem(4, QStringLiteral("100"), 99),
              QStringLiteral("คอลัมน์ D มีจำนวน \"100\" เกินกว่าที่รับได้ (ไม่เกิน 99)"));
    // Beyond what a count holds, the sign is still the reason.
    EXPECT_EQ(WholeCountCellProblem(4, QStringLiteral("-3000000000"), 99),
              QStringLiteral("คอลัมน์ D มีจำนวน \"-3000000000\" ติดลบ"));
    // The same size without the sign falls back to the upper limit, which shows that the sign is
    // looked at before the size.
    EXPECT_EQ(WholeCountCellProblem(4, QStringLiteral("3000000000"), 99),
              QStringLiteral("คอลัมน์ D มีจำนวน \"3000000000\" เกินกว่าที่รับได้ (ไม่เกิน 99)"));
}

TEST(AmountTextTest, AComputedFractionIsNamedWithEveryDecimal)
{
    // Raw 10050 is 1.005, so the message must show three decimals; at two it would read 1.00 or
    // 1.01 and hide why the number is refused. Zeros at the end are dropped, as in 1,234,565.5.
    EXPECT_EQ(FractionProblem(Currency::fromRaw(10050)), QStringLiteral("จำนวน 1.005 ต้องเป็นจำนวนเต็ม"));
    EXPECT_EQ(FractionProblem(Currency::fromRaw(12345655000)), QStringLiteral("จำนวน 1,234,565.5 ต้องเป็นจำนวนเต็ม"));
}

TEST(AmountTextTest, ASatangFieldIsWholeSatang)
{
    // The digits are satang, a hundredth of a baht, so each is worth 100 raw units: 1234550 satang
    // is 12,345.50 baht, or raw 123455000.
    EXPECT_EQ(ReadSatangField(u"1234550", true).amount, Currency::fromRaw(123455000));
    // Zeros that pad the field may stand before the minus sign. 000-500 is read as -500 satang,
    // which is -5 baht.
    EXPECT_EQ(ReadSatangField(u"000-500", false).amount, Currency::fromRaw(-50000));
    // A decimal point is refused even when only zeros follow it. This differs from ReadAmountText,
    // where 1.500 is still a Number at two decimals.
    EXPECT_EQ(ReadSatangField(u"12345.00", true).kind, Kind::TooManyDecimals);
    EXPECT_EQ(ReadSatangField(u"\u200B" "100", true).amount, Currency::baht(1));
    EXPECT_EQ(ReadSatangField(u"1,23", true).kind, Kind::NotNumber);
    // No agency groups satang: a comma is never dropped to read 12.34 baht.
    for (const char16_t *grouped : {u"1,234", u"000-1,234", u"1,234.00", u"๑,๒๓๔", u"1,234,567,890,123,456,789"})
        for (const bool last : {false, true})
            EXPECT_EQ(ReadSatangField(grouped, last).kind, Kind::NotNumber) << QString::fromUtf16(grouped).toStdString();
}

} // namespace
