#include "printengine/ImageLoaderManager.h"

#include "ThumbTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Items for count pages in one column of 160 x 226 cells, 260 apart.
struct Strip
{
    TPageList pages;
    TImageLoaderManager loader;

    explicit Strip(int count)
    {
        thumbtest::fill(pages, count);
        for (int i = 1; i <= count; ++i)
            loader.AddGraphic(&pages.Pages(i)).SetCell(QRect(25, 25 + (i - 1) * 260, 160, 226));
    }
};

TEST(ImageLoaderManager, ItemsAreNumberedFromOneInOrder)
{
    Strip strip(3);
    ASSERT_EQ(strip.loader.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip.loader.Items(i)->Index(), i + 1);
        EXPECT_EQ(strip.loader.Items(i)->Page(), &strip.pages.Pages(i + 1));
        EXPECT_EQ(strip.loader.Items(i)->LoadState(), TThreadedImage::NotLoaded);
    }
    EXPECT_EQ(strip.loader.Items(3), nullptr);
    EXPECT_EQ(strip.loader.Items(-1), nullptr);
}

TEST(ImageLoaderManager, ActiveIndexOnlyMovesToAnExistingItem)
{
    Strip strip(5);
    EXPECT_EQ(strip.loader.ActiveIndex(), 0);
    struct Case
    {
        int wanted, expected;
    };
    const Case steps[] = {{4, 4}, {5, 4}, {-1, 4}, {2, 2}, {0, 0}, {100, 0}};
    for (const Case &c : steps) {
        strip.loader.SetActiveIndex(c.wanted);
        EXPECT_EQ(strip.loader.ActiveIndex(), c.expected) << c.wanted;
    }
    EXPECT_EQ(strip.loader.ActiveItem(), strip.loader.Items(0));

    // Emptied, the active index stays and names no item.
    strip.loader.SetActiveIndex(3);
    strip.loader.Clear();
    EXPECT_EQ(strip.loader.ActiveIndex(), 3);
    EXPECT_EQ(strip.loader.ActiveItem(), nullptr);
}

TEST(ImageLoaderManager, OnlyCellsInTheAreaGetPicturesAndKeepThem)
{
    Strip strip(100);
    // The first 500 pixels show cells 1 and 2 fully.
    EXPECT_EQ(strip.loader.LoadVisible(QRect(0, 0, 215, 500)), 2);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(strip.loader.Items(i)->PictureReady(), i < 2) << i;

    // Scrolled to the end: the last cells are made, the first ones kept.
    const int last = 25 + 99 * 260;
    EXPECT_EQ(strip.loader.LoadVisible(QRect(0, last - 260, 215, 500)), 2);
    EXPECT_TRUE(strip.loader.Items(0)->PictureReady());
    EXPECT_TRUE(strip.loader.Items(98)->PictureReady());
    EXPECT_TRUE(strip.loader.Items(99)->PictureReady());
    // Nothing is made twice.
    EXPECT_EQ(strip.loader.LoadVisible(QRect(0, 0, 215, 500)), 0);

    strip.loader.FreeAll();
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(strip.loader.Items(i)->PictureReady());
}

TEST(ImageLoaderManager, ALongStripKeepsTheLatestPicturesOnly)
{
    Strip strip(TImageLoaderManager::KeptPictures + 60);
    const int count = strip.loader.Count();
    for (int i = 0; i < count; i += 2)
        strip.loader.LoadVisible(QRect(0, 25 + i * 260, 215, 500));
    EXPECT_EQ(strip.loader.PicturesKept(), TImageLoaderManager::KeptPictures);
    int ready = 0;
    for (int i = 0; i < count; ++i)
        ready += strip.loader.Items(i)->PictureReady();
    EXPECT_EQ(ready, TImageLoaderManager::KeptPictures);
    // The cells in view and those just passed have theirs; the first ones went.
    EXPECT_TRUE(strip.loader.Items(count - 1)->PictureReady());
    EXPECT_TRUE(strip.loader.Items(count - 100)->PictureReady());
    EXPECT_FALSE(strip.loader.Items(0)->PictureReady());
    // Scrolled back, the first ones are made again.
    EXPECT_EQ(strip.loader.LoadVisible(QRect(0, 0, 215, 500)), 2);
    EXPECT_TRUE(strip.loader.Items(0)->PictureReady());
}

TEST(ImageLoaderManager, PictureIsThePageAtTheCellSizeThroughJpeg)
{
    Strip strip(1);
    TThreadedImage *item = strip.loader.Items(0);
    item->LoadImage();
    ASSERT_TRUE(item->PictureReady());
    const QImage &picture = item->Picture();
    EXPECT_EQ(picture.size(), QSize(160, 226));
    EXPECT_LT(picture.pixelColor(80, 50).lightness(), 40);   // the dark upper half
    EXPECT_GT(picture.pixelColor(80, 180).lightness(), 230); // the white lower half
    // A JPEG at quality 75 leaves ringing next to the box's edge.
    bool smeared = false;
    for (int y = 100; y < 126 && !smeared; ++y) {
        const int l = picture.pixelColor(80, y).lightness();
        smeared = l > 40 && l < 230;
    }
    EXPECT_TRUE(smeared);
    EXPECT_EQ(item->PictureRect(), QRect(0, 0, 160, 226));
}

TEST(ImageLoaderManager, AnEmptyPictureLeavesTheItemToBeTriedAgain)
{
    TPageList pages;
    thumbtest::fill(pages, 1);
    TThreadedImage item(&pages.Pages(1), 1);
    item.SetCell(QRect(10, 10, 0, 0));
    item.LoadImage();
    EXPECT_EQ(item.LoadState(), TThreadedImage::NotLoaded);
    item.FinishLoad(QImage());
    EXPECT_EQ(item.LoadState(), TThreadedImage::NotLoaded);
    EXPECT_TRUE(item.Picture().isNull());
}

TEST(ImageLoaderManager, ItemAtFindsOnlyCellsWithPictures)
{
    Strip strip(3);
    strip.loader.LoadVisible(QRect(0, 0, 215, 280)); // cell 1 only
    struct Case
    {
        QPoint point;
        int expected;
    };
    const Case cases[] = {
        {QPoint(25, 25), 0},   // top-left corner is inside
        {QPoint(184, 250), 0}, // last pixel inside
        {QPoint(185, 100), -1}, // right edge is outside
        {QPoint(100, 251), -1}, // bottom edge is outside
        {QPoint(100, 270), -1}, // the gap between cells
        {QPoint(100, 300), -1}, // cell 2, no picture yet
        {QPoint(10, 10), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(strip.loader.ItemAt(c.point), c.expected) << c.point.x() << "," << c.point.y();
}

} // namespace
