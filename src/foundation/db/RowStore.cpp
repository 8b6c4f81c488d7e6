/*
 * Packs rows into large byte blocks and opens them out again. A record is its presence bits
 * followed by the present cells in column order, without offsets, so a read walks the cells from
 * the first. After setColumns(), a row is written by beginRow(), the put calls and finishRow(),
 * which all work on m_row, m_at and m_end. Repeated texts pass through a hash table per column
 * into m_shared, and records refer to them by index. Records and texts keep their address until
 * clear(), so an opened Row can hold views.
 */
#include "foundation/db/RowStore.h"

#include <algorithm>
#include <bit>

namespace db::detail {

namespace {

constexpr std::size_t FirstBlock = 64 * 1024;
constexpr std::size_t LargestBlock = 2 * 1024 * 1024;

constexpr std::int64_t Pow10[] = {1, 10, 100, 1000, 10000};

// Texts are hashed and compared for every repeated cell of a fetch: two lanes of
// eight bytes, and the last bytes gathered without a call.
std::uint64_t tailBytes(const unsigned char *p, std::size_t n)
{
    // At most 7 bytes come here, as both callers take off groups of eight first. The first byte
    // ends up lowest: 0x41 0x42 gives 0x4241, and no bytes give 0.
    std::uint64_t t = 0;
    for (std::size_t i = 0; i < n; ++i)
        t |= std::uint64_t(p[i]) << (8 * i);
    return t;
}

std::uint64_t hashText(std::string_view s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    std::size_t n = s.size();
    // The length goes into the seed because the tail is padded with zeros: a text and the same
    // text with a zero byte added would otherwise hash alike.
    std::uint64_t a = 0x9e3779b97f4a7c15ull ^ n;
    std::uint64_t b = 0xc2b2ae3d27d4eb4full;
    for (; n >= 16; p += 16, n -= 16) {
        std::uint64_t x, y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, p + 8, 8);
        a = (a ^ x) * 0xff51afd7ed558ccdull;
        a ^= a >> 32;
        b = (b ^ y) * 0xc4ceb9fe1a85ec53ull;
        b ^= b >> 32;
    }
    if (n >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        a = (a ^ x) * 0xff51afd7ed558ccdull;
        a ^= a >> 32;
        p += 8;
        n -= 8;
    }
    b = (b ^ tailBytes(p, n)) * 0xff51afd7ed558ccdull;
    std::uint64_t h = a ^ (b >> 31) ^ b;
    h ^= h >> 29;
    return h * 0x94d049bb133111ebull;
}

bool sameText(std::string_view x, std::string_view y)
{
    if (x.size() != y.size())
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(x.data());
    const auto *q = reinterpret_cast<const unsigned char *>(y.data());
    std::size_t n = x.size();
    for (; n >= 8; p += 8, q += 8, n -= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, q, 8);
        if (a != b)
            return false;
    }
    return tailBytes(p, n) == tailBytes(q, n);
}

// Ten-thousandths in the column's unit, half away from zero.
std::int64_t toUnit(std::int64_t raw, std::int64_t unit)
{
    if (unit == 1)
        return raw;
    // Division cuts towards zero and the remainder takes the sign of raw. With unit 100, 12350
    // gives 123 and remainder 50, so 124; -12350 gives -124, and 12349 stays at 123.
    std::int64_t q = raw / unit;
    const std::int64_t r = raw % unit;
    if (2 * (r < 0 ? -r : r) >= unit)
        q += raw < 0 ? -1 : 1;
    return q;
}

} // namespace

void RowStore::setColumns(const std::vector<ColumnDef> &columns, int stored)
{
    m_kinds.clear();
    m_units.clear();
    for (int c = 0; c < stored; ++c) {
        const ColumnDef &col = columns[static_cast<std::size_t>(c)];
        switch (col.type) {
        case FieldType::Integer:
            m_kinds.push_back(Kind::Integer);
            m_units.push_back(1);
            break;
        case FieldType::Currency:
            m_kinds.push_back(Kind::Integer);
            // Scale 2 picks Pow10[2], a unit of 100 ten-thousandths. A scale outside 0 to 4 gets
            // unit 1, and encode() then stores the ten-thousandths unrounded.
            m_units.push_back(col.scale >= 0 && col.scale <= 4 ? Pow10[4 - col.scale] : 1);
            break;
        case FieldType::Float:
            m_kinds.push_back(Kind::Real);
            m_units.push_back(1);
            break;
        case FieldType::Text:
            m_kinds.push_back(Kind::Text);
            m_units.push_back(1);
            break;
        }
    }
    m_presentBytes = (static_cast<std::size_t>(stored) + 7) / 8;
    clear();
}

