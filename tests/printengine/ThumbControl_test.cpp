/*
 * Fills a thumbnail strip with test pages and checks which cells get pictures, how captions and
 * the active frame are painted, and how clicks, keys and scrolling act on the cells. The fixture
 * counts the strip's signals, while its helpers load pages, force a full repaint and send events
 * directly. Pictures come with a full repaint, so tests that need them call paint after load. The
 * pixel positions rest on a first cell at 25, 25, cells 160 x 226 and gaps of 34, which puts the
 * cells of a column 260 apart.
 */
#include "printengine/gui/ThumbControl.h"

#include "ThumbTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class ThumbControlTest : public ::testing::Test
{
protected:
    // Declared before the strip, so the pages are destroyed after it.
    TPageList pages;
    TThumbControl thumb;
    // The counters add up over a whole test and start afresh in the next, as each test gets its
    // own fixture.
    int selected = 0;
    TThreadedImage *selectedItem = nullptr;
    int clicks = 0;
    QList<int> keysUp;

    void SetUp() override
    {
        QObject::connect(&thumb, &TThumbControl::OnSelectItem,
                         [this](TThumbControl *sender, TThreadedImage *item) {
                             EXPECT_EQ(sender, &thumb);
                             ++selected;
                             selectedItem = item;
                         });
        QObject::connect(&thumb, &TThumbControl::OnClick, [this] { ++clicks; });
        QObject::connect(&thumb, &TThumbControl::OnKeyUp, [this](int key) { keysUp << key; });
    }

    // The strip as the preview has it: 230 wide, cells 160 x 226.
    void load(int count, QSize size = QSize(230, 600))
    {
        thumbtest::fill(pages, count);
        thumb.resize(size);
        thumb.SetThumbHeight(226);
        thumb.LoadPages(pages);
        thumb.show();
        // Lets the events of showing the strip run, so that sizes and scroll ranges are settled
        // before a test reads them.
        QApplication::processEvents();
    }

    // A full repaint, as the window system asks for when the strip is shown or scrolled.
    QImage paint() { return thumb.viewport()->grab().toImage(); }

    // Counts over all items, in view or not, so pictures kept after scrolling away are included.
    int picturesMade() const
    {
        int made = 0;
        for (int i = 0; i < thumb.Loader().Count(); ++i)
            made += thumb.Loader().Items(i)->PictureReady() ? 1 : 0;
        return made;
    }

    // Sent straight to the strip and handled before the call returns, so no keyboard focus is
    // needed.
    void key(int code, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, code, Qt::NoModifier);
        QApplication::sendEvent(&thumb, &event);
    }

    // The point is in viewport coordinates; a caller with a scrolled strip subtracts the scroll
    // position itself. Mouse events go to the viewport, where a scroll area receives them.
    void click(QPoint at)
    {
        const QPointF local(at);
        const QPointF global(thumb.viewport()->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(thumb.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(thumb.viewport(), &release);
    }
};

TEST_F(ThumbControlTest, LongReportGetsPicturesOnlyForTheCellsInView)
{
    load(100);
    EXPECT_EQ(thumb.Arrangement(), TThumbArrangement::Column);
    // 100 cells of 260 and a margin of 10 make 26,010.
    EXPECT_EQ(thumb.ContentSize().height(), 100 * (226 + 34) + 10);
    paint();
    const int first = picturesMade();
    // In a strip 600 high the cells start at 25, 285 and 545, so the third shows just its top and
    // may or may not count.
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 3);

    thumb.verticalScrollBar()->setValue(thumb.verticalScrollBar()->maximum());
    paint();
    EXPECT_TRUE(thumb.Loader().Items(99)->PictureReady());
    EXPECT_TRUE(thumb.Loader().Items(0)->PictureReady()); // kept after scrolling away
    EXPECT_FALSE(thumb.Loader().Items(50)->PictureReady());
    EXPECT_LE(picturesMade(), 2 * first);
}

TEST_F(ThumbControlTest, PartialRepaintMakesNoPicture)
{
    // Set up without load, because showing the strip could bring a full repaint that makes the
    // pictures too early.
    thumbtest::fill(pages, 3);
    thumb.resize(230, 600);
    thumb.SetThumbHeight(226);
    thumb.LoadPages(pages);
    QImage image(230, 600, QImage::Format_RGB32);
    // The region reaches into the first cell, which starts at 25, 25, so a cell is touched and
    // still gets no picture.
    thumb.viewport()->render(&image, QPoint(), QRegion(0, 0, 50, 40));
    EXPECT_EQ(picturesMade(), 0);
    thumb.viewport()->render(&image);
    EXPECT_GE(picturesMade(), 2);
}

