// The allocation of the creditors' debt lines over the 20,000 persons of the
// bench office, three lines each, against walking the same persons with their
// calculated fields in the same run.  The lines ask more than some persons
// keep, so whole, partial and empty deductions are all written.
//
// Each side runs as a process of its own on the office with its lines as they
// were read (no PAY or BALANCE yet), copied back before every round: an
// allocation run over the last run's lines would find other values to write and
// the last run's record versions to collect, each round slower than the one
// before.  Both are timed after the data module is open, the walk from opening
// the person list, the allocation from its start to its commit; each side also
// reports its processor time, the rest being the wait for the disk (the
// database writes every page synchronously).
//
// Run: build/bench/debt_allocation_bench   (prints the medians and the ratio of the allocation to the walk)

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

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int PayMonth = 5;
constexpr int Rounds = 3;

QString g_database, g_original;
std::vector<benchsupport::Side> g_sides;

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

// ---------------------------------------------------------------- the sides

// Arguments: "walk" or "allocate", the office folder.
int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    db::prepareEngine();
    std::int64_t checksum = 0;
    {
        ResetSettingsToDefaults();
        TDatFrm data(args[1]);
        InstallPayCalculation(data);
        const benchsupport::SideClock clock;
        if (args[0] == QLatin1String("walk")) {
            checksum = benchoffice::walkPersons(data.SalTbl, QStringLiteral("select * from TB_SALARY order by ID"), {});
        } else if (args[0] == QLatin1String("allocate")) {
            AllocateDebts(data.ZConnect, PaySettings::FromGlobals(PayMonth));
            checksum = std::get<std::int64_t>(
                data.ZConnect.scalar(QStringLiteral("select count(*) from TB_SAVING where PAY is not null")));
        } else {
            return 2;
        }
        clock.report(checksum);
    }
    db::shutdown();
    return 0;
}

void BM_AllocationAgainstWalk(benchmark::State &state)
{
    for (auto _ : state) {
        if (!benchsupport::restoreDatabase(state, g_original, g_database) || !benchsupport::runRound(state, g_sides))
            return;
        state.SetIterationTime(g_sides[1].results.back().seconds);
    }
}

BENCHMARK(BM_AllocationAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office(20000);
    if (!office.ready())
        return 1;
    g_database = office.database();
    g_original = QDir(office.folder()).filePath(QStringLiteral("KORVANE.read"));
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        prepareLines(data.ZConnect);
    }
    if (!QFile::copy(g_database, g_original)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return 1;
    }
    g_sides = {{"walk", {QStringLiteral("walk"), office.folder()}, {}},
               {"allocation", {QStringLiteral("allocate"), office.folder()}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &walk = g_sides[0];
    const benchsupport::Side &allocation = g_sides[1];
    if (allocation.results.size() == static_cast<std::size_t>(Rounds)) {
        const double a = allocation.medianSeconds(), cpu = allocation.medianCpuSeconds(), w = walk.medianSeconds();
        std::printf("medians of %d rounds, each side a process of its own on the lines as read:\n", Rounds);
        std::printf("walking the %d persons of the office: %.3f s (processor %.3f s)\n", office.persons(), w,
                    walk.medianCpuSeconds());
        std::printf("debt allocation of %d lines: %.3f s, processor %.3f s, waiting %.3f s\n", 3 * office.persons(), a,
                    cpu, std::max(0.0, a - cpu));
        std::printf("debt allocation: ratio to the walk: %.2f (target at most 4); processor time alone: %.2f\n",
                    a / w, cpu / w);
    }
    db::shutdown();
    return 0;
}
