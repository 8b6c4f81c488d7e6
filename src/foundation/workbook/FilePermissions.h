#pragma once

#include <QString>

namespace workbook {

// A file written under a temporary name (private to its owner) gets, before it
// is renamed over target, the permissions every file the program writes has:
// those of the file it replaces, or else read and write for everyone the
// user's umask allows, as QSaveFile and libgsf give their files.  A colleague
// on a shared folder can then open it.
void GiveFinishedPermissions(const QString &written, const QString &target);

} // namespace workbook
