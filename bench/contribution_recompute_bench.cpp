// The recomputation of one month's fund contributions (A3mm) for every person
// of the 20,000-person bench office, every row changed, in its one
// transaction, against walking the same rows of TB_SALARY with their
// calculated fields (the data module's SalTbl, as benchoffice::walkPersons
// reads it).
//
// Each side is a process of its own on the office as prepared, put back
// before every side, so every figure is a first run, timed from the query to
// the commit.  A third side runs a session as an officer does: the recompute
// three times in one run of the program, the month's contributions put back to
// 0.01 between them (a mass update of its own), so that the third recompute
// comes after four mass updates.  Each batch prints the engine's own figures:
// the oldest snapshot against the next transaction, and what the batch cost
// the table and the page cache, pages written among them.
//
// The recompute is also set against the engine's floor ("floor",
// EngineFloor.h): the same reads and the very changes of the contributions
// (learnt from a recompute on a copy before the clock) sent straight through
// fbclient in the engine's best order; both print the pages the database
// wrote.
//
// Run: build/bench/contribution_recompute_bench   (prints every round, the ratios and the figures)

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PersonPay.h"
#include "taxdocs/FundRecompute.h"

#include "EngineFloor.h"
#include "OfficeSides.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr int Month = 3;
const int Rounds = benchsupport::roundsOf(3);

QString g_database, g_original;
std::vector<benchsupport::Side> g_sides;

const std::vector<std::string> FloorReads{
    "select ID, PID, NAME, PTYPE, BACKTAX, FSTATUS, SAVRATE, A103, A503, A303 from TB_SALARY order by ID"};

// The floor side's work and attachment, made before its clock.
enginefloor::Floor g_floor;
std::unique_ptr<plainclient::Session> g_office;

// A contribution no rule gives, so that every row changes.
void resetContributions(db::Connection &connection)
{
    connection.execute(QStringLiteral("update TB_SALARY set %1 = 0.01").arg(paycolumns::A(3, Month)));
}

// One batch, timed, with the engine's figures of it as a note.
double timedBatch(db::Connection &connection, const char *what, const std::function<void()> &batch)
{
    const db::EngineFigures before = db::ReadEngineFigures(connection);
    const auto t0 = std::chrono::steady_clock::now();
    const db::PageFigures pagesBefore = db::ReadPageCounts(connection);
    batch();
    const std::int64_t written = db::ReadPageCounts(connection).writes - pagesBefore.writes;
    const double seconds = benchsupport::secondsSince(t0);
    const db::EngineFigures after = db::ReadEngineFigures(connection);
    if (std::strcmp(what, "recompute") == 0)
        officesides::notePagesWritten(written);
    const QString table = QStringLiteral("TB_SALARY");
    benchsupport::sideNote(
        QStringLiteral("%1: %2 s; oldest snapshot %3, next transaction %4; TB_SALARY %5; %6")
            .arg(QLatin1String(what))
            .arg(seconds, 0, 'f', 3)
            .arg(after.marks.oldestSnapshot)
            .arg(after.marks.next)
            .arg(db::TableFiguresText(after.table(table) - before.table(table)), db::PageFiguresText(after.pages - before.pages))
            .toStdString());
    return seconds;
}

std::int64_t runBatch(const QString &name, TDatFrm &data, const PaySettings &settings)
{
    const auto recompute = [&] {
        RecomputeContributions(data.ZConnect, {Month, true, Currency::baht(15000)}, settings);
    };
    if (name == QLatin1String("walk"))
        return benchoffice::walkPersons(data.SalTbl, QStringLiteral("select * from TB_SALARY"), {});
    if (name.startsWith(QLatin1String("floor"))) {
        const std::int64_t before = g_office->pagesWritten();
        const std::int64_t done = enginefloor::run(*g_office, g_floor, enginefloor::orderOf(name.toStdString()));
        officesides::notePagesWritten(g_office->pagesWritten() - before);
        return done;
    }
    if (name == QLatin1String("recompute")) {
        timedBatch(data.ZConnect, "recompute", recompute);
        return 1;
    }
    if (name == QLatin1String("session")) {
        const double first = timedBatch(data.ZConnect, "first recompute", recompute);
        for (const char *what : {"second recompute", "third recompute"}) {
            timedBatch(data.ZConnect, "contributions put back", [&] { resetContributions(data.ZConnect); });
            const double later = timedBatch(data.ZConnect, what, recompute);
            benchsupport::sideNote(std::string(what) + " / first: " + QString::number(later / first, 'f', 2).toStdString());
        }
        return 1;
    }
    return -1;
}