void RowStore::clear(int rows)
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_rows.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    m_blocks.clear();
    m_row = m_at = m_end = nullptr;
    m_nextBlock = FirstBlock;
    m_textBlocks.clear();
    m_textFree = nullptr;
    m_textLeft = 0;
    m_shared.clear();
    m_sharedStrings.clear();
    // The tables hold indexes into m_shared and have to go together with it. A column that had
    // stopped sharing starts active again.
    m_dicts.assign(m_kinds.size(), Dictionary{});
}

// ---------------------------------------------------------------- writing

void RowStore::moveRow(std::size_t bytes)
{
    const std::size_t used = static_cast<std::size_t>(m_at - m_row);
    // Room for this row and the next few, so that a long row does not make a block
    // of its own size only.
    const std::size_t size = std::max(m_nextBlock, 2 * (used + bytes + 9 * m_kinds.size()));
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    // Only the unfinished row is copied. Finished rows stay in the old block, which m_blocks
    // keeps, so the pointers in m_rows remain good.
    if (used)
        std::memcpy(block.get(), m_row, used);
    m_row = block.get();
    m_at = m_row + used;
    m_end = m_row + size;
    m_blocks.push_back(std::move(block));
    m_nextBlock = std::min(2 * m_nextBlock, LargestBlock);
}

void RowStore::beginRow()
{
    room(m_presentBytes + 9);
    // The block comes uninitialised and markPresent() only sets bits, so these zeros are what
    // makes a column that is not put null.
    std::fill_n(m_row, m_presentBytes, std::uint8_t(0));
    m_at = m_row + m_presentBytes;
}

const std::uint8_t *RowStore::finishRow()
{
    const std::uint8_t *row = m_row;
    m_row = m_at;
    return row;
}

void RowStore::endRow()
{
    m_rows.push_back(finishRow());
}

void RowStore::putInline(int c, std::string_view v)
{
    // Has to come before markPresent(), as it may move the row and change m_row. A varint of 64
    // bits takes up to 10 bytes.
    room(10 + v.size());
    markPresent(c);
    // The low bit tells the two forms of a text apart. Inline it is 0 with the length above it, so
    // 3 bytes give header 6; putText() writes shared index 3 as 7.
    putVarint(static_cast<std::uint64_t>(v.size()) << 1);
    std::memcpy(m_at, v.data(), v.size());
    m_at += v.size();
}

void RowStore::putText(int c, std::string_view v)
{
    Dictionary &dict = m_dicts[static_cast<std::size_t>(c)];
    // Short codes are shared too: a shared text is converted once for all its readers.
    if (v.empty() || !dict.active) {
        putInline(c, v);
        return;
    }
    const std::uint32_t index = sharedIndex(dict, v);
    room(10);
    markPresent(c);
    putVarint((static_cast<std::uint64_t>(index) << 1) | 1);
}

std::string_view RowStore::keepText(std::string_view text)
{
    if (text.size() > m_textLeft) {
        const std::size_t size = std::max(text.size(), FirstBlock);
        m_textBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_textFree = m_textBlocks.back().get();
        m_textLeft = size;
    }
    char *at = m_textFree;
    std::memcpy(at, text.data(), text.size());
    m_textFree += text.size();
    m_textLeft -= text.size();
    return {at, text.size()};
}

std::uint32_t RowStore::sharedIndex(Dictionary &dict, std::string_view v)
{
    if (dict.table.empty())
        dict.table.assign(64, 0);
    const std::uint64_t h = hashText(v);
    const std::uint64_t tag = h >> 32;
    // The size is 64 doubled some number of times, so a mask finds the slot. The low bits of the
    // hash choose the place, the high 32 are the tag.
    std::size_t mask = dict.table.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    ++dict.lookups;
    // Linear probing. The 32nd entry already turns 64 slots into 128, so a free slot is left to
    // end the loop.
    for (std::uint64_t slot; (slot = dict.table[i]) != 0; i = (i + 1) & mask) {
        if ((slot >> 32) == tag) {
            const auto index = static_cast<std::uint32_t>(slot) - 1;
            if (sameText(m_shared[index], v))
                return index;
        }
    }
    const auto index = static_cast<std::uint32_t>(m_shared.size());
    m_shared.push_back(keepText(v));
    dict.table[i] = tag << 32 | (index + 1);
    ++dict.entries;
    ++dict.misses;
    if (dict.lookups >= dict.review) {
        // A column whose texts are mostly new (names, identity numbers) is not looked
        // up any more: its texts cost no less shared and the look-ups cost time.
        if (2 * dict.misses > dict.lookups) {
            // With 129 new texts in 256 look-ups the column stops sharing; with 128 it goes on and
            // is judged again from 512 on. Rows already written keep their indexes, as m_shared is
            // untouched.
            dict.active = false;
            dict.table = {};
            return index;
        }
        dict.review *= 2;
    }
    if (2 * dict.entries >= dict.table.size()) {
        std::vector<std::uint64_t> grown(2 * dict.table.size(), 0);
        mask = grown.size() - 1;
        for (const std::uint64_t slot : dict.table) {
            if (!slot)
                continue;
            const std::string_view t = m_shared[static_cast<std::uint32_t>(slot) - 1];
            // A slot keeps only the high half of the hash, so the low bits for the new place are
            // computed again from the text.
            std::size_t j = static_cast<std::size_t>(hashText(t)) & mask;
            while (grown[j])
                j = (j + 1) & mask;
            grown[j] = slot;
        }
        dict.table = std::move(grown);
    }
    return index;
}

