// The allocation of the creditors' debt lines over the 20,000 persons of the
// bench office, three lines each, against walking the same persons with their
// calculated fields in the same run.  The lines ask more than some persons
// keep, so whole, partial and empty deductions are all written.
//
// Each side runs as a process of its own on the office with its lines as they
// were read (no PAY or BALANCE yet), copied back before every round: an
// allocation run over the last run's lines would find other values to write and
// the last run's record versions to collect, each round slower than the one
// before.  Both are timed after the data module is open, the walk from opening
// the person list, the allocation from its start to its commit; each side also
// reports its processor time, the rest being the wait for the disk (the
// database writes every page synchronously).
//
// The reading of a creditor's list goes the same way: a sheet of 20,000 rows
// (every person of the office once, under an account none of the stored lines
// has) read into TB_SAVING beside the 60,000 lines already there, against the
// same walk, the database put back before each side; and once a sheet of the
// 65,536 rows an Excel 97-2003 sheet can hold, every person three or four times
// under other accounts.  The read is timed from opening the workbook to the
// commit.
//
// Run: build/bench/debt_allocation_bench   (prints the medians and the ratios of the allocation and the read to the walk)

#include "deductions/DebtLists.h"
#include "foundation/DatUnt.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Engine.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PaySettings.h"

#include "BenchOffice.h"
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int PayMonth = 5;
const int Rounds = benchsupport::roundsOf(3);

QString g_database, g_original;
std::vector<benchsupport::Side> g_sides, g_readSides, g_largestSide;
const int LargestSheet = benchsupport::sized(65536);

// Three debts a person in the order of their accounts: 2,000, 6,000 and 9,000.
// Gives the persons' citizen IDs.
QStringList prepareLines(db::Connection &conn)
{
    db::Transaction transaction(conn);
    conn.execute(QStringLiteral("delete from TB_SAVING"));
    db::Statement persons(conn, QStringLiteral("select PID from TB_SALARY"));
    QStringList pids;
    persons.execute();
    while (persons.next()) {
        const std::string_view t = persons.textValue(0);
        pids << QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    db::Statement insert(conn, QStringLiteral("insert into TB_SAVING (PID, BID, TID, PNAME, PRICE) "
                                              "values (?, ?, 'bench', 'bench', ?)"));
    const int prices[] = {2000, 6000, 9000};
    for (const QString &pid : pids)
        for (int k = 0; k < 3; ++k)
            insert.execute({pid, QStringLiteral("006%1").arg(k), Currency::baht(prices[k])});
    transaction.commit();
    return pids;
}

// A creditor's list of rows rows, its persons taken in turn from pids: the
// citizen ID as text, an account of the round through the persons, an amount.
void writeDebtList(const QStringList &pids, int rows, const QString &path)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("bank"));
    for (int r = 0; r < rows; ++r) {
        const auto n = static_cast<qsizetype>(r);
        sheetcell::Text(sheet, r, 0, pids[n % pids.size()]);
        sheetcell::Text(sheet, r, 1, QStringLiteral("900%1").arg(n / pids.size()));
        sheetcell::Number(sheet, r, 2, 1500.0 + static_cast<double>(r % 7));
    }
    workbook::SaveXls(book, path);
}

// Reads the list as the window does: the workbook opened, the rows taken, then
// stored.  Gives the lines stored.
std::int64_t readList(TDatFrm &data, const QString &path, int rows)
{
    TExcel excel;
    excel.Connect(false);
    excel.Open(path);
    DebtSheetLayout layout;
    layout.firstRow = 1;
    layout.lastRow = rows;
    StoreDebtRows(data.ZConnect, QStringLiteral("bench"), ReadDebtSheet(excel, layout));
    return std::get<std::int64_t>(data.ZConnect.scalar(QStringLiteral("select count(*) from TB_SAVING")));
}

// ---------------------------------------------------------------- the sides

// Arguments: "walk" or "allocate", the office folder; or "read", the office
// folder, the workbook and its rows.
int runSide(const QStringList &args)
{
    if (args.size() != 2 && !(args.size() == 4 && args[0] == QLatin1String("read")))
        return 2;
    db::prepareEngine();
    std::int64_t checksum = 0;
    {
        ResetSettingsToDefaults();
        TDatFrm data(args[1]);
        InstallPayCalculation(data);
        const benchsupport::SideClock clock;
        if (args[0] == QLatin1String("walk")) {
            checksum = benchoffice::walkPersons(data.SalTbl, QStringLiteral("select * from TB_SALARY order by ID"), {});
        } else if (args[0] == QLatin1String("read")) {
            checksum = readList(data, args[2], args[3].toInt());
        } else if (args[0] == QLatin1String("allocate")) {
            AllocateDebts(data.ZConnect, PaySettings::FromGlobals(PayMonth));
            checksum = std::get<std::int64_t>(
                data.ZConnect.scalar(QStringLiteral("select count(*) from TB_SAVING where PAY is not null")));
        } else {
            return 2;
        }
        clock.report(checksum);
    }
    db::shutdown();
    return 0;
}

