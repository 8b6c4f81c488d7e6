#pragma once

#include "foundation/ThaiDate.h"
#include "payrecords/BatchProgress.h"

#include <QString>

namespace db {
class Connection;
}

// The conditions of "เพิ่มทุกคนโดยกำหนดเงื่อนไข", as the conditions dialog
// gathers them in its card mode.
struct CardConditions
{
    // 0 back pay or extra claim, 1 regular promotion.
    int kind = 1;
    TDateTime start = 0;
    TDateTime end = 0;   // back pay only
    QString orderNumber;
    TDateTime orderDate = 0;
    QString remark;
};

// An entry on the card of every person whose salary changed (SALARY1 other
// than OSALARY1, or SALARY2 above 0 and other than OSALARY2): a settled front
// row at the current rate and, on the back row of the start's fiscal year and
// the kind, the start month at the current salary for a promotion, or the
// difference for each month of the period for back pay.  A back-pay period
// that ends before it starts or covers more than twelve months raises
// CardRefusal before anything is written.  One transaction: every person or,
// after a database error, none.  Returns the number of persons given an entry.
int AddCardEntriesForAll(db::Connection &connection, const CardConditions &conditions,
                         const BatchProgress &progress = {});
