/*
 * Passes a run's data to the report printers: salary rows to one of two register layouts, a
 * message list to its table.
 */
#include "registers/MonthlyRegisterReports.h"

#include "foundation/DatUnt.h"
#include "registers/MessageListReport.h"
#include "registers/PayRegister.h"
#include "registers/PayRegisterRows.h"
#include "registers/PayRegisterSheet.h"
#include "registers/ReportRun.h"

void PayRegisterReport(ReportRun &run)
{
    const std::vector<PayRegisterRow> rows = PayRegisterRows(run.data.SalTbl);
    // Any layout other than 1 prints the three-part register.
    if (run.answers.layout == 1)
        PrintPayRegisterSheet(run, rows);
    else
        PrintPayRegister(run, rows);
}

void MessageListReport(ReportRun &run)
{
    // A run without a list prints nothing.
    if (run.messageList)
        PrintMessageList(run.printer, *run.messageList);
}
