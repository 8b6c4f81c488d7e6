#pragma once

#include "foundation/schema/OpenProblem.h"
#include "foundation/schema/SchemaRoutines.h"

#include <QString>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace schema {

// What the open sequence leaves to the data module.  Every hook may be empty.
struct OpenHooks
{
    std::function<void()> closeDatasets;    // before the connection is dropped
    std::function<void()> loadSettings;     // once the program's own tables exist
    std::function<void()> openDatasets;     // after the upgrade steps
    std::function<void(const QString &message)> showError; // connection failures
    Progress progress;                      // while the table script runs
    // Makes TB_CONFIG in a new database; CreateConfigTable when empty.
    std::function<void(db::Connection &)> createConfigTable;
    // Once OpenDatabaseFile holds the file it found (never one it has just made
    // from the template), before an upgrade step changes it.  The engine keeps
    // every other program out of a file it holds: a copy taken here is neither
    // of a file the open then refuses (read-only, held by another program) nor
    // of one another program is writing.
    std::function<void(const QString &file)> foundFileHeld;
};

// The program's database file in its folder: found or made from the template and
// the table script, connected, and brought up to date.
class DatabaseFile
{
public:
    static QString databaseFileName() { return QStringLiteral("KORVANE.FDB"); }
    static QString templateFileName() { return QStringLiteral("KORVANE.FD_"); }
    static QString scriptBaseName() { return QStringLiteral("KORVANE"); }

    static QString connectFailedText();
    // The same with the line of its cause under it, naming the file of path.
    static QString connectFailedText(OpenProblem problem, const QString &path);
    static QString upgradeFailedText();
    // Named after upgradeFailedText() while System/"Maker Contact" is empty.
    static QString defaultSupportContact();

    DatabaseFile(db::Connection &conn, const QString &appDir, OpenHooks hooks = {});

    QString appDir() const { return m_appDir; }
    // The file Connect attaches: the live database unless a copy replaces it.
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    // Named in the message shown when the upgrade cannot connect (a setting).
    void setSupportContact(const QString &text) { m_supportContact = text; }

    // The whole open sequence: datasets closed, connection dropped, the live file
    // made when missing, connected (foundFileHeld), the program's tables and columns added, settings
    // loaded, upgrade steps run, datasets opened.  False when the database could not
    // be connected (the message has been shown).  Errors of the script or of a
    // schema step are thrown and end the sequence; a full disk, or a file another
    // program holds, as OpenError.
    bool OpenDatabaseFile();
    // The part of the sequence that runs again when another file replaces the live
    // one (a yearly tax copy, a restore): connect, add the program's tables and
    // columns, load settings, upgrade and open the datasets.
    bool OpenCurrentDatabase();

    // Connects when not connected; on failure shows connectFailedText() with the
    // line of its cause (not a database, damaged, in use, disk full) under it.
    bool Connect();
    void Disconnect();
    // Whether the last attempt to open the file failed with a message that said
    // why (no database, another engine's, damaged, held by another program, not
    // writable, a full disk), not only that it could not connect.  What the
    // officer does next is in that message; whoever follows adds no advice of
    // its own.
    bool FailureCauseTold() const { return m_failureCauseTold; }

    // Makes the live file when it is missing: the template copied under a temporary
    // name, TB_CONFIG, the script's tables, the program's tables and every upgrade
    // column made in it, then renamed to the live name.  A script without every
    // base table throws ScriptError.  A missing template makes nothing; any other
    // failure removes the copy and is thrown.
    void CreateDatabaseFile();
    // On a new database: TB_CONFIG and the tables of the table script.
    void CreateBaseTables();
    // False: closes the datasets.  True: connects, runs the upgrade steps and opens
    // the datasets; false when the connection failed.
    bool UpgradeSchema(bool open);

private:
    // Makes whatever the schema lacks, on a checked copy that replaces the file.
    void BringUpToDate();
    void RequireBaseTables();
    void ReattachQuietly();
    [[noreturn]] void RaiseFailure(const db::DbError &error);

    db::Connection &m_conn;
    QString m_appDir;
    QString m_databaseName;
    QString m_supportContact;
    OpenHooks m_hooks;
    bool m_failureCauseTold = false;
};

// Whether the database at path opens and its tables can be read: a connection
// of its own attaches, reads the person table's row count and goes.  Never
// throws; a missing or damaged file, or one another program holds, gives false.
bool DatabaseReadable(const QString &path);

// The open sequence on a connection of its own, for callers without a data module
// (tools, tests).  Null when the database could not be connected.
std::unique_ptr<db::Connection> OpenProgramDatabase(const QString &appDir, const OpenHooks &hooks = {});

} // namespace schema
