#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <cstdint>

namespace db {
class Connection;
class Dataset;
}

// Sending a month of pay history (TB_PAYMONTH) back into the pay records
// (TB_SALARY), to every pay record of the history row's citizen ID.

enum class SendBackKind {
    // Into the tax-certificate amounts of a month: A1 := REC1, A2 := PAY1,
    // A3 := PAY2, A4 := REC12, A5 := the incomes REC2..REC11 flagged for the
    // tax reserve.
    MonthlyTax = 1,
    // Into the current pay: REC2..REC11, PAY1 and PAY6..PAY34, and the back pay
    // REC12 into A4 of the month.  The salary, the contribution and the counted
    // deductions PAY2..PAY5 are the pay record's own and stay.
    RegularPay = 2,
};

struct HistoryRow
{
    QString pid;
    OneBased<Currency, 12> rec;
    OneBased<Currency, 34> pay;
};

// The current row of a dataset over TB_PAYMONTH.
HistoryRow ReadHistoryRow(const db::Dataset &history);

// Writes row into the pay records of its citizen ID; month is the target month
// of MonthlyTax and the working month of RegularPay.  A row without a citizen
// ID writes nothing.  Returns the pay records changed.
std::int64_t SendHistoryRow(db::Connection &connection, const HistoryRow &row, SendBackKind kind, int month,
                            const OneBased<bool, 11> &taxReserve);

// SendHistoryRow for every row of history, in one transaction: all of them or,
// after an error, none.  history walks with its controls off and is back on
// the row it was on afterwards, however the run ends.
void SendHistoryMonth(db::Connection &connection, db::Dataset &history, SendBackKind kind, int month,
                      const OneBased<bool, 11> &taxReserve, const BatchProgress &progress = {});

// The income columns 1..11 flagged for the tax reserve (Caption/RET n).
OneBased<bool, 11> TaxReserveFlags();
