// Text in a box: whole when it fits, on more lines where there is room, then
// smaller but never below the legible size, and cut with "…" as a last
// resort; and the page check that finds text over rules, off the page or too
// small.

#include "PageTextCheck.h"
#include "PrintTestSupport.h"

#include "printengine/FontResolver.h"
#include "printengine/TextFit.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

const QString LongName = QStringLiteral("ว่าที่ร้อยตรีหญิงสมศักดิ์ศรีปัญญาวุฒิ ศรีสุวรรณภูมิพิทักษ์ธำรงค์ฤทธิ์");

class TextFitTest : public OpenPageTest
{
protected:
    void SetUp() override
    {
        OpenPageTest::SetUp();
        pc.SetFont(u("AngsanaUPC"), 14, 0, Qt::black);
    }

    float inches(const QString &text) const { return pc.PixelToInchX(pc.TextWidth(text)); }
};

TEST_F(TextFitTest, TheRuleInItsOrder)
{
    const float whole = inches(LongName);
    // Fits: one line, the size asked for.
    TextFitting f = FitTextInWidth(pc, LongName, whole + 0.01f, 2);
    EXPECT_EQ(f.lines, QStringList{LongName});
    EXPECT_EQ(f.size, 14);
    // Room for two lines: broken at the blank, at the same size.
    f = FitTextInWidth(pc, LongName, whole * 0.7f, 2);
    ASSERT_EQ(f.lines.size(), 2);
    EXPECT_EQ(f.lines.join(QLatin1Char(' ')), LongName);
    EXPECT_EQ(f.size, 14);
    EXPECT_FALSE(f.cut);
    // One line only: smaller, whole.
    f = FitTextInWidth(pc, LongName, whole * 0.8f, 1);
    EXPECT_EQ(f.lines, QStringList{LongName});
    EXPECT_LT(f.size, 14);
    EXPECT_GE(f.size, MinimumTextPoints);
    // Far too narrow: the legible size, cut with the ellipsis.
    f = FitTextInWidth(pc, LongName, whole * 0.3f, 1);
    EXPECT_EQ(f.size, MinimumTextPoints);
    EXPECT_TRUE(f.cut);
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_TRUE(f.lines[0].endsWith(QChar(0x2026)));
    EXPECT_TRUE(LongName.startsWith(f.lines[0].chopped(1)));
    // The font is the caller's again.
    EXPECT_EQ(pc.Font().Size, 14);
}

TEST_F(TextFitTest, ACutKeepsMarksWithTheirLetter)
{
    // Every cut of a word full of marks ends on a whole letter: the text
    // before the ellipsis never ends with a mark that lost its consonant's
    // neighbour, and it always fits.
    const QString word = QStringLiteral("ศักดิ์สิทธิ์ปู่ย่าตายายฤๅษีน้ำค้าง");
    for (float width = 0.1f; width < inches(word); width += 0.05f) {
        const QString cut = CutWithEllipsis(pc, word, width);
        EXPECT_LE(pc.TextWidth(cut), pc.InchToPixelX(width)) << width;
        const QString kept = cut.chopped(1);
        EXPECT_TRUE(word.startsWith(kept)) << width;
        if (!kept.isEmpty() && kept.size() < word.size()) {
            const QChar next = word.at(kept.size());
            EXPECT_NE(next.category(), QChar::Mark_NonSpacing) << "cut before a mark at " << width;
        }
    }
}

TEST_F(TextFitTest, WrittenInsideItsColumnOnTheRowsBaseline)
{
    pc.SetColumns({1.0f, 1.2f, 1.0f});
    const float y = pc.GetY();
    pc.DrawColumnLines(1, 3, y, true);
    pc.SetY(y);
    const int one = WriteColumnInBox(pc, 2, 0, LongName, 1);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(pc.GetY(), y) << "the row's Y is given back";
    pc.NewLine();
    const int two = WriteColumnInBox(pc, 2, 2, LongName, 2);
    EXPECT_EQ(two, 2);
    pc.NewLines(2);
    pc.DrawColumnLines(1, 3, y, true);
    EXPECT_EQ(pagecheck::textProblems(page()), QStringList());
    EXPECT_EQ(pc.Font().Size, 14);
}

