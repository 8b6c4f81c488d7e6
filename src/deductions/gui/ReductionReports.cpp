/*
 * Ties each report number to the routine that prints it, so that a report asked for by code
 * reaches its function through ReportCodes.
 */
#include "deductions/gui/ReductionReports.h"

#include "deductions/ConsolidatedReports.h"
#include "deductions/LimitLists.h"
#include "deductions/ReductionLists.h"
#include "deductions/ReductionReport.h"
#include "registers/ReportCodes.h"
#include "registers/ReportRun.h"

void RegisterReductionReports(ReportCodes &codes)
{
    using Routine = void (*)(ReportRun &);
    // Every routine shares the one signature taking a ReportRun, which lets a plain table hold
    // them.
    const std::pair<int, Routine> routines[] = {
        {219, PrintReductionReport},     {220, PrintReductionByCreditor},  {221, PrintReductionByPerson},
        {222, PrintDeductibleLimitList}, {223, PrintLowTransferList},      {224, PrintConsolidatedSummary},
        {225, PrintConsolidatedByColumn}, {226, PrintConsolidatedBySheet},
    };
    for (const auto &[code, routine] : routines)
        codes.provide(code, routine);
}
