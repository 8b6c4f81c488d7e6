#pragma once

// What the benchmarks that run each side as a process of its own on the bench
// office share: the side's process with the data module open, the office made
// ready once and kept as a copy to put back, and a side found once every
// round has reported.

#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "EngineFloor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace officesides {

// What the side's process had before the officer's command, made before
// its clock starts (the sheet read into memory, the person list shown).
using SideSetUp = std::function<void(const QString &name, TDatFrm &data)>;

// In the side's process, before a command of the main window: the person
// list as the window shows it, opened on sql.
inline void showPersons(TDatFrm &data, const QString &sql, const db::Params &params = {})
{
    data.SalTbl.close();
    data.SalTbl.setSql(sql);
    data.SalTbl.setParams(params);
    data.SalTbl.open();
}

// The set-up of a benchmark whose sides other than "walk" are commands of
// the main window or of a window over it: the person list shown on sql, then
// more (the sheet read into memory, say).
inline SideSetUp listBeforeCommands(const QString &sql, const SideSetUp &more = {})
{
    return [sql, more](const QString &name, TDatFrm &data) {
        if (name == QLatin1String("walk"))
            return;
        showPersons(data, sql);
        if (more)
            more(name, data);
    };
}

// In the side's process (arguments: the side's name, the office folder): the
// data module with the pay calculation on the office, setUp when given, then
// work timed from there on; 2 when the arguments are wrong or work returns a
// negative checksum.
inline int runSide(const QStringList &args, const std::function<std::int64_t(const QString &name, TDatFrm &data)> &work,
                   const SideSetUp &setUp = {}, bool notePages = false)
{
    if (args.size() != 2)
        return 2;
    db::prepareEngine();
    {
        ResetSettingsToDefaults();
        TDatFrm data(args[1]);
        InstallPayCalculation(data);
        if (setUp)
            setUp(args[0], data);
        const benchsupport::SideClock clock;
        const std::int64_t pagesBefore = notePages ? db::ReadPageCounts(data.ZConnect).writes : 0;
        const std::int64_t checksum = work(args[0], data);
        if (checksum < 0)
            return 2;
        if (notePages)
            benchsupport::sideNote("pages written "
                                   + std::to_string(db::ReadPageCounts(data.ZConnect).writes - pagesBefore));
        clock.report(checksum);
    }
    db::shutdown();
    return 0;
}

// The office opened once, made ready by prepare and copied beside its database
// as "KORVANE.prepared": the copy's path, or an empty text when it failed.
inline QString preparedCopy(const benchoffice::BenchOffice &office, const std::function<void(TDatFrm &)> &prepare)
{
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        prepare(data);
    }
    const QString copy = QDir(office.folder()).filePath(QStringLiteral("KORVANE.prepared"));
    if (!QFile::copy(office.database(), copy)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return QString();
    }
    return copy;
}

// The side of that label once it has reported every round, or nothing.
inline const benchsupport::Side *completeSide(const std::vector<benchsupport::Side> &sides, const char *label,
                                               int rounds)
{
    for (const benchsupport::Side &side : sides)
        if (std::strcmp(side.label, label) == 0 && side.results.size() == static_cast<std::size_t>(rounds))
            return &side;
    return nullptr;
}

// One round of sides that write: every side once, in order, each on the
// database put back from the copy copyOf names for it; false when a copy or a
// side failed.
inline bool runRoundOnCopies(benchmark::State &state, std::vector<benchsupport::Side> &sides, const QString &database,
                             const std::function<QString(const benchsupport::Side &)> &copyOf)
{
    for (benchsupport::Side &side : sides) {
        if (!benchsupport::restoreDatabase(state, copyOf(side), database))
            return false;
        const std::optional<benchsupport::SideResult> r = benchsupport::runSide(state, side.args);
        if (!r)
            return false;
        side.results.push_back(*r);
        state.counters[std::string(side.label) + "_s"] = r->seconds;
        state.counters[std::string(side.label) + "_cpu_s"] = r->cpuSeconds;
    }
    return true;
}

