/*
 * Connects four report codes to the functions that print them, and gives three of those codes a
 * check that can refuse the run beforehand. The window's choices come through a callback that is
 * called afresh inside each lambda needing them, so a check and the run after it both see the
 * choices as they stand at that moment.
 */
#include "banking/DirectPayReports.h"

#include "banking/CombinedDetailReport.h"
#include "banking/CreditorDebtReport.h"
#include "banking/DirectPaySummaryReport.h"
#include "banking/FormSlj6Report.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportRun.h"

void RegisterDirectPayReports(ReportCodes &codes, ReportPrompts &prompts, std::function<DirectPayChoices()> choices,
                              std::function<TDateTime()> now)
{
    // prompts is captured by reference and must outlive the handlers kept in codes; choices and
    // now are copied.
    codes.provide(207, [&prompts, choices, now](ReportRun &run) {
        run.today = now();
        PrintFormSlj6(run, choices(), prompts);
    });
    codes.provide(212, [&prompts, choices](ReportRun &run) {
        const DirectPayChoices shown = choices();
        PrintCreditorDebtList(run, shown.debtItems, shown.scope, prompts);
    });
    codes.provide(213, [](ReportRun &run) { PrintCombinedDeductionDetail(run); });
    codes.provide(214, [](ReportRun &run) { PrintDirectPaySummary(run); });
    // Each form refuses, before the dispatcher's questions, the persons the
    // file it totals would refuse.
    codes.checkFirst(207, [choices](TDatFrm &data, const ReportScope &) { return FormSlj6Refusal(data, choices()); });
    codes.checkFirst(212, [choices](TDatFrm &data, const ReportScope &) {
        const DirectPayChoices shown = choices();
        return CreditorDebtListRefusal(data, shown.debtItems, shown.scope);
    });
    codes.checkFirst(214, [](TDatFrm &data, const ReportScope &) { return DirectPaySummaryRefusal(data); });
}
