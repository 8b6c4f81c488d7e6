#pragma once

class ReportCodes;

// Provides the reports of pay registers and slips (registers, slips,
// summaries, the message-list report) to the print window's dispatcher.
// The start sequence calls it once, after the print window exists.
void RegisterRegistersReports(ReportCodes &codes);
