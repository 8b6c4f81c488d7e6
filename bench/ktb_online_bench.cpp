// The KTB Online list and the transfer letter on the 20,000 persons of the
// bench office: adding everybody into the list (the window's statement, its
// table model), the KTB Online text file of those rows (checked, built and
// written), and the code 3 letter through the dispatcher to recorded pages.
// Adding and the file are measured against walking the same statement with the
// fields a row reads; the letter against walking the print window's scope
// with the fields the letter reads.
//
// Run: build/bench/ktb_online_bench   (targets: adding 2, the file 1, the letter 3 at most)

#include "banking/KtbOnlineFile.h"
#include "banking/KtoRows.h"
#include "banking/KtoRowsModel.h"
#include "banking/gui/BankingReports.h"
#include "foundation/workbook/WorkbookFile.h"

#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

constexpr double None = std::numeric_limits<double>::max();

TDatFrm *g_data = nullptr;
int g_pages = 0;
double g_walkEverybody = None, g_walkScope = None, g_add = None, g_file = None, g_letter = None;
TransferRows g_rows;

// What a row of the list reads of every person.
const char *const RowFields[] = {"BANKCODE", "BID", "FullName", "P_TOTAL3", "PID",
                                 "EMAIL",    "TELPHONE", "ID", "BACKTAX", "FSTATUS"};

void timeIt(benchmark::State &state, double &best, const std::function<void()> &run)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        best = std::min(best, benchsupport::secondsSince(t0));
    }
}

// The person list as the window leaves it for its own queries: no client-side sort.
void openEverybody(db::Dataset &persons)
{
    persons.close();
    persons.setSortedFields(QString());
    persons.setSql(EverybodyStatement());
    persons.setParams({});
    persons.open();
}

void BM_WalkEverybody(benchmark::State &state)
{
    db::Dataset &persons = g_data->SalTbl;
    std::int64_t length = 0;
    timeIt(state, g_walkEverybody, [&] {
        openEverybody(persons);
        std::vector<db::Field *> fields;
        for (const char *name : RowFields)
            fields.push_back(&persons.field(QLatin1String(name)));
        for (persons.first(); !persons.eof(); persons.next())
            for (db::Field *f : fields)
                length += f->asString().size();
    });
    benchmark::DoNotOptimize(length);
    state.counters["rows"] = persons.recordCount();
}

void BM_AddEverybody(benchmark::State &state)
{
    db::Dataset &persons = g_data->SalTbl;
    timeIt(state, g_add, [&] {
        KtoRowsModel model;
        openEverybody(persons);
        TransferRows added;
        AppendPersons(persons, AddEverybody::All, added, {});
        model.append(std::move(added));
        g_rows = model.rows();
    });
    state.counters["rows"] = static_cast<double>(g_rows.size());
}

void BM_KtbOnlineFile(benchmark::State &state)
{
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("01022025.txt"));
    const KtbOnlineRequest request{QStringLiteral("123-4-56789-0"), QStringLiteral("เงินใน งบปม.สพป.ทดสอบ"),
                                   EncodeDateBE(2568, 2, 1), 0};
    timeIt(state, g_file, [&] {
        if (CheckKtbOnlineRows(g_rows, request)) {
            state.SkipWithError("a row of the bench office is refused");
            return;
        }
        workbook::SaveFileAtomically(path, KtbOnlineFileBytes(g_rows, request));
    });
}

void BM_WalkScope(benchmark::State &state)
{
    reportbench::timeWalk(
        state, *g_data,
        [](TDatFrm &data) {
            db::Dataset &p = data.SalTbl;
            return p.field(QStringLiteral("FullName")).asString().size() + p.field(QStringLiteral("NAME")).asString().size()
                   + p.field(QStringLiteral("BID")).asString().size()
                   + p.field(QStringLiteral("P_TOTAL3")).asCurrency().raw()
                   + p.field(QStringLiteral("BACKTAX")).asInteger() + p.field(QStringLiteral("FSTATUS")).asInteger();
        },
        g_walkScope);
}

void BM_TransferLetter(benchmark::State &state)
{
    ReportCodes codes;
    reportbench::FirstOptions officer;
    RegisterBankingReports(codes, officer, [] { return KtbControlSheet{}; }, [] { return KtbOnlineReportInput{}; });
    reportbench::timeReport(state, codes, officer, *g_data, 3, g_letter);
    state.counters["pages"] = g_pages;
}

BENCHMARK(BM_WalkEverybody)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_AddEverybody)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_KtbOnlineFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkScope)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_TransferLetter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
// The walks once more at the end, so that neither side gains from going first.
BENCHMARK(BM_WalkEverybody)->Name("BM_WalkEverybodyAgain")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkScope)->Name("BM_WalkScopeAgain")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void report(const char *what, double seconds, double walk, double target)
{
    if (seconds < None && walk < None)
        std::printf("%-26s %.3f s, walking the same rows %.3f s, ratio %.2f (target %.0f)\n", what, seconds, walk,
                    seconds / walk, target);
}

} // namespace

int main(int argc, char **argv)
{
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        std::printf("%zu rows in the list, %d pages of the letter\n", g_rows.size(), g_pages);
        report("adding everybody", g_add, g_walkEverybody, 2);
        report("KTB Online file", g_file, g_walkEverybody, 1);
        report("transfer letter (code 3)", g_letter, g_walkScope, 3);
    });
}