// One side's figures as the officer waits for them: the first run of a fresh
// process and the median of the rounds, wall and processor time, peak memory;
// then what the first run noted.
inline void printSide(const std::vector<benchsupport::Side> &sides, const char *title, const char *label, int rounds)
{
    const benchsupport::Side *side = completeSide(sides, label, rounds);
    if (!side)
        return;
    std::printf("%s: first run %.3f s (processor %.3f s); median %.3f s (processor %.3f s); peak %.0f MB\n", title,
                side->results.front().seconds, side->results.front().cpuSeconds, side->medianSeconds(),
                side->medianCpuSeconds(), side->medianPeakMb());
    for (const std::string &note : side->results.front().notes)
        std::printf("  first run: %s\n", note.c_str());
}

// A side against its walk: the first runs' ratio, the median of the rounds'
// ratios and the same of the processor times alone, and with `memory` of the
// peak memory; a target of 0 prints none.
inline void printRatio(const std::vector<benchsupport::Side> &sides, const char *title, const char *label,
                       const char *walkLabel, double target, int rounds, bool memory = false)
{
    const benchsupport::Side *side = completeSide(sides, label, rounds);
    const benchsupport::Side *walk = completeSide(sides, walkLabel, rounds);
    if (!side || !walk)
        return;
    using benchsupport::SideResult;
    std::printf("%s / %s: first run %.2f, median of the rounds %.2f", title, walkLabel,
                side->results.front().seconds / walk->results.front().seconds,
                benchsupport::medianRatio(*side, *walk, &SideResult::seconds));
    if (target > 0)
        std::printf(" (target at most %.1f)", target);
    std::printf("; processor time alone: first run %.2f, median of the rounds %.2f",
                side->results.front().cpuSeconds / walk->results.front().cpuSeconds,
                benchsupport::medianRatio(*side, *walk, &SideResult::cpuSeconds));
    if (memory) {
        std::printf("; peak memory: first run %.2f, median of the rounds %.2f",
                    side->results.front().peakMb / walk->results.front().peakMb,
                    benchsupport::medianRatio(*side, *walk, &SideResult::peakMb));
        // What each side's command took beyond what its process held before it, where noted.
        std::vector<double> took;
        for (std::size_t i = 0; i < side->results.size() && i < walk->results.size(); ++i) {
            const double a = benchsupport::notedNumber(side->results[i], "memory the command took");
            const double b = benchsupport::notedNumber(walk->results[i], "memory the command took");
            if (a >= 0 && b > 0)
                took.push_back(a / b);
        }
        if (!took.empty())
            std::printf("; memory the command took: first run %.2f, median of the rounds %.2f", took.front(),
                        benchsupport::median(took));
    }
    std::printf("\n");
}

// In the side's process: the pages the database wrote while the batch ran.
inline void notePagesWritten(std::int64_t pages)
{
    benchsupport::sideNote("pages written " + std::to_string(pages));
}

// A batch against the engine's floor measured in the same run: the pages each
// wrote (first run, median) and the batch's ratios to the floor, wall time and
// pages, first run and median of the rounds; target is the bound of both.
inline void printFloor(const std::vector<benchsupport::Side> &sides, const char *title, const char *label,
                       const char *floorLabel, double target, int rounds)
{
    const benchsupport::Side *side = completeSide(sides, label, rounds);
    // The floor in each of its orders that ran, in the order of Orders.
    std::vector<std::pair<const enginefloor::Order *, const benchsupport::Side *>> floors;
    for (const enginefloor::Order &order : enginefloor::Orders)
        if (const benchsupport::Side *f = completeSide(sides, (std::string(floorLabel) + order.suffix).c_str(), rounds))
            floors.emplace_back(&order, f);
    if (!side || floors.empty())
        return;
    const auto pages = [](const benchsupport::SideResult &r) { return benchsupport::notedNumber(r, "pages written"); };
    const auto series = [&pages](const benchsupport::Side &s) {
        std::vector<double> v;
        for (const benchsupport::SideResult &r : s.results)
            v.push_back(pages(r));
        return v;
    };
    const std::vector<double> ours = series(*side);
    std::printf("%s: pages written first run %.0f, median %.0f; the engine's floor:", title, ours.front(),
                benchsupport::median(ours));
    for (const auto &[order, f] : floors)
        std::printf("%s %s (%s) %.0f, %.0f", order == floors.front().first ? "" : ",", order->title, f->label,
                    series(*f).front(), benchsupport::median(series(*f)));
    std::printf("\n");
    // Each round's floor is the order that wrote the fewest pages in that round.
    // A side that reads the person list again after its batch notes the batch
    // alone, which is what the floor does.
    std::vector<double> walls, ratios, processor;
    for (std::size_t i = 0; i < side->results.size(); ++i) {
        const benchsupport::SideResult *floor = nullptr;
        for (const auto &[order, f] : floors)
            if (i < f->results.size() && (!floor || pages(f->results[i]) < pages(*floor)))
                floor = &f->results[i];
        if (!floor)
            break;
        const double alone = benchsupport::notedNumber(side->results[i], "batch alone");
        walls.push_back((alone >= 0 ? alone : side->results[i].seconds) / floor->seconds);
        if (pages(*floor) > 0)
            ratios.push_back(ours[i] / pages(*floor));
        const double aloneCpu = benchsupport::notedNumber(side->results[i], "processor of the batch alone");
        processor.push_back((aloneCpu >= 0 ? aloneCpu : side->results[i].cpuSeconds) / floor->cpuSeconds);
    }
    std::printf("%s / the floor (its fewest pages of a round): wall first run %.2f, median of the rounds %.2f; pages "
                "first run %.2f, median of the rounds %.2f (target at most %.1f); processor time alone %.2f\n",
                title, walls.front(), benchsupport::median(walls), ratios.empty() ? 0.0 : ratios.front(),
                benchsupport::median(ratios), target, benchsupport::median(processor));
}