TEST_F(ThumbControlTest, OnePageShowsItsCaptionInBlueWithTheActiveFrame)
{
    load(1);
    EXPECT_EQ(thumb.CaptionOf(0), QString::fromUtf8("หน้า 1"));
    const QImage image = paint();
    ASSERT_TRUE(thumb.Loader().Items(0)->PictureReady());
    // The caption lies in the frame band below the picture.
    int blue = 0;
    for (int y = 25 + 226; y < 25 + 226 + 16; ++y) {
        for (int x = 25; x < 185; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 120 && c.green() < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 10);
    // The active frame just outside the picture.
    const QColor frame = image.pixelColor(24, 100);
    // Column 24 is one pixel left of the cell's edge at 25.
    EXPECT_EQ(frame, QColor(162, 143, 68));
    EXPECT_EQ(image.pixelColor(100, 60).lightness() < 60, true); // the page picture itself
}

TEST_F(ThumbControlTest, OtherCaptionsAreGrey)
{
    load(2);
    // Made active before painting, so the first cell, whose caption band is read below, is an
    // inactive one.
    thumb.Loader().SetActiveIndex(1);
    const QImage image = paint();
    int blue = 0, grey = 0;
    for (int y = 25 + 226; y < 25 + 226 + 16; ++y) {
        for (int x = 25; x < 185; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 120 ? 1 : 0;
            // Grey means red and blue nearly equal; the limit of 160 keeps the light background
            // from counting.
            grey += c.red() < 160 && std::abs(c.red() - c.blue()) < 12 ? 1 : 0;
        }
    }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(grey, 10);
}

TEST_F(ThumbControlTest, ClickSelectsACellWithAPictureOnly)
{
    load(5);
    paint();
    // The gap between cell 1 and cell 2.
    click(QPoint(100, 25 + 226 + 20));
    // Row 271 lies between the first cell's end at 251 and the second's start at 285: a click is
    // reported, but no selection.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selected, 0);
    // Cell 2.
    click(QPoint(100, 25 + 260 + 10));
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(selected, 1);
    ASSERT_NE(selectedItem, nullptr);
    // Index counts from 1 and ActiveIndex from 0, so the second cell is 2 here and 1 below.
    EXPECT_EQ(selectedItem->Index(), 2);
    EXPECT_EQ(thumb.Loader().ActiveIndex(), 1);
    // A cell whose picture is not made yet (cell 5, out of view).
    thumb.Loader().Items(4)->FreePicture();
    // No paint follows the scrolling, or the last cell would get its picture back before the
    // click.
    thumb.verticalScrollBar()->setValue(thumb.verticalScrollBar()->maximum());
    // Cell gives a place in the whole content; taking off the scroll position turns it into a
    // viewport row.
    const int y = thumb.Loader().Items(4)->Cell().top() - thumb.ScrollPosition().y() + 10;
    click(QPoint(100, y));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(selected, 1);
}

TEST_F(ThumbControlTest, ArrowsMoveTheActiveCellWithinTheStrip)
{
    load(3);
    key(Qt::Key_Up);
    EXPECT_EQ(thumb.Loader().ActiveIndex(), 0);
    // Down and Right both step forward, from 0 to 2; one more Down stays on the last cell.
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(thumb.Loader().ActiveIndex(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(thumb.Loader().ActiveIndex(), 2);
    key(Qt::Key_Left);
    EXPECT_EQ(thumb.Loader().ActiveIndex(), 1);
    EXPECT_EQ(selected, 0); // arrows do not select
    key(Qt::Key_Return);
    ASSERT_EQ(selected, 1);
    EXPECT_EQ(selectedItem->Index(), 2);
    key(Qt::Key_Down, QEvent::KeyRelease);
    EXPECT_EQ(keysUp, QList<int>{Qt::Key_Down});
}

TEST_F(ThumbControlTest, ArrowDownScrollsTheActiveCellIntoView)
{
    load(10);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Down);
    const QRect cell = thumb.Loader().ActiveItem()->Cell();
    const int bottom = thumb.ScrollPosition().y() + thumb.viewport()->height();
    // Six steps lead to the cell at 25 + 6 * 260 = 1585. With its height of 226 and 19 below it
    // the view ends at 1830, so a viewport 600 high is scrolled to 1230, just far enough.
    EXPECT_EQ(cell.top() + cell.height() + 15 + 4, bottom);
}

TEST_F(ThumbControlTest, WideStripIsARowPagedByItsWidth)
{
    load(10, QSize(700, 300));
    ASSERT_EQ(thumb.Arrangement(), TThumbArrangement::Row);
    EXPECT_EQ(thumb.ContentSize().width(), 10 * (160 + 34) + 10);
    // Read from the viewport after loading, since a page is the visible width and not the 700
    // asked for.
    const int width = thumb.viewport()->width();
    key(Qt::Key_PageDown);
    EXPECT_EQ(thumb.ScrollPosition(), QPoint(width, 0));
    key(Qt::Key_PageUp);
    EXPECT_EQ(thumb.ScrollPosition(), QPoint(0, 0));
}

TEST_F(ThumbControlTest, LoadingAgainReplacesTheItemsAndKeepsTheActiveIndex)
{
    load(4);
    paint();
    thumb.Loader().SetActiveIndex(2);
    // Only read before the second LoadPages, which replaces the items.
    const TThreadedImage *before = thumb.Loader().Items(0);
    EXPECT_TRUE(before->PictureReady());
    thumb.LoadPages(pages);
    EXPECT_EQ(thumb.Loader().Count(), 4);
    EXPECT_EQ(thumb.Loader().ActiveIndex(), 2);
    // The same pages are loaded again, yet the new items start without pictures.
    EXPECT_EQ(picturesMade(), 0);
    paint();
    EXPECT_GE(picturesMade(), 2);
}

TEST_F(ThumbControlTest, NewCellHeightFreesThePictures)
{
    load(2);
    paint();
    ASSERT_GT(picturesMade(), 0);
    thumb.SetThumbHeight(120);
    EXPECT_EQ(picturesMade(), 0);
    // The second cell has moved up to 179 without loading again; the width stays 160.
    EXPECT_EQ(thumb.Loader().Items(1)->Cell(), QRect(25, 25 + 120 + 34, 160, 120));
    paint();
    EXPECT_EQ(thumb.Loader().Items(0)->Picture().size(), QSize(160, 120));
}

} // namespace
