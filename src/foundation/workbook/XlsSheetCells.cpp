/*
 * Takes one sheet's records apart, lets cells and column widths be changed, and lays the records
 * out again. The constructor keeps what it does not edit as raw bytes in m_items, in file order,
 * with slots there for the parts that build() makes anew. Cells as read lie in m_units by row and
 * first column; replace() takes a cell out of there and puts the new record in the same map or in
 * m_writtenRows, as m_writing says. A shared formula whose holding cell is overwritten moves to
 * another cell using it. build() walks the slots and works out bounds, row blocks and stream
 * positions from the cells then present.
 */
#include "foundation/workbook/XlsSheetCells.h"

#include "foundation/workbook/BiffRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>

namespace workbook::biff {

namespace {

enum : std::uint16_t {
    RecDbCell = 0x00D7,
    RecIndex = 0x020B,
    RecDefColWidth = 0x0055,
    RecDefaultRowHeight = 0x0225,
};
// Four bytes of header and sixteen of data. The first offset in a DBCELL record is counted from
// the end of the block's first ROW record, so this size enters into it.
constexpr qsizetype RowRecordSize = 20;

// Records that belong to the cell before them.
bool followsCell(std::uint16_t type)
{
    return type == RecString || type == RecShrFmla || type == RecArray || type == RecTable || type == RecContinue;
}

// Each element of a MULRK or MULBLANK record.
qsizetype elementSize(std::uint16_t type)
{
    // A MULRK element is a two-byte cell format and a four-byte number; a MULBLANK element is the
    // format alone. Both begin with the format, which cellXf() relies on.
    return type == RecMulRk ? 6 : 2;
}

QByteArray record(std::uint16_t type, const QByteArray &data)
{
    QByteArray out;
    appendRecord(out, type, data);
    return out;
}

// Data of a ROW record for a row that had none. The end column is exclusive, hence last + 1: a row
// with cells in columns 2 to 4 stores 2 and 5.
QByteArray defaultRow(int row, int first, int last, unsigned height)
{
    QByteArray d(16, '\0');
    put16(d.data(), static_cast<unsigned>(row));
    put16(d.data() + 2, static_cast<unsigned>(first));
    put16(d.data() + 4, static_cast<unsigned>(last + 1));
    put16(d.data() + 6, height);
    // Bit 0x80 is clear here, so cellXf() does not take the format number in the upper half as the
    // row's own.
    put32(d.data() + 12, 0x000F0100); // the reserved bit set, the default cell format
    return d;
}

} // namespace

// Sorts the records between begin and end into raw bytes, cells, rows and columns. Slots go into
// m_items where the first record of their kind stood, and later records of that kind join the same
// slot, so build() writes them together. Data is copied out of the stream.
XlsSheetCells::XlsSheetCells(const QByteArray &stream, qsizetype begin, qsizetype end, CellWriting writing)
    : m_writing(writing)
{
    int depth = 0;
    bool inCells = false;
    bool haveIndex = false, haveCells = false, haveColInfos = false;
    const std::pair<int, int> *lastUnit = nullptr;
    std::pair<int, int> lastKey;
    // Neighbouring raw records share one item. DEFCOLWIDTH is kept apart, since build() must know
    // the position at which that very record starts.
    auto raw = [this](const char *data, qsizetype size) {
        if (m_items.empty() || m_items.back().kind != Item::Raw || m_items.back().defColWidth)
            m_items.push_back({Item::Raw, {}, false});
        m_items.back().bytes.append(data, size);
    };
    Record rec;
    for (qsizetype pos = begin; pos < end; pos = rec.next) {
        if (!recordAt(stream, pos, rec))
            damaged();
        const char *whole = stream.constData() + pos;
        const qsizetype size = rec.next - pos;
        // Depth 1 is the sheet itself. Whatever lies in a substream nested in it, such as an
        // embedded chart, is copied untouched along with the BOF and EOF records, so its records
        // are not taken for cells of the sheet.
        if (rec.type == RecBof || rec.type == RecEof || depth != 1) {
            depth += rec.type == RecBof ? 1 : rec.type == RecEof ? -1 : 0;
            raw(whole, size);
            inCells = false;
            continue;
        }
        // These records have no place of their own: they stay in the unit of their cell and move
        // or vanish with it. After a record that is not a cell inCells is false, so a CONTINUE
        // there stays with the raw bytes.
        if (inCells && followsCell(rec.type) && lastUnit) {
            m_units[lastKey].records.append(whole, size);
            // The range is first row, last row, then one byte each for first and last column. It
            // is noted so that replace() can check writes against it.
            if ((rec.type == RecArray || rec.type == RecTable) && rec.data.size() >= 6)
                m_arrays.add(get16(rec.data, 0), get16(rec.data, 2), static_cast<unsigned char>(rec.data[4]),
                             static_cast<unsigned char>(rec.data[5]),
                             rec.type == RecArray ? ArrayRanges::Kind::Array : ArrayRanges::Kind::Table);
            continue;
        }
        inCells = false;
        if (isCellRecord(rec.type) || rec.type == RecRow || rec.type == RecDbCell) {
            if (!haveCells)
                m_items.push_back({Item::CellTable, {}, false});
            haveCells = true;
            // The old DBCELL is dropped because its offsets would no longer fit; cellTable() makes
            // new ones when m_rowBlocks is set.
            if (rec.type == RecDbCell) {
                m_rowBlocks = true;
                continue;
            }
            Cursor c(rec.data);
            const int row = c.u16();
            const int column = c.u16();
            if (rec.type == RecRow) {
                if (rec.data.size() != 16)
                    damaged();
                m_rows[row] = rec.data.toByteArray();
                continue;
            }
            int last = column;
            if (rec.type == RecMulRk || rec.type == RecMulBlank) {
                // The data is row, first column, n elements and last column, so 6 bytes besides
                // the elements. A MULRK for columns 2 to 4 has 6 + 3 * 6 = 24 bytes and ends in 4;
                // a size or last column that disagrees is refused, since later code computes
                // offsets from them.
                const qsizetype n = (rec.data.size() - 6) / elementSize(rec.type);
                if (n < 1 || rec.data.size() != 6 + n * elementSize(rec.type)
                    || get16(rec.data, rec.data.size() - 2) != column + n - 1)
                    damaged();
                last = static_cast<int>(column + n - 1);
            } else {
                c.need(2); // the cell format
            }
            lastKey = {row, column};
            lastUnit = &lastKey;
            addUnit(row, column, last, QByteArray(whole, size));
            inCells = true;
            continue;
        }
        switch (rec.type) {
        case RecIndex:
            m_rowBlocks = true;
            if (!haveIndex)
                m_items.push_back({Item::Index, {}, false});
            haveIndex = true;
            break;
        // Exactly one DIMENSIONS record is required: it is the anchor for slots added below, and
        // build() updates its bounds in place.
        case RecDimensions:
            if (!m_dimensions.isEmpty() || rec.data.size() != 14)
                damaged();
            m_dimensions = rec.data.toByteArray();
            m_items.push_back({Item::Dimensions, {}, false});
            break;
        case RecColInfo:
            if (rec.data.size() != 12)
                damaged();
            if (!haveColInfos)
                m_items.push_back({Item::ColInfos, {}, false});
            haveColInfos = true;
            m_colInfos.push_back({{get16(rec.data, 0), get16(rec.data, 2)}, rec.data.toByteArray()});
            break;
        case RecDefColWidth:
            m_items.push_back({Item::Raw, QByteArray(whole, size), true});
            break;
        default:
            if (rec.type == RecDefaultRowHeight && rec.data.size() >= 4)
                m_rowHeight = get16(rec.data, 2);
            raw(whole, size);
            break;
        }
    }
    if (depth != 0 || m_dimensions.isEmpty())
        damaged();
    auto find = [this](Item::Kind kind) {
        return std::find_if(m_items.begin(), m_items.end(), [kind](const Item &i) { return i.kind == kind; });
    };
    // A sheet without cells still needs a place for cells written later: right after DIMENSIONS,
    // which the check above has shown to exist.
    if (!haveCells)
        m_items.insert(find(Item::Dimensions) + 1, {Item::CellTable, {}, false});
    if (!haveColInfos) {
        auto at = std::find_if(m_items.begin(), m_items.end(), [](const Item &i) { return i.defColWidth; });
        // Column records go after DEFCOLWIDTH or, where there is none, before DIMENSIONS. The
        // search is made anew because the insertion above may have moved the items.
        m_items.insert(at == m_items.end() ? find(Item::Dimensions) : at + 1, {Item::ColInfos, {}, false});
    }
    // setWidth() inserts before the first range that starts further right, which keeps the order
    // only if it holds from the start.
    std::sort(m_colInfos.begin(), m_colInfos.end(),
              [](const auto &a, const auto &b) { return a.first.first < b.first.first; });
    // Row blocks refer to ROW records, so a sheet with blocks gets ROW records for its rows even
    // if none were read.
    m_rowRecords = !m_rows.empty() || m_rowBlocks;
}

// Adds records to the unit that starts at this cell, making it if needed. A record held in the
// short form is first moved into records so that more bytes can follow it. lastColumn only grows
// here, so the unit is still found for each column it covers.
void XlsSheetCells::addUnit(int row, int column, int lastColumn, QByteArray records)
{
    Unit &u = m_units[{row, column}];
    // Two records for one cell: both are kept, as they were.
    if (u.shortSize) {
        u.records = u.bytes().toByteArray();
        u.shortSize = 0;
    }
    u.lastColumn = std::max(u.lastColumn, lastColumn);
    u.records += records;
}

// The cell format in force at a place, from the nearest source: a written cell, a cell as read,
// the row's own format, then the column's. Gives nullopt if none of them sets one.
std::optional<int> XlsSheetCells::cellXf(int row, int column) const
{
    if (static_cast<size_t>(row) < m_writtenRows.size()) {
        const std::vector<Written> &cells = m_writtenRows[static_cast<size_t>(row)];
        const auto w = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const Written &c, int col) { return c.column < col; });
        // Past the 4-byte record header come row and column, two bytes each, then the format,
        // hence offset 8.
        if (w != cells.end() && w->column == column)
            return get16(w->bytes(), 4 + 4);
    }
    // A unit is keyed by its first column, so the search steps back to the last one starting at or
    // before the column and then checks that it reaches that far.
    auto it = m_units.upper_bound({row, column});
    if (it != m_units.begin()) {
        --it;
        if (it->first.first == row && it->second.lastColumn >= column) {
            const QByteArrayView r = it->second.bytes();
            const std::uint16_t type = get16(r, 0);
            // Asked for column 4 of a MULBLANK that starts at column 2, this reads at 8 + 2 * 2 =
            // 12, the third element's format.
            if (type == RecMulRk || type == RecMulBlank)
                return get16(r, 4 + 4 + (column - it->first.second) * elementSize(type));
            return get16(r, 4 + 4);
        }
    }
    const auto rowRecord = m_rows.find(row);
    // Bit 0x80 says that the row has a format of its own; its number is in bits 16 to 27. Without
    // the bit the column decides.
    if (rowRecord != m_rows.end() && (get32(rowRecord->second, 12) & 0x80))
        return static_cast<int>((get32(rowRecord->second, 12) >> 16) & 0x0FFF);
    for (const auto &[range, data] : m_colInfos)
        if (range.first <= column && column <= range.second)
            return get16(data, 6);
    return std::nullopt;
}

