#pragma once

#include <QString>

#include <functional>

namespace schema {

// Copies `from` onto `to` with from's modification time.  The bytes go to a
// temporary file beside `to`, synced and renamed over `to` when complete, so `to`
// is never half written.  Returns false, changing nothing, when `from` does not
// exist; throws db::DbError(Io) when the copy fails.
bool CopyFileKeepingTime(const QString &from, const QString &to);

// The same, but the finished temporary copy is first handed to accept, which may
// open and read it; only a copy it accepts takes the name `to`, with from's
// modification time.  Returns false, changing nothing, when `from` does not
// exist or accept refuses the copy.
bool CopyFileKeepingTime(const QString &from, const QString &to,
                         const std::function<bool(const QString &copy)> &accept);

} // namespace schema
