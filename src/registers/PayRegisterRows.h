#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"

#include <QString>

#include <vector>

namespace db {
class Dataset;
}

// What the monthly pay registers print of one payable person, read once from
// the person list so that the drawing and the sums work on plain figures.
struct PayRegisterRow
{
    QString fullName;
    QString pid;      // citizen ID without "-"
    QString bid;      // bank account without "-"
    QString bankText; // the bank's name as BANKCODE gives it (RegisterBankText)
    QString dCode;
    QString sCode;
    OneBased<Currency, 11> income; // 1 P_SALARY, 2..11 REC2..REC11
    // The month's back pay has no column of its own: it is paid with the
    // first-half salary and counts in the income-11 totals.
    Currency salAdd;
    Currency total1; // P_TOTAL1, total income
    Currency total2; // P_TOTAL2, total deductions
    Currency total3; // P_TOTAL3, transferred to the bank
    // Expense n as the data module's ExpenseAmount gives it: PAY1, the fund
    // contribution P_KBK, P_CPK, P_CPS, P_CKNY, then PAY6..PAY34.
    OneBased<Currency, 34> expense;
};

// One row per payable person of the list, in its order, from the first row
// on; persons kept only for tax certification and suspended persons give none.
// The list carries the pay calculation's fields (FullName, P_SALARY, …).
std::vector<PayRegisterRow> PayRegisterRows(db::Dataset &persons);

// BANKCODE trimmed, from its first "ธ." on ("006 - KTB - ธ.กรุงไทย จก." gives
// "ธ.กรุงไทย จก."), the whole text when it has none.
QString RegisterBankText(const QString &bankCode);

// The running sums of a register: every column as the rows show it, except
// that income 11 also takes the back pay.
struct PayRegisterTotals
{
    OneBased<Currency, 11> income;
    OneBased<Currency, 34> expense;
    Currency total1;
    Currency total2;
    Currency total3;

    void add(const PayRegisterRow &row);
};