// Puts one complete record, header included, at a cell in place of what was there. Returns whether
// the record replaced was a shared string. The record must fit the fixed buffer of a written cell,
// or it is refused.
bool XlsSheetCells::replace(int row, int column, QByteArrayView cell)
{
    if (row < 0 || column < 0 || cell.size() > static_cast<qsizetype>(sizeof Written::record))
        damaged();
    m_arrays.written(row, column);
    if (m_writing == CellWriting::ByRow) {
        if (static_cast<size_t>(row) >= m_writtenRows.size())
            m_writtenRows.resize(static_cast<size_t>(row) + 1);
        // A cell written before: its record is replaced where it is.
        std::vector<Written> &cells = m_writtenRows[static_cast<size_t>(row)];
        const auto w = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const Written &c, int col) { return c.column < col; });
        // A cell written earlier was already taken out of m_units, so neither a split nor a
        // formula to pass on is left to do.
        if (w != cells.end() && w->column == column) {
            const bool sharedString = get16(w->bytes(), 0) == RecLabelSst;
            w->size = static_cast<unsigned char>(cell.size());
            std::memcpy(w->record, cell.data(), static_cast<size_t>(cell.size()));
            return sharedString;
        }
    }
    bool sharedString = false;
    auto it = m_units.upper_bound({row, column});
    if (it != m_units.begin() && (--it)->first.first == row && it->second.lastColumn >= column) {
        // Copied before the unit is erased, as the formula and the split below still need the
        // bytes. Erasing comes first so that the search for another user of the formula does not
        // find this cell.
        const QByteArray old = it->second.bytes().toByteArray();
        const int first = it->first.second, last = it->second.lastColumn;
        const std::uint16_t type = get16(old, 0);
        sharedString = type == RecLabelSst;
        m_units.erase(it);
        if (type == RecFormula)
            passOnSharedFormula(row, column, old);
        if (type == RecMulRk || type == RecMulBlank) {
            // The cells on either side stay, each piece a record of its own.
            const qsizetype es = elementSize(type);
            // Writing column 3 of a MULRK for columns 2 to 5 leaves piece(2, 2), which becomes a
            // plain RK record, and piece(4, 5). The latter copies 12 bytes from offset 8 + (4 - 2)
            // * 6 = 20 and gets 5 as its last column. At either edge a > b, and no piece is made.
            auto piece = [&](int a, int b) {
                if (a > b)
                    return;
                QByteArray d(4, '\0');
                put16(d.data(), static_cast<unsigned>(row));
                put16(d.data() + 2, static_cast<unsigned>(a));
                d += old.mid(4 + 4 + (a - first) * es, (b - a + 1) * es);
                if (a == b) {
                    addUnit(row, a, b, record(type == RecMulRk ? RecRk : RecBlank, d));
                } else {
                    d += QByteArray(2, '\0');
                    put16(d.data() + d.size() - 2, static_cast<unsigned>(b));
                    addUnit(row, a, b, record(type, d));
                }
            };
            piece(first, column - 1);
            piece(column + 1, last);
        }
    }
    if (m_writing == CellWriting::InCellMap) {
        Unit &unit = m_units[{row, column}];
        unit.lastColumn = column;
        unit.records.clear();
        unit.shortSize = static_cast<unsigned char>(cell.size());
        std::memcpy(unit.shortRecord, cell.data(), static_cast<size_t>(cell.size()));
        return sharedString;
    }
    // The cells read never overlap a written one: the one there was taken away above.
    std::vector<Written> &cells = m_writtenRows[static_cast<size_t>(row)];
    // A merge writes as many cells into each row as into the one before.
    if (cells.empty() && row > 0)
        cells.reserve(m_writtenRows[static_cast<size_t>(row) - 1].size());
    // Each row's cells stay sorted by column: the searches above, writtenColumns() and the merge
    // in cellTable() depend on it.
    auto w = std::lower_bound(cells.begin(), cells.end(), column, [](const Written &c, int col) { return c.column < col; });
    if (w == cells.end() || w->column != column)
        w = cells.insert(w, Written{column, 0, {}});
    w->size = static_cast<unsigned char>(cell.size());
    std::memcpy(w->record, cell.data(), static_cast<size_t>(cell.size()));
    return sharedString;
}

