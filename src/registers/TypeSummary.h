#pragma once

#include "foundation/Globals.h"
#include "payrecords/BatchProgress.h"
#include "registers/SummaryColumns.h"

#include <array>

namespace db {
class Dataset;
}

struct ReportRun;

// Code 2, "บัญชีสรุปรายการรับ - จ่ายเงินรายเดือน": the month's incomes and
// expenses of the payable persons of the scope, summed per staff type with
// the persons behind each amount.
struct TypeSummary
{
    // [type 1..4][line]: 1 the salary, 2..11 REC2..REC11, 12 the back pay.
    std::array<OneBased<SummaryCell, 12>, 4> income;
    // [type 1..4][column 1..34]; the heads of columns 3..5 are the persons'
    // counts PAY3..PAY5 rather than one a person.
    std::array<OneBased<SummaryCell, 34>, 4> expense;

    OneBased<SummaryCell, 12> &incomeOf(int type) { return income.at(static_cast<std::size_t>(type - 1)); }
    OneBased<SummaryCell, 34> &expenseOf(int type) { return expense.at(static_cast<std::size_t>(type - 1)); }
    const OneBased<SummaryCell, 12> &incomeOf(int type) const { return income.at(static_cast<std::size_t>(type - 1)); }
    const OneBased<SummaryCell, 34> &expenseOf(int type) const
    {
        return expense.at(static_cast<std::size_t>(type - 1));
    }
};

// The sums of the payable persons of persons (with the pay calculation's
// fields), from its first row on.  A person without a staff type is named to
// the officer and left out.
TypeSummary TypeSummaryOf(db::Dataset &persons, const BatchProgress &progress);

void PrintTypeSummary(ReportRun &run);
