#pragma once

#include "foundation/Currency.h"

class TConfig;

// The fixed monthly amounts of one unit of expense columns 3, 4 and 5.
struct FixedAmounts
{
    Currency cpk;    // column 3, System/"CPK"
    Currency cps;    // column 4, System/"CPS"
    Currency ckny;   // column 5, System/"CKNY"
};

FixedAmounts FixedAmountsFromGlobals();

// Sets CfgCKNY, CfgCPK and CfgCPS and writes them in that order, in one
// transaction, as plain decimal texts.
void WriteFixedAmounts(TConfig &config, const FixedAmounts &amounts);
