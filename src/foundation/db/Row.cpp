/*
 * Copies and clears opened-out rows and turns their cells into Values and back; the presence bits
 * alone say whether a cell holds anything, since clearing may leave old contents behind.
 */
#include "foundation/db/Row.h"

namespace db::detail {

// A view into the dataset's stored rows is copied as it is, so both rows then rely on those bytes
// staying alive.
Row &Row::operator=(const Row &other)
{
    if (this == &other)
        return *this;
    m_cells = other.m_cells;
    m_texts = other.m_texts;
    m_shared = other.m_shared;
    m_present = other.m_present;
    calc = other.calc;
    if (other.m_own.empty())
        return *this;
    m_own = other.m_own;
    // Texts the other row held itself are held here now.
    for (std::size_t c = 0; c < m_own.size(); ++c)
        if (m_texts[c].data() == other.m_own[c].data())
            m_texts[c] = m_own[c];
    return *this;
}

void Row::reset(int columns)
{
    const auto n = static_cast<std::size_t>(columns);
    if (m_cells.size() != n) {
        m_cells.assign(n, 0);
        m_texts.assign(n, {});
        m_shared.assign(n, -1);
        m_own.clear();
    }
    // With an unchanged column count only these bits are cleared, eight columns to a byte: 10
    // columns take (10 + 7) / 8 = 2 bytes.
    m_present.assign((n + 7) / 8, 0);
    calc.clear();
}

void Row::setTextCopy(int c, std::string_view v)
{
    // Sized for every column at once: a short string may keep its characters inside itself, so
    // growing the vector later would leave views dangling.
    if (m_own.empty())
        m_own.resize(m_cells.size());
    std::string &own = m_own[static_cast<std::size_t>(c)];
    own.assign(v.data(), v.size());
    setTextView(c, own);
}

Value cellValue(const Row &row, const ColumnDef &col, int c)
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

void storeCell(Row &row, const ColumnDef &col, int c, const Value &v)
{
    if (isNull(v)) {
        row.setNull(c);
        return;
    }
    // v must already hold the column's type, or std::get throws.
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
    row.setTextCopy(c, {utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

} // namespace db::detail
