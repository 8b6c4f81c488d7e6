#pragma once

class ReportCodes;

// Provides the reports of pay registers and slips (registers, slips,
// summaries, the message-list report) to the print window's dispatcher.
// The start sequence calls it once, after the print window exists.
void RegisterRegistersReports(ReportCodes &codes);

// The salary slips (codes 1, 201 and the pay history's 215, which prints the
// month the print window's SetHistorySlipPeriod was given) and the summaries
// by staff type, plan and sub-unit (codes 2, 12 and 13, the last with
// TP13Frm's choice); part of RegisterRegistersReports.
void RegisterSlipAndSummaryReports(ReportCodes &codes);
