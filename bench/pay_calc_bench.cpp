// The calculated fields of 20,000 persons: the person dataset SalTbl of the data
// module with the pay calculation plugged in, opened and walked with every field
// read once (the stored columns and the calculated fields), against the same open
// and walk without the pay calculation. Each side runs as a process of its own on a
// started data module, five rounds; the medians are compared.
//
// Run: build/bench/pay_calc_bench   (prints both times and the ratio with / without)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int PERSONS = benchsupport::sized(20000);
const int Rounds = benchsupport::roundsOf(5);

std::vector<benchsupport::Side> g_sides;

int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const bool calculated = args[0] == QLatin1String("calc");
    db::prepareEngine();
    ResetSettingsToDefaults();
    {
        TDatFrm module(args[1]);
        // Plugging the calculation in opens SalTbl once more; the other side does
        // the same, so that both start the clock after as many opens.
        if (calculated) {
            InstallPayCalculation(module);
        } else {
            module.SalTbl.close();
            module.SalTbl.open();
        }
        // SalTbl opened again and every field of every person read, as a register does.
        const benchsupport::SideClock clock;
        module.SalTbl.close();
        module.SalTbl.open();
        const std::int64_t checksum = benchsupport::readEveryField(module.SalTbl);
        clock.report(checksum);
        if (module.SalTbl.recordCount() != PERSONS) {
            std::fprintf(stderr, "%d persons\n", module.SalTbl.recordCount());
            return 1;
        }
    }
    db::shutdown();
    return 0;
}

void BM_PayCalcRounds(benchmark::State &state)
{
    for (auto _ : state) {
        if (!benchsupport::runRound(state, g_sides))
            return;
        state.SetIterationTime(g_sides.back().results.back().seconds);
    }
    state.counters["persons"] = PERSONS;
}

BENCHMARK(BM_PayCalcRounds)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    const benchoffice::BenchOffice office(PERSONS);
    if (!office.ready())
        return 1;
    g_sides = {{"walk", {QStringLiteral("walk"), office.folder()}, {}},
               {"calc", {QStringLiteral("calc"), office.folder()}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &walk = g_sides[0];
    const benchsupport::Side &calc = g_sides[1];
    if (calc.results.size() == static_cast<std::size_t>(Rounds)) {
        std::printf("medians of %d rounds, each side a process of its own:\n", Rounds);
        std::printf("SalTbl open + walk without the pay calculation: %.3f s\n", walk.medianSeconds());
        std::printf("SalTbl open + walk with the calculated fields: %.3f s\n", calc.medianSeconds());
        std::printf("ratio with / without, the median of the rounds: %.2f (time), %.2f (processor time)\n",
                    benchsupport::medianRatio(calc, walk, &benchsupport::SideResult::seconds),
                    benchsupport::medianRatio(calc, walk, &benchsupport::SideResult::cpuSeconds));
        std::printf("fastest rounds: without %.3f s, with %.3f s, ratio %.2f\n", walk.fastestSeconds(),
                    calc.fastestSeconds(), calc.fastestSeconds() / walk.fastestSeconds());
    }
    db::shutdown();
    return 0;
}
