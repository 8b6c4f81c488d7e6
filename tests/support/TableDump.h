#pragma once

#include "foundation/db/Connection.h"
#include "foundation/db/ValueConvert.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// Every row of the tables, in ID order, as text: a refused write leaves the
// dump taken before it equal to the one taken after.
inline QString DumpTables(db::Connection &connection, const QStringList &tables)
{
    QString out;
    for (const QString &table : tables) {
        out += table + QLatin1Char('\n');
        for (const std::vector<db::Value> &row : connection.fetchAll(QStringLiteral("select * from ") + table + QStringLiteral(" order by ID"))) {
            QStringList values;
            for (const db::Value &v : row)
                values << (db::isNull(v) ? QStringLiteral("null") : db::valueToString(v));
            out += values.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace testsupport
