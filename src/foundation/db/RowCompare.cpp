/*
 * Orders cells for sorting and tests them against a value looked for; sortCell takes a key out of
 * its row and Wanted converts the value beforehand, so the comparisons themselves convert no text
 * or type.
 */
#include "foundation/db/RowCompare.h"

#include "foundation/db/ValueConvert.h"

#include <bit>

namespace db::detail {

// The text is a view into the bytes the row reads from, so the key must not outlive them.
SortCell sortCell(const Row &row, const ColumnDef &col, int c)
{
    SortCell k;
    if (row.isNull(c))
        return k;
    k.null = false;
    if (col.type == FieldType::Text)
        k.text = row.textAt(c);
    else
        k.number = row.integer(c);
    return k;
}

int compareCells(const SortCell &a, const SortCell &b, FieldType type)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? -1 : 1);
    switch (type) {
    case FieldType::Integer:
    case FieldType::Currency:
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case FieldType::Float: {
        // Compared as integers, the bits would put -1.0 before -2.0, so they become doubles again
        // first.
        const double x = std::bit_cast<double>(a.number);
        const double y = std::bit_cast<double>(b.number);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Text:
        break;
    }
    const int r = a.text.compare(b.text);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Wanted::Wanted(const ColumnDef &col, int c, const Value &want)
    : column(c)
{
    if (isNull(want)) {
        null = true;
        return;
    }
    try {
        value = convertValue(want, col.type, 4);
    } catch (const DbError &) {
        never = true;
        return;
    }
    // A value that converts to null matches no cell, rather than turning into a search for empty
    // ones.
    never = isNull(value);
    if (const auto *t = std::get_if<QString>(&value))
        utf8 = t->toUtf8();
}

bool cellEquals(const Row &row, const ColumnDef &col, const Wanted &want)
{
    const int c = want.column;
    if (want.null)
        return row.isNull(c);
    // Tested before the std::get calls, which would throw when a failed conversion left value
    // without the column's type.
    if (want.never || row.isNull(c))
        return false;
    switch (col.type) {
    case FieldType::Integer:
        return row.integer(c) == std::get<std::int64_t>(want.value);
    case FieldType::Currency:
        return row.integer(c) == std::get<Currency>(want.value).raw();
    case FieldType::Float:
        return row.real(c) == std::get<double>(want.value);
    case FieldType::Text:
        break;
    }
    return row.textAt(c) == std::string_view(want.utf8.constData(), static_cast<std::size_t>(want.utf8.size()));
}

} // namespace db::detail
