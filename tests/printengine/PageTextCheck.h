#pragma once

// The check every report test can run over its recorded pages: no text runs
// across a vertical rule or box edge drawn on its line, past the printable
// area, over another text on its line, or is set smaller than a report may
// set text.  A text's extent is measured from where it was drawn, in the font
// it was drawn with.

#include "printengine/FontResolver.h"
#include "printengine/MetaFile.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace pagecheck {

struct VerticalRule
{
    int x;
    int top;
    int bottom;
};

// Lines drawn upright, and the left and right edges of boxes.
inline std::vector<VerticalRule> verticalRules(const TMetaFile &page)
{
    std::vector<VerticalRule> rules;
    for (const TDrawOp &op : page.Ops()) {
        if (op.kind == TDrawOp::Line && std::abs(op.p1.x() - op.p2.x()) <= 1 && op.pen.style() != Qt::NoPen) {
            rules.push_back({op.p1.x(), std::min(op.p1.y(), op.p2.y()), std::max(op.p1.y(), op.p2.y())});
        } else if (op.kind == TDrawOp::Rectangle || op.kind == TDrawOp::RoundRect) {
            const QRect box = QRect(op.p1, op.p2).normalized();
            rules.push_back({box.left(), box.top(), box.bottom()});
            rules.push_back({box.right(), box.top(), box.bottom()});
        }
    }
    return rules;
}

// Where a text op's ink lies across the page: from its first to its last
// drawn letter (blanks before it shift it, blanks after it take no room), and
// from the top of its base letters to its baseline.
struct TextExtent
{
    int left = 0;
    int right = 0;
    int top = 0;
    int baseline = 0;
    int bottom = 0;    // the descent's end
    int inkTop = 0;    // where the ink of its letters and marks begins and ends down the page
    int inkBottom = 0;
};

inline TextExtent extentOf(const TDrawOp &op)
{
    const QFontMetrics metrics(op.font);
    const QString trimmed = op.text.trimmed();
    qsizetype lead = 0;
    while (lead < op.text.size() && op.text.at(lead).isSpace())
        ++lead;
    TextExtent e;
    if (op.kind == TDrawOp::TextRect) {
        const QRect box = QRect(op.p1, op.p2).normalized();
        const QRect used = metrics.boundingRect(box, op.flags, op.text);
        e.left = std::max(box.left(), used.left());
        e.right = used.right();
        e.top = box.top() + metrics.ascent() - metrics.xHeight();
        e.baseline = std::min(used.bottom(), box.bottom()) - metrics.descent();
        e.bottom = std::min(used.bottom(), box.bottom());
        e.inkTop = box.top();
        e.inkBottom = e.bottom;
        return e;
    }
    e.left = op.p1.x() + metrics.horizontalAdvance(op.text.left(lead));
    e.right = e.left + metrics.horizontalAdvance(trimmed);
    e.baseline = op.p1.y() + metrics.ascent();
    e.top = e.baseline - metrics.xHeight();
    e.bottom = e.baseline + metrics.descent();
    const QRect ink = metrics.tightBoundingRect(trimmed);
    e.inkTop = e.baseline + ink.top();
    e.inkBottom = e.baseline + ink.bottom();
    return e;
}

// One text is drawn over another when their extents overlap by more than
// the slack across, and their ink, marks above and below the letters
// included, by more than the slack down.
inline bool overlapping(const TextExtent &a, const TextExtent &b, int slack)
{
    const int across = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int down = std::min(a.inkBottom, b.inkBottom) - std::max(a.inkTop, b.inkTop);
    return across > slack && down > slack;
}

// A value written on a fill-in line of dots: the part of the other text
// under it holds dots and blanks only.
inline bool onFillIn(const TextExtent &v, const TDrawOp &other, const TextExtent &o)
{
    if (other.kind != TDrawOp::Text)
        return false;
    const QFontMetrics metrics(other.font);
    const int from = std::max(v.left, o.left);
    const int to = std::min(v.right, o.right);
    int x = other.p1.x();
    bool any = false;
    for (qsizetype i = 0; i < other.text.size(); ++i) {
        const int next = other.p1.x() + metrics.horizontalAdvance(other.text.left(i + 1));
        if (next > from && x < to) {
            const QChar c = other.text.at(i);
            if (c != QLatin1Char('.') && !c.isSpace())
                return false;
            any = true;
        }
        x = next;
    }
    return any;
}

