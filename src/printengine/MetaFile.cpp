#include "printengine/MetaFile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSharedData>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

struct TMetaFile::Data : QSharedData
{
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    std::vector<TDrawOp> ops;
};

namespace {

// Windows' MulDiv: the product divided with rounding half away from zero.
int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::abs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long q = (std::abs(product) + half) / std::abs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -q : q);
}

QRectF box(const TDrawOp &op)
{
    return QRectF(QPointF(op.p1), QPointF(op.p2)).normalized();
}

// A pen thinner than one target pixel after scaling would fade away in a
// reduced preview; a cosmetic pen keeps it one pixel wide.
QPen scaledPen(QPen pen, qreal scale)
{
    if (pen.widthF() * scale < 1.0)
        pen.setWidth(0);
    return pen;
}

} // namespace

TMetaFile::TMetaFile()
    : d(new Data)
{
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
    return mulDiv(d->width, 2540, d->dpiX);
}

int TMetaFile::MMHeight() const
{
    return mulDiv(d->height, 2540, d->dpiY);
}

bool TMetaFile::Empty() const
{
    return d->ops.empty();
}

const std::vector<TDrawOp> &TMetaFile::Ops() const
{
    return d->ops;
}

void TMetaFile::Draw(QPainter &painter, const QRect &rect) const
{
    if (d->width <= 0 || d->height <= 0 || rect.isEmpty())
        return;
    const qreal sx = qreal(rect.width()) / d->width;
    const qreal sy = qreal(rect.height()) / d->height;
    const qreal scale = std::min(sx, sy);

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.translate(rect.topLeft());
    painter.scale(sx, sy);
    painter.setClipRect(QRectF(0, 0, d->width, d->height), Qt::IntersectClip);

    for (const TDrawOp &op : d->ops) {
        switch (op.kind) {
        case TDrawOp::Text:
            painter.setFont(op.font);
            painter.setPen(op.textColour);
            painter.drawText(QPointF(op.p1.x(), op.p1.y() + op.ascent), op.text);
            break;
        case TDrawOp::TextRect:
            painter.setFont(op.font);
            painter.setPen(op.textColour);
            painter.drawText(box(op), op.flags, op.text);
            break;
        case TDrawOp::Line:
            painter.setPen(scaledPen(op.pen, scale));
            painter.drawLine(op.p1, op.p2);
            break;
        case TDrawOp::Rectangle:
            painter.setPen(scaledPen(op.pen, scale));
            painter.setBrush(op.brush);
            painter.drawRect(box(op));
            break;
        case TDrawOp::RoundRect:
            painter.setPen(scaledPen(op.pen, scale));
            painter.setBrush(op.brush);
            painter.drawRoundedRect(box(op), op.ellipse / 2.0, op.ellipse / 2.0);
            break;
        case TDrawOp::Image:
            painter.drawImage(box(op), op.image);
            break;
        }
    }
    painter.restore();
}

TMetaFileCanvas::TMetaFileCanvas(TMetaFile &metafile, int dpiX, int dpiY)
    : m_metafile(metafile)
    , m_brush(Qt::NoBrush)
{
    m_metafile.d->dpiX = dpiX;
    m_metafile.d->dpiY = dpiY;
    m_pen.setColor(Qt::black);
    m_pen.setWidth(0);
    m_pen.setCapStyle(Qt::FlatCap);
    m_pen.setJoinStyle(Qt::MiterJoin);
}

TMetaFileCanvas::~TMetaFileCanvas() = default;

void TMetaFileCanvas::setFont(const QFont &font, const QColor &colour)
{
    m_font = font;
    m_textColour = colour;
    const QFontMetrics metrics(m_font);
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_leading = std::max(0, metrics.leading());
    m_averageWidth = metrics.averageCharWidth();
}

int TMetaFileCanvas::textHeight() const
{
    return m_ascent + m_descent;
}

int TMetaFileCanvas::externalLeading() const
{
    return m_leading;
}

int TMetaFileCanvas::averageCharWidth() const
{
    return m_averageWidth;
}

int TMetaFileCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

TDrawOp &TMetaFileCanvas::append(TDrawOp::Kind kind)
{
    std::vector<TDrawOp> &ops = m_metafile.d->ops;
    ops.emplace_back();
    ops.back().kind = kind;
    return ops.back();
}

void TMetaFileCanvas::textOut(int x, int y, const QString &text)
{
    TDrawOp &op = append(TDrawOp::Text);
    op.p1 = QPoint(x, y);
    op.text = text;
    op.ascent = m_ascent;
    op.font = m_font;
    op.textColour = m_textColour;
}

void TMetaFileCanvas::textRect(int x1, int y1, int x2, int y2, int flags, const QString &text)
{
    TDrawOp &op = append(TDrawOp::TextRect);
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.flags = flags;
    op.text = text;
    op.font = m_font;
    op.textColour = m_textColour;
}

void TMetaFileCanvas::line(int x1, int y1, int x2, int y2)
{
    TDrawOp &op = append(TDrawOp::Line);
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.pen = m_pen;
}

void TMetaFileCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    TDrawOp &op = append(TDrawOp::Rectangle);
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.pen = m_pen;
    op.brush = m_brush;
}

void TMetaFileCanvas::roundRect(int x1, int y1, int x2, int y2, int ellipse)
{
    TDrawOp &op = append(TDrawOp::RoundRect);
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.ellipse = ellipse;
    op.pen = m_pen;
    op.brush = m_brush;
}

void TMetaFileCanvas::stretchDraw(int x1, int y1, int x2, int y2, const QImage &image)
{
    TDrawOp &op = append(TDrawOp::Image);
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.image = image;
}

TMetaFile &TPageList::Pages(int index) const
{
    if (index < 1 || index > Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *m_pages[static_cast<size_t>(index - 1)];
}

TMetaFile &TPageList::Add()
{
    m_pages.push_back(std::make_unique<TMetaFile>());
    return *m_pages.back();
}
