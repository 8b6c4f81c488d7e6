/*
 * Keeps each sheet as an ordered map of rows whose cells are sorted by column, and shares equal
 * styles under one index. Reading and writing each remember the row last used, so work within one
 * row skips the map search; removeCell resets those iterators when it erases their row. Sheet
 * names are cleaned and made unique before the sheet is built.
 */
#include "foundation/workbook/Workbook.h"

#include <algorithm>

namespace workbook {

size_t qHash(const CellStyle &s, size_t seed)
{
    const unsigned flags = (s.font.bold ? 1u : 0u) | (s.font.italic ? 2u : 0u) | (s.font.underline ? 4u : 0u)
        | (s.font.strikeOut ? 8u : 0u) | (s.wrap ? 16u : 0u);
    // Four bits for each enum: their values end at 7, so no field runs into the next.
    const unsigned layout = static_cast<unsigned>(s.horizontal) | static_cast<unsigned>(s.vertical) << 4
        | static_cast<unsigned>(s.left) << 8 | static_cast<unsigned>(s.right) << 12
        | static_cast<unsigned>(s.top) << 16 | static_cast<unsigned>(s.bottom) << 20;
    return qHashMulti(seed, s.numberFormat, s.font.name, s.font.size,
                      s.font.colour.isValid() ? s.font.colour.rgb() : 0u, flags, layout);
}

namespace {

auto columnLess = [](const Cell &c, int column) { return c.column < column; };

} // namespace

const Cell *Sheet::cell(int row, int column) const
{
    // A row that is not found leaves the remembered one in place. Inserting rows does not
    // invalidate map iterators; only erasing does.
    if (m_lastRead == m_rows.end() || m_lastRead->first != row) {
        const auto r = m_rows.find(row);
        if (r == m_rows.end())
            return nullptr;
        m_lastRead = r;
    }
    const auto &cells = m_lastRead->second;
    const auto it = std::lower_bound(cells.begin(), cells.end(), column, columnLess);
    return it != cells.end() && it->column == column ? &*it : nullptr;
}

Cell &Sheet::cellAt(int row, int column)
{
    if (m_lastRow == m_rows.end() || m_lastRow->first != row)
        m_lastRow = m_rows.try_emplace(row).first;
    auto &cells = m_lastRow->second;
    // Cells written from left to right are appended without a search. A later insertion in the
    // same row may move its cells, so the returned reference should not be kept across one.
    if (cells.empty() || cells.back().column < column) {
        ++m_cellCount;
        cells.push_back(Cell{column, CellType::Empty, 0, 0, {}});
        return cells.back();
    }
    const auto it = std::lower_bound(cells.begin(), cells.end(), column, columnLess);
    if (it != cells.end() && it->column == column)
        return *it;
    ++m_cellCount;
    return *cells.insert(it, Cell{column, CellType::Empty, 0, 0, {}});
}

void Sheet::reserveRow(int row, std::size_t cells)
{
    if (m_lastRow == m_rows.end() || m_lastRow->first != row)
        m_lastRow = m_rows.try_emplace(row).first;
    m_lastRow->second.reserve(cells);
}

void Sheet::removeCell(int row, int column)
{
    const auto r = m_rows.find(row);
    if (r == m_rows.end())
        return;
    auto &cells = r->second;
    const auto it = std::lower_bound(cells.begin(), cells.end(), column, columnLess);
    if (it == cells.end() || it->column != column)
        return;
    cells.erase(it);
    --m_cellCount;
    // A row goes with its last cell. Both remembered iterators must leave it before the erase, or
    // the next call would read through an invalid one.
    if (cells.empty()) {
        if (m_lastRow == r)
            m_lastRow = m_rows.end();
        if (m_lastRead == r)
            m_lastRead = m_rows.end();
        m_rows.erase(r);
    }
}

bool Sheet::usedRows(int &first, int &last) const
{
    // A row of formatted blanks does not count as used.
    const auto holdsValue = [](const Row &cells) {
        return std::any_of(cells.begin(), cells.end(), [](const Cell &c) { return c.type != CellType::Empty; });
    };
    auto f = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto &r) { return holdsValue(r.second); });
    if (f == m_rows.end())
        return false;
    // Needs no check of its own: the forward search has already found a row.
    auto l = std::find_if(m_rows.rbegin(), m_rows.rend(), [&](const auto &r) { return holdsValue(r.second); });
    first = f->first;
    last = l->first;
    return true;
}

int Sheet::lastRow() const
{
    return m_rows.empty() ? -1 : m_rows.rbegin()->first;
}

int Sheet::lastColumn() const
{
    int last = -1;
    for (const auto &[row, cells] : m_rows)
        last = std::max(last, cells.back().column);
    return last;
}

double Sheet::columnWidth(int column) const
{
    const auto it = m_widths.find(column);
    return it == m_widths.end() ? 0 : it->second;
}

void Sheet::setColumnWidth(int column, double width)
{
    // Erasing makes columnWidth return 0 again, its sign for the default width.
    if (width <= 0)
        m_widths.erase(column);
    else
        m_widths[column] = width;
}

Workbook::Workbook()
{
    // The first style registered gets index 0, which is also what a new Cell carries.
    styleIndex(CellStyle{});
}

Sheet &Workbook::addSheet(const QString &name)
{
    // Each sheet is allocated on its own, so the returned reference survives later additions to
    // the vector.
    m_sheets.push_back(std::make_unique<Sheet>(validSheetName(name)));
    return *m_sheets.back();
}

std::uint32_t Workbook::styleIndex(const CellStyle &style)
{
    const auto it = m_styleIndex.constFind(style);
    if (it != m_styleIndex.constEnd())
        return *it;
    // The size before the append is the new index: with only the default present, the next
    // distinct style gets 1.
    const auto index = static_cast<std::uint32_t>(m_styles.size());
    m_styles.push_back(style);
    m_styleIndex.insert(style, index);
    return index;
}

QString Workbook::validSheetName(const QString &wanted) const
{
    QString name;
    for (const QChar c : wanted) {
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\')
            name += u'_';
        else if (c.unicode() >= 0x20)
            name += c;
    }
    // Excel refuses a name that starts or ends with an apostrophe.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    name = name.left(MaxSheetNameLength);
    // With two sheets present, a blank name becomes "Sheet3".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Sheet%1").arg(sheetCount() + 1);

    const auto taken = [this](const QString &candidate) {
        return std::any_of(m_sheets.begin(), m_sheets.end(), [&](const auto &s) {
            return s->name().compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    QString candidate = name;
    for (int n = 2; taken(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The suffix is put on the cleaned name, not on the last candidate, so suffixes do not
        // pile up. " (2)" takes 4 characters, leaving 27 for the name within the limit of 31.
        candidate = name.left(MaxSheetNameLength - suffix.size()) + suffix;
    }
    return candidate;
}

} // namespace workbook
