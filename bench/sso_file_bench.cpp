// The Social Security Office's contribution file over the 20,000 persons of
// the bench office, all of them government or temporary employees: the
// totals pass the window runs when it opens, then the file (every record
// built in the single-byte code page and written under a temporary name),
// against walking the same rows with their calculated fields.  Each side is a
// process of its own, so the first run of a fresh process is what the officer
// waits for; the first run and the median of the rounds are printed, wall and
// processor time.
//
// Run: build/bench/sso_file_bench   (prints each side and the ratios to the walk)

#include "foundation/DatUnt.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ReportScope.h"
#include "taxdocs/SocialSecurityFile.h"

#include "BenchOffice.h"
#include "BenchSupport.h"
#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

const int Rounds = benchsupport::roundsOf(3);

SocialSecurityHeader header()
{
    SocialSecurityHeader h;
    h.account = QStringLiteral("1234567890");
    h.branch = QStringLiteral("000001");
    h.payDate = EncodeDateBE(2568, 3, 5);
    h.month = 3;
    h.year = 2568;
    h.employer = QStringLiteral("สำนักงานเขตพื้นที่การศึกษาประถมศึกษา");
    h.rate = Currency::baht(5);
    return h;
}

// Every person of the office insured once: government and temporary
// employees in turn, 5 %.
void insureEverybody(TDatFrm &data)
{
    data.ZConnect.execute(QStringLiteral("update TB_SALARY set SAVRATE = 5, PTYPE = case mod(ID, 2) "
                                         "when 0 then '2..พนักงานราชการ' else '4..ลูกจ้างชั่วคราว' end"));
}

// In the side's process: the walk of the same rows opened the same way with
// their calculated fields; the window's totals (when it opens), the person
// list filtered first as the send command does; or those totals and the file
// (its save button).
std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk")) {
        const ReportFilter filter = ReportFilterStatement(ReportScope{});
        return benchoffice::walkPersons(data.SalTbl, filter.sql, filter.params);
    }
    ApplyReportFilter(data.SalTbl, ReportScope{});
    const SocialSecurityTotals totals = SocialSecurityTotalsOf(data, {});
    if (name == QLatin1String("totals"))
        return totals.count;
    if (name != QLatin1String("file"))
        return -1;
    const SocialSecurityFile file = BuildSocialSecurityFile(data, header(), {});
    if (!file.problems.isEmpty() || file.totals.count != totals.count)
        return -1;   // the file does not hold what the totals counted
    workbook::SaveFileAtomically(QFileInfo(data.ZConnect.path()).dir().filePath(
                                     QStringLiteral("ct1234567890-000001-001-032568-001.txt")),
                                 file.bytes);
    return file.bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(
        argc, argv, {"walk", "totals", "file"}, Rounds, runSide,
        [](const std::vector<benchsupport::Side> &sides) {
            officesides::printSide(sides, "walking the persons with their calculated fields", "walk", Rounds);
            officesides::printSide(sides, "totals of the insured persons", "totals", Rounds);
            officesides::printSide(sides, "totals and the file", "file", Rounds);
            officesides::printRatio(sides, "totals", "totals", "walk", 0, Rounds);
            officesides::printRatio(sides, "file", "file", "walk", 2.5, Rounds);
        },
        insureEverybody);
}
