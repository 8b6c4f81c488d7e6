/*
 * Ties codes 209 and 210 to the summary and detail printers, which run only when a report is
 * requested.
 */
#include "deductions/gui/DebtListReports.h"

#include "deductions/DebtNoticeReports.h"
#include "registers/ReportCodes.h"
#include "registers/ReportRun.h"

void RegisterDebtListReports(ReportCodes &codes)
{
    codes.provide(209, [](ReportRun &run) { PrintDeductionNoticeSummary(run); });
    codes.provide(210, [](ReportRun &run) { PrintDeductionNoticeDetail(run); });
}
