#pragma once

#include <QColor>

// The colours of the heading panels: a panel's tag picks one of fifteen
// colours (tags 0..14, or 100..114 for the flat heading style).

inline constexpr int PanelColourCount = 15;
// Tags from this value on select the same colours in the flat style.
inline constexpr int FlatPanelTag = 100;

// The colour for a panel's tag, or the grey of a disabled panel.  A tag that
// names no colour falls back to the first one.
QColor PanelColour(int tag, bool enabled);

// True for the flat heading style (tag 100 or more).
bool IsFlatPanelTag(int tag);

// Each channel multiplied by 0.9 and truncated: the tab's shadow.
QColor DarkenColour(const QColor &colour);

// light: each channel 70 % of the way to white.  textColour: white on a dark
// colour (any channel below 128); on a light one the inverse colour when it is
// far from mid-grey, else each channel less 160.
void LightenColour(const QColor &colour, QColor &light, QColor &textColour);
