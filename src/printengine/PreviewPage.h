#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;
class TMetaFile;
class TPrintControl;

// The preview's page picture and its view arithmetic, without a window.

// The print control's page geometry, in printer pixels.
struct TPreviewPaper
{
    int PaperWidthPx = 0;
    int PaperHeightPx = 0;
    int PageWidthPx = 0;
    int PageHeightPx = 0;
    int MinLeft = 0;
    int MinTop = 0;
    int XDPI = 0;
    int YDPI = 0;

    static TPreviewPaper Of(const TPrintControl &control);
};

// Paint-box pixels per printer pixel when the paper fills a box width wide.
float PreviewScale(const TPreviewPaper &paper, int boxWidth);

// The printable area in paint-box pixels (right and bottom one past the area).
struct TPreviewEdges
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
TPreviewEdges PreviewPrintableEdges(const TPreviewPaper &paper, float scale);

// The inch grid: whole inches from the paper's top-left corner.
struct TPreviewGrid
{
    std::vector<QLine> Vertical;
    std::vector<QLine> Horizontal;
};
TPreviewGrid PreviewGridLines(const TPreviewPaper &paper, float scale);

// Draws the paper, the grid when asked and page stretched over the printable
// area into a paint box of size box.
void DrawPreviewPage(QPainter &painter, const TPreviewPaper &paper, const TMetaFile &page,
                     QSize box, bool grid);

// The page shown for a wanted number: raised to 1 first, then lowered to count.
int ClampPreviewPage(int page, int count);

// The paint box's place for the whole paper, centred beside the strip.
QRect PreviewFullPageRect(const TPreviewPaper &paper, int boxHeight, int formWidth,
                          int thumbWidth);
// The paint box's place with the paper as wide as the form beside the strip.
QRect PreviewPageWidthRect(const TPreviewPaper &paper, int panelHeight, int formClientWidth,
                           int thumbWidth);

// A click on the paint box at click (its own pixels): enlarge (left button)
// or reduce (right button) by 17.5 % of the current size, the clicked point
// moving to the middle of a form of size client.
QRect PreviewZoomIn(const QRect &box, QPoint click, QSize client);
QRect PreviewZoomOut(const QRect &box, QPoint click, QSize client);
