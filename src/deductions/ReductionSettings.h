#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "payrecords/ReductionOrder.h"

#include <vector>

class TConfig;

// The settings that steer the lowering of expense columns 6..34: the threshold
// (sector Discount), the priority order (Discount/p, p = 6..34: the column at
// place p), the places lowered in full (Checked/p) and the columns never
// dropped (Cancel/n, by column).  Each write is one transaction; a global is
// set only once its setting is stored.

// Exchanges item index with its neighbour above (down false) or below (down
// true), the tick travelling with its column, and returns the index the item
// now has; an item at the edge, or an index outside the list, stays where it is.
int MoveReductionItem(std::vector<ReductionOrderItem> &items, int index, bool down);

// Discount/p := the column and Checked/p := the tick of every place, all 29.
void WriteReductionOrder(TConfig &config, const std::vector<ReductionOrderItem> &items);

// Checked/place := lowered in full.
void WriteFullLowering(TConfig &config, int place, bool full);

// Cancel/n for n = 6..34: true when column n is never dropped.  [1..5] are unused.
OneBased<bool, 34> ReadNeverDrop(TConfig &config);
void WriteNeverDrop(TConfig &config, const OneBased<bool, 34> &neverDrop);

// The threshold typed on the reduction tab: in percent mode Discount/Check 1
// and Rate, else Check 2 and Money; then CfgDiscountCheck and CfgDiscountRate
// or CfgDiscountMoney.
void SaveReductionThreshold(TConfig &config, bool percent, Currency threshold);
