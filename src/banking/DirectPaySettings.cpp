/*
 * Reads the direct-pay settings from one configuration sector and turns item numbers into the
 * lines shown in lists. Read fetches the sector once as a hash and looks up the numbered entries
 * through the key builders, so a missing text key yields an empty text. ItemLines and ItemLine
 * share one numbering, expense columns 3 to 34 and then channels from 35, so both must change
 * together.
 */
#include "banking/DirectPaySettings.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"

namespace slj6keys {

QString Sector()
{
    return QStringLiteral("SLJ6");
}

QString LoanCode(int n)
{
    return QStringLiteral("Code ") + QString::number(n);
}

QString ChannelName(int k)
{
    return QStringLiteral("SubName") + QString::number(k);
}

QString ChannelCount(int k)
{
    return QStringLiteral("SubItemCount") + QString::number(k);
}

QString ChannelMember(int k, int i)
{
    // Padding both numbers to three digits keeps channel and member apart: channel 1, member 12
    // gives SubItemName001012.
    return QStringLiteral("SubItemName") + IntToStrZero(k, 3) + IntToStrZero(i, 3);
}

QString DebtCell(int n, int cell)
{
    return QStringLiteral("Debt") + IntToStrZero(n, 2) + QString::number(cell);
}

} // namespace slj6keys

DirectPaySettings DirectPaySettings::Read(TConfig &config)
{
    using namespace slj6keys;
    const QHash<QString, QString> items = config.ReadSector(Sector());
    DirectPaySettings s;
    const int count = config.SectorInteger(Sector(), items, QStringLiteral("Count"), 0);
    for (int n = 1; n <= count; ++n)
        s.loanItems.append({config.SectorInteger(Sector(), items, QString::number(n), 0), items.value(LoanCode(n))});
    const int channels = config.SectorInteger(Sector(), items, QStringLiteral("SubCount"), 0);
    for (int k = 1; k <= channels; ++k) {
        DirectPayChannel channel;
        channel.name = items.value(ChannelName(k));
        const int members = config.SectorInteger(Sector(), items, ChannelCount(k), 0);
        for (int i = 1; i <= members; ++i)
            channel.members.append(items.value(ChannelMember(k, i)));
        s.channels.append(channel);
    }
    const int debts = config.SectorInteger(Sector(), items, QStringLiteral("DebtCount"), 0);
    // Cells 1, 4, 5 and 6 fill column, debtCode, creditorCode and creditorName by position, so the
    // order here must follow the fields of DebtRow.
    for (int n = 1; n <= debts; ++n)
        s.debtRows.append({items.value(DebtCell(n, 1)), items.value(DebtCell(n, 4)), items.value(DebtCell(n, 5)),
                           items.value(DebtCell(n, 6))});
    s.text = items.value(QStringLiteral("Text"));
    return s;
}

QString ColumnLine(int column)
{
    // column indexes ExpenseCaptions directly and must be valid there; ColumnLines passes 3 to 34.
    return QString::number(column) + QStringLiteral(" - ") + ExpenseCaptions[column];
}

QString ChannelLine(int channel, const QString &name)
{
    return QString::number(34 + channel) + QStringLiteral(" - ") + name;
}

QStringList ColumnLines()
{
    QStringList lines;
    for (int column = 3; column <= 34; ++column)
        lines << ColumnLine(column);
    return lines;
}

QStringList ItemLines(const QList<DirectPayChannel> &channels)
{
    QStringList lines = ColumnLines();
    for (int k = 1; k <= channels.size(); ++k)
        lines << ChannelLine(k, channels.at(k - 1).name);
    return lines;
}

QString ItemLine(int item, const QStringList &itemLines)
{
    // Item 35 looks at index 32, the first line after the 32 expense columns, which is channel 1.
    return item >= 3 && item - 3 < itemLines.size() ? itemLines.at(item - 3) : QString();
}

QStringList DebtColumnLines(const QList<DirectPayChannel> &channels)
{
    QStringList lines;
    for (int column = 3; column <= 34; ++column)
        lines << QString::number(column) + QStringLiteral("..") + ExpenseCaptions[column];
    // The separator takes index 32, so channel k stands at index 32 + k here, and a line's index
    // plus 3 gives the item number only for the expense columns.
    lines << QStringLiteral("-----------------------");
    for (int k = 1; k <= channels.size(); ++k)
        lines << QString::number(34 + k) + QStringLiteral("..") + channels.at(k - 1).name;
    return lines;
}

QString LoanItemLine(const LoanItem &item, const QStringList &itemLines)
{
    // An item number without a line still shows its code in brackets, so the stored item stays
    // visible.
    return ItemLine(item.number, itemLines) + QStringLiteral(" [") + item.code + QLatin1Char(']');
}

QList<BonusRow> ReadBonusRows(TConfig &config)
{
    const QHash<QString, QString> items = config.ReadSector(QStringLiteral("Bonus"));
    QList<BonusRow> rows;
    const int count = config.SectorInteger(QStringLiteral("Bonus"), items, QStringLiteral("Count"), 0);
    for (int r = 1; r <= count; ++r) {
        BonusRow row;
        // Row 2 is read from C102, C202 and C302: the cell number comes first, then the row in two
        // digits.
        for (int c = 1; c <= 3; ++c)
            row[static_cast<std::size_t>(c - 1)] = items.value(QStringLiteral("C") + QString::number(c) + IntToStrZero(r, 2));
        rows.append(row);
    }
    return rows;
}
