// The back-pay batches on the 20,000 persons of the bench office, each against
// walking the same rows with their calculated fields in the same run:
// building the list for everybody (against the person walk), posting it onto
// the salary cards, writing the new rates and posting the arrears (against
// the walk of the list's 20,000 entries), and the form 4111 workbook of the
// 20,000 entries (target 1.5).  Each batch runs inside a transaction rolled
// back afterwards, so that every round starts from the same office.
//
// Run: build/bench/backpay_bench   (prints each time and its ratio to its walk)

#include "foundation/Globals.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/Arrears.h"
#include "payrecords/BackPayCards.h"
#include "payrecords/BackPayList.h"
#include "payrecords/Form4111Workbook.h"

#include "OfficeBench.h"

#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
double g_walkPersons = std::numeric_limits<double>::max();
double g_walkEntries = std::numeric_limits<double>::max();
benchsupport::BestTimes g_best;

const QString AllPersons = QStringLiteral("select * from TB_SALARY order by ID asc");

BackPayConditions everybody()
{
    BackPayConditions c;
    c.start = EncodeDateBE(2566, 10, 1);
    c.end = EncodeDateBE(2567, 3, 31);
    c.orderDate = EncodeDateBE(2567, 4, 1);
    c.orderNumber = QStringLiteral("12/2567");
    return c;
}

void BM_WalkPersons(benchmark::State &state)
{
    officebench::walkPersons(state, g_data->SalTbl, AllPersons, {},
                             [](db::Dataset &p) {
                                 return p.field(QStringLiteral("FullName")).asString().size()
                                        + p.field(QStringLiteral("SALARY1")).asString().size();
                             },
                             g_walkPersons);
}

// The list opened and walked, reading what the batches read of an entry.
void BM_WalkEntries(benchmark::State &state)
{
    db::Dataset &list = g_data->BacTbl;
    std::int64_t sum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        list.close();
        list.open();
        for (list.first(); !list.eof(); list.next())
            sum += list.field(QStringLiteral("P_PRICE")).asCurrency().raw() + list.field(QStringLiteral("KBK")).asCurrency().raw()
                   + list.field(QStringLiteral("FULLNAME")).asString().size();
        g_walkEntries = std::min(g_walkEntries, benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = list.recordCount();
}

// The batch timed inside a transaction that is rolled back after the clock stops.
void measure(benchmark::State &state, const std::string &name, const std::function<void()> &batch)
{
    for (auto _ : state) {
        db::Transaction round(g_data->ZConnect);
        const auto t0 = std::chrono::steady_clock::now();
        batch();
        g_best.note(name, benchsupport::secondsSince(t0));
        state.PauseTiming();
        round.rollback();
        state.ResumeTiming();
    }
}

void BM_BuildList(benchmark::State &state)
{
    measure(state, "building the list", [] { BuildBackPayList(g_data->ZConnect, everybody()); });
}

void BM_PostToCards(benchmark::State &state)
{
    measure(state, "posting to the cards", [] {
        if (PostBackPayToCards(g_data->ZConnect).posted == 0)
            std::fprintf(stderr, "nothing was posted\n");
    });
}

void BM_NewRates(benchmark::State &state)
{
    measure(state, "writing new rates", [] { WriteNewRates(g_data->ZConnect, true); });
}

void BM_Arrears(benchmark::State &state)
{
    ArrearsOptions options;
    options.month = 5;
    options.workingMonth = 5;
    options.expenseColumn = 20;
    options.fixedRate = true;
    options.raiseSalary = true;
    measure(state, "arrears posting", [&options] { PostArrears(g_data->ZConnect, g_data->Config(), options); });
}

void BM_Form4111Workbook(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form4111.xls"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        g_data->BacTbl.close();
        g_data->BacTbl.open();
        const std::vector<Form4111Entry> entries = Form4111EntriesOf(g_data->BacTbl);
        workbook::SaveXls(Form4111Workbook(entries, 0, {CfgCompany, CfgProvince, 5, 2567, QStringLiteral("กบข.")}),
                          path);
        g_best.note("form 4111 workbook", benchsupport::secondsSince(t0));
    }
}

BENCHMARK(BM_WalkPersons)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WalkEntries)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_PostToCards)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_NewRates)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Arrears)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Form4111Workbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void printRatio(const char *name, double walk, double target)
{
    if (const double *figure = g_best.find(name))
        std::printf("%s: %.3f s, ratio to its walk: %.2f (target at most %.1f)\n", name, *figure, *figure / walk,
                    target);
}

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            // Everybody's salary changed, and the list holds an entry for each.
            data.ZConnect.execute(QStringLiteral("update TB_SALARY set OSALARY1 = SALARY1 - 500, SAVRATE = 3"));
            BuildBackPayList(data.ZConnect, everybody());
            data.BacTbl.refresh();
        },
        [] {
            if (g_walkPersons < std::numeric_limits<double>::max())
                std::printf("walking the persons: %.3f s\n", g_walkPersons);
            if (g_walkEntries < std::numeric_limits<double>::max())
                std::printf("walking the entries: %.3f s\n", g_walkEntries);
            printRatio("building the list", g_walkPersons, 4);
            for (const char *batch : {"posting to the cards", "writing new rates", "arrears posting"})
                printRatio(batch, g_walkEntries, 4);
            printRatio("form 4111 workbook", g_walkEntries, 1.5);
        });
}
