// Section 50 bis certificates for the 20,000 persons of the bench office,
// through the dispatcher onto recorded A4 pages (one page each, about two
// hundred drawing calls), against walking the same rows of the same
// statement and reading the fields a certificate shows, calculated fields
// included, without drawing.
//
// Each side is a process of its own, timed from the list's query to the last
// page, so the first run of a fresh process is what the officer waits for;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/tax_certificate_bench   (prints each side and the ratio certificates / walk)

#include "foundation/DatUnt.h"
#include "payrecords/PersonAddress.h"
#include "payrecords/TaxPeriod.h"
#include "registers/ReportCodes.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <cstdio>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// What a certificate reads of each person.
std::int64_t readCertificateFields(db::Dataset &persons, TDateTime today)
{
    std::int64_t length = 0;
    for (const char *text : {"PID", "FullName", "TID", "PTYPE", "DCODE", "SCODE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"P_TA1", "P_TA2", "P_TA3", "P_TA4", "P_TA5"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    length += PersonAddress(persons).size() + TaxPeriodText(0, persons, today).size();
    return length + (sum.isZero() ? 0 : 1);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk")) {
        const TDateTime today = CurrentDate();
        return reportbench::walkScope(data, [today](TDatFrm &d) { return readCertificateFields(d.SalTbl, today); });
    }
    if (name == QLatin1String("certificates")) {
        ReportCodes codes;
        reportbench::FirstOptions officer;
        RegisterTaxdocsReports(codes, officer);
        return reportbench::printToPages(data, codes, officer, 6);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(argc, argv, {"walk", "certificates"}, Rounds, runSide,
                                      [](const std::vector<benchsupport::Side> &sides) {
                                          officesides::printSide(sides, "walking the same rows", "walk", Rounds);
                                          officesides::printSide(sides, "certificates to recorded pages",
                                                                 "certificates", Rounds);
                                          officesides::printRatio(sides, "certificates", "certificates", "walk", 0,
                                                                  Rounds);
                                      });
}
