// The two monthly batches over every person of the 20,000-person bench office:
// "ตรวจสอบยอดเงิน" (the month's tax-certificate amounts rewritten in one
// transaction) and the pay history of a month (the month's rows replaced in one
// transaction), each against walking the same rows of TB_SALARY with their
// calculated pay fields, in the same run.
//
// Run: build/bench/monthly_tax_bench   (prints the times and the ratios batch / walk)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/MonthlyTax.h"
#include "payrecords/PayHistory.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PersonFields.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
double g_check = std::numeric_limits<double>::max();
double g_history = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_rows = 0;
int g_saved = 0;

void BM_CheckMonthAmounts(benchmark::State &state)
{
    const int month = g_data->PayMonth;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g_rows = CheckMonthAmounts(g_data->ZConnect, month, false, PaySettings::FromGlobals(month));
        g_check = std::min(g_check, benchsupport::secondsSince(t0));
    }
    state.counters["rows"] = g_rows;
}

void BM_BackupPayMonth(benchmark::State &state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g_saved = BackupPayMonth(*g_data, g_data->PayMonth, 2568);
        g_history = std::min(g_history, benchsupport::secondsSince(t0));
    }
    state.counters["rows"] = g_saved;
}

// Every person with the calculated fields the history reads, as a report walks them.
void BM_WalkSameRows(benchmark::State &state)
{
    const PaySettings settings = PaySettings::FromGlobals(g_data->PayMonth);
    Currency sum;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        db::Dataset persons(&g_data->ZConnect);
        persons.setSql(QStringLiteral("select * from TB_SALARY"));
        persons.setReadOnly(true);
        DeclarePersonFields(persons);
        persons.onCalcFields = [&settings](db::Dataset &ds) { SalTblCalcFields(ds, settings); };
        persons.open();
        const db::Field &salary = persons.field(QStringLiteral("P_SALARY"));
        const db::Field &fund = persons.field(QStringLiteral("P_KBK"));
        const db::Field &backPay = persons.field(QStringLiteral("P_SALADD"));
        rows = 0;
        for (persons.first(); !persons.eof(); persons.next()) {
            sum += salary.asCurrency() + fund.asCurrency() + backPay.asCurrency();
            ++rows;
        }
        persons.close();
        g_walk = std::min(g_walk, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = rows;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CheckMonthAmounts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_BackupPayMonth)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        g_data = &data;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    const double none = std::numeric_limits<double>::max();
    if (g_check < none && g_history < none && g_walk < none) {
        std::printf("walking %d persons with their calculated fields: %.3f s\n", g_rows, g_walk);
        std::printf("monthly tax amounts of %d persons: %.3f s, ratio check/walk: %.2f\n", g_rows, g_check,
                    g_check / g_walk);
        std::printf("pay history of %d persons: %.3f s, ratio history/walk: %.2f\n", g_saved, g_history,
                    g_history / g_walk);
    }
    db::shutdown();
    return 0;
}
