#pragma once

#include "banking/DirectPayChoices.h"
#include "foundation/ThaiDate.h"

#include <functional>

class ReportCodes;
class ReportPrompts;

// Provides the printed direct-pay reports to the dispatcher: 207 (form SLJ.6),
// 212 (debts by creditor), 213 (combined deductions) and 214 (the LOAN and
// DEBT summary).  choices tells what the direct-pay window shows when a run
// starts; now gives the moment printed at the foot of form SLJ.6.
void RegisterDirectPayReports(ReportCodes &codes, ReportPrompts &prompts, std::function<DirectPayChoices()> choices,
                              std::function<TDateTime()> now);
