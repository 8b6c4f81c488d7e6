#pragma once

#include "foundation/db/DbTypes.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
class Statement;
}

// What the imports look up once per run instead of once per sheet row.

// Every person's ID by the citizen ID as stored, trailing blanks dropped as the
// engine drops them when it compares; the lowest ID where an ID is stored twice.
QHash<QString, std::int64_t> PersonsByPid(db::Connection &connection);

// The same look-up with more of each person: ID, PID and the values of
// `columns` (a select list over TB_SALARY) of the person PersonsByPid gives.
QHash<QString, std::vector<db::Value>> PersonRowsByPid(db::Connection &connection, const QString &columns);

// Runs a prepared "insert … returning ID" and gives the new row's ID.
std::int64_t InsertReturningId(db::Statement &insert, const db::Params &params);

// A text column of the statement's current row.
QString TextAt(const db::Statement &statement, int index);

// One person as an import needs it to decide whether to write.
struct IndexedPerson
{
    std::int64_t id = 0;
    int backTax = 0; // BACKTAX: 1 kept for tax certification
    int status = 0;  // FSTATUS: 1 pay suspended
    QString name;
};

// Every person by the citizen ID cleaned as CleanCitizenId cleans it, all holders of an ID in ID order, read
// in one pass: TB_SALARY has no index on PID, and a stored PID may hold dashes.
QHash<QString, std::vector<IndexedPerson>> PersonsByCleanPid(db::Connection &connection);