void BM_Recompute(benchmark::State &state)
{
    for (auto _ : state)
        if (!benchsupport::runRound(state, g_sides, [&state] {
                return benchsupport::restoreDatabase(state, g_original, g_database);
            }))
            return;
}

// Before the floor side's clock: the recompute run on a copy of the office
// to learn its changes, then the office attached.
void prepareFloor(const QString &name, TDatFrm &data)
{
    if (!name.startsWith(QLatin1String("floor")))
        return;
    const PaySettings settings = PaySettings::FromGlobals(data.PayMonth);
    g_floor = enginefloor::learn(data.ZConnect.path(), FloorReads, {"TB_SALARY"}, [&settings](const QString &copy) {
        db::Connection connection;
        connection.open(copy);
        RecomputeContributions(connection, {Month, true, Currency::baht(15000)}, settings);
    });
    g_office = std::make_unique<plainclient::Session>(data.ZConnect.path());
}

BENCHMARK(BM_Recompute)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

const benchsupport::Side *sideOf(const char *label)
{
    return officesides::completeSide(g_sides, label, Rounds);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text measuring needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return officesides::runSide(
            *side,
            [](const QString &name, TDatFrm &data) { return runBatch(name, data, PaySettings::FromGlobals(data.PayMonth)); },
            prepareFloor);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    g_database = office.database();
    g_original = officesides::preparedCopy(office, [](TDatFrm &data) {
        // Every person paid in the month: a salary of the month and no reservation.
        data.ZConnect.execute(QStringLiteral("update TB_SALARY set %1 = SALARY1, %2 = 1000, BACKTAX = 0, FSTATUS = 0")
                                  .arg(paycolumns::A(1, Month), paycolumns::A(5, Month)));
        resetContributions(data.ZConnect);
    });
    if (g_original.isEmpty())
        return 1;
    // The labels outlive the sides that point at them.
    static std::deque<std::string> labels;
    for (const QString &name : QStringList{QStringLiteral("walk"), QStringLiteral("recompute")}
                                   + officesides::floorSideNames(QStringLiteral("floor"))
                                   + QStringList{QStringLiteral("session")}) {
        labels.push_back(name.toStdString());
        g_sides.push_back({labels.back().c_str(), {name, office.folder()}, {}});
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side *walk = sideOf("walk");
    if (walk) {
        for (const benchsupport::Side &side : g_sides) {
            std::printf("%s, each round a process of its own (wall s / processor s):", side.label);
            for (const benchsupport::SideResult &r : side.results)
                std::printf(" %.3f/%.3f", r.seconds, r.cpuSeconds);
            std::printf("; peak %.0f MB\n", side.medianPeakMb());
        }
        officesides::printRatio(g_sides, "recompute", "recompute", "walk", 4, Rounds);
        for (const enginefloor::Order &order : enginefloor::Orders)
            officesides::printRatio(g_sides, (std::string("the engine's floor, ") + order.title).c_str(),
                                    (std::string("floor") + order.suffix).c_str(), "walk", 0, Rounds);
        officesides::printFloor(g_sides, "recompute", "recompute", "floor", 1.5, Rounds);
        for (const benchsupport::Side &side : g_sides)
            if (!side.results.empty())
                for (const std::string &note : side.results.front().notes)
                    std::printf("  %s, first round: %s\n", side.label, note.c_str());
    }
    db::shutdown();
    return 0;
}
