/*
 * Supplies the button pictures by number, either from the icon theme or painted here with
 * QPainter. One number selects both a row of the Glyphs table, which holds the names, and a case
 * in Draw, so table and switch must be changed together. LoadGlyphs puts one pixmap per number
 * into the list held by Store(), falling back to DrawGlyph, and GlyphList triggers that load when
 * it finds the list empty. DrawGlyph itself uses neither the list nor the theme. The shared list
 * has no lock, so loading and reading it belong on the GUI thread, where pixmaps are used.
 */
#include "foundation/Glyphs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

// One row of the table below. The table's size is GlyphCount, so a surplus row does not compile,
// but a missing one leaves null pointers at the end without any error.
struct GlyphEntry
{
    const char *name;
    // Only a key for the theme lookup; when the theme lacks it, LoadGlyphs paints the picture
    // instead.
    const char *themeName;
};

// Index order is fixed: windows ask for pictures by number.
constexpr std::array<GlyphEntry, GlyphCount> Glyphs{{
    {"accept", "dialog-ok"},
    {"add", "list-add"},
    {"attachment", "mail-attachment"},
    {"back", "go-previous"},
    {"books", "accessories-dictionary"},
    {"brush", "applications-graphics"},
    {"box", "package-x-generic"},
    {"calculator", "accessories-calculator"},
    {"clock", "preferences-system-time"},
    {"cut", "edit-cut"},
    {"database", "drive-harddisk"},
    {"delete", "edit-delete"},
    {"equalizer", "multimedia-volume-control"},
    {"find", "edit-find"},
    {"folder", "folder-open"},
    {"full_page", "x-office-document"},
    {"help", "help-browser"},
    {"home", "go-home"},
    {"info", "dialog-information"},
    {"ipod", "multimedia-player"},
    {"lock", "system-lock-screen"},
    {"next", "go-next"},
    {"pencil", "accessories-text-editor"},
    {"pin", "emblem-important"},
    {"printer", "document-print"},
    {"prize_winner", "emblem-default"},
    {"process", "system-run"},
    {"puzzle", "application-x-addon"},
    {"refresh", "view-refresh"},
    {"remove", "dialog-cancel"},
    {"save", "document-save"},
    // The program uses this picture for its copy buttons.
    {"shopping_cart", "edit-copy"},
    {"shut_down", "system-shutdown"},
    {"star", "emblem-favorite"},
    {"text_page", "text-x-generic"},
    {"tools", "applications-system"},
    {"trash", "user-trash"},
    {"up", "go-up"},
    {"warning", "dialog-warning"},
    {"wired", "network-wired"},
    {"zoom", "zoom-in"},
}};

// The palette shared by the drawings. Edges are mostly shades of the fill: darker(130) divides a
// colour's brightness by 1.3, lighter(130) multiplies it by 1.3.
const QColor Outline(60, 60, 60);
const QColor Green(46, 139, 46);
const QColor Red(200, 40, 40);
const QColor Blue(40, 90, 190);
const QColor Gold(230, 180, 30);
const QColor Paper(250, 250, 250);
const QColor Grey(150, 150, 150);

// Round caps reach half the width past each end, so coordinates must leave room for them: the
// 4-wide bar of "add" from y 4 to 20 really covers 2 to 22.
QPen ThickPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The angle is in degrees and turns clockwise on screen, because y grows downwards: 0 points left,
// 90 up, 180 right.
void Arrow(QPainter &p, qreal angle)
{
    // Pointing left, then turned about the centre.
    p.save();
    // The transforms apply to a point in reverse order: the centre is moved to the origin, the
    // point is turned, then moved back. At 180 degrees the tip (3,12) becomes (-9,0), then (9,0),
    // then (21,12).
    p.translate(12, 12);
    p.rotate(angle);
    p.translate(-12, -12);
    p.setPen(ThickPen(Blue.darker(130), 1));
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF({{3, 12}, {11, 4}, {11, 9}, {21, 9}, {21, 15}, {11, 15}, {11, 20}}));
    p.restore();
}

// Leaves its own pen and brush set, so a caller that draws on the page must choose its own
// afterwards.
void Page(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawPolygon(QPolygonF({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}}));
    p.drawPolyline(QPolygonF({{15, 2}, {15, 7}, {20, 7}}));
}

