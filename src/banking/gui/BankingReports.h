#pragma once

#include "banking/KtbControlReport.h"
#include "banking/KtbDetailReport.h"

#include <functional>

class ReportCodes;
class ReportPrompts;

// Provides the bank reports to the print window's dispatcher: code 3 (the
// transfer letter and Krung Thai Bank's detail report of the scope's
// persons), 211 (the control sheet of the Krung Thai Bank window) and 218
// (the detail report of the KTB Online list), and gives the two windows'
// print buttons their reports.  The start sequence calls it once, after the
// print window exists; the questions go to the print window's dialogs.
void RegisterBankingReports(ReportCodes &codes);
// The same with the officer behind prompts, what the calling windows show from
// control (code 211) and online (code 218), and the day the detail reports
// print from today.
void RegisterBankingReports(ReportCodes &codes, ReportPrompts &prompts, std::function<KtbControlSheet()> control,
                            std::function<KtbOnlineReportInput()> online,
                            std::function<TDateTime()> today = CurrentDate);
