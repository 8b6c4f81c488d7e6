/*
 * Records a page as a compact list of drawing operations and replays it at whatever size a painter
 * asks for. Drawing calls on the canvas become packed operations whose fonts, pens, brushes,
 * colours and images are indexes into a page store, which the pages of one list share. Replay and
 * unpacking both read the recording through withPacked, so neither needs to know whether it is in
 * memory or in the spill file. The page list moves its oldest pages out once the finished ones
 * exceed the store's budget. Recording does not set a page's size, so width and height must be
 * given before Draw shows anything.
 */
#include "printengine/MetaFile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSharedData>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

// The state behind a TMetaFile, shared between its copies. The recording is in packed while
// spillOffset is negative; otherwise packed is empty and the spill fields say where the record
// lies and answer Empty and Colourful without reading it back.
struct TMetaFile::Data : QSharedData
{
    Data() = default;
    // A copy about to change gets the recording, never the unpacked calls.
    Data(const Data &other)
        : QSharedData(other)
        , width(other.width), height(other.height), dpiX(other.dpiX), dpiY(other.dpiY)
        , store(other.store), packed(other.packed), spillOffset(other.spillOffset)
        , spillSize(other.spillSize), spilledOps(other.spilledOps), spilledColour(other.spilledColour)
    {
    }

    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    std::shared_ptr<TPageStore> store;
    TPackedPage packed;
    // Where the recording waits when it is not in memory.
    qint64 spillOffset = -1;
    qint32 spillSize = 0;
    int spilledOps = 0;
    bool spilledColour = false;
    // Calls unpacked by Ops, kept until the recording changes or is spilled. Since it can be
    // rebuilt from the packed form, it is left out of copies and out of MemoryBytes.
    mutable std::unique_ptr<std::vector<TDrawOp>> unpacked;
};

namespace {

// Windows' MulDiv: the product divided with rounding half away from zero.
int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    // The product is taken in 64 bits so that a large page size times 2540 cannot overflow. Half
    // the divisor is added to the absolute value and the sign put back last: 5 * 1 / 2 gives 3 and
    // -5 * 1 / 2 gives -3.
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::abs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long q = (std::abs(product) + half) / std::abs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -q : q);
}

// A pen thinner than one target pixel after scaling would fade away in a
// reduced preview; a cosmetic pen keeps it one pixel wide.
QPen scaledPen(QPen pen, qreal scale)
{
    // At a quarter scale a pen 3 wide comes to 0.75 and turns cosmetic, while one 4 wide comes to
    // exactly 1 and is kept.
    if (pen.widthF() * scale < 1.0)
        pen.setWidth(0);
    return pen;
}

} // namespace

TMetaFile::TMetaFile()
    : d(new Data)
{
}

TMetaFile::TMetaFile(std::shared_ptr<TPageStore> store)
    : d(new Data)
{
    d->store = std::move(store);
}

TMetaFile::TMetaFile(const TMetaFile &other) = default;
TMetaFile &TMetaFile::operator=(const TMetaFile &other) = default;
TMetaFile::~TMetaFile() = default;

int TMetaFile::Width() const
{
    return d->width;
}

int TMetaFile::Height() const
{
    return d->height;
}

void TMetaFile::SetWidth(int value)
{
    if (d->width != value)
        d->width = value;
}

void TMetaFile::SetHeight(int value)
{
    if (d->height != value)
        d->height = value;
}

int TMetaFile::DpiX() const
{
    return d->dpiX;
}

int TMetaFile::DpiY() const
{
    return d->dpiY;
}

int TMetaFile::MMWidth() const
{
    // Hundredths of a millimetre, from 2540 of them to the inch: 4960 pixels at 600 dpi give
    // 20997, or 209.97 mm. Before a canvas has set the resolution it is 0, and so is the result.
    return mulDiv(d->width, 2540, d->dpiX);
}

int TMetaFile::MMHeight() const
{
    return mulDiv(d->height, 2540, d->dpiY);
}

bool TMetaFile::Empty() const
{
    return d->spillOffset >= 0 ? d->spilledOps == 0 : d->packed.ops.empty();
}

bool TMetaFile::Colourful() const
{
    return d->spillOffset >= 0 ? d->spilledColour : d->packed.colour;
}