// The handle goes first, so the rim of the lens covers its round inner end. The lens is centred on
// (10,10), which the plus sign of "zoom" relies on.
void Magnifier(QPainter &p)
{
    p.setPen(ThickPen(Outline, 3));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(ThickPen(Outline, 2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
}

void Disc(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawEllipse(QPointF(12, 12), 10, 10);
}

// Paints in a 24 by 24 coordinate square, whatever the final pixel size. Pen and brush carry over
// from one step to the next, so a case sets them again wherever a step needs others. A number
// without a case paints nothing.
void Draw(QPainter &p, int index)
{
    switch (index) {
    case 0: // accept
        p.setPen(ThickPen(Green, 3.5));
        p.drawPolyline(QPolygonF({{4, 13}, {10, 19}, {20, 5}}));
        break;
    case 1: // add
        p.setPen(ThickPen(Green, 4));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case 2: // attachment
        p.setPen(ThickPen(Grey.darker(130), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 2, 8, 20), 4, 4);
        p.drawLine(QPointF(12, 6), QPointF(12, 17));
        break;
    // The three arrows share one shape and stand together here, which is why 21 and 37 are absent
    // from their places further down.
    case 3: Arrow(p, 0); break;        // back
    case 21: Arrow(p, 180); break;     // next
    case 37: Arrow(p, 90); break;      // up
    case 4: { // books
        const QColor colours[] = {Red, Green, Blue, Gold};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(colours[i].darker(140), 1));
            p.setBrush(colours[i]);
            // Every second book starts 3 lower and is 3 shorter, so they all stand on the same
            // line: 4 + 17 and 7 + 14 both give 21.
            p.drawRect(QRectF(3 + i * 4.5, 4 + (i % 2) * 3, 4, 17 - (i % 2) * 3));
        }
        break;
    }
    case 5: // brush
        p.setPen(ThickPen(QColor(140, 90, 40), 3));
        p.drawLine(QPointF(20, 4), QPointF(11, 13));
        p.setPen(QPen(Blue.darker(130), 1));
        p.setBrush(Blue);
        p.drawEllipse(QPointF(8, 16), 4.5, 4.5);
        break;
    case 6: // box
        p.setPen(QPen(QColor(110, 70, 30), 1));
        p.setBrush(QColor(205, 150, 90));
        p.drawRect(QRectF(3, 9, 14, 12));
        p.setBrush(QColor(225, 180, 120));
        p.drawPolygon(QPolygonF({{3, 9}, {8, 4}, {22, 4}, {17, 9}}));
        p.setBrush(QColor(180, 125, 70));
        p.drawPolygon(QPolygonF({{17, 9}, {22, 4}, {22, 16}, {17, 21}}));
        break;
    case 7: // calculator
        p.setPen(QPen(Outline, 1));
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
        p.setBrush(QColor(190, 230, 190));
        p.drawRect(QRectF(6, 4, 12, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        // Keys are 3 wide at steps of 4.3, so the last column runs from 14.6 to 17.6 and the last
        // row ends at 20.8, inside the body's edges at 20 and 22.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(6 + c * 4.3, 11 + r * 3.6, 3, 2.6));
        break;
    case 8: // clock
        p.setPen(QPen(Outline, 1.5));
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setPen(ThickPen(Outline, 2));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case 9: // cut
        p.setPen(ThickPen(Outline, 2));
        p.drawLine(QPointF(8, 15), QPointF(18, 2));
        p.drawLine(QPointF(16, 15), QPointF(6, 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(ThickPen(Red, 2));
        p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
        p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
        break;
    case 10: // database
        p.setPen(QPen(Blue.darker(150), 1));
        p.setBrush(Blue.lighter(130));
        p.drawRect(QRectF(4, 6, 16, 13));
        p.drawEllipse(QRectF(4, 16, 16, 6));
        // A borderless rectangle hides the seam between the side and the bottom ellipse. It is
        // inset by 0.5 on the left and right so that the outer edges stay visible; the lid then
        // covers the top edge, so it must come last.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(4.5, 6, 15, 13));
        p.setPen(QPen(Blue.darker(150), 1));
        p.setBrush(Blue.lighter(160));
        p.drawEllipse(QRectF(4, 3, 16, 6));
        break;
    case 11: // delete
        p.setPen(ThickPen(Red, 4));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case 12: { // equalizer
        const qreal heights[] = {10, 16, 7, 13, 18};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(i % 2 ? Green : QColor(230, 130, 30));
            // y grows downwards, so each bar starts at 21 minus its height and stands on y 21; the
            // tallest, 18, starts at 3.
            p.drawRect(QRectF(2.5 + i * 4, 21 - heights[i], 3, heights[i]));
        }
        break;
    }
    case 13: // find
        Magnifier(p);
        break;
    case 14: // folder
        p.setPen(QPen(QColor(170, 120, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({{2, 5}, {9, 5}, {11, 7}, {21, 7}, {21, 20}, {2, 20}}));
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({{2, 20}, {5, 10}, {23, 10}, {21, 20}}));
        break;
    case 15: // full_page
        Page(p);
        break;
    case 16: // help
        Disc(p, Blue);
        p.setPen(ThickPen(Paper, 2.2));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock, and
        // a negative span runs clockwise. From 160 degrees, -250 ends at -90, the circle's lowest
        // point (12,12.5), where the stem below begins.
        p.drawArc(QRectF(8.5, 5.5, 7, 7), 160 * 16, -250 * 16);
        p.drawLine(QPointF(12, 12.5), QPointF(12, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 17.5), 1.4, 1.4);
        break;
    case 17: // home
        p.setPen(QPen(Outline, 1));
        p.setBrush(QColor(240, 230, 200));
        p.drawRect(QRectF(5, 11, 14, 10));
        p.setBrush(QColor(140, 90, 40));
        p.drawRect(QRectF(10, 14, 4, 7));
        p.setBrush(Red);
        // The roof is painted last because its base at y 12 must cover the top edge of the walls
        // at y 11.
        p.drawPolygon(QPolygonF({{2, 12}, {12, 3}, {22, 12}}));
        break;
    case 18: // info
        Disc(p, Blue);
        p.setPen(ThickPen(Paper, 2.6));
        p.drawLine(QPointF(12, 10.5), QPointF(12, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 6.5), 1.6, 1.6);
        break;
    case 19: // ipod
        p.setPen(QPen(Outline, 1));
        p.setBrush(QColor(70, 70, 80));
        p.drawRoundedRect(QRectF(6, 1.5, 12, 21), 2.5, 2.5);
        p.setBrush(QColor(170, 210, 240));
        p.drawRect(QRectF(8, 4, 8, 7));
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 16.5), 3.5, 3.5);
        break;
    case 20: // lock
        p.setPen(ThickPen(Grey.darker(120), 2.5));
        p.setBrush(Qt::NoBrush);
        // The upper half of an ellipse centred at y 9, so its ends meet the two short lines that
        // start at (7,9) and (17,9). The body, painted afterwards, covers their lower ends.
        p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
        p.drawLine(QPointF(7, 9), QPointF(7, 11));
        p.drawLine(QPointF(17, 9), QPointF(17, 11));
        p.setPen(QPen(Gold.darker(150), 1));
        p.setBrush(Gold);
        p.drawRoundedRect(QRectF(4, 11, 16, 11), 1.5, 1.5);
        break;
    case 22: // pencil
        p.save();
        // The pencil is drawn lying along the x axis around the origin, then turned by -45
        // degrees, which brings the tip at (-11,0) to about (4.2,19.8), lower left. The restore is
        // needed to drop this transform again.
        p.translate(12, 12);
        p.rotate(-45);
        p.setPen(QPen(Outline, 1));
        p.setBrush(Gold);
        p.drawRect(QRectF(-7, -2.5, 13, 5));
        p.setBrush(QColor(240, 200, 160));
        p.drawPolygon(QPolygonF({{-7, -2.5}, {-11, 0}, {-7, 2.5}}));
        p.setBrush(QColor(230, 130, 150));
        p.drawRect(QRectF(6, -2.5, 3, 5));
        p.restore();
        break;
    case 23: // pin
        p.setPen(ThickPen(Grey.darker(130), 1.8));
        p.drawLine(QPointF(12, 12), QPointF(12, 22));
        p.setPen(QPen(Red.darker(140), 1));
        p.setBrush(Red);
        p.drawEllipse(QPointF(12, 8), 6, 6);
        break;
    case 24: // printer
        p.setPen(QPen(Outline, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 2, 10, 8));
        p.setBrush(Grey);
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 15, 12, 7));
        break;
    case 25: // prize_winner
        p.setPen(QPen(Red.darker(140), 1));
        p.setBrush(Red);
        // The second ribbon mirrors the first about x 12. Both end below y 9, where the medal
        // begins, so the medal must be painted after them.
        p.drawPolygon(QPolygonF({{6, 1}, {11, 1}, {13, 10}, {9, 11}}));
        p.drawPolygon(QPolygonF({{18, 1}, {13, 1}, {11, 10}, {15, 11}}));
        p.setPen(QPen(Gold.darker(150), 1));
        p.setBrush(Gold);
        p.drawEllipse(QPointF(12, 15.5), 6.5, 6.5);
        break;
    case 26: { // process
        p.setPen(Qt::NoPen);
        p.setBrush(Grey.darker(120));
        // Each tooth is turned from the saved, unrotated state, so the angles do not add up. The
        // teeth reach from radius 5.5 to 10.5, and the wheel of radius 7.5 painted next hides
        // their inner ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawRect(QRectF(-2, -10.5, 4, 5));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case 27: { // puzzle
        QPainterPath piece;
        piece.addRect(QRectF(3, 7, 14, 14));
        piece.addEllipse(QPointF(10, 6), 3.5, 3.5);
        piece.addEllipse(QPointF(18, 14), 3.5, 3.5);
        p.setPen(QPen(Green.darker(140), 1));
        p.setBrush(Green.lighter(130));
        // Merges the square and the two knobs into one outline. Unmerged, the path's default
        // odd-even fill would leave the overlaps empty and the inner edges would be drawn too.
        p.drawPath(piece.simplified());
        break;
    }
    case 28: // refresh
        p.setPen(ThickPen(Green, 3));
        p.setBrush(Qt::NoBrush);
        // Runs from 60 degrees through 270 to 330, leaving a quarter open on the right. The
        // arrowhead sits over the start of the arc, near (16,5).
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawPolygon(QPolygonF({{13, 1}, {20, 5.5}, {13, 10}}));
        break;
    case 29: // remove
        Disc(p, Red);
        p.setPen(ThickPen(Paper, 3.5));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    case 30: // save
        p.setPen(QPen(Blue.darker(150), 1));
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({{3, 3}, {19, 3}, {21, 5}, {21, 21}, {3, 21}}));
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 3, 12, 7));
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case 31: // shopping_cart
        p.setPen(ThickPen(Outline, 1.8));
        p.setBrush(QColor(200, 225, 250));
        p.drawPolyline(QPolygonF({{1, 4}, {5, 4}}));
        p.drawPolygon(QPolygonF({{5, 6}, {21, 6}, {19, 14}, {7, 14}}));
        p.setBrush(Outline);
        p.drawEllipse(QPointF(9, 19), 1.8, 1.8);
        p.drawEllipse(QPointF(17, 19), 1.8, 1.8);
        break;
    case 32: // shut_down
        p.setPen(ThickPen(Red, 3));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4, 4, 16, 16), 120 * 16, -300 * 16);
        p.drawLine(QPointF(12, 2.5), QPointF(12, 11));
        break;
    case 33: { // star
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between the outer radius 10.5 and the inner
        // 4.5, starting straight up at (12,2.5). The centre lies at y 13 because the lower tips
        // reach only 8.5 below it, to about 21.5.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? 4.5 : 10.5;
            const qreal angle = (-90 + i * 36) * 3.14159265358979 / 180;
            star << QPointF(12 + radius * std::cos(angle), 13 + radius * std::sin(angle));
        }
        p.setPen(QPen(Gold.darker(150), 1));
        p.setBrush(Gold);
        p.drawPolygon(star);
        break;
    }
    case 34: // text_page
        Page(p);
        p.setPen(QPen(Grey, 1.2));
        // Five lines from y 10 to 20; the last stops at x 13 like the end of a paragraph.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(8, 10 + i * 2.5), QPointF(i == 4 ? 13 : 17, 10 + i * 2.5));
        break;
    case 35: // tools
        p.setPen(ThickPen(Grey.darker(130), 3.5));
        p.drawLine(QPointF(5, 19), QPointF(14, 10));
        p.setPen(QPen(Grey.darker(150), 1));
        p.setBrush(Grey);
        p.drawEllipse(QPointF(16, 8), 5.5, 5.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::transparent);
        // Clear mode erases instead of painting, cutting the jaw out of the round head. It needs
        // an image with an alpha channel, such as the one DrawGlyph makes.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawRect(QRectF(15, 1, 5, 6));
        // Back to the painter's default mode, or anything drawn later with this painter would
        // erase as well.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case 36: // trash
        p.setPen(QPen(Outline, 1));
        p.setBrush(Grey.lighter(130));
        p.drawPolygon(QPolygonF({{5, 7}, {19, 7}, {17.5, 22}, {6.5, 22}}));
        p.drawRect(QRectF(3, 4, 18, 3));
        p.drawRect(QRectF(9.5, 2, 5, 2));
        for (qreal x : {9.0, 12.0, 15.0})
            p.drawLine(QPointF(x, 10), QPointF(x, 19));
        break;
    case 38: // warning
        p.setPen(ThickPen(QColor(160, 120, 0), 1.5));
        p.setBrush(Gold);
        p.drawPolygon(QPolygonF({{12, 2}, {22.5, 21}, {1.5, 21}}));
        p.setPen(ThickPen(Outline, 2.5));
        p.drawLine(QPointF(12, 8), QPointF(12, 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Outline);
        p.drawEllipse(QPointF(12, 18), 1.4, 1.4);
        break;
    case 39: // wired
        p.setPen(ThickPen(Outline, 2));
        p.setBrush(Qt::NoBrush);
        // The cable starts at (12,14), inside the plug body, which is painted last and hides that
        // end.
        p.drawPath([] {
            QPainterPath cable;
            cable.moveTo(12, 14);
            cable.cubicTo(12, 20, 4, 18, 3, 23);
            return cable;
        }());
        p.drawLine(QPointF(9, 2), QPointF(9, 6));
        p.drawLine(QPointF(15, 2), QPointF(15, 6));
        p.setPen(QPen(Outline, 1));
        p.setBrush(Grey);
        p.drawRoundedRect(QRectF(6, 6, 12, 9), 2, 2);
        break;
    case 40: // zoom
        Magnifier(p);
        p.setPen(ThickPen(Outline, 1.8));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        break;
    default: break;
    }
}

