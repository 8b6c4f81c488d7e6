#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

// Merge fields: the items of person data, pay columns and address parts that the
// custom Excel export and the workbook merge pair with sheet columns.
//
// A catalogue line ends in a token ":<marker><number>:" that the merge routines
// turn into a code: "#" n is n (21..25 with a month m: (n − 20) × 100 + m);
// "@" n is 800 + n; "&" n is 900 + n; "%" n is 2200 + n; "^" n is 2300 + n;
// "$" n is 700 + n.  Lines that start with "*" are headings.

// The catalogue, one list line each, with the captions of IncomeColumns and
// ExpenseCaptions as they are loaded now.
QStringList MergeFieldCatalogue();

// The text of item code for the current row of person (the TB_SALARY dataset).
// plainMoney: amounts as "1500.50" / "-1500.50"; otherwise "1,500.50" / "(1,500.50)";
// 0 gives "" in both.  A code that names a column the dataset lacks ("A99")
// throws the dataset's field-not-found error; a code outside every range gives "".
// The unit and sub-unit names (18, 20) are read through query, which is closed
// again afterwards.
QString MergeFieldValue(db::Dataset &person, db::Dataset &query, int code, bool plainMoney);

// The column whose amount item code shows (money as MergeFieldValue writes it),
// or "" when the code shows something else.
QString MergeMoneyColumn(int code);
