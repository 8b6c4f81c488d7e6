// The workbook lists on the 20,000-person bench office: 20,000 new persons from a sheet into an empty unit
// with the renumbering, and a back-pay sheet of 20,000 rows (one per person) with both cuts, once with every
// period crossing 1 October and 1 April (three entries a row) and once with periods inside one half-year
// (one entry a row), each against walking the same TB_SALARY rows in the same run.
//
// Run: build/bench/staff_import_bench   (prints the times and the ratios job / walk; target: at most 4)

#include "dataexchange/BackPayImport.h"
#include "dataexchange/StaffImport.h"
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
std::unique_ptr<TExcel> g_staff;
std::unique_ptr<TExcel> g_backPay;
double g_addStaff = std::numeric_limits<double>::max();
// [0]: every period crossing both cuts, three entries a row; [1]: one entry a row.
double g_backPayRun[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
double g_walk = std::numeric_limits<double>::max();
int g_persons = 0;
int g_entries[2] = {0, 0};

// The new persons go where nobody is yet.
const StaffPlace NewPlace{QStringLiteral("98"), QStringLiteral("01"), QStringLiteral("01"),
                          QStringLiteral("2..พนักงานราชการ")};

std::unique_ptr<TExcel> newBook()
{
    auto book = std::make_unique<TExcel>();
    book->Connect(false);
    book->NewWorkbook();
    return book;
}

void buildWorkbooks(TDatFrm &data)
{
    g_staff = newBook();
    g_backPay = newBook();
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        const int row = ++g_persons + 1;
        g_staff->SetCellText(1, row, QStringLiteral("9-%1-00").arg(g_persons, 9, 10, QLatin1Char('0')));
        g_staff->SetCellText(2, row, QStringLiteral("นาย"));
        g_staff->SetCellText(3, row, QStringLiteral("ทดสอบ%1").arg(g_persons));
        g_staff->SetCellText(4, row, QStringLiteral("นามสกุลยาวพอสมควร"));
        g_backPay->SetCellText(1, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        g_backPay->SetCellText(2, row, QStringLiteral("ชำนาญการ"));
        g_backPay->SetCellText(3, row, QString::number(20000 + g_persons % 500));
        g_backPay->SetCellText(4, row, QStringLiteral("ชำนาญการ"));
        g_backPay->SetCellText(5, row, QString::number(21000 + g_persons % 500) + QStringLiteral(".50"));
        g_backPay->SetCellText(6, row, QStringLiteral("01/08/2566"));
        g_backPay->SetCellText(7, row, QStringLiteral("31/05/2567"));
        g_backPay->SetCellText(8, row, QStringLiteral("01/10/2566"));
        g_backPay->SetCellText(9, row, QStringLiteral("31/03/2567"));
    }
}

void BM_WalkSameRows(benchmark::State &state)
{
    db::Dataset persons(&g_data->ZConnect);
    persons.setReadOnly(true);
    officebench::walkPersons(
        state, persons, QStringLiteral("select * from TB_SALARY"), {},
        [](db::Dataset &p) {
            return p.field(QStringLiteral("PID")).asString().size() + p.field(QStringLiteral("NAME")).asString().size();
        },
        g_walk);
}

void BM_AddStaff(benchmark::State &state)
{
    const StaffSheet layout{2, g_persons + 1, 1, 2, 3, 4};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        AddStaffFromSheet(*g_data, *g_staff, layout, NewPlace, true);
        g_addStaff = std::min(g_addStaff, benchsupport::secondsSince(t0));
        state.PauseTiming();
        g_data->ZConnect.execute(QStringLiteral("delete from TB_SALARY where DCODE = '98'"));
        state.ResumeTiming();
    }
}

void BM_BackPay(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const BackPaySheet layout = kind == 0 ? BackPaySheet{2, g_persons + 1, 1, 2, 3, 4, 5, 6, 7}
                                          : BackPaySheet{2, g_persons + 1, 1, 2, 3, 4, 5, 8, 9};
    BackPayChoices choices;
    choices.orderNumber = QStringLiteral("ที่ 1/2567");
    choices.orderDate = CurrentDate();
    choices.cutAtApril = true;
    choices.cutAtOctober = true;
    choices.withFund = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BuildBackPayEntries(*g_data, *g_backPay, layout, choices);
        g_backPayRun[kind] = std::min(g_backPayRun[kind], benchsupport::secondsSince(t0));
        state.PauseTiming();
        g_entries[kind] = static_cast<int>(
            std::get<std::int64_t>(g_data->ZConnect.scalar(QStringLiteral("select count(*) from TB_BACKPAY"))));
        g_data->ZConnect.execute(QStringLiteral("delete from TB_BACKPAY"));
        state.ResumeTiming();
    }
    state.counters["entries"] = g_entries[kind];
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_AddStaff)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_BackPay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            buildWorkbooks(data);
        },
        [] {
            g_staff.reset();
            g_backPay.reset();
            const double none = std::numeric_limits<double>::max();
            if (g_addStaff == none || g_backPayRun[0] == none || g_backPayRun[1] == none || g_walk == none)
                return;
            std::printf("walking %d persons: %.3f s\n", g_persons, g_walk);
            std::printf("new staff from %d rows with the renumbering: %.3f s, ratio new staff/walk: %.2f\n",
                        g_persons, g_addStaff, g_addStaff / g_walk);
            for (int kind : {0, 1})
                std::printf("back-pay list of %d rows, %d entries: %.3f s, ratio back pay/walk: %.2f\n", g_persons,
                            g_entries[kind], g_backPayRun[kind], g_backPayRun[kind] / g_walk);
        });
}
