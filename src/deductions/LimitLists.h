#pragma once

#include "deductions/ReductionReportParts.h"

#include <functional>

struct ReportRun;

// Reports 222 (what each payable person can still have deducted) and 223 (the
// payable persons whose net transfer is below the protected share).  A list
// with nobody on it draws nothing and raises NothingToPrint.

struct LimitListSettings
{
    bool percent = true; // CfgDiscountCheck 1
    Currency rate, money;
    QString company;
    int reportOption = 0; // 222: 0 a new page per sub-unit, 1 continuous
    std::function<QString(const QString &)> districtName;
    std::function<QString(const QString &, const QString &)> schoolName;
};

void PrintDeductibleLimitList(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                              const LimitListSettings &s, const BatchProgress &progress = {});

// The person's protected share and shortfall as code 223 prints them; false when
// the person is not listed.  In baht mode the share is the threshold itself.
struct LowTransferFigures
{
    Currency share, shortfall;
};
bool LowTransferOf(const ReductionPersonRow &row, const LimitListSettings &s, LowTransferFigures &figures);

void PrintLowTransferList(TPrintControl &p, const std::vector<ReductionPersonRow> &rows,
                          const LimitListSettings &s, const BatchProgress &progress = {});

void PrintDeductibleLimitList(ReportRun &run);
void PrintLowTransferList(ReportRun &run);
