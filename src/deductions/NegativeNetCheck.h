#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"
#include "payrecords/PaySettings.h"

#include <QStringList>

namespace db {
class Connection;
}

// The check of every payable person whose net pay (P_TOTAL3) is negative or
// zero.  With column (6..34; 0 for none) a negative person's amount of that
// column is cut so that minimum remains to transfer, or dropped when even
// without it less than minimum (or minimum 0) would remain.  Returns the list
// for the message-list window, its two header lines first; a person with net
// 0 is listed and never written.  Persons are walked by unit, sub-unit, plan
// and list number.  One transaction: after a failure nothing has changed.
QStringList CheckNegativeNet(db::Connection &connection, const PaySettings &settings, int column, Currency minimum,
                             const BatchProgress &progress = {});

// The items of the column choice: "0..ไม่ต้องยกเลิกรายจ่ายให้", then k..caption
// of column k + 5 for k = 1..29.
QStringList NegativeCheckColumnItems();
