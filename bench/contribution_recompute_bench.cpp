// The recomputation of one month's fund contributions (A3mm) for every person
// of the 20,000-person bench office, every row changed, in its one
// transaction, against walking the same rows of TB_SALARY with their
// calculated fields (the data module's SalTbl, as OfficeBench's walkPersons reads it),
// in the same run.
//
// Run: build/bench/contribution_recompute_bench   (prints the times and the ratio recompute / walk)

#include "foundation/db/EngineFigures.h"
#include "payrecords/PersonPay.h"
#include "taxdocs/FundRecompute.h"

#include "OfficeBench.h"

#include <cstdio>
#include <limits>

namespace {

constexpr int Month = 3;

TDatFrm *g_data = nullptr;
double g_recompute = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_changed = 0;

void BM_RecomputeContributions(benchmark::State &state)
{
    const PaySettings settings = PaySettings::FromGlobals(g_data->PayMonth);
    for (auto _ : state) {
        // A contribution no rule gives, so that every row changes.
        state.PauseTiming();
        g_data->ZConnect.execute(QStringLiteral("update TB_SALARY set %1 = 0.01").arg(paycolumns::A(3, Month)));
        const db::EngineFigures before = db::ReadEngineFigures(g_data->ZConnect);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const QStringList changes =
            RecomputeContributions(g_data->ZConnect, {Month, true, Currency::baht(15000)}, settings);
        const double took = benchsupport::secondsSince(t0);
        g_recompute = std::min(g_recompute, took);
        state.PauseTiming();
        const db::EngineFigures after = db::ReadEngineFigures(g_data->ZConnect);
        std::printf("recompute %.3f s; OIT %lld OAT %lld OST %lld next %lld; TB_SALARY %s; %s\n", took,
                    static_cast<long long>(after.marks.oldestInteresting), static_cast<long long>(after.marks.oldestActive),
                    static_cast<long long>(after.marks.oldestSnapshot), static_cast<long long>(after.marks.next),
                    qPrintable(db::TableFiguresText(after.table(QStringLiteral("TB_SALARY")) - before.table(QStringLiteral("TB_SALARY")))),
                    qPrintable(db::PageFiguresText(after.pages - before.pages)));
        state.ResumeTiming();
        g_changed = static_cast<int>(changes.size()) - 2;
    }
    state.counters["changed"] = g_changed;
}

void BM_WalkSameRows(benchmark::State &state)
{
    officebench::walkPersons(
        state, g_data->SalTbl, QStringLiteral("select * from TB_SALARY"), {},
        [](db::Dataset &p) {
            return p.field(QStringLiteral("FullName")).asString().size() + p.field(QStringLiteral("P_KBK")).asString().size();
        },
        g_walk);
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_RecomputeContributions)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            // Every person paid in the month: a salary of the month and no reservation.
            data.ZConnect.execute(
                QStringLiteral("update TB_SALARY set %1 = SALARY1, %2 = 1000, BACKTAX = 0, FSTATUS = 0")
                    .arg(paycolumns::A(1, Month), paycolumns::A(5, Month)));
            g_data = &data;
        },
        [] {
            if (g_recompute == std::numeric_limits<double>::max() || g_walk == std::numeric_limits<double>::max())
                return;
            std::printf("walking the persons with their calculated fields: %.3f s\n", g_walk);
            std::printf("recomputing the contributions of month %d, %d rows changed: %.3f s, ratio recompute/walk: "
                        "%.2f (target at most 4)\n",
                        Month, g_changed, g_recompute, g_recompute / g_walk);
        });
}
