#pragma once

#include "foundation/Currency.h"

#include <QString>

namespace db {
class Dataset;
}

// The calculated fields of the data module's smaller datasets and of the pay
// history: each Declare… declares them on the closed dataset (again without
// harm), each …CalcFields is the dataset's OnCalcFields handler.

// TB_COPPER: BALANCE = CAPITAL + DEBT + DEPOSIT + TARIFF.
void DeclareCopTblFields(db::Dataset &ds);
void CopTblCalcFields(db::Dataset &ds);

// TB_INSURE: PayName, the caption of expense column PAYNO (empty for 0); INAME is
// declared for the grids and stays empty.
void DeclareInsTblFields(db::Dataset &ds);
void InsTblCalcFields(db::Dataset &ds);

// TB_REMARK: XNAME, the memo date XDATE as a short Thai date.
void DeclareRmkTblFields(db::Dataset &ds);
void RmkTblCalcFields(db::Dataset &ds);

// TB_SAVING: P_BALANCE = PRICE − PAY when they differ, else empty.
void DeclareSavTblFields(db::Dataset &ds);
void SavTblCalcFields(db::Dataset &ds);
// TB_SAVING's rule before a line is stored, however it is typed: the
// deductible amount "ยอดหักได้" (PAY) enters a pay row when the lines are
// posted, so it is neither below 0 nor beyond PayRowAmountLimit.  Throws
// ConvertError with DeductibleRefusal's text.
void SavTblBeforePost(db::Dataset &ds);
// "บรรทัดที่ 3 ช่อง "ยอดหักได้": …", naming the line as the grid shows it (from
// 1) and what is wrong with the amount; empty for an amount a line takes.
QString DeductibleRefusal(int line, Currency pay);

// TB_SUMARYTB: TOTAL = PRICE − BALANCE.
void DeclareSumTblFields(db::Dataset &ds);
void SumTblCalcFields(db::Dataset &ds);

// TB_TAXTB: TYPENAME ("กบข." for TYPEINP 1, "กสจ." for 2) and TAXNAME, the date
// TAXDATE as a short Thai date.
void DeclareTaxTblFields(db::Dataset &ds);
void TaxTblCalcFields(db::Dataset &ds);

// TB_PAYMONTH: FULLNAME = NAME + " [" + SUR + "]", BNAME the saving date BACKUP in
// full Thai form, TOTAL1 = REC1..REC12, TOTAL2 = PAY1..PAY34, TOTAL3 = TOTAL1 − TOTAL2.
void DeclarePayTblFields(db::Dataset &ds);
void PayTblCalcFields(db::Dataset &ds);
