#include "dataexchange/PersonIndex.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <QSet>

#include <string_view>

QString TextAt(const db::Statement &statement, int index)
{
    const std::string_view text = statement.textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

// Walks the persons with a citizen ID in ID order, each citizen ID once (its
// lowest ID), trailing blanks dropped as the engine drops them when it compares.
template <typename Visit>
void forEachPid(db::Connection &connection, const QString &more, Visit visit)
{
    QSet<QString> seen;
    db::Statement s = connection.query(QStringLiteral("select ID, PID") + more
                                       + QStringLiteral(" from TB_SALARY where PID is not null order by ID"));
    while (s.next()) {
        QString pid = TextAt(s, 1);
        while (pid.endsWith(QLatin1Char(' ')))
            pid.chop(1);
        if (!seen.contains(pid)) {
            seen.insert(pid);
            visit(pid, s);
        }
    }
}

} // namespace

QHash<QString, std::int64_t> PersonsByPid(db::Connection &connection)
{
    QHash<QString, std::int64_t> persons;
    forEachPid(connection, QString(),
               [&](const QString &pid, const db::Statement &s) { persons.insert(pid, s.integerValue(0)); });
    return persons;
}

QHash<QString, std::vector<db::Value>> PersonRowsByPid(db::Connection &connection, const QString &columns)
{
    QHash<QString, std::vector<db::Value>> persons;
    forEachPid(connection, QStringLiteral(", ") + columns, [&](const QString &pid, const db::Statement &s) {
        std::vector<db::Value> values;
        for (int i = 0; i < s.columnCount(); ++i)
            values.push_back(s.value(i));
        persons.insert(pid, std::move(values));
    });
    return persons;
}

std::int64_t InsertReturningId(db::Statement &insert, const db::Params &params)
{
    insert.execute(params);
    insert.next();
    const std::int64_t id = insert.integerValue(0);
    insert.close();
    return id;
}
