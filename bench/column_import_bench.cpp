// The column import on the 20,000-person bench office: a sheet of 20,000 rows
// with five paired amount columns imported with zeroing, and the citizen-ID
// check of the same sheet, each against walking the same TB_SALARY rows in the
// same run.
//
// Run: build/bench/column_import_bench   (prints the times and the ratios; targets: import at most 3, check at most 1)

#include "dataexchange/ColumnImportRun.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "OfficeBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

TDatFrm *g_data = nullptr;
std::unique_ptr<TExcel> g_book;
ColumnImportSource g_source;
std::vector<ImportPair> g_pairs;
double g_import = std::numeric_limits<double>::max();
double g_importOnly = std::numeric_limits<double>::max();
double g_check = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_persons = 0;

// A row per person of the office: the ID in A and five amounts in B to F.
void buildWorkbook(TDatFrm &data)
{
    g_book = std::make_unique<TExcel>();
    g_book->Connect(false);
    g_book->NewWorkbook();
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    int row = 1;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        ++g_persons;
        g_book->SetCellText(1, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        for (int c = 2; c <= 6; ++c)
            g_book->SetCellText(c, row, QString::number(100 + (g_persons + c) % 900) + QStringLiteral(".50"));
        ++row;
    }
    TExcel *book = g_book.get();
    g_source = {[book](int c, int r) { return book->CellText(c, r).trimmed(); }, 1, row - 1, 1};
    for (const auto &[code, column] : {std::pair{"P6", 2}, std::pair{"P7", 3}, std::pair{"P8", 4},
                                       std::pair{"P12", 5}, std::pair{"R2", 6}})
        g_pairs.push_back({QLatin1String(code), QString(), column});
}

void BM_WalkSameRows(benchmark::State &state)
{
    db::Dataset persons(&g_data->ZConnect);
    persons.setReadOnly(true);
    officebench::walkPersons(state, persons, QStringLiteral("select * from TB_SALARY"), {},
                             [](db::Dataset &p) {
                                 return p.field(QStringLiteral("PID")).asString().size()
                                     + static_cast<qsizetype>(p.field(QStringLiteral("PAY12")).asCurrency().isZero());
                             },
                             g_walk);
}

void import(benchmark::State &state, bool zeroFirst, double &best)
{
    int written = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        written = RunColumnImport(g_data->ZConnect, g_pairs, g_source, ColumnImportOptions{zeroFirst, false, true, {}})
                      .written;
        best = std::min(best, benchsupport::secondsSince(t0));
    }
    state.counters["written"] = written;
}

void BM_ImportZeroingFirst(benchmark::State &state)
{
    import(state, true, g_import);
}

// Without zeroing: what the zeroing statement adds shows beside it.
void BM_ImportOnly(benchmark::State &state)
{
    import(state, false, g_importOnly);
}

void BM_Check(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        lines = static_cast<int>(CheckSheetIds(g_data->ZConnect, g_source).size());
        g_check = std::min(g_check, benchsupport::secondsSince(t0));
    }
    state.counters["lines"] = lines;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportZeroingFirst)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            buildWorkbook(data);
        },
        [] {
            g_book.reset();
            const double none = std::numeric_limits<double>::max();
            if (g_import == none || g_check == none || g_walk == none)
                return;
            std::printf("walking %d persons: %.3f s\n", g_persons, g_walk);
            std::printf("column import of %d rows, five columns, zeroing first: %.3f s, ratio import/walk: %.2f\n",
                        g_persons, g_import, g_import / g_walk);
            if (g_importOnly < none)
                std::printf("the same without zeroing: %.3f s, ratio import/walk: %.2f\n", g_importOnly,
                            g_importOnly / g_walk);
            std::printf("citizen-ID check of %d rows: %.3f s, ratio check/walk: %.2f\n", g_persons, g_check,
                        g_check / g_walk);
        });
}
