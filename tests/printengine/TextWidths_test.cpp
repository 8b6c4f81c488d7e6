// Widths of texts remembered per font: texts that differ only in their digits
// share one entry where the font allows it, and every width is the one
// shaping the text itself gives, in every face and size the reports use.

#include "PrintTestSupport.h"

#include "foundation/MoneyText.h"
#include "printengine/FontResolver.h"
#include "printengine/TextWidths.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <random>

using namespace printtest;

namespace {

TEST(TextWidths, DigitsAmongNumberMarksReadAsZero)
{
    const char *cases[][2] = {
        {"1,234,567.89", "0,000,000.00"},
        {"(150.00)", "(000.00)"},
        {"-9.05", "-0.00"},
        {"#17", "#00"},
        {"PID :   3100110000003", "PID :   0000000000000"},
        {"ยอดโอนเข้าบัญชี :    23,410.00 บาท", "ยอดโอนเข้าบัญชี :    00,000.00 บาท"},
        {"16 ธ.ค.69", "00 ธ.ค.00"},
        {"16/12/2569 12:30", "00/00/0000 00:00"},
        {"01-02-03", "00-00-00"},
        // Beside a letter a digit keeps its own shape: kerning or a ligature may join them.
        {"เขต1", "เขต1"},
        {"A12B", "A12B"},
        {"x 12y", "x 02y"},
        {"๑๒๓", "๑๒๓"},
        // Letters of a script the font's check did not shape digits after.
        {"Ω 12", "Ω 12"},
        {"ລາວ 1,234.00", "ລາວ 1,234.00"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextWidths::DigitsAsZero(u(c[0])), u(c[1])) << c[0];
    // A text with nothing to change is the text itself, not a copy.
    const QString zeros = u("0,000.00");
    EXPECT_EQ(TextWidths::DigitsAsZero(zeros).constData(), zeros.constData());
}

// What the slips, registers and letters write: amounts of every size, both
// signs, IDs after their labels, slip numbers, dates, times and units, and
// digits beside letters, which keep their own entry.
QStringList numberTexts()
{
    std::mt19937 random(80);
    QStringList texts;
    const QString pattern = u("###,###,###,##0.00");
    for (int i = 0; i < 600; ++i) {
        const std::int64_t magnitude = std::int64_t(1) << (random() % 40);
        std::int64_t satang = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(magnitude));
        if (i % 7 == 0)
            satang = -satang;
        const QString amount = FormatMoneyAs(pattern, Currency::fromRaw(satang * 100));
        texts << amount << u("ยอดโอนเข้าบัญชี :    ") + amount + u(" บาท")
              << u("ยอดโอนเขาบญช :    ") + amount + u(" บาท");
    }
    for (int i = 0; i < 200; ++i) {
        const QString digits = QString::number(random() % 1000000000u).rightJustified(10, QLatin1Char('0'));
        texts << u("PID :   ") + digits + QString::number(random() % 1000) << u("BID :    ") + digits
              << u("#") + QString::number(random() % 20000) << u("ช่อง ") + QString::number(random() % 40)
              << QString::number(random() % 28 + 1) + u("/") + QString::number(random() % 12 + 1) + u("/25")
                     + QString::number(random() % 100)
              << QString::number(random() % 24) + u(":") + QString::number(random() % 60)
              << u("เขต") + QString::number(random() % 99) << u("A") + QString::number(random() % 99) + u("V")
              << QString::number(random() % 100) + u("-") + QString::number(random() % 100) + u("-0")
                     + QString::number(random() % 10);
    }
    return texts;
}

// AngsanaUPC (drawn in Laksaman) at every size a report sets, down to the
// smallest a fitted text takes, and the faces an office may choose instead.
std::vector<QFont> reportFonts()
{
    std::vector<QFont> fonts;
    for (int points = 8; points <= 20; ++points)
        for (const int style : {0, int(fsBold)})
            fonts.push_back(MakePrintFont(u("AngsanaUPC"), PrintFontPixels(u("AngsanaUPC"), points, 600), style));
    for (const char *name : {"Arial", "Courier New", "Noto Sans Thai UI"})
        for (const int points : {8, 14})
            for (const int style : {0, int(fsBold)})
                fonts.push_back(MakePrintFont(u(name), PrintFontPixels(u(name), points, 600), style));
    return fonts;
}

TEST(TextWidths, EveryWidthIsTheShapedOne)
{
    const QStringList texts = numberTexts();
    int shared = 0;
    for (const QFont &font : reportFonts()) {
        TextWidths widths(font);
        const QFontMetrics metrics(font);
        const QString name = font.family() + u(" ") + QString::number(font.pixelSize()) + (font.bold() ? u(" bold") : u(""));
        std::vector<int> shaped;
        for (const QString &text : texts) {
            shaped.push_back(metrics.horizontalAdvance(text));
            ASSERT_EQ(widths.width(text), shaped.back()) << qPrintable(name) << " " << qPrintable(text);
        }
        // Asked again, from the entries the others made.
        for (qsizetype i = 0; i < texts.size(); ++i)
            ASSERT_EQ(widths.width(texts.at(i)), shaped[size_t(i)]) << qPrintable(name) << " " << qPrintable(texts.at(i));
        shared += widths.digitsShareWidths() ? 1 : 0;
    }
    // The check lets most faces share entries; one that kerns its digits
    // (Liberation Sans, for Arial, kerns "11") measures every text itself.
    EXPECT_GT(shared, 0);
    EXPECT_FALSE(TextWidths(MakePrintFont(u("Arial"), 100, 0)).digitsShareWidths());
}

TEST(TextWidths, TheSlipsFaceSharesItsNumbers)
{
    // The slips' amounts, IDs and numbers are shaped a few hundred times a run, not once each.
    for (const int points : {14, 16, 18})
        for (const int style : {0, int(fsBold)})
            EXPECT_TRUE(
                TextWidths(MakePrintFont(u("AngsanaUPC"), PrintFontPixels(u("AngsanaUPC"), points, 600), style))
                    .digitsShareWidths())
                << points << " " << style;
}

// A text measured and then changed where it stands is measured anew.
TEST(TextWidths, ATextChangedAfterItsWidthIsMeasuredAgain)
{
    const QFont font = MakePrintFont(u("AngsanaUPC"), PrintFontPixels(u("AngsanaUPC"), 14, 600), 0);
    const QFontMetrics metrics(font);
    TextWidths widths(font);
    QString text = u("ค่าจ้าง");
    EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text));
    text[0] = QLatin1Char('W');
    EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text));
    text.append(u("WWW"));
    EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text));
    text.chop(5);
    EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text));
}

