#pragma once

#include "foundation/db/DbTypes.h"

namespace db {

// What a window shows of a database error: its Thai text alone (userText).
// The engine's own words, English and naming no box or person, go to the log
// (qWarning) when the error was not given a text of its own.
QString ShownText(const DbError &error);

// A database file the engine cannot write, by the name given.
QString UnwritableDatabaseText(const QString &fileName);

} // namespace db
