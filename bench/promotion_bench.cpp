// The promotion and salary-card batches on the 20,000 persons of the bench
// office, against walking the same persons with their calculated fields in the
// same run: the promotion run with its card rows, an entry on the card of
// everybody whose salary changed (back pay over three months), and an order
// written into 20,000 unsettled front rows with the back rows' position
// numbers completed.  Each side is a process of its own on the copy of the
// office its batch starts from, put back before the process starts; a batch is
// timed as its command runs it, with the person list read again afterwards
// (the batch alone is printed beside it).  The first run and the median of the
// rounds are printed, wall and processor time.
//
// The promotion is also set against the engine's floor ("floor",
// EngineFloor.h): the same reads, the very card rows and salary changes the
// promotion makes (learnt from a run on a copy before the clock), sent
// straight through fbclient in the engine's best order; both print the pages
// the database wrote.
//
// Run: build/bench/promotion_bench   (prints each side and its ratio to the walk)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/CardBatch.h"
#include "payrecords/CardOrders.h"
#include "payrecords/PayInstall.h"
#include "payrecords/Promotion.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "EngineFloor.h"
#include "OfficeSides.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

TDatFrm *g_data = nullptr;
QString g_database;
std::map<std::string, QString> g_copies;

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

const int Rounds = benchsupport::roundsOf(3);

// What the promotion reads: the registers, the persons and the card year rows.
const std::vector<std::string> FloorReads{
    "select PCODE, RCODE from TB_POSITION where PCODE is not null order by ID",
    "select RCODE, R1START, R1END, R1MIDDLE, R2START, R2END, R2MIDDLE from TB_PATHRATE where RCODE is not null order by ID",
    "select PATH1, RATE1 from TB_RATE where PATH1 is not null and RATE1 is not null",
    "select ID, PID, SUR, NAME, PTYPE, POSIT, NOPOSIT, BACKTAX, PATH1, PATH2, FULLPATH, UPSALRAT, SALARY1, SALARY2, "
    "UPSALPER, REC2, REC3, REC4, REC5, REC6, REC7, REC8, REC9, REC10, REC11 from TB_SALARY order by ID asc",
    "select ID, PID from TB_C2CARD where CYEAR = '2568' and CTYPE = 2 and PID is not null order by ID"};

enginefloor::Floor g_floor;
std::unique_ptr<plainclient::Session> g_office;

std::vector<benchsupport::Side> g_sides;

PromotionOptions promotionOptions()
{
    PromotionOptions options;
    options.cards = true;
    options.month = 10;
    options.budgetYear = 2568;
    return options;
}

// In the side's process: the batch of that name as its command runs it, the
// person list read again after it; the batch alone goes to the parent as a note.
std::int64_t runBatch(const QString &name, TDatFrm &data)
{
    g_data = &data;
    if (name == QLatin1String("walk"))
        return benchoffice::walkPersons(data.SalTbl, AllPersons, {});
    if (name.startsWith(QLatin1String("floor"))) {
        const std::int64_t before = g_office->pagesWritten();
        const std::int64_t done = enginefloor::run(*g_office, g_floor, enginefloor::orderOf(name.toStdString()));
        officesides::notePagesWritten(g_office->pagesWritten() - before);
        return done;
    }
    // The data module has read every person already.
    const int persons = data.SalTbl.recordCount();
    const benchsupport::BatchAlone alone;
    const db::PageFigures pages = db::ReadPageCounts(data.ZConnect);
    std::int64_t done = -1;
    if (name == QLatin1String("promotion")) {
        const QStringList errors = PromotionRun(data.ZConnect, promotionOptions());
        done = errors.size() == 2 ? persons : -1;
    } else if (name == QLatin1String("changed")) {
        CardConditions conditions;
        conditions.kind = 0;
        conditions.start = EncodeDateBE(2567, 10, 1);
        conditions.end = EncodeDateBE(2567, 12, 31);
        conditions.orderNumber = QStringLiteral("12/2568");
        conditions.orderDate = EncodeDateBE(2568, 1, 10);
        conditions.remark = QStringLiteral("ตกเบิก");
        done = AddCardEntriesForAll(data.ZConnect, conditions) == persons ? persons : -1;
    } else if (name == QLatin1String("orders")) {
        CardOrder order;
        order.number = QStringLiteral("88/2568");
        order.date = EncodeDateBE(2568, 10, 5);
        order.staffType = 1;
        order.fromLevel = QStringLiteral("คศ.1");
        order.toLevel = QStringLiteral("คศ.3");
        order.remark = QStringLiteral("ตามมติ");
        order.append = true;
        done = WriteOrders(data.ZConnect, order) == persons ? persons : -1;
    }
    const std::int64_t written = db::ReadPageCounts(data.ZConnect).writes - pages.writes;
    alone.note();
    officesides::notePagesWritten(written);
    data.RefreshSalTbl();
    return done;
}

