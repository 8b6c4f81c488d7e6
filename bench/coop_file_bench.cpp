// The cooperative deduction file in 110-character records for the 20,000
// members of the bench office (one record each in expense column 20), from
// the selection to the renamed file, against walking the same 20,000 joined
// rows in a dataset, in the same run.
//
// Run: build/bench/coop_file_bench   (prints the times and the ratio file / walk)

#include "deductions/CooperativeFile.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"

#include "OfficeBench.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

TDatFrm *g_data = nullptr;
QString g_folder;
double g_file = std::numeric_limits<double>::max();
double g_walk = std::numeric_limits<double>::max();
qsizetype g_bytes = 0;

const QString JoinedRows = QStringLiteral("select c.COPID, s.SUR, s.NAME, s.BACKTAX, c.CAPITAL, c.DEBT, c.DEPOSIT, "
                                          "c.TARIFF from TB_COPPER c left join TB_SALARY s on s.ID = c.SAL_ID "
                                          "where c.PAYNO = ? order by c.PID, c.ID");

// One member a person: a number from the ID and four amounts.
void registerEverybody(TDatFrm &data)
{
    data.ZConnect.execute(QStringLiteral(
        "insert into TB_COPPER (SAL_ID, PID, PAYNO, PAYNAME, COPID, CAPITAL, DEBT, DEPOSIT, TARIFF) "
        "select ID, PID, 20, 'สหกรณ์ออมทรัพย์ครู', cast(ID as varchar(10)), 500, mod(ID, 7) * 1000.25, 0, 20 "
        "from TB_SALARY"));
}

void BM_CoopFile(benchmark::State &state)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("COOP.DAT"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray bytes = CooperativeFileBytes(SelectCooperativeFileRows(g_data->ZConnect, 20),
                                                      CooperativeFormat::Fixed, 6);
        workbook::SaveFileAtomically(path, bytes);
        g_file = std::min(g_file, benchsupport::secondsSince(t0));
        g_bytes = bytes.size();
    }
}

void BM_WalkJoinedRows(benchmark::State &state)
{
    db::Dataset joined(&g_data->ZConnect);
    joined.setReadOnly(true);
    officebench::walkPersons(
        state, joined, JoinedRows, {std::int64_t{20}},
        [](db::Dataset &row) {
            return row.field(QStringLiteral("COPID")).asString().size() + row.field(QStringLiteral("NAME")).asString().size()
                   + row.field(QStringLiteral("CAPITAL")).asCurrency().raw();
        },
        g_walk);
}

BENCHMARK(BM_WalkJoinedRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CoopFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir out;
    g_folder = out.path();
    return officebench::run(
        argc, argv,
        [](TDatFrm &data) {
            g_data = &data;
            registerEverybody(data);
        },
        [] {
            if (g_file == std::numeric_limits<double>::max() || g_walk == std::numeric_limits<double>::max())
                return;
            std::printf("walking the 20,000 joined rows: %.3f s\n", g_walk);
            std::printf("the 110-character file (%lld bytes): %.3f s, ratio file/walk: %.2f (target at most 1.5)\n",
                        static_cast<long long>(g_bytes), g_file, g_file / g_walk);
        });
}