namespace {

constexpr qsizetype FormulaTokens = 4 + 22; // header, cell, value, flags, chain, token size

// The first cell of the shared or array formula a formula's record names, when
// its formula is only that reference.
std::optional<std::pair<int, int>> namedFormula(QByteArrayView unit)
{
    // The formula must be a single token of 5 bytes: the token 0x01, then row and column. Its size
    // field is at 20 in the data, after cell and format (6), value (8), flags (2) and chain (4).
    // At least 27 bytes of data are needed, 22 before the tokens and 5 in them.
    if (unit.size() < FormulaTokens + 5 || get16(unit, 0) != RecFormula || get16(unit, 2) < 27
        || get16(unit, 4 + 20) != 5 || unit[FormulaTokens] != 0x01)
        return std::nullopt;
    return std::make_pair(int(get16(unit, FormulaTokens + 1)), int(get16(unit, FormulaTokens + 3)));
}

// A formula that is a reference to the shared or array formula whose first
// cell is (row, column).
bool usesFormulaOf(QByteArrayView unit, int row, int column)
{
    return namedFormula(unit) == std::make_pair(row, column);
}

// Overwrites the reference in place, so the record's length does not change. The caller must have
// checked with namedFormula() or usesFormulaOf() that the unit has one.
void nameFirstCell(char *unit, int row, int column)
{
    put16(unit + FormulaTokens + 1, static_cast<unsigned>(row));
    put16(unit + FormulaTokens + 3, static_cast<unsigned>(column));
}

} // namespace

