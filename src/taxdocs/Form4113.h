#pragma once

#include "foundation/Currency.h"

struct ReportRun;
namespace db {
class Dataset;
}

// Form 4113, "ใบแนบฎีกาแสดงรายการภาษีเงินได้หัก ณ ที่จ่าย": the one-page
// attachment to a pay claim with the number of payees, the salary claimed,
// the tax withheld from it and what is received, for the staff types ticked.

// The month's claim over the payable persons whose salary is above 0; the
// others do not count at all, their tax included.
struct Form4113Totals
{
    int count = 0;
    Currency salary; // P_SALARY
    Currency tax;    // PAY1 where above 0
};

// The totals pass over persons (a dataset over TB_SALARY with the pay
// calculation), with its progress window "แบบ 4113".
Form4113Totals Form4113TotalsOf(db::Dataset &persons);

// Code 4: the form for the persons of the print window's scope.
void PrintForm4113(ReportRun &run);
