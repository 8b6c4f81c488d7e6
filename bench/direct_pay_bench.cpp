// The direct-pay files over the 20,000-person bench office: DATA.TXT and
// LOAN.TXT (twelve LOAN items, two of them channels of three columns), DEBT.txt
// (three ticked items), the reward text file, the control register workbook,
// the SLJ.6 workbook and the printed reports 207 (form SLJ.6) and 213 (the
// combined channels) to recorded pages, each against walking the same rows of
// TB_SALARY with their calculated pay fields in the same order, in the same
// run.  Each export opens its own query in its order, builds its file and
// writes it, as the window runs it; each report runs through the dispatcher.
// The workbook and report 207 take ten LOAN items: the two channels and
// columns 6 to 13.
//
// Run: build/bench/direct_pay_bench   (prints the times and the ratios file / walk)

#include "banking/ControlRegister.h"
#include "banking/DataTxt.h"
#include "banking/DebtFile.h"
#include "banking/DirectPayEdits.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayReports.h"
#include "banking/LoanTxt.h"
#include "registers/PersonOrder.h"
#include "banking/RewardFile.h"
#include "banking/Slj6Workbook.h"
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
    bool askMonth(const QString &, std::uint16_t &, std::uint16_t &) override { return true; }
    void checkThaiLocale() override {}
    class None : public Progress
    {
    public:
        void step() override {}
    };
    std::unique_ptr<Progress> progress(const QString &, int) override { return std::make_unique<None>(); }
};

constexpr double None = std::numeric_limits<double>::max();

TDatFrm *g_data = nullptr;
QString g_folder;
QList<LoanItem> g_items;
double g_dataTxt = None;
double g_loanTxt = None;
double g_debtTxt = None;
double g_reward = None;
double g_register = None;
double g_slj6 = None;
double g_form207 = None;
double g_detail213 = None;
double g_walkUnit = None;
double g_walkName = None;
double g_walkScope = None;
int g_rows = 0;
int g_pages = 0;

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
    // Every person owes on all three DEBT items.
    data.ZConnect.execute(QStringLiteral("update TB_SALARY set PAY8 = 250"));
}

void walk(benchmark::State &state, const ReportFilter &statement, double &best)
{
    setUpItems();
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
    walk(state, SortedScopeStatement(ReportScope(), 2), g_walkUnit);
}

void BM_WalkByName(benchmark::State &state)
{
    walk(state, SortedScopeStatement(ReportScope(), 0), g_walkName);
}

// The print window's order: unit, sub-unit, plan, list number.
void BM_WalkInScopeOrder(benchmark::State &state)
{
    walk(state, ReportFilterStatement(ReportScope()), g_walkScope);
}

// One export as the window runs it, the best of the repetitions.
template <typename Export>
void timeExport(benchmark::State &state, const char *file, double &best, Export run)
{
    setUpItems();
    Yes officer;
    officer.path = QDir(g_folder).filePath(QLatin1String(file));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run(officer);
        best = std::min(best, benchsupport::secondsSince(t0));
    }
}

void BM_DataTxt(benchmark::State &state)
{
    timeExport(state, "DATA.TXT", g_dataTxt, [](Yes &officer) {
        MakeDataTxt(*g_data, ReportScope(), QStringLiteral("2568"), 12, officer);
    });
}

void BM_LoanTxt(benchmark::State &state)
{
    timeExport(state, "LOAN.TXT", g_loanTxt, [](Yes &officer) {
        MakeLoanTxt(*g_data, ReportScope(), QStringLiteral("ข้าราชการ"), g_items, officer);
    });
}

void BM_DebtTxt(benchmark::State &state)
{
    QList<DebtGridRow> grid;
    for (int column : {6, 7, 8})
        grid.append({{QString::number(column) + QStringLiteral("..หนี้"), QStringLiteral("0000%1").arg(column),
                      QStringLiteral("CR%1").arg(column), QStringLiteral("เจ้าหนี้รายที่ %1").arg(column)},
                     true});
    timeExport(state, "DEBT.txt", g_debtTxt, [&grid](Yes &officer) {
        MakeDebtFile(*g_data, ReportScope(), QStringLiteral("ข้าราชการ"), grid, false, officer);
    });
}

