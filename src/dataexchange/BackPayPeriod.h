#pragma once

#include <QDate>

#include <vector>

// A back-pay period runs from its first to its last day, both paid.  An order that changes a rate for a
// stretch crossing the start of a fiscal half (1 April) or of the fiscal year (1 October) is entered as one
// back-pay entry per part, because each part is claimed against its own budget.
struct BackPayPiece
{
    QDate first;
    QDate last;

    bool operator==(const BackPayPiece &) const = default;
};

// The pieces of first..last, cut before every 1 April (april) and 1 October (october) inside it.  Without
// either cut the whole period is one piece; a period whose first day is after its last gives none.
std::vector<BackPayPiece> CutBackPayPeriod(const QDate &first, const QDate &last, bool april, bool october);
