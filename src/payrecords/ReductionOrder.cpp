#include "payrecords/ReductionOrder.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"

std::vector<ReductionOrderItem> ReductionOrderItems(TConfig &config)
{
    std::vector<ReductionOrderItem> items;
    for (int place = 6; place <= 34; ++place) {
        ReductionOrderItem item;
        item.column = config.ReadInteger(QStringLiteral("Discount"), QString::number(place), place);
        const QString caption =
            item.column >= 1 && item.column <= 34 ? ExpenseCaptions[item.column] : QString();
        item.text = QString::number(item.column) + QLatin1Char('-') + caption;
        item.checked = config.ReadBool(QStringLiteral("Checked"), QString::number(place), false);
        items.push_back(item);
    }
    return items;
}
