// The column import on the 20,000-person bench office: a sheet of 20,000 rows
// with five paired amount columns imported with zeroing and without it, and the
// citizen-ID check of the same sheet, each against walking the same TB_SALARY
// rows in the same run.
//
// Each side runs as a process of its own on the office as it was built, copied
// back before every side: an import over the last import's rows would find the
// amounts it is about to write already there and the last run's record
// versions to collect, each round slower than the one before.  A side is timed
// from the start of its work to its end (the import to its commit); the sheet is
// built in memory before.  Each side also reports its processor time: the
// database writes every page synchronously, and the rest of the time is the
// wait for the disk, which other programs on the machine share.
//
// Both imports are also set against the engine's floor ("floor",
// "floor_only", EngineFloor.h): the persons read as the import reads them,
// then the very changes it makes (learnt from an import on a copy before the
// clock) sent straight through fbclient in the engine's best order.  Every
// import and floor prints the pages the database wrote.
//
// The same persons and amounts as a text file ("text"): loaded, split into the
// text page's grid and imported with each line's check, against the same file
// imported without the checks ("text_unchecked"), so that the cost of the
// checks shows apart from the writes.
//
// Run: build/bench/column_import_bench   (prints the medians and the ratios; targets: import at most 3, check at most 1)

#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "dataexchange/TextImport.h"
#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/PayInstall.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "EngineFloor.h"
#include "OfficeSides.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <memory>

namespace {

const int Rounds = benchsupport::roundsOf(3);

QString g_database, g_original;
std::vector<benchsupport::Side> g_sides;

// A row per person of the office: the ID in A and five amounts in B to F.
struct Sheet
{
    TExcel book;
    ColumnImportSource source;
    std::vector<ImportPair> pairs;
    int persons = 0;
};

std::unique_ptr<Sheet> buildSheet(db::Connection &conn)
{
    auto sheet = std::make_unique<Sheet>();
    TExcel &book = sheet->book;
    book.Connect(false);
    book.NewWorkbook();
    db::Statement s = conn.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    int row = 1;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        ++sheet->persons;
        book.SetCellText(1, row, QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size())));
        for (int c = 2; c <= 6; ++c)
            book.SetCellText(c, row, QString::number(100 + (sheet->persons + c) % 900) + QStringLiteral(".50"));
        ++row;
    }
    TExcel *cells = &book;
    sheet->source = {[cells](int c, int r) { return cells->CellText(c, r).trimmed(); }, 1, row - 1, 1};
    for (const auto &[code, column] : {std::pair{"P6", 2}, std::pair{"P7", 3}, std::pair{"P8", 4},
                                       std::pair{"P12", 5}, std::pair{"R2", 6}})
        sheet->pairs.push_back({QLatin1String(code), QString(), column});
    return sheet;
}

// A line per person of the office: the ID, then five amounts in the shapes
// text files hold them (plain, quoted with thousands commas, right-aligned,
// Thai digits), each read whole.  Written before the clock.
QString writeTextFile(db::Connection &conn, const QString &folder)
{
    QStringList lines;
    db::Statement s = conn.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        QString line = QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size()));
        const int n = static_cast<int>(lines.size());
        line += QStringLiteral(",%1.50").arg(100 + n % 900);
        line += QStringLiteral(",\"1,%1.25\"").arg(100 + n % 900);
        line += QStringLiteral(",%1%2.00").arg(QString(20, u' ')).arg(n % 5000);
        line += QStringLiteral(",\u0E51\u0E52\u0E53.\u0E54\u0E55");
        line += QStringLiteral(",%1").arg(n % 97);
        lines << line;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("import.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    return path;
}

// The person list opened and walked row by row, reading the citizen ID and an amount.
std::int64_t walk(TDatFrm &data)
{
    return benchoffice::walkRows(data.ZConnect, QStringLiteral("select * from TB_SALARY"), {}, [](db::Dataset &p) {
        return p.field(QStringLiteral("PID")).asString().size()
               + static_cast<qsizetype>(p.field(QStringLiteral("PAY12")).asCurrency().isZero());
    });
}

// What the import reads of the persons before it writes.
const std::vector<std::string> FloorReads{
    "select ID, PID, BACKTAX, FSTATUS from TB_SALARY"};

// ---------------------------------------------------------------- the sides

