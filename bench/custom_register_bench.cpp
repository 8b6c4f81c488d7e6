// The custom register on the 20,000 persons of the bench office with a dozen
// columns (number, name, position, citizen ID, sub-unit, a back month of
// tax, two incomes, tax, a counted deduction, a contract number with its
// expense column): code 10 through the dispatcher to recorded pages, and the
// designer's Excel send to an .xls file, each against walking the same rows
// with the calculated fields they read.  One person in ten has a contract.
// Each side is a process of its own, so the first run of a fresh process is
// what the officer waits for; the first run and the median of the rounds are
// printed, wall and processor time.
//
// Run: build/bench/custom_register_bench   (prints each side and the ratios)

#include "foundation/db/Connection.h"
#include "payrecords/PersonPay.h"
#include "registers/CustomRegisterWorkbook.h"
#include "registers/ReportCodes.h"
#include "registers/ReportScope.h"
#include "registers/gui/CustomRegisterReport.h"

#include "BenchSupport.h"
#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

const int Rounds = benchsupport::roundsOf(3);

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

void prepareOffice(TDatFrm &data)
{
    db::Connection &conn = data.ZConnect;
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

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return reportbench::walkScope(data, readRow);
    if (name == QLatin1String("register")) {
        ReportCodes codes;
        Designer officer;
        RegisterCustomRegister(codes, officer);
        return reportbench::printToPages(data, codes, officer, 10);
    }
    if (name == QLatin1String("excel")) {
        const QString path = QFileInfo(data.ZConnect.path()).dir().filePath(QStringLiteral("custom.xls"));
        SendCustomRegister(data, ReportScope{}, Lines(), path);
        return QFileInfo(path).size();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(
        argc, argv, {"walk", "register", "excel"}, Rounds, runSide,
        [](const std::vector<benchsupport::Side> &sides) {
            officesides::printSide(sides, "walking the persons with the fields of the columns", "walk", Rounds);
            officesides::printSide(sides, "custom register to recorded pages", "register", Rounds);
            officesides::printSide(sides, "Excel send", "excel", Rounds);
            officesides::printRatio(sides, "register", "register", "walk", 3, Rounds);
            officesides::printRatio(sides, "Excel send", "excel", "walk", 1.5, Rounds);
        },
        prepareOffice);
}
