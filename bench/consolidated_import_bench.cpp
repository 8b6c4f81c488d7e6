// The consolidated deduction import on the 20,000-person bench office: a sheet
// of one row per person read into one expense column (each person found, its
// row stored and its column posted), against the engine's floor in the same
// run: isql-fb inserting the same 20,000 rows into TB_SUMARYTB from a script
// and posting the same amounts into the persons' column in one transaction,
// once with the persons taken every eleventh in ID order pass after pass and
// once in ID order; the better of the two in each round is the floor.  All
// print the pages the database wrote (isql-fb's own statistics for it).
//
// Firebird embedded lets one process at a time have the database file, so the
// import runs as a process of its own (`--side import`), as isql-fb does, and
// this process is detached while either runs.  Both are timed from their start
// of work to their detach: the import opens the workbook, reads the sheet, stores
// and posts; isql-fb reads its script and inserts.
//
// Each run starts from a copy of the office as it was built.  Clearing the rows
// between runs instead is not the same state: Firebird keeps the deleted rows
// until a later reader collects them, so the import's scan of TB_SUMARYTB then
// purges the last run's 20,000 rows, with every page written synchronously, and
// the import grows slower from one round to the next.
//
// Run: build/bench/consolidated_import_bench   (prints the medians and the ratio import / isql; target: at most 2)

#include "deductions/ConsolidatedImport.h"
#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/Excel.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "EngineFloor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int Column = 15;
const int Rounds = benchsupport::roundsOf(4);

struct Fixture
{
    QString database;   // the office's file, which each run uses
    QString original;   // the office as built, copied over the database before each run
    QString workbook;
    QString script;       // the postings every eleventh person, pass after pass
    QString scriptById;   // the postings in ID order
    int persons = 0;
};

Fixture g_fx;
benchsupport::Side g_import{"import", {}, {}};
std::vector<double> g_isql, g_isqlById;
std::vector<std::int64_t> g_isqlWrites, g_isqlByIdWrites;

// A, the citizen ID; B, the account; C, the amount; one row per person from row 2.
// The same rows as isql-fb inserts.
bool buildInputs(db::Connection &conn, Fixture &fx)
{
    const QDir folder = QFileInfo(conn.path()).absoluteDir();
    TExcel book;
    book.Connect(false);
    book.NewWorkbook();
    QFile script(folder.filePath(QStringLiteral("insert.sql")));
    QFile scriptById(folder.filePath(QStringLiteral("insert-by-id.sql")));
    if (!script.open(QIODevice::WriteOnly) || !scriptById.open(QIODevice::WriteOnly))
        return false;
    script.write("set stats on;\n");
    scriptById.write("set stats on;\n");
    db::Statement s = conn.query(QStringLiteral("select ID, PID, SUR, NAME from TB_SALARY order by ID"));
    int row = 2;
    std::vector<QByteArray> postings;
    while (s.next()) {
        ++fx.persons;
        const QString pid = db::valueToString(s.value(1));
        const QString account = QStringLiteral("981-0-%1").arg(fx.persons, 5, 10, QLatin1Char('0'));
        const QString amount = QString::number(100 + fx.persons % 900) + QStringLiteral(".50");
        book.SetCellText(1, row, pid);
        book.SetCellText(2, row, account);
        book.SetCellText(3, row, amount);
        QString name = db::valueToString(s.value(2)) + db::valueToString(s.value(3));
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QByteArray insert = QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, PAY, "
                                                 "BALANCE, FLAGS) values (%1, 1, %2, '%3', '%4', '%5', %6, 0, 0, 0);\n")
                                      .arg(s.integerValue(0))
                                      .arg(Column)
                                      .arg(name, pid, account, amount)
                                      .toUtf8();
        script.write(insert);
        scriptById.write(insert);
        postings.push_back(QStringLiteral("update TB_SALARY set PAY%1 = %2 where ID = %3;\n")
                               .arg(Column)
                               .arg(amount)
                               .arg(s.integerValue(0))
                               .toUtf8());
        ++row;
    }
    for (const std::size_t i : enginefloor::spread(postings.size()))
        script.write(postings[i]);
    for (const QByteArray &posting : postings)
        scriptById.write(posting);
    script.write("commit;\n");
    scriptById.write("commit;\n");
    fx.script = script.fileName();
    fx.scriptById = scriptById.fileName();
    book.SetFileFormat(ftExcel972003);
    book.SaveAs(folder.filePath(QStringLiteral("bank.xls")));
    fx.workbook = folder.filePath(QStringLiteral("bank.xls"));
    return QFile::exists(fx.workbook);
}

// ---------------------------------------------------------------- the import's process

// Arguments: the database, the workbook, the number of persons.
int runImportSide(const QStringList &args)
{
    if (args.size() != 4 || args[0] != QLatin1String("import"))
        return 2;
    db::prepareEngine();
    const benchsupport::SideClock clock;
    TExcel book;
    book.Connect(false);
    book.Open(args[2]);
    const int persons = args[3].toInt();
    const ConsolidatedReadSettings settings{2, persons + 1, 1, 2, 3, 0};
    db::Connection conn;
    conn.open(args[1]);
    const std::vector<ConsolidatedSheetRow> rows = ReadConsolidatedSheet(book, settings);
    const std::int64_t pages = db::ReadPageCounts(conn).writes;
    const QStringList problems =
        ImportConsolidatedRows(conn, QStringLiteral("bank.xls"), QStringLiteral("Sheet1"), Column, rows);
    benchsupport::sideNote("pages written " + std::to_string(db::ReadPageCounts(conn).writes - pages));
    conn.close();
    if (static_cast<int>(rows.size()) != persons || problems.size() != 2) {
        std::fprintf(stderr, "import: %zu rows, %lld problem lines\n", rows.size(),
                     static_cast<long long>(problems.size()) - 2);
        return 1;
    }
    clock.report(static_cast<std::int64_t>(rows.size()));
    db::shutdown();
    return 0;
}

