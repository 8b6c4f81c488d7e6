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
// engine drops them when it compares; the lowest ID where an ID is stored twice,
// the first row the merge into a workbook reads.  What writes an amount into a
// pay row finds it through PayRowsByCitizenId instead.
QHash<QString, std::int64_t> PersonsByPid(db::Connection &connection);

// The same look-up with more of each person: ID, PID and the values of
// `columns` (a select list over TB_SALARY) of the person PersonsByPid gives.
QHash<QString, std::vector<db::Value>> PersonRowsByPid(db::Connection &connection, const QString &columns);

// Runs a prepared "insert … returning ID" and gives the new row's ID.
std::int64_t InsertReturningId(db::Statement &insert, const db::Params &params);

// A text column of the statement's current row.
QString TextAt(const db::Statement &statement, int index);