// Collects the shared formula stored with an overwritten cell and hands it to another cell using
// it; if the cell held none, nothing happens. Without this the remaining users would name a cell
// that no longer holds the formula.
void XlsSheetCells::passOnSharedFormula(int row, int column, const QByteArray &unit)
{
    // An array's or a table's results belong to their places: such a range is
    // written whole or refused (ArrayRanges), and its record goes with its cell.
    QByteArray shared; // the SHRFMLA record, with its CONTINUE records
    bool inShared = false;
    Record rec;
    for (qsizetype pos = 0; recordAt(unit, pos, rec); pos = rec.next) {
        if (rec.type == RecShrFmla)
            inShared = true;
        else if (rec.type != RecContinue)
            inShared = false;
        // Only CONTINUE records directly after the SHRFMLA belong to it; any other record ends the
        // run. The formula record at position 0 is not passed on.
        if (inShared && pos > 0)
            shared.append(unit.constData() + pos, rec.next - pos);
    }
    // Less than a header and the 6-byte range cannot be handed on, because holdSharedFormula()
    // reads up to byte 9.
    if (shared.size() < 4 + 6)
        return;
    if (m_writing == CellWriting::InCellMap)
        passOnByWalking(row, column, std::move(shared));
    else
        passOnInGroup(row, column, std::move(shared));
}

