#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace db {

// A value a column cannot hold, refused before the statement went to the engine:
// a number beyond what the column keeps, a fraction for a whole-number column, or
// a text longer than the column once the blanks past its length are cut.  The
// table and column are those the statement writes the parameter into; both are
// empty for a parameter inside an expression, judged by the type the engine
// described for it alone.  The row is named by the values the statement binds to
// its identifying columns (ID, SAL_ID, PID, NAME), so that the officer's message
// can name the person.  Its category is Conversion, as the engine's refusal was.
class ColumnValueError : public DbError
{
public:
    enum class Problem { TooLarge, Fraction, TooLong };

    struct Refusal
    {
        Problem problem = Problem::TooLarge;
        Currency limit;   // TooLarge: the largest amount the column takes either way
        int length = 0;   // TooLong: the characters the column holds
    };

    // With the officer's text (ColumnValueRefusalText), message() and what() are
    // that text too, so that any window shows the one message; without it they
    // say in plain words which column and row refused what.
    ColumnValueError(const Refusal &refusal, const QString &table, const QString &column, Value value,
                     std::vector<std::pair<QString, Value>> identity, const QString &officerText = {});

    Problem problem() const { return m_refusal.problem; }
    Currency limit() const { return m_refusal.limit; }
    int length() const { return m_refusal.length; }
    const QString &table() const { return m_table; }
    const QString &column() const { return m_column; }
    const Value &value() const { return m_value; }
    // A column that names the row or its person: the row's ID, the pay row's ID
    // a record keeps (SAL_ID, SALID), a citizen ID (PID, SALPID, EXCPID), a name
    // (NAME, SALNAME).
    static bool identifying(const QString &column);
    // The identifying columns and their values, as the statement binds them.
    const std::vector<std::pair<QString, Value>> &identity() const { return m_identity; }
    // The value bound to the first of the identifying columns given; null when
    // the statement binds none of them.
    Value identityValue(std::initializer_list<const char *> columns) const;
    // "ID 12" (else "PID …"), or empty when the statement names no row.
    QString key() const;

private:
    Refusal m_refusal;
    QString m_table;
    QString m_column;
    Value m_value;
    std::vector<std::pair<QString, Value>> m_identity;
};

} // namespace db
