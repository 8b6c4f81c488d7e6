#pragma once

#include "foundation/db/Connection.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/Statement.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// What the imports look up once per run instead of once per sheet row.

// Every person's ID by the citizen ID as stored, trailing blanks dropped as the
// engine drops them when it compares; the lowest ID where an ID is stored twice,
// the first row the merge into a workbook reads.  What writes an amount into a
// pay row finds it through PayRowsByCitizenId instead.
QHash<QString, std::int64_t> PersonsByPid(db::Connection &connection);

// The same look-up with more of each person, made straight from the statement: `make` reads ID, PID and
// `more` (", " and a select list) of the current row into what is kept, whose
// person's ID `idOf` gives back.
template <typename T, typename Make, typename IdOf>
QHash<QString, T> PersonsByPidMade(db::Connection &connection, const QString &more, Make make, IdOf idOf);

// Runs a prepared "insert … returning ID" and gives the new row's ID.
std::int64_t InsertReturningId(db::Statement &insert, const db::Params &params);

// A text column of the statement's current row.
QString TextAt(const db::Statement &statement, int index);

// The persons come in the table's order, which is not the order of their IDs: a
// citizen ID met again with a lower ID takes that row instead (the engine walking
// the IDs' index in order costs about as much as the rows themselves).
template <typename T, typename Make, typename IdOf>
QHash<QString, T> PersonsByPidMade(db::Connection &connection, const QString &more, Make make, IdOf idOf)
{
    QHash<QString, T> persons;
    db::Statement s = connection.query(QStringLiteral("select ID, PID") + more
                                       + QStringLiteral(" from TB_SALARY where PID is not null"));
    while (s.next()) {
        QString pid = TextAt(s, 1);
        while (pid.endsWith(QLatin1Char(' ')))
            pid.chop(1);
        const qsizetype before = persons.size();
        T &slot = persons[pid];
        if (persons.size() != before || s.integerValue(0) < idOf(slot))
            slot = make(s);
    }
    return persons;
}