// Lends the recording to use for the length of the call. A spilled page is read into a temporary
// that dies on return, so nothing may keep a reference into it, and the page stays spilled. A
// metafile that has no store has recorded nothing, and use is not called at all.
void TMetaFile::withPacked(const std::function<void(const TPackedPage &, const TPageStore &)> &use) const
{
    if (d->spillOffset >= 0) {
        const TPackedPage page = TPackedPage::deserialise(d->store->readBack(d->spillOffset, d->spillSize));
        use(page, *d->store);
    } else if (d->store) {
        use(d->packed, *d->store);
    }
}

qint64 TMetaFile::MemoryBytes() const
{
    return d->spillOffset >= 0 ? 0 : d->packed.bytes();
}

void TMetaFile::Spill() const
{
    // The recording moves, not changes: every copy sharing it follows.
    Data &data = const_cast<Data &>(*d.constData());
    // A second call does nothing, and a page without a store has nowhere to go.
    if (data.spillOffset >= 0 || !data.store)
        return;
    const QByteArray record = data.packed.serialise();
    data.spillOffset = data.store->spill(record);
    data.spillSize = static_cast<qint32>(record.size());
    // The count and the colour flag must be taken before packed is emptied below, because Empty
    // and Colourful rely on them from here on.
    data.spilledOps = static_cast<int>(data.packed.ops.size());
    data.spilledColour = data.packed.colour;
    data.packed = TPackedPage();
    data.unpacked.reset();
}

namespace {

// The page's own text is wrapped without copying, so the result may be used only while page lives;
// Draw passes it straight to the painter. The SharedText mark in length means that text is a
// position in the store instead.
QString textOf(const TPackedOp &op, const TPackedPage &page, const TPageStore &store)
{
    if (op.length == TPackedOp::SharedText)
        return store.sharedTextAt(op.text);
    return QString::fromRawData(page.texts.constData() + op.text, op.length);
}

QRect boxOf(const TPackedOp &op)
{
    // QRect counts both corner pixels as inside, so corners (0,0) and (99,49) make a box of 100 by
    // 50.
    return QRect(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2));
}

} // namespace

// Unpacks on the first call and returns the same list afterwards. The reference lasts only until
// the page is spilled or a canvas records onto it, since both drop the list.
const std::vector<TDrawOp> &TMetaFile::Ops() const
{
    if (d->unpacked)
        return *d->unpacked;
    auto ops = std::make_unique<std::vector<TDrawOp>>();
    withPacked([&ops](const TPackedPage &page, const TPageStore &store) {
        ops->reserve(page.ops.size());
        for (const TPackedOp &packed : page.ops) {
            TDrawOp &op = ops->emplace_back();
            op.kind = static_cast<TDrawOp::Kind>(packed.kind);
            op.p1 = QPoint(packed.x1, packed.y1);
            op.p2 = QPoint(packed.x2, packed.y2);
            // The meaning of style, colour and extra depends on the kind: style is a font, pen or
            // image index, colour a text colour or brush index, and extra an ascent, text flags or
            // corner ellipse.
            switch (op.kind) {
            case TDrawOp::Text:
                op.p2 = QPoint();
                op.ascent = packed.extra;
                [[fallthrough]];
            case TDrawOp::TextRect:
                if (op.kind == TDrawOp::TextRect)
                    op.flags = packed.extra;
                // A page's own text is copied: the page may go to the spill file.
                op.text = packed.length == TPackedOp::SharedText
                              ? store.sharedTextAt(packed.text)
                              : QString(page.texts.constData() + packed.text, packed.length);
                op.font = store.fontAt(packed.style);
                op.textColour = store.colourAt(packed.colour);
                break;
            case TDrawOp::Line:
                op.pen = store.penAt(packed.style);
                break;
            case TDrawOp::RoundRect:
                op.ellipse = packed.extra;
                [[fallthrough]];
            case TDrawOp::Rectangle:
                op.pen = store.penAt(packed.style);
                op.brush = store.brushAt(packed.colour);
                break;
            case TDrawOp::Image:
                op.image = store.imageAt(packed.style);
                break;
            }
        }
    });
    d->unpacked = std::move(ops);
    return *d->unpacked;
}

