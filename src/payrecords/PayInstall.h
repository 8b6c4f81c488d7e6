#pragma once

#include "foundation/Currency.h"

class TDatFrm;

// Plugs the pay calculation into the data module: the calculated fields,
// before-post rules and ExpenseAmount of SalTbl, and the calculated fields of
// CopTbl, InsTbl, RmkTbl, SavTbl, SumTbl, TaxTbl, PayTbl and the salary-card
// lists C1cTbl and C2cTbl, and the back-pay list BacTbl.  The settings and the working month are read at
// each use, so a change takes effect at the next calculation.  Run once after the data module is made; again does no harm.
void InstallPayCalculation(TDatFrm &dm);

// The flagged incomes of the data module's current person (A5 of the tax
// certificate, the regular pay besides salary).
Currency FlaggedIncome(TDatFrm &dm);
// The same through the global DatFrm; 0 when there is none.
Currency FlaggedIncomeTotal();
