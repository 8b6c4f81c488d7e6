/*
 * Copies one row into a SlipData, so that a slip can be drawn without going back to the dataset.
 * PersonSlip reads through columns found beforehand, while HistorySlip looks each field up by
 * name. Neither moves the dataset: the caller must have put it on the wanted row.
 */
#include "registers/SlipData.h"

#include "foundation/db/Dataset.h"
#include "payrecords/PersonPay.h"
#include "registers/SlipColumns.h"

SlipData PersonSlip(const SlipColumns &columns, const db::Field &lCode, const QString &payDate)
{
    SlipData slip;
    slip.name = columns.fullName();
    slip.pid = columns.pid();
    slip.bid = columns.bid();
    // lCode comes separately because SlipColumns has no LCODE; it must belong to the same dataset.
    // Codes 01, 02 and 03 give "01-02-03".
    slip.place = columns.dCode() + QLatin1Char('-') + columns.sCode() + QLatin1Char('-') + lCode.asString();
    slip.payDate = payDate;
    slip.income[1] = columns.salary();
    for (int n = 2; n <= 11; ++n)
        slip.income[n] = columns.income(n);
    slip.backPay = columns.backPay();
    for (int k = 1; k <= 34; ++k)
        slip.expense[k] = columns.expense(k);
    for (int k = 6; k <= 34; ++k)
        slip.withheld[k] = columns.withheld(k);
    slip.totalIncome = columns.totalIncome();
    slip.totalExpense = columns.totalExpense();
    slip.net = columns.net();
    return slip;
}

SlipData HistorySlip(const db::Dataset &history)
{
    const auto amount = [&history](const QString &name) { return history.field(name).asCurrency(); };
    SlipData slip;
    slip.name = history.field(QStringLiteral("SUR")).asString() + history.field(QStringLiteral("NAME")).asString();
    slip.pid = history.field(QStringLiteral("PID")).asString();
    slip.bid = history.field(QStringLiteral("BID")).asString();
    for (int n = 1; n <= 11; ++n)
        slip.income[n] = amount(paycolumns::Rec(n));
    slip.backPay = amount(paycolumns::Rec(12));
    // Here columns 1 to 5 come from the Pay names too, unlike a person's, which come from
    // calculated fields such as P_KBK.
    for (int k = 1; k <= 34; ++k)
        slip.expense[k] = amount(paycolumns::Pay(k));
    slip.totalIncome = amount(QStringLiteral("TOTAL1"));
    slip.totalExpense = amount(QStringLiteral("TOTAL2"));
    slip.net = amount(QStringLiteral("TOTAL3"));
    return slip;
}
