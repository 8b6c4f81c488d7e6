#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace workbook::formula {

// The rows or the columns of a range, from 0: each end fixed ("$") or moving
// with the cell that holds the formula.
struct ReadSpan
{
    int first = 0, last = 0;
    bool firstFixed = false, lastFixed = false;
};

// A rectangle of cells a formula reads, as it is written there.  A whole
// column spans every row and a whole row every column, those ends fixed.
struct ReadRange
{
    std::string sheet; // quotes taken off; empty: the sheet holding the formula
    ReadSpan rows, columns;
};

// A word that is no reference: a defined name, or with `table` a table's name
// before its columns in brackets ("Pay[Amount]").
struct ReadName
{
    std::string sheet; // "Data!Rate": the name kept for that sheet
    std::string name;
    bool table = false;
};

// What an A1-style formula, as a worksheet keeps it, reads.
struct FormulaReads
{
    std::vector<ReadRange> ranges;
    std::vector<ReadName> names;
    // "[@Amount]" and the like with no table's name: the table holding the cell.
    bool ownTable = false;
    // What it reads cannot be told from its text: INDIRECT, OFFSET or CELL,
    // another workbook, a range of sheets ("Jan:Dec!B2"), a range one of whose
    // ends is worked out ("A1:INDEX(…)"), or a part this reading does not know.
    bool unknown = false;
};

FormulaReads ReadFormula(std::string_view formula);

// The name in upper case (ASCII letters): Excel tells names and sheets apart
// regardless of case.
std::string UpperName(std::string_view name);

} // namespace workbook::formula
