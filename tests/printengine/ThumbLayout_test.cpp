/*
 * Checks the thumbnail geometry of the page preview with plain numbers, without a window or a
 * picture. The settings come from one helper, a thumb height goes through ArrangeThumbs to give an
 * arrangement, cell rectangles and a content size, and the scrolling tests feed those same cells
 * to ThumbScrollIntoView. Expected positions are written as sums of bands and steps, so a changed
 * margin shows up in several tests at once. Caption shortening is tested apart from the layout,
 * with a made-up text measure.
 */
#include "printengine/ThumbLayout.h"

#include <gtest/gtest.h>

namespace {

// With frames on, the first cell starts at 25, which is a margin of 10 plus a frame band of 15.
// The next cell follows after the thumb's size plus 34, two bands of 15 and the distance of 4. The
// literals 25, 34, 194 and 134 below all rest on these settings.
TThumbSettings previewStrip(int thumbHeight)
{
    TThumbSettings s;
    s.ThumbWidth = 160;
    s.ThumbHeight = thumbHeight;
    s.ThumbDistance = 4;
    s.ShowPictureFrame = true;
    s.ShowCaptions = true;
    return s;
}

TEST(ThumbLayout, ThumbHeightKeepsThePageProportions)
{
    struct Case
    {
        int width, height, expected;
    };
    // The height is 160 * height / width, cut to a whole number: 160 * 7016 / 4960 = 226.3 gives
    // 226. The last argument, 180, plays no part while the width is not 0.
    const Case cases[] = {
        {4960, 7016, 226},  // A4 portrait at 600 dpi
        {4800, 6300, 210},  // Letter's printable area at 600 dpi
        {7016, 4960, 113},  // landscape
        {160, 160, 160},
        {3, 10, 533},       // 533.33 truncated
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThumbHeightFor(c.width, c.height, 160, 180), c.expected) << c.width << "x" << c.height;
    // A page width of 0 cannot be divided by, so the fallback height, the last argument, comes
    // back.
    EXPECT_EQ(ThumbHeightFor(0, 7016, 160, 180), 180);
}

TEST(ThumbLayout, PreviewStripIsOneColumnWithCellsEveryHeightPlus34)
{
    const int h = ThumbHeightFor(4960, 7016, 160, 180);
    const TThumbSettings s = previewStrip(h);
    // With no pages there are no cells, yet the content still measures 200 by 10, the margin that
    // remains when n is 0.
    for (int n : {0, 1, 3, 100}) {
        const TThumbLayout layout = ArrangeThumbs(s, QSize(230, 600), QSize(215, 600), n);
        ASSERT_EQ(layout.Arrangement, TThumbArrangement::Column);
        // The count has to be asserted before the loop, which indexes Cells up to n - 1.
        ASSERT_EQ(int(layout.Cells.size()), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(layout.Cells[size_t(i)], QRect(25, 25 + i * (h + 34), 160, h)) << i;
        }
        EXPECT_EQ(layout.ContentSize, QSize(200, n * (h + 34) + 10)) << n;
    }
}

TEST(ThumbLayout, ArrangementFollowsTheStripsShape)
{
    // With thumbs of 160 by 180 the grid limits are 2 * 160 + 4 * 15 = 380 across and 2 * 180 + 4
    // * 15 = 420 down. Both must be exceeded; otherwise the strip is a row when wider than high
    // and a column when not.
    const TThumbSettings s = previewStrip(180);
    struct Case
    {
        QSize control;
        TThumbArrangement expected;
    };
    const Case cases[] = {
        {QSize(230, 600), TThumbArrangement::Column},
        {QSize(230, 230), TThumbArrangement::Column}, // as high as wide
        {QSize(600, 230), TThumbArrangement::Row},
        {QSize(381, 421), TThumbArrangement::Grid},   // both just above 2 cells plus 4 bands
        {QSize(380, 421), TThumbArrangement::Column},
        {QSize(381, 420), TThumbArrangement::Column},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArrangeThumbs(s, c.control, c.control, 3).Arrangement, c.expected) << c.control.width()
                                                                                      << "x" << c.control.height();
}

TEST(ThumbLayout, RowPlacesCellsSideBySide)
{
    const TThumbSettings s = previewStrip(100);
    const TThumbLayout layout = ArrangeThumbs(s, QSize(800, 200), QSize(800, 185), 4);
    ASSERT_EQ(layout.Arrangement, TThumbArrangement::Row);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.Cells[size_t(i)].topLeft(), QPoint(25 + i * 194, 25));
    // Only the length grows with the number of cells; the height is one thumb of 100, its two
    // bands of 15 and the margin of 10.
    EXPECT_EQ(layout.ContentSize, QSize(4 * 194 + 10, 30 + 100 + 10));
}

