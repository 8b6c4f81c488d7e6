#include "dataexchange/BackPayPeriod.h"

#include <algorithm>

namespace {

// The first cut after day: the Thai fiscal year of day ends on 30 September, so a day from October on belongs
// to the next year's 1 April and 1 October.
QDate nextCut(const QDate &day, bool april, bool october)
{
    const int fiscalYear = day.month() >= 10 ? day.year() + 1 : day.year();
    QDate aprilCut(fiscalYear, 4, 1);
    if (day >= aprilCut)
        aprilCut = aprilCut.addYears(1);
    const QDate octoberCut(fiscalYear, 10, 1);
    if (april && october)
        return std::min(aprilCut, octoberCut);
    return april ? aprilCut : octoberCut;
}

} // namespace

std::vector<BackPayPiece> CutBackPayPeriod(const QDate &first, const QDate &last, bool april, bool october)
{
    std::vector<BackPayPiece> pieces;
    if (!first.isValid() || !last.isValid())
        return pieces;
    // The last day is paid too, so a piece may start on it.
    for (QDate start = first; start <= last;) {
        if (!april && !october) {
            pieces.push_back({start, last});
            break;
        }
        const QDate end = std::min(nextCut(start, april, october).addDays(-1), last);
        pieces.push_back({start, end});
        start = end.addDays(1);
    }
    return pieces;
}
