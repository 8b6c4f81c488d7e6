#include "dataexchange/PersonIndex.h"

#include "deductions/ConsolidatedImport.h"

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

QHash<QString, std::vector<IndexedPerson>> PersonsByCleanPid(db::Connection &connection)
{
    QHash<QString, std::vector<IndexedPerson>> persons;
    db::Statement s = connection.query(
        QStringLiteral("select ID, PID, BACKTAX, FSTATUS, NAME from TB_SALARY where PID is not null order by ID"));
    while (s.next()) {
        IndexedPerson p;
        p.id = s.integerValue(0);
        p.backTax = s.isNull(2) ? 0 : static_cast<int>(s.integerValue(2));
        p.status = s.isNull(3) ? 0 : static_cast<int>(s.integerValue(3));
        p.name = s.isNull(4) ? QString() : TextAt(s, 4);
        persons[CleanCitizenId(TextAt(s, 1))].push_back(p);
    }
    return persons;
}
