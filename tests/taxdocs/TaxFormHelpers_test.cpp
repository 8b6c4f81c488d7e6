// Numbers in boxes and amounts in baht and satang, on recorded pages of an A4
// printer at 600 dpi.

#include "taxdocs/TaxFormHelpers.h"

#include "foundation/StrUtil.h"

#include "TaxdocsTestSupport.h"

namespace {

using namespace taxtest;

// A page set up as the dispatcher leaves it.
std::unique_ptr<TPrintControl> page()
{
    // The left margin of 0.5 in is also where column 1 begins, which the column positions in the
    // amounts test build on. The caller owns the control.
    auto p = std::make_unique<TPrintControl>(a4At600());
    p->SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    p->BeginDoc();
    p->SetFont(u("AngsanaUPC"), 14, 0, Qt::black);
    return p;
}

const TMetaFile &recorded(const TPrintControl &p)
{
    // The reference points into the control's own recording, so the control must outlive it. Pages
    // are counted from 1.
    return *p.PageMetaFile(1);
}

enum class Routine { Id, Account };

// One number and the drawing expected for it. With boxes at 0 the number must come out as plain
// text, and the two fields after it are not used.
struct BoxCase
{
    Routine routine;
    const char *text;
    bool small;
    int boxes;                  // 0: plain text
    std::vector<int> dashAfter; // 1-based characters followed by a dash
    double width;               // first box's left to last box's right, inches
};

TEST(TaxFormHelpers, BoxGeometry)
{
    const double x = 2.0, y = 3.0;
    // A box followed by a dash takes its own width plus the gap, 0.25 in for large boxes and 0.20
    // in for small ones. Thirteen large boxes with four dashes measure 9 x 0.17 + 4 x 0.25 = 2.53
    // in, small ones 9 x 0.13 + 4 x 0.20 = 1.97 in. Identity numbers are boxed at 13 or 10 digits
    // and accounts at 10 or 6; the other lengths listed fall back to plain text.
    const BoxCase cases[] = {
        {Routine::Id, "3-1001-00123-45-6", false, 13, {1, 5, 10, 12}, 2.53},
        {Routine::Id, "3100100123456", false, 13, {1, 5, 10, 12}, 2.53},
        {Routine::Id, "3100100123456", true, 13, {1, 5, 10, 12}, 1.97},
        {Routine::Id, "0123456789", false, 10, {1, 5, 9}, 7 * 0.17 + 3 * 0.25},
        {Routine::Id, "310010012345", false, 0, {}, 0},
        {Routine::Id, "31001001234", true, 0, {}, 0},
        {Routine::Id, "", false, 0, {}, 0},
        {Routine::Account, "12-3456789-0", false, 10, {2, 9}, 8 * 0.17 + 2 * 0.25},
        {Routine::Account, "1234567890", true, 10, {2, 9}, 8 * 0.13 + 2 * 0.20},
        {Routine::Account, "000001", false, 6, {}, 6 * 0.17},
        {Routine::Account, "00001", false, 0, {}, 0},
    };
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = page();
        if (c.routine == Routine::Id)
            DrawIdInBoxes(*p, u(c.text), c.small, float(x), float(y));
        else
            DrawAccountInBoxes(*p, u(c.text), c.small, float(x), float(y));
        const TMetaFile &m = recorded(*p);
        // Each list keeps the drawing order, so the same index means the same character in the
        // boxes and in the texts.
        const auto boxes = printtest::opsOf(m, TDrawOp::Rectangle);
        const auto dashes = printtest::opsOf(m, TDrawOp::Line);
        const auto texts = printtest::opsOf(m, TDrawOp::Text);
        // Dashes in the input do not count towards the length: "3-1001-00123-45-6" is treated as
        // its 13 digits.
        const QString digits = RemoveChar(u(c.text), QLatin1Char('-'));
        if (c.boxes == 0) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(dashes.empty());
            if (digits.isEmpty()) {
                EXPECT_TRUE(texts.empty()) << "nothing to write";
            } else {
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_EQ(texts[0]->text, digits);
                EXPECT_EQ(texts[0]->p1, QPoint(px(x), px(y)));
            }
            // Plain text moves X past its own width plus 0.001 in and leaves Y alone. An empty
            // number moves neither.
            EXPECT_FLOAT_EQ(p->GetX(), float(x) + (digits.isEmpty() ? 0 : p->PixelToInchX(p->TextWidthThai(digits)) + 0.001f));
            EXPECT_FLOAT_EQ(p->GetY(), float(y));
            continue;
        }
        // The sizes are asserted before the loops index the lists, so a missing box ends the test
        // instead of reading past the end.
        ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes);
        ASSERT_EQ(dashes.size(), c.dashAfter.size());
        ASSERT_EQ(static_cast<int>(texts.size()), c.boxes);
        const double w = c.small ? 0.13 : 0.17;
        const double inset = c.small ? 0.035 : 0.07;
        // A box reaches from 0.05 to 0.25 in below the given Y, and its digit starts at 0.02 in.
        // Heights must match exactly; widths and insets may be one pixel off because both edges
        // are rounded.
        for (int i = 0; i < c.boxes; ++i) {
            EXPECT_EQ(boxes[i]->p1.y(), px(y + 0.05)) << i;
            EXPECT_EQ(boxes[i]->p2.y(), px(y + 0.25)) << i;
            EXPECT_NEAR(boxes[i]->p2.x() - boxes[i]->p1.x(), w * Dpi, 1) << i;
            EXPECT_EQ(texts[i]->text, digits.mid(i, 1));
            EXPECT_NEAR(texts[i]->p1.x(), boxes[i]->p1.x() + inset * Dpi, 1) << i;
            EXPECT_EQ(texts[i]->p1.y(), px(y + 0.02)) << i;
        }
        EXPECT_EQ(boxes[0]->p1.x(), px(x));
        EXPECT_NEAR(boxes.back()->p2.x() - boxes[0]->p1.x(), c.width * Dpi, 2);
        for (std::size_t d = 0; d < c.dashAfter.size(); ++d) {
            // dashAfter counts characters from 1 and the list from 0: for the value 5 the dash
            // runs from the right edge of boxes[4] to the left edge of boxes[5].
            const TDrawOp &box = *boxes[static_cast<std::size_t>(c.dashAfter[d] - 1)];
            const TDrawOp &next = *boxes[static_cast<std::size_t>(c.dashAfter[d])];
            EXPECT_EQ(dashes[d]->p1, QPoint(box.p2.x(), px(y + 0.15))) << "a dash at the boxes' middle";
            EXPECT_EQ(dashes[d]->p2, QPoint(next.p1.x(), px(y + 0.15)));
        }
        // Boxes without a dash between them touch.
        for (int i = 1; i < c.boxes; ++i) {
            if (std::find(c.dashAfter.begin(), c.dashAfter.end(), i) == c.dashAfter.end()) {
                EXPECT_NEAR(boxes[i]->p1.x(), boxes[i - 1]->p2.x(), 1) << i;
            }
        }
        EXPECT_FLOAT_EQ(p->GetY(), float(y + 0.02)) << "Y as the last digit left it";
    }
}

