#pragma once

#include "payrecords/BatchProgress.h"
#include "registers/SummaryColumns.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace db {
class Dataset;
}

struct ReportRun;

// Code 13, "บัญชีสรุปรายการจ่ายจำแนกเป็นรายหน่วยย่อย": up to four pay items
// chosen in TP13Frm, each counted and summed per sub-unit of the scope, with
// a total per unit and a grand total.

// One chosen item, read from its line of the chooser: caption + "  :@" + n
// for an income column, caption + "  :&" + n for an expense column.
struct SubUnitItem
{
    QString heading; // the line's text before its first blank
    bool income = false;
    int number = 0;

    // Expenses 3..5 count the units PAY3..PAY5 ("ใบ"); the others persons ("คน").
    bool countsUnits() const { return !income && number >= 3 && number <= 5; }
};
SubUnitItem SubUnitItemOf(const QString &line);

constexpr int MaxSubUnitItems = 4;

// The figures of one sub-unit of the walk, in the order its persons come.
struct SubUnitSums
{
    QString dCode;
    QString sCode;
    std::array<SummaryCell, MaxSubUnitItems> items;
};

// The payable persons of persons (the scope, in unit and sub-unit order, with
// the pay calculation's fields) summed by sub-unit for items.
std::vector<SubUnitSums> SubUnitSummaryOf(db::Dataset &persons, const std::vector<SubUnitItem> &items,
                                          const BatchProgress &progress);

// Prints from the chosen lines in run.items.
void PrintSubUnitSummary(ReportRun &run);
