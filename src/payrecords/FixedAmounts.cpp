/*
 * Gathers the three fixed amounts from the globals, and on writing sets the globals first and
 * stores the values from them.
 */
#include "payrecords/FixedAmounts.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/db/Transaction.h"

FixedAmounts FixedAmountsFromGlobals()
{
    // Filled by position: reordering the struct's fields would swap amounts without a compile
    // error.
    return FixedAmounts{CfgCPK, CfgCPS, CfgCKNY};
}

void WriteFixedAmounts(TConfig &config, const FixedAmounts &amounts)
{
    CfgCKNY = amounts.ckny;
    CfgCPK = amounts.cpk;
    CfgCPS = amounts.cps;
    const QString System = QStringLiteral("System");
    db::Transaction transaction(config.connection());
    config.WriteCurrency(System, QStringLiteral("CKNY"), CfgCKNY);
    config.WriteCurrency(System, QStringLiteral("CPK"), CfgCPK);
    config.WriteCurrency(System, QStringLiteral("CPS"), CfgCPS);
    transaction.commit();
}
