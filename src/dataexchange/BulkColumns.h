#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The main window's bulk column tools: zeroing chosen columns of everybody,
// the pay status of every person of one position or plan, and the promotion
// remark of everybody.  Each runs in one transaction (joining the caller's):
// after a failure nothing has changed and the error is thrown.

// "REC3=0, PAY7=0, T_107=0, P_107=0": income columns 2..11 first, then
// expense columns 1..34 (the requested and reduced parts for columns above 5),
// each in ascending order.  Numbers outside those tables are ignored.
QString ZeroingAssignments(const std::vector<int> &incomeColumns, const std::vector<int> &expenseColumns);

// Removes the consolidated rows of each expense column above 5 and sets the
// chosen columns to 0, together.  Only the persons that holds money for
// change: a chosen amount not 0 (a blank is none) or a consolidated row of a
// chosen column; returns how many.
std::int64_t ZeroColumns(db::Connection &connection, const std::vector<int> &incomeColumns,
                         const std::vector<int> &expenseColumns);

// The persons ZeroColumns would change, for the question before it.
std::int64_t CountZeroingPersons(db::Connection &connection, const std::vector<int> &incomeColumns,
                                 const std::vector<int> &expenseColumns);

// FSTATUS := status for every person whose plan (byPlan) or position code is
// key, leaving persons kept for tax certification (BACKTAX not 0) as they are
// and those whose status is status already.  Returns the number of persons
// changed.  One progress step per person read.  An empty key is refused (a
// ConvertError, nothing changed): it would reach every person without a code.
int SetPayStatusFor(db::Connection &connection, bool byPlan, const QString &key, int status,
                    const BatchProgress &progress = {});

// For the question before SetPayStatusFor: the persons of the plan or
// position it may set (reserved persons left out), and those of them it would
// change.
struct PayStatusCount
{
    int reached = 0;
    int changing = 0;
};
PayStatusCount CountPayStatusPersons(db::Connection &connection, bool byPlan, const QString &key, int status);

// The promotion remark of everybody: a step entry writes UPSALRAT = the entry
// and UPSALPER = 0; without one the percent goes into UPSALPER and UPSALRAT is
// emptied.  Neither (no entry, percent 0) is refused with a ConvertError.  A
// person whose remark is that already is left alone; returns the persons
// changed.
std::int64_t WritePromotionRemark(db::Connection &connection, const QString &stepEntry, Currency percent);

// The persons WritePromotionRemark would change, for the question before it.
std::int64_t CountPromotionRemarkPersons(db::Connection &connection, const QString &stepEntry, Currency percent);
