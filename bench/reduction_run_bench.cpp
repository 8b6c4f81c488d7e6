// The reduction run over the 20,000 persons of the bench office, as the main
// window runs it (the run, then the person list read again), against walking
// the same persons with their calculated fields in the same run.  A third of
// the persons are below 30 % with two lowered columns each (column 6 goes
// whole, part of column 7), and half of those have column 7 from two
// consolidated rows, so that the spreading is measured too.
//
// Run: build/bench/reduction_run_bench   (prints the run's time and its ratio to the walk)

#include "deductions/ReductionPersons.h"
#include "deductions/ReductionRun.h"
#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int PayMonth = 5;

TDatFrm *g_data = nullptr;
QString g_database;
QString g_pristine;
benchsupport::BestTimes g_best;
int g_rows = 0;
int g_lines = 0;

const QString &allPersons()
{
    static const QString sql = QStringLiteral("select * from TB_SALARY order by ID");
    return sql;
}

// Puts every third person below the minimum: 300 in column 6 and in column 7
// enough that 500 of it must go; every sixth takes column 7 from two
// consolidated rows.  The others keep the office's own deductions.
void prepareOffice(db::Connection &conn)
{
    db::Transaction transaction(conn);
    conn.execute(QStringLiteral("delete from TB_SUMARYTB"));
    db::Statement lower(conn, QStringLiteral("update TB_SALARY set PAY6 = 300, PAY7 = ? where ID = ?"));
    db::Statement row(conn, QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, PAY, "
                                           "BALANCE, FLAGS) values (?, 1, 7, 'bench', ?, ?, ?, 0, 0, 0)"));
    const PaySettings settings = PaySettings::FromGlobals(PayMonth);
    int index = 0;
    ForEachReductionPerson(conn, QStringLiteral("ID"), {}, [&](const ReductionPerson &person) {
        if (index++ % 3 != 0 || !person.payable())
            return;
        // Net and minimum as they would be with nothing in columns 6 and 7.
        PersonPay pay = person.pay;
        pay.pay[6] = Currency();
        pay.pay[7] = Currency();
        const PersonFigures figures = CalculatePerson(pay, settings);
        const Currency column7 = std::max(figures.disTransfer, Currency()) + Currency::baht(500);
        const std::int64_t id = *person.pay.id;
        lower.execute({column7, id});
        if (index % 2 == 1) {
            const Currency larger = column7 - Currency::baht(200);
            row.execute({id, person.pid, QStringLiteral("1-%1").arg(id), larger});
            row.execute({id, person.pid, QStringLiteral("2-%1").arg(id), Currency::baht(200)});
        }
    });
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

// The office is put back from its prepared copy before each run, outside the
// time measured, so that every run lowers the same persons from the same base.
void BM_ReductionRun(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_data->Disconnect();
        QFile::remove(g_database);
        QFile::copy(g_pristine, g_database);
        g_data->OpenDatabaseFile();
        g_data->SalTbl.close();
        g_data->SalTbl.setSql(allPersons());
        g_data->SalTbl.open();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        ReductionAnswers answers;
        answers.threshold = Currency::baht(30);
        answers.raise = false;
        const QStringList lines = RunReduction(g_data->ZConnect, g_data->Config(), answers,
                                               PaySettings::FromGlobals(PayMonth));
        g_data->RefreshSalTbl();
        g_best.note("reduction run", benchsupport::secondsSince(t0));
        g_lines = int(lines.size()) - 2;
    }
    state.counters["lines"] = g_lines;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ReductionRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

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
    g_database = office.database();
    g_pristine = office.folder() + QStringLiteral("/prepared.fdb");
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        prepareOffice(data.ZConnect);
        data.Disconnect();
        if (!QFile::copy(g_database, g_pristine))
            return 1;
        data.OpenDatabaseFile();
        g_data = &data;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = nullptr;
    }
    if (const double *walk = g_best.find("walk")) {
        std::printf("walking the %d persons of the office: %.3f s; the run listed %d persons\n", g_rows, *walk,
                    g_lines);
        g_best.printRatioToWalk("reduction run", 4);
    }
    db::shutdown();
    return 0;
}
