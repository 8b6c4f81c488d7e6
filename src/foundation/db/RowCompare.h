#pragma once

// Comparing the cells of opened-out rows: the keys a dataset sorts by, and the
// values locate looks for.

#include "foundation/db/Row.h"

#include <QByteArray>

#include <string_view>

namespace db::detail {

// One cell of a sort key, taken out of its row once.
struct SortCell
{
    std::int64_t number = 0;   // an integer, an amount, a double's bits
    std::string_view text;
    bool null = true;
};

SortCell sortCell(const Row &row, const ColumnDef &col, int c);

// Empty cells first; numbers by value; texts byte by byte.
int compareCells(const SortCell &a, const SortCell &b, FieldType type);

// A value a caller looks for, converted once to its column's type.
struct Wanted
{
    Wanted(const ColumnDef &col, int c, const Value &want);

    int column = -1;
    bool null = false;    // looks for an empty cell
    bool never = false;   // matches no cell (text that is not a number, for a number column)
    Value value;
    QByteArray utf8;      // of a text
};

// Whether a stored cell equals a value given by a caller, compared as the column's type.
bool cellEquals(const Row &row, const ColumnDef &col, const Wanted &want);

} // namespace db::detail
