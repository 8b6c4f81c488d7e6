#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <array>
#include <vector>

class TDatFrm;
struct ReportRun;

// Code 9, "บัญชีสรุป  กบข., กสจ., พนักงานราชการ": the month's fund contributions
// of the payable persons who have one, each in the column of his staff type,
// with a total per column.

struct FundSummaryRow
{
    QString fullName;
    QString position;
    Currency salary; // P_SALARY
    Currency fund;   // P_KBK
    // The staff type 1 to 4 whose column takes the contribution; 0 for any
    // other code, which has no column and no total.
    int column = 0;
};

struct FundSummary
{
    std::vector<FundSummaryRow> rows;
    std::array<Currency, 4> totals{}; // staff types 1 to 4
};

// The payable persons of data.SalTbl with a contribution, from its first row
// on, with the progress window "สรุปเงินสะสม".
FundSummary FundSummaryOf(TDatFrm &data);

void PrintFundSummary(ReportRun &run);
