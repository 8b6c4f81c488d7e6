#pragma once

class ReportCodes;
class ReportPrompts;

// Provides the data exchange's reports to the print window's dispatcher: code
// 228, the pension import check, with its chooser of all rows or only those
// that differ, and code 230, the column inquiry's list.  The start sequence calls it once, after the print window
// exists; the chooser goes to the print window's dialogs.
void RegisterDataExchangeReports(ReportCodes &codes);
// The same with the officer behind prompts.
void RegisterDataExchangeReports(ReportCodes &codes, ReportPrompts &prompts);
