#pragma once

#include "foundation/Globals.h"

class TConfig;

// What the pay columns are called: the eleven income columns with their
// tax-reserve marks, the half-month salary option, and the 34 expense columns.
struct ColumnCaptions
{
    OneBased<IncomeColumn, 11> incomes;
    bool halfMonth = false;
    OneBased<QString, 34> expenses;
};

ColumnCaptions ColumnCaptionsFromGlobals();

// Sets IncomeColumns, CfgHalfMonth and ExpenseCaptions, then writes, in one
// transaction, Caption/"REC"n and "RET"n for n = 1..11 ("RET11" always off:
// column 11, the first-half salary, never counts for the tax reserve),
// System/"HalfMonth", and Caption/"PAY"n for n = 1..34.  Captions are kept
// as typed.
void WriteColumnCaptions(TConfig &config, const ColumnCaptions &captions);
