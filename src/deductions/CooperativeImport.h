#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class TExcel;
namespace db {
class Connection;
}

// Cooperative records read from a sheet into one expense column of the
// register.  The sheet is read whole first; the register is then rebuilt in
// one transaction, so that a failure on any row leaves it and the expense
// column as they were.

// Where the sheet keeps its records: rows first to last, columns from 1; an
// amount column of 0 is not read.  The amounts are capital, debt, deposit, fee.
struct CooperativeSheetLayout
{
    int firstRow = 0;
    int lastRow = 0;
    int idColumn = 0;
    int memberColumn = 0;
    std::array<int, 4> amountColumns{};
};

// One sheet row as it was read; an amount of a column not read is empty.
struct CooperativeSheetRow
{
    int row = 0;
    QString pid;    // blanks and control characters cut, "-" removed
    QString member;
    std::array<std::optional<Currency>, 4> amounts;
    // Why the row is listed and not written (an amount cell holding no number,
    // a negative amount), as PayRowAmountProblem gives it; empty when it is fine.
    QString problem;
};

// Each amount cell is judged as every import judges one bound for a pay row
// (PayRowAmountProblem): beyond PayRowAmountLimit the whole sheet is refused with
// a ConvertError naming row and column.
std::vector<CooperativeSheetRow> ReadCooperativeSheet(TExcel &sheet, const CooperativeSheetLayout &layout);

struct CooperativeImportOptions
{
    int column = 0;         // 6..34
    QString columnCaption;  // PAYNAME of the rows written
    bool setExpense = false;  // every PAYn 0 first, then each row's total
    bool addMissing = true;   // a person without a record in the column gets one
};

// Zeroes the column's cooperative amounts (and with setExpense every person's
// PAYn), then takes each row.  A row with a problem, or a negative part, is
// listed and not written; a part or a total beyond PayRowAmountLimit refuses
// everything (ConvertError naming the row), nothing written.  A record keeps
// exactly the parts its total, the pay column's amount, sums.  Returns the
// message list: its two head lines and one line per row to tell the user about.
QStringList ImportCooperativeRows(db::Connection &connection, const std::vector<CooperativeSheetRow> &rows,
                                  const CooperativeImportOptions &options, const BatchProgress &progress = {});