void BM_RewardText(benchmark::State &state)
{
    RewardRequest request;
    request.year = QStringLiteral("2568");
    request.month = 5;
    request.departmentUnit = QStringLiteral("สพฐ.");
    request.divisionUnit = QStringLiteral("สพป.ทดสอบ");
    request.row = BonusRow{QStringLiteral("เงินรางวัล"), QStringLiteral("3..ค่าตอบแทน"), QStringLiteral("30010")};
    timeExport(state, "B052568.txt", g_reward,
               [&request](Yes &officer) { MakeRewardFile(*g_data, ReportScope(), request, officer); });
}

void BM_ControlRegister(benchmark::State &state)
{
    QStringList choices(AllowanceKinds, NoIncomeColumnLine());
    const QStringList lines = IncomeChoiceLines();
    choices[0] = lines.at(1); // REC2
    choices[6] = lines.at(2); // REC3
    timeExport(state, "control.xls", g_register, [&choices](Yes &officer) {
        MakeControlRegister(*g_data, ReportScope(), choices, CurrentDate(), officer);
    });
}

// What the LOAN page shows for the workbook and report 207: ten items.
DirectPayChoices slj6Choices()
{
    DirectPayChoices choices;
    for (qsizetype i = 0; i < g_items.size() && choices.items.size() < Slj6MaxItems; ++i)
        choices.items.append({g_items.at(i).number, QStringLiteral("หนี้ %1 ").arg(i + 1), g_items.at(i).code});
    choices.month = 12;
    choices.monthText = QStringLiteral("ธันวาคม");
    choices.year = QStringLiteral("2568");
    choices.department = QStringLiteral("สพฐ.");
    choices.ministry = QStringLiteral("ศึกษาธิการ");
    choices.payingUnit = QStringLiteral("12345#สพป.ทดสอบ");
    choices.province = QStringLiteral("10#กรุงเทพมหานคร");
    return choices;
}

void BM_Slj6Workbook(benchmark::State &state)
{
    setUpItems();
    const DirectPayChoices choices = slj6Choices();
    timeExport(state, "slj6.xls", g_slj6, [&choices](Yes &officer) {
        MakeSlj6Workbook(*g_data, choices, CurrentDate(), officer, {});
    });
}

// A direct-pay report through the dispatcher, the person list in the print
// window's order as the direct-pay window leaves it.
void timeDirectPayReport(benchmark::State &state, int code, double &best)
{
    setUpItems();
    const DirectPayChoices choices = slj6Choices();
    reportbench::FirstOptions officer;
    ReportCodes codes;
    RegisterDirectPayReports(
        codes, officer, [&choices] { return choices; }, [] { return CurrentDate(); });
    ApplyReportFilter(g_data->SalTbl, ReportScope{});
    reportbench::timeReport(state, codes, officer, *g_data, code, best);
    state.counters["pages"] = g_pages;
}

void BM_FormSlj6Report(benchmark::State &state)
{
    timeDirectPayReport(state, 207, g_form207);
}

// Every person owes on one column of each channel, so that every person is printed in both.
void BM_CombinedDetailReport(benchmark::State &state)
{
    setUpItems();
    g_data->ZConnect.execute(QStringLiteral("update TB_SALARY set PAY21 = 120, PAY24 = 35"));
    timeDirectPayReport(state, 213, g_detail213);
}

BENCHMARK(BM_WalkByUnit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DataTxt)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkByName)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_LoanTxt)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DebtTxt)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkInScopeOrder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_RewardText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ControlRegister)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Slj6Workbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_FormSlj6Report)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CombinedDetailReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void printRatio(const char *what, double file, double walked, const char *order, double target = 0)
{
    if (file >= None || walked >= None)
        return;
    std::printf("%s of %d persons: %.3f s, walking them %s %.3f s, ratio file/walk: %.2f", what, g_rows, file, order,
                walked, file / walked);
    if (target > 0)
        std::printf(" (target at most %.1f)", target);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        printRatio("DATA.TXT", g_dataTxt, g_walkUnit, "by unit");
        printRatio(QStringLiteral("LOAN.TXT (%1 items)").arg(g_items.size()).toUtf8().constData(), g_loanTxt,
                   g_walkName, "by name");
        printRatio("DEBT.txt (3 items)", g_debtTxt, g_walkName, "by name");
        printRatio("reward text file", g_reward, g_walkScope, "in scope order");
        printRatio("control register", g_register, g_walkScope, "in scope order");
        printRatio("SLJ.6 workbook (10 items)", g_slj6, g_walkName, "by name", 1.5);
        printRatio("report 207 (10 items)", g_form207, g_walkName, "by name", 3);
        printRatio("report 213 (2 channels)", g_detail213, g_walkScope, "in scope order", 3);
    });
}
