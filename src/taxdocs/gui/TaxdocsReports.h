#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/ContractorFile.h"

#include <functional>

class ReportCodes;
class ReportPrompts;

// Provides the tax documents to the print window's dispatcher: code 6 (the
// section 50 bis certificates, the PND 1k cover and its attachment), code
// 14 (the social-security form SSO 1-10), code 217 (the certificates of the
// imported withholding data), code 231 (the contractors' form 4235), and the
// claim forms and summaries of RegisterClaimReports.  The start
// sequence calls it once, after the print window exists; the questions go to
// the print window's dialogs.
void RegisterTaxdocsReports(ReportCodes &codes);
// The same with the officer behind prompts, today's date from today and what
// the contractors' window holds from contractor (by default VEmFrm's).
void RegisterTaxdocsReports(ReportCodes &codes, ReportPrompts &prompts,
                            std::function<TDateTime()> today = CurrentDate,
                            std::function<ContractorDetails()> contractor = {});