TEST_F(TextFitTest, ThePageCheckFindsEachFault)
{
    pc.SetColumns({0.5f, 0.5f});
    const float y = pc.GetY();
    pc.WriteColumnLeft(1, LongName); // runs across the rule between the columns
    pc.NewLine();
    pc.DrawColumnLines(1, 2, y, true);
    pc.NewLine();
    pc.WriteAt(LongName, 7.5f, pc.GetY()); // past the right edge of the page
    pc.NewLine();
    pc.SetFont(u("AngsanaUPC"), MinimumTextPoints - 2, 0);
    pc.WriteLeft(u("เล็ก"));
    pc.SetFont(u("Arial"), MinimumTextPoints, 0);
    pc.WriteLeft(u("legible")); // over the small word on its line
    const QStringList problems = pagecheck::textProblems(page());
    ASSERT_EQ(problems.size(), 4) << problems.join(u("\n")).toStdString();
    EXPECT_TRUE(problems[0].contains(u("crosses the rule"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(u("printable area"))) << problems[1].toStdString();
    EXPECT_TRUE(problems[2].contains(u("เล็ก"))) << problems[2].toStdString();
    EXPECT_TRUE(problems[3].contains(u("\"legible\" is drawn over \"เล็ก\""))) << problems[3].toStdString();
}

TEST_F(TextFitTest, TextOverTextIsFoundButNotLinesALineApartNorAValueOnItsDots)
{
    const float y = pc.GetY();
    // Thai words with marks above and below, one line height apart: they touch, no more.
    pc.WriteLeft(LongName);
    pc.NewLine();
    pc.WriteLeft(LongName);
    pc.NewLine();
    // A value written on a fill-in line of dots.
    pc.WriteLeft(u("ลงวันที่......................................"));
    pc.WriteAt(u("31 มกราคม 2568"), 1.5f, pc.GetY());
    EXPECT_EQ(pagecheck::textProblems(page()), QStringList());

    // A position set under a name closer than a line: the marks run into it.
    pc.WriteAt(u("ตำแหน่ง ผู้อำนวยการโรงเรียน"), pc.LeftMargin(), y + pc.LineHeight() / 3);
    const QStringList problems = pagecheck::textProblems(page());
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.last().contains(u("is drawn over"))) << problems.join(u("\n")).toStdString();
}

TEST(MinimumText, AngsanaStandInsMayBeSmallerInPixels)
{
    // A layout's 8 points of Angsana are drawn in the stand-in at its own,
    // smaller size; 8 points of any other face are 8 points.
    EXPECT_EQ(MinimumTextPixels(ResolveFontFamily(u("AngsanaUPC")), 600),
              PrintFontPixels(u("AngsanaUPC"), MinimumTextPoints, 600));
    EXPECT_EQ(MinimumTextPixels(u("Liberation Sans"), 600), 67); // 8 pt at 600 dpi, rounded
}

} // namespace

namespace {

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

TEST_F(TextFitTest, NoWordIsLostWithoutTheEllipsis)
{
    // Whatever the room, the lines hold every letter of the text in order,
    // or end with "…" where the rest would be; a box of several lines holds
    // more lines of a smaller size in the same depth.
    const QString texts[] = {LongName, u("รองผู้อำนวยการโรงเรียนบ้านหนองบัว รักษาราชการแทน"),
                             u("สหกรณ์ออมทรัพย์ครูจังหวัดขอนแก่น จำกัด")};
    for (const QString &text : texts) {
        const float whole = inches(text);
        for (const int maxLines : {1, 2, 3}) {
            for (float share = 0.15f; share < 1.0f; share += 0.05f) {
                const TextFitting f = FitTextInWidth(pc, text, whole * share, maxLines);
                const QString drawn = withoutBlanks(f.lines.join(QString()));
                SCOPED_TRACE(text.toStdString() + " " + std::to_string(maxLines) + " " + std::to_string(share));
                if (f.cut) {
                    ASSERT_TRUE(f.lines.last().endsWith(QChar(0x2026)));
                    EXPECT_TRUE(withoutBlanks(text).startsWith(drawn.chopped(1)));
                    EXPECT_EQ(f.size, MinimumTextPoints);
                } else {
                    EXPECT_EQ(drawn, withoutBlanks(text));
                }
                EXPECT_LE(f.depth, maxLines);
            }
        }
    }
}
