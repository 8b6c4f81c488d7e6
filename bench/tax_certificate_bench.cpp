// Section 50 bis certificates for the 20,000 persons of the bench office,
// through the dispatcher onto recorded A4 pages (one page each, about two
// hundred drawing calls), against walking the same rows of the same
// statement and reading the fields a certificate shows, calculated fields
// included, without drawing, in the same run.
//
// Run: build/bench/tax_certificate_bench   (prints both times, the ratio
// certificates / walk, the pages per second and the peak memory)

#include "foundation/DatUnt.h"
#include "payrecords/PersonAddress.h"
#include "payrecords/TaxPeriod.h"
#include "printengine/PrintControl.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
double g_certificates = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_pages = 0;

void BM_CertificatesToPages(benchmark::State &state)
{
    ReportCodes codes;
    reportbench::FirstOptions officer;
    RegisterTaxdocsReports(codes, officer);
    reportbench::timeReport(state, codes, officer, *g_data, 6, g_certificates);
    state.counters["pages"] = g_pages;
}

// What a certificate reads of each person.
std::int64_t readCertificateFields(db::Dataset &persons, TDateTime today)
{
    std::int64_t length = 0;
    for (const char *text : {"PID", "FullName", "TID", "PTYPE", "DCODE", "SCODE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"P_TA1", "P_TA2", "P_TA3", "P_TA4", "P_TA5"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    length += PersonAddress(persons).size() + TaxPeriodText(0, persons, today).size();
    return length + (sum.isZero() ? 0 : 1);
}

void BM_WalkSameRows(benchmark::State &state)
{
    const TDateTime today = CurrentDate();
    reportbench::timeWalk(
        state, *g_data, [today](TDatFrm &data) { return readCertificateFields(data.SalTbl, today); }, g_walk);
}

BENCHMARK(BM_CertificatesToPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        if (g_certificates < std::numeric_limits<double>::max() && g_walk < std::numeric_limits<double>::max())
            std::printf("certificates on %d pages: %.3f s (%.0f pages/s), walking the same rows: %.3f s, "
                        "ratio certificates/walk: %.2f, peak memory %.0f MB\n",
                        g_pages, g_certificates, g_pages / g_certificates, g_walk, g_certificates / g_walk,
                        peakMegabytes());
    });
}
