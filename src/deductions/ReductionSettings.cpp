/*
 * Keeps the choices for lowering expense columns in the configuration, under the sections
 * Discount, Checked and Cancel. The writers that touch several keys wrap them in one transaction
 * and commit last, so a throw on the way leaves the stored set unmixed. Moving an item changes
 * only the list in memory; it is stored once WriteReductionOrder is called.
 */
#include "deductions/ReductionSettings.h"

#include "foundation/Config.h"
#include "foundation/db/Transaction.h"

namespace {

const QString &discount()
{
    static const QString s = QStringLiteral("Discount");
    return s;
}

} // namespace

int MoveReductionItem(std::vector<ReductionOrderItem> &items, int index, bool down)
{
    const int other = down ? index + 1 : index - 1;
    if (index < 0 || index >= int(items.size()) || other < 0 || other >= int(items.size()))
        return index;
    std::swap(items[std::size_t(index)], items[std::size_t(other)]);
    return other;
}

void WriteReductionOrder(TConfig &config, const std::vector<ReductionOrderItem> &items)
{
    db::Transaction transaction(config.connection());
    for (std::size_t k = 0; k < items.size(); ++k) {
        // List index k stands for place k + 6: the first item is written under key 6, the 29th
        // under key 34.
        const QString place = QString::number(int(k) + 6);
        config.WriteInteger(discount(), place, items[k].column);
        config.WriteBool(QStringLiteral("Checked"), place, items[k].checked);
    }
    transaction.commit();
}

void WriteFullLowering(TConfig &config, int place, bool full)
{
    config.WriteBool(QStringLiteral("Checked"), QString::number(place), full);
}

OneBased<bool, 34> ReadNeverDrop(TConfig &config)
{
    OneBased<bool, 34> flags;
    // A column with no stored key reads as false, so it may be dropped.
    for (int n = 6; n <= 34; ++n)
        flags[n] = config.ReadBool(QStringLiteral("Cancel"), QString::number(n), false);
    return flags;
}

void WriteNeverDrop(TConfig &config, const OneBased<bool, 34> &neverDrop)
{
    db::Transaction transaction(config.connection());
    for (int n = 6; n <= 34; ++n)
        config.WriteBool(QStringLiteral("Cancel"), QString::number(n), neverDrop[n]);
    transaction.commit();
}

void SaveReductionThreshold(TConfig &config, bool percent, Currency threshold)
{
    {
        // The inner block ends the transaction before the globals are set; a throw inside it
        // leaves them at their old values.
        db::Transaction transaction(config.connection());
        config.WriteInteger(discount(), QStringLiteral("Check"), percent ? 1 : 2);
        config.WriteCurrency(discount(), percent ? QStringLiteral("Rate") : QStringLiteral("Money"), threshold);
        transaction.commit();
    }
    CfgDiscountCheck = percent ? 1 : 2;
    (percent ? CfgDiscountRate : CfgDiscountMoney) = threshold;
}
