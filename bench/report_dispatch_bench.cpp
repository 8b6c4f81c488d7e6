// A report through the dispatcher on the 20,000 persons of the bench office:
// the print window's filter reopens the person list (with the pay calculation
// on it) and a routine writes one line per payable person onto recorded A4
// pages, against walking the same rows of the same statement and reading the
// same fields without drawing.  Each side is a process of its own, so the
// first run of a fresh process is what the officer waits for; the first run
// and the median of the rounds are printed, wall and processor time.
//
// Run: build/bench/report_dispatch_bench   (prints each side and the ratio report / walk)

#include "printengine/PrintControl.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportHelpers.h"

#include "BenchSupport.h"
#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// The line of the current person, as the routine writes it.
QString lineOf(db::Dataset &persons)
{
    return persons.field(QStringLiteral("SCODE")).asString() + QStringLiteral("  ")
        + persons.field(QStringLiteral("SUR")).asString() + persons.field(QStringLiteral("NAME")).asString();
}

void onePerLine(ReportRun &run)
{
    TPrintControl &page = run.printer;
    db::Dataset &persons = run.data.SalTbl;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!run.data.IsPayable())
            continue;
        if (!HasRoomForLine(page))
            page.NewPage();
        page.WriteLeft(lineOf(persons));
        page.NewLine();
    }
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return reportbench::walkScope(data, [](TDatFrm &d) -> std::int64_t {
            return d.IsPayable() ? lineOf(d.SalTbl).size() : 0;
        });
    if (name == QLatin1String("report")) {
        ReportCodes codes;
        codes.provide(8, onePerLine);
        reportbench::FirstOptions officer;
        return reportbench::printToPages(data, codes, officer, 8);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(argc, argv, {"walk", "report"}, Rounds, runSide,
                                      [](const std::vector<benchsupport::Side> &sides) {
                                          officesides::printSide(sides, "walking the same rows", "walk", Rounds);
                                          officesides::printSide(sides, "one line per person to recorded pages",
                                                                 "report", Rounds);
                                          officesides::printRatio(sides, "report", "report", "walk", 0, Rounds);
                                      });
}
