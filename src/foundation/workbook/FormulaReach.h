#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace workbook {

// Which formulas of a book can show another result once some of its cells
// are given new values: those reading a written cell, straight or through a
// defined name or a table, those reading such a formula's cells, however many
// formulas lie between, and those whose reach cannot be told from their text
// (INDIRECT, OFFSET, another workbook, a range of sheets; see FormulaReads).
// Every other formula keeps the result it shows: a spreadsheet program that
// cannot calculate it (LibreOffice and XLOOKUP) shows that result as it is.
//
// A formula is asked about by the sheets it reads first, so that a book's
// sheets that read nothing written cost one reading of their formulas; the
// cells of the rest are found by column and row (RowIntervals), never by
// walking every formula for each cell.  Rows and columns count from 0; sheets
// by their place in the book.
class FormulaReach
{
public:
    using Id = std::uint32_t;

    // The book's sheets in its order, chart sheets too: a name kept for one
    // sheet counts them so.
    explicit FormulaReach(const std::vector<std::string> &sheetNames);
    ~FormulaReach();
    FormulaReach(const FormulaReach &) = delete;
    FormulaReach &operator=(const FormulaReach &) = delete;

    // First, before any formula is added: the sheets a formula of `sheet`
    // reads, and a formula of `sheet` whose reach cannot be told.  A formula
    // of a sheet that cannot change (sheetsThatCanChange) need not be added.
    void noteReads(int sheet, std::string_view text);
    void noteUnknown(int sheet);
    // The sheets that can hold a changed cell, once every sheet's formulas
    // have been noted and every written cell given: those written, those
    // holding a formula whose reach cannot be told, and those reading such a
    // sheet, however many sheets lie between.
    std::vector<bool> sheetsThatCanChange();

    // A defined name, kept for one sheet or (sheet -1) for the whole book.
    void addName(std::string_view name, int sheet, std::string_view formula);
    // A table: its name and every cell of it, header and totals included.
    void addTable(std::string_view name, int sheet, int firstRow, int lastRow, int firstColumn, int lastColumn);

    // The formula of a cell, whose results fill the cells up to lastRow and
    // lastColumn (an array formula's range; the cell itself otherwise).
    Id addFormula(int sheet, int row, int column, int lastRow, int lastColumn, std::string_view text);
    // A cell of a shared formula: what `first` reads, moved by the distance between them.
    Id addShared(int sheet, int row, int column, Id first);
    // A data table (what-if table) whose results fill row..lastRow and
    // column..lastColumn: it works out the formulas beside its range with the
    // values beside it put into its input cells, so it reads the row above
    // the range (the corner included), the column left of it and the input
    // cells (row, column).  A range with no row or column before it reads
    // what cannot be told.
    Id addDataTable(int sheet, int row, int column, int lastRow, int lastColumn,
                    const std::vector<std::pair<int, int>> &inputs);
    // A formula whose reach cannot be told (a cell that cannot be placed, say).
    Id addUnknown(int sheet, int row, int column, int lastRow, int lastColumn);

    // A cell given a new value.
    void written(int sheet, int row, int column);
    // A sheet some of whose cells cannot be placed: any of its cells may change.
    void everyCellChanged(int sheet);

    // Whether each formula, by its id, can show another result.
    std::vector<bool> changed();

private:
    // The sheets holding a changed cell or reading one, from what reads what.
    std::vector<bool> spread(std::vector<bool> holds, const std::vector<bool> &reads) const;

    struct Box
    {
        int sheet, firstRow, lastRow, firstColumn, lastColumn;
    };
    struct Ref;
    struct Formula;
    struct Resolved;
    class ColumnTree;

    template <typename F>
    bool resolve(const Formula &f, F &&each);
    template <typename F>
    bool resolveRef(const Ref &ref, int sheet, int row, int column, int rows, int columns, F &&each);
    const Resolved &name(std::uint32_t nameId, int qualifier, int usingSheet, int depth);
    Resolved readName(const std::string &text, int usingSheet, int depth);
    bool tableBox(std::uint32_t nameId, Box &box) const;
    bool tableHolding(int sheet, int row, int column, Box &box) const;
    int sheetIndex(const std::string &name) const;
    std::uint32_t nameId(const std::string &upper);
    Box regionOf(const Formula &f) const;
    void addRefs(const std::string &text, Formula &f);
    Id push(Formula f, int sheet, int row, int column, int lastRow, int lastColumn);

    std::unordered_map<std::string, int> m_sheets; // by the name in upper case
    int m_sheetCount = 0;
    std::unordered_map<std::string, std::uint32_t> m_nameIds; // every name read, in upper case
    std::vector<std::string> m_nameTexts;                    // by name id
    std::unordered_map<std::uint64_t, std::string> m_defined; // (sheet + 1, name id) → its formula
    std::unordered_map<std::uint32_t, Box> m_tables;          // by name id
    std::unordered_map<std::uint64_t, std::unique_ptr<Resolved>> m_resolvedNames;
    std::vector<Formula> m_formulas;
    std::vector<Ref> m_refs;
    std::unordered_map<Id, std::pair<int, int>> m_arrayEnds; // the last row and column of a formula's range
    std::vector<bool> m_sheetReads;   // [reader * sheets + read], noted
    std::vector<bool> m_sheetUnknown; // holding a formula whose reach cannot be told, noted
    std::vector<Box> m_changedCells;                          // written, run by run down each column
    std::unordered_map<std::uint64_t, std::size_t> m_lastRun; // (sheet, column) → its last run
};

} // namespace workbook
