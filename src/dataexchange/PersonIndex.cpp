/*
 * Supplies the non-template parts of the person look-up: the plain citizen-ID to record-ID map,
 * the text reader its template uses, and an insert that hands back the generated ID.
 */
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
    return PersonsByPidMade<std::int64_t>(
        connection, QString(), [](const db::Statement &s) { return s.integerValue(0); },
        [](std::int64_t id) { return id; });
}

std::int64_t InsertReturningId(db::Statement &insert, const db::Params &params)
{
    insert.execute(params);
    insert.next();
    const std::int64_t id = insert.integerValue(0);
    // Closed after the ID is copied out; AddStaffFromSheet executes the same prepared statement
    // again for its next row.
    insert.close();
    return id;
}
