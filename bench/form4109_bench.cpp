// Form 4109 (report code 7) through the dispatcher on the 20,000 persons of the
// bench office, to recorded A4 pages: the print window's filter reopens the
// person list with the pay calculation on it, the form reads each payable
// person's entry and draws two lines for it, with unit headings and carried
// totals.  Set against walking the same rows of the same statement and reading
// the fields the form reads, calculated ones included, without drawing.
//
// Each side is a process of its own, timed from the list's query to the last
// page, so the first run of a fresh process is what the officer waits for;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/form4109_bench   (prints each side, the pages per second and the ratio form / walk)

#include "foundation/DatUnt.h"
#include "payrecords/PayInstall.h"
#include "registers/ReportCodes.h"
#include "registers/ReportHelpers.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <cstdio>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// What the form reads of each person.
std::int64_t readEntryFields(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    std::int64_t length = 0;
    for (const char *text : {"NOPOSIT", "SUR", "NAME", "PATH1", "PATH2", "PTYPE", "UPSALRAT", "DCODE", "SCODE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"SALARY1", "SALARY2", "P_SALARY", "P_KBK", "UPSALPER"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    sum += FlaggedIncome(data);
    length += persons.field(QStringLiteral("BACKTAX")).asInteger() + persons.field(QStringLiteral("FSTATUS")).asInteger();
    length += PositionName(data).size();
    return length + (sum.isZero() ? 0 : 1);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return reportbench::walkScope(data, readEntryFields);
    if (name == QLatin1String("form")) {
        ReportCodes codes;
        reportbench::FirstOptions officer;
        RegisterTaxdocsReports(codes, officer);
        return reportbench::printToPages(data, codes, officer, 7);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(argc, argv, {"walk", "form"}, Rounds, runSide,
                                      [](const std::vector<benchsupport::Side> &sides) {
                                          officesides::printSide(sides, "walking the same rows", "walk", Rounds);
                                          officesides::printSide(sides, "form 4109 to recorded pages", "form", Rounds);
                                          officesides::printRatio(sides, "form", "form", "walk", 8, Rounds);
                                      });
}
