/*
 * Checks the arithmetic that places a page in the preview, then draws one page into an image and
 * reads single pixels back. Most expectations rest on one A4 paper at 600 dots per inch, shown at
 * a tenth of its size, so an inch becomes 60 pixels. Sizes are cut to whole pixels, not rounded,
 * and the expected numbers depend on that. No window is opened: the functions get sizes,
 * rectangles and a painter directly.
 */
#include "printengine/PreviewPage.h"

#include "printengine/MetaFile.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A4 portrait at 600 dots per inch with quarter-inch unprintable margins.
TPreviewPaper a4At600()
{
    TPreviewPaper p;
    p.PaperWidthPx = 4960;
    p.PaperHeightPx = 7016;
    p.MinLeft = 150;
    p.MinTop = 150;
    p.PageWidthPx = 4960 - 300;
    p.PageHeightPx = 7016 - 300;
    p.XDPI = 600;
    p.YDPI = 600;
    return p;
}

TEST(PreviewPage, GridHasALineForEveryWholeInchOfPaper)
{
    const TPreviewPaper paper = a4At600();
    // The scale is 496 / 4960 = 0.1. Lines start at the first inch, not at the edge, and 4960 /
    // 600 = 8.27 leaves eight of them. They end at 701 because 7016 * 0.1 = 701.6 is cut.
    const float scale = PreviewScale(paper, 496);
    const TPreviewGrid grid = PreviewGridLines(paper, scale);
    ASSERT_EQ(grid.Vertical.size(), 8u);
    ASSERT_EQ(grid.Horizontal.size(), 11u);
    EXPECT_EQ(grid.Vertical[0], QLine(60, 0, 60, 701));
    EXPECT_EQ(grid.Vertical[7], QLine(480, 0, 480, 701));
    EXPECT_EQ(grid.Horizontal[0], QLine(0, 60, 496, 60));
    EXPECT_EQ(grid.Horizontal[10], QLine(0, 660, 496, 660));

    TPreviewPaper letter300;
    letter300.PaperWidthPx = 2550;
    letter300.PaperHeightPx = 3300;
    letter300.XDPI = letter300.YDPI = 300;
    const TPreviewGrid letterGrid = PreviewGridLines(letter300, 1.0f);
    EXPECT_EQ(letterGrid.Vertical.size(), 8u);
    // 3300 / 300 is exactly 11, so the line that falls on the paper's far edge is counted too.
    EXPECT_EQ(letterGrid.Horizontal.size(), 11u);
    EXPECT_TRUE(PreviewGridLines(TPreviewPaper{}, 1.0f).Vertical.empty());
}

TEST(PreviewPage, PrintableAreaIsTruncatedAtTheScale)
{
    const TPreviewPaper paper = a4At600();
    const TPreviewEdges edges = PreviewPrintableEdges(paper, PreviewScale(paper, 496));
    EXPECT_EQ(edges.Left, 15);
    EXPECT_EQ(edges.Top, 15);
    EXPECT_EQ(edges.Right, 15 + 466);
    EXPECT_EQ(edges.Bottom, 15 + 671); // 6716 * 0.1 = 671.6
    EXPECT_FLOAT_EQ(PreviewScale(TPreviewPaper{}, 496), 0.0f);
}

TEST(PreviewPage, PageNumbersAreKeptInTheDocument)
{
    struct Case
    {
        int wanted, count, shown;
    };
    const Case cases[] = {{0, 5, 1}, {99, 5, 5}, {-3, 5, 1}, {3, 5, 3}, {1, 1, 1}, {2, 1, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(ClampPreviewPage(c.wanted, c.count), c.shown) << c.wanted << " of " << c.count;
}

TEST(PreviewPage, FullPageAndPageWidthPlaceThePaper)
{
    const TPreviewPaper paper = a4At600();
    // Box 700 high: the paper 670 high, 670 * 4960 div 7016 = 473 wide, centred beside the strip.
    EXPECT_EQ(PreviewFullPageRect(paper, 700, 1366, 230), QRect((1366 - 230) / 2 - 473 / 2, 15, 473, 670));
    // As wide as the form beside the strip: 1136 wide, 1136 * 7016 div 4960 = 1606 high.
    EXPECT_EQ(PreviewPageWidthRect(paper, 34, 1366, 230), QRect(15, 49, 1136, 1606));
}

TEST(PreviewPage, EachZoomStepIsTakenFromTheCurrentSize)
{
    const QSize client(1000, 700);
    QRect box(100, 15, 473, 670);
    int width = box.width();
    int height = box.height();
    // The first step adds int(473 * 0.35) / 2 = 82 to the width, the next int(555 * 0.35) / 2 =
    // 97. The new place depends on the click, the step and the middle of the client area, not on
    // where the box was.
    for (int step = 0; step < 3; ++step) {
        const QPoint click(200, 300);
        const int sx = int(width * 0.35) / 2;
        const int sy = int(height * 0.35) / 2;
        box = PreviewZoomIn(box, click, client);
        EXPECT_EQ(box, QRect(500 - 200 - sx, 350 - 300 - sy, width + sx, height + sy)) << step;
        width = box.width();
        height = box.height();
    }
    EXPECT_EQ(box.size(), QSize(766, 1085));

    // Reducing after an enlargement does not give the old size back.
    const QRect before(0, 0, 473, 670);
    const QRect enlarged = PreviewZoomIn(before, QPoint(0, 0), client);
    // The step is taken from the enlarged 555, so 97 goes off where 82 was added: 458 wide, not
    // 473.
    const QRect reduced = PreviewZoomOut(enlarged, QPoint(10, 20), client);
    EXPECT_EQ(enlarged.size(), QSize(555, 787));
    EXPECT_EQ(reduced, QRect(490, 330, 555 - 97, 787 - 137));
    EXPECT_NE(reduced.size(), before.size());
}

TEST(PreviewPage, DrawsTheFramedPaperWithTheGridAndThePage)
{
    const TPreviewPaper paper = a4At600();
    TMetaFile page;
    page.SetWidth(paper.PageWidthPx);
    page.SetHeight(paper.PageHeightPx);
    {
        TMetaFileCanvas canvas(page, 600, 600);
        canvas.brush() = QBrush(Qt::black);
        canvas.rectangle(0, 0, paper.PageWidthPx, paper.PageHeightPx);
    }
    QImage image(496, 701, QImage::Format_RGB32);
    // Red is used by neither paper, grid nor page, so a spot left unpainted fails the colour
    // checks.
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        DrawPreviewPage(painter, paper, page, image.size(), true);
    }
    EXPECT_EQ(image.pixelColor(0, 301), QColor(Qt::black));          // the paper's outline
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));            // the paper outside the print area
    // x 240 is also the grid line of the fourth inch, yet the page's black must show there.
    EXPECT_EQ(image.pixelColor(240, 350).lightness(), 0);            // the page's black box
    // A grid line crosses the white margin above the printable area.
    int silver = 0;
    // Rows 1 to 13 lie between the outline at 0 and the printable area, which starts at 15.
    for (int y = 1; y < 14; ++y)
        silver += image.pixelColor(60, y) == QColor(0xC0, 0xC0, 0xC0) ? 1 : 0;
    EXPECT_GT(silver, 2);
    EXPECT_LT(silver, 13); // dotted, not solid
}

} // namespace
