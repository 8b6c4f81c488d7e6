// The reduction report (code 219) through the dispatcher on the 20,000
// persons of the bench office, to recorded landscape A4 pages: every person
// read with the pay calculation on the person list, the tally per expense
// column, a block per person and the summary page.  Set against walking the
// same persons and reading the fields the report reads, calculated ones
// included, without drawing, in the same run.
//
// Run: build/bench/reduction_report_bench   (prints both times, the ratio
// report / walk and the pages per second)

#include "deductions/gui/ReductionReports.h"
#include "foundation/DatUnt.h"
#include "payrecords/PersonPay.h"
#include "registers/ReportCodes.h"

#include "ReportBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
double g_report = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_pages = 0;

void BM_ReductionReportToPages(benchmark::State &state)
{
    ReportCodes codes;
    reportbench::FirstOptions officer;
    RegisterReductionReports(codes);
    reportbench::timeReport(state, codes, officer, *g_data, 219, g_report);
    state.counters["pages"] = g_pages;
}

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

void BM_WalkSameRows(benchmark::State &state)
{
    reportbench::timeWalk(state, *g_data, readReductionFields, g_walk);
}

BENCHMARK(BM_ReductionReportToPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        if (g_report < std::numeric_limits<double>::max() && g_walk < std::numeric_limits<double>::max())
            std::printf("reduction report on %d pages: %.3f s (%.0f pages/s), walking the same persons: %.3f s, "
                        "ratio report/walk: %.2f (target at most 8)\n",
                        g_pages, g_report, g_pages / g_report, g_walk, g_report / g_walk);
    });
}
