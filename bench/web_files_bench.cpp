// The slip files of the print window on the 20,000 persons of the bench
// office: the web slip file (".upd"), the web tax file (".tax") and the Excel
// slip workbooks, each with the person list reopened as the send button does,
// against walking the same rows with their calculated fields
// (benchoffice::walkPersons); and the web login list (report 232) through the
// dispatcher to recorded pages, against walking its rows in its own order.
// The office gets the month's tax amounts, web log-ins and withheld parts
// first.  Each side is a process of its own, so the first run of a fresh
// process is what the officer waits for; the first run and the median of the
// rounds are printed, wall and processor time.
//
// Run: build/bench/web_files_bench   (prints each side and the ratios to the walks)

#include "foundation/Config.h"
#include "foundation/db/Connection.h"
#include "payrecords/MonthlyTax.h"
#include "payrecords/SlipLogins.h"
#include "registers/AgencyFile.h"
#include "registers/ExcelSlips.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportScope.h"
#include "registers/WebFiles.h"
#include "registers/WebLogins.h"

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

namespace {

const int Rounds = benchsupport::roundsOf(3);

const QString LoginOrder = QStringLiteral("select * from TB_SALARY order by DCODE asc, SCODE asc, NAME asc");

// What an office has by the time it sends its files: the month's amounts for
// the tax year, everybody's log-in, and a withheld part for one person in five.
void prepareOffice(TDatFrm &data)
{
    db::Connection &conn = data.ZConnect;
    CheckMonthAmounts(conn, data.PayMonth, false, PaySettings::FromGlobals(data.PayMonth));
    MakeLoginsForAll(conn, false, false);
    conn.execute(QStringLiteral("update TB_SALARY set P_107 = 250 where mod(ID, 5) = 0"));
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    const QDir out = QFileInfo(data.ZConnect.path()).dir();
    db::Dataset &persons = data.SalTbl;
    if (name == QLatin1String("walk")) {
        const ReportFilter filter = ReportFilterStatement(ReportScope{});
        return benchoffice::walkPersons(persons, filter.sql, filter.params);
    }
    if (name == QLatin1String("slip")) {
        ApplyReportFilter(persons, ReportScope{});
        const WebFileLines lines = WebSlipLines(data, persons, WebSlipOptions{3, 2568, QStringLiteral("26 มีนาคม 2568")});
        SaveAgencyFile(out.filePath(QStringLiteral("d032568.upd")), WebFileBytes(lines.lines), FileAccess::OwnerOnly);
        return static_cast<std::int64_t>(lines.lines.size());
    }
    if (name == QLatin1String("tax")) {
        ApplyReportFilter(persons, ReportScope{});
        const WebFileLines lines = WebTaxLines(persons, WebTaxOptions{1, 2568, QStringLiteral("30  เมษายน  2569")});
        SaveAgencyFile(out.filePath(QStringLiteral("tax2568.tax")), WebFileBytes(lines.lines));
        return static_cast<std::int64_t>(lines.lines.size());
    }
    if (name == QLatin1String("excel")) {
        ApplyReportFilter(persons, ReportScope{});
        const QString folder = out.filePath(QStringLiteral("slips"));
        QDir().mkpath(folder);
        return static_cast<std::int64_t>(
            WriteExcelSlips(data, persons, ExcelSlipOptions{EncodeDateBE(2568, 3, 26), true, folder}).size());
    }
    if (name == QLatin1String("walk-logins"))
        return benchoffice::walkPersons(persons, LoginOrder, {});
    if (name == QLatin1String("logins")) {
        ReportCodes codes;
        codes.provide(232, PrintWebLogins);
        reportbench::FirstOptions officer;
        return reportbench::printToPages(data, codes, officer, 232);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(
        argc, argv, {"walk", "slip", "tax", "excel", "walk-logins", "logins"}, Rounds, runSide,
        [](const std::vector<benchsupport::Side> &sides) {
            officesides::printSide(sides, "walking the persons with their calculated fields", "walk", Rounds);
            officesides::printSide(sides, "web slip file", "slip", Rounds);
            officesides::printSide(sides, "web tax file", "tax", Rounds);
            officesides::printSide(sides, "Excel slips", "excel", Rounds);
            officesides::printSide(sides, "walking the login list's rows", "walk-logins", Rounds);
            officesides::printSide(sides, "login list to recorded pages", "logins", Rounds);
            officesides::printRatio(sides, "web slip file", "slip", "walk", 1.5, Rounds);
            officesides::printRatio(sides, "web tax file", "tax", "walk", 1.5, Rounds);
            officesides::printRatio(sides, "Excel slips", "excel", "walk", 1.5, Rounds);
            officesides::printRatio(sides, "login list", "logins", "walk-logins", 3, Rounds);
        },
        prepareOffice);
}
