// The column inquiry and the pay-status run on the 20,000-person bench office,
// each against walking the same TB_SALARY rows through SalTbl in the same run:
// the inquiry's list (PAY6 more than 0, which every person of the office
// has, sorted by name) opened with its total, the "every listed person" edit
// of that list (the rows written, then the list read again, as the window
// does), and the pay status of every person of the office's one plan.
//
// Each side runs as a process of its own on the office as it was built, copied
// back before every side: a run over the last run's rows would find the values
// it is about to write already there and the last run's record versions to
// collect.  A side is timed from the start of its work to its end, the data
// module already open; for the edit the list is opened before the clock
// starts.  Each side also reports its processor time: the database writes
// every page synchronously, and the rest of the time is the wait for the disk.
//
// The edit and the pay status are also set against the engine's floor
// ("edit-floor", "status-floor", EngineFloor.h): the rows they read, then the
// very changes they make (learnt from a run on a copy before the clock) sent
// straight through fbclient in the engine's best order; each prints the pages
// the database wrote.
//
// Run: build/bench/inquiry_bench   (prints the medians and the ratios; targets: query at most 1.5, edit and status at most 3)

#include "dataexchange/BulkColumns.h"
#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/InquiryList.h"
#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "EngineFloor.h"
#include "OfficeSides.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

const int Rounds = benchsupport::roundsOf(3);

QString g_database, g_original;
std::vector<benchsupport::Side> g_sides;

// The inquiry's list opened as the window opens it, with the name its grid
// shows, and its total added up: the total label's text.
QString openInquiry(db::Dataset &list)
{
    list.setReadOnly(true);
    list.addCalcField(QStringLiteral("FNAME"), db::FieldType::Text);
    list.onCalcFields = [](db::Dataset &rows) {
        rows.field(QStringLiteral("FNAME"))
            .setString(rows.field(QStringLiteral("NAME")).asString() + QStringLiteral("  (")
                       + rows.field(QStringLiteral("SUR")).asString() + QLatin1Char(')'));
    };
    const InquiryStatement statement =
        BuildInquiryStatement({InquiryColumnOfItem(QStringLiteral("P6")), 1, QStringLiteral("0"), QString(),
                               InquirySortByName, false});
    list.setSql(statement.sql);
    list.setParams(statement.params);
    list.open();
    Currency sum;
    const db::Field &money = list.field(QStringLiteral("MONEY"));
    list.disableControls();
    for (list.first(); !list.eof(); list.next())
        sum += money.asCurrency();
    list.first();
    list.enableControls();
    return InquiryTotalText(sum, list.recordCount());
}

// ---------------------------------------------------------------- the sides

// Arguments: "walk", "query", "edit", "edit-salary" or "status", the office folder.
int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const QString &kind = args[0];
    db::prepareEngine();
    {
        ResetSettingsToDefaults();
        TDatFrm data(args[1]);
        InstallPayCalculation(data);
        std::int64_t checksum = 0;
        if (kind == QLatin1String("walk")) {
            const benchsupport::SideClock clock;
            checksum = benchoffice::walkPersons(data.SalTbl, QStringLiteral("select * from TB_SALARY order by ID"), {});
            clock.report(checksum);
        } else if (kind == QLatin1String("query")) {
            const benchsupport::SideClock clock;
            db::Dataset list(&data.ZConnect);
            checksum = openInquiry(list).size() + list.recordCount();
            clock.report(checksum);
        } else if (kind.contains(QLatin1String("-floor"))) {
            const bool edit = kind.startsWith(QLatin1String("edit-floor"));
            std::vector<std::int64_t> ids;
            if (edit) {
                db::Dataset list(&data.ZConnect);
                openInquiry(list);
                for (const InquiryListRow &row : ReadInquiryRows(list))
                    ids.push_back(row.id);
            }
            // The rows the edit finds differing from its amount, which it alone writes.
            const std::vector<std::string> reads =
                edit ? std::vector<std::string>{"select ID from TB_SALARY where PAY6 is distinct from 750"}
                     : std::vector<std::string>{"select ID, LCODE, POSIT, BACKTAX, FSTATUS from TB_SALARY"};
            const enginefloor::Floor floor =
                enginefloor::learn(data.ZConnect.path(), reads, {"TB_SALARY"}, [&](const QString &copy) {
                    db::Connection connection;
                    connection.open(copy);
                    if (edit)
                        SetInquiryAmount(connection, InquiryColumnOfItem(QStringLiteral("P6")), ids, Currency::baht(750));
                    else
                        SetPayStatusFor(connection, true, QStringLiteral("01"), 1);
                });
            plainclient::Session office(data.ZConnect.path());
            const benchsupport::SideClock clock;
            const std::int64_t before = office.pagesWritten();
            enginefloor::run(office, floor, enginefloor::orderOf(kind.toStdString()));
            officesides::notePagesWritten(office.pagesWritten() - before);
            checksum = static_cast<std::int64_t>(floor.changes());
            clock.report(checksum);
            return 0;
        } else if (kind == QLatin1String("edit") || kind == QLatin1String("edit-salary")) {
            db::Dataset list(&data.ZConnect);
            openInquiry(list);
            const benchsupport::SideClock clock;
            std::vector<std::int64_t> ids;
            for (const InquiryListRow &row : ReadInquiryRows(list))
                ids.push_back(row.id);
            const benchsupport::BatchAlone alone;
            const std::int64_t pages = db::ReadPageCounts(data.ZConnect).writes;
            // The salary makes each person's contribution, which the edit
            // checks as the save does; an expense column makes none.
            const bool salary = kind == QLatin1String("edit-salary");
            SetInquiryAmount(data.ZConnect, InquiryColumnOfItem(salary ? QStringLiteral("R1") : QStringLiteral("P6")), ids,
                             Currency::baht(salary ? 15000 : 750));
            officesides::notePagesWritten(db::ReadPageCounts(data.ZConnect).writes - pages);
            alone.note();
            list.refresh();
            list.first();
            checksum = static_cast<std::int64_t>(ids.size());
            clock.report(checksum);
        } else if (kind == QLatin1String("status")) {
            const benchsupport::SideClock clock;
            const std::int64_t pages = db::ReadPageCounts(data.ZConnect).writes;
            checksum = SetPayStatusFor(data.ZConnect, true, QStringLiteral("01"), 1);
            officesides::notePagesWritten(db::ReadPageCounts(data.ZConnect).writes - pages);
            clock.report(checksum);
        } else {
            return 2;
        }
        if (kind != QLatin1String("walk") && kind != QLatin1String("query")
            && checksum != static_cast<std::int64_t>(data.ZConnect.fetchAll(QStringLiteral("select ID from TB_SALARY")).size())) {
            std::fprintf(stderr, "%s: %lld rows written\n", qPrintable(kind), static_cast<long long>(checksum));
            return 1;
        }
    }
    db::shutdown();
    return 0;
}

