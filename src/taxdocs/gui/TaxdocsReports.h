#pragma once

#include "foundation/ThaiDate.h"

#include <functional>

class ReportCodes;
class ReportPrompts;

// Provides the tax documents to the print window's dispatcher: code 6 (the
// section 50 bis certificates, the PND 1k cover and its attachment) and code
// 217 (the certificates of the imported withholding data), and the claim
// forms and summaries of RegisterClaimReports.  The start
// sequence calls it once, after the print window exists; the questions go to
// the print window's dialogs.
void RegisterTaxdocsReports(ReportCodes &codes);
// The same with the officer behind prompts and today's date from today.
void RegisterTaxdocsReports(ReportCodes &codes, ReportPrompts &prompts,
                            std::function<TDateTime()> today = CurrentDate);
