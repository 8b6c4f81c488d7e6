// The Social Security Office's contribution file over the 20,000 persons of
// the bench office, all of them government or temporary employees: the
// totals pass the window runs when it opens, then the file (every record
// built in the single-byte code page and written under a temporary name),
// against walking the same rows with their calculated fields, in the same run.
//
// Run: build/bench/sso_file_bench   (prints the times and the ratio file / walk)

#include "foundation/DatUnt.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ReportScope.h"
#include "taxdocs/SocialSecurityFile.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

TDatFrm *g_data = nullptr;
int g_pages = 0;
QString g_folder;
double g_totals = std::numeric_limits<double>::max();
double g_file = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_rows = 0;
int g_insured = 0;
qsizetype g_bytes = 0;

SocialSecurityHeader header()
{
    SocialSecurityHeader h;
    h.account = QStringLiteral("1234567890");
    h.branch = QStringLiteral("000001");
    h.payDate = EncodeDateBE(2568, 3, 5);
    h.month = 3;
    h.year = QStringLiteral("2568");
    h.employer = QStringLiteral("สำนักงานเขตพื้นที่การศึกษาประถมศึกษา");
    h.rate = QStringLiteral("5");
    return h;
}

// Every person of the office insured once: government and temporary
// employees in turn, 5 %.
void insureEverybody()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    g_data->ZConnect.execute(QStringLiteral("update TB_SALARY set SAVRATE = 5, PTYPE = case mod(ID, 2) "
                                            "when 0 then '2..พนักงานราชการ' else '4..ลูกจ้างชั่วคราว' end"));
}

// The person list as the print window's send command leaves it: everybody.
void sendCommandFilter()
{
    ApplyReportFilter(g_data->SalTbl, ReportScope{});
}

// The window's totals (when it opens) and the file (its save button), the
// person list filtered first as the send command does.
void BM_SocialSecurityFile(benchmark::State &state)
{
    insureEverybody();
    const QString path = QDir(g_folder).filePath(QStringLiteral("ct1234567890-000001-001-032568-001.txt"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sendCommandFilter();
        const SocialSecurityTotals totals = SocialSecurityTotalsOf(*g_data, {});
        const auto t1 = std::chrono::steady_clock::now();
        const SocialSecurityFile file = BuildSocialSecurityFile(*g_data, header(), {});
        workbook::SaveFileAtomically(path, file.bytes);
        const auto t2 = std::chrono::steady_clock::now();
        g_totals = std::min(g_totals, std::chrono::duration<double>(t1 - t0).count());
        g_file = std::min(g_file, std::chrono::duration<double>(t2 - t0).count());
        g_insured = totals.count;
        g_bytes = file.bytes.size();
        if (!file.problems.isEmpty() || file.totals.count != totals.count)
            state.SkipWithError("the file does not hold what the totals counted");
    }
    state.counters["insured"] = g_insured;
}

// The same rows opened the same way and walked with their calculated fields.
void BM_WalkSameRows(benchmark::State &state)
{
    insureEverybody();
    const ReportFilter filter = ReportFilterStatement(ReportScope{});
    std::int64_t sum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sum += benchoffice::walkPersons(g_data->SalTbl, filter.sql, filter.params);
        g_walk = std::min(g_walk, benchsupport::secondsSince(t0));
        g_rows = g_data->SalTbl.recordCount();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = g_rows;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SocialSecurityFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir out;
    g_folder = out.path();
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        const double none = std::numeric_limits<double>::max();
        if (g_file == none || g_walk == none)
            return;
        std::printf("walking %d persons with their calculated fields: %.3f s\n", g_rows, g_walk);
        std::printf("totals of %d insured persons: %.3f s, ratio totals/walk: %.2f\n", g_insured, g_totals,
                    g_totals / g_walk);
        std::printf("totals and the file (%lld bytes): %.3f s, ratio file/walk: %.2f (target at most 2.5)\n",
                    static_cast<long long>(g_bytes), g_file, g_file / g_walk);
    });
}
