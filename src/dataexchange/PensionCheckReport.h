#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <vector>

class TPrintControl;
struct ReportRun;
namespace db {
class Dataset;
}

// Report 228: the program's amounts of the pension check beside the workbook's.

struct PensionCheckRow
{
    QString salPid;
    QString salName;
    Currency salMoney;
    int excRow = 0;
    QString excPid;
    Currency excMoney;

    // The amount by which the two sides differ, never negative.
    Currency difference() const { return (salMoney - excMoney).abs(); }
};

struct PensionCheckTotals
{
    Currency program;
    Currency workbook;
    Currency difference;
};

// Every row of an open dataset over TB_CHECKTB, in its order.
std::vector<PensionCheckRow> ReadPensionCheckRows(db::Dataset &rows);

// Option 0 prints every row, option 1 only those whose sides differ.  Each page
// repeats the title, the office, the group row and the headings; after the last
// page the three totals stand boxed under their columns.  With no row to list
// (an empty check, or no difference with option 1) nothing is drawn and
// NothingToPrint says so.
PensionCheckTotals PrintPensionImportCheck(TPrintControl &printer, const std::vector<PensionCheckRow> &rows,
                                           int option, const BatchProgress &progress = {});

// The report as the dispatcher runs it, on ChkTbl as the check left it.
void PrintPensionImportCheck(ReportRun &run, int option);
