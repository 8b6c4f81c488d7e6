#pragma once

// One row of a dataset opened out for reading and writing: the current row, the row
// being edited, a row looked at for a grid or a filter. Numbers sit in 8-byte cells
// (the number, the amount in ten-thousandths, the double's bits); a text is a view
// into the dataset's stored rows, or into the row's own copy once it has been set
// here. Calculated fields follow in calc.

#include "foundation/db/DbTypes.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

class RowStore;

struct ColumnDef
{
    QString name;          // as the dataset knows it (upper case for stored columns)
    QString sourceName;    // the table's column, for writing back; empty when not writable
    FieldType type = FieldType::Text;
    int scale = 0;         // decimals a Currency field shows
    bool calculated = false;
};

class Row
{
public:
    Row() = default;
    Row(const Row &other) { *this = other; }
    Row &operator=(const Row &other);
    Row(Row &&) noexcept = default;
    Row &operator=(Row &&) noexcept = default;

    // Every stored column null, no calculated values.
    void reset(int columns);
    int columns() const { return static_cast<int>(m_cells.size()); }

    bool isNull(int c) const { return !((m_present[static_cast<std::size_t>(c) >> 3] >> (c & 7)) & 1); }
    void setNull(int c) { m_present[static_cast<std::size_t>(c) >> 3] &= static_cast<std::uint8_t>(~(1u << (c & 7))); }

    std::int64_t integer(int c) const { return m_cells[static_cast<std::size_t>(c)]; }
    // The cells and presence bits as arrays, for loops over many columns.
    const std::int64_t *cells() const { return m_cells.data(); }
    const std::uint8_t *presence() const { return m_present.data(); }
    double real(int c) const { return std::bit_cast<double>(integer(c)); }
    std::string_view textAt(int c) const { return m_texts[static_cast<std::size_t>(c)]; }
    // The row store's number for a text it holds once for many rows; -1 for another text.
    std::int32_t sharedText(int c) const { return m_shared[static_cast<std::size_t>(c)]; }

    void setInteger(int c, std::int64_t v)
    {
        m_cells[static_cast<std::size_t>(c)] = v;
        setPresent(c);
    }
    void setReal(int c, double v) { setInteger(c, std::bit_cast<std::int64_t>(v)); }
    // The text stays where it is: the caller keeps it alive as long as the row is read.
    void setTextView(int c, std::string_view v, std::int32_t shared = -1)
    {
        m_texts[static_cast<std::size_t>(c)] = v;
        m_shared[static_cast<std::size_t>(c)] = shared;
        setPresent(c);
    }
    // The row keeps a copy of its own.
    void setTextCopy(int c, std::string_view v);


    std::vector<Value> calc;   // calculated fields; empty until the row has been calculated

private:
    friend class RowStore;   // opens rows out straight into the arrays below

    void setPresent(int c) { m_present[static_cast<std::size_t>(c) >> 3] |= static_cast<std::uint8_t>(1u << (c & 7)); }

    std::vector<std::int64_t> m_cells;
    std::vector<std::string_view> m_texts;
    std::vector<std::int32_t> m_shared;
    std::vector<std::uint8_t> m_present;
    // Texts set on this row, by column; made on the first such text. Its strings are
    // never moved once made, so the views into them stay good.
    std::vector<std::string> m_own;
};

// A stored cell as a Value of its column's type.
Value cellValue(const Row &row, const ColumnDef &col, int c);

// Stores a value already converted to the column's type (or null); a text is copied.
void storeCell(Row &row, const ColumnDef &col, int c, const Value &v);

} // namespace db::detail