void BM_AllocationAgainstWalk(benchmark::State &state)
{
    for (auto _ : state) {
        if (!benchsupport::restoreDatabase(state, g_original, g_database) || !benchsupport::runRound(state, g_sides))
            return;
        state.SetIterationTime(g_sides[1].results.back().seconds);
    }
}

BENCHMARK(BM_AllocationAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

// Rounds of reading sides, each from the database as built; the iteration
// takes the time of the side at timed.
void readRounds(benchmark::State &state, std::vector<benchsupport::Side> &sides, std::size_t timed)
{
    const auto restore = [&state] { return benchsupport::restoreDatabase(state, g_original, g_database); };
    for (auto _ : state) {
        if (!benchsupport::runRound(state, sides, restore))
            return;
        state.SetIterationTime(sides[timed].results.back().seconds);
    }
}

void BM_ReadingAgainstWalk(benchmark::State &state)
{
    readRounds(state, g_readSides, 1);
}

BENCHMARK(BM_ReadingAgainstWalk)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseManualTime();

void BM_ReadingTheLargestSheet(benchmark::State &state)
{
    readRounds(state, g_largestSide, 0);
}

BENCHMARK(BM_ReadingTheLargestSheet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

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
    benchoffice::BenchOffice office(benchsupport::sized(20000));
    if (!office.ready())
        return 1;
    g_database = office.database();
    g_original = QDir(office.folder()).filePath(QStringLiteral("KORVANE.read"));
    const QString list = QDir(office.folder()).filePath(QStringLiteral("list.xls"));
    const QString largest = QDir(office.folder()).filePath(QStringLiteral("largest.xls"));
    {
        ResetSettingsToDefaults();
        TDatFrm data(office.folder());
        const QStringList pids = prepareLines(data.ZConnect);
        writeDebtList(pids, office.persons(), list);
        writeDebtList(pids, LargestSheet, largest);
    }
    if (!QFile::copy(g_database, g_original)) {
        std::fprintf(stderr, "cannot copy the office database\n");
        return 1;
    }
    g_sides = {{"walk", {QStringLiteral("walk"), office.folder()}, {}},
               {"allocation", {QStringLiteral("allocate"), office.folder()}, {}}};
    g_readSides = {{"walk_r", {QStringLiteral("walk"), office.folder()}, {}},
                   {"read", {QStringLiteral("read"), office.folder(), list, QString::number(office.persons())}, {}}};
    g_largestSide = {{"read_largest", {QStringLiteral("read"), office.folder(), largest, QString::number(LargestSheet)}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const benchsupport::Side &walk = g_sides[0];
    const benchsupport::Side &allocation = g_sides[1];
    if (allocation.results.size() == static_cast<std::size_t>(Rounds)) {
        const double a = allocation.medianSeconds(), cpu = allocation.medianCpuSeconds(), w = walk.medianSeconds();
        std::printf("medians of %d rounds, each side a process of its own on the lines as read:\n", Rounds);
        std::printf("walking the %d persons of the office: %.3f s (processor %.3f s)\n", office.persons(), w,
                    walk.medianCpuSeconds());
        std::printf("debt allocation of %d lines: %.3f s, processor %.3f s, waiting %.3f s\n", 3 * office.persons(), a,
                    cpu, std::max(0.0, a - cpu));
        std::printf("debt allocation: ratio to the walk: %.2f (target at most 4); processor time alone: %.2f\n",
                    a / w, cpu / w);
    }
    const benchsupport::Side &readWalk = g_readSides[0];
    const benchsupport::Side &read = g_readSides[1];
    if (read.results.size() == static_cast<std::size_t>(Rounds)) {
        const double r = read.medianSeconds(), w = readWalk.medianSeconds();
        std::printf("reading a list of %d rows beside %d stored lines: %.3f s (processor %.3f s, peak %.0f MB); "
                    "the walk %.3f s\n",
                    office.persons(), 3 * office.persons(), r, read.medianCpuSeconds(), read.medianPeakMb(), w);
        std::printf("reading a debt list: ratio to the walk: %.2f (target at most 3)\n", r / w);
    }
    if (g_largestSide[0].results.size() == 1) {
        const benchsupport::SideResult &l = g_largestSide[0].results.front();
        std::printf("reading a list of %d rows: %.3f s (processor %.3f s, peak %.0f MB)\n", LargestSheet, l.seconds,
                    l.cpuSeconds, l.peakMb);
    }
    db::shutdown();
    return 0;
}
