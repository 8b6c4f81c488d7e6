#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"

// The settings the pay calculation reads, taken together at one moment, so that a
// report, a batch routine or a test can run the calculation with settings of its
// own.  The defaults are those of an office that never changed them.
struct PaySettings
{
    // The working month (1..12) whose back pay and tax-certificate columns count.
    int payMonth = 1;

    bool calcAuto = false;          // SAVRATE holds the contribution amount itself
    Currency kbk = Currency::baht(3);
    bool kbkFlag = false;           // staff type 1: each part to whole baht, satang dropped
    Currency ksj = Currency::baht(3);
    bool ksjFlag = false;
    Currency goven = Currency::baht(5);
    Currency govenRate = Currency::baht(15000);   // ceiling of the wage base when above 0
    Currency govenLow = Currency::baht(83);       // lowest contribution when not 0
    bool goven1Flag = true;         // the contribution to whole baht, half up
    bool goven2Flag = false;        // flagged incomes join the wage base
    bool employee = true;           // staff type 4 pays by the GOVEN rule
    Currency cpk, cps, ckny;        // amount of one unit of PAY3, PAY4, PAY5
    Currency discountRate = Currency::baht(30);
    // The month a tax reserve was posted in (System/Tax Reserv), 0 for none.
    int taxReservMonth = 0;
    // Income columns 1..11 that count for the tax reserve (Caption/RET n).
    OneBased<bool, 11> taxReserve;

    // The settings globals as they stand now, with the given working month.
    static PaySettings FromGlobals(int payMonth);
};
