// Form 4109 (report code 7) through the dispatcher on the 20,000 persons of the
// bench office, to recorded A4 pages: the print window's filter reopens the
// person list with the pay calculation on it, the form reads each payable
// person's entry and draws two lines for it, with unit headings and carried
// totals.  Set against walking the same rows of the same statement and reading
// the fields the form reads, calculated ones included, without drawing, in the
// same run.
//
// Run: build/bench/form4109_bench   (prints both times, the ratio form / walk
// and the pages per second)

#include "foundation/DatUnt.h"
#include "payrecords/PayInstall.h"
#include "registers/ReportCodes.h"
#include "registers/ReportHelpers.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "ReportBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
double g_form = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_pages = 0;

void BM_Form4109ToPages(benchmark::State &state)
{
    ReportCodes codes;
    reportbench::FirstOptions officer;
    RegisterTaxdocsReports(codes, officer);
    reportbench::timeReport(state, codes, officer, *g_data, 7, g_form);
    state.counters["pages"] = g_pages;
}

// What the form reads of each person.
std::int64_t readEntryFields(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    std::int64_t length = 0;
    for (const char *text : {"NOPOSIT", "SUR", "NAME", "PATH1", "PATH2", "PTYPE", "UPSALRAT", "DCODE", "SCODE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"SALARY1", "SALARY2", "P_SALARY", "P_KBK", "UPSALPER"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    sum += FlaggedIncome(data);
    length += persons.field(QStringLiteral("BACKTAX")).asInteger() + persons.field(QStringLiteral("FSTATUS")).asInteger();
    length += PositionName(data).size();
    return length + (sum.isZero() ? 0 : 1);
}

void BM_WalkSameRows(benchmark::State &state)
{
    reportbench::timeWalk(state, *g_data, readEntryFields, g_walk);
}

BENCHMARK(BM_Form4109ToPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        if (g_form < std::numeric_limits<double>::max() && g_walk < std::numeric_limits<double>::max())
            std::printf("form 4109 on %d pages: %.3f s (%.0f pages/s), walking the same rows: %.3f s, "
                        "ratio form/walk: %.2f (target at most 8)\n",
                        g_pages, g_form, g_pages / g_form, g_walk, g_form / g_walk);
    });
}
