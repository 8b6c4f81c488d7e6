#pragma once

#include "printengine/PageStore.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSharedDataPointer>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// One drawing call kept on a recorded page, in the page's own pixels (the
// printer's printable area at the printer's resolution).
struct TDrawOp
{
    enum Kind {
        Text,      // text with the top-left of its character cell at p1
        TextRect,  // text laid out inside the box p1..p2 (flags: Qt alignment and wrapping)
        Line,      // from p1 to p2
        Rectangle, // box p1..p2 drawn with pen and brush
        RoundRect, // the same with corners rounded by radius
        Image,     // image stretched into p1..p2
    };

    Kind kind = Text;
    QPoint p1;
    QPoint p2;
    QString text;
    int flags = 0;
    int ascent = 0; // Text: distance from the cell's top to the baseline
    int ellipse = 0; // RoundRect: size of the corner ellipse
    QFont font;
    QColor textColour;
    QPen pen;
    QBrush brush;
    QImage image;
};

// A recorded page: the drawing calls of one page, made against a reference
// resolution and replayed at any size onto any QPainter (printer, preview,
// thumbnail, picture).  Copies share the recording until one of them changes.
// The calls are kept packed (TPackedOp) with their fonts, pens, brushes,
// colours, pictures and repeated texts in the run's TPageStore; a finished
// page of a long run may wait in the store's spill file and is read back
// whenever it is drawn.
class TMetaFile
{
public:
    TMetaFile();
    TMetaFile(const TMetaFile &other);
    TMetaFile &operator=(const TMetaFile &other);
    ~TMetaFile();

    // Size in device pixels of the reference device.
    int Width() const;
    int Height() const;
    void SetWidth(int value);
    void SetHeight(int value);

    // The reference device's resolution (pixels per inch), set when a recording starts.
    int DpiX() const;
    int DpiY() const;

    // The frame in 0.01 mm, derived from the pixel size and the reference resolution.
    int MMWidth() const;
    int MMHeight() const;

    // True when nothing was recorded.
    bool Empty() const;
    // True when something is drawn in a colour other than grey.
    bool Colourful() const;

    // The calls as drawing operations, unpacked on first use and kept with
    // the recording until it changes; for checks of a page, not for drawing.
    const std::vector<TDrawOp> &Ops() const;

    // Replays the page stretched into rect; drawing into (x, y, Width(), Height())
    // on the reference device reproduces it at its own size.
    void Draw(QPainter &painter, const QRect &rect) const;

    // Shares other's recording.
    void Assign(const TMetaFile &other) { *this = other; }

private:
    friend class TMetaFileCanvas;
    friend class TPageList;
    struct Data;
    QSharedDataPointer<Data> d;

    explicit TMetaFile(std::shared_ptr<TPageStore> store);
    // The recording as it is kept: in memory, or read back from the spill file.
    void withPacked(const std::function<void(const TPackedPage &, const TPageStore &)> &use) const;
    // Bytes the recording holds in memory.
    qint64 MemoryBytes() const;
    // Moves the finished recording to the spill file.
    void Spill() const;
};

// The recording canvas of a page: drawing state (pen, brush, font) as a GDI
// canvas keeps it, every call appended to the metafile at once.
// A font's metrics at its pixel size as the canvas keeps them.
struct TCanvasFontMetrics
{
    int ascent = 0;
    int descent = 0;
    int leading = 0; // never negative
    int averageWidth = 0;
};

class TMetaFileCanvas
{
public:
    TMetaFileCanvas(TMetaFile &metafile, int dpiX, int dpiY);
    ~TMetaFileCanvas();

    TMetaFileCanvas(const TMetaFileCanvas &) = delete;
    TMetaFileCanvas &operator=(const TMetaFileCanvas &) = delete;

    TMetaFile &Metafile() { return m_metafile; }

    // Font and its colour; metrics are those of the font at its pixel size.
    void setFont(const QFont &font, const QColor &colour);
    // The same with the font's metrics found before (metricsOf): a report
    // sets a few fonts over and over.
    void setFont(const QFont &font, const QColor &colour, const TCanvasFontMetrics &metrics);
    static TCanvasFontMetrics metricsOf(const QFont &font);
    const QFont &font() const { return m_font; }
    int textHeight() const;       // ascent + descent
    int externalLeading() const;  // the font's line gap, never negative
    int averageCharWidth() const;
    int textWidth(const QString &text) const;

    QPen &pen() { return m_pen; }
    QBrush &brush() { return m_brush; }

    void textOut(int x, int y, const QString &text);
    void textRect(int x1, int y1, int x2, int y2, int flags, const QString &text);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void roundRect(int x1, int y1, int x2, int y2, int ellipse);
    void stretchDraw(int x1, int y1, int x2, int y2, const QImage &image);

    // A canvas that measures (a block drawn on a page of its own to learn how
    // deep it is before it is drawn for good) also notes the lowest pixel row
    // anything drawn on it reaches: a text's descent, the lines a boxed text
    // really takes, a rule's end.  -1 while nothing is drawn.
    void setMeasuring(bool measuring) { m_measuring = measuring; }
    int lowest() const { return m_lowest; }
    // A canvas kept for measuring block after block records nothing: it only
    // notes the lowest row, from -1 again, and a boxed text ending above
    // exactBelow counts as deep as its box, without being laid out (the box
    // is never shallower than its text; only a box reaching exactBelow can
    // tell whether its text does).
    void startMeasure(int exactBelow)
    {
        m_measuring = true;
        m_measureOnly = true;
        m_exactBelow = exactBelow;
        m_lowest = -1;
    }

private:
    void reach(int y)
    {
        if (m_measuring)
            m_lowest = std::max(m_lowest, y);
    }

    TPackedOp &append(TDrawOp::Kind kind, int x1, int y1, int x2, int y2);
    void setText(TPackedOp &op, const QString &text);

    TPackedPage &page();

    TMetaFile &m_metafile;
    QFont m_font;
    QColor m_textColour = Qt::black;
    // The store's numbers of the font and its colour, found on the first
    // text after a change of font: a page writes many texts in each.
    int m_fontIndex = -1;
    int m_colourIndex = -1;
    bool m_colourful = false;
    TCanvasFontMetrics m_metrics;
    QPen m_pen;
    QBrush m_brush;
    bool m_measuring = false;
    bool m_measureOnly = false;
    int m_exactBelow = 0;
    int m_lowest = -1;
};

// The pages of one document in order; the list owns them.  They share one
// TPageStore; when a page is added and the finished pages in memory pass the
// store's budget, the oldest of them go to its spill file.
class TPageList
{
public:
    TPageList();
    ~TPageList();

    int Count() const { return static_cast<int>(m_pages.size()); }

    // Page Index, 1-based; an index outside 1 .. Count raises std::out_of_range.
    TMetaFile &Pages(int index) const;

    TMetaFile &Add();
    void Clear();

    TPageStore &Store() const { return *m_store; }
    // Finished pages now in memory and in the spill file.
    int PagesInMemory() const { return static_cast<int>(m_pages.size()) - m_spilled; }
    int PagesSpilled() const { return m_spilled; }

private:
    void keepWithinBudget();

    std::shared_ptr<TPageStore> m_store;
    std::vector<std::unique_ptr<TMetaFile>> m_pages;
    int m_spilled = 0;  // pages 1 .. m_spilled are in the spill file
    qint64 m_inMemory = 0; // bytes of the finished pages after them
};