// What is wrong with the texts of one page, one line each; page is the
// page's number in the messages.
inline QStringList textProblems(const TMetaFile &page, int pageNumber = 1)
{
    QStringList problems;
    const std::vector<VerticalRule> rules = verticalRules(page);
    // A hundredth of an inch: text set against a rule by a cell's inset is no fault.
    const int slack = std::max(1, page.DpiX() / 100);
    const auto where = [&](const TDrawOp &op) {
        return QStringLiteral("page %1: \"%2\"").arg(pageNumber).arg(op.text);
    };
    // The texts measured so far, for the overlap test.
    std::vector<std::pair<const TDrawOp *, TextExtent>> drawn;
    for (const TDrawOp &op : page.Ops()) {
        if ((op.kind != TDrawOp::Text && op.kind != TDrawOp::TextRect) || op.text.trimmed().isEmpty())
            continue;
        const TextExtent e = extentOf(op);
        for (const auto &[other, o] : drawn) {
            if (overlapping(e, o, slack) && !onFillIn(e, *other, o) && !onFillIn(o, op, e)) {
                problems << where(op) + QStringLiteral(" is drawn over \"%1\" (text %2..%3, other %4..%5)")
                                            .arg(other->text).arg(e.left).arg(e.right).arg(o.left).arg(o.right);
                break;
            }
        }
        drawn.emplace_back(&op, e);
        const int floor = MinimumTextPixels(op.font.family(), page.DpiY());
        if (op.font.pixelSize() < floor)
            problems << where(op) + QStringLiteral(" is set at %1 px, below %2 px").arg(op.font.pixelSize()).arg(floor);
        if (e.left < -slack || e.right > page.Width() + slack || e.top < -slack || e.bottom > page.Height() + slack)
            problems << where(op) + QStringLiteral(" runs past the printable area (%1..%2 of %3)")
                                        .arg(e.left).arg(e.right).arg(page.Width());
        if (op.kind == TDrawOp::TextRect) {
            const QRect box = QRect(op.p1, op.p2).normalized();
            const QRect used = QFontMetrics(op.font).boundingRect(box, op.flags, op.text);
            if (used.right() > box.right() + slack || used.left() < box.left() - slack
                || used.bottom() > box.bottom() + slack)
                problems << where(op) + QStringLiteral(" is clipped by its box");
        }
        for (const VerticalRule &rule : rules) {
            const bool across = rule.x > e.left + slack && rule.x < e.right - slack;
            const bool onLine = rule.top < e.baseline && rule.bottom > e.top;
            if (across && onLine) {
                problems << where(op) + QStringLiteral(" crosses the rule at x %1 (text %2..%3)")
                                            .arg(rule.x).arg(e.left).arg(e.right);
                break;
            }
        }
    }
    return problems;
}

// The texts of a page whose letters reach below its foot (the bottom limit,
// in page pixels), where a report keeps nothing: a line drawn there is lost
// to the officer who trusts the margins.
inline QStringList textsPastFoot(const TMetaFile &page, int foot, int pageNumber = 1)
{
    QStringList problems;
    const int slack = std::max(1, page.DpiY() / 100);
    for (const TDrawOp &op : page.Ops()) {
        if ((op.kind != TDrawOp::Text && op.kind != TDrawOp::TextRect) || op.text.trimmed().isEmpty())
            continue;
        const TextExtent e = extentOf(op);
        // The ink of a mark drawn alone is measured as nothing sensible; no
        // letter reaches past the font's descent.
        const int bottom = std::min(e.inkBottom, e.bottom);
        if (bottom > foot + slack)
            problems << QStringLiteral("page %1: \"%2\" reaches %3 px below the page's foot")
                            .arg(pageNumber)
                            .arg(op.text)
                            .arg(bottom - foot);
    }
    return problems;
}

// The same over every page of a document.
template <typename Pages>
QStringList documentTextProblems(const Pages &pages)
{
    QStringList problems;
    int n = 0;
    for (const TMetaFile &page : pages)
        problems << textProblems(page, ++n);
    return problems;
}

} // namespace pagecheck
