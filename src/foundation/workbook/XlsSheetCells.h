#pragma once

#include "foundation/workbook/ArrayRanges.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <map>
#include <memory_resource>
#include <optional>
#include <utility>
#include <vector>

namespace workbook::biff {

// One worksheet of a stream being edited: its records kept as read, but for
// the cell table (rows, cells and their row blocks), which is laid out again
// with the written cells in place, the column records the widths change, the
// sheet's dimensions and its row-block index.
class XlsSheetCells
{
public:
    // Where written cells are kept until the sheet is laid out: by row, apart
    // from the cells read (a merge writes hundreds of thousands of them, which
    // a map of every cell made the slowest part of the merge), or in the map of
    // the cells read, the plain way, which lays out the very same bytes.
    enum class CellWriting { ByRow, InCellMap };

    // The worksheet's records from its BOF at `begin` to the end of its EOF.
    XlsSheetCells(const QByteArray &stream, qsizetype begin, qsizetype end,
                  CellWriting writing = CellWriting::ByRow);

    // The cell format of a cell: its own, or else its row's or its column's;
    // nullopt when none says one.
    std::optional<int> cellXf(int row, int column) const;
    // The cell's record replaced by `record` (a cell record of its own, header
    // included, of at most 18 bytes); true when a shared-string cell was replaced.
    bool replace(int row, int column, QByteArrayView record);
    void setWidth(int column, double width, int xf);

    // The array formulas and data tables of the sheet, with the cells written in them.
    const ArrayRanges &arrays() const { return m_arrays; }

    // The worksheet's records appended to `stream`.
    void build(QByteArray &stream) const;

private:
    // A cell's records; a written cell's one short record is held in place,
    // since a merge writes hundreds of thousands of them.
    struct Unit
    {
        int lastColumn = 0;
        QByteArray records;
        unsigned char shortSize = 0;
        char shortRecord[18];

        QByteArrayView bytes() const
        {
            return shortSize ? QByteArrayView(shortRecord, shortSize) : QByteArrayView(records);
        }
    };
    struct Item
    {
        enum Kind { Raw, Index, Dimensions, ColInfos, CellTable } kind;
        QByteArray bytes;
        bool defColWidth = false;
    };
    void addUnit(int row, int column, int lastColumn, QByteArray records);
    // The shared formula whose first cell is written, handed on to the next
    // cell that uses it.
    void passOnSharedFormula(int row, int column, const QByteArray &unit);
    // The plain way: the next cell found by walking the cells after it, and
    // every cell using it made to name the new one there and then.
    void passOnByWalking(int row, int column, QByteArray shared);
    // Found among the cells of its group, each cell naming the new one only
    // when laid out (namedFirstCell): a merge writing down a column of one
    // shared formula hands it on at every row.
    void passOnInGroup(int row, int column, QByteArray shared);
    // The cell at (newRow, newColumn) holding the shared formula from here on.
    void holdSharedFormula(int newRow, int newColumn, QByteArray shared);
    // The cells of every shared formula, by the first cell they name as read.
    void findSharedGroups();
    // The first cell a laid-out cell of a shared formula names now, or nullptr
    // when that is the one it names as read.
    const std::pair<int, int> *namedFirstCell(QByteArrayView unit) const;
    void cellTable(QByteArray &stream, std::vector<std::uint32_t> &blocks) const;
    // Every row holding a record: a ROW record, a cell read or a cell written.
    std::vector<int> rowNumbers() const;
    // The first and last column written in each row that has cells written, by row.
    std::vector<std::pair<int, std::pair<int, int>>> writtenColumns() const;

    // A written cell kept by row: its column and its short record.
    struct Written
    {
        int column;
        unsigned char size;
        char record[18];
        QByteArrayView bytes() const { return QByteArrayView(record, size); }
    };
    CellWriting m_writing;
    std::vector<std::vector<Written>> m_writtenRows; // by row, each by column

    std::vector<Item> m_items;
    std::map<int, QByteArray> m_rows;                    // ROW record data by row
    std::pmr::unsynchronized_pool_resource m_pool;
    std::pmr::map<std::pair<int, int>, Unit> m_units{&m_pool}; // by row and first column
    std::vector<std::pair<std::pair<int, int>, QByteArray>> m_colInfos; // (first, last) → data
    QByteArray m_dimensions;
    unsigned m_rowHeight = 0x00FF;
    bool m_rowBlocks = false; // the sheet holds row blocks' DBCELL records or their INDEX
    bool m_rowRecords = false; // the sheet holds ROW records, or row blocks that need them
    ArrayRanges m_arrays;

    // The cells using one shared formula, as read (by row and column), and
    // the cell holding it now; found when a first cell is first written.
    struct SharedGroup
    {
        std::pair<int, int> named; // the first cell their tokens name as read
        std::pair<int, int> holder;
        std::vector<std::pair<int, int>> cells;
    };
    std::vector<SharedGroup> m_sharedGroups;
    bool m_sharedGroupsFound = false;
    std::map<std::pair<int, int>, size_t> m_groupNamed; // a group by the first cell named as read
    std::map<std::pair<int, int>, size_t> m_groupHeld;  // a group by the cell it was handed to
};

} // namespace workbook::biff