// Every side once a round, each on the copy its batch starts from.
void BM_PromotionBatches(benchmark::State &state)
{
    for (auto _ : state)
        if (!officesides::runRoundOnCopies(state, g_sides, g_database, [](const benchsupport::Side &side) {
                const QString &name = side.args[0];
                return g_copies.at(name == QLatin1String("walk") || name.startsWith(QLatin1String("floor"))
                                       ? "promotion"
                                       : name.toStdString());
            }))
            return;
}

BENCHMARK(BM_PromotionBatches)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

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
    PromotionRun(conn, promotionOptions());
    // Every front row waits for one order; every back row for its position number.
    conn.execute(QStringLiteral("update TB_C1CARD set ORDTYPE = 1"));
    conn.execute(QStringLiteral("update TB_C2CARD set NOPOSIT = ''"));
    keep("orders");
}

// The batch alone, as each round's side noted it: first run and median.
void printBatchAlone(const char *label)
{
    const benchsupport::Side *side = officesides::completeSide(g_sides, label, Rounds);
    if (!side)
        return;
    std::vector<double> alone;
    for (const benchsupport::SideResult &r : side->results)
        if (const double seconds = benchsupport::notedNumber(r, "batch alone"); seconds >= 0)
            alone.push_back(seconds);
    if (!alone.empty())
        std::printf("%s, the batch alone: first run %.3f s, median %.3f s\n", label, alone.front(),
                    benchsupport::median(alone));
}

// Before the floor side's clock: the promotion run on a copy of the office
// to learn its rows, then the office attached.
void prepareFloor(const QString &name, TDatFrm &data)
{
    if (!name.startsWith(QLatin1String("floor")))
        return;
    g_floor = enginefloor::learn(data.ZConnect.path(), FloorReads, {"TB_C1CARD", "TB_C2CARD", "TB_SALARY"},
                                 [](const QString &copy) {
                                     db::Connection connection;
                                     connection.open(copy);
                                     PromotionRun(connection, promotionOptions());
                                 });
    g_office = std::make_unique<plainclient::Session>(data.ZConnect.path());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return officesides::runSide(*side, runBatch, prepareFloor);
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
        g_data = nullptr;
    }
    // The labels outlive the sides that point at them.
    static std::deque<std::string> labels;
    for (const QString &name : QStringList{QStringLiteral("walk"), QStringLiteral("promotion"), QStringLiteral("changed"),
                                           QStringLiteral("orders")}
                                   + officesides::floorSideNames(QStringLiteral("floor"))) {
        labels.push_back(name.toStdString());
        g_sides.push_back({labels.back().c_str(), {name, office.folder()}, {}});
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d rounds, each side a process of its own on the copy its batch starts from:\n", Rounds);
    officesides::printSide(g_sides, "walking the persons", "walk", Rounds);
    officesides::printSide(g_sides, "promotion run with card rows, list read again", "promotion", Rounds);
    officesides::printSide(g_sides, "card entries for 20,000 changed salaries, list read again", "changed", Rounds);
    officesides::printSide(g_sides, "orders over 20,000 front rows, list read again", "orders", Rounds);
    officesides::printFloorSides(g_sides, "the promotion's reads and writes through fbclient", "floor", Rounds);
    for (const char *label : {"promotion", "changed", "orders"}) {
        printBatchAlone(label);
        officesides::printRatio(g_sides, label, label, "walk", label == std::string("promotion") ? 5 : 4, Rounds);
    }
    officesides::printFloor(g_sides, "promotion", "promotion", "floor", 1.5, Rounds);
    db::shutdown();
    return 0;
}