void TMetaFile::Draw(QPainter &painter, const QRect &rect) const
{
    // Also keeps the divisions below from dividing by zero.
    if (d->width <= 0 || d->height <= 0 || rect.isEmpty())
        return;
    // Each direction has its own scale, so the page fills rect even when the proportions differ.
    // The smaller of the two decides whether a pen counts as too thin.
    const qreal sx = qreal(rect.width()) / d->width;
    const qreal sy = qreal(rect.height()) / d->height;
    const qreal scale = std::min(sx, sy);

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.translate(rect.topLeft());
    painter.scale(sx, sy);
    // Set after the scaling, so it is in page units; intersecting keeps any clip the caller
    // already had.
    painter.setClipRect(QRectF(0, 0, d->width, d->height), Qt::IntersectClip);

    withPacked([&painter, scale](const TPackedPage &page, const TPageStore &store) {
        // Setting a font or pen costs a look-up in the font database each
        // time; a page sets the same few over and over.
        int font = -1;
        int pen = -1;   // text colours as they are, pens after them
        int brush = -1;
        const auto useFont = [&](const TPackedOp &op) {
            if (font != op.style)
                painter.setFont(store.fontFor(op.style));
            font = op.style;
            if (pen != op.colour)
                painter.setPen(store.colourAt(op.colour));
            pen = op.colour;
        };
        const auto usePen = [&](const TPackedOp &op, bool filled) {
            // Text colours and pens both end up as the painter's pen, so one variable tracks both.
            // Style indexes fit in 16 bits, so adding 0x10000 keeps them apart: pen 3 has key
            // 65539 and cannot be mistaken for colour 3.
            const int key = 0x10000 + op.style;
            if (pen != key)
                painter.setPen(scaledPen(store.penAt(op.style), scale));
            pen = key;
            if (filled && brush != op.colour)
                painter.setBrush(store.brushAt(op.colour));
            if (filled)
                brush = op.colour;
        };
        for (const TPackedOp &op : page.ops) {
            switch (op.kind) {
            case TDrawOp::Text:
                useFont(op);
                // The painter wants the baseline but y1 is the top of the text, so the recorded
                // ascent is added: top 100 with ascent 40 draws at 140.
                painter.drawText(QPointF(op.x1, op.y1 + op.extra), textOf(op, page, store));
                break;
            case TDrawOp::TextRect:
                useFont(op);
                painter.drawText(QRectF(boxOf(op)).normalized(), op.extra, textOf(op, page, store));
                break;
            case TDrawOp::Line:
                usePen(op, false);
                painter.drawLine(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2));
                break;
            case TDrawOp::Rectangle:
                usePen(op, true);
                painter.drawRect(QRectF(boxOf(op)).normalized());
                break;
            case TDrawOp::RoundRect:
                usePen(op, true);
                // extra is the full width of the corner ellipse and the painter takes radii, so 20
                // becomes 10.
                painter.drawRoundedRect(QRectF(boxOf(op)).normalized(), op.extra / 2.0, op.extra / 2.0);
                break;
            case TDrawOp::Image:
                painter.drawImage(QRectF(boxOf(op)).normalized(), store.imageAt(op.style));
                break;
            }
        }
    });
    painter.restore();
}

// Opens a page for recording, after whatever it already holds. The canvas keeps a reference, so
// the metafile must outlive it.
TMetaFileCanvas::TMetaFileCanvas(TMetaFile &metafile, int dpiX, int dpiY)
    : m_metafile(metafile)
    , m_brush(Qt::NoBrush)
{
    TMetaFile::Data &data = *m_metafile.d;
    data.dpiX = dpiX;
    data.dpiY = dpiY;
    if (!data.store)
        data.store = std::make_shared<TPageStore>();
    // Recording more onto a page that waits in the spill file brings it back first.
    if (data.spillOffset >= 0) {
        data.packed = TPackedPage::deserialise(data.store->readBack(data.spillOffset, data.spillSize));
        // From here the packed form counts again; the other spill fields may stay as they are,
        // because they are read only while the offset is not negative.
        data.spillOffset = -1;
    }
    m_pen.setColor(Qt::black);
    m_pen.setWidth(0);
    m_pen.setCapStyle(Qt::FlatCap);
    m_pen.setJoinStyle(Qt::MiterJoin);
}

TMetaFileCanvas::~TMetaFileCanvas() = default;

