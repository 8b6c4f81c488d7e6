/*
 * Works out where a recorded page and its guide lines fall inside a paint box, and which rectangle
 * that box takes in each view or after a zoom click. One scale, box width over paper width, serves
 * both axes, so the box has to keep the paper's proportions for the page to fill it. The functions
 * keep no state: the caller passes the current box in and stores the rectangle it gets back.
 */
#include "printengine/PreviewPage.h"

#include "printengine/MetaFile.h"
#include "printengine/PrintControl.h"

#include <QPainter>

#include <cmath>

namespace {

int truncated(double value)
{
    return static_cast<int>(std::trunc(value));
}

// Truncation of 35 % of a size, halved: the zoom step.
int zoomStep(int size)
{
    // A size of 101 gives 35.35, cut to 35, then halved to 17; sizes below 6 give 0.
    return truncated(size * 0.35) / 2;
}

} // namespace

// A snapshot: take it again after the control's paper or orientation changes.
TPreviewPaper TPreviewPaper::Of(const TPrintControl &control)
{
    TPreviewPaper paper;
    paper.PaperWidthPx = control.PaperWidthPx();
    paper.PaperHeightPx = control.PaperHeightPx();
    paper.PageWidthPx = control.PageWidthPx();
    paper.PageHeightPx = control.PageHeightPx();
    paper.MinLeft = control.MinLeft();
    paper.MinTop = control.MinTop();
    paper.XDPI = control.XDPI();
    paper.YDPI = control.YDPI();
    return paper;
}

float PreviewScale(const TPreviewPaper &paper, int boxWidth)
{
    // Avoids a division by zero; a scale of 0 collapses edges and page into the corner.
    if (paper.PaperWidthPx <= 0)
        return 0.0f;
    return static_cast<float>(boxWidth) / static_cast<float>(paper.PaperWidthPx);
}

// Left edge and width are cut separately, so the width does not depend on where the area starts.
// At scale 0.25, MinLeft 51 and PageWidthPx 2379 give 12 + 594 = 606, not the 607 of the cut sum.
TPreviewEdges PreviewPrintableEdges(const TPreviewPaper &paper, float scale)
{
    TPreviewEdges edges;
    edges.Left = truncated(double(paper.MinLeft) * scale);
    edges.Top = truncated(double(paper.MinTop) * scale);
    edges.Right = edges.Left + truncated(double(paper.PageWidthPx) * scale);
    edges.Bottom = edges.Top + truncated(double(paper.PageHeightPx) * scale);
    return edges;
}

TPreviewGrid PreviewGridLines(const TPreviewPaper &paper, float scale)
{
    TPreviewGrid grid;
    if (paper.XDPI <= 0 || paper.YDPI <= 0)
        return grid;
    const int paperBottom = truncated(double(paper.PaperHeightPx) * scale);
    const int paperRight = truncated(double(paper.PaperWidthPx) * scale);
    // A paper 2480 pixels wide at 300 dpi gets 8 lines. Each position is computed from i afresh,
    // so cut fractions do not add up.
    for (int i = 1; i <= paper.PaperWidthPx / paper.XDPI; ++i) {
        const int x = truncated(double(i) * paper.XDPI * scale);
        grid.Vertical.emplace_back(x, 0, x, paperBottom);
    }
    for (int j = 1; j <= paper.PaperHeightPx / paper.YDPI; ++j) {
        const int y = truncated(double(j) * paper.YDPI * scale);
        grid.Horizontal.emplace_back(0, y, paperRight, y);
    }
    return grid;
}

void DrawPreviewPage(QPainter &painter, const TPreviewPaper &paper, const TMetaFile &page,
                     QSize box, bool grid)
{
    if (box.isEmpty())
        return;
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), box), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide covers one pixel more than the width and height given, hence the
    // -1.
    painter.drawRect(0, 0, box.width() - 1, box.height() - 1);

    const float scale = PreviewScale(paper, box.width());
    const TPreviewEdges edges = PreviewPrintableEdges(paper, scale);
    // The guides go down before the page, so the recorded drawing lies over them.
    if (grid) {
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine));
        painter.drawRect(edges.Left, edges.Top, edges.Right - edges.Left - 1,
                         edges.Bottom - edges.Top - 1);
        const TPreviewGrid lines = PreviewGridLines(paper, scale);
        for (const QLine &line : lines.Vertical)
            painter.drawLine(line);
        for (const QLine &line : lines.Horizontal)
            painter.drawLine(line);
        painter.setPen(QPen(Qt::black, 0));
    }
    page.Draw(painter, QRect(edges.Left, edges.Top, edges.Right - edges.Left,
                             edges.Bottom - edges.Top));
    painter.restore();
}

// With count 0 the result is 0, because the upper bound is applied last.
int ClampPreviewPage(int page, int count)
{
    if (page < 1)
        page = 1;
    if (page > count)
        page = count;
    return page;
}

// Leaves 15 pixels above and below. A box height of 630 and paper of 2480 x 3508 give 600 high and
// 424 wide; the 64-bit product keeps large sizes from overflowing.
QRect PreviewFullPageRect(const TPreviewPaper &paper, int boxHeight, int formWidth, int thumbWidth)
{
    const int height = boxHeight - 30;
    const int width = paper.PaperHeightPx > 0
        ? static_cast<int>(qint64(height) * paper.PaperWidthPx / paper.PaperHeightPx)
        : 0;
    const int left = (formWidth - thumbWidth) / 2 - width / 2;
    return QRect(left, 15, width, height);
}

QRect PreviewPageWidthRect(const TPreviewPaper &paper, int panelHeight, int formClientWidth,
                           int thumbWidth)
{
    const int width = formClientWidth - thumbWidth;
    const int height = paper.PaperWidthPx > 0
        ? static_cast<int>(qint64(width) * paper.PaperHeightPx / paper.PaperWidthPx)
        : 0;
    return QRect(15, panelHeight + 15, width, height);
}

// For a box 1000 wide, a click at x 300 and a client 800 wide, the step is 175: left becomes 100 -
// 175 = -75 and the width 1175.
QRect PreviewZoomIn(const QRect &box, QPoint click, QSize client)
{
    const int sx = zoomStep(box.width());
    const int sy = zoomStep(box.height());
    const int top = client.height() / 2 - click.y();
    const int left = client.width() / 2 - click.x();
    return QRect(left - sx, top - sy, box.width() + sx, box.height() + sy);
}

// The step comes from the present size, so zooming out does not exactly undo zooming in: 1000
// grows to 1175, then shrinks by 205 to 970.
QRect PreviewZoomOut(const QRect &box, QPoint click, QSize client)
{
    const int sx = zoomStep(box.width());
    const int sy = zoomStep(box.height());
    // The size shrinks first; the position then follows the click alone.
    return QRect(client.width() / 2 - click.x(), client.height() / 2 - click.y(),
                 box.width() - sx, box.height() - sy);
}