// The one list behind GlyphList and LoadGlyphs. Being local to the function, it is created on the
// first call and does not depend on the order in which globals are initialised.
QList<QPixmap> &Store()
{
    static QList<QPixmap> store;
    return store;
}

// A plain function without arguments, as qAddPostRoutine requires. It releases the pixmaps, while
// the list object itself lives on.
void ClearStore()
{
    Store().clear();
}

} // namespace

// The range check must come before the cast: -1 would become a huge index, and the array's
// operator[] checks nothing.
QString GlyphName(int index)
{
    if (index < 0 || index >= GlyphCount)
        return QString();
    return QString::fromLatin1(Glyphs[static_cast<std::size_t>(index)].name);
}

QString GlyphThemeName(int index)
{
    if (index < 0 || index >= GlyphCount)
        return QString();
    return QString::fromLatin1(Glyphs[static_cast<std::size_t>(index)].themeName);
}

// The size must be positive. A number outside 0..40 gives a fully transparent image.
QImage DrawGlyph(int index, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before anything is painted on
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The conversion to qreal keeps the fraction: size 36 scales by 1.5, where integer division
    // would give 1.
    painter.scale(size / qreal(GlyphSize), size / qreal(GlyphSize));
    Draw(painter, index);
    return image;
}

// An empty list is the sign that nothing is loaded. The reference is to the live list, so a later
// LoadGlyphs shows through it, but references to single pixmaps in it do not outlast such a
// reload.
const QList<QPixmap> &GlyphList()
{
    if (Store().isEmpty())
        LoadGlyphs();
    return Store();
}

void LoadGlyphs()
{
    QList<QPixmap> &store = Store();
    // Lets the function be called again: without it a second call would leave 82 entries, the old
    // pictures still in front.
    store.clear();
    // Pixmaps must go before the application object does.
    static const bool cleanupAdded = [] {
        // The static's initialiser runs on the first load only, so reloading does not register the
        // routine again.
        qAddPostRoutine(ClearStore);
        return true;
    }();
    Q_UNUSED(cleanupAdded);
    for (int i = 0; i < GlyphCount; ++i) {
        const QIcon themed = QIcon::fromTheme(GlyphThemeName(i));
        QPixmap picture = themed.isNull() ? QPixmap() : themed.pixmap(GlyphSize, GlyphSize);
        // Catches both failures: a theme without the icon, and an icon that yields no pixmap.
        if (picture.isNull())
            picture = QPixmap::fromImage(DrawGlyph(i));
        // Exactly one pixmap is appended per round, also after a fallback, so a picture's position
        // stays equal to its number.
        store.append(picture);
    }
}
