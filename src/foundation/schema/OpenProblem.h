#pragma once

#include "foundation/db/DbTypes.h"

#include <QString>

namespace schema {

// Why a database file could not be opened or made, as far as the office can
// act on it: each cause has its own line under "ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !".
enum class OpenProblem {
    Unknown,       // nothing more to say (a missing file, no permission, ...)
    NotADatabase,  // text, garbage, zeros, a folder: no database header
    Damaged,       // a database header, but the engine cannot read the file
    InUse,         // another program has the file open
    DiskFull,      // no room left on the disk
    Unwritable,    // the file can be read but not written (read-only)
};

// The cause of error, an attach, copy or schema change of the file at path
// that failed.
OpenProblem ProblemOf(const db::DbError &error, const QString &path);

// The Thai line of a cause, naming the file; empty for Unknown.
QString OpenProblemText(OpenProblem problem, const QString &fileName);

// A database the open sequence could not open or make, with the text the
// office sees (the connection message and the cause's line) as message().
class OpenError : public db::DbError
{
public:
    OpenError(OpenProblem problem, const QString &text, const db::DbError &cause);
    OpenProblem problem() const { return m_problem; }
    // The engine's or the system's own words.
    QString detail() const { return m_detail; }

private:
    OpenProblem m_problem;
    QString m_detail;
};

} // namespace schema
