// Writing 20,000 rows of 30 cells (15 texts, 15 numbers) to an Excel 97-2003 file,
// against python3-xlwt writing the same cells.  Ours is timed twice: filling the
// workbook through TExcel cell by cell, as the export windows do, then saving; and
// filling the workbook directly.  Each of ours is a process of its own, so the first
// run of a fresh process is what the officer waits for.  Both sides make their texts
// before the clock starts, and xlwt's time is measured inside Python, without the
// interpreter's start, the best of 3.  The first run and the median of ours are
// printed, wall and processor time, with the peak memory.
//
// Run: build/bench/xls_write_bench   (prints the times and the ratio xlwt / ours; target at least 10)

#include "XlsBenchData.h"

#include "OfficeSides.h"

#include "foundation/workbook/WorkbookFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace xlsbench;

namespace {

const int Rounds = benchsupport::roundsOf(3);

const char *XlwtScript = R"PY(
import sys, time, xlwt
rows, cols = int(sys.argv[2]), int(sys.argv[3])
values = [[(u'นาย ทดสอบ ลำดับที่ %d' % r if c == 0 else u'หน่วยงาน %d แถว %d' % (c, r % 500))
           if c % 2 == 0 else r * 3 + c + 0.25 for c in range(cols)] for r in range(rows)]
start = time.perf_counter()
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
for r, cells in enumerate(values):
    row = ws.row(r)
    for c, v in enumerate(cells):
        row.write(c, v)
    if r % 1000 == 999:
        ws.flush_row_data()
wb.save(sys.argv[1])
print(time.perf_counter() - start)
)PY";

std::vector<benchsupport::Side> g_sides;

void writeDirectly(const std::vector<QString> &texts, const QString &path)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Sheet1"));
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            workbook::Cell &cell = sheet.cellAt(r, c);
            if (c % 2 == 0) {
                cell.type = workbook::CellType::Text;
                cell.text = texts[static_cast<size_t>(r) * Columns + c];
            } else {
                cell.type = workbook::CellType::Number;
                cell.number = numberOf(r, c);
            }
        }
    workbook::SaveXls(book, path);
}

// In a side's process (arguments: "excel" or "direct", the file): the texts
// made before the clock starts, then the workbook filled and saved; its size.
int runSide(const QStringList &args)
{
    if (args.size() != 2)
        return 2;
    const std::vector<QString> texts = allTexts();
    const bool throughExcel = args[0] == QLatin1String("excel");
    return benchsupport::timeSide([&] {
        if (throughExcel)
            writeThroughExcel(texts, args[1]);
        else
            writeDirectly(texts, args[1]);
        return static_cast<std::int64_t>(QFileInfo(args[1]).size());
    });
}

void BM_Write(benchmark::State &state)
{
    for (auto _ : state)
        if (!benchsupport::runRound(state, g_sides))
            return;
}

BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Iterations(Rounds)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const auto side = benchsupport::sideArguments(argc, argv))
        return runSide(*side);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xls"));
    g_sides = {{"excel", {QStringLiteral("excel"), ours}, {}},
               {"direct", {QStringLiteral("direct"), dir.filePath(QStringLiteral("direct.xls"))}, {}}};
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double xlwt = 1e9;
    for (int i = 0; i < 3; ++i) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(XlwtScript), dir.filePath(QStringLiteral("xlwt.xls")),
                      QString::number(Rows), QString::number(Columns)});
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            std::fprintf(stderr, "xlwt failed: %s\n", python.readAllStandardError().constData());
            return 1;
        }
        xlwt = std::min(xlwt, python.readAllStandardOutput().trimmed().toDouble());
    }

    std::printf("%d rows x %d cells to .xls (%lld bytes), %d rounds, each of ours a process of its own:\n", Rows,
                Columns, static_cast<long long>(QFileInfo(ours).size()), Rounds);
    officesides::printSide(g_sides, "  TExcel cell by cell + SaveAs", "excel", Rounds);
    officesides::printSide(g_sides, "  workbook filled directly + SaveXls", "direct", Rounds);
    std::printf("  python3-xlwt: %.3f s (%lld bytes, best of 3)\n", xlwt,
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("xlwt.xls"))).size()));
    const benchsupport::Side *excel = officesides::completeSide(g_sides, "excel", Rounds);
    const benchsupport::Side *direct = officesides::completeSide(g_sides, "direct", Rounds);
    if (excel && direct)
        std::printf("  ratio xlwt / ours: first run %.1f through TExcel, %.1f direct; median %.1f through TExcel, "
                    "%.1f direct (target: at least 10)\n",
                    xlwt / excel->results.front().seconds, xlwt / direct->results.front().seconds,
                    xlwt / excel->medianSeconds(), xlwt / direct->medianSeconds());
    return 0;
}
