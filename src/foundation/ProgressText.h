#pragma once

#include <QColor>
#include <QString>

// What the progress gauge shows, apart from the widget that paints it.

// "12/250", or with percent "4.80%".  A maximum of 0 (a run over an empty list)
// gives "0/0" and "0.00%": nothing is divided by it.
QString GaugeText(int progress, int maxValue, bool percent);

// Right edge of the bar inside the gauge's frame, whose inner part starts at
// left (one pixel in) and is width pixels wide: round(pct) × (width + 1) div 100,
// pct being progress in percent of maxValue, kept within the inner part.  With
// maxValue 0 the bar is empty: left comes back.
int GaugeBarRight(int progress, int maxValue, int left, int width);

// Each channel moved percent of the way toward white, rounded.
QColor BlendColour(const QColor &colour, int percent);