// Costs a walk over the whole map for each holder overwritten. In return the units always name the
// present holder, so cellTable() has nothing to correct for them.
void XlsSheetCells::passOnByWalking(int row, int column, QByteArray shared)
{
    // The cells using the formula find it by its first cell: when that cell is
    // written, the next cell using it holds it, and the others name that one.
    const auto next = std::find_if(m_units.upper_bound({row, column}), m_units.end(),
                                   [&](const auto &u) { return usesFormulaOf(u.second.bytes(), row, column); });
    if (next == m_units.end())
        return;
    const auto [newRow, newColumn] = next->first;
    holdSharedFormula(newRow, newColumn, std::move(shared));
    // The new holder is renamed too, since its own record also refers to the first cell.
    for (auto &[key, u] : m_units)
        if (usesFormulaOf(u.bytes(), row, column))
            nameFirstCell(u.records.data(), newRow, newColumn);
}

// Groups the cells by the first cell their formulas name, in one walk made when a formula first
// has to be passed on. The units keep the names they were read with; from then on only the group's
// holder changes.
void XlsSheetCells::findSharedGroups()
{
    m_sharedGroupsFound = true;
    for (const auto &[key, u] : m_units) {
        const std::optional<std::pair<int, int>> named = namedFormula(u.bytes());
        if (!named)
            continue;
        const auto [at, added] = m_groupNamed.try_emplace(*named, m_sharedGroups.size());
        if (added)
            m_sharedGroups.push_back({*named, *named, {}});
        m_sharedGroups[at->second].cells.push_back(key); // by row and column, as the map holds them
    }
}

// Moves a group's formula to its next user without touching the other cells. If A1 to A5 share a
// formula and A1 is written, A2 becomes the holder, while A3 still names A1 until cellTable()
// writes A2 into its copy. If no user is left, the formula is dropped.
void XlsSheetCells::passOnInGroup(int row, int column, QByteArray shared)
{
    if (!m_sharedGroupsFound)
        findSharedGroups();
    // The cell may hold the formula handed to it, or the one it held as read.
    const std::pair<int, int> cell{row, column};
    size_t index;
    if (const auto held = m_groupHeld.find(cell); held != m_groupHeld.end())
        index = held->second;
    else if (const auto named = m_groupNamed.find(cell); named != m_groupNamed.end())
        index = named->second;
    else
        return;
    SharedGroup &g = m_sharedGroups[index];
    // A cell that no longer holds the group's formula has nothing to pass on.
    if (g.holder != cell)
        return;
    // The next cell using it that is still as read: the cells written were taken out.
    for (auto c = std::upper_bound(g.cells.begin(), g.cells.end(), g.holder); c != g.cells.end(); ++c) {
        const auto unit = m_units.find(*c);
        // The group is matched by the name as read, not by the holder, because the units' bytes
        // were left alone.
        if (unit == m_units.end() || !usesFormulaOf(unit->second.bytes(), g.named.first, g.named.second))
            continue;
        g.holder = *c;
        m_groupHeld[*c] = index;
        holdSharedFormula(c->first, c->second, std::move(shared));
        return;
    }
}

// Stores the formula in its new cell. In a range of one column or one row the start moves along:
// rows 1 to 9 with the new holder in row 2 become 2 to 9. A range wider both ways is kept whole,
// since cutting a row or column off it could leave out cells that still use the formula.
void XlsSheetCells::holdSharedFormula(int newRow, int newColumn, QByteArray shared)
{
    const unsigned rowFirst = get16(shared, 4), rowLast = get16(shared, 6);
    const auto colFirst = static_cast<unsigned char>(shared[8]), colLast = static_cast<unsigned char>(shared[9]);
    if (colFirst == colLast && static_cast<unsigned>(newColumn) == colFirst && static_cast<unsigned>(newRow) > rowFirst
        && static_cast<unsigned>(newRow) <= rowLast)
        put16(shared.data() + 4, static_cast<unsigned>(newRow));
    else if (rowFirst == rowLast && static_cast<unsigned>(newRow) == rowFirst && newColumn > colFirst && newColumn <= colLast)
        shared[8] = static_cast<char>(newColumn);
    QByteArray &holder = m_units.find({newRow, newColumn})->second.records;
    // Goes directly behind the FORMULA record, ahead of a STRING record with its cached text, if
    // there is one.
    holder.insert(4 + get16(holder, 2), shared);
}