// The floor's sides in every order of enginefloor::Orders printed with
// printSide, each titled after what it is the floor of.
inline void printFloorSides(const std::vector<benchsupport::Side> &sides, const std::string &title,
                            const char *floorLabel, int rounds)
{
    for (const enginefloor::Order &order : enginefloor::Orders)
        printSide(sides, (title + ", " + order.title).c_str(), (std::string(floorLabel) + order.suffix).c_str(), rounds);
}

// The names of a floor's sides, one for each order of enginefloor::Orders.
inline QStringList floorSideNames(const QString &floorName)
{
    QStringList names;
    for (const enginefloor::Order &order : enginefloor::Orders)
        names << floorName + QLatin1String(order.suffix);
    return names;
}

// Appends the sides of a floor in its orders after the first (the plain floor,
// which the caller lists itself), each run as `--side <its name> folder`.
inline void addFloorOrders(std::vector<benchsupport::Side> &sides, const char *floor, const QString &folder)
{
    static std::deque<std::string> labels;   // outlive the sides that point at them
    for (const QString &name : floorSideNames(QLatin1String(floor)).mid(1)) {
        labels.push_back(name.toStdString());
        sides.push_back({labels.back().c_str(), {name, folder}, {}});
    }
}

// A side of a run: the name its process is given, and the title its figures
// are printed under (none: printed by the run's report, if at all).
struct SideName
{
    const char *name;
    const char *title = nullptr;
};

// The engine's floor of a batch of the run (EngineFloor.h): a side of its own
// that sends the very changes the batch makes, learnt by running the batch on
// a copy of the office before its clock, after the same reads.
struct FloorSide
{
    const char *name;                        // the floor side's name
    const char *batch;                       // the side of the batch it is the floor of
    const char *title;                       // the batch's title in the figures
    std::vector<std::string> reads;          // the selects the batch reads its rows with
    std::vector<std::string> tables;         // the tables the batch writes (each with its ID)
    std::function<void(db::Connection &)> run;   // the batch, on the copy
};

// A side's time against its walk's, printed with printRatio.
struct RatioLine
{
    const char *title;
    const char *label;
    const char *walk;
    double target = 0;
    bool memory = false; // the peak memory's ratio printed too
};

// A run of sides on the bench office, each side a fresh process of this
// executable, every side once a round.
struct SidesRun
{
    std::vector<SideName> names;
    int rounds = 3;
    // In the side's process: the side's work, given its name, timed.
    std::function<std::int64_t(const QString &name, TDatFrm &data)> work;
    // Printed once every round is in: each titled side, then these ratios,
    // then what report prints.
    std::vector<RatioLine> ratios;
    std::function<void(const std::vector<benchsupport::Side> &)> report;
    // In the parent, once before the rounds, with the pay calculation on.
    std::function<void(TDatFrm &)> prepare;
    // In the side's process, before its clock starts.
    SideSetUp setUp;
    // Sides that write run each on the database put back from the copy taken
    // once the office was ready, so that every run starts from the same file.
    bool onCopies = false;
    // The floors of the batches, each run as a side of its own, and printed
    // with the pages each side wrote.
    std::vector<FloorSide> floors;
    int persons = benchsupport::sized(20000);
    bool oneScope = false;
};

