// The bank transfers on the 20,000 persons of the bench office, each against
// walking the same rows of the person list in the same run: the list as the
// print window's send command leaves it (pay calculation plugged in), reading
// BID, PID, FullName, P_TOTAL3, BACKTAX and FSTATUS of every row.
//
// Run: build/bench/bank_transfer_bench   (prints each time and its ratio to the walk; target 1.3 at most)

#include "banking/AtpTransfer.h"
#include "banking/KtbFile.h"
#include "banking/KtbTransfer.h"
#include "banking/TransferPerson.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Engine.h"
#include "payrecords/PayInstall.h"
#include "registers/ReportScope.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
QString g_folder;

constexpr double Unmeasured = std::numeric_limits<double>::max();
double g_walk = Unmeasured;
double g_calculation = Unmeasured;
double g_postTrf = Unmeasured;
double g_atp = Unmeasured;
Currency g_checkTotal;
int g_transfers = 0;

// Times one run of work and keeps the fastest.
template <typename Work>
void timeRuns(benchmark::State &state, double &best, Work work)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, benchsupport::secondsSince(t0));
    }
}

void BM_WalkSameRows(benchmark::State &state)
{
    db::Dataset &persons = g_data->SalTbl;
    std::int64_t length = 0;
    timeRuns(state, g_walk, [&] {
        const db::Field &pid = persons.field(QStringLiteral("PID"));
        const db::Field &bid = persons.field(QStringLiteral("BID"));
        const db::Field &name = persons.field(QStringLiteral("FullName"));
        const db::Field &net = persons.field(QStringLiteral("P_TOTAL3"));
        const db::Field &backTax = persons.field(QStringLiteral("BACKTAX"));
        const db::Field &fStatus = persons.field(QStringLiteral("FSTATUS"));
        for (persons.first(); !persons.eof(); persons.next())
            length += pid.asString().size() + bid.asString().size() + name.asString().size()
                + net.asCurrency().raw() + backTax.asInteger() + fStatus.asInteger();
    });
    benchmark::DoNotOptimize(length);
    state.counters["rows"] = persons.recordCount();
}

void BM_KtbCalculation(benchmark::State &state)
{
    timeRuns(state, g_calculation, [] {
        KtbCalculation calc;
        ForEachTransferPerson(g_data->SalTbl, {}, [&calc](const TransferPerson &p) { calc.add(p); });
        g_checkTotal = calc.CheckTotal;
        g_transfers = calc.TransferCount;
    });
    state.counters["transfers"] = g_transfers;
}

void BM_PostTrfWriter(benchmark::State &state)
{
    KtbFileRequest request;
    request.layout = PostTrfLayoutOf(QStringLiteral("ONE DAY"), QStringLiteral("SALARY_130"));
    request.officeAccount = QStringLiteral("123-4-56789");
    request.officeName = QStringLiteral("สพป.ทดสอบ");
    request.transferDate = CurrentDate();
    request.checkTotal = g_checkTotal;
    const QString path = QDir(g_folder).filePath(QStringLiteral("POST.TRF"));
    timeRuns(state, g_postTrf, [&] {
        if (!WriteKtbTransferFile(g_data->SalTbl, request, path, {}).written)
            state.SkipWithError("the file's sum differs from the calculation");
    });
}

void BM_AtpWriter(benchmark::State &state)
{
    AtpEntries entries;
    entries.branchCode = QStringLiteral("14");
    entries.companyId = QStringLiteral("001");
    entries.companyName = QStringLiteral("Primary Education Office");
    entries.extCode = QStringLiteral("7");
    entries.fee = Currency::baht(5);
    const QString path = QDir(g_folder).filePath(QStringLiteral("B14_001.ATP"));
    timeRuns(state, g_atp, [&] { WriteAtpFile(g_data->SalTbl, entries, CurrentDate(), path, {}); });
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_KtbCalculation)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_PostTrfWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_AtpWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
// The walk once more at the end, so that neither side gains from going first.
BENCHMARK(BM_WalkSameRows)->Name("BM_WalkSameRowsAgain")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

void report(const char *what, double seconds)
{
    if (seconds < Unmeasured && g_walk < Unmeasured)
        std::printf("%-22s %.3f s, walking the same rows %.3f s, ratio %.2f\n", what, seconds, g_walk,
                    seconds / g_walk);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        g_data = &data;
        g_folder = office.folder();
        ApplyReportFilter(data.SalTbl, ReportScope{});
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::printf("%d persons, %d transfers\n", office.persons(), g_transfers);
    report("Krung Thai calculation", g_calculation);
    report("POST.TRF writer", g_postTrf);
    report(".ATP writer", g_atp);
    db::shutdown();
    return 0;
}
