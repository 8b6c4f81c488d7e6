#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QString>

namespace db {
class Dataset;
}

// The amounts of the back-pay list (TB_BACKPAY): what a monthly increase owes
// over a period, the fund contribution on it, and the list's calculated fields
// and totals.

// The days of February of a Buddhist-era year, 28 or 29.
int DaysInFebruary(int year);

// What a period owes at a monthly increase, and the period in years, months
// and days ("1 ป. 1 ด. 15 ว.").  A period that ends before it starts owes
// nothing and has no text: nothing checks the order of the two dates as they
// are typed, and a negative claim is no claim.
struct BackPayPeriod
{
    Currency amount;
    QString text;
    bool valid = true;
};
BackPayPeriod BackPayForPeriod(Currency increase, TDateTime start, TDateTime end);

// Which staff types have their back-pay contribution in whole baht (System/KBK
// Flag, KSJ Flag, GOVEN 1 Flag).
struct KbkRounding
{
    bool kbkFlag = false;    // type 1
    bool ksjFlag = false;    // types 3 and 4
    bool goven1Flag = false; // type 2
    static KbkRounding FromGlobals();
};

// The fund contribution on a back-pay amount: 0 when the rate is 0 or less,
// else price × rate / 100 to the satang; in whole baht for the flagged staff
// types, half up but cut for government employees (type "2").  An empty
// comment counts as type "1".
Currency BackPayKbk(Currency price, Currency kbkRate, const QString &comment, const KbkRounding &rounding);

// The calculated fields of the back-pay list: ST_NAME, ED_NAME, C_NAME (short
// Thai dates), P_ADD, P_PRICE, P_TIME and KBK.
void DeclareBacTblFields(db::Dataset &ds);
void BacTblCalcFields(db::Dataset &ds, const KbkRounding &rounding);

// The totals line of the back-pay tab.
struct BackPayTotals
{
    int rows = 0;
    int persons = 0;
    Currency price;
    Currency kbk;
    // "3/2"
    QString countText() const;
};
// Walks the whole list (a person counted each time PID changes from the row
// before) and gives it back on the row it was on, its controls as before.
BackPayTotals BackPayTotalsOf(db::Dataset &list);
