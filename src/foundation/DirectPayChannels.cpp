/*
 * Loads the member columns of the combined channels from the settings into a map, which Columns
 * then serves without going back to the store. Read takes the sector once, finds the channels by
 * their count keys, and turns each numbered entry into a column through ChannelMemberColumn.
 */
#include "foundation/DirectPayChannels.h"

#include "foundation/Config.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"

DirectPayChannels DirectPayChannels::Read(TConfig &config)
{
    const QHash<QString, QString> items = config.ReadSector(QStringLiteral("SLJ6"));
    const QString countKey = QStringLiteral("SubItemCount");
    DirectPayChannels channels;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        if (!it.key().startsWith(countKey))
            continue;
        const QString number = it.key().mid(countKey.size());
        // A key ending in 07 is skipped, because the number written back is 7.
        const int k = ProgramTextInt(number);
        // The channel is asked for by its number written plainly, so only that key counts.
        if (k < 1 || QString::number(k) != number)
            continue;
        const int count = config.SectorInteger(QStringLiteral("SLJ6"), items, it.key(), 0);
        std::vector<int> &columns = channels.m_columns[k];
        for (int i = 1; i <= count; ++i) {
            // Channel 2, member 5 is SubItemName002005. A missing entry reads as empty text and
            // yields 0, so a gap is skipped and later members still count.
            const int column = ChannelMemberColumn(
                items.value(QStringLiteral("SubItemName") + IntToStrZero(k, 3) + IntToStrZero(i, 3)));
            if (column > 0)
                columns.push_back(column);
        }
    }
    return channels;
}

const std::vector<int> &DirectPayChannels::Columns(int channel) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<int> none;
    const auto it = m_columns.find(channel);
    return it == m_columns.end() ? none : it->second;
}

int ChannelMemberColumn(const QString &entry)
{
    QString text = entry.trimmed();
    if (text.contains(QLatin1Char('-'))) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        // An entry with a dash but no blank, such as 7-x, becomes empty and so names no column.
        text = blank < 0 ? QString() : text.left(blank).trimmed();
    }
    if (text.isEmpty())
        return 0;
    const int column = ProgramTextInt(text);
    return column >= 1 && column <= 34 ? column : 0;
}
