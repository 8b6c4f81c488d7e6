/*
 * Checks how CutBackPayPeriod splits a period into pieces at 1 April and 1 October, each cut
 * switched by its own flag. The cases give their dates in Buddhist-era years through be(), and
 * text() writes the resulting pieces back in that form, so a whole result is compared as one
 * string.
 */
#include "dataexchange/BackPayPeriod.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Dates written with the Buddhist-era year, as the office reads them.
QDate be(int day, int month, int year)
{
    return QDate(year - 543, month, day);
}

// No pieces give an empty string, which is what the cases with the start after the end expect.
std::string text(const std::vector<BackPayPiece> &pieces)
{
    std::string out;
    for (const BackPayPiece &p : pieces) {
        const auto d = [](const QDate &q) {
            return QStringLiteral("%1/%2/%3").arg(q.day()).arg(q.month()).arg(q.year() + 543).toStdString();
        };
        out += (out.empty() ? "" : ", ") + d(p.first) + "-" + d(p.last);
    }
    return out;
}

struct Case
{
    const char *what;
    QDate first, last;
    bool april, october;
    const char *pieces;
};

TEST(BackPayPeriod, CutsAtTheTickedDatesAndKeepsTheLastDay)
{
    // A cut day opens a new piece and the day before closes the last one: 1/1/2567 to 1/4/2567
    // with the April cut gives a second piece of one day. A period that starts on the cut day gets
    // no empty piece before it.
    const Case cases[] = {
        {"April cut", be(1, 1, 2567), be(15, 6, 2567), true, false, "1/1/2567-31/3/2567, 1/4/2567-15/6/2567"},
        {"both cuts over a fiscal year end", be(1, 8, 2566), be(31, 5, 2567), true, true,
         "1/8/2566-30/9/2566, 1/10/2566-31/3/2567, 1/4/2567-31/5/2567"},
        {"no cut inside", be(1, 1, 2567), be(15, 2, 2567), true, true, "1/1/2567-15/2/2567"},
        {"ends on the cut day", be(1, 1, 2567), be(1, 4, 2567), true, false, "1/1/2567-31/3/2567, 1/4/2567-1/4/2567"},
        {"one day", be(9, 5, 2567), be(9, 5, 2567), true, true, "9/5/2567-9/5/2567"},
        {"one day, no option", be(9, 5, 2567), be(9, 5, 2567), false, false, "9/5/2567-9/5/2567"},
        {"no option", be(1, 8, 2566), be(31, 5, 2567), false, false, "1/8/2566-31/5/2567"},
        {"start after end", be(2, 5, 2567), be(1, 5, 2567), true, true, ""},
        {"start after end, no option", be(2, 5, 2567), be(1, 5, 2567), false, false, ""},
        {"November starts the next fiscal year", be(1, 11, 2566), be(31, 10, 2567), false, true,
         "1/11/2566-30/9/2567, 1/10/2567-31/10/2567"},
        {"November, April cut of the next year", be(15, 11, 2566), be(30, 4, 2567), true, false,
         "15/11/2566-31/3/2567, 1/4/2567-30/4/2567"},
        {"starts on a cut day", be(1, 4, 2567), be(30, 4, 2567), true, false, "1/4/2567-30/4/2567"},
        {"ends the day before the cut", be(1, 10, 2566), be(30, 9, 2567), false, true, "1/10/2566-30/9/2567"},
        {"two years, October only", be(1, 9, 2566), be(15, 10, 2567), false, true,
         "1/9/2566-30/9/2566, 1/10/2566-30/9/2567, 1/10/2567-15/10/2567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(CutBackPayPeriod(c.first, c.last, c.april, c.october)), c.pieces) << c.what;
}

TEST(BackPayPeriod, AnInvalidDayGivesNoPiece)
{
    // A default QDate is invalid; the second call has both cuts off, where the period would
    // otherwise pass through uncut.
    EXPECT_TRUE(CutBackPayPeriod(QDate(), be(1, 1, 2567), true, false).empty());
    EXPECT_TRUE(CutBackPayPeriod(be(1, 1, 2567), QDate(), false, false).empty());
}

} // namespace
