// Writing 20,000 rows of 30 cells (15 texts, 15 numbers) to an Excel 97-2003 file,
// against python3-xlwt writing the same cells.  Ours is timed twice: filling the
// workbook through TExcel cell by cell, as the export windows do, then saving; and
// filling the workbook directly.  Both sides make their texts before the clock starts,
// and xlwt's time is measured inside Python, without the interpreter's start.
//
// Run: build/bench/xls_write_bench   (prints the times and the ratio xlwt / ours)

#include "XlsBenchData.h"

#include "foundation/workbook/WorkbookFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace xlsbench;

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xls"));
    const std::vector<QString> texts = allTexts();
    const auto text = [&](int r, int c) -> const QString & { return texts[static_cast<size_t>(r) * Columns + c]; };

    const double throughExcel = bestOf(3, [&] { writeThroughExcel(texts, ours); });

    const double direct = bestOf(3, [&] {
        workbook::Workbook book;
        workbook::Sheet &sheet = book.addSheet(QStringLiteral("Sheet1"));
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                workbook::Cell &cell = sheet.cellAt(r, c);
                if (c % 2 == 0) {
                    cell.type = workbook::CellType::Text;
                    cell.text = text(r, c);
                } else {
                    cell.type = workbook::CellType::Number;
                    cell.number = numberOf(r, c);
                }
            }
        workbook::SaveXls(book, ours);
    });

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

    std::printf("%d rows x %d cells to .xls (best of 3)\n", Rows, Columns);
    std::printf("  TExcel cell by cell + SaveAs: %.3f s (%lld bytes)\n", throughExcel,
                static_cast<long long>(QFileInfo(ours).size()));
    std::printf("  workbook filled directly + SaveXls: %.3f s\n", direct);
    std::printf("  python3-xlwt: %.3f s (%lld bytes)\n", xlwt,
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("xlwt.xls"))).size()));
    std::printf("  ratio xlwt / ours: %.1f through TExcel, %.1f direct (target: at least 10)\n", xlwt / throughExcel,
                xlwt / direct);
    return 0;
}
