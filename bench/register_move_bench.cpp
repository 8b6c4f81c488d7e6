// Moving the 20,000 persons of the bench office onto a new salary table (each
// person's step looked up, the previous level and salaries kept, the new
// salaries written, in one transaction), against walking the same rows of the
// person list and reading the same fields, in the same run.
//
// Run: build/bench/register_move_bench   (prints both times and the ratio move / walk)

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/MasterRegisters.h"

#include "OfficeBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
double g_move = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_persons = 0;
int g_problems = 0;

// The whole office in the person list, as the main window shows a scope.
const QString EveryoneSql = QStringLiteral("select * from TB_SALARY");

void openEveryone()
{
    db::Dataset &persons = g_data->SalTbl;
    persons.close();
    persons.setSql(EveryoneSql);
    persons.open();
}

// A comparison table with a step for every level and salary of the office,
// each a thousand baht up, and one step in fifty left out.
void fillSalaryTable(db::Connection &conn)
{
    db::Transaction transaction(conn);
    db::Statement insert(conn, QStringLiteral("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values (?, ?, ?, ?)"));
    const db::Rows steps =
        conn.fetchAll(QStringLiteral("select distinct PATH1, SALARY1 from TB_SALARY order by PATH1, SALARY1"));
    int n = 0;
    for (const auto &step : steps) {
        if (++n % 50 == 0)
            continue;
        insert.execute({step.at(0), step.at(1), step.at(0), std::get<Currency>(step.at(1)) + Currency::baht(1000)});
    }
    transaction.commit();
}

void BM_MoveOntoNewTable(benchmark::State &state)
{
    db::Connection &conn = g_data->ZConnect;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QStringList problems = MoveOntoNewTable(conn, PersonIdsOf(g_data->SalTbl));
        g_move = std::min(g_move, benchsupport::secondsSince(t0));
        g_problems = static_cast<int>(problems.size()) - 2;
        state.PauseTiming();
        // The same office again for the next round.
        conn.execute(QStringLiteral("update TB_SALARY set SALARY1 = OSALARY1, SALARY2 = OSALARY2"));
        state.ResumeTiming();
    }
    state.counters["persons"] = g_persons;
    state.counters["problems"] = g_problems;
}

void BM_WalkSameRows(benchmark::State &state)
{
    officebench::walkPersons(
        state, g_data->SalTbl, EveryoneSql, {},
        [](db::Dataset &persons) {
            qsizetype length = 0;
            for (const char *name : {"ID", "PID", "NAME", "PATH1", "SALARY1", "PATH2", "SALARY2"})
                length += persons.field(QLatin1String(name)).asString().size();
            return length;
        },
        g_walk);
}

BENCHMARK(BM_MoveOntoNewTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            fillSalaryTable(data.ZConnect);
            openEveryone();
            g_persons = data.SalTbl.recordCount();
        },
        [] {
            if (g_move < std::numeric_limits<double>::max() && g_walk < std::numeric_limits<double>::max())
                std::printf("moving %d persons onto a new table (%d listed): %.3f s, walking the same rows: %.3f s, "
                            "ratio move/walk: %.2f\n",
                            g_persons, g_problems, g_move, g_walk, g_move / g_walk);
        });
}
