#pragma once

#include "foundation/workbook/RowIntervals.h"

#include <QString>

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace workbook {

// The ranges of a sheet whose cells show one formula's results by their place:
// array formulas and data tables.  A cell of such a range written while another
// is not would leave the others showing what belongs elsewhere (a spreadsheet
// program refuses that edit too), so an editor writes a range whole or not at
// all.  Rows and columns count from 0.
class ArrayRanges
{
public:
    enum class Kind { Array, Table };

    // A range of one cell is left out: writing it replaces the whole formula.
    void add(int firstRow, int lastRow, int firstColumn, int lastColumn, Kind kind);
    bool empty() const { return m_ranges.empty(); }
    // A cell written: noted against every range that holds it.
    void written(int row, int column)
    {
        if (!m_ranges.empty())
            note(row, column);
    }
    // Why the sheet may not be saved: the first range written in part, named
    // with the sheet, in Thai; empty when every range is written whole or untouched.
    QString partlyWritten(const QString &sheetName) const;

private:
    // Kept as its corners: a range over a whole column costs no more than one of a cell.
    struct Range
    {
        int firstRow, lastRow, firstColumn, lastColumn;
        Kind kind;
        std::set<std::pair<int, int>> written;
    };
    void note(int row, int column);
    RowIntervals &overColumn(int column);

    std::vector<Range> m_ranges;
    // The ranges over each column written, found once for that column (a merge
    // writes a few columns row after row) and kept by their rows: a column may
    // hold tens of thousands of small arrays.
    std::unordered_map<int, RowIntervals> m_byColumn;
};

} // namespace workbook
