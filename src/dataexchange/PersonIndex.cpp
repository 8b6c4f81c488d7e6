#include "dataexchange/PersonIndex.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <string_view>

QString TextAt(const db::Statement &statement, int index)
{
    const std::string_view text = statement.textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

// Walks the persons with a citizen ID in ID order and keeps what make gives of
// each citizen ID's first row (its lowest ID), trailing blanks dropped as the
// engine drops them when it compares; each ID hashed once.
template <typename T, typename Make>
QHash<QString, T> byPid(db::Connection &connection, const QString &more, Make make)
{
    QHash<QString, T> persons;
    db::Statement s = connection.query(QStringLiteral("select ID, PID") + more
                                       + QStringLiteral(" from TB_SALARY where PID is not null order by ID"));
    while (s.next()) {
        QString pid = TextAt(s, 1);
        while (pid.endsWith(QLatin1Char(' ')))
            pid.chop(1);
        const qsizetype before = persons.size();
        T &slot = persons[pid];
        if (persons.size() != before)
            slot = make(s);
    }
    return persons;
}

} // namespace

QHash<QString, std::int64_t> PersonsByPid(db::Connection &connection)
{
    return byPid<std::int64_t>(connection, QString(), [](const db::Statement &s) { return s.integerValue(0); });
}

QHash<QString, std::vector<db::Value>> PersonRowsByPid(db::Connection &connection, const QString &columns)
{
    return byPid<std::vector<db::Value>>(connection, QStringLiteral(", ") + columns, [](const db::Statement &s) {
        std::vector<db::Value> values;
        values.reserve(static_cast<std::size_t>(s.columnCount()));
        for (int i = 0; i < s.columnCount(); ++i)
            values.push_back(s.value(i));
        return values;
    });
}

std::int64_t InsertReturningId(db::Statement &insert, const db::Params &params)
{
    insert.execute(params);
    insert.next();
    const std::int64_t id = insert.integerValue(0);
    insert.close();
    return id;
}
