// The promotion and salary-card batches on the 20,000 persons of the bench
// office, against walking the same persons with their calculated fields in the
// same run: the promotion run with its card rows, an entry on the card of
// everybody whose salary changed (back pay over three months), and an order
// written into 20,000 unsettled front rows with the back rows' position
// numbers completed.  Each batch starts from the same copy of the office,
// put back outside the time measured; each is timed alone and as its command
// runs it, with the person list read again afterwards.
//
// Run: build/bench/promotion_bench   (prints each time and its ratio to the walk)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/CardBatch.h"
#include "payrecords/CardOrders.h"
#include "payrecords/PayInstall.h"
#include "payrecords/Promotion.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

TDatFrm *g_data = nullptr;
QString g_database;
benchsupport::BestTimes g_best;
std::map<std::string, QString> g_copies;
int g_rows = 0;

const QString AllPersons = QStringLiteral("select * from TB_SALARY order by ID asc");

void openPersons()
{
    db::Dataset &persons = g_data->SalTbl;
    persons.close();
    persons.setSql(AllPersons);
    persons.setParams({});
    persons.open();
}

// Puts the office back as the copy of that name holds it.
void restore(const std::string &copy)
{
    g_data->UpgradeSchema(false);
    g_data->Disconnect();
    QFile::remove(g_database);
    QFile::copy(g_copies.at(copy), g_database);
    g_data->OpenDatabaseFile();
    openPersons();
}

// Keeps the database as it stands under a name, to start batches from.  The
// copy is swept first, so that no batch pays for collecting the old versions
// the preparation left behind.
void keep(const std::string &copy)
{
    g_data->UpgradeSchema(false);
    g_data->Disconnect();
    QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-sweep"), QStringLiteral("-user"),
                                              QStringLiteral("SYSDBA"), g_database});
    const QString path = g_database + QStringLiteral(".") + QString::fromStdString(copy);
    QFile::remove(path);
    QFile::copy(g_database, path);
    g_copies[copy] = path;
    g_data->OpenDatabaseFile();
    openPersons();
}

// Times the batch alone and with the person list read again, each from the copy.
void measure(benchmark::State &state, const std::string &name, const std::string &copy,
             const std::function<void()> &batch)
{
    for (auto _ : state) {
        state.PauseTiming();
        restore(copy);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        batch();
        const double alone = benchsupport::secondsSince(t0);
        g_data->RefreshSalTbl();
        g_best.note(name, alone);
        g_best.note(name + " (command)", benchsupport::secondsSince(t0));
    }
}

void BM_WalkSameRows(benchmark::State &state)
{
    std::int64_t length = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        length += benchoffice::walkPersons(g_data->SalTbl, AllPersons, {});
        g_best.note("walk", benchsupport::secondsSince(t0));
    }
    benchmark::DoNotOptimize(length);
    g_rows = g_data->SalTbl.recordCount();
    state.counters["rows"] = g_rows;
}

void BM_PromotionRunWithCards(benchmark::State &state)
{
    PromotionOptions options;
    options.cards = true;
    options.month = 10;
    options.budgetYear = 2568;
    measure(state, "promotion run with card rows", "promotion", [&options] {
        const QStringList errors = PromotionRun(g_data->ZConnect, options);
        if (errors.size() != 2)
            std::fprintf(stderr, "promotion listed %lld persons\n", static_cast<long long>(errors.size() - 2));
    });
}

void BM_CardEntriesForAll(benchmark::State &state)
{
    CardConditions conditions;
    conditions.kind = 0;
    conditions.start = EncodeDateBE(2567, 10, 1);
    conditions.end = EncodeDateBE(2567, 12, 31);
    conditions.orderNumber = QStringLiteral("12/2568");
    conditions.orderDate = EncodeDateBE(2568, 1, 10);
    conditions.remark = QStringLiteral("ตกเบิก");
    measure(state, "card entries for 20,000 changed salaries", "changed", [&conditions] {
        if (AddCardEntriesForAll(g_data->ZConnect, conditions) != g_rows)
            std::fprintf(stderr, "not every person had an entry\n");
    });
}

void BM_WriteOrders(benchmark::State &state)
{
    CardOrder order;
    order.number = QStringLiteral("88/2568");
    order.date = EncodeDateBE(2568, 10, 5);
    order.staffType = 1;
    order.fromLevel = QStringLiteral("คศ.1");
    order.toLevel = QStringLiteral("คศ.3");
    order.remark = QStringLiteral("ตามมติ");
    order.append = true;
    measure(state, "orders over 20,000 front rows", "orders", [&order] {
        if (WriteOrders(g_data->ZConnect, order) != g_rows)
            std::fprintf(stderr, "not every front row was settled\n");
    });
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_PromotionRunWithCards)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CardEntriesForAll)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_WriteOrders)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// The step table of the office's three levels, a row every 10 baht over its
// salaries, and everybody promoted by one step; then the states the batches
// start from.
void prepareCopies()
{
    db::Connection &conn = g_data->ZConnect;
    {
        db::Transaction transaction(conn);
        db::Statement step(conn, QStringLiteral("insert into TB_RATE (PATH1, RATE1) values (?, ?)"));
        for (int level = 1; level <= 3; ++level)
            for (int rate = 17000; rate <= 48500; rate += 10)
                step.execute({QStringLiteral("คศ.%1").arg(level), Currency::baht(rate)});
        conn.execute(QStringLiteral("update TB_SALARY set UPSALRAT = '2..เลื่อน 1 ขั้น', NOPOSIT = ID"));
        transaction.commit();
    }
    keep("promotion");
    conn.execute(QStringLiteral("update TB_SALARY set OSALARY1 = SALARY1 - 500"));
    keep("changed");
    restore("promotion");
    PromotionOptions options;
    options.cards = true;
    options.month = 10;
    options.budgetYear = 2568;
    PromotionRun(conn, options);
    // Every front row waits for one order; every back row for its position number.
    conn.execute(QStringLiteral("update TB_C1CARD set ORDTYPE = 1"));
    conn.execute(QStringLiteral("update TB_C2CARD set NOPOSIT = ''"));
    keep("orders");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    g_database = office.database();
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        InstallPayCalculation(data);
        g_data = &data;
        openPersons();
        prepareCopies();
        restore("promotion");
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = nullptr;
    }
    if (const double *walk = g_best.find("walk")) {
        std::printf("walking the %d persons: %.3f s\n", g_rows, *walk);
        for (const char *batch : {"promotion run with card rows", "card entries for 20,000 changed salaries",
                                  "orders over 20,000 front rows"}) {
            g_best.printRatioToWalk(batch, 4);
            g_best.printRatioToWalk(std::string(batch) + " (command)", 4);
        }
    }
    db::shutdown();
    return 0;
}
