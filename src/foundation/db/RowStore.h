#pragma once

// The dataset's rows, kept compact: one 8-byte cell per stored column (the number, the
// amount in ten-thousandths, the double's bits, or where the row's UTF-8 text is),
// a null bit per column and one text buffer per row. Text becomes a QString only
// when someone reads it.

#include "foundation/db/DbTypes.h"

#include <QString>

#include <bit>
#include <string>
#include <string_view>
#include <vector>

namespace db::detail {

struct ColumnDef
{
    QString name;          // as the dataset knows it (upper case for stored columns)
    QString sourceName;    // the table's column, for writing back; empty when not writable
    FieldType type = FieldType::Text;
    int scale = 0;         // decimals a Currency field shows
    bool calculated = false;
};

struct Row
{
    std::vector<std::int64_t> cells;
    std::vector<std::uint64_t> nulls;
    std::string text;
    std::vector<Value> calc;   // calculated fields; empty until the row has been calculated

    void reset(int columns)
    {
        cells.assign(static_cast<std::size_t>(columns), 0);
        nulls.assign(static_cast<std::size_t>((columns + 63) / 64), ~std::uint64_t(0));
        text.clear();
        calc.clear();
    }
    bool isNull(int c) const { return (nulls[c >> 6] >> (c & 63)) & 1; }
    void setNull(int c) { nulls[c >> 6] |= std::uint64_t(1) << (c & 63); }
    void setPresent(int c) { nulls[c >> 6] &= ~(std::uint64_t(1) << (c & 63)); }

    std::int64_t integer(int c) const { return cells[c]; }
    double real(int c) const { return std::bit_cast<double>(cells[c]); }
    std::string_view textAt(int c) const
    {
        const auto s = static_cast<std::uint64_t>(cells[c]);
        return {text.data() + (s >> 32), static_cast<std::size_t>(s & 0xffffffffu)};
    }

    void setInteger(int c, std::int64_t v)
    {
        cells[c] = v;
        setPresent(c);
    }
    void setReal(int c, double v)
    {
        cells[c] = std::bit_cast<std::int64_t>(v);
        setPresent(c);
    }
    void setText(int c, std::string_view v)
    {
        cells[c] = static_cast<std::int64_t>((static_cast<std::uint64_t>(text.size()) << 32) | v.size());
        text.append(v);
        setPresent(c);
    }
};

// A stored cell as a Value of its column's type.
inline Value cellValue(const Row &row, const ColumnDef &col, int c)
{
    if (row.isNull(c))
        return {};
    switch (col.type) {
    case FieldType::Integer:
        return row.integer(c);
    case FieldType::Currency:
        return Currency::fromRaw(row.integer(c));
    case FieldType::Float:
        return row.real(c);
    case FieldType::Text:
        break;
    }
    const std::string_view t = row.textAt(c);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// Stores a value already converted to the column's type (or null).
inline void storeCell(Row &row, const ColumnDef &col, int c, const Value &v)
{
    if (isNull(v)) {
        row.setNull(c);
        return;
    }
    switch (col.type) {
    case FieldType::Integer:
        row.setInteger(c, std::get<std::int64_t>(v));
        return;
    case FieldType::Currency:
        row.setInteger(c, std::get<Currency>(v).raw());
        return;
    case FieldType::Float:
        row.setReal(c, std::get<double>(v));
        return;
    case FieldType::Text:
        break;
    }
    const QByteArray utf8 = std::get<QString>(v).toUtf8();
    row.setText(c, {utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

} // namespace db::detail