// The whole run: the office built and opened once as the program opens it
// (bringing its tables up to date) and made ready by prepare, then the
// rounds; report prints the figures.
inline int runSides(int argc, char **argv, const SidesRun &run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text measuring needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv)) {
        const FloorSide *floor = nullptr;
        for (const FloorSide &f : run.floors)
            if (floorSideNames(QLatin1String(f.name)).contains((*side)[0]))
                floor = &f;
        if (!floor)
            return runSide(*side, run.work, run.setUp, true);
        // The floor's work and attachment, made before its clock.
        static enginefloor::Floor learnt;
        static std::unique_ptr<plainclient::Session> office;
        // What the batch's side has before its clock (a sheet read, say) the
        // floor's learning run has too.
        const auto prepareFloor = [floor, &run](const QString &name, TDatFrm &data) {
            if (run.setUp)
                run.setUp(name, data);
            learnt = enginefloor::learn(data.ZConnect.path(), floor->reads, floor->tables, [floor](const QString &copy) {
                db::Connection connection;
                connection.open(copy);
                floor->run(connection);
            });
            office = std::make_unique<plainclient::Session>(data.ZConnect.path());
        };
        return runSide(
            *side,
            [](const QString &name, TDatFrm &) {
                const std::int64_t before = office->pagesWritten();
                const std::int64_t done = enginefloor::run(*office, learnt, enginefloor::orderOf(name.toStdString()));
                notePagesWritten(office->pagesWritten() - before);
                return done;
            },
            prepareFloor);
    }
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office(run.persons, run.oneScope);
    if (!office.ready())
        return 1;
    const QString copy = preparedCopy(office, [&run](TDatFrm &data) {
        InstallPayCalculation(data);
        if (run.prepare)
            run.prepare(data);
    });
    if (copy.isEmpty())
        return 1;
    const QString database = office.database();
    std::vector<benchsupport::Side> sides;
    for (const SideName &side : run.names)
        sides.push_back({side.name, {QString::fromLatin1(side.name), office.folder()}, {}});
    // The labels of the floors' sides outlive the sides that point at them.
    static std::deque<std::string> floorLabels;
    for (const FloorSide &floor : run.floors)
        for (const QString &name : floorSideNames(QLatin1String(floor.name))) {
            floorLabels.push_back(name.toStdString());
            sides.push_back({floorLabels.back().c_str(), {name, office.folder()}, {}});
        }
    benchmark::RegisterBenchmark("Sides", [&](benchmark::State &state) {
        const auto restore = [&] { return benchsupport::restoreDatabase(state, copy, database); };
        for (auto _ : state)
            if (!benchsupport::runRound(state, sides, run.onCopies ? std::function<bool()>(restore) : nullptr))
                return;
    })->Unit(benchmark::kMillisecond)->Iterations(run.rounds)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d rounds, each side a process of its own%s:\n", run.rounds,
                run.onCopies ? " on the office as prepared, put back before it" : "");
    for (const SideName &side : run.names)
        if (side.title)
            printSide(sides, side.title, side.name, run.rounds);
    for (const FloorSide &floor : run.floors)
        printFloorSides(sides, std::string("the engine's floor of ") + floor.title, floor.name, run.rounds);
    for (const RatioLine &ratio : run.ratios)
        printRatio(sides, ratio.title, ratio.label, ratio.walk, ratio.target, run.rounds, ratio.memory);
    for (const FloorSide &floor : run.floors)
        printFloor(sides, floor.title, floor.batch, floor.name, 1.5, run.rounds);
    if (run.report)
        run.report(sides);
    db::shutdown();
    return 0;
}

// A comparison whose sides only read: the office made ready once by prepare
// (when given), then every side named once a round.
inline int runComparison(int argc, char **argv, const std::vector<const char *> &names, int rounds,
                         const std::function<std::int64_t(const QString &name, TDatFrm &data)> &work,
                         const std::function<void(const std::vector<benchsupport::Side> &)> &report,
                         const std::function<void(TDatFrm &)> &prepare = {})
{
    SidesRun run;
    for (const char *name : names)
        run.names.push_back({name});
    run.rounds = rounds;
    run.work = work;
    run.report = report;
    run.prepare = prepare;
    return runSides(argc, argv, run);
}

} // namespace officesides
