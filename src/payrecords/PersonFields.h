#pragma once

#include "foundation/Currency.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PersonPost.h"

namespace db {
class Connection;
class Dataset;
}

// The pay calculation on a dataset over TB_SALARY: SalTbl of the data module, or
// any query of all its columns that a report or batch routine walks.

// Declares the calculated fields of a person dataset (FullName, P_SALARY,
// P_KBK…, P_TA1..P_TA5, TaxScript, P_FLAGS); the dataset is closed.  Fields
// already declared are left as they are.
void DeclarePersonFields(db::Dataset &ds);

// OnCalcFields: every calculated field of the current row.
void SalTblCalcFields(db::Dataset &ds, const PaySettings &settings);

// BeforePost: the changes of PlanBeforePost made to the row being posted, the
// stored expense amounts read from the table by the row's ID.
void SalTblBeforePost(db::Dataset &ds, const PaySettings &settings, const PostContext &context);

// The stored PAY<n> and P_1nn (n = 6..34) of the TB_SALARY row with this ID;
// zeros when there is none.
StoredExpenses ReadStoredExpenses(db::Connection &conn, std::optional<std::int64_t> id);

// The deduction of expense column 0..34 of the dataset's current row.
Currency ExpenseAmount(const db::Dataset &person, const PaySettings &settings, int column);
// The flagged incomes (REC2..REC11 counted for the tax reserve) of the current row.
Currency FlaggedIncome(const db::Dataset &person, const PaySettings &settings);
