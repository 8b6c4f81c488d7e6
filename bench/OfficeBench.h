#pragma once

// The run the benchmarks on the bench office share: a GUI application without
// a screen, the office of BenchOffice.h built, its data module with the pay
// calculation on the person list, the registered benchmarks, the figure line.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

namespace officebench {

// ready runs once the data module is open, before the benchmarks; report
// after them, once the data module is closed.
inline int run(int argc, char **argv, const std::function<void(TDatFrm &)> &ready, const std::function<void()> &report)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text measuring needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        ready(data);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    report();
    db::shutdown();
    return 0;
}

// The baseline the office benchmarks print their figure against: the person
// list opened with sql and params and walked row by row, rowText reading of
// each row what the measured job reads.  The fastest round goes to best.
inline void walkPersons(benchmark::State &state, db::Dataset &persons, const QString &sql, const db::Params &params,
                        const std::function<qsizetype(db::Dataset &)> &rowText, double &best)
{
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        persons.close();
        persons.setSql(sql);
        persons.setParams(params);
        persons.open();
        for (persons.first(); !persons.eof(); persons.next())
            length += rowText(persons);
        best = std::min(best, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    state.counters["rows"] = persons.recordCount();
}

} // namespace officebench
