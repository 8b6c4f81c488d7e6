/*
 * Maps a panel's tag to its colour and works out the matching shadow, highlight and text colours.
 * It keeps no state, so calls may come in any order, and channel sums are in integers.
 */
#include "foundation/PanelColours.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

struct Rgb
{
    int r, g, b;
};

constexpr std::array<Rgb, PanelColourCount> Palette{{
    {63, 77, 169},
    {150, 41, 120},
    {45, 132, 47},
    {177, 168, 48},
    {206, 15, 34},
    {159, 94, 62},
    {86, 95, 205},
    {193, 102, 180},
    {101, 169, 82},
    {210, 219, 49},
    {253, 77, 89},
    {219, 156, 153},
    {242, 183, 60},
    {36, 135, 140},
    {242, 60, 6},
}};

constexpr Rgb Disabled{108, 111, 104};

// Integer arithmetic keeps the exact 70 % that a double 0.7 would miss on
// multiples of ten.
int towardWhite(int c)
{
    return c + (255 - c) * 7 / 10;
}

} // namespace

bool IsFlatPanelTag(int tag)
{
    return tag >= FlatPanelTag;
}

QColor PanelColour(int tag, bool enabled)
{
    if (!enabled)
        return QColor(Disabled.r, Disabled.g, Disabled.b);
    // Tag 103 becomes index 3; negative tags, 15 to 99 and 115 upwards end at Palette[0].
    const int index = IsFlatPanelTag(tag) ? tag - FlatPanelTag : tag;
    const Rgb c = (index >= 0 && index < PanelColourCount) ? Palette[static_cast<std::size_t>(index)] : Palette[0];
    return QColor(c.r, c.g, c.b);
}

QColor DarkenColour(const QColor &colour)
{
    return QColor(colour.red() * 9 / 10, colour.green() * 9 / 10, colour.blue() * 9 / 10);
}

void LightenColour(const QColor &colour, QColor &light, QColor &textColour)
{
    const int r = colour.red();
    const int g = colour.green();
    const int b = colour.blue();
    light = QColor(towardWhite(r), towardWhite(g), towardWhite(b));

    // One dark channel is enough: (242, 183, 60) gets white text for its 60.
    if (r < 128 || g < 128 || b < 128) {
        textColour = QColor(255, 255, 255);
    } else if (std::abs(128 - r) + std::abs(128 - g) + std::abs(128 - b) >= 320) {
        // All channels are 128 or more here: (240, 240, 240) sums to 336 and gives (15, 15, 15).
        textColour = QColor(255 - r, 255 - g, 255 - b);
    } else {
        // The clamp keeps channels from 128 to 159 from going negative: (219, 156, 153) gives (59,
        // 0, 0).
        textColour = QColor(std::max(r - 160, 0), std::max(g - 160, 0), std::max(b - 160, 0));
    }
}