TCanvasFontMetrics TMetaFileCanvas::metricsOf(const QFont &font)
{
    const QFontMetrics metrics(font);
    // Some fonts report a negative leading, which would pull lines together, so it is raised to 0.
    return TCanvasFontMetrics{metrics.ascent(), metrics.descent(), std::max(0, metrics.leading()),
                              metrics.averageCharWidth()};
}

void TMetaFileCanvas::setFont(const QFont &font, const QColor &colour)
{
    setFont(font, colour, metricsOf(font));
}

// Takes metrics the caller already has and so avoids measuring the font again. The indexes are
// only marked unknown here; setText looks them up at the first text recorded, so a font used just
// for measuring never enters the store.
void TMetaFileCanvas::setFont(const QFont &font, const QColor &colour, const TCanvasFontMetrics &metrics)
{
    m_font = font;
    m_textColour = colour;
    m_metrics = metrics;
    m_fontIndex = -1;
    m_colourIndex = -1;
}

int TMetaFileCanvas::textHeight() const
{
    return m_metrics.ascent + m_metrics.descent;
}

int TMetaFileCanvas::externalLeading() const
{
    return m_metrics.leading;
}

int TMetaFileCanvas::averageCharWidth() const
{
    return m_metrics.averageWidth;
}

int TMetaFileCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

// The way to the recording for every change: it drops the list made by Ops, which would otherwise
// miss the new operations.
TPackedPage &TMetaFileCanvas::page()
{
    TMetaFile::Data &data = *m_metafile.d;
    data.unpacked.reset();
    return data.packed;
}

// The reference points into the vector and is good only until the next append, so each caller
// completes its operation before adding another.
TPackedOp &TMetaFileCanvas::append(TDrawOp::Kind kind, int x1, int y1, int x2, int y2)
{
    TPackedOp &op = page().ops.emplace_back();
    op.kind = static_cast<std::uint8_t>(kind);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    return op;
}

void TMetaFileCanvas::setText(TPackedOp &op, const QString &text)
{
    TPageStore &store = *m_metafile.d->store;
    if (m_fontIndex < 0) {
        m_fontIndex = store.font(m_font);
        m_colourIndex = store.colour(m_textColour);
        // The colour has to be in op before the store is asked whether it is colourful. The answer
        // is kept with the indexes until setFont changes them.
        op.colour = static_cast<std::uint16_t>(m_colourIndex);
        m_colourful = store.colourful(op);
    }
    op.style = static_cast<std::uint16_t>(m_fontIndex);
    op.colour = static_cast<std::uint16_t>(m_colourIndex);
    const qint64 shared = store.sharedText(text);
    TPackedPage &packed = page();
    if (shared >= 0) {
        op.text = static_cast<std::uint32_t>(shared);
        op.length = TPackedOp::SharedText;
    } else {
        // Own texts are joined into one string and found by start and length: with 10 characters
        // already there, a text of 5 gets start 10 and length 5.
        op.text = static_cast<std::uint32_t>(packed.texts.size());
        op.length = static_cast<std::uint16_t>(text.size());
        packed.texts += text;
    }
    // The flag only ever goes from false to true while recording, so one coloured operation marks
    // the whole page.
    packed.colour = packed.colour || m_colourful;
}

void TMetaFileCanvas::textOut(int x, int y, const QString &text)
{
    if (m_measureOnly) {
        reach(y + m_metrics.ascent + m_metrics.descent);
        return;
    }
    TPackedOp &op = append(TDrawOp::Text, x, y, 0, 0);
    op.extra = m_metrics.ascent;
    setText(op, text);
    reach(y + m_metrics.ascent + m_metrics.descent);
}

void TMetaFileCanvas::textRect(int x1, int y1, int x2, int y2, int flags, const QString &text)
{
    if (m_measureOnly) {
        const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
        // Laying out the text is the costly part, so a box ending at or above m_exactBelow is
        // taken at its full depth. Below that the text's real end counts if it is higher: a box to
        // 500 whose text ends at 320 reaches 320.
        if (box.bottom() <= m_exactBelow)
            reach(box.bottom());
        else
            reach(std::min(box.bottom(), QFontMetrics(m_font).boundingRect(box, flags, text).bottom()));
        return;
    }
    TPackedOp &op = append(TDrawOp::TextRect, x1, y1, x2, y2);
    op.extra = flags;
    setText(op, text);
    // While recording, the text is laid out for its depth only when measuring was asked for.
    if (m_measuring) {
        const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
        reach(std::min(box.bottom(), QFontMetrics(m_font).boundingRect(box, flags, text).bottom()));
    }
}

