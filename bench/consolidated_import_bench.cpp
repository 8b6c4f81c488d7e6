// The consolidated deduction import on the 20,000-person bench office: a sheet
// of one row per person read into one expense column (each person found, its
// row stored and its column posted), against isql-fb inserting the same
// 20,000 rows into TB_SUMARYTB from a script in one transaction, in the same run.
//
// Run: build/bench/consolidated_import_bench   (prints the times and the ratio import / isql; target: at most 2)

#include "deductions/ConsolidatedImport.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/workbook/Excel.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "OfficeBench.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int Column = 15;

TDatFrm *g_data = nullptr;
std::unique_ptr<TExcel> g_book;
QString g_script;
int g_persons = 0;
double g_import = std::numeric_limits<double>::max();
double g_isql = std::numeric_limits<double>::max();

// A, the citizen ID; B, the account; C, the amount; one row per person from row 2.
// The same rows as isql-fb inserts.
void buildInputs(TDatFrm &data)
{
    g_book = std::make_unique<TExcel>();
    g_book->Connect(false);
    g_book->NewWorkbook();
    QFile script(QDir(QFileInfo(data.ZConnect.path()).absolutePath()).filePath(QStringLiteral("insert.sql")));
    if (!script.open(QIODevice::WriteOnly))
        return;
    db::Statement s = data.ZConnect.query(QStringLiteral("select ID, PID, SUR, NAME from TB_SALARY order by ID"));
    int row = 2;
    while (s.next()) {
        ++g_persons;
        const QString pid = db::valueToString(s.value(1));
        const QString account = QStringLiteral("981-0-%1").arg(g_persons, 5, 10, QLatin1Char('0'));
        const QString amount = QString::number(100 + g_persons % 900) + QStringLiteral(".50");
        g_book->SetCellText(1, row, pid);
        g_book->SetCellText(2, row, account);
        g_book->SetCellText(3, row, amount);
        QString name = db::valueToString(s.value(2)) + db::valueToString(s.value(3));
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        script.write(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, PAY, BALANCE, "
                                    "FLAGS) values (%1, 1, %2, '%3', '%4', '%5', %6, 0, 0, 0);\n")
                         .arg(s.integerValue(0))
                         .arg(Column)
                         .arg(name, pid, account, amount)
                         .toUtf8());
        ++row;
    }
    script.write("commit;\n");
    g_script = script.fileName();
}

void clearRows()
{
    g_data->ZConnect.execute(QStringLiteral("delete from TB_SUMARYTB"));
    g_data->ZConnect.execute(QStringLiteral("delete from TB_GROUPTB"));
}

void BM_IsqlInsert(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearRows();
        state.ResumeTiming();
        const std::optional<double> t = benchsupport::isqlRun(state, g_script, g_data->ZConnect.path());
        if (!t)
            return;
        g_isql = std::min(g_isql, *t);
    }
}

void BM_Import(benchmark::State &state)
{
    int problems = 0;
    const ConsolidatedReadSettings settings{2, g_persons + 1, 1, 2, 3, 0};
    for (auto _ : state) {
        state.PauseTiming();
        clearRows();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const auto rows = ReadConsolidatedSheet(*g_book, settings);
        problems = int(ImportConsolidatedRows(g_data->ZConnect, QStringLiteral("bank.xls"), QStringLiteral("Sheet1"),
                                              Column, rows)
                           .size())
            - 2;
        g_import = std::min(g_import, benchsupport::secondsSince(t0));
    }
    state.counters["problems"] = problems;
}

BENCHMARK(BM_IsqlInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            buildInputs(data);
        },
        [] {
            g_book.reset();
            const double none = std::numeric_limits<double>::max();
            if (g_import == none || g_isql == none)
                return;
            std::printf("isql-fb inserting %d rows: %.3f s\n", g_persons, g_isql);
            std::printf("consolidated import of %d rows: %.3f s, ratio import/isql: %.2f\n", g_persons, g_import,
                        g_import / g_isql);
        });
}
