// Reading the 20,000 rows of 30 cells (15 texts, 15 numbers) that the program writes
// to an Excel 97-2003 file, against python3-xlrd reading the same file.  Ours is
// TExcel.Open, as the import windows call it, then every cell's text through CellText,
// each a process of its own, so the first run of a fresh process is what the officer
// waits for (the open alone is timed too); xlrd's is open_workbook, then every cell's
// value, timed inside Python without the interpreter's start, the best of 3.  The
// first run and the median of ours are printed, wall and processor time, with the
// peak memory.
//
// Run: build/bench/xls_read_bench   (prints the times and the ratio xlrd / ours; target at least 5)

#include "XlsBenchData.h"

#include "OfficeSides.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace xlsbench;

namespace {

const int Rounds = benchsupport::roundsOf(3);

const char *XlrdScript = R"PY(
import sys, time, xlrd
best = 1e9
for _ in range(3):
    start = time.perf_counter()
    b = xlrd.open_workbook(sys.argv[1])
    s = b.sheet_by_index(0)
    cells = 0
    for r in range(s.nrows):
        for v in s.row_values(r):
            cells += 1
    best = min(best, time.perf_counter() - start)
    del b, s
print(best, cells)
)PY";

std::vector<benchsupport::Side> g_sides;

// In a side's process (arguments: "open" or "read", the file): the file opened
// into a component made before the clock starts, and with "read" every cell's
// text; the number of cells read.
int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const bool everyCell = args[0] == QLatin1String("read");
    TExcel excel;
    excel.Connect(true);
    return benchsupport::timeSide([&] {
        excel.Open(args[1]);
        std::int64_t cells = 0;
        if (everyCell)
            for (int r = 1; r <= Rows; ++r)
                for (int c = 1; c <= Columns; ++c)
                    cells += excel.CellText(c, r).isEmpty() ? 0 : 1;
        return cells;
    });
}

void BM_Read(benchmark::State &state)
{
    for (auto _ : state)
        if (!benchsupport::runRound(state, g_sides))
            return;
}

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xls"));
    writeThroughExcel(allTexts(), path);
    g_sides = {{"open", {QStringLiteral("open"), path}, {}}, {"read", {QStringLiteral("read"), path}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(XlrdScript), path});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "xlrd failed: %s\n", python.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> answer = python.readAllStandardOutput().trimmed().split(' ');
    const double xlrd = answer.value(0).toDouble();

    std::printf("%d rows x %d cells from .xls written by the program (%lld bytes), %d rounds, each of ours a "
                "process of its own:\n",
                Rows, Columns, static_cast<long long>(QFileInfo(path).size()), Rounds);
    officesides::printSide(g_sides, "  TExcel.Open", "open", Rounds);
    officesides::printSide(g_sides, "  TExcel.Open + CellText of every cell", "read", Rounds);
    std::printf("  python3-xlrd open_workbook + every value: %.3f s (%s cells, best of 3)\n", xlrd,
                answer.value(1).constData());
    if (const benchsupport::Side *read = officesides::completeSide(g_sides, "read", Rounds))
        std::printf("  ratio xlrd / ours: first run %.1f, median %.1f (target: at least 5)\n",
                    xlrd / read->results.front().seconds, xlrd / read->medianSeconds());
    return 0;
}
