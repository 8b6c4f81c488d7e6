#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <vector>

struct ReportRun;
namespace db {
class Dataset;
}

// Code 5 with the answer "เดือนปัจจุบันเดือนเดียว": this month's salary, tax
// and fund deductions of every payable person of the scope.

struct MonthTaxRow
{
    QString fullName;
    QString place;     // DCODE + "-" + SCODE
    Currency salary;   // P_SALARY
    Currency tax;      // PAY1
    Currency fund1;    // P_KBK1, the standard part
    Currency fund2;    // P_KBK2, the part above it
    Currency fund;     // P_KBK
    QString staffType; // the text of PTYPE after its code
};

// The rows of the payable persons of persons (a dataset over TB_SALARY with
// the pay calculation), with the progress window.
std::vector<MonthTaxRow> MonthTaxRows(db::Dataset &persons);

// Draws the month list on portrait pages, its totals under the last row.
void PrintMonthTaxSummary(ReportRun &run);
