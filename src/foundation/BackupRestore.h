#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

#include <functional>

namespace schema {
class DatabaseFile;
}

// What backup and restore need of the program's database while they swap files.
class BackupHost
{
public:
    virtual ~BackupHost() = default;
    // The program's folder, holding the live database and the yearly tax copies.
    virtual QString appDir() const = 0;
    // True while a yearly tax copy is open in place of the live database.
    virtual bool taxYearCopyOpen() const = 0;
    // Closes the datasets and drops the connection, so the file can be replaced.
    virtual void releaseDatabase() = 0;
    // Connects again and runs the opening chain (tables, columns, settings,
    // upgrade, datasets, the main window's lists).  False when the connection
    // failed; the host has said so.
    virtual bool reopenDatabase() = 0;
};

// The host over the schema's open sequence: release closes the datasets and
// disconnects; reopen runs the sequence that follows every swap of files and
// then afterReopen (the main window's lists).
class DatabaseFileBackupHost : public BackupHost
{
public:
    DatabaseFileBackupHost(schema::DatabaseFile &file, std::function<bool()> taxYearCopyOpen,
                           std::function<void()> afterReopen = {});
    QString appDir() const override;
    bool taxYearCopyOpen() const override;
    void releaseDatabase() override;
    bool reopenDatabase() override;

private:
    schema::DatabaseFile &m_file;
    std::function<bool()> m_taxYearCopyOpen;
    std::function<void()> m_afterReopen;
};

namespace backup {

// "KORVANE.FDB", the live database.
QString LiveDatabaseName();
// "KOR" + year + ".FDB", the yearly tax copy, for a text that reads as a
// Buddhist-era year (ReadBuddhistYear), the year written in Arabic digits:
// "๒๕๖๗" names KOR2567.FDB.  Any other text names nothing: free text could
// name the live database or a file outside the folder.
QString TaxYearDatabaseName(const QString &year);
// The tax year the backup window proposes: the Buddhist-era year of today from
// April on, the year before in January to March.
int DefaultTaxYear(TDateTime today);

// Why the file at path is not a database of this program, or "" when it is one:
// the engine must open it and it must hold TB_SALARY.
QString ProgramDatabaseProblem(const QString &path);

struct CopyResult
{
    bool copied = false;      // the target now holds the source's contents
    bool released = false;    // the live database was closed for the copy
    bool reconnected = true;  // after a release: the database came back
    QString error;            // the text to show (a failed reopening's too); empty when all went well
};

// Copies source (the live database or a yearly copy) to the user's target.
// With releaseLive the live database is closed for the copy and opened again
// after it, whatever the outcome.
CopyResult BackupFile(BackupHost &host, const QString &source, const QString &target, bool releaseLive);

// Puts the user's file in place of target.  The file is copied to a temporary
// name beside target and opened there first; only a database of the program
// replaces target, and only by a rename once it is complete, so a bad or
// half-copied file never takes the place of good data.
CopyResult RestoreFile(BackupHost &host, const QString &source, const QString &target, bool releaseLive);

} // namespace backup
