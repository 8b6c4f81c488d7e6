/*
 * Ties report codes to the routines that print them. Codes 5 and 11 are wrapped so that the run
 * carries the day of printing before the routine starts, and code 7 adds a dialog step whose
 * answer is that of TF09Frm::Execute.
 */
#include "taxdocs/gui/ClaimReports.h"

#include "registers/ReportCodes.h"
#include "registers/ReportRun.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/Form4109.h"
#include "taxdocs/Form4109RateChange.h"
#include "taxdocs/Form4113.h"
#include "taxdocs/FundSummary.h"
#include "taxdocs/MonthTaxSummary.h"
#include "taxdocs/RateSummary.h"
#include "taxdocs/TaxSummary.h"
#include "taxdocs/gui/F09Unt.h"

void RegisterClaimReports(ReportCodes &codes, std::function<TDateTime()> today)
{
    // The headings name the year or the month of the day of printing.
    const auto onToday = [today](void (*routine)(ReportRun &)) {
        // The inner lambda calls today() at each run, not at registration, so a program left open
        // past midnight prints the new day.
        return [today, routine](ReportRun &run) {
            run.today = today();
            routine(run);
        };
    };
    codes.provide(4, PrintForm4113);
    codes.provide(5, onToday([](ReportRun &run) {
        if (run.answers.tax == 0)
            PrintTaxSummary(run);
        else
            PrintMonthTaxSummary(run);
    }));
    // The dialog lives on the stack for this one question and is gone before the answer is used.
    // The string list is left untouched.
    codes.provide(7, PrintForm4109, [](QStringList &) {
        TF09Frm remarks(PrnFrm);
        return remarks.Execute();
    });
    codes.provide(8, PrintRateSummary);
    codes.provide(9, PrintFundSummary);
    codes.provide(11, onToday(PrintForm4109RateChange));
}
