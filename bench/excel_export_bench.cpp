// The custom Excel export of the 20,000-person bench office with 30 items to
// .xls, and the merge of 30 items into an .xlsx of 20,000 rows, each against
// walking the same TB_SALARY rows with the pay calculation in the same run.
//
// Run: build/bench/excel_export_bench   (prints the times and the ratios; targets: export at most 2, merge at most 3)

#include "dataexchange/CustomExport.h"
#include "dataexchange/MergePairing.h"
#include "dataexchange/WorkbookMerge.h"
#include "foundation/DatUnt.h"
#include "foundation/MergeFields.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "OfficeBench.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
QTemporaryDir *g_folder = nullptr;
QStringList g_lines;
QString g_book;
double g_export = std::numeric_limits<double>::max();
double g_merge = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
int g_persons = 0;
const QString AllPersons = QStringLiteral("select * from TB_SALARY order by ID");

// The office's citizen IDs, one a row from row 2 in column A, under a heading.
void buildWorkbook(TDatFrm &data)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    workbook::Cell &heading = sheet.cellAt(0, 0);
    heading.type = workbook::CellType::Text;
    heading.text = QStringLiteral("เลขประชาชน");
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    int row = 1;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        workbook::Cell &c = sheet.cellAt(row++, 0);
        c.type = workbook::CellType::Text;
        c.text = QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size()));
    }
    g_persons = row - 1;
    g_book = g_folder->filePath(QStringLiteral("office.xlsx"));
    workbook::SaveXlsx(book, g_book);
}

void BM_WalkSameRows(benchmark::State &state)
{
    db::Dataset persons(&g_data->ZConnect);
    g_data->PreparePersonQuery(persons);
    officebench::walkPersons(state, persons, AllPersons, {},
                             [](db::Dataset &p) {
                                 return p.field(QStringLiteral("NAME")).asString().size()
                                     + static_cast<qsizetype>(p.field(QStringLiteral("P_TOTAL3")).asCurrency().isZero());
                             },
                             g_walk);
}

void BM_Export(benchmark::State &state)
{
    db::Dataset &persons = g_data->SalTbl;
    persons.close();
    persons.setSql(AllPersons);
    persons.setParams({});
    persons.open();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        WriteCustomExport(*g_data, g_lines, true, g_folder->filePath(QStringLiteral("export.xls")));
        g_export = std::min(g_export, benchsupport::secondsSince(t0));
    }
}

void BM_Merge(benchmark::State &state)
{
    TExcel excel;
    excel.Connect(false);
    excel.Open(g_book);
    excel.SelectSheet(1);
    const MergeLayout layout{g_book, 1, 2, g_persons + 1};
    int missed = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        missed = static_cast<int>(
            MergeIntoWorkbook(*g_data, excel, layout, g_lines, [](const QString &) { return true; }).missLines.size() - 2);
        g_merge = std::min(g_merge, benchsupport::secondsSince(t0));
    }
    state.counters["missed"] = missed;
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    g_folder = &folder;
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            // 30 items from the start of the catalogue, past-month columns included.
            g_lines = PairEveryItem(MergeFieldCatalogue()).lines.mid(0, 30);
            buildWorkbook(data);
        },
        [] {
            const double none = std::numeric_limits<double>::max();
            if (g_export == none || g_merge == none || g_walk == none)
                return;
            std::printf("walking %d persons: %.3f s\n", g_persons, g_walk);
            std::printf("custom export of %d persons x %d items to .xls: %.3f s, ratio export/walk: %.2f\n", g_persons,
                        static_cast<int>(g_lines.size()), g_export, g_export / g_walk);
            std::printf("merge of %d items into %d .xlsx rows: %.3f s, ratio merge/walk: %.2f\n",
                        static_cast<int>(g_lines.size()), g_persons, g_merge, g_merge / g_walk);
        });
}
