#pragma once

#include "foundation/ThaiDate.h"

#include <functional>

class ReportCodes;

// Provides the claim forms and the tax, fund and rate summaries: codes 4 (form
// 4113), 5 (the tax summaries), 7 (form 4109 with its remarks dialog), 8 (posts
// by rate), 9 (fund summary) and 11 (form 4109 with old and new rates).  The
// reports print on the day today gives.
void RegisterClaimReports(ReportCodes &codes, std::function<TDateTime()> today);
