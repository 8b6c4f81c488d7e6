/*
 * Fills the print window's table of report codes with the routines that print pay registers, slips
 * and summaries. RegisterRegistersReports provides its own codes and then calls
 * RegisterSlipAndSummaryReports, so one call covers both groups.
 */
#include "registers/gui/RegistersReports.h"

#include "registers/MonthlyRegisterReports.h"
#include "registers/PlanSummary.h"
#include "registers/ReportCodes.h"
#include "registers/ReportRun.h"
#include "registers/SlipReports.h"
#include "registers/SubUnitSummary.h"
#include "registers/TypeSummary.h"
#include "registers/WebLogins.h"
#include "registers/gui/CustomRegisterReport.h"
#include "registers/gui/P13Unt.h"
#include "registers/gui/PrnUnt.h"

void RegisterRegistersReports(ReportCodes &codes)
{
    codes.provide(0, PayRegisterReport);
    codes.provide(206, MessageListReport);
    codes.provide(232, PrintWebLogins);
    RegisterCustomRegister(codes);
    RegisterSlipAndSummaryReports(codes);
}

void RegisterSlipAndSummaryReports(ReportCodes &codes)
{
    codes.provide(1, PrintPaySlips);
    codes.provide(201, PrintCurrentSlip);
    // The period is read when the report runs, not at registration, so a SetHistorySlipPeriod made
    // just before printing takes effect.
    codes.provide(215, [](ReportRun &run) {
        const int month = PrnFrm ? PrnFrm->HistorySlipMonth() : 1;
        const int year = PrnFrm ? PrnFrm->HistorySlipYear() : 0;
        PrintHistorySlip(run, month, year);
    });
    codes.provide(2, PrintTypeSummary);
    codes.provide(12, PrintPlanSummary);
    // P13Frm is looked up at each call, so it may be created after this registration; while it is
    // null the result is false.
    codes.provide(13, PrintSubUnitSummary, [](QStringList &items) { return P13Frm && P13Frm->Execute(items); });
}
