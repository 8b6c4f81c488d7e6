#pragma once

#include "banking/DebtFile.h"
#include "registers/ReportScope.h"

#include <QList>

class ReportPrompts;
class TDatFrm;
class TPrintControl;
struct ReportRun;

// Code 212: every person's debts of the ticked DEBT items, one line per debt
// above 0 with the creditor's codes and name, the person's total and a grand
// total carried from page to page, for the month the dispatcher asked.

// The page heading and the nine column titles; the Y of the table's top.
float CreditorDebtPageHeading(TPrintControl &printer, double reportDate);

// Why the list cannot be printed, asked before its questions (ReportCheck):
// no ticked item, then every payable person of the scope with a debt of the
// items whose citizen ID does not read, named at once, as the file DEBT
// refuses them.  Empty when it can.
QString CreditorDebtListRefusal(TDatFrm &data, const QList<DebtItem> &items, const ReportScope &scope);

// The sort chooser, then the pages; without a ticked item NothingToPrint says
// so before anything is asked.  The person list is reordered for the run and
// put back however it ends.
void PrintCreditorDebtList(ReportRun &run, const QList<DebtItem> &items, const ReportScope &scope,
                           ReportPrompts &prompts);
