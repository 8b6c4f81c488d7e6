// The salary slips (code 1, two to a page, with the signer's block) and the
// summaries by staff type, by plan and by sub-unit (codes 2, 12 and 13, the
// last with four items) of the 20,000 persons of the bench office, through
// the dispatcher onto recorded A4 pages, each against walking the same rows
// of the print window's statement and reading the fields it reads,
// calculated ones included, without drawing, in the same run.
//
// Run: build/bench/slips_summaries_bench   (prints the times and the ratios report / walk)

#include "foundation/DatUnt.h"
#include "payrecords/PersonPay.h"
#include "registers/ReportCodes.h"
#include "registers/gui/RegistersReports.h"

#include "ReportBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

constexpr double None = std::numeric_limits<double>::max();

TDatFrm *g_data = nullptr;
int g_pages = 0;

struct Figure
{
    const char *name;
    int code;
    double report = None;
    double walk = None;
    int pages = 0;
};

Figure g_figures[] = {{"slips (code 1)", 1},
                      {"summary by staff type (code 2)", 2},
                      {"summary by plan (code 12)", 12},
                      {"summary by sub-unit (code 13)", 13}};

// The first option everywhere; the sub-unit summary's four items are the
// salary, the fund, a counted contribution and a loan column.
class Officer : public reportbench::FirstOptions
{
public:
    bool runDialog(const QString &, const ReportDialog &, QStringList &items) override
    {
        items = {QStringLiteral("เงินเดือน  :@1"), QStringLiteral("กบข.  :&2"), QStringLiteral("ฌกส.  :&3"),
                 QStringLiteral("สหกรณ์  :&6")};
        return true;
    }
};

// What every one of the four reads of a person: the codes, the staff type,
// the calculated pay and every income and expense column.
std::int64_t readPayFields(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    std::int64_t length = data.IsPayable() ? 1 : 0;
    for (const char *text : {"FullName", "PID", "BID", "DCODE", "SCODE", "LCODE", "PTYPE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"P_SALARY", "P_SALADD", "P_TOTAL1", "P_TOTAL2", "P_TOTAL3", "P_KBK", "P_CPK", "P_CPS",
                              "P_CKNY", "PAY1", "PAY3", "PAY4", "PAY5"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    for (int n = 2; n <= 11; ++n)
        sum += persons.field(paycolumns::Rec(n)).asCurrency();
    for (int k = 6; k <= 34; ++k)
        sum += persons.field(paycolumns::Pay(k)).asCurrency();
    return length + (sum.isZero() ? 0 : 1);
}

void report(benchmark::State &state, int figure)
{
    Figure &f = g_figures[figure];
    ReportCodes codes;
    Officer officer;
    RegisterSlipAndSummaryReports(codes);
    reportbench::timeReport(state, codes, officer, *g_data, f.code, f.report);
    f.pages = g_pages;
    state.counters["pages"] = g_pages;
}

void walk(benchmark::State &state, int figure)
{
    reportbench::timeWalk(state, *g_data, readPayFields, g_figures[figure].walk);
}

// Each report right after its own walk, so that both see the same cache.
BENCHMARK_CAPTURE(walk, slips, 0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(report, slips, 0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(walk, type, 1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(report, type, 1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(walk, plan, 2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(report, plan, 2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(walk, subunit, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK_CAPTURE(report, subunit, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        for (const Figure &figure : g_figures)
            if (figure.report < None && figure.walk < None)
                std::printf("%s: %d pages in %.3f s, walking the same rows: %.3f s, ratio report/walk: %.2f\n",
                            figure.name, figure.pages, figure.report, figure.walk, figure.report / figure.walk);
    });
}
