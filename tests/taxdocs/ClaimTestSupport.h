#pragma once

// The claim forms and the tax, fund and rate summaries through the
// dispatcher: persons in any unit and sub-unit, the texts of a recorded line,
// and the page's foot.

#include "TaxdocsTestSupport.h"
#include "registers/RegisterTestSupport.h"

#include <algorithm>

namespace claimtest {

using namespace taxtest;

// The first text op that reads text, or null.
inline const TDrawOp *textOp(const TMetaFile &page, const QString &text)
{
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text == text)
            return &op;
    return nullptr;
}

// The first text op that starts with prefix, or null.
inline const TDrawOp *textStarting(const TMetaFile &page, const QString &prefix)
{
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text.startsWith(prefix))
            return &op;
    return nullptr;
}

// The texts whose baseline is that of op (texts of one line drawn at
// different sizes share it), left to right.
inline QStringList lineOf(const TMetaFile &page, const TDrawOp *op)
{
    if (!op)
        return {QStringLiteral("<no text>")};
    const auto baseline = [](const TDrawOp &o) { return o.p1.y() + QFontMetrics(o.font).ascent(); };
    const int wanted = baseline(*op);
    std::vector<const TDrawOp *> found;
    for (const TDrawOp &o : page.Ops())
        if (o.kind == TDrawOp::Text && std::abs(baseline(o) - wanted) <= 2)
            found.push_back(&o);
    std::stable_sort(found.begin(), found.end(),
                     [](const TDrawOp *a, const TDrawOp *b) { return a->p1.x() < b->p1.x(); });
    QStringList texts;
    for (const TDrawOp *o : found)
        texts << o->text;
    return texts;
}

// The line of the first text that starts with prefix.
inline QStringList lineStarting(const TMetaFile &page, const QString &prefix)
{
    return lineOf(page, textStarting(page, prefix));
}

// Every text of the pages in drawing order.
inline QStringList allTexts(const std::vector<TMetaFile> &pages)
{
    QStringList texts;
    for (const TMetaFile &page : pages)
        for (const TDrawOp &op : page.Ops())
            if (op.kind == TDrawOp::Text)
                texts << op.text;
    return texts;
}

// The lowest pixel any text or rule of the page reaches.
inline int lowestPixel(const TMetaFile &page)
{
    int lowest = 0;
    for (const TDrawOp &op : page.Ops()) {
        if (op.kind == TDrawOp::Text)
            lowest = std::max(lowest, op.p1.y() + QFontMetrics(op.font).height());
        else if (op.kind == TDrawOp::Line)
            lowest = std::max({lowest, op.p1.y(), op.p2.y()});
    }
    return lowest;
}

class ClaimTest : public TaxdocsTest
{
protected:
    void SetUp() override
    {
        TaxdocsTest::SetUp();
        if (HasFatalFailure())
            return;
        registertest::addUnits(conn());
    }

    // The print window's staff-type list at text ("3..ลูกจ้างประจำ").
    void staffType(const char *text) { choice.scope.staffType = u(text); }
};

} // namespace claimtest