// The print control measures through them: its widths are still the shaped
// ones of its page font, with and without the Thai marks.
TEST_F(OpenPageTest, PrintControlWidthsAreTheShapedOnes)
{
    const QStringList texts = numberTexts();
    for (const int style : {0, int(fsBold)}) {
        pc.SetFont(u("AngsanaUPC"), 14, style, Qt::black);
        const QFontMetrics metrics(MakePrintFont(u("AngsanaUPC"), PrintFontPixels(u("AngsanaUPC"), 14, 600), style));
        for (const QString &text : texts) {
            ASSERT_EQ(pc.TextWidth(text), metrics.horizontalAdvance(text)) << qPrintable(text);
            ASSERT_EQ(pc.TextWidthThai(text), metrics.horizontalAdvance(RemoveThaiMarks(text))) << qPrintable(text);
        }
    }
}

} // namespace

namespace {

// Where a text ended is found when asked for, in the font it was drawn in,
// whatever font is set meanwhile; moving on forgets it.
TEST_F(OpenPageTest, WhereATextEndsIsItsOwnFontsWidth)
{
    const QString text = u("ยอดโอนเข้าบัญชี :    23,410.00 บาท");
    pc.SetFont(u("AngsanaUPC"), 18, fsBold, Qt::black);
    const QFontMetrics bold(MakePrintFont(u("AngsanaUPC"), PrintFontPixels(u("AngsanaUPC"), 18, 600), fsBold));
    pc.TextOut(text, 1.0f, 2.0f);
    pc.SetFont(u("AngsanaUPC"), 10, 0, Qt::black);
    EXPECT_EQ(pc.GetX(), 1.0f + pc.PixelToInchX(bold.horizontalAdvance(RemoveThaiMarks(text))) + 0.001f);
    // Write goes on from there, in the font now set.
    const float end = pc.GetX();
    pc.Write(u("12"));
    const QFontMetrics regular(MakePrintFont(u("AngsanaUPC"), PrintFontPixels(u("AngsanaUPC"), 10, 600), 0));
    EXPECT_EQ(pc.GetX(), end + pc.PixelToInchX(regular.horizontalAdvance(u("12"))) + 0.001f);
    pc.TextOut(text, 1.0f, 2.0f);
    pc.SetXY(3.0f, 4.0f);
    EXPECT_EQ(pc.GetX(), 3.0f);
    pc.TextOut(text, 1.0f, 2.0f);
    pc.NewLine();
    EXPECT_EQ(pc.GetX(), pc.LeftMargin());
}

} // namespace
