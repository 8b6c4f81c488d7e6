/*
 * Supplies toolbar icons for the preview, taking the desktop theme's icon where there is one and
 * painting a substitute where there is not. PreviewIcon maps the glyph to a theme name first and
 * calls drawn only when the lookup comes back null. A new glyph therefore needs a case in both
 * switches, or it has no theme name and its substitute stays blank.
 */
#include "printengine/gui/PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

const char *themeName(PreviewGlyph glyph)
{
    switch (glyph) {
    case PreviewGlyph::First: return "go-first";
    case PreviewGlyph::Previous: return "go-previous";
    case PreviewGlyph::Next: return "go-next";
    case PreviewGlyph::Last: return "go-last";
    case PreviewGlyph::FullPage: return "zoom-fit-best";
    case PreviewGlyph::PageWidth: return "zoom-fit-width";
    case PreviewGlyph::Grid: return "view-grid";
    case PreviewGlyph::Print: return "document-print";
    case PreviewGlyph::Close: return "window-close";
    }
    // Reached only by a value outside the cases above.
    return "";
}

void triangle(QPainter &p, qreal tipX, qreal baseX)
{
    // The base runs from 4 to 16 and the tip sits midway at 10, so the triangle points left when
    // tipX is less than baseX and right otherwise.
    p.drawPolygon(QPolygonF({QPointF(baseX, 4), QPointF(tipX, 10), QPointF(baseX, 16)}));
}

QPixmap drawn(PreviewGlyph glyph)
{
    QPixmap pixmap(20, 20);
    // A new pixmap's contents are undefined until filled, and the toolbar must show through around
    // the shape.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 110);
    p.setPen(QPen(ink, 1.5));
    // Outline and filling start in the same ink; the cases that need a white or empty inside
    // change the brush before drawing.
    p.setBrush(ink);
    switch (glyph) {
    case PreviewGlyph::First:
        p.drawRect(QRectF(4, 4, 1.5, 12));
        triangle(p, 6, 15);
        break;
    case PreviewGlyph::Previous:
        triangle(p, 5, 14);
        break;
    case PreviewGlyph::Next:
        triangle(p, 15, 6);
        break;
    case PreviewGlyph::Last:
        triangle(p, 14, 5);
        p.drawRect(QRectF(14.5, 4, 1.5, 12));
        break;
    case PreviewGlyph::FullPage:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 2.5, 10, 15));
        break;
    case PreviewGlyph::PageWidth:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 5, 15, 10));
        p.drawLine(QPointF(5, 10), QPointF(15, 10));
        break;
    case PreviewGlyph::Grid:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 14, 14));
        p.drawLine(QPointF(10, 3), QPointF(10, 17));
        p.drawLine(QPointF(3, 10), QPointF(17, 10));
        break;
    case PreviewGlyph::Print:
        p.setBrush(Qt::white);
        // The order matters, as later shapes cover earlier ones: the sheet behind, the printer's
        // body over its lower edge, then the printed sheet in front.
        p.drawRect(QRectF(6, 2.5, 8, 6));
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(2.5, 8, 15, 7), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 12, 8, 5.5));
        break;
    case PreviewGlyph::Close:
        p.setPen(QPen(QColor(170, 40, 40), 2.5));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    }
    return pixmap;
}

} // namespace

QIcon PreviewIcon(PreviewGlyph glyph)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName(glyph)));
    // Themes may lack a name, and some platforms have no icon theme by default; the painted 20 by
    // 20 pixmap then keeps the button from being empty.
    if (!themed.isNull())
        return themed;
    return QIcon(drawn(glyph));
}