// Arguments: "walk", "import", "importonly", "check", "text" or "text_unchecked",
// the office folder.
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
            checksum = walk(data);
            clock.report(checksum);
        } else if (kind.startsWith(QLatin1String("floor"))) {
            const std::unique_ptr<Sheet> sheet = buildSheet(data.ZConnect);
            const ColumnImportOptions options{!kind.startsWith(QLatin1String("floor_only")), false, true, {}};
            const enginefloor::Floor floor =
                enginefloor::learn(data.ZConnect.path(), FloorReads, {"TB_SALARY"}, [&](const QString &copy) {
                    db::Connection connection;
                    connection.open(copy);
                    RunColumnImport(connection, sheet->pairs, sheet->source, options);
                });
            plainclient::Session office(data.ZConnect.path());
            const benchsupport::SideClock clock;
            const std::int64_t before = office.pagesWritten();
            checksum = enginefloor::run(office, floor, enginefloor::orderOf(kind.toStdString()));
            officesides::notePagesWritten(office.pagesWritten() - before);
            clock.report(checksum);
        } else if (kind.startsWith(QLatin1String("text"))) {
            const std::unique_ptr<Sheet> sheet = buildSheet(data.ZConnect);
            const QString path = writeTextFile(data.ZConnect, args[1]);
            const benchsupport::SideClock clock;
            const std::int64_t before = db::ReadPageCounts(data.ZConnect).writes;
            const auto grid = std::make_shared<const TextGrid>(
                SplitTextLines(LoadTextLines(path), u',', ImportLayouts(), 0));
            ColumnImportSource source{[grid](int c, int r) { return grid->rows.at(std::size_t(r)).value(c); }, 1,
                                      static_cast<int>(grid->rows.size()) - 1, 1};
            if (kind == QLatin1String("text"))
                source.rowProblem = [grid](int row, const auto &read) { return grid->checks.problem(row, read); };
            checksum = RunColumnImport(data.ZConnect, sheet->pairs, source, {false, false, true, {}}).written;
            if (checksum != sheet->persons) {
                std::fprintf(stderr, "%s: %lld of %d persons written\n", qPrintable(kind),
                             static_cast<long long>(checksum), sheet->persons);
                return 1;
            }
            officesides::notePagesWritten(db::ReadPageCounts(data.ZConnect).writes - before);
            clock.report(checksum);
        } else {
            const std::unique_ptr<Sheet> sheet = buildSheet(data.ZConnect);
            const benchsupport::SideClock clock;
            const std::int64_t before = db::ReadPageCounts(data.ZConnect).writes;
            if (kind == QLatin1String("check")) {
                checksum = CheckSheetIds(data.ZConnect, sheet->source).size();
            } else if (kind == QLatin1String("import") || kind == QLatin1String("importonly")) {
                const ColumnImportOptions options{kind == QLatin1String("import"), false, true, {}};
                checksum = RunColumnImport(data.ZConnect, sheet->pairs, sheet->source, options).written;
                if (checksum != sheet->persons) {
                    std::fprintf(stderr, "%s: %lld of %d persons written\n", qPrintable(kind),
                                 static_cast<long long>(checksum), sheet->persons);
                    return 1;
                }
            } else {
                return 2;
            }
            officesides::notePagesWritten(db::ReadPageCounts(data.ZConnect).writes - before);
            clock.report(checksum);
        }
    }
    db::shutdown();
    return 0;
}

void BM_ColumnImportAgainstWalk(benchmark::State &state)
{
    const auto restore = [&] { return benchsupport::restoreDatabase(state, g_original, g_database); };
    for (auto _ : state) {
        if (!benchsupport::runRound(state, g_sides, restore))
            return;
        state.SetIterationTime(g_sides[1].results.back().seconds);
    }
}

BENCHMARK(BM_ColumnImportAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

void printSide(const benchsupport::Side &side, const benchsupport::Side &walk, const char *what, double target)
{
    if (side.results.size() != static_cast<std::size_t>(Rounds))
        return;
    using benchsupport::SideResult;
    std::printf("%s: %.3f s (processor %.3f s), ratio to the walk, the median of the rounds: %.2f (processor %.2f)",
                what, side.medianSeconds(), side.medianCpuSeconds(),
                benchsupport::medianRatio(side, walk, &SideResult::seconds),
                benchsupport::medianRatio(side, walk, &SideResult::cpuSeconds));
    if (target > 0)
        std::printf(" (target at most %.0f)", target);
    std::printf("\n");
}

// A floor's sides in every order, each against the walk.
void printFloorSides(const benchsupport::Side &walk, const char *floor)
{
    for (const enginefloor::Order &order : enginefloor::Orders)
        for (const benchsupport::Side &side : g_sides)
            if (side.label == std::string(floor) + order.suffix)
                printSide(side, walk, (std::string("  its changes through fbclient, ") + order.title).c_str(), 0);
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
               side("import", "import"),
               side("floor", "floor"),
               side("import_only", "importonly"),
               side("floor_only", "floor_only"),
               side("check", "check"),
               side("text", "text"),
               side("text_unchecked", "text_unchecked")};
    for (const char *floor : {"floor", "floor_only"})
        officesides::addFloorOrders(g_sides, floor, office.folder());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &walkSide = g_sides[0];
    if (walkSide.results.size() == static_cast<std::size_t>(Rounds)) {
        std::printf("medians of %d rounds, each side a process of its own on the office as built:\n", Rounds);
        std::printf("walking %d persons: %.3f s (processor %.3f s)\n", office.persons(), walkSide.medianSeconds(),
                    walkSide.medianCpuSeconds());
        printSide(g_sides[1], walkSide, "column import of every person, five columns, zeroing first", 3);
        printFloorSides(walkSide, "floor");
        printSide(g_sides[3], walkSide, "the same without zeroing", 0);
        printFloorSides(walkSide, "floor_only");
        printSide(g_sides[5], walkSide, "citizen-ID check of the same sheet", 1);
        printSide(g_sides[6], walkSide, "the same amounts from a text file, each line checked", 0);
        printSide(g_sides[7], walkSide, "the same text file without the line checks", 0);
        std::printf("text file: first round %.3f s (processor %.3f s), without the checks %.3f s (processor %.3f s); "
                    "peak memory, the median: %.0f MB, without the checks %.0f MB\n",
                    g_sides[6].results.front().seconds, g_sides[6].results.front().cpuSeconds,
                    g_sides[7].results.front().seconds, g_sides[7].results.front().cpuSeconds,
                    g_sides[6].medianPeakMb(), g_sides[7].medianPeakMb());
        officesides::printFloor(g_sides, "column import, zeroing first", "import", "floor", 1.5, Rounds);
        officesides::printFloor(g_sides, "column import without zeroing", "import_only", "floor_only", 1.5, Rounds);
    }
    db::shutdown();
    return 0;
}
