/*
 * Checks recorded page drawings and the list that holds them. A canvas opened on a page appends
 * drawing operations to it, and the page later replays them through a QPainter into a target
 * rectangle. Rendering tests read single pixels on a white image, while the others look at the
 * recorded operations directly. Copies share their operations until one of them is drawn on.
 */
#include "printengine/MetaFile.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 200 x 100 pixel page at 100 dpi: a black frame and a grey block in its right half.
TMetaFile samplePage()
{
    TMetaFile page;
    page.SetWidth(200);
    page.SetHeight(100);
    TMetaFileCanvas canvas(page, 100, 100);
    canvas.pen() = QPen(Qt::black, 2);
    canvas.brush() = QBrush(QColor(128, 128, 128));
    // pen() gives access to the canvas's own pen, so this recolours the outline to match the fill.
    // Setting pens and brushes records nothing; the rectangle is the page's one operation.
    canvas.pen().setColor(QColor(128, 128, 128));
    canvas.rectangle(100, 0, 200, 100);
    return page;
}

QImage render(const TMetaFile &page, QSize size, const QRect &target)
{
    QImage image(size, QImage::Format_RGB32);
    // Pixels the page does not touch stay white, which the tests rely on to tell drawn from
    // undrawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Draw(painter, target);
    return image;
}

TEST(MetaFile, SizeAndFrame)
{
    TMetaFile page;
    EXPECT_TRUE(page.Empty());
    page.SetWidth(4800);
    page.SetHeight(6240);
    {
        TMetaFileCanvas canvas(page, 600, 600);
        canvas.line(0, 0, 10, 10);
    }
    EXPECT_FALSE(page.Empty());
    EXPECT_EQ(page.Width(), 4800);
    EXPECT_EQ(page.Height(), 6240);
    EXPECT_EQ(page.DpiX(), 600);
    // 8 inches and 10.4 inches in 0.01 mm.
    EXPECT_EQ(page.MMWidth(), 20320);
    EXPECT_EQ(page.MMHeight(), 26416);
}

TEST(MetaFile, ReplaysAtItsOwnSizeAndStretched)
{
    const TMetaFile page = samplePage();

    QImage own = render(page, QSize(200, 100), QRect(0, 0, 200, 100));
    EXPECT_EQ(own.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(own.pixelColor(150, 50), QColor(128, 128, 128));

    // Stretched into the lower-right quarter of a larger picture.
    QImage big = render(page, QSize(400, 200), QRect(200, 100, 200, 100));
    // The target starts at x 200, so this point lies outside it. The page's grey half begins at
    // 100 and lands at 300, leaving 250 white and 350 grey.
    EXPECT_EQ(big.pixelColor(150, 50), QColor(Qt::white));
    EXPECT_EQ(big.pixelColor(250, 150), QColor(Qt::white));
    EXPECT_EQ(big.pixelColor(350, 150), QColor(128, 128, 128));

    // Halved.
    QImage half = render(page, QSize(100, 50), QRect(0, 0, 100, 50));
    EXPECT_EQ(half.pixelColor(25, 25), QColor(Qt::white));
    EXPECT_EQ(half.pixelColor(75, 25), QColor(128, 128, 128));
}

TEST(MetaFile, NothingDrawsOutsideThePage)
{
    TMetaFile page;
    page.SetWidth(100);
    page.SetHeight(100);
    {
        TMetaFileCanvas canvas(page, 100, 100);
        canvas.brush() = QBrush(Qt::black);
        // The rectangle reaches past the page on all sides. Image points 50 and 250 map to page
        // points -50 and 150, so without clipping at the page's edge black would spill into the
        // white area.
        canvas.rectangle(-50, -50, 300, 300);
    }
    const QImage image = render(page, QSize(300, 300), QRect(100, 100, 100, 100));
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(250, 250), QColor(Qt::white));
}

TEST(MetaFile, CopiesShareUntilChanged)
{
    TMetaFile first = samplePage();
    TMetaFile second;
    second.Assign(first);
    // Equal addresses mean that the copy shares one list of operations. Drawing on the second page
    // must separate them, leaving the first with its single operation.
    EXPECT_EQ(&first.Ops(), &second.Ops());
    {
        TMetaFileCanvas canvas(second, 100, 100);
        canvas.textOut(0, 0, QStringLiteral("x"));
    }
    EXPECT_EQ(first.Ops().size(), 1u);
    EXPECT_EQ(second.Ops().size(), 2u);
}

TEST(MetaFile, CanvasKeepsItsState)
{
    TMetaFile page;
    TMetaFileCanvas canvas(page, 300, 300);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(42);
    canvas.setFont(font, Qt::red);
    EXPECT_GT(canvas.textHeight(), 42);
    EXPECT_GT(canvas.averageCharWidth(), 0);
    EXPECT_GT(canvas.textWidth(QStringLiteral("abc")), canvas.textWidth(QStringLiteral("a")));
    canvas.textOut(5, 6, QStringLiteral("abc"));
    // Changed after the text was recorded: operations keep the state they were drawn with, so this
    // width shows up in the line alone.
    canvas.pen().setWidth(3);
    canvas.line(1, 2, 3, 4);
    const TDrawOp &text = page.Ops()[0];
    EXPECT_EQ(text.kind, TDrawOp::Text);
    EXPECT_EQ(text.p1, QPoint(5, 6));
    EXPECT_EQ(text.textColour, QColor(Qt::red));
    EXPECT_EQ(text.font.pixelSize(), 42);
    EXPECT_GT(text.ascent, 0);
    EXPECT_EQ(page.Ops()[1].pen.width(), 3);
}

TEST(PageList, OwnsItsPagesInOrder)
{
    TPageList list;
    EXPECT_EQ(list.Count(), 0);
    // Pages are numbered from 1, so 0 and one past the count both throw.
    EXPECT_THROW(list.Pages(1), std::out_of_range);
    list.Add().SetWidth(10);
    list.Add().SetWidth(20);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Pages(1).Width(), 10);
    EXPECT_EQ(list.Pages(2).Width(), 20);
    EXPECT_THROW(list.Pages(0), std::out_of_range);
    EXPECT_THROW(list.Pages(3), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