// ---------------------------------------------------------------- the benchmark

// Each round runs both, each on the database as built; the rounds start with
// each side in turn.
void BM_ImportAgainstIsql(benchmark::State &state)
{
    int round = 0;
    for (auto _ : state) {
        const auto isqlOf = [&](const QString &script, std::vector<double> &times, std::vector<std::int64_t> &writes) {
            if (!benchsupport::restoreDatabase(state, g_fx.original, g_fx.database))
                return false;
            const auto t = benchsupport::isqlRunCountingWrites(state, script, g_fx.database);
            if (t) {
                times.push_back(t->first);
                writes.push_back(t->second);
            }
            return t.has_value();
        };
        const auto isql = [&] {
            return isqlOf(g_fx.script, g_isql, g_isqlWrites) && isqlOf(g_fx.scriptById, g_isqlById, g_isqlByIdWrites);
        };
        const auto import = [&] {
            if (!benchsupport::restoreDatabase(state, g_fx.original, g_fx.database))
                return false;
            const std::optional<benchsupport::SideResult> r = benchsupport::runSide(state, g_import.args);
            if (r) {
                g_import.results.push_back(*r);
                state.counters["import_s"] = r->seconds;
                state.counters["import_cpu_s"] = r->cpuSeconds;
            }
            return r.has_value();
        };
        const bool done = round++ % 2 == 0 ? import() && isql() : isql() && import();
        if (!done)
            return;
        state.SetIterationTime(g_import.results.back().seconds);
    }
    state.counters["rows"] = g_fx.persons;
}

BENCHMARK(BM_ImportAgainstIsql)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runImportSide(*side);
    benchmark::Initialize(&argc, argv);
    db::prepareEngine();
    benchoffice::BenchOffice office;
    if (!office.ready())
        return 1;
    g_fx.database = office.database();
    g_fx.original = QDir(office.folder()).filePath(QStringLiteral("KORVANE.built"));
    {
        // Opened once as the program opens it, then detached: the runs attach on their own.
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        if (!buildInputs(data.ZConnect, g_fx)) {
            std::fprintf(stderr, "cannot write the workbook or the isql script\n");
            return 1;
        }
    }
    if (!QFile::copy(g_fx.database, g_fx.original)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return 1;
    }
    g_import.args = {QStringLiteral("import"), g_fx.database, g_fx.workbook, QString::number(g_fx.persons)};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_import.results.size() == static_cast<std::size_t>(Rounds) && g_isqlById.size() == static_cast<std::size_t>(Rounds)) {
        // Each round's floor is the isql-fb run that wrote fewer pages.
        std::vector<double> times, pages, importPages, spreadPages, byIdPages;
        for (int i = 0; i < Rounds; ++i) {
            const std::size_t r = static_cast<std::size_t>(i);
            const bool byId = g_isqlByIdWrites[r] < g_isqlWrites[r];
            const double floorSeconds = byId ? g_isqlById[r] : g_isql[r];
            const double floorPages = static_cast<double>(byId ? g_isqlByIdWrites[r] : g_isqlWrites[r]);
            times.push_back(g_import.results[r].seconds / floorSeconds);
            importPages.push_back(benchsupport::notedNumber(g_import.results[r], "pages written"));
            spreadPages.push_back(static_cast<double>(g_isqlWrites[r]));
            byIdPages.push_back(static_cast<double>(g_isqlByIdWrites[r]));
            pages.push_back(floorPages > 0 ? importPages.back() / floorPages : 0);
        }
        std::printf("medians of %d rounds, each run a process of its own on the office as built:\n", Rounds);
        std::printf("isql-fb inserting %d rows and posting them every 11th person: %.3f s, pages written first run %.0f, "
                    "median %.0f\n",
                    g_fx.persons, benchsupport::median(g_isql), spreadPages.front(), benchsupport::median(spreadPages));
        std::printf("the same posting them by ID: %.3f s, pages written first run %.0f, median %.0f\n",
                    benchsupport::median(g_isqlById), byIdPages.front(), benchsupport::median(byIdPages));
        std::printf("consolidated import of %d rows: %.3f s (processor %.3f s), pages written first run %.0f, median "
                    "%.0f\n",
                    g_fx.persons, g_import.medianSeconds(), g_import.medianCpuSeconds(), importPages.front(),
                    benchsupport::median(importPages));
        std::printf("import / the floor: wall first run %.2f, median of the rounds %.2f (target at most 1.5); pages "
                    "first run %.2f, median of the rounds %.2f (target at most 1.5)\n",
                    times.front(), benchsupport::median(times), pages.front(), benchsupport::median(pages));
    }
    db::shutdown();
    return 0;
}
