#pragma once

// The rows of a dataset as fetched, packed so that holding them costs little more
// than the engine's own pages: each row is one record in large shared blocks, a
// presence bit per column followed by the present values only, numbers in one to
// nine bytes (the engine's scaled integer for an amount), texts inline or, for a
// column whose texts repeat (codes, positions, addresses, banks), once per distinct
// text. Nothing is allocated per row or per cell. A row is opened out into a Row to
// be read.

#include "foundation/db/Row.h"
#include "foundation/db/Packing.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace db::detail {

class RowStore
{
public:
    // The stored columns (the first `stored` of `columns`); drops every row.
    void setColumns(const std::vector<ColumnDef> &columns, int stored);
    // Drops every row, keeps the columns; room for `rows` rows when they are known.
    void clear(int rows = 0);
    int size() const { return static_cast<int>(m_rows.size()); }
    int columns() const { return static_cast<int>(m_kinds.size()); }

    // How an amount is held: the stored integer times unit(c) is the amount in
    // ten-thousandths (100 for a DECIMAL(10,2) column); 1 for other columns.
    std::int64_t unit(int c) const { return m_units[static_cast<std::size_t>(c)]; }

    // A fetched row, put cell by cell in column order; a column not put is null.
    void beginRow();
    // An integer, or an amount as the stored integer (see unit()).
    void putInteger(int c, std::int64_t v)
    {
        room(9);
        markPresent(c);
        m_at = detail::putInteger(m_at, v);
    }
    void putReal(int c, double v)
    {
        room(8);
        markPresent(c);
        std::memcpy(m_at, &v, 8);
        m_at += 8;
    }
    // A text, shared with the rows before when its column repeats its texts.
    void putText(int c, std::string_view v);
    void endRow();

    // A row as fields hold it (amounts in ten-thousandths, rounded to the column's
    // unit), stored at the end or in place of row `index`.
    int append(const Row &row);
    void replace(int index, const Row &row);
    void erase(int index);
    // Row `index` of another store with the same columns, stored at the end as if
    // fetched again (its texts shared as a fetch shares them); `scratch` is opened
    // out on the way.
    void appendCopy(const RowStore &from, int index, Row &scratch);

    // Opens out the first `columns` columns of row `index` (all of them when -1) into
    // `out`; the texts stay views into the store. Calculated values are left alone.
    void read(int index, Row &out, int columns = -1) const;
    // The text a Row has from the store: a shared text is converted once and then
    // handed out as a copy of the same string.
    QString text(const Row &row, int c) const
    {
        const std::int32_t shared = row.sharedText(c);
        if (shared >= 0)
            return sharedString(shared);
        const std::string_view t = row.textAt(c);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }

private:
    enum class Kind : std::uint8_t { Integer, Real, Text };

    // The texts of one column already stored once, found by hash.
    struct Dictionary
    {
        std::vector<std::uint64_t> table;   // hash tag << 32 | shared index + 1; 0 is free
        std::uint32_t entries = 0;
        std::uint32_t lookups = 0;
        std::uint32_t misses = 0;
        std::uint32_t review = 256;
        bool active = true;
    };

    // Makes sure `bytes` more bytes of the row being put fit in the current block.
    void room(std::size_t bytes)
    {
        if (static_cast<std::size_t>(m_end - m_at) < bytes)
            moveRow(bytes);
    }
    void moveRow(std::size_t bytes);
    void markPresent(int c) { m_row[static_cast<std::size_t>(c) >> 3] |= static_cast<std::uint8_t>(1u << (c & 7)); }
    void putVarint(std::uint64_t v) { m_at = detail::putVarint(m_at, v); }
    const QString &sharedString(std::int32_t index) const;
    void putInline(int c, std::string_view v);
    std::uint32_t sharedIndex(Dictionary &dict, std::string_view v);
    // A row as a fetch puts it when shareTexts, else with every text inline.
    void encode(const Row &row, bool shareTexts = false);
    const std::uint8_t *finishRow();
    std::string_view keepText(std::string_view text);

    std::vector<Kind> m_kinds;
    std::vector<std::int64_t> m_units;
    std::size_t m_presentBytes = 0;
    std::vector<Dictionary> m_dicts;          // by column; used for text columns only
    std::vector<std::string_view> m_shared;   // texts stored once
    mutable std::vector<QString> m_sharedStrings;   // the same, converted when first read

    // Rows are written straight into the last block: the row being put starts at
    // m_row, its next byte goes to m_at, and the block ends at m_end. A row that
    // outgrows the block moves to a new one.
    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
    std::uint8_t *m_row = nullptr;
    std::uint8_t *m_at = nullptr;
    std::uint8_t *m_end = nullptr;
    std::size_t m_nextBlock = 0;
    std::vector<const std::uint8_t *> m_rows;

    // The shared texts, in blocks of their own.
    std::vector<std::unique_ptr<char[]>> m_textBlocks;
    char *m_textFree = nullptr;
    std::size_t m_textLeft = 0;
};

} // namespace db::detail