TEST(TaxFormHelpers, BahtAndSatang)
{
    struct Case
    {
        Currency amount;
        const char *baht;
        const char *satang;
    };
    // Raw values are ten-thousandths of a baht. 12340500 is 1,234.05, giving "1,234" and "05"; 700
    // is 0.07 and keeps its leading zero. 12345 is 1.2345, where the part below a satang is kept,
    // as "23.45", and not rounded away.
    const Case cases[] = {
        {Currency::fromRaw(12340500), "1,234", "05"}, {Currency::fromRaw(150005000), "15,000", "50"},
        {Currency(), "0", "00"},                      {Currency::fromRaw(700), "0", "07"},
        {Currency::baht(1000000), "1,000,000", "00"}, {Currency::fromRaw(12345), "1", "23.45"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.baht);
        EXPECT_EQ(BahtPart(c.amount), u(c.baht));
        EXPECT_EQ(SatangPart(c.amount), u(c.satang));

        const auto p = page();
        p->SetColumns({1.0f, 0.8f, 0.2f});
        // One column number serves both parts: the baht go into column 2 and the satang into the
        // column after it.
        PrintBahtSatang(*p, 2, c.amount);
        const auto texts = printtest::opsOf(recorded(*p), TDrawOp::Text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->text, u(c.baht));
        // Right-aligned in column 2 (1.5 .. 2.3 in), centred in column 3 (2.3 .. 2.5 in).
        const int right = p->InchToPixelX(2.3f - p->CellInset()) - Edge;
        EXPECT_NEAR(texts[0]->p1.x() + p->TextWidth(u(c.baht)), right, 1);
        EXPECT_EQ(texts[1]->text, u(c.satang));
        // The middle of column 3 is 2.4 in, pixel 1440. Two pixels are allowed because halving the
        // text width rounds once more.
        const int centre = (px(2.3) + px(2.5)) / 2;
        EXPECT_NEAR(texts[1]->p1.x() + p->TextWidthThai(u(c.satang)) / 2, centre, 2);
    }
}

// Blanks around the text are removed first, then it is filled with blanks on the right or cut on
// the right. An empty text becomes ten blanks, so the result has the asked width in each case.
TEST(TaxFormHelpers, FitToWidthPadsAndCuts)
{
    EXPECT_EQ(FitToWidth(u(" 3100100123456 "), 13), u("3100100123456"));
    EXPECT_EQ(FitToWidth(u("12345"), 10), u("12345     "));
    EXPECT_EQ(FitToWidth(QString(), 10), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(FitToWidth(u("12345678901"), 10), u("1234567890"));
    EXPECT_FLOAT_EQ(SingleValue(2.3f), 2.3f);
    EXPECT_FLOAT_EQ(SingleValue2(-0.09f), -0.09f);
}

TEST(TaxFormHelpers, NumbersOnAFormStepByGroup)
{
    const auto p = page();
    // The digits advance by 0.2 in, and a group end adds 0.1 in. The second digit therefore stands
    // at 2.0 + 0.2 + 0.1 = 2.3 in and the third at 2.5 in.
    WriteIdOnForm(*p, u("0994000123456"), 2.0f, 1.0f, 0.2f, 0.1f);
    const auto texts = printtest::opsOf(recorded(*p), TDrawOp::Text);
    ASSERT_EQ(texts.size(), 13u);
    // Gaps after the 1st, 5th, 10th and 12th character.
    const double expected[] = {2.0, 2.3, 2.5, 2.7, 2.9, 3.2, 3.4, 3.6, 3.8, 4.0, 4.3, 4.5, 4.8};
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_NEAR(texts[i]->p1.x(), px(expected[i]), 1) << i;
}

} // namespace