// Gives the cell a formula should name when its group's holder has moved, or null when the name in
// the record still stands. With cells kept in the map m_groupHeld stays empty, so this ends at
// once.
const std::pair<int, int> *XlsSheetCells::namedFirstCell(QByteArrayView unit) const
{
    if (m_groupHeld.empty())
        return nullptr;
    const std::optional<std::pair<int, int>> named = namedFormula(unit);
    if (!named)
        return nullptr;
    const auto group = m_groupNamed.find(*named);
    if (group == m_groupNamed.end())
        return nullptr;
    const std::pair<int, int> &holder = m_sharedGroups[group->second].holder;
    return holder == *named ? nullptr : &holder;
}

// Sets the width of one column in characters, stored in 1/256 of a character: 8.5 becomes 2176.
// The limit of 255 gives 65280, which still fits 16 bits. xf is used only if no record covers the
// column; otherwise the column keeps its format.
void XlsSheetCells::setWidth(int column, double width, int xf)
{
    const auto coldx = static_cast<unsigned>(std::lround(std::clamp(width, 0.0, 255.0) * 256));
    auto at = std::find_if(m_colInfos.begin(), m_colInfos.end(),
                           [column](const auto &c) { return c.first.first <= column && column <= c.first.second; });
    if (at == m_colInfos.end()) {
        QByteArray d(12, '\0');
        put16(d.data(), static_cast<unsigned>(column));
        put16(d.data() + 2, static_cast<unsigned>(column));
        put16(d.data() + 6, static_cast<unsigned>(xf));
        at = m_colInfos.insert(std::find_if(m_colInfos.begin(), m_colInfos.end(),
                                            [column](const auto &c) { return c.first.first > column; }),
                               {{column, column}, d});
    } else {
        // One column out of a range: the range is cut around it, each piece keeping its look.
        const auto [first, last] = at->first;
        const QByteArray d = at->second;
        auto piece = [&d](int a, int b) {
            QByteArray p = d;
            put16(p.data(), static_cast<unsigned>(a));
            put16(p.data() + 2, static_cast<unsigned>(b));
            return std::make_pair(std::make_pair(a, b), p);
        };
        const size_t i = static_cast<size_t>(at - m_colInfos.begin());
        m_colInfos[i] = piece(column, column);
        // Range 0 to 9 with column 4 set becomes 0 to 3, 4 and 5 to 9. The right piece is inserted
        // first, so that index i still points at the column when the left piece goes in before it.
        if (last > column)
            m_colInfos.insert(m_colInfos.begin() + static_cast<std::ptrdiff_t>(i) + 1, piece(column + 1, last));
        if (first < column)
            m_colInfos.insert(m_colInfos.begin() + static_cast<std::ptrdiff_t>(i), piece(first, column - 1));
        // The insertions may have moved the elements, so the old iterator cannot be used any more.
        at = std::find_if(m_colInfos.begin(), m_colInfos.end(), [column](const auto &c) { return c.first.first == column; });
    }
    put16(at->second.data() + 4, coldx);
    put16(at->second.data() + 8, get16(at->second, 8) | 0x0002); // set by the user
}

