// The reduction report (code 219) through the dispatcher on the 20,000
// persons of the bench office, to recorded landscape A4 pages: every person
// read with the pay calculation on the person list, the tally per expense
// column, a block per person and the summary page.  Set against walking the
// same persons and reading the fields the report reads, calculated ones
// included, without drawing.
//
// Each side is a process of its own, timed from the list's query to the last
// page, so the first run of a fresh process is what the officer waits for;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/reduction_report_bench   (prints each side, the pages per second and the ratio report / walk)

#include "deductions/gui/ReductionReports.h"
#include "foundation/DatUnt.h"
#include "payrecords/PersonPay.h"
#include "registers/ReportCodes.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <cstdio>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// What the report reads of each person: the names and codes, the reduction's
// calculated fields and the three amounts of every expense column.
std::int64_t readReductionFields(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    std::int64_t length = 0;
    for (const char *text : {"FullName", "PID", "DCODE", "SCODE", "DIS_TEXT"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"DIS_SALARY", "DIS_PERCENT", "DIS_TRANFER", "P_TOTAL1", "P_TOTAL2", "P_TOTAL3"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    for (int n = 6; n <= 34; ++n)
        sum += persons.field(paycolumns::Requested(n)).asCurrency() + persons.field(paycolumns::Pay(n)).asCurrency()
               + persons.field(paycolumns::Reduced(n)).asCurrency();
    return length + (sum.isZero() ? 0 : 1);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return reportbench::walkScope(data, readReductionFields);
    if (name == QLatin1String("report")) {
        ReportCodes codes;
        reportbench::FirstOptions officer;
        RegisterReductionReports(codes);
        return reportbench::printToPages(data, codes, officer, 219);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(argc, argv, {"walk", "report"}, Rounds, runSide,
                                      [](const std::vector<benchsupport::Side> &sides) {
                                          officesides::printSide(sides, "walking the same persons", "walk", Rounds);
                                          officesides::printSide(sides, "reduction report to recorded pages", "report",
                                                                 Rounds);
                                          officesides::printRatio(sides, "report", "report", "walk", 8, Rounds);
                                      });
}
