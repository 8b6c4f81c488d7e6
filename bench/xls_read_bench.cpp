// Reading the 20,000 rows of 30 cells (15 texts, 15 numbers) that the program writes
// to an Excel 97-2003 file, against python3-xlrd reading the same file.  Ours is
// TExcel.Open, as the import windows call it, then every cell's text through CellText;
// xlrd's is open_workbook, then every cell's value, timed inside Python without the
// interpreter's start.  Both let the workbook go outside the clock.
//
// Run: build/bench/xls_read_bench   (prints the times and the ratio xlrd / ours)

#include "XlsBenchData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace xlsbench;

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xls"));
    writeThroughExcel(allTexts(), path);

    // Each run reads into a component made before the clock starts and freed after
    // it stops, as xlrd's workbook is let go outside its clock.
    qint64 cells = 0;
    const auto timedRead = [&](bool everyCell) {
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            TExcel excel;
            excel.Connect(true);
            const auto t0 = std::chrono::steady_clock::now();
            excel.Open(path);
            if (everyCell) {
                cells = 0;
                for (int r = 1; r <= Rows; ++r)
                    for (int c = 1; c <= Columns; ++c)
                        cells += excel.CellText(c, r).isEmpty() ? 0 : 1;
            }
            best = std::min(best, benchsupport::secondsSince(t0));
        }
        return best;
    };
    const double openOnly = timedRead(false);
    const double ours = timedRead(true);

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(XlrdScript), path});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "xlrd failed: %s\n", python.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> answer = python.readAllStandardOutput().trimmed().split(' ');
    const double xlrd = answer.value(0).toDouble();

    std::printf("%d rows x %d cells from .xls written by the program (%lld bytes, best of 5)\n", Rows, Columns,
                static_cast<long long>(QFileInfo(path).size()));
    std::printf("  TExcel.Open: %.3f s\n", openOnly);
    std::printf("  TExcel.Open + CellText of every cell: %.3f s (%lld cells)\n", ours, static_cast<long long>(cells));
    std::printf("  python3-xlrd open_workbook + every value: %.3f s (%s cells, best of 3)\n", xlrd,
                answer.value(1).constData());
    std::printf("  ratio xlrd / ours: %.1f (target: at least 5)\n", xlrd / ours);
    return 0;
}
