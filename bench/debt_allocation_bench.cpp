// The allocation of the creditors' debt lines over the 20,000 persons of the
// bench office, three lines each, against walking the same persons with their
// calculated fields in the same run.  The lines ask more than some persons
// keep, so whole, partial and empty deductions are all written.
//
// Run: build/bench/debt_allocation_bench   (prints the allocation's time and its ratio to the walk)

#include "deductions/DebtLists.h"
#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PaySettings.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int PayMonth = 5;

TDatFrm *g_data = nullptr;
benchsupport::BestTimes g_best;
int g_rows = 0;
std::int64_t g_lines = 0;

const QString &allPersons()
{
    static const QString sql = QStringLiteral("select * from TB_SALARY order by ID");
    return sql;
}

// Three debts a person in the order of their accounts: 2,000, 6,000 and 9,000.
void prepareLines(db::Connection &conn)
{
    db::Transaction transaction(conn);
    conn.execute(QStringLiteral("delete from TB_SAVING"));
    db::Statement persons(conn, QStringLiteral("select PID from TB_SALARY"));
    QStringList pids;
    persons.execute();
    while (persons.next()) {
        const std::string_view t = persons.textValue(0);
        pids << QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    db::Statement insert(conn, QStringLiteral("insert into TB_SAVING (PID, BID, TID, PNAME, PRICE) "
                                              "values (?, ?, 'bench', 'bench', ?)"));
    const int prices[] = {2000, 6000, 9000};
    for (const QString &pid : pids)
        for (int k = 0; k < 3; ++k)
            insert.execute({pid, QStringLiteral("006%1").arg(k), Currency::baht(prices[k])});
    transaction.commit();
}

void BM_WalkSameRows(benchmark::State &state)
{
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        length += benchoffice::walkPersons(g_data->SalTbl, allPersons(), {});
        g_best.note("walk", benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    g_rows = g_data->SalTbl.recordCount();
    state.counters["rows"] = g_rows;
}

// The allocation rewrites every line each time, so runs need no reset.
void BM_DebtAllocation(benchmark::State &state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        AllocateDebts(g_data->ZConnect, PaySettings::FromGlobals(PayMonth));
        g_best.note("debt allocation", benchsupport::secondsSince(t0));
    }
    g_lines = std::get<std::int64_t>(g_data->ZConnect.scalar(QStringLiteral("select count(*) from TB_SAVING")));
    state.counters["lines"] = static_cast<double>(g_lines);
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DebtAllocation)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office(20000);
    if (!office.ready())
        return 1;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        prepareLines(data.ZConnect);
        g_data = &data;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = nullptr;
    }
    if (const double *walk = g_best.find("walk")) {
        std::printf("walking the %d persons of the office: %.3f s; %lld debt lines allocated\n", g_rows, *walk,
                    static_cast<long long>(g_lines));
        g_best.printRatioToWalk("debt allocation", 4);
    }
    db::shutdown();
    return 0;
}
