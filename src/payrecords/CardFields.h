#pragma once

namespace db {
class Dataset;
}

// The calculated fields of the salary-card lists (declared on the closed
// dataset, again without harm; the other is its OnCalcFields handler).

// TB_C1CARD, the front: ORDNAME, the order date ORDDATE as a short Thai date
// ("5 ม.ค.67", empty for none), and Total = RATE1 + ADDIT1..ADDIT4.
void DeclareC1cTblFields(db::Dataset &ds);
void C1cTblCalcFields(db::Dataset &ds);

// TB_C2CARD, the back: CDNAME and TONAME, the start CDDATE and end TODATE in
// full Thai form; CDYear, the Buddhist-era year of CDDATE as text, and Month,
// its month number (the date 0, "2442" and 12, for an empty CDDATE).
void DeclareC2cTblFields(db::Dataset &ds);
void C2cTblCalcFields(db::Dataset &ds);
