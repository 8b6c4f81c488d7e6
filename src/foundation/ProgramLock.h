#pragma once

#include <QString>

// One program at a time in a program folder: the database, its Backup copy and
// the yearly copies are files of that folder, and a second program would copy
// or replace them under the first.  The lock is an advisory lock on a small
// file of the folder, which the system lets go when the process ends, however
// it ends.
class ProgramLock
{
public:
    explicit ProgramLock(const QString &appDir);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // False when another program holds the folder.  A folder where the lock
    // file cannot be made at all (read-only media) does not stop the program.
    bool acquired() const { return m_acquired; }

    static QString fileName() { return QStringLiteral("KORVANE.lck"); }
    // What the second program says before it ends.
    static QString heldText();

private:
    int m_fd = -1;
    bool m_acquired = false;
};
