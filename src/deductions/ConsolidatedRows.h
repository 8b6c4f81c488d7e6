#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QSet>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The consolidated deduction rows (TB_SUMARYTB) and the expense columns they
// fill.  Every routine runs in one db::Transaction, joining the caller's when
// one is active: after a failure nothing has changed and the error is thrown.

// PAY + column of the person := the sum of PRICE of the person's counted rows
// (FLAGS 0) of the column, 0 when there are none.
void PostConsolidatedTotal(db::Connection &connection, std::int64_t personId, int column);

// PostConsolidatedTotal for every person of TB_SALARY, in ID order (one progress
// step each), and every column given; other columns keep their amounts.
void PostAllConsolidatedTotals(db::Connection &connection, const std::vector<int> &columns,
                               const BatchProgress &progress = {});

// Deletes every row of expense column payNo (nothing for payNo 5 or below) but
// those of the persons kept (TB_SALARY IDs), and the source sheets (TB_GROUPTB)
// that no remaining row points to.  The column amounts stay: the caller posts
// them.
void DeleteConsolidatedRows(db::Connection &connection, int payNo, const QSet<std::int64_t> &keptPersons = {});

// The expense columns that have rows, ascending.
std::vector<int> ConsolidatedColumns(db::Connection &connection);

// "ลบข้อมูลทั้งหมด": the rows of the columns given are deleted, and the columns
// that had rows are posted again for everybody.  Returns those columns.
std::vector<int> DeleteConsolidatedColumns(db::Connection &connection, const std::vector<int> &columns,
                                           const BatchProgress &progress = {});

enum class ConsolidatedAmount { Price, Balance };

// Sets PRICE or BALANCE of one row, then the person's T_1cc, P_1cc and PAYc from
// all the person's rows of the row's column: requested, taken off, deducted.
// An amount below 0, or an amount or a column total beyond PayRowAmountLimit,
// is refused with a ConvertError in Thai and nothing is changed.
void EditConsolidatedAmount(db::Connection &connection, std::int64_t rowId, ConsolidatedAmount field,
                            Currency amount);

// Deletes one row and posts its person's column again; the source sheet stays.
void DeleteConsolidatedRow(db::Connection &connection, std::int64_t rowId);

// Every row BALANCE := PRICE and PAY := 0, then the columns that have rows are
// posted again for everybody (T_1nn and P_1nn stay).  Returns those columns.
std::vector<int> ResetConsolidatedSplit(db::Connection &connection, const BatchProgress &progress = {});
