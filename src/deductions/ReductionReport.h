#pragma once

#include "deductions/ReductionReportParts.h"

struct ReportRun;

// Report 219: every person's reduced columns in priority order, then the
// summary page of the tally per expense column.  An office with nobody draws
// nothing and raises NothingToPrint.

struct ReductionTally
{
    QString caption;
    int count = 0; // persons with something reduced
    Currency sent, deducted, reduced;
};
// Indexed by expense column 6..34.
using ReductionTallies = std::array<ReductionTally, 35>;
ReductionTallies ReductionTallyOf(const std::vector<ReductionPersonRow> &rows);

struct ReductionReportSettings
{
    bool percent = true; // CfgDiscountCheck 1
    Currency rate, money;
    QString company, monthLine;
    std::vector<int> order; // the column at priority place 6 + i
    std::function<QString(const QString &, const QString &)> schoolName;
};

// "บาท  (" + PercentOf(part, whole) as money text + "%)".
QString PercentLineText(Currency part, Currency whole);

void PrintReductionReport(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                          const ReductionReportSettings &settings, const BatchProgress &progress = {});
void PrintReductionReport(ReportRun &run);
