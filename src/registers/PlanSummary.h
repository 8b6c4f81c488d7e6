#pragma once

#include "payrecords/BatchProgress.h"
#include "registers/SummaryColumns.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

namespace db {
class Dataset;
}

struct ReportRun;

// Code 12, "บัญชีสรุปเบิก-จ่ายเงินรายเดือนตามแผนงาน": one block per plan of the
// office, the month's incomes and deductions of its payable persons in the
// print window's scope and staff type, per staff type with head counts.

// The sums of one plan: [staff type 1..4].
struct PlanSums
{
    // Income column 1..11 flagged for the tax reserve; the rest go to "other".
    std::array<OneBased<SummaryCell, 11>, 4> income;
    std::array<SummaryCell, 4> otherIncome;
    // 1 tax, 2 the fund contribution, 3 every other deduction (one head a person).
    std::array<OneBased<SummaryCell, 3>, 4> deduction;
};

struct PlanBlock
{
    QString code;
    QString name;
    PlanSums sums;
};

// Every plan of TB_PLAN in code order with the sums of the payable persons of
// persons (the person list as the print window narrowed it, with the pay
// calculation's fields) whose LCODE is the plan's.
std::vector<PlanBlock> PlanSummaryOf(db::Dataset &persons, const BatchProgress &progress);

void PrintPlanSummary(ReportRun &run);