void RowStore::encode(const Row &row, bool shareTexts)
{
    beginRow();
    for (int c = 0; c < columns(); ++c) {
        if (row.isNull(c))
            continue;
        switch (m_kinds[static_cast<std::size_t>(c)]) {
        case Kind::Integer:
            putInteger(c, toUnit(row.integer(c), unit(c)));
            break;
        case Kind::Real:
            putReal(c, row.real(c));
            break;
        case Kind::Text:
            if (shareTexts)
                putText(c, row.textAt(c));
            else
                putInline(c, row.textAt(c));
            break;
        }
    }
}

int RowStore::append(const Row &row)
{
    encode(row);
    endRow();
    return size() - 1;
}

void RowStore::replace(int index, const Row &row)
{
    // The row may hold views into this same store, since encoding neither moves nor frees a block.
    // The old record's bytes remain until clear().
    encode(row);
    m_rows[static_cast<std::size_t>(index)] = finishRow();
}

void RowStore::appendCopy(const RowStore &from, int index, Row &scratch)
{
    // The texts in scratch are views into `from` until encoded. Amounts come back unchanged: a
    // stored 123 with unit 100 is read as 12300 and stored as 123 again.
    from.read(index, scratch);
    encode(scratch, true);
    endRow();
}

void RowStore::erase(int index)
{
    m_rows.erase(m_rows.begin() + index);
}

// ---------------------------------------------------------------- reading

const QString &RowStore::sharedString(std::int32_t index) const
{
    const auto i = static_cast<std::size_t>(index);
    if (m_sharedStrings.size() <= i)
        m_sharedStrings.resize(m_shared.size());
    QString &s = m_sharedStrings[i];
    // A null string marks a text not yet converted; this works because putText() never shares an
    // empty text.
    if (s.isNull())
        s = QString::fromUtf8(m_shared[i].data(), static_cast<qsizetype>(m_shared[i].size()));
    return s;
}

void RowStore::read(int index, Row &out, int columns) const
{
    const int n = this->columns();
    if (out.columns() != n)
        out.reset(n);
    if (columns < 0 || columns > n)
        columns = n;
    const std::uint8_t *present = m_rows[static_cast<std::size_t>(index)];
    // The presence bits of all columns are copied even when only the first few are opened out.
    // Cells beyond those, and cells of null columns, are not written, so a caller may use only
    // columns it asked for that are not null.
    std::memcpy(out.m_present.data(), present, m_presentBytes);
    const std::uint8_t *p = present + m_presentBytes;
    const Kind *kinds = m_kinds.data();
    const std::int64_t *units = m_units.data();
    std::int64_t *cells = out.m_cells.data();
    std::string_view *texts = out.m_texts.data();
    std::int32_t *shared = out.m_shared.data();
    // Present columns only, found a byte of presence bits at a time.
    for (int base = 0; base < columns; base += 8) {
        unsigned bits = present[base >> 3];
        while (bits) {
            // Takes the lowest set bit: 00000101 at base 8 gives column 8, then 10. The order
            // matters, since a cell's start is known only from the end of the present cell before
            // it.
            const int c = base + std::countr_zero(bits);
            bits &= bits - 1;
            if (c >= columns)
                return;
            switch (kinds[c]) {
            case Kind::Integer: {
                std::int64_t v;
                p = getInteger(p, v);
                cells[c] = v * units[c];
                break;
            }
            case Kind::Real:
                std::memcpy(&cells[c], p, 8);
                p += 8;
                break;
            case Kind::Text: {
                std::uint64_t h;
                p = getVarint(p, h);
                if (h & 1) {
                    shared[c] = static_cast<std::int32_t>(h >> 1);
                    texts[c] = m_shared[static_cast<std::size_t>(h >> 1)];
                } else {
                    const auto len = static_cast<std::size_t>(h >> 1);
                    // Has to be written each time: the Row is reused and could still carry the
                    // shared index of a row read earlier.
                    shared[c] = -1;
                    texts[c] = {reinterpret_cast<const char *>(p), len};
                    p += len;
                }
                break;
            }
            }
        }
    }
}

} // namespace db::detail
