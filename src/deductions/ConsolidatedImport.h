#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <vector>

class TExcel;
namespace db {
class Connection;
}

// Reading a creditor's consolidated deduction sheet into TB_SUMARYTB and the
// chosen expense column.

// Where the rows are: first and last sheet row, and the sheet columns (from 1)
// of the citizen ID, the account, the amount and, when not 0, the name.
struct ConsolidatedReadSettings
{
    int firstRow = 0;
    int lastRow = 0;
    int pidColumn = 0;
    int accountColumn = 0;
    int amountColumn = 0;
    int nameColumn = 0;

    // Every setting but the name column is given.
    bool complete() const { return firstRow && lastRow && pidColumn && accountColumn && amountColumn; }
};

// One sheet row as read: the citizen ID cleaned (CleanCitizenId), the account
// and name trimmed, the amount (commas ignored, Thai digits read), and where
// the cells stand for the messages.  A cell that holds no number leaves the
// amount 0 and its text in amountText.
struct ConsolidatedSheetRow
{
    int row = 0;
    QString pid;
    QString account;
    QString name;
    Currency amount;
    int pidColumn = 1;
    int accountColumn = 2;
    int amountColumn = 3;
    int nameColumn = 0;
    QString amountText{};
};

// Every row of the settings from the working sheet, read before anything is
// written, so that a sheet that cannot be read leaves the data alone.  A row
// whose cells are all empty is a gap in the list and is left out.  An amount
// column that is the citizen-ID column is refused (ConvertError) before any
// row is read.
std::vector<ConsolidatedSheetRow> ReadConsolidatedSheet(TExcel &excel, const ConsolidatedReadSettings &settings);

// The problem list's two header lines.
QStringList ConsolidatedProblemHeader();

// Stores the rows for expense column (6..34) under the source sheet (fileName
// without folder, sheetName), found or added, and posts the column of every
// counted person (the pay row the citizen ID chooses, PayRowsByCitizenId).
// One progress step per row.  Returns the problem list (its header lines
// first): besides the rows the import has always listed, negative amounts and
// IDs longer than 13 characters (listed, not stored) and IDs two pay rows share
// (stored for the chosen row), and amount cells that hold text (listed, not
// stored, so the sheet can be corrected and read again).  An amount beyond
// PayRowAmountLimit, a person's total of the column beyond it, or an account
// or name the rows table cannot hold refuses the whole sheet with a
// ConvertError naming its row and column.  One transaction: after a failure
// nothing has changed.
QStringList ImportConsolidatedRows(db::Connection &connection, const QString &fileName, const QString &sheetName,
                                   int column, const std::vector<ConsolidatedSheetRow> &rows,
                                   const BatchProgress &progress = {});
