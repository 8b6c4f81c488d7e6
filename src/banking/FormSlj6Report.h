#pragma once

#include "banking/DirectPayChoices.h"

#include <vector>

class ReportPrompts;
class TDatFrm;
class TPrintControl;
struct ReportRun;

// Code 207: the debt summary in form SLJ.6 for the LOAN items of the direct-pay
// window, one line per person with page totals carried from page to page.

// Columns 0.4, 1.6, 1.0, then the province, the total and one per item all of
// width (RightLimit - 3.0 - LeftMargin) / (items + 2), at most 1 inch.
std::vector<float> FormSlj6Columns(const TPrintControl &printer, qsizetype items);

// Why the form cannot be printed, asked before its questions (ReportCheck):
// the window's year or codes that do not read (DirectPayChoicesRefusal), then
// every payable person of the scope whose citizen ID does not read, named at
// once, as the file "สลจ.6" refuses them.  Empty when it can.
QString FormSlj6Refusal(TDatFrm &data, const DirectPayChoices &choices);

// The sort chooser, then the pages; the person list is reordered for the run
// and put back however it ends.  run.today gives the date and time at the foot.
void PrintFormSlj6(ReportRun &run, const DirectPayChoices &choices, ReportPrompts &prompts);
