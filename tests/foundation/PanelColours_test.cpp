#include "foundation/PanelColours.h"

#include <gtest/gtest.h>

namespace {

struct TagCase
{
    int tag;
    QColor expected;
};

TEST(PanelColours, TagPicksTableColour)
{
    const TagCase cases[] = {
        {0, QColor(63, 77, 169)},    {1, QColor(150, 41, 120)},  {5, QColor(159, 94, 62)},
        {13, QColor(36, 135, 140)},  {14, QColor(242, 60, 6)},   {100, QColor(63, 77, 169)},
        {101, QColor(150, 41, 120)}, {113, QColor(36, 135, 140)}, {114, QColor(242, 60, 6)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelColour(c.tag, true), c.expected) << c.tag;
}

TEST(PanelColours, DisabledAndUnknownTags)
{
    for (int tag : {0, 7, 114})
        EXPECT_EQ(PanelColour(tag, false), QColor(108, 111, 104)) << tag;
    // Tags that name no colour must not read outside the table.
    for (int tag : {-1, 15, 99, 115, 1000})
        EXPECT_EQ(PanelColour(tag, true), QColor(63, 77, 169)) << tag;
}

TEST(PanelColours, FlatStyle)
{
    EXPECT_FALSE(IsFlatPanelTag(0));
    EXPECT_FALSE(IsFlatPanelTag(99));
    EXPECT_TRUE(IsFlatPanelTag(100));
    EXPECT_TRUE(IsFlatPanelTag(114));
}

TEST(PanelColours, DarkenColour)
{
    EXPECT_EQ(DarkenColour(QColor(255, 255, 255)), QColor(229, 229, 229));
    EXPECT_EQ(DarkenColour(QColor(150, 41, 120)), QColor(135, 36, 108));
    EXPECT_EQ(DarkenColour(QColor(0, 1, 10)), QColor(0, 0, 9));
}

struct LightCase
{
    QColor colour;
    QColor light;
    QColor text;
};

TEST(PanelColours, LightenColour)
{
    const LightCase cases[] = {
        // white: far from mid-grey, so the inverse text colour
        {QColor(255, 255, 255), QColor(255, 255, 255), QColor(0, 0, 0)},
        // light grey close to mid-grey: each channel less 160
        {QColor(200, 200, 200), QColor(238, 238, 238), QColor(40, 40, 40)},
        // any channel below 128 gives white text
        {QColor(150, 41, 120), QColor(223, 190, 214), QColor(255, 255, 255)},
        {QColor(0, 0, 0), QColor(178, 178, 178), QColor(255, 255, 255)},
        {QColor(127, 255, 255), QColor(216, 255, 255), QColor(255, 255, 255)},
        // distance exactly 320 is inverse: |128-255|*2 + |128-194| = 254 + 66
        {QColor(255, 255, 194), QColor(255, 255, 236), QColor(0, 0, 61)},
        // distance 319 stays with the subtraction
        {QColor(255, 255, 193), QColor(255, 255, 236), QColor(95, 95, 33)},
        // a channel 245 is 10 from white: 70 % of 10 is exactly 7
        {QColor(245, 235, 128), QColor(252, 249, 216), QColor(85, 75, 0)},
    };
    for (const auto &c : cases) {
        QColor light;
        QColor text;
        LightenColour(c.colour, light, text);
        EXPECT_EQ(light, c.light) << c.colour.name().toStdString();
        EXPECT_EQ(text, c.text) << c.colour.name().toStdString();
    }
}

} // namespace