TEST(ThumbLayout, GridFillsRowsLeftToRight)
{
    const TThumbSettings s = previewStrip(100);
    // Steps: 194 across, 134 down; a client 600 wide holds three columns.
    const TThumbLayout layout = ArrangeThumbs(s, QSize(620, 500), QSize(600, 500), 7);
    ASSERT_EQ(layout.Arrangement, TThumbArrangement::Grid);
    EXPECT_EQ(layout.Columns, 3);
    EXPECT_EQ(layout.Cells[0].topLeft(), QPoint(25, 25));
    EXPECT_EQ(layout.Cells[2].topLeft(), QPoint(25 + 2 * 194, 25));
    EXPECT_EQ(layout.Cells[3].topLeft(), QPoint(25, 25 + 134));
    EXPECT_EQ(layout.Cells[6].topLeft(), QPoint(25, 25 + 2 * 134));
    // Seven cells in three columns need 7 / 3 + 1 = 3 rows, the last holding one cell, so the
    // height is 3 * 134 + 10 = 412.
    EXPECT_EQ(layout.ContentSize, QSize(600, (7 / 3 + 1) * 134 + 10));
}

TEST(ThumbLayout, WithoutFramesCaptionsGetTheirOwnBand)
{
    TThumbSettings s = previewStrip(100);
    s.ShowPictureFrame = false;
    EXPECT_EQ(s.FrameBand(), 0);
    EXPECT_EQ(s.CaptionBand(), 8);
    const TThumbLayout layout = ArrangeThumbs(s, QSize(230, 600), QSize(230, 600), 2);
    EXPECT_EQ(layout.Cells[0].topLeft(), QPoint(10, 10));
    // Without frames the step is 100 + 4 + 8 = 112, against 134 with them, where captions add
    // nothing to the step.
    EXPECT_EQ(layout.Cells[1].topLeft(), QPoint(10, 10 + 100 + 4 + 8));
    s.ShowCaptions = false;
    EXPECT_EQ(s.CaptionBand(), 0);
}

TEST(ThumbLayout, ScrollIntoViewBringsAHiddenCellToTheNearEdge)
{
    const TThumbSettings s = previewStrip(226);
    const QSize client(215, 500);
    const TThumbLayout layout = ArrangeThumbs(s, QSize(230, 500), client, 10);
    auto cell = [&](int i) { return layout.Cells[size_t(i)]; };

    // Partly visible: nothing moves.
    EXPECT_EQ(ThumbScrollIntoView(s, layout.Arrangement, cell(1), QPoint(0, 0), client), QPoint(0, 0));
    // Below the view: it ends at the bottom edge.
    const QRect c5 = cell(5);
    // The cell's top is 25 + 5 * 260 = 1325, so the view moves to 1325 + 226 - 500 + 19 = 1070,
    // leaving the band and the distance below the thumb. Top plus height is used because
    // QRect::bottom() is one less than that.
    EXPECT_EQ(ThumbScrollIntoView(s, layout.Arrangement, c5, QPoint(0, 0), client),
              QPoint(0, c5.top() + c5.height() - 500 + 15 + 4));
    // Above the view: it starts at the top edge.
    const QRect c2 = cell(2);
    EXPECT_EQ(ThumbScrollIntoView(s, layout.Arrangement, c2, QPoint(0, 2000), client),
              QPoint(0, c2.top() - 15 - 4));
}

TEST(ThumbLayout, ScrollIntoViewInARowMovesAcross)
{
    const TThumbSettings s = previewStrip(100);
    const QSize client(500, 150);
    const TThumbLayout layout = ArrangeThumbs(s, QSize(500, 160), client, 10);
    ASSERT_EQ(layout.Arrangement, TThumbArrangement::Row);
    const QRect far = layout.Cells[8];
    EXPECT_EQ(ThumbScrollIntoView(s, layout.Arrangement, far, QPoint(0, 0), client),
              QPoint(far.left() + 160 - 500 + 19, 0));
    // A hidden cell less than a client width from the view's left edge starts at that edge.
    const QRect near = layout.Cells[2];
    // The cell spans 413 to 573 and the view starts at 700, so it is hidden on the left; the new
    // offset is 413 - 19 = 394.
    EXPECT_EQ(ThumbScrollIntoView(s, layout.Arrangement, near, QPoint(700, 0), client),
              QPoint(near.left() - 19, 0));
}

TEST(ThumbLayout, ShortenCaptionCutsTheMiddle)
{
    // Ten units for each QChar keep the results independent of the installed fonts.
    const auto tenEach = [](const QString &text) { return int(text.size()) * 10; };
    EXPECT_EQ(ShortenCaption(QStringLiteral("abcde"), 50, tenEach), QStringLiteral("abcde"));
    // k = 10 * 50 div 100 - 1 = 4: two characters, "..", then from the eighth on.
    EXPECT_EQ(ShortenCaption(QStringLiteral("abcdefghij"), 50, tenEach), QStringLiteral("ab..hij"));
    // Here k = 10 * 5 div 100 - 1 = -1, so nothing is kept in front and only the last character
    // follows the dots.
    EXPECT_EQ(ShortenCaption(QStringLiteral("abcdefghij"), 5, tenEach), QStringLiteral("..j"));
    EXPECT_EQ(ShortenCaption(QString::fromUtf8("หน้า 100"), 160, tenEach), QString::fromUtf8("หน้า 100"));
}

} // namespace
