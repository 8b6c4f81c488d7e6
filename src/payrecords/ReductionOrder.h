#pragma once

#include <QString>

#include <vector>

class TConfig;

// One line of the reduction order list: the expense column reduced at that place
// and whether it takes part.
struct ReductionOrderItem
{
    int column = 0;
    QString text;   // column + "-" + its caption
    bool checked = false;
};

// The places 6..34 of the order in which expense columns are reduced: place i
// holds the column of setting Discount/i (i by default) and its tick from
// Checked/i (off by default).  A column outside 1..34 shows no caption.
std::vector<ReductionOrderItem> ReductionOrderItems(TConfig &config);
