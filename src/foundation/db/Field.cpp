/*
 * Reads and writes one column on the row the dataset holds as active. The inline getters in the
 * header answer for stored columns of the matching type; the functions here take the remaining
 * cases: calculated fields, a dataset without a row, and conversions between types. Writing goes
 * through setValue, which has separate paths for a calculated field, allowed only during
 * calculation, and a stored one, allowed only in Edit or Insert state.
 */
#include "foundation/db/Field.h"

#include "foundation/ColumnValueRefusal.h"
#include "foundation/db/DatasetData.h"
#include "foundation/db/FbStatus.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/MoneyText.h"

namespace db {

// m_active points at the dataset's own row pointer, not at a row, so fields follow the dataset
// from row to row without being updated.
Field::Field(Dataset *dataset, const QString &name)
    : m_dataset(dataset)
    , m_name(name)
    , m_active(&dataset->d->active)
{
}

namespace {

[[noreturn]] [[gnu::noinline]] void notOpen(const Field &f)
{
    detail::usage(QStringLiteral("The dataset of field %1 is not open").arg(f.name()));
}

// The row the field reads: the current row, the row being edited or calculated; null
// on an empty dataset.
inline const detail::Row *readable(const DatasetData &d, const Field &f)
{
    // The index is -1 until the field has been given a column, and is refused like a closed
    // dataset.
    if (d.state == DatasetState::Inactive || f.index() < 0) [[unlikely]]
        notOpen(f);
    return d.active;
}

// The value of a calculated field in the row; null when the row has not been calculated.
const Value *calcValue(const DatasetData &d, const detail::Row *r, const Field &f)
{
    if (!r || r->calc.empty())
        return nullptr;
    // Calculated columns are numbered after the stored ones: with 5 stored columns, index 7 is
    // calc[2].
    return &r->calc[static_cast<std::size_t>(f.index() - d.storedCount)];
}

} // namespace

// A stored column with an empty sourceName has no table column to be written to.
bool Field::isWritable() const
{
    const DatasetData &d = *m_dataset->d;
    return !m_calculated && m_index >= 0 && m_index < d.storedCount && !d.cols[m_index].sourceName.isEmpty();
}

// A missing row and a row not yet calculated both count as null, while a closed dataset raises a
// Usage error.
bool Field::isNullOtherwise() const
{
    const DatasetData &d = *m_dataset->d;
    const detail::Row *r = readable(d, *this);
    if (!r)
        return true;
    if (!m_calculated)
        return r->isNull(m_index);
    const Value *v = calcValue(d, r, *this);
    return !v || db::isNull(*v);
}

Value Field::value() const
{
    const DatasetData &d = *m_dataset->d;
    const detail::Row *r = readable(d, *this);
    if (!r)
        return {};
    if (!m_calculated)
        return detail::cellValue(*r, d.cols[m_index], m_index);
    const Value *v = calcValue(d, r, *this);
    return v ? *v : Value{};
}

QString Field::asString() const
{
    const DatasetData &d = *m_dataset->d;
    const detail::Row *r = readable(d, *this);
    // The missing row needs no test of its own here: calcValue returns null for it.
    if (m_calculated) {
        const Value *v = calcValue(d, r, *this);
        if (!v)
            return {};
        if (const auto *t = std::get_if<QString>(v))
            return *t;
        return valueToString(*v, m_scale);
    }
    // Text and amounts are read straight from the row, without building a Value. The remaining
    // types, and a dataset without a row, go through value() below.
    if (r) {
        if (r->isNull(m_index))
            return {};
        if (m_type == FieldType::Text)
            return d.rows.text(*r, m_index);
        if (m_type == FieldType::Currency)
            return QString::fromStdString(Currency::fromRaw(r->integer(m_index)).toString(m_scale));
    }
    return valueToString(value(), m_scale);
}

// Null, a missing row and an uncalculated field give 0; a value of another type is converted.
std::int64_t Field::asIntegerOtherwise() const
{
    const DatasetData &d = *m_dataset->d;
    const detail::Row *r = readable(d, *this);
    if (m_calculated) {
        const Value *v = calcValue(d, r, *this);
        if (!v)
            return 0;
        if (const auto *i = std::get_if<std::int64_t>(v))
            return *i;
        return valueToInteger(*v);
    }
    if (r && m_type == FieldType::Integer)
        return r->isNull(m_index) ? 0 : r->integer(m_index);
    return valueToInteger(value());
}

Currency Field::asCurrencyOtherwise() const
{
    const DatasetData &d = *m_dataset->d;
    const detail::Row *r = readable(d, *this);
    if (m_calculated) {
        const Value *v = calcValue(d, r, *this);
        if (!v)
            return Currency();
        if (const auto *c = std::get_if<Currency>(v))
            return *c;
        return valueToCurrency(*v);
    }
    if (r && m_type == FieldType::Currency)
        return r->isNull(m_index) ? Currency() : Currency::fromRaw(r->integer(m_index));
    return valueToCurrency(value());
}

double Field::asFloat() const
{
    return valueToFloat(value());
}

// A stored value passes the fraction test and the conversion before the row is touched, so an
// exception from either leaves the cell and the changed marks as they were.
void Field::setValue(const Value &v)
{
    DatasetData &d = *m_dataset->d;
    m_dataset->requireOpen();
    if (m_calculated) {
        if (d.state != DatasetState::CalcFields || !d.active)
            detail::usage(QStringLiteral("A calculated field is set only while fields are calculated: ") + m_name);
        detail::Row &r = *d.active;
        // The first calculated field set on a row makes room for all of them; those not set yet
        // read as null.
        if (r.calc.empty())
            r.calc.assign(static_cast<std::size_t>(d.nCalc()), Value{});
        Value &slot = r.calc[static_cast<std::size_t>(m_index - d.storedCount)];
        // The calculation of every row of a walk sets its fields this way: a value
        // of the field's own type goes in without a general conversion.
        if (const auto *c = std::get_if<Currency>(&v); c && m_type == FieldType::Currency)
            slot = c->rounded(m_scale);
        else if (const auto *t = std::get_if<QString>(&v); t && m_type == FieldType::Text)
            slot = *t;
        else
            slot = convertValue(v, m_type, m_scale);
        return;
    }
    if (d.state != DatasetState::Edit && d.state != DatasetState::Insert)
        detail::usage(QStringLiteral("The dataset is not being edited; field %1 cannot be set").arg(m_name));
    // This must come before the conversion to the field's type, after which the fraction could no
    // longer be seen.
    if (m_type == FieldType::Integer && hasFraction(v))
        refuseFraction(v);
    detail::storeCell(d.edit, d.cols[m_index], m_index, convertValue(v, m_type, m_scale));
    // The column is marked and the row calculated again before anyone is told, so that listeners
    // and onChange come last and find the row complete.
    d.changed[m_index] = 1;
    d.modified = true;
    m_dataset->calculateActive();
    m_dataset->notifyData(m_name);
    if (onChange)
        onChange(*this);
}

void Field::refuseFraction(const Value &v) const
{
    // The row keeps a whole number: the fraction would be lost without a word
    // long before the row is posted.
    const DatasetData &d = *m_dataset->d;
    // Collects the values of the identifying columns, other than the refused one, so that the
    // error can tell which row is meant.
    std::vector<std::pair<QString, Value>> identity;
    for (int c = 0; c < d.storedCount; ++c) {
        const QString &column = d.cols[static_cast<std::size_t>(c)].sourceName;
        if (c != m_index && ColumnValueError::identifying(column))
            identity.emplace_back(column, m_dataset->field(c).value());
    }
    const ColumnValueError::Refusal refusal{ColumnValueError::Problem::Fraction, Currency(), 0};
    RefuseColumnValue(m_dataset->connection(), refusal, m_dataset->updateTable(),
                      d.cols[static_cast<std::size_t>(m_index)].sourceName, v, std::move(identity));
}

void Field::setCurrency(Currency v)
{
    // A calculated amount of a row being calculated, the common case of a walk,
    // goes in without a Value in between.
    const DatasetData &d = *m_dataset->d;
    // The slot must exist already: the first value set on a row finds calc empty and goes through
    // setValue, which allocates it.
    if (m_calculated && m_type == FieldType::Currency && d.state == DatasetState::CalcFields && d.active
        && !d.active->calc.empty()) {
        d.active->calc[static_cast<std::size_t>(m_index - d.storedCount)] = v.rounded(m_scale);
        return;
    }
    setValue(v);
}

QString Field::displayFormat() const
{
    return m_dataset->displayFormat(m_name);
}

void Field::setDisplayFormat(const QString &pattern)
{
    m_dataset->setDisplayFormat(m_name, pattern);
}

// Null gives an empty text, not a formatted zero. A pattern is ignored for text; numbers of every
// type are formatted as Currency.
QString Field::displayText() const
{
    if (isNull())
        return {};
    const QString pattern = displayFormat();
    if (pattern.isEmpty() || m_type == FieldType::Text)
        return asString();
    return FormatFloat(pattern, asCurrency());
}

} // namespace db
