#pragma once

// What the report benchmarks share: an officer who answers every question
// with its first option, and a main that runs the benchmarks on the bench
// office's data module (pay calculation on) with pages recorded for an A4
// printer of 600 dpi.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportScope.h"

#include "BenchSupport.h"
#include "OfficeBench.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace reportbench {

// Confirms, takes the first option of every chooser, keeps every proposed
// text and has no download site.
class FirstOptions : public ReportPrompts
{
public:
    void showError(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    bool selectOption(const QString &, const QString &, const QString &, int &index) override
    {
        index = 0;
        return true;
    }
    QString textPrompt(const QString &, const QString &, const QString &value) override { return value; }
    bool dayPrompt(const QString &, int, std::uint16_t &, std::uint16_t &, std::uint16_t &) override { return true; }
    bool runDialog(const QString &, const ReportDialog &, QStringList &) override { return true; }
    void editSigner() override {}
    bool download(const QString &, const QString &) override { return false; }
};

// Prints code through a dispatcher of codes with officer on data, once per
// iteration; the fastest run's seconds go to best.
inline void timeReport(benchmark::State &state, ReportCodes &codes, ReportPrompts &officer, TDatFrm &data, int code,
                       double &best)
{
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = &data;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dispatcher.PrintReport(code, PrintWindowChoice{});
        best = std::min(best, benchsupport::secondsSince(t0));
    }
}

// The peer of a report: the person list reopened on the print window's whole
// scope as the dispatcher does and walked, read called on every row for the
// fields the report reads; the fastest run's seconds go to best.
inline void timeWalk(benchmark::State &state, TDatFrm &data, const std::function<std::int64_t(TDatFrm &)> &read,
                     double &best)
{
    db::Dataset &persons = data.SalTbl;
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ApplyReportFilter(persons, ReportScope{});
        for (persons.first(); !persons.eof(); persons.next())
            length += read(data);
        best = std::min(best, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    state.counters["rows"] = persons.recordCount();
}

// The registered benchmarks on the bench office: data is its data module and
// pages the page count of the last preview while they run; report prints the
// figures afterwards.  1 when the office cannot be made.
inline int runOnBenchOffice(int argc, char **argv, TDatFrm *&data, int &pages, const std::function<void()> &report)
{
    return officebench::run(
        argc, argv,
        [&data, &pages](TDatFrm &module) {
            data = &module;
            printServices().makeDevice = [] {
                return std::make_shared<FakePrinterDevice>(
                    FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
            };
            printServices().showPreview = [&pages](TPrintControl &control) { pages = control.PageCount(); };
        },
        [&data, &report] {
            printServices() = PrintServices{};
            data = nullptr;
            report();
        });
}

// In a side's process: the report of that code printed through a dispatcher
// of codes with officer onto recorded A4 pages, as the print window's command
// runs it, list query included; the page count, or -1 when nothing was shown.
// The pages and pages per second go to the parent as a note.
inline std::int64_t printToPages(TDatFrm &data, ReportCodes &codes, ReportPrompts &officer, int code)
{
    int pages = 0;
    printServices().makeDevice = [] {
        return std::make_shared<FakePrinterDevice>(FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
    };
    printServices().showPreview = [&pages](TPrintControl &control) { pages = control.PageCount(); };
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = &data;
    const auto t0 = std::chrono::steady_clock::now();
    dispatcher.PrintReport(code, PrintWindowChoice{});
    const double seconds = benchsupport::secondsSince(t0);
    printServices() = PrintServices{};
    if (pages > 0)
        benchsupport::sideNote(std::to_string(pages) + " pages, " + std::to_string(static_cast<int>(pages / seconds))
                               + " pages per second");
    return pages > 0 ? pages : -1;
}

// In a side's process: the peer of a report, the person list reopened on the
// print window's whole scope as the dispatcher does and walked, read called on
// every row; a sum of what was read.
inline std::int64_t walkScope(TDatFrm &data, const std::function<std::int64_t(TDatFrm &)> &read)
{
    db::Dataset &persons = data.SalTbl;
    ApplyReportFilter(persons, ReportScope{});
    std::int64_t length = 0;
    for (persons.first(); !persons.eof(); persons.next())
        length += read(data);
    return length;
}

} // namespace reportbench
