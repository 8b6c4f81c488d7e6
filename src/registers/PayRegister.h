#pragma once

#include "foundation/Currency.h"

#include <array>
#include <vector>

class TPrintControl;
struct PayRegisterRow;
struct PayRegisterTotals;
struct ReportRun;

// The three-part register of report code 0 ("แบบเต็ม 3 แผ่น") on landscape
// pages: incomes (part 1), expenses 1..17 (part 2) and expenses 18..34 (part
// 3), each a pass over all rows starting on a page of its own.  Every page
// ends with the totals carried since the last clearing: the start of the part
// and, with a page per sub-unit (reportOption 0), the start of the sub-unit;
// printed continuously (reportOption 1) a bold unit line precedes each
// sub-unit and the part's last totals are its grand totals.
void PrintPayRegister(ReportRun &run, const std::vector<PayRegisterRow> &rows);

// The totals a part prints, in its column order: part 1 incomes 1..11 (the
// eleventh with the back pay) and the three totals; parts 2 and 3 expenses
// 1..17 and 18..34.
std::array<Currency, 17> RegisterPartTotals(int part, const PayRegisterTotals &totals);

// The totals block at the foot of a part's table: the table (columns
// 1..count from top) closed, "รวม" in column 2 and the totals on two lines,
// odd ones on the first and even ones on the second, from column 4 (count 17)
// or column 3 (count 19) on, all in the size at which the widest fits.
void PrintRegisterTotals(TPrintControl &printer, const std::array<Currency, 17> &totals, int count, float top);