void TMetaFileCanvas::line(int x1, int y1, int x2, int y2)
{
    if (m_measureOnly) {
        reach(std::max(y1, y2));
        return;
    }
    TPackedOp &op = append(TDrawOp::Line, x1, y1, x2, y2);
    reach(std::max(y1, y2));
    TPageStore &store = *m_metafile.d->store;
    // The pen index must be stored before colourful is asked about the operation.
    op.style = store.pen(m_pen);
    page().colour = page().colour || store.colourful(op);
}

void TMetaFileCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (m_measureOnly) {
        reach(std::max(y1, y2));
        return;
    }
    roundRect(x1, y1, x2, y2, 0);
    // A rectangle is recorded as a round one with ellipse 0 and then relabelled; the last
    // operation is the one roundRect has just added.
    page().ops.back().kind = TDrawOp::Rectangle;
}

void TMetaFileCanvas::roundRect(int x1, int y1, int x2, int y2, int ellipse)
{
    if (m_measureOnly) {
        reach(std::max(y1, y2));
        return;
    }
    TPackedOp &op = append(TDrawOp::RoundRect, x1, y1, x2, y2);
    reach(std::max(y1, y2));
    op.extra = ellipse;
    TPageStore &store = *m_metafile.d->store;
    op.style = store.pen(m_pen);
    op.colour = store.brush(m_brush);
    page().colour = page().colour || store.colourful(op);
}

void TMetaFileCanvas::stretchDraw(int x1, int y1, int x2, int y2, const QImage &image)
{
    if (m_measureOnly) {
        reach(std::max(y1, y2));
        return;
    }
    TPackedOp &op = append(TDrawOp::Image, x1, y1, x2, y2);
    reach(std::max(y1, y2));
    TPageStore &store = *m_metafile.d->store;
    op.style = store.image(image);
    page().colour = page().colour || store.colourful(op);
}

TPageList::TPageList()
    : m_store(std::make_shared<TPageStore>())
{
}

TPageList::~TPageList() = default;

// Pages count from 1, so index 1 is the first slot and 0 is out of range. Each page has its own
// allocation, so a returned reference survives later calls of Add and ends with Clear.
TMetaFile &TPageList::Pages(int index) const
{
    if (index < 1 || index > Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *m_pages[static_cast<size_t>(index - 1)];
}

TMetaFile &TPageList::Add()
{
    // Must come before the new page is added, because it treats the last page in the list as
    // finished and counts it.
    keepWithinBudget();
    m_pages.push_back(std::unique_ptr<TMetaFile>(new TMetaFile(m_store)));
    return *m_pages.back();
}

void TPageList::Clear()
{
    m_pages.clear();
    // m_spilled is also an index into m_pages, so both counters must go back to 0 with the list.
    m_spilled = 0;
    m_inMemory = 0;
    // Copies of pages held elsewhere keep the old store; the next document starts afresh.
    m_store = std::make_shared<TPageStore>();
}

void TPageList::keepWithinBudget()
{
    if (m_pages.empty())
        return;
    // The last page is finished now: its spare room goes before it is counted.
    TMetaFile::Data &last = const_cast<TMetaFile::Data &>(*m_pages.back()->d.constData());
    last.packed.ops.shrink_to_fit();
    last.packed.texts.squeeze();
    m_inMemory += m_pages.back()->MemoryBytes();
    // Pages leave from the front, so m_spilled is both how many have gone and the index of the
    // next. With a budget of 100 and three finished pages of 40, the total of 120 sends the first
    // away and leaves 80. A single page larger than the budget is spilled too.
    while (m_inMemory > m_store->budget() && m_spilled < Count()) {
        const TMetaFile &oldest = *m_pages[static_cast<size_t>(m_spilled)];
        // Subtracted before spilling, because MemoryBytes is 0 afterwards.
        m_inMemory -= oldest.MemoryBytes();
        oldest.Spill();
        ++m_spilled;
    }
}
