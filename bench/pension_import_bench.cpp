// The pension-system import on the 20,000-person bench office: a workbook of
// 20,000 person blocks of three rows (person, incomes, deductions) read into
// one expense column, and the amount check up to the filled TB_CHECKTB, each
// against walking the same TB_SALARY rows in the same run.
//
// Run: build/bench/pension_import_bench   (prints the times and the ratios job / walk; target: at most 3)

#include "dataexchange/PensionImport.h"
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

constexpr int FirstRow = 14;
constexpr int AmountColumn = 18; // R

TDatFrm *g_data = nullptr;
std::unique_ptr<TExcel> g_book;
PensionSheet g_sheet;
double g_import = std::numeric_limits<double>::max();
double g_importZeroing = std::numeric_limits<double>::max();
double g_check = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_persons = 0;

// One block per person of the office: order number in B and ID in D, then
// the income row and the deduction row marked 1 and 2 in D.
void buildWorkbook(TDatFrm &data)
{
    g_book = std::make_unique<TExcel>();
    g_book->Connect(false);
    g_book->NewWorkbook();
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    int row = FirstRow;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        ++g_persons;
        g_book->SetCellText(2, row, QString::number(g_persons));
        g_book->SetCellText(4, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        g_book->SetCellText(4, row + 1, QStringLiteral("1"));
        g_book->SetCellText(AmountColumn, row + 1, QString::number(15000 + g_persons % 100));
        g_book->SetCellText(4, row + 2, QStringLiteral("2"));
        g_book->SetCellText(AmountColumn, row + 2, QString::number(100 + g_persons % 50) + QStringLiteral(".25"));
        row += 3;
    }
    g_sheet = PensionSheet{FirstRow, row - 1, 1, AmountColumn, 2, 4};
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

// zeroFirst: the window's "ยกเลิกข้อมูลก่อนการนำเข้าด้วย", which rewrites every row once more.
void import(benchmark::State &state, bool zeroFirst, double &best)
{
    int listed = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        listed = static_cast<int>(
            ImportPensionAmounts(g_data->ZConnect, *g_book, g_sheet, QStringLiteral("PAY12"), zeroFirst).size());
        best = std::min(best, benchsupport::secondsSince(t0));
    }
    state.counters["listed"] = listed - 2;
}

void BM_Import(benchmark::State &state)
{
    import(state, false, g_import);
}

void BM_ImportZeroingFirst(benchmark::State &state)
{
    import(state, true, g_importZeroing);
}

void BM_Check(benchmark::State &state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FillPensionCheck(g_data->ZConnect, *g_book, g_sheet, PensionCheckTarget{QStringLiteral("PAY12"), {}});
        g_check = std::min(g_check, benchsupport::secondsSince(t0));
    }
    state.counters["rows"] = static_cast<double>(
        std::get<std::int64_t>(g_data->ZConnect.scalar(QStringLiteral("select count(*) from TB_CHECKTB"))));
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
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
            std::printf("pension import of %d blocks: %.3f s, ratio import/walk: %.2f\n", g_persons, g_import,
                        g_import / g_walk);
            if (g_importZeroing < none)
                std::printf("the same zeroing the column first: %.3f s, ratio import/walk: %.2f\n", g_importZeroing,
                            g_importZeroing / g_walk);
            std::printf("pension check of %d blocks: %.3f s, ratio check/walk: %.2f\n", g_persons, g_check,
                        g_check / g_walk);
        });
}
