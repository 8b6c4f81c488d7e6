// The main window's batches over persons on the 20,000 persons of one scope of
// the bench office, each as the command runs it (the batch, then the person
// list read again), against walking the same rows with their calculated fields
// in the same run: log-ins for everyone, clearing them, one fund rate for all,
// deleting everyone of the sub-unit, and the ID check list.
//
// Run: build/bench/person_commands_bench   (prints each time and its ratio to the walk)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/IdCheck.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/PersonScope.h"
#include "payrecords/SlipLogins.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

TDatFrm *g_data = nullptr;
QString g_database;
QString g_pristine;
benchsupport::BestTimes g_best;
int g_rows = 0;


// The person list of the office's one scope, as the main window opens it.
void openScope()
{
    const ScopeStatement scope = PersonScopeStatement(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"));
    db::Dataset &persons = g_data->SalTbl;
    persons.close();
    persons.setSql(scope.sql);
    persons.setParams(scope.params);
    persons.open();
}

// Runs command once per iteration with the scope open and keeps its best time.
template <typename Command>
void measure(benchmark::State &state, const char *name, Command command)
{
    openScope();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        command();
        g_best.note(name, benchsupport::secondsSince(t0));
    }
}

void BM_WalkSameRows(benchmark::State &state)
{
    const ScopeStatement scope = PersonScopeStatement(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"));
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        length += benchoffice::walkPersons(g_data->SalTbl, scope.sql, scope.params);
        g_best.note("walk", benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    g_rows = g_data->SalTbl.recordCount();
    state.counters["rows"] = g_rows;
}

void BM_LogInsForEveryone(benchmark::State &state)
{
    measure(state, "log-ins for everyone", [] {
        MakeLoginsForAll(g_data->ZConnect, false, true);
        g_data->RefreshSalTbl();
    });
}

void BM_ClearLogIns(benchmark::State &state)
{
    measure(state, "clearing the log-ins", [] {
        ClearLoginsForAll(g_data->ZConnect);
        g_data->RefreshSalTbl();
    });
}

void BM_FundRateForAll(benchmark::State &state)
{
    int rate = 3;
    measure(state, "fund rate for all", [&rate] {
        SetFundRateForAll(g_data->ZConnect, 0, Currency::baht(rate++));
        g_data->RefreshSalTbl();
    });
}

void BM_IdCheckList(benchmark::State &state)
{
    std::int64_t lines = 0;
    measure(state, "ID check list", [&lines] { lines += IdCheckLines(g_data->ZConnect).size(); });
    benchmark::DoNotOptimize(lines);
}

// Everyone of the sub-unit goes; between runs the office is put back from a
// copy taken before the first, outside the time measured.
void BM_SubUnitDelete(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_data->UpgradeSchema(false);
        g_data->Disconnect();
        QFile::remove(g_database);
        QFile::copy(g_pristine, g_database);
        g_data->OpenDatabaseFile();
        openScope();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        DeletePersons(*g_data, ListedPersonIds(g_data->SalTbl));
        g_data->RefreshSalTbl();
        g_best.note("sub-unit delete", benchsupport::secondsSince(t0));
        if (!g_data->SalTbl.isEmpty())
            state.SkipWithError("persons are left");
    }
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_LogInsForEveryone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ClearLogIns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_FundRateForAll)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_IdCheckList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SubUnitDelete)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office(20000, true);
    if (!office.ready())
        return 1;
    g_database = office.database();
    g_pristine = office.folder() + QStringLiteral("/pristine.fdb");
    if (!QFile::copy(g_database, g_pristine))
        return 1;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        g_data = &data;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = nullptr;
    }
    if (const double *walk = g_best.find("walk")) {
        std::printf("walking the %d persons of the scope: %.3f s\n", g_rows, *walk);
        const std::pair<const char *, double> targets[] = {{"log-ins for everyone", 4},
                                                           {"clearing the log-ins", 4},
                                                           {"fund rate for all", 4},
                                                           {"sub-unit delete", 4},
                                                           {"ID check list", 3}};
        for (const auto &[name, target] : targets)
            g_best.printRatioToWalk(name, target);
    }
    db::shutdown();
    return 0;
}
