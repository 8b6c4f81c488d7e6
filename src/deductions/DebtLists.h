#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TExcel;
struct PaySettings;
namespace db {
class Connection;
}

// The creditors' debt lines of TB_SAVING: read from their sheets, allocated
// against each person's remaining net pay, posted into one expense column.
// Each command runs in one transaction, so a failure leaves the lines and the
// pay records as they were.

// One row of a creditor's sheet as the cells give it.
struct DebtSheetRow
{
    int row = 0;
    QString idCell;
    QString account;
    Currency amount;
    int idColumn = 1;     // where the cells stand, for the messages
    int amountColumn = 3;
    int accountColumn = 2;
    QString amountText{}; // the amount cell's text when it holds no number (amount 0)
};

// Where the debts stand on the sheet: column numbers from 1 and the rows.
struct DebtSheetLayout
{
    int idColumn = 1;
    int accountColumn = 2;
    int amountColumn = 3;
    int firstRow = 1;
    int lastRow = 2;
};

// The rows first..last of the working sheet, taken before anything is stored;
// none when the last row is below the first.  A row whose three cells are all
// empty is a gap in the list and is left out.
std::vector<DebtSheetRow> ReadDebtSheet(TExcel &excel, const DebtSheetLayout &layout);

// The two header lines of the reading's problem list.
QStringList DebtProblemHeader();

// Stores the rows under the type and returns the problem list (its two header
// lines first): unknown persons, missing and negative amounts, empty IDs, IDs
// two pay rows share, and an ID and account already stored, which is listed and
// not stored again, as are an ID longer than 13 characters (CleanCitizenId) and
// an amount cell holding text (so the corrected sheet can be read again).  A
// type longer than TID holds, or a person's name too long for PNAME once its
// mark (" [สำรองภาษี]", " [งดจ่าย]") is added, is cut between whole letters
// and the cut is listed.  An amount beyond PayRowAmountLimit, or an account
// longer than BID holds, refuses the whole read with a ConvertError naming its
// row and column, before anything is written.
QStringList StoreDebtRows(db::Connection &connection, const QString &type, const std::vector<DebtSheetRow> &rows,
                          const BatchProgress &progress = {});

// Each known person's lines in account order get PAY and BALANCE from the net
// pay of the pay row the citizen ID chooses (PayRowsByCitizenId): whole while the rest covers a debt, then what is left,
// then 0.  A debt of 0 or below is allocated 0 and takes nothing from the rest.
// Lines with an empty PID, or of a person not in the pay records, keep their
// values.
void AllocateDebts(db::Connection &connection, const PaySettings &settings, const BatchProgress &progress = {});

// Writes each listed person's sum of PAY (0 included) into PAY<column>
// (6..34) of the one pay row the citizen ID chooses, so a debt is deducted
// once however many rows share the ID: lines whose name begins with ":" and
// lines without a PID count for nobody; persons without lines are left alone.
// Returns the message list (the reading's two header lines, then one line per
// shared ID).  A sum beyond PayRowAmountLimit refuses the whole posting with a
// ConvertError naming the citizen ID, before anything is written.  Throws
// std::out_of_range for another column.
QStringList PostDebts(db::Connection &connection, int column, const BatchProgress &progress = {});

// Every debt line removed and the numbering started again.
void ClearDebts(db::Connection &connection);

// One stored line as the exports and printed lists read it; an empty PAY is 0.
struct DebtLine
{
    std::int64_t id = 0;
    QString pid, name, account, type;
    Currency price, pay;

    Currency outstanding() const { return price - pay; }
};

enum class DebtOrder {
    TypeAccount, // TID, BID
    TypeEntry,   // TID, ID: the order of reading
    PersonType,  // PID, TID
};

// Every line of TB_SAVING in the order.
std::vector<DebtLine> ReadDebtLines(db::Connection &connection, DebtOrder order);

// The column choice's items: "n. caption" for n = 6..34.
QStringList DebtColumnItems();
// The column of such an item: the number before its first "."; 0 for none.
int DebtColumnOfItem(const QString &item);
