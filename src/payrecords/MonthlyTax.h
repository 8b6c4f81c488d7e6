#pragma once

#include "payrecords/BatchProgress.h"

#include "foundation/Currency.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonPay.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The tax-certificate amounts of one month (columns A1mm, A2mm, A3mm, A5mm of
// TB_SALARY) that "ตรวจสอบยอดเงิน" writes for a paid person.
struct MonthlyAmounts
{
    int month = 1;
    Currency salary;     // A1: the salary paid
    Currency tax;        // A2: PAY1
    Currency fund;       // A3: the fund or social-security contribution
    Currency combined;   // A5: the incomes REC2..REC10 flagged for the tax reserve
    friend bool operator==(const MonthlyAmounts &, const MonthlyAmounts &) = default;
};

// The amounts of a paid person for the month.  The contribution follows the
// staff type with the standard rate of that type, but unlike the person's
// P_KBK it owes no lowest amount, and with GOVEN 1 Flag each part is rounded to
// whole baht on its own, half up.  Under CalcAuto SAVRATE is the amount itself.
MonthlyAmounts MonthlyTaxAmounts(const PersonPay &person, const PaySettings &settings, int month);


// Rewrites the month's five amounts of every person: a paid person (BACKTAX not
// 1, FSTATUS 0) gets A1, A2, A3 and A5 of MonthlyTaxAmounts and, with
// clearBackPay, an empty A4; everybody else (reserved, suspended, or with a pay
// status the program does not know) gets the five set to 0.  Rows are written by
// ID, so the person dataset's before-post rules do not run.  One transaction:
// all rows or, after an error, none.  Returns the number of rows written.
int CheckMonthAmounts(db::Connection &connection, int month, bool clearBackPay, const PaySettings &settings,
                      const BatchProgress &progress = {});

// The families of amounts the five "เลือกเพื่อยกเลิก" boxes stand for, in the
// order of the boxes CheckBox44..CheckBox48: salary, combined pay, tax, back
// pay, contribution.
inline constexpr int ClearBoxFamilies[5] = {1, 5, 2, 4, 3};

// Sets every month of the given families (1..5) to 0, in one statement, for
// every person who holds money in any of them (an amount not 0; a blank is
// none).  Nothing is run for an empty list.  Returns the persons changed.
std::int64_t ClearAmountFamilies(db::Connection &connection, const std::vector<int> &families);

// The persons ClearAmountFamilies would change, for the question before it.
std::int64_t CountAmountFamilyPersons(db::Connection &connection, const std::vector<int> &families);

// Reserves the person for tax certification from month fromMonth on: salaries,
// levels, incomes REC2..REC10 and expenses cleared, BACKTAX 1, and the five
// amounts of months fromMonth..12 set to 0.  Months before it, REC11 and
// TAXRESERV stay.  One statement.  Returns the rows changed (0 or 1).
std::int64_t ReserveForTax(db::Connection &connection, std::int64_t id, int fromMonth);
