#include "banking/DirectPayAmounts.h"

#include "foundation/DirectPayChannels.h"
#include "foundation/db/Dataset.h"

namespace {

// The field that holds expense column n, or none for a column that adds
// nothing: the fund contribution without the pay calculation.
const db::Field *columnField(db::Dataset &persons, int column)
{
    const char *const calculated[] = {"P_KBK", "P_CPK", "P_CPS", "P_CKNY"};
    if (column >= 2 && column <= 5)
        if (const db::Field *f = persons.findField(QLatin1String(calculated[column - 2])))
            return f;
    if (column == 2)
        return nullptr;
    // Without the pay calculation columns 3 to 5 are their stored counts.
    return &persons.field(QStringLiteral("PAY%1").arg(column));
}

} // namespace

DirectPayAmounts::DirectPayAmounts(db::Dataset &persons, TConfig &config, const QList<int> &items)
{
    const DirectPayChannels channels = DirectPayChannels::Read(config);
    for (const int item : items) {
        std::vector<const db::Field *> &fields = m_items.emplace_back();
        const auto add = [&](int column) {
            if (const db::Field *f = columnField(persons, column))
                fields.push_back(f);
        };
        if (item >= 1 && item <= 34)
            add(item);
        else if (item > 34)
            for (const int member : channels.Columns(item - 34))
                add(member);
    }
}

Currency DirectPayAmounts::amount(qsizetype index) const
{
    Currency total;
    for (const db::Field *field : m_items.at(static_cast<std::size_t>(index)))
        total += field->asCurrency();
    return total;
}
