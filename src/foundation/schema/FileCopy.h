#pragma once

#include <QString>

#include <functional>

namespace schema {

// Copies `from` onto `to` with from's modification time.  The bytes go to a
// temporary file beside `to`, synced and renamed over `to` when complete, so `to`
// is never half written.  Returns false, changing nothing, when `from` does not
// exist; throws db::DbError(Io) when the copy fails, with the system's error
// number as its systemError() (ENOSPC for a full disk).  `from` and `to` may be
// the same file: the copy then replaces it.
bool CopyFileKeepingTime(const QString &from, const QString &to);

// The same, but the finished temporary copy is first handed to accept, which may
// open, read and change it; only a copy it accepts takes the name `to`, synced
// again, with from's modification time.  Returns false, changing nothing, when
// `from` does not exist or accept refuses the copy.  Whatever accept throws
// passes on, and the temporary copy goes.
bool CopyFileKeepingTime(const QString &from, const QString &to,
                         const std::function<bool(const QString &copy)> &accept);

// Writes what the system holds of the file (or of the folder's list of names)
// to the disk.  Throws db::DbError(Io) when it cannot.
void SyncFile(const QString &path);
void SyncFolder(const QString &path);

} // namespace schema
