/*
 * Turns the stored reduction order into a list that names each expense column exactly once.
 * ReductionOrderItems reads the settings, lets RepairReductionOrder replace unusable entries, and
 * adds caption and tick.
 */
#include "payrecords/ReductionOrder.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"

#include <array>

namespace {

constexpr int FirstColumn = 6;
constexpr int LastColumn = 34;
constexpr int Places = LastColumn - FirstColumn + 1;

} // namespace

std::vector<int> RepairReductionOrder(const std::vector<int> &columns)
{
    std::vector<int> order(Places, 0);
    std::array<bool, LastColumn + 1> named{};
    for (int i = 0; i < Places; ++i) {
        const int c = i < int(columns.size()) ? columns[std::size_t(i)] : 0;
        if (c >= FirstColumn && c <= LastColumn && !named[std::size_t(c)]) {
            named[std::size_t(c)] = true;
            order[std::size_t(i)] = c;
        }
    }
    int next = FirstColumn;
    // A place still at 0 takes the lowest unnamed column. There are as many places as columns, so
    // next cannot pass 34 here. If places 6 to 9 hold 7, 7, 99, 9 and the rest their own number,
    // they become 7, 6, 8, 9.
    for (int &c : order) {
        if (c != 0)
            continue;
        while (named[std::size_t(next)])
            ++next;
        named[std::size_t(next)] = true;
        c = next;
    }
    return order;
}

std::vector<ReductionOrderItem> ReductionOrderItems(TConfig &config)
{
    const QString discount = QStringLiteral("Discount");
    const QString checked = QStringLiteral("Checked");
    std::vector<int> stored;
    for (int place = FirstColumn; place <= LastColumn; ++place)
        stored.push_back(config.ReadInteger(discount, QString::number(place), place));
    const std::vector<int> order = RepairReductionOrder(stored);

    std::vector<ReductionOrderItem> items;
    for (int place = FirstColumn; place <= LastColumn; ++place) {
        ReductionOrderItem item;
        item.column = order[std::size_t(place - FirstColumn)];
        item.text = QString::number(item.column) + QLatin1Char('-') + ExpenseCaptions[item.column];
        // The tick belongs to the place, so it stays there when the repair changes the column.
        item.checked = config.ReadBool(checked, QString::number(place), false);
        items.push_back(item);
    }
    return items;
}
