#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace workbook {

// An A1-style formula as it reads in a cell `rows` below and `columns` to the
// right of the one holding it, as filling it there would give it: the relative
// parts of its references move (a sheet's name before them, ranges "M2:M4",
// "A:B", "2:3" too), the parts after "$" stay, quoted strings and sheet names,
// function names and defined names stay.  Nothing when any part cannot be told
// for sure (a structured reference, an R1C1 reference, a name that looks like a
// cell, a reference moved off the sheet): a formula moved wrongly would show a
// wrong result without a word.
std::optional<std::string> ShiftedFormula(std::string_view formula, int rows, int columns);

} // namespace workbook
