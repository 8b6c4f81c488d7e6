/*
 * Turns the "|"-separated lines of a message list into widths, titles and rows, and writes the
 * parsed list out again as tab-separated text. Parsing fits each row to the column count of the
 * first line, so code that shows the rows can index cells without checking lengths.
 */
#include "foundation/MessageList.h"

#include "foundation/MoneyText.h"

#include <algorithm>

namespace {

// Items of a header line: each item before a "|", a final "|" implied.
QStringList headerItems(QString text)
{
    // With a closing "|" ensured, "20|40" and "20|40|" both give two items.
    if (!text.endsWith(QLatin1Char('|')))
        text += QLatin1Char('|');
    QStringList items = text.split(QLatin1Char('|'));
    items.removeLast(); // the empty text after the final "|"
    return items;
}

QStringList rowCells(const QString &line, int columns)
{
    QStringList cells;
    cells.reserve(columns);
    qsizetype from = 0;
    // Only the first columns − 1 bars separate cells: with three columns "a|b|c|d|" gives "a", "b"
    // and "c|d".
    while (cells.size() < columns - 1) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            break;
        cells.append(line.mid(from, bar - from));
        from = bar + 1;
    }
    QString rest = line.mid(from);
    if (rest.endsWith(QLatin1Char('|')))
        rest.chop(1);
    cells.append(rest);
    while (cells.size() < columns)
        cells.append(QString());
    return cells;
}

} // namespace

QString MessageList::countText() const
{
    return QStringLiteral("จำนวน ") + QString::number(rows.size()) + QStringLiteral(" รายการ");
}

QString MessageList::tabText() const
{
    QStringList lines;
    QStringList titles = columnTitles;
    // With a column count of 0 there are no titles, yet each row has one cell; the title line is
    // padded to match.
    while (titles.size() < gridColumns())
        titles.append(QString());
    lines.append(titles.join(QLatin1Char('\t')));
    for (const QStringList &row : rows)
        lines.append(row.join(QLatin1Char('\t')));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

MessageList ParseMessageList(const QStringList &lines)
{
    MessageList list;
    const QString first = lines.value(0);
    const qsizetype bar = first.indexOf(QLatin1Char('|'));
    // A negative count becomes 0, and an empty list reads as an empty first line.
    list.columnCount = std::max(0, ProgramTextInt(bar < 0 ? first : first.left(bar)));
    const int n = list.columnCount;

    const QStringList widths = bar < 0 ? QStringList() : headerItems(first.mid(bar + 1));
    const QStringList titles = lines.size() > 1 ? headerItems(lines.at(1)) : QStringList();
    for (int i = 0; i < n; ++i) {
        list.columnWidths.append(i < widths.size() ? ProgramTextInt(widths.at(i)) : 0);
        list.columnTitles.append(titles.value(i));
    }

    for (qsizetype i = 2; i < lines.size(); ++i)
        list.rows.append(rowCells(lines.at(i), list.gridColumns()));
    return list;
}
