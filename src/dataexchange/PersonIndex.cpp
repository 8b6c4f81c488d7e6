#include "dataexchange/PersonIndex.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"

#include <string_view>

QString TextAt(const db::Statement &statement, int index)
{
    const std::string_view text = statement.textValue(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QHash<QString, std::int64_t> PersonsByPid(db::Connection &connection)
{
    QHash<QString, std::int64_t> persons;
    db::Statement s = connection.query(QStringLiteral("select ID, PID from TB_SALARY where PID is not null order by ID"));
    while (s.next()) {
        QString pid = TextAt(s, 1);
        while (pid.endsWith(QLatin1Char(' ')))
            pid.chop(1);
        if (!persons.contains(pid))
            persons.insert(pid, s.integerValue(0));
    }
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
