// The custom register on the 20,000 persons of the bench office with a dozen
// columns (number, name, position, citizen ID, sub-unit, a back month of
// tax, two incomes, tax, a counted deduction, a contract number with its
// expense column): code 10 through the dispatcher to recorded pages, and the
// designer's Excel send to an .xls file, each against walking the same rows
// with the calculated fields they read.  One person in ten has a contract.
//
// Run: build/bench/custom_register_bench   (prints the times and the ratios)

#include "foundation/db/Connection.h"
#include "payrecords/PersonPay.h"
#include "registers/CustomRegisterWorkbook.h"
#include "registers/ReportCodes.h"
#include "registers/ReportScope.h"
#include "registers/gui/CustomRegisterReport.h"

#include "BenchSupport.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

constexpr double None = std::numeric_limits<double>::max();

TDatFrm *g_data = nullptr;
int g_pages = 0;
double g_walk = None, g_register = None, g_excel = None;
QTemporaryDir *g_out = nullptr;

QStringList Lines()
{
    return {QStringLiteral("ลำดับที่   (T1)"),
            QStringLiteral("ชื่อ นามสกุล  (T2)"),
            QStringLiteral("ตำแหน่ง  (T4)"),
            QStringLiteral("เลขประชาชน  (T9)"),
            QStringLiteral("ชื่อหน่วยย่อย  (T19)"),
            QStringLiteral("ภาษีย้อนหลัง  (T21) :3"),
            IncomeColumns[1].Caption + QStringLiteral("  (R1)"),
            IncomeColumns[2].Caption + QStringLiteral("  (R2)"),
            ExpenseCaptions[1] + QStringLiteral("  (P1)"),
            ExpenseCaptions[3] + QStringLiteral("  (P3)"),
            QStringLiteral("เลขสัญญาของรายจ่าย (I0)"),
            ExpenseCaptions[12] + QStringLiteral("  (P12)")};
}

// The designer's answer is the dozen columns; every other question its first option.
class Designer : public reportbench::FirstOptions
{
public:
    bool runDialog(const QString &, const ReportDialog &, QStringList &items) override
    {
        items = Lines();
        return true;
    }
};

void prepareOffice()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    db::Connection &conn = g_data->ZConnect;
    conn.execute(QStringLiteral("update TB_SALARY set A203 = 150, PAY12 = 500 where mod(ID, 10) = 0"));
    conn.execute(QStringLiteral("insert into TB_INSURE (PID, PAYNO, INSURENO) "
                                "select PID, 12, 'สอ.' || ID || '/2568' from TB_SALARY where mod(ID, 10) = 0"));
}

// What the columns read of a person: the peer of both jobs.
std::int64_t readRow(TDatFrm &data)
{
    db::Dataset &p = data.SalTbl;
    std::int64_t length = p.field(QStringLiteral("FullName")).asString().size()
                          + p.field(QStringLiteral("POSIT")).asString().size()
                          + p.field(QStringLiteral("PID")).asString().size()
                          + p.field(QStringLiteral("SCODE")).asString().size()
                          + p.field(QStringLiteral("BACKTAX")).asInteger() + p.field(QStringLiteral("FSTATUS")).asInteger();
    for (const char *amount : {"A203", "P_SALARY", "REC2", "PAY1", "P_CPK", "PAY12"})
        length += p.field(QLatin1String(amount)).asCurrency().raw();
    return length;
}

void BM_WalkSameRows(benchmark::State &state)
{
    prepareOffice();
    reportbench::timeWalk(state, *g_data, readRow, g_walk);
}

void BM_CustomRegister(benchmark::State &state)
{
    prepareOffice();
    ReportCodes codes;
    Designer officer;
    RegisterCustomRegister(codes, officer);
    reportbench::timeReport(state, codes, officer, *g_data, 10, g_register);
    state.counters["pages"] = g_pages;
}

void BM_ExcelSend(benchmark::State &state)
{
    prepareOffice();
    const QString path = QDir(g_out->path()).filePath(QStringLiteral("custom.xls"));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SendCustomRegister(*g_data, ReportScope{}, Lines(), path);
        g_excel = std::min(g_excel, benchsupport::secondsSince(t0));
    }
}

BENCHMARK(BM_WalkSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CustomRegister)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ExcelSend)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir out;
    g_out = &out;
    return reportbench::runOnBenchOffice(argc, argv, g_data, g_pages, [] {
        if (g_walk == None || g_register == None || g_excel == None)
            return;
        std::printf("walking the persons with the fields of the columns: %.3f s\n", g_walk);
        std::printf("custom register on %d pages: %.3f s, ratio register/walk: %.2f (target 3)\n", g_pages, g_register,
                    g_register / g_walk);
        std::printf("Excel send: %.3f s, ratio send/walk: %.2f (target 1.5)\n", g_excel, g_excel / g_walk);
    });
}
