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
    codes.provide(207, [&prompts, choices, now](ReportRun &run) {
        run.today = now();
        const DirectPayChoices shown = choices();
        // The form states the year read; one that is none prints no form.
        if (const QString refusal = DirectPayChoicesRefusal(shown, QStringLiteral("พิมพ์")); !refusal.isEmpty()) {
            prompts.showError(refusal);
            EndRunUnless(false);
        }
        PrintFormSlj6(run, shown, prompts);
    });
    codes.provide(212, [&prompts, choices](ReportRun &run) {
        const DirectPayChoices shown = choices();
        PrintCreditorDebtList(run, shown.debtItems, shown.scope, prompts);
    });
    codes.provide(213, [](ReportRun &run) { PrintCombinedDeductionDetail(run); });
    codes.provide(214, [](ReportRun &run) { PrintDirectPaySummary(run); });
}
