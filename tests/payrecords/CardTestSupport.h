#pragma once

// Rows put straight into a real database for the promotion and salary-card
// tests, and reading them back as text.

#include "PayDbTestSupport.h"

#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ValueConvert.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace cardtest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

inline Currency money(const char *text)
{
    return *Currency::fromProgramText(text);
}

inline TDateTime day(int year, int month, int dayOfMonth)
{
    return EncodeDateBE(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(dayOfMonth));
}

using Columns = std::vector<std::pair<const char *, db::Value>>;

// Inserts a row with the columns given; returns its ID.
inline std::int64_t insertRow(db::Connection &conn, const char *table, const Columns &columns)
{
    QStringList names, marks;
    db::Params params;
    for (const auto &[name, value] : columns) {
        names << QLatin1String(name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    return std::get<std::int64_t>(conn.scalar(QStringLiteral("insert into %1 (%2) values (%3) returning ID")
                                                  .arg(QLatin1String(table), names.join(QLatin1Char(',')),
                                                       marks.join(QLatin1Char(','))),
                                              params));
}

// The data module with the pay calculation on a fresh database.
class CardDbTest : public paytest::PayDbTest
{
protected:
    std::int64_t insert(const char *table, const Columns &columns) { return insertRow(conn(), table, columns); }

    // A column of one row as text: amounts with two decimals, null as "".
    QString at(const char *table, std::int64_t id, const char *column)
    {
        return db::valueToString(conn().scalar(QStringLiteral("select %1 from %2 where ID = ?")
                                                   .arg(QLatin1String(column), QLatin1String(table)),
                                               {id}),
                                 2);
    }

    std::int64_t rows(const char *table, const QString &where = QString(), const db::Params &params = {})
    {
        QString sql = QStringLiteral("select count(*) from %1").arg(QLatin1String(table));
        if (!where.isEmpty())
            sql += QStringLiteral(" where ") + where;
        return count(sql, params);
    }

    // The ID of the only row of the table that matches; 0 when there is none.
    std::int64_t idWhere(const char *table, const QString &where, const db::Params &params = {})
    {
        return db::valueToInteger(conn().scalar(
            QStringLiteral("select max(ID) from %1 where %2").arg(QLatin1String(table), where), params));
    }
};

} // namespace cardtest
