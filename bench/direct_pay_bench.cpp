// The direct-pay files over the 20,000-person bench office: DATA.TXT and
// LOAN.TXT (twelve LOAN items, two of them channels of three columns), each
// against walking the same rows of TB_SALARY with their calculated pay fields
// in the same order, in the same run.  Each export reorders the person list,
// builds its file, writes it and puts the list back, as the window runs it.
//
// Run: build/bench/direct_pay_bench   (prints the times and the ratios file / walk)

#include "banking/DataTxt.h"
#include "banking/DirectPayEdits.h"
#include "banking/DirectPayPrompts.h"
#include "banking/LoanTxt.h"
#include "banking/PersonOrder.h"
#include "foundation/DatUnt.h"

#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

// An officer who says yes to everything and saves where told.
class Yes : public DirectPayPrompts
{
public:
    QString path;
    void showError(const QString &text) override { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
    void showInfo(const QString &) override {}
    bool confirm(const QString &) override { return true; }
    bool inputText(const QString &, const QString &, QString &) override { return false; }
    QString saveFileName(const SaveRequest &) override { return path; }
    bool selectOption(const QString &, const QString &, const QString &, int &index) override
    {
        index = 0;
        return true;
    }
    void checkThaiLocale() override {}
    class None : public Progress
    {
    public:
        void step() override {}
    };
    std::unique_ptr<Progress> progress(const QString &, int) override { return std::make_unique<None>(); }
};

TDatFrm *g_data = nullptr;
QString g_folder;
QList<LoanItem> g_items;
double g_dataTxt = std::numeric_limits<double>::max();
double g_loanTxt = std::numeric_limits<double>::max();
double g_walkUnit = std::numeric_limits<double>::max();
double g_walkName = std::numeric_limits<double>::max();
int g_rows = 0;

// Ten columns and two channels of three columns each, set once on the
// office's data module; the files go beside its database.
void setUpItems()
{
    if (!g_items.isEmpty())
        return;
    TDatFrm &data = *g_data;
    g_folder = data.AppDir();
    const int channels[2][3] = {{20, 21, 22}, {23, 24, 25}};
    for (const auto &members : channels) {
        const int k = AddChannel(data, QStringLiteral("ช่องรวม"));
        for (int column : members)
            AddChannelMember(data, k, ColumnLine(column));
        g_items.append({34 + k, QStringLiteral("%1").arg(90000 + k)});
    }
    for (int column = 6; column <= 15; ++column)
        g_items.append({column, QStringLiteral("%1").arg(10000 + column)});
    SaveLoanItems(data, g_items);
}

void walk(benchmark::State &state, int mode, double &best)
{
    setUpItems();
    const ReportFilter statement = SortedScopeStatement(ReportScope(), mode);
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        length += benchoffice::walkPersons(g_data->SalTbl, statement.sql, statement.params);
        best = std::min(best, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    g_rows = g_data->SalTbl.recordCount();
    state.counters["rows"] = g_rows;
}

void BM_WalkByUnit(benchmark::State &state)
{
    walk(state, 2, g_walkUnit);
}

void BM_WalkByName(benchmark::State &state)
{
    walk(state, 0, g_walkName);
}

void BM_DataTxt(benchmark::State &state)
{
    setUpItems();
    Yes officer;
    officer.path = QDir(g_folder).filePath(QStringLiteral("DATA.TXT"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        MakeDataTxt(*g_data, ReportScope(), QStringLiteral("2568"), 12, officer);
        g_dataTxt = std::min(g_dataTxt, benchsupport::secondsSince(t0));
    }
}

void BM_LoanTxt(benchmark::State &state)
{
    setUpItems();
    Yes officer;
    officer.path = QDir(g_folder).filePath(QStringLiteral("LOAN.TXT"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        MakeLoanTxt(*g_data, ReportScope(), QStringLiteral("ข้าราชการ"), g_items, officer);
        g_loanTxt = std::min(g_loanTxt, benchsupport::secondsSince(t0));
    }
}

BENCHMARK(BM_WalkByUnit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DataTxt)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkByName)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_LoanTxt)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    int pages = 0;
    return reportbench::runOnBenchOffice(argc, argv, g_data, pages, [] {
        const double none = std::numeric_limits<double>::max();
        if (g_dataTxt < none && g_walkUnit < none)
            std::printf("DATA.TXT of %d persons: %.3f s, walking them by unit %.3f s, ratio file/walk: %.2f\n", g_rows,
                        g_dataTxt, g_walkUnit, g_dataTxt / g_walkUnit);
        if (g_loanTxt < none && g_walkName < none)
            std::printf("LOAN.TXT (%lld items) of %d persons: %.3f s, walking them by name %.3f s, ratio file/walk: "
                        "%.2f\n",
                        static_cast<long long>(g_items.size()), g_rows, g_loanTxt, g_walkName, g_loanTxt / g_walkName);
    });
}
