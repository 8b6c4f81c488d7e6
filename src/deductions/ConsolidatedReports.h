#pragma once

#include "deductions/ReductionReportParts.h"

#include <functional>

class TDatFrm;
struct ReportRun;

// Reports 224 (a line per expense column and source sheet), 225 (the rows of
// each expense column) and 226 (the rows of each source sheet) over TB_SUMARYTB.

struct ConsolidatedReportRow
{
    std::int64_t salId = 0, gid = 0;
    int payId = 0;
    QString name, account;
    Currency price, balance;
    bool noIncome = false; // FLAGS 1
    Currency outstanding() const { return price - balance; }
};

// FILENAME and SHEETNAME of the TB_GROUPTB row GID through GrpTbl, which is
// left closed; two empty texts for a GID without a row.
void GroupSheetName(TDatFrm &data, std::int64_t gid, QString &fileName, QString &sheetName);

struct ConsolidatedReportSettings
{
    QString company;
    TDateTime today = 0;
    std::function<void(std::int64_t gid, QString &fileName, QString &sheetName)> groupSheetName;
};

// Sums of a group, a column or the whole report of code 224.
struct ConsolidatedSums
{
    Currency sent, reduced, deducted;
    int rows = 0, reducedRows = 0;
    void add(const ConsolidatedReportRow &row);
    void add(const ConsolidatedSums &other);
};

// With no row nothing is drawn and NothingToPrint says that nothing was imported.
// Rows in PAYID, GID order.  Returns the grand sums.
ConsolidatedSums PrintConsolidatedSummary(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                                          const ConsolidatedReportSettings &s);
// Rows in PAYID, SALID, GID order (225) or GID, SALID order (226).
void PrintConsolidatedByColumn(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                               const ConsolidatedReportSettings &s);
void PrintConsolidatedBySheet(TPrintControl &p, const std::vector<ConsolidatedReportRow> &rows,
                              const ConsolidatedReportSettings &s);

void PrintConsolidatedSummary(ReportRun &run);
void PrintConsolidatedByColumn(ReportRun &run);
void PrintConsolidatedBySheet(ReportRun &run);
