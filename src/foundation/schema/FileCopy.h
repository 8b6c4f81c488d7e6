#pragma once

#include <QString>

namespace schema {

// Copies `from` onto `to` with from's modification time.  The bytes go to a
// temporary file beside `to`, synced and renamed over `to` when complete, so `to`
// is never half written.  Returns false, changing nothing, when `from` does not
// exist; throws db::DbError(Io) when the copy fails.
bool CopyFileKeepingTime(const QString &from, const QString &to);

} // namespace schema
