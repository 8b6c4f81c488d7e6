/*
 * Computes the geometry of a page thumbnail strip from sizes alone, keeping no state between
 * calls. ArrangeThumbs picks a row, column or grid and places the cells in content coordinates;
 * ThumbScrollIntoView takes one of those cells and answers a scroll position. Both need the same
 * settings, because the frame band and the gap between pictures enter both sums.
 */
#include "printengine/ThumbLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TThumbLayout ArrangeThumbs(const TThumbSettings &settings, QSize controlSize, QSize clientSize,
                           int count)
{
    const int band = settings.FrameBand();
    const int hStep = settings.HorizontalStep();
    const int vStep = settings.VerticalStep();

    TThumbLayout layout;
    layout.CellSize = QSize(settings.ThumbWidth, settings.ThumbHeight);
    layout.Arrangement = controlSize.height() >= controlSize.width() ? TThumbArrangement::Column
                                                                     : TThumbArrangement::Row;
    // A grid replaces the row or column chosen above only when two framed pictures fit each way
    // with room left over. With the default settings the strip must be wider than 320 + 60 = 380
    // and taller than 360 + 60 = 420.
    if (2 * settings.ThumbWidth + 4 * band < controlSize.width()
        && 2 * settings.ThumbHeight + 4 * band < controlSize.height())
        layout.Arrangement = TThumbArrangement::Grid;

    // A negative count must become 0 before the cast to size_t, which would turn it into a huge
    // reservation.
    count = std::max(count, 0);
    layout.Cells.reserve(static_cast<size_t>(count));
    switch (layout.Arrangement) {
    case TThumbArrangement::Row:
        for (int i = 0; i < count; ++i)
            layout.Cells.emplace_back(QPoint(i * hStep + ThumbMargin + band, ThumbMargin + band),
                                      layout.CellSize);
        layout.ContentSize = QSize(count * hStep + ThumbMargin,
                                   2 * band + settings.ThumbHeight + ThumbMargin);
        break;
    case TThumbArrangement::Column:
        for (int i = 0; i < count; ++i)
            layout.Cells.emplace_back(QPoint(ThumbMargin + band, i * vStep + ThumbMargin + band),
                                      layout.CellSize);
        layout.ContentSize = QSize(2 * band + settings.ThumbWidth + ThumbMargin,
                                   count * vStep + ThumbMargin);
        break;
    case TThumbArrangement::Grid:
        // A client narrower than one step still gets one column rather than a division by zero.
        layout.Columns = std::max(1, hStep > 0 ? clientSize.width() / hStep : 1);
        for (int i = 0; i < count; ++i) {
            const int column = i % layout.Columns;
            const int row = i / layout.Columns;
            layout.Cells.emplace_back(
                QPoint(column * hStep + ThumbMargin + band, row * vStep + ThumbMargin + band),
                layout.CellSize);
        }
        layout.ContentSize = QSize(clientSize.width(),
                                   (count / layout.Columns + 1) * vStep + ThumbMargin);
        break;
    }
    return layout;
}

int ThumbHeightFor(int pageWidthPx, int pageHeightPx, int thumbWidth, int currentHeight)
{
    if (pageWidthPx <= 0)
        return currentHeight;
    // The ratio is taken in double, since an integer division would give 0 for a page wider than
    // the thumbnail. A page of 1000 by 1415 at width 160 gives 226.4, cut to 226.
    return static_cast<int>(std::trunc(pageHeightPx * (double(thumbWidth) / pageWidthPx)));
}

QPoint ThumbScrollIntoView(const TThumbSettings &settings, TThumbArrangement arrangement,
                           const QRect &cell, QPoint scroll, QSize clientSize)
{
    const QRect visible(scroll, clientSize);
    if (visible.intersects(cell))
        return scroll;

    const int band = settings.FrameBand();
    const int gap = settings.ThumbDistance;
    // QRect's right and bottom are the last pixel inside; the edges here are one past it.
    const int cellRight = cell.left() + cell.width();
    const int cellBottom = cell.top() + cell.height();
    const int visibleBottom = visible.top() + visible.height();

    // Only the axis the strip runs along is worked out; the other goes back to 0, also for a grid,
    // which scrolls vertically.
    QPoint result(0, 0);
    if (arrangement == TThumbArrangement::Row) {
        if (std::abs(visible.left() - cell.left()) > clientSize.width())
            result.setX(cellRight - clientSize.width() + band + gap);
        else
            result.setX(cell.left() - band - gap);
    } else {
        // For a cell below the view the right side is negative, so the cell lands at the bottom
        // edge with its band and gap showing. A cell above lands at the top edge, provided the
        // client is at least as tall as the cell.
        if (std::abs(visible.top() - cell.top()) > visibleBottom - cellBottom)
            result.setY(cellBottom - clientSize.height() + band + gap);
        else
            result.setY(cell.top() - band - gap);
    }
    return result;
}

QString ShortenCaption(const QString &text, int maxWidth,
                       const std::function<int(const QString &)> &width)
{
    const int textWidth = width(text);
    if (textWidth <= maxWidth || textWidth <= 0)
        return text;
    const int length = static_cast<int>(text.size());
    // The characters to keep are estimated from the average character width, and the result is not
    // measured again. With 20 characters, a width of 200 and room for 100, k is 9 and half is 4:
    // four characters, the dots, then the last five. Even when k is 0, the dots and the last
    // character remain.
    const int k = std::max(0, length * maxWidth / textWidth - 1);
    const int half = k / 2;
    // The tail keeps one character more than the head.
    return text.left(half) + QStringLiteral("..") + text.mid(std::max(0, length - half - 1));
}
