#pragma once

#include "foundation/db/DbTypes.h"
#include "foundation/db/Row.h"

#include <QString>

#include <functional>

namespace db {

class Dataset;

// One column of a dataset, read and written on the dataset's current row (or the row
// being edited). A null column reads as 0 or "" and isNull() says so. A Field belongs
// to its dataset and stays valid while the dataset keeps a column of that name,
// across close and open.
class Field
{
public:
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    const QString &name() const { return m_name; }
    FieldType type() const { return m_type; }
    // Decimals of an amount: the column's scale (2 for DECIMAL(8,2)).
    int scale() const { return m_scale; }
    bool isCalculated() const { return m_calculated; }
    // A stored column of the table the dataset writes to.
    bool isWritable() const;
    int index() const { return m_index; }
    Dataset &dataset() const { return *m_dataset; }

    bool isNull() const
    {
        if (const detail::Row *r = storedRow())
            return r->isNull(m_index);
        return isNullOtherwise();
    }
    Value value() const;
    // Plain text: amounts with the column's decimals ("1234.50"), no separators.
    QString asString() const;
    std::int64_t asInteger() const
    {
        if (const detail::Row *r = storedRow(); r && m_type == FieldType::Integer)
            return r->isNull(m_index) ? 0 : r->integer(m_index);
        return asIntegerOtherwise();
    }
    Currency asCurrency() const
    {
        if (const detail::Row *r = storedRow(); r && m_type == FieldType::Currency)
            return r->isNull(m_index) ? Currency() : Currency::fromRaw(r->integer(m_index));
        return asCurrencyOtherwise();
    }
    double asFloat() const;

    // Stored fields are written while the dataset is in Edit or Insert state,
    // calculated fields while it calculates. The value is converted to the field's
    // type; text that is not a number raises DbError(Conversion).
    void setValue(const Value &value);
    void setString(const QString &text) { setValue(text); }
    void setInteger(std::int64_t v) { setValue(v); }
    void setCurrency(Currency v);
    void setFloat(double v) { setValue(v); }
    void setNull() { setValue(Value{}); }

    // A number pattern such as "###,###,###,##0.00" (see FormatFloat); kept by the
    // dataset under the field's name, so it survives close and open.
    QString displayFormat() const;
    void setDisplayFormat(const QString &pattern);
    // The value as a window shows it: through the display format when there is one.
    QString displayText() const;

    // Called after the value was changed through setValue while editing.
    std::function<void(Field &)> onChange;

private:
    friend class Dataset;

    // The row a stored column reads while its dataset is open and has one (the
    // current row, the row being edited or calculated); null otherwise and for a
    // calculated field. Reports read every field of every row: this much is inline.
    const detail::Row *storedRow() const { return m_stored ? *m_active : nullptr; }
    bool isNullOtherwise() const;
    // ColumnValueError for a number with a fraction put into a whole-number column.
    [[noreturn]] void refuseFraction(const Value &v) const;
    std::int64_t asIntegerOtherwise() const;
    Currency asCurrencyOtherwise() const;
    Field(Dataset *dataset, const QString &name);

    Dataset *m_dataset;
    QString m_name;
    FieldType m_type = FieldType::Text;
    int m_scale = 0;
    int m_index = -1;
    bool m_calculated = false;
    bool m_stored = false;   // a column of the dataset's rows
    detail::Row *const *m_active;   // the dataset's row that fields read
};

} // namespace db
