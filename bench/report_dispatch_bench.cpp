// A report through the dispatcher on the 20,000 persons of the bench office:
// the print window's filter reopens the person list (with the pay calculation
// on it) and a routine writes one line per payable person onto recorded A4
// pages, against walking the same rows of the same statement and reading the
// same fields without drawing, in the same run.
//
// Run: build/bench/report_dispatch_bench   (prints both times and the ratio report / walk)

#include "foundation/DatUnt.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportPrompts.h"

#include "OfficeBench.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

TDatFrm *g_data = nullptr;
double g_report = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_pages = 0;
int g_lines = 0;

// An officer who confirms and asks nothing else.
class Confirming : public ReportPrompts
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

// The line of the current person, as the routine writes it.
QString lineOf(db::Dataset &persons)
{
    return persons.field(QStringLiteral("SCODE")).asString() + QStringLiteral("  ")
        + persons.field(QStringLiteral("SUR")).asString() + persons.field(QStringLiteral("NAME")).asString();
}

void onePerLine(ReportRun &run)
{
    TPrintControl &page = run.printer;
    db::Dataset &persons = run.data.SalTbl;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!run.data.IsPayable())
            continue;
        if (!HasRoomForLine(page))
            page.NewPage();
        page.WriteLeft(lineOf(persons));
        page.NewLine();
        ++g_lines;
    }
}

void BM_ReportToPages(benchmark::State &state)
{
    ReportCodes codes;
    codes.provide(8, onePerLine);
    Confirming officer;
    ReportDispatcher dispatcher(codes, officer);
    dispatcher.Data = g_data;
    for (auto _ : state) {
        g_lines = 0;
        const auto t0 = std::chrono::steady_clock::now();
        dispatcher.PrintReport(8, PrintWindowChoice{});
        g_report = std::min(g_report, benchsupport::secondsSince(t0));
    }
    state.counters["lines"] = g_lines;
    state.counters["pages"] = g_pages;
}

void BM_WalkSameRows(benchmark::State &state)
{
    const ReportFilter filter = ReportFilterStatement(ReportScope{});
    officebench::walkPersons(
        state, g_data->SalTbl, filter.sql, filter.params,
        [](db::Dataset &persons) { return g_data->IsPayable() ? lineOf(persons).size() : 0; }, g_walk);
}

BENCHMARK(BM_ReportToPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            printServices().makeDevice = [] {
                return std::make_shared<FakePrinterDevice>(
                    FakePrinterDevice::fromInches(600, 8.27, 11.69, 0.17, 0.17, 0.17, 0.17));
            };
            printServices().showPreview = [](TPrintControl &control) { g_pages = control.PageCount(); };
        },
        [] {
            printServices() = PrintServices{};
            if (g_report < std::numeric_limits<double>::max() && g_walk < std::numeric_limits<double>::max())
                std::printf("report of %d lines on %d pages: %.3f s, walking the same rows: %.3f s, "
                            "ratio report/walk: %.2f\n",
                            g_lines, g_pages, g_report, g_walk, g_report / g_walk);
        });
}
