#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

class TConfig;
class TExcel;
namespace db {
class Connection;
}

// The pension payment system's workbook lists each person as a row with an order
// number and the citizen ID, followed by detail rows whose column D holds a
// number: the first carries the incomes, the second the deductions.

// The column whose numeric cells mark the detail rows.
inline constexpr int PensionDetailColumn = 4; // D
// How far below a person row its detail rows may lie.
inline constexpr int PensionDetailReach = 39;

// The sheet columns and rows of a run, as numbers.
struct PensionSheet
{
    int firstRow = 0;
    int lastRow = 0;
    int detail = 0;
    int amountColumn = 0;
    int orderColumn = 0;
    int idColumn = 0;
};

// Whether a cell holds a citizen ID as the one reader of a citizen ID takes it
// (CitizenIdRule): 13 digits, Thai or not, their groups parted by dashes or
// blanks, however many, or not at all ("3100100000005", "3-1001-00000-00-5",
// "๓ ๑๐๐๑  ๐๐๐๐๐ ๐๐ ๕").
bool IsPensionCitizenId(const QString &cell);

// Whether a detail column's cell marks a detail row: a number the amount
// grammar reads (the column is also the first amount column of those rows:
// "15,000.50", "0", and every count a list numbers with: "1", "๑", "1.",
// "๑."), or a count above 0 in brackets, "(1)" or "(๑)", read by the count
// grammar.  A citizen ID is no marker: it stands in column D of a person
// row, the sheet's default ID column.
bool IsPensionDetailMarker(const QString &cell);

// Where the amount of one person lies: the row of detail row `detail` (0 the
// first, 1 the second) among the rows below the person row whose cell in
// detailColumn marks a detail row (IsPensionDetailMarker), looked for up to
// the 39th row below it and never in the next person's rows: from the next
// row whose order number is not 0, or whose ID cell holds a citizen ID (a
// person row that lacks its order number).
struct PensionAmountPlace
{
    int row = 0;      // 0 when the person has no such row
    int lastRow = 0;  // the last row looked at: row + 39, or the next person's row − 1
};
PensionAmountPlace PensionAmountRow(TExcel &sheet, int detailColumn, int orderColumn, int idColumn, int detail,
                                    int row);

// The amount of one person: the amount cell of that row (PensionAmountRow); 0
// when there is no such row.
Currency ReadPensionAmount(TExcel &sheet, int detailColumn, int orderColumn, int idColumn, int amountColumn,
                           int detail, int row);

// A citizen ID as the sheet and the program side are compared by: the 13
// Arabic digits the citizen-ID reader takes from it (Thai digits, dashes and
// blanks as the sheet writes them); a text it refuses, trimmed with every "-"
// removed, which finds a person only where a PID kept from before the rule
// is the same text.
QString PensionIdKey(const QString &text);

// The citizen ID of a person row (PensionIdKey of its cell).
QString PensionSheetId(TExcel &sheet, const PensionSheet &layout, int row);

// Writes each person's amount into `column` of TB_SALARY (also an amount of 0),
// for every person whose PID, with "-" and blanks removed, is the sheet's ID
// (PensionSheetId: Thai digits read as Arabic); with zeroFirst the column is set to 0 for everybody else, but for
// the persons listed, who keep their stored amount (DecideZeroing).
// One transaction: a failure leaves the table as it was.  Each amount cell is
// held to the pay rows' rules (PayRowAmountProblem): beyond the limit the whole
// import is refused with a ConvertError naming row and column; a negative
// amount, a cell that holds no number or a person whose detail row is not
// found is listed and that person's amount not written; so is a row that
// holds a citizen ID without its order number, which is not read.  Returns the message
// list: its two head lines and a line per ID no person holds and per amount
// not written.
QStringList ImportPensionAmounts(db::Connection &connection, TExcel &sheet, const PensionSheet &layout,
                                 const QString &column, bool zeroFirst, const BatchProgress &progress = {});

// The program's amount of a target for the check: either a stored column, or a
// direct-pay item whose expense columns are summed (3, 4, 5 as counts times
// the unit amounts).
struct PensionCheckTarget
{
    QString column;          // a stored column of TB_SALARY; empty for an item
    std::vector<int> items;  // the expense columns of a direct-pay item
};
PensionCheckTarget CheckTargetOf(TConfig &config, const QString &code);

// Fills TB_CHECKTB with the program's amounts (every person in PID order whose
// amount is not 0) and the workbook's, one row per citizen ID compared without
// "-".  The generator restarts first (it commits on its own); the emptying and
// filling are one transaction.
void FillPensionCheck(db::Connection &connection, TExcel &sheet, const PensionSheet &layout,
                      const PensionCheckTarget &target, const BatchProgress &progress = {});
