/*
 * Collects the pay column captions and options from the globals, and on writing puts them back
 * there and stores them in the configuration. The stored values are read from the globals just
 * set, so both hold the same.
 */
#include "payrecords/ColumnCaptions.h"

#include "foundation/Config.h"
#include "foundation/db/Transaction.h"

ColumnCaptions ColumnCaptionsFromGlobals()
{
    ColumnCaptions c;
    c.incomes = IncomeColumns;
    c.halfMonth = CfgHalfMonth;
    c.expenses = ExpenseCaptions;
    return c;
}

void WriteColumnCaptions(TConfig &config, const ColumnCaptions &captions)
{
    IncomeColumns = captions.incomes;
    // Cleared in the global rather than in the caller's captions; the loop below then stores RET11
    // as off.
    IncomeColumns[11].TaxReserve = false;
    CfgHalfMonth = captions.halfMonth;
    ExpenseCaptions = captions.expenses;

    const QString Caption = QStringLiteral("Caption");
    db::Transaction transaction(config.connection());
    for (int n = 1; n <= 11; ++n) {
        config.WriteString(Caption, QStringLiteral("REC%1").arg(n), IncomeColumns[n].Caption);
        config.WriteBool(Caption, QStringLiteral("RET%1").arg(n), IncomeColumns[n].TaxReserve);
    }
    config.WriteBool(QStringLiteral("System"), QStringLiteral("HalfMonth"), CfgHalfMonth);
    for (int n = 1; n <= 34; ++n)
        config.WriteString(Caption, QStringLiteral("PAY%1").arg(n), ExpenseCaptions[n]);
    transaction.commit();
}
