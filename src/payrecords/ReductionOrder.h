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

// The order as a permutation of the expense columns 6..34, so that no column is
// lowered twice and no place names a column that does not exist: each column
// keeps the first place that names it; the places whose column is outside
// 6..34 or was named before take, in place order, the columns named nowhere,
// in column order.  columns[i] is the column at place i + 6 (29 entries; fewer
// count as missing places).
std::vector<int> RepairReductionOrder(const std::vector<int> &columns);

// The places 6..34 of the order in which expense columns are reduced: place i
// holds the column of setting Discount/i (i by default), repaired as above, and
// its tick from Checked/i (off by default).
std::vector<ReductionOrderItem> ReductionOrderItems(TConfig &config);
