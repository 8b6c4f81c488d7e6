/*
 * Checks the glyph pictures by index: the names they carry, the pixels they are drawn with, and
 * what SetGlyph puts on a button, an action or a label. The loops from 0 to GlyphCount - 1 collect
 * names or pixels in sets, so two indexes that share one fail the count. The list test calls
 * LoadGlyphs before it reads the shared list.
 */
#include "foundation/Glyphs.h"
#include "foundation/gui/Utility.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(Glyphs, FixedNamesAndOrder)
{
    const std::pair<int, const char *> fixed[] = {
        {0, "accept"}, {1, "add"}, {14, "folder"}, {21, "next"}, {24, "printer"},
        {29, "remove"}, {30, "save"}, {31, "shopping_cart"}, {40, "zoom"},
    };
    for (const auto &[index, name] : fixed)
        EXPECT_EQ(GlyphName(index), QString::fromLatin1(name)) << index;
    // Index 40 still has a name, so 41 and -1 lie just outside the range at either end.
    EXPECT_TRUE(GlyphName(41).isEmpty());
    EXPECT_TRUE(GlyphName(-1).isEmpty());

    QSet<QString> names, themeNames;
    for (int i = 0; i < GlyphCount; ++i) {
        names.insert(GlyphName(i));
        themeNames.insert(GlyphThemeName(i));
    }
    EXPECT_EQ(names.size(), GlyphCount);
    EXPECT_EQ(themeNames.size(), GlyphCount);
    // The count above would accept one empty name among the distinct ones, so that is ruled out
    // here.
    EXPECT_FALSE(names.contains(QString()));
}

TEST(Glyphs, OwnDrawingsAreDistinctPictures)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < GlyphCount; ++i) {
        const QImage image = DrawGlyph(i);
        ASSERT_EQ(image.size(), QSize(GlyphSize, GlyphSize));
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // something drawn, and transparent around it
        EXPECT_GT(painted, 20) << GlyphName(i).toStdString();
        EXPECT_LT(painted, GlyphSize * GlyphSize) << GlyphName(i).toStdString();
        // The bytes are copied, as the image they belong to goes at the end of each pass.
        seen.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), GlyphCount);
    EXPECT_EQ(DrawGlyph(0, 48).size(), QSize(48, 48));
}

TEST(Glyphs, ListHoldsEveryPicture)
{
    LoadGlyphs();
    const QList<QPixmap> &list = GlyphList();
    ASSERT_EQ(list.size(), GlyphCount);
    for (const QPixmap &p : list) {
        EXPECT_FALSE(p.isNull());
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(GlyphSize, GlyphSize));
    }
}

TEST(Glyphs, SetGlyphOnControls)
{
    QPushButton button;
    SetGlyph(41, &button);
    SetGlyph(-1, &button);
    EXPECT_TRUE(button.icon().isNull());
    SetGlyph(0, &button);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(GlyphSize, GlyphSize));
    // The key identifies the icon's contents, so an equal one shows that index 41 left the icon as
    // it was instead of clearing or replacing it.
    const qint64 before = button.icon().cacheKey();
    SetGlyph(41, &button);
    EXPECT_EQ(button.icon().cacheKey(), before);

    QAction action(QStringLiteral("menu item"));
    SetGlyph(30, &action);
    EXPECT_FALSE(action.icon().isNull());

    QLabel label;
    SetGlyph(14, &label);
    EXPECT_EQ(label.pixmap().toImage(), GlyphList().at(14).toImage());

    // other controls are left alone
    QLineEdit edit(QStringLiteral("text"));
    SetGlyph(0, &edit);
    EXPECT_EQ(edit.text(), QStringLiteral("text"));
    SetGlyph(0, nullptr);
}

} // namespace
