// The slip files of the print window on the 20,000 persons of the bench
// office: the web slip file (".upd"), the web tax file (".tax") and the Excel
// slip workbooks, each with the person list reopened as the send button does,
// against walking the same rows with their calculated fields
// (benchoffice::walkPersons); and the web login list (report 232) through the
// dispatcher to recorded pages, against walking its rows in its own order.
// The office gets the month's tax amounts, web log-ins and withheld parts first.
//
// Run: build/bench/web_files_bench   (prints the times and the ratios file / walk)

#include "foundation/Config.h"
#include "foundation/db/Connection.h"
#include "payrecords/MonthlyTax.h"
#include "payrecords/SlipLogins.h"
#include "registers/AgencyFile.h"
#include "registers/ExcelSlips.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportScope.h"
#include "registers/WebFiles.h"
#include "registers/WebLogins.h"

#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr double None = std::numeric_limits<double>::max();

TDatFrm *g_data = nullptr;
int g_pages = 0;
double g_walk = None, g_loginWalk = None, g_slip = None, g_tax = None, g_excel = None, g_logins = None;
int g_slipLines = 0, g_taxLines = 0, g_books = 0;
QTemporaryDir *g_out = nullptr;

const QString LoginOrder = QStringLiteral("select * from TB_SALARY order by DCODE asc, SCODE asc, NAME asc");

// What an office has by the time it sends its files: the month's amounts for
// the tax year, everybody's log-in, and a withheld part for one person in five.
void prepareOffice()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    db::Connection &conn = g_data->ZConnect;
    CheckMonthAmounts(conn, g_data->PayMonth, false, PaySettings::FromGlobals(g_data->PayMonth));
    MakeLoginsForAll(conn, false, false);
    conn.execute(QStringLiteral("update TB_SALARY set P_107 = 250 where mod(ID, 5) = 0"));
}

void timeIt(benchmark::State &state, double &best, const std::function<void()> &run)
{
    prepareOffice();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        best = std::min(best, benchsupport::secondsSince(t0));
    }
}

QString outFile(const char *name)
{
    return QDir(g_out->path()).filePath(QLatin1String(name));
}

void BM_WalkSameRows(benchmark::State &state)
{
    const ReportFilter filter = ReportFilterStatement(ReportScope{});
    std::int64_t length = 0;
    timeIt(state, g_walk, [&] { length += benchoffice::walkPersons(g_data->SalTbl, filter.sql, filter.params); });
    benchmark::DoNotOptimize(length);
}

void BM_WebSlipFile(benchmark::State &state)
{
    timeIt(state, g_slip, [] {
        ApplyReportFilter(g_data->SalTbl, ReportScope{});
        const WebFileLines lines = WebSlipLines(*g_data, g_data->SalTbl, WebSlipOptions{3, 2568, QStringLiteral("26 มีนาคม 2568")});
        SaveAgencyFile(outFile("d032568.upd"), WebFileBytes(lines.lines), FileAccess::OwnerOnly);
        g_slipLines = static_cast<int>(lines.lines.size());
    });
}

void BM_WebTaxFile(benchmark::State &state)
{
    timeIt(state, g_tax, [] {
        ApplyReportFilter(g_data->SalTbl, ReportScope{});
        const WebFileLines lines = WebTaxLines(g_data->SalTbl, WebTaxOptions{1, 2568, QStringLiteral("30  เมษายน  2569")});
        SaveAgencyFile(outFile("tax2568.tax"), WebFileBytes(lines.lines));
        g_taxLines = static_cast<int>(lines.lines.size());
    });
}

void BM_ExcelSlips(benchmark::State &state)
{
    timeIt(state, g_excel, [] {
        ApplyReportFilter(g_data->SalTbl, ReportScope{});
        g_books = static_cast<int>(
            WriteExcelSlips(*g_data, g_data->SalTbl, ExcelSlipOptions{EncodeDateBE(2568, 3, 26), true, g_out->path()})
                .size());
    });
}

void BM_WalkLoginRows(benchmark::State &state)
{
    std::int64_t length = 0;
    timeIt(state, g_loginWalk, [&] { length += benchoffice::walkPersons(g_data->SalTbl, LoginOrder, {}); });
    benchmark::DoNotOptimize(length);
}

void BM_LoginList(benchmark::State &state)
{
    ReportCodes codes;
    codes.provide(232, PrintWebLogins);
    reportbench::FirstOptions officer;
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = g_data;
    timeIt(state, g_logins, [&] { dispatcher.PrintReport(232, PrintWindowChoice{}); });
    state.counters["pages"] = g_pages;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WebSlipFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WebTaxFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ExcelSlips)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkLoginRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_LoginList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir out;
    g_out = &out;
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        if (g_walk == None || g_slip == None || g_tax == None || g_excel == None || g_loginWalk == None
            || g_logins == None)
            return;
        std::printf("walking the persons with their calculated fields: %.3f s\n", g_walk);
        std::printf("web slip file, %d lines: %.3f s, ratio file/walk: %.2f (target 1.5)\n", g_slipLines, g_slip,
                    g_slip / g_walk);
        std::printf("web tax file, %d lines: %.3f s, ratio file/walk: %.2f (target 1.5)\n", g_taxLines, g_tax,
                    g_tax / g_walk);
        std::printf("Excel slips, %d workbooks: %.3f s, ratio workbooks/walk: %.2f (target 1.5)\n", g_books, g_excel,
                    g_excel / g_walk);
        std::printf("login list on %d pages: %.3f s, walking its rows: %.3f s, ratio list/walk: %.2f (target 3)\n",
                    g_pages, g_logins, g_loginWalk, g_logins / g_loginWalk);
    });
}
