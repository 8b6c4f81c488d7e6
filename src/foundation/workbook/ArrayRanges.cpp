/*
 * Tracks which cells of multi-cell ranges have been written and builds the message that refuses a
 * save when one is only partly covered. Ranges are added first, written cells are then noted
 * through a per-column index, and partlyWritten() compares the counts at the end.
 */
#include "foundation/workbook/ArrayRanges.h"

#include "foundation/workbook/Excel.h"

namespace workbook {

namespace {

QString cellName(int row, int column)
{
    return ColumnLetters(column + 1) + QString::number(row + 1);
}

} // namespace

void ArrayRanges::add(int firstRow, int lastRow, int firstColumn, int lastColumn, Kind kind)
{
    if (firstRow > lastRow || firstColumn > lastColumn || (firstRow == lastRow && firstColumn == lastColumn))
        return;
    m_ranges.push_back({firstRow, lastRow, firstColumn, lastColumn, kind, {}});
    // The column index stores positions found among the earlier ranges, so a cached column would
    // miss the new one; the noted cells live in m_ranges and survive.
    m_byColumn.clear();
}

RowIntervals &ArrayRanges::overColumn(int column)
{
    const auto [it, made] = m_byColumn.try_emplace(column);
    if (made)
        for (size_t i = 0; i < m_ranges.size(); ++i)
            if (m_ranges[i].firstColumn <= column && column <= m_ranges[i].lastColumn)
                it->second.add(m_ranges[i].firstRow, m_ranges[i].lastRow, static_cast<std::uint32_t>(i));
    return it->second;
}

void ArrayRanges::note(int row, int column)
{
    overColumn(column).forEachOverlapping(row, row, [&](std::uint32_t i) { m_ranges[i].written.insert({row, column}); });
}

QString ArrayRanges::partlyWritten(const QString &sheetName) const
{
    for (const Range &r : m_ranges) {
        // The set counts a cell written twice once, so sizes compare exactly: rows 0 to 2 by
        // columns 1 to 2 make 6 cells, and 5 distinct ones are partial.
        const auto cells = static_cast<size_t>(r.lastRow - r.firstRow + 1) * static_cast<size_t>(r.lastColumn - r.firstColumn + 1);
        if (r.written.empty() || r.written.size() == cells)
            continue;
        // The set is ordered by row, then column, so the example named is the topmost written
        // cell.
        const auto [row, column] = *r.written.begin();
        return QStringLiteral("แผ่นงาน \"%1\" ช่วง %2:%3 เป็น%4 ซึ่งต้องเขียนทั้งช่วงหรือไม่เขียนเลย "
                              "แต่ข้อมูลที่ส่งลงเพียงบางช่อง (เช่น %5) ช่องที่เหลือจะแสดงผลผิด "
                              "กรุณาเปลี่ยนช่วงนี้ในแฟ้มต้นฉบับเป็นค่าหรือสูตรธรรมดาก่อน")
            .arg(sheetName, cellName(r.firstRow, r.firstColumn), cellName(r.lastRow, r.lastColumn),
                 r.kind == Kind::Array ? QStringLiteral("สูตรอาร์เรย์") : QStringLiteral("ตารางข้อมูล (Data Table)"),
                 cellName(row, column));
    }
    return {};
}

} // namespace workbook
