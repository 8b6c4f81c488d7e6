#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// The arithmetic of the page thumbnail strip, kept apart from the widget so
// that positions and scrolling can be checked without a window.

// Left and top margin of the strip's content.
constexpr int ThumbMargin = 10;

// The strip's settings that the arrangement depends on.
struct TThumbSettings
{
    int ThumbWidth = 160;
    int ThumbHeight = 180;
    int ThumbDistance = 4;
    bool ShowPictureFrame = true;
    bool ShowCaptions = true;

    // The frame band around each picture; the caption lies inside it when frames are shown.
    int FrameBand() const { return ShowPictureFrame ? 15 : 0; }
    // Room for the caption when there is no frame band to hold it.
    int CaptionBand() const { return !ShowPictureFrame && ShowCaptions ? 8 : 0; }
    int HorizontalStep() const { return ThumbWidth + ThumbDistance + 2 * FrameBand(); }
    int VerticalStep() const
    {
        return ThumbHeight + ThumbDistance + CaptionBand() + 2 * FrameBand();
    }
};

enum class TThumbArrangement { Row, Column, Grid };

struct TThumbLayout
{
    TThumbArrangement Arrangement = TThumbArrangement::Column;
    int Columns = 1;
    QSize CellSize;
    // Each picture's cell in content coordinates, in page order.
    std::vector<QRect> Cells;
    QSize ContentSize;
};

// Arranges count cells of the settings' size for a strip of the given outer
// size (which picks row, column or grid) and client size (grid columns).
TThumbLayout ArrangeThumbs(const TThumbSettings &settings, QSize controlSize, QSize clientSize,
                           int count);

// The picture height that keeps a page's proportions at the given width;
// the current height when the page has no width.
int ThumbHeightFor(int pageWidthPx, int pageHeightPx, int thumbWidth, int currentHeight);

// The scroll position that brings cell (content coordinates) into a view of
// client size now scrolled to scroll: unchanged when part of the cell shows,
// otherwise the cell lands at the near or far edge.  The caller clamps the
// answer to its scroll ranges.
QPoint ThumbScrollIntoView(const TThumbSettings &settings, TThumbArrangement arrangement,
                           const QRect &cell, QPoint scroll, QSize clientSize);

// The caption cut in its middle, the cut marked "..", when it is wider than
// maxWidth; width measures text as it will be drawn.
QString ShortenCaption(const QString &text, int maxWidth,
                       const std::function<int(const QString &)> &width);
