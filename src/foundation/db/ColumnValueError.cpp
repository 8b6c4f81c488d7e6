/*
 * Builds the error raised when a value does not fit its column. The wording is put together from
 * the refusal, the target table and column, the value and a key picked from the identity pairs,
 * unless the caller supplies an officer's text, which then replaces it. The identity pairs stay in
 * the object, so the lookups can be made after the error is caught.
 */
#include "foundation/db/ColumnValueError.h"

#include <QStringList>

namespace db {

namespace {

QString valueText(const Value &value)
{
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    if (const auto *c = std::get_if<Currency>(&value))
        return QString::number(c->raw() / Currency::Scale) + QLatin1Char('.')
               + QStringLiteral("%1").arg((c->raw() < 0 ? -c->raw() : c->raw()) % Currency::Scale, 4, 10, QLatin1Char('0'));
    if (const auto *d = std::get_if<double>(&value))
        return QString::number(*d, 'f', 4);
    if (const auto *s = std::get_if<QString>(&value))
        return QLatin1Char('"') + *s + QLatin1Char('"');
    return QStringLiteral("null");
}

// An empty table means the value belongs to no column, so the column name is left out too. With a
// key the place reads like "T.C (ID 12)".
QString technicalText(const ColumnValueError::Refusal &refusal, const QString &table, const QString &column,
                      const Value &value, const QString &key)
{
    QString where = table.isEmpty() ? QStringLiteral("a parameter") : table + QLatin1Char('.') + column;
    if (!key.isEmpty())
        where += QStringLiteral(" (") + key + QLatin1Char(')');
    switch (refusal.problem) {
    case ColumnValueError::Problem::TooLarge:
        return where + QStringLiteral(": %1 is beyond what it holds (%2)").arg(valueText(value), valueText(refusal.limit));
    case ColumnValueError::Problem::Fraction:
        return where + QStringLiteral(": %1 has a fraction, the column holds whole numbers").arg(valueText(value));
    // The text itself is not repeated in the message; the sentence after the switch gives only the
    // column's length.
    case ColumnValueError::Problem::TooLong:
        break;
    }
    return where + QStringLiteral(": the text is longer than its %1 characters").arg(refusal.length);
}

// The outer loop runs over the names, so their order decides and not the order of binding: with
// PID bound first and ID 12 second the result is "ID 12". A null value is passed over and the next
// name is tried. Quotes are removed, so a text key reads as plainly as a number.
QString keyOf(const std::vector<std::pair<QString, Value>> &identity)
{
    for (const char *name : {"ID", "SAL_ID", "SALID", "PID", "SALPID", "EXCPID"})
        for (const auto &[column, value] : identity)
            if (column == QLatin1String(name) && !isNull(value))
                return column + QLatin1Char(' ') + valueText(value).remove(QLatin1Char('"'));
    return {};
}

} // namespace

// The base class is initialised first, so keyOf still sees the identity pairs before they are
// moved into the member.
ColumnValueError::ColumnValueError(const Refusal &refusal, const QString &table, const QString &column, Value value,
                                   std::vector<std::pair<QString, Value>> identity, const QString &officerText)
    : DbError(ErrorCategory::Conversion,
              officerText.isEmpty() ? technicalText(refusal, table, column, value, keyOf(identity)) : officerText)
    , m_refusal(refusal)
    , m_table(table)
    , m_column(column)
    , m_value(std::move(value))
    , m_identity(std::move(identity))
{
    if (!officerText.isEmpty())
        setUserText(officerText);
}

// The match is exact and case-sensitive. The two name columns count here, though keyOf does not
// use them for a key.
bool ColumnValueError::identifying(const QString &column)
{
    static const QStringList columns{QStringLiteral("ID"),     QStringLiteral("SAL_ID"), QStringLiteral("SALID"),
                                     QStringLiteral("PID"),    QStringLiteral("SALPID"), QStringLiteral("EXCPID"),
                                     QStringLiteral("NAME"),   QStringLiteral("SALNAME")};
    return columns.contains(column);
}

// The caller's order decides, as in keyOf. A column bound to null counts as not bound, and the
// search goes on.
Value ColumnValueError::identityValue(std::initializer_list<const char *> columns) const
{
    for (const char *column : columns)
        for (const auto &[name, value] : m_identity)
            if (name == QLatin1String(column) && !isNull(value))
                return value;
    return {};
}

QString ColumnValueError::key() const
{
    return keyOf(m_identity);
}

} // namespace db