void BM_InquiryAgainstWalk(benchmark::State &state)
{
    const auto restore = [&] { return benchsupport::restoreDatabase(state, g_original, g_database); };
    for (auto _ : state) {
        if (!benchsupport::runRound(state, g_sides, restore))
            return;
        state.SetIterationTime(g_sides[1].results.back().seconds);
    }
}

BENCHMARK(BM_InquiryAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

void printSide(const benchsupport::Side &side, const benchsupport::Side &walk, const char *what, double target)
{
    if (side.results.size() != static_cast<std::size_t>(Rounds))
        return;
    using benchsupport::SideResult;
    std::printf("%s: %.3f s (processor %.3f s), ratio to the walk, the median of the rounds: %.2f (processor %.2f) "
                "(target at most %.1f)\n",
                what, side.medianSeconds(), side.medianCpuSeconds(),
                benchsupport::medianRatio(side, walk, &SideResult::seconds),
                benchsupport::medianRatio(side, walk, &SideResult::cpuSeconds), target);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    g_database = office.database();
    g_original = benchoffice::KeepBuiltCopy(office);
    if (g_original.isEmpty())
        return 1;
    const auto side = [&](const char *label, const char *kind) {
        return benchsupport::Side{label, {QLatin1String(kind), office.folder()}, {}};
    };
    g_sides = {side("walk", "walk"),
               side("query", "query"),
               side("edit", "edit"),
               side("edit-floor", "edit-floor"),
               side("status", "status"),
               side("status-floor", "status-floor"),
               side("edit-salary", "edit-salary")};
    for (const char *floor : {"edit-floor", "status-floor"})
        officesides::addFloorOrders(g_sides, floor, office.folder());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &walkSide = g_sides[0];
    if (walkSide.results.size() == static_cast<std::size_t>(Rounds)) {
        std::printf("medians of %d rounds, each side a process of its own on the office as built:\n", Rounds);
        std::printf("walking %d persons: %.3f s (processor %.3f s)\n", office.persons(), walkSide.medianSeconds(),
                    walkSide.medianCpuSeconds());
        printSide(g_sides[1], walkSide, "inquiry list of every person with its total", 1.5);
        printSide(g_sides[2], walkSide, "one amount for every listed person", 3);
        printSide(g_sides[4], walkSide, "pay status of every person of the plan", 3);
        printSide(g_sides[6], walkSide, "one salary for every listed person, its contribution checked", 3);
        if (g_sides[6].results.size() == static_cast<std::size_t>(Rounds))
            std::printf("the salary's contribution check: %.2f times the expense edit (processor %.2f)\n",
                        benchsupport::medianRatio(g_sides[6], g_sides[2], &benchsupport::SideResult::seconds),
                        benchsupport::medianRatio(g_sides[6], g_sides[2], &benchsupport::SideResult::cpuSeconds));
        officesides::printFloor(g_sides, "one amount for every listed person", "edit", "edit-floor", 1.5, Rounds);
        officesides::printFloor(g_sides, "pay status of the plan", "status", "status-floor", 1.5, Rounds);
    }
    db::shutdown();
    return 0;
}
