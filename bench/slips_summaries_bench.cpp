// The salary slips (code 1, two to a page, with the signer's block) and the
// summaries by staff type, by plan and by sub-unit (codes 2, 12 and 13, the
// last with four items) of the 20,000 persons of the bench office, through
// the dispatcher onto recorded A4 pages, each against walking the same rows
// of the print window's statement and reading the fields it reads,
// calculated ones included, without drawing.  Each side is a process of its
// own, so the first run of a fresh process is what the officer waits for; the
// first run and the median of the rounds are printed, wall and processor time.
//
// Run: build/bench/slips_summaries_bench   (prints each side and the ratios report / walk)

#include "foundation/DatUnt.h"
#include "payrecords/PersonPay.h"
#include "registers/ReportCodes.h"
#include "registers/gui/RegistersReports.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

const int Rounds = benchsupport::roundsOf(3);

struct Figure
{
    const char *label;
    const char *name;
    int code;
};

const Figure Figures[] = {{"slips", "slips (code 1)", 1},
                          {"type", "summary by staff type (code 2)", 2},
                          {"plan", "summary by plan (code 12)", 12},
                          {"subunit", "summary by sub-unit (code 13)", 13}};

// The first option everywhere; the sub-unit summary's four items are the
// salary, the fund, a counted contribution and a loan column.
class Officer : public reportbench::FirstOptions
{
public:
    bool runDialog(const QString &, const ReportDialog &, QStringList &items) override
    {
        items = {QStringLiteral("เงินเดือน  :@1"), QStringLiteral("กบข.  :&2"), QStringLiteral("ฌกส.  :&3"),
                 QStringLiteral("สหกรณ์  :&6")};
        return true;
    }
};

// What every one of the four reads of a person: the codes, the staff type,
// the calculated pay and every income and expense column.
std::int64_t readPayFields(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    std::int64_t length = data.IsPayable() ? 1 : 0;
    for (const char *text : {"FullName", "PID", "BID", "DCODE", "SCODE", "LCODE", "PTYPE"})
        length += persons.field(QLatin1String(text)).asString().size();
    Currency sum;
    for (const char *money : {"P_SALARY", "P_SALADD", "P_TOTAL1", "P_TOTAL2", "P_TOTAL3", "P_KBK", "P_CPK", "P_CPS",
                              "P_CKNY", "PAY1", "PAY3", "PAY4", "PAY5"})
        sum += persons.field(QLatin1String(money)).asCurrency();
    for (int n = 2; n <= 11; ++n)
        sum += persons.field(paycolumns::Rec(n)).asCurrency();
    for (int k = 6; k <= 34; ++k)
        sum += persons.field(paycolumns::Pay(k)).asCurrency();
    return length + (sum.isZero() ? 0 : 1);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return reportbench::walkScope(data, readPayFields);
    for (const Figure &f : Figures)
        if (name == QLatin1String(f.label)) {
            ReportCodes codes;
            Officer officer;
            RegisterSlipAndSummaryReports(codes);
            return reportbench::printToPages(data, codes, officer, f.code);
        }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(argc, argv, {"walk", "slips", "type", "plan", "subunit"}, Rounds, runSide,
                                      [](const std::vector<benchsupport::Side> &sides) {
                                          officesides::printSide(sides, "walking the same rows", "walk", Rounds);
                                          for (const Figure &f : Figures)
                                              officesides::printSide(sides, f.name, f.label, Rounds);
                                          for (const Figure &f : Figures)
                                              officesides::printRatio(sides, f.name, f.label, "walk", 0, Rounds);
                                      });
}