// Each row that has a ROW record, a cell read or a cell written, once and ascending. cellTable()
// and build() both divide these into blocks, so they agree on the number of blocks.
std::vector<int> XlsSheetCells::rowNumbers() const
{
    std::vector<int> rows;
    rows.reserve(m_rows.size() + m_writtenRows.size());
    for (const auto &[row, data] : m_rows)
        rows.push_back(row);
    // Jumps to the first cell of a later row instead of visiting each cell of this one.
    for (auto u = m_units.begin(); u != m_units.end(); u = m_units.lower_bound({u->first.first + 1, INT_MIN}))
        rows.push_back(u->first.first);
    for (size_t row = 0; row < m_writtenRows.size(); ++row)
        if (!m_writtenRows[row].empty())
            rows.push_back(static_cast<int>(row));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// For each row with written cells, its first and last written column. Cells only read are left
// out: the bounds in the file are widened by what was written, not worked out anew.
std::vector<std::pair<int, std::pair<int, int>>> XlsSheetCells::writtenColumns() const
{
    std::map<int, std::pair<int, int>> columns;
    auto note = [&columns](int row, int column) {
        auto [w, added] = columns.try_emplace(row, column, column);
        w->second.first = std::min(w->second.first, column);
        w->second.second = std::max(w->second.second, column);
    };
    for (const auto &[key, unit] : m_units)
        if (unit.shortSize) // a written cell kept in the map; a cell read holds its records
            note(key.first, key.second);
    for (size_t row = 0; row < m_writtenRows.size(); ++row) {
        const std::vector<Written> &cells = m_writtenRows[row];
        if (!cells.empty()) { // by column
            note(static_cast<int>(row), cells.front().column);
            note(static_cast<int>(row), cells.back().column);
        }
    }
    return {columns.begin(), columns.end()};
}

// Appends the cells in blocks of 32 rows: the ROW records of the block, its cells by row and
// column, then a DBCELL if the sheet uses them. The position of each DBCELL goes into blocks for
// the INDEX record.
void XlsSheetCells::cellTable(QByteArray &out, std::vector<std::uint32_t> &blocks) const
{
    const qsizetype at = 0; // positions are those in `out`, the stream
    const std::vector<int> rowNumbers = this->rowNumbers();
    const std::vector<Written> none;
    auto writtenIn = [&](int row) -> const std::vector<Written> & {
        return static_cast<size_t>(row) < m_writtenRows.size() ? m_writtenRows[static_cast<size_t>(row)] : none;
    };
    // Each row's ROW record data: as read, or made for a row that had none from
    // the row's first cell; empty in a sheet written without row records (this
    // program's own), where a row record of the default height would set its
    // rows' height to that.
    std::vector<QByteArray> rows(rowNumbers.size());
    {
        auto unit = m_units.begin();
        for (size_t i = 0; i < rowNumbers.size(); ++i) {
            const int row = rowNumbers[i];
            while (unit != m_units.end() && unit->first.first < row)
                ++unit;
            const auto read = m_rows.find(row);
            if (read != m_rows.end()) {
                rows[i] = read->second;
                continue;
            }
            if (!m_rowRecords)
                continue;
            const std::vector<Written> &written = writtenIn(row);
            const bool fromUnit = unit != m_units.end() && unit->first.first == row
                                  && (written.empty() || unit->first.second < written.front().column);
            if (fromUnit)
                rows[i] = defaultRow(row, unit->first.second, unit->second.lastColumn, m_rowHeight);
            else if (!written.empty())
                rows[i] = defaultRow(row, written.front().column, written.front().column, m_rowHeight);
        }
    }
    {
        size_t i = 0;
        for (const auto &[row, columns] : writtenColumns()) {
            // Each written row is also in rowNumbers and both are ascending, so i stops at the
            // right row and never has to go back.
            while (rowNumbers[i] < row)
                ++i;
            QByteArray &d = rows[i];
            if (d.isEmpty())
                continue;
            const unsigned first = get16(d, 2), end = get16(d, 4);
            const bool empty = first >= end;
            // The end column is exclusive. A row stored as 2 to 5 with column 7 written becomes 2
            // to 8. In a row without cells the stored start means nothing, so the written columns
            // replace both bounds.
            put16(d.data() + 2, empty ? columns.first : std::min<unsigned>(first, columns.first));
            put16(d.data() + 4, empty ? columns.second + 1 : std::max<unsigned>(end, columns.second + 1));
        }
    }
    qsizetype written = 0;
    for (const std::vector<Written> &w : m_writtenRows)
        written += static_cast<qsizetype>(w.size());
    out.reserve(out.size() + (static_cast<qsizetype>(m_units.size()) + written) * 20
                + static_cast<qsizetype>(rows.size()) * 24);
    // Moves forward through all blocks without starting over. This works because each unit's row
    // is in rowNumbers; a missing one would hold up the units after it.
    auto unit = m_units.begin();
    for (size_t block = 0; block < rowNumbers.size();) {
        // Rows 0 to 31 are block 0, rows 32 to 63 block 1. A block without any rows is skipped and
        // gets no DBCELL.
        const int blockNumber = rowNumbers[block] / 32;
        size_t blockEnd = block;
        while (blockEnd < rowNumbers.size() && rowNumbers[blockEnd] / 32 == blockNumber)
            ++blockEnd;
        const qsizetype firstRow = at + out.size();
        for (size_t r = block; r < blockEnd; ++r)
            if (!rows[r].isEmpty())
                appendRecord(out, RecRow, rows[r]);
        QByteArray offsets;
        // The first offset runs from the end of the first ROW record to the first row's cells, the
        // others from one row's cells to the next. With two ROW records at 1000 the cells begin at
        // 1040 and the offset is 40 - 20 = 20; if that row takes 28 bytes, the next offset is 28.
        // Without ROW records there is no DBCELL either, and the offsets are not used.
        qsizetype previous = firstRow + RowRecordSize;
        for (size_t r = block; r < blockEnd; ++r) {
            const int row = rowNumbers[r];
            const qsizetype start = at + out.size();
            char b[2];
            put16(b, static_cast<unsigned>(std::min<qsizetype>(start - previous, 0xFFFF)));
            offsets.append(b, 2);
            previous = start;
            // The cells read and the cells written, by column.
            const std::vector<Written> &cells = writtenIn(row);
            auto w = cells.begin();
            for (; unit != m_units.end() && unit->first.first == row; ++unit) {
                for (; w != cells.end() && w->column < unit->first.second; ++w)
                    out += w->bytes();
                const qsizetype laid = out.size();
                out += unit->second.bytes();
                // The name is corrected in the copy just written, as the units themselves stay
                // unchanged here.
                if (const std::pair<int, int> *first = namedFirstCell(unit->second.bytes()))
                    nameFirstCell(out.data() + laid, first->first, first->second);
            }
            for (; w != cells.end(); ++w)
                out += w->bytes();
        }
        block = blockEnd;
        if (!m_rowBlocks)
            continue; // a sheet written without them gets none
        const qsizetype dbCell = at + out.size();
        QByteArray d(4, '\0');
        // The distance back from the DBCELL to the block's first ROW record, followed by the row
        // offsets.
        put32(d.data(), static_cast<std::uint32_t>(dbCell - firstRow));
        appendRecord(out, RecDbCell, d + offsets);
        blocks.push_back(static_cast<std::uint32_t>(dbCell));
    }
}

// Appends the whole sheet to out, slot by slot. Records that hold positions need those of the
// finished stream, so out must already contain all that comes before the sheet.
void XlsSheetCells::build(QByteArray &out) const
{
    const qsizetype at = 0; // positions are those in `out`, the stream
    qsizetype index = -1;
    std::uint32_t defColWidth = 0;
    std::vector<std::uint32_t> blocks;
    const std::vector<int> rowNumbers = this->rowNumbers();
    std::set<int> blockNumbers;
    for (int r : rowNumbers)
        blockNumbers.insert(r / 32);
    const std::vector<std::pair<int, std::pair<int, int>>> written = writtenColumns();
    for (const Item &item : m_items) {
        switch (item.kind) {
        case Item::Raw:
            if (item.defColWidth)
                defColWidth = static_cast<std::uint32_t>(at + out.size());
            out += item.bytes;
            break;
        case Item::Index:
            index = out.size();
            // INDEX comes before the cells whose positions it lists, so only its space is set
            // aside here and filled at the end. Its size must be right at once: four bytes a
            // block, so 65536 rows give 2048 blocks and 8208 bytes. An INDEX slot implies
            // m_rowBlocks, hence one DBCELL for each block counted.
            appendRecord(out, RecIndex, QByteArray(16 + 4 * static_cast<qsizetype>(blockNumbers.size()), '\0'));
            break;
        case Item::Dimensions: {
            QByteArray d = m_dimensions;
            std::uint32_t rowFirst = get32(d, 0), rowEnd = get32(d, 4);
            unsigned colFirst = get16(d, 8), colEnd = get16(d, 10);
            // In an empty sheet the stored zeros would pull the minimum to row 0 and column 0. The
            // first written row therefore sets the bounds and the rest widen them: columns 2 to 4
            // in row 3 and column 2 in row 7 give rows 3 to 8 and columns 2 to 5, both ends
            // exclusive.
            const bool empty = rowFirst >= rowEnd || colFirst >= colEnd;
            for (const auto &[row, columns] : written) {
                const bool none = empty && row == written.front().first;
                rowFirst = none ? row : std::min<std::uint32_t>(rowFirst, row);
                rowEnd = none ? row + 1 : std::max<std::uint32_t>(rowEnd, row + 1);
            }
            for (const auto &[row, columns] : written) {
                const bool none = empty && row == written.front().first;
                colFirst = none ? columns.first : std::min<unsigned>(colFirst, columns.first);
                colEnd = none ? columns.second + 1 : std::max<unsigned>(colEnd, columns.second + 1);
            }
            put32(d.data(), rowFirst);
            put32(d.data() + 4, rowEnd);
            put16(d.data() + 8, colFirst);
            put16(d.data() + 10, colEnd);
            appendRecord(out, RecDimensions, d);
            break;
        }
        case Item::ColInfos:
            for (const auto &[range, data] : m_colInfos)
                appendRecord(out, RecColInfo, data);
            break;
        case Item::CellTable:
            cellTable(out, blocks);
            break;
        }
    }
    if (index >= 0) {
        // The address is taken only now, because appending to out may have moved its buffer; index
        // is an offset for that reason. The 4 skips the record header.
        char *d = out.data() + index + 4;
        put32(d, 0);
        put32(d + 4, rowNumbers.empty() ? 0 : static_cast<std::uint32_t>(rowNumbers.front()));
        put32(d + 8, rowNumbers.empty() ? 0 : static_cast<std::uint32_t>(rowNumbers.back() + 1));
        put32(d + 12, defColWidth);
        for (size_t i = 0; i < blocks.size(); ++i)
            put32(d + 16 + 4 * i, blocks[i]);
    }
}

} // namespace workbook::biff
