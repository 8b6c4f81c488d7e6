#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TExcel;
namespace db {
class Connection;
class Dataset;
}

// Contract numbers per person and expense column (TB_INSURE): one typed for the
// current person, or many read from a sheet together with the amounts that the
// expense column then carries in the pay rows.

// The expense columns a contract may belong to.
inline constexpr int FirstContractColumn = 6;
inline constexpr int LastContractColumn = 34;
// INSURENO holds at most this many characters.
inline constexpr int ContractNumberLength = 20;

// The line of expense column n in the column list: n, "..", its caption.
QString ContractColumnLine(int column);
QStringList ContractColumnLines();

// Where a sheet keeps its contracts: rows first to last, columns counted from 1.
struct ContractSheet
{
    int firstRow = 0;
    int lastRow = 0;
    int idColumn = 0;
    int contractColumn = 0;
    int amountColumn = 0;
};

// The typed contract of the person current in persons: appended for id -1,
// else written into the row id of contracts.  False, with nothing written, when
// that row is no longer there.
bool SaveTypedContract(db::Dataset &contracts, const db::Dataset &persons, std::int64_t id,
                       const QString &contractNumber, int column);

// Reads the sheet's rows into TB_INSURE for expense column `column` and sets the
// column's amount in the pay rows of the persons found; with zeroFirst the
// column is first set to 0 for everybody.  The amount cell is held to
// PayRowAmountProblem: beyond the limit nothing is written (ConvertError naming
// row and column); a negative amount or text lists the row, which writes
// nothing.  All in one transaction: a failure leaves both tables as they were.  Returns the message list of the run: its
// two head lines and one line per row that could not be taken.
QStringList ImportContracts(db::Connection &connection, TExcel &sheet, const ContractSheet &layout, int column,
                            bool zeroFirst, const BatchProgress &progress = {});
