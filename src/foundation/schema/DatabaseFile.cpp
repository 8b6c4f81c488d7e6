#include "foundation/schema/DatabaseFile.h"

#include "foundation/db/Connection.h"
#include "foundation/schema/DatabaseHeader.h"
#include "foundation/schema/FileCopy.h"
#include "foundation/schema/OpenProblem.h"
#include "foundation/schema/ScriptError.h"
#include "foundation/schema/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>

namespace schema {

namespace {

// A name nobody uses yet, beside the live file.
QString stagingName(const QString &liveName)
{
    QTemporaryFile reserve(liveName + QStringLiteral(".new.XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw db::DbError(db::ErrorCategory::Io,
                          QStringLiteral("Cannot create a file beside %1: %2").arg(liveName, reserve.errorString()));
    return reserve.fileName();
}

// The tables the table script must define (the base tables); a database without
// one of them is no database of the program.
const QStringList &baseTables()
{
    static const QStringList tables{
        QStringLiteral("TB_DISTRICT"), QStringLiteral("TB_SCHOOL"),  QStringLiteral("TB_PLAN"),
        QStringLiteral("TB_POSITION"), QStringLiteral("TB_PATHRATE"), QStringLiteral("TB_RATE"),
        QStringLiteral("TB_SALARY"),   QStringLiteral("TB_C1CARD"),  QStringLiteral("TB_C2CARD"),
        QStringLiteral("TB_BACKPAY"),  QStringLiteral("TB_INSURE"),  QStringLiteral("TB_DEBT")};
    return tables;
}

// The rows of every table, to tell that a copy holds all of them.
QMap<QString, std::int64_t> rowCounts(db::Connection &conn)
{
    QMap<QString, std::int64_t> counts;
    for (const QString &table : conn.tableNames())
        counts[table] = std::get<std::int64_t>(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    return counts;
}

// No other attachment of this engine holds the file: a copy of it is then the
// whole database, and the file may be replaced under nobody.
bool heldAlone(db::Connection &conn)
{
    return std::get<std::int64_t>(conn.scalar(QStringLiteral(
               "SELECT COUNT(*) FROM MON$ATTACHMENTS "
               "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND COALESCE(MON$SYSTEM_FLAG, 0) = 0")))
           == 0;
}

} // namespace

QString DatabaseFile::connectFailedText()
{
    return QStringLiteral("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !");
}

QString DatabaseFile::defaultSupportContact()
{
    return QStringLiteral("ผู้ดูแลระบบของหน่วยงาน");
}

QString DatabaseFile::upgradeFailedText()
{
    return QStringLiteral("มีข้อผิดพลาดในการเปิดแฟ้มข้อมูล โปรดติดต่อ ");
}

QString DatabaseFile::connectFailedText(OpenProblem problem, const QString &path)
{
    const QString line = OpenProblemText(problem, QFileInfo(path).fileName());
    return line.isEmpty() ? connectFailedText() : connectFailedText() + QLatin1Char('\n') + line;
}

DatabaseFile::DatabaseFile(db::Connection &conn, const QString &appDir, OpenHooks hooks)
    : m_conn(conn)
    , m_appDir(appDir)
    , m_databaseName(QDir(appDir).filePath(databaseFileName()))
    , m_hooks(std::move(hooks))
{
}

bool DatabaseFile::OpenDatabaseFile()
{
    UpgradeSchema(false);
    Disconnect();
    m_databaseName = QDir(m_appDir).filePath(databaseFileName());
    const bool found = QFileInfo::exists(m_databaseName);
    CreateDatabaseFile();
    if (!Connect())
        return false;
    if (found && m_hooks.foundFileHeld)
        m_hooks.foundFileHeld(m_databaseName);
    return OpenCurrentDatabase();
}

bool DatabaseFile::OpenCurrentDatabase()
{
    if (!Connect())
        return false;
    BringUpToDate();
    if (m_hooks.loadSettings)
        m_hooks.loadSettings();
    return UpgradeSchema(true);
}

bool DatabaseFile::Connect()
{
    if (m_conn.isConnected())
        return true;
    m_failureCauseTold = false;
    // A file that is no database of this engine generation is never handed to
    // the engine, whose answer would be an English line about on-disk structures.
    const DatabaseHeader header = ReadDatabaseHeader(m_databaseName);
    QString refusal;
    if (header == DatabaseHeader::OlderEngine || header == DatabaseHeader::NewerEngine)
        refusal = connectFailedText() + QLatin1Char('\n')
                  + (header == DatabaseHeader::OlderEngine ? OlderEngineText() : NewerEngineText());
    else if (header == DatabaseHeader::NotADatabase)
        refusal = connectFailedText(OpenProblem::NotADatabase, m_databaseName);
    if (!refusal.isEmpty()) {
        m_failureCauseTold = true;
        if (m_hooks.showError)
            m_hooks.showError(refusal);
        return false;
    }
    try {
        m_conn.open(m_databaseName);
    } catch (const db::DbError &e) {
        const OpenProblem problem = ProblemOf(e, m_databaseName);
        m_failureCauseTold = problem != OpenProblem::Unknown;
        if (m_hooks.showError)
            m_hooks.showError(connectFailedText(problem, m_databaseName));
        return false;
    }
    return true;
}

void DatabaseFile::Disconnect()
{
    if (m_conn.isConnected())
        m_conn.close();
}

// A schema change that fails for a cause the office can act on says so; any
// other failure passes on as it is.  Called only while error is being handled.
[[noreturn]] void DatabaseFile::RaiseFailure(const db::DbError &error)
{
    const OpenProblem problem = ProblemOf(error, m_databaseName);
    if (problem == OpenProblem::DiskFull || problem == OpenProblem::InUse || problem == OpenProblem::Unwritable) {
        m_failureCauseTold = true;
        throw OpenError(problem, connectFailedText(problem, m_databaseName), error);
    }
    throw;
}

// A new database is put together under a temporary name, every table,
// generator, trigger and column of it, and renamed to the live name only when
// it is complete.  The engine commits each change of the schema on its own, and
// a start that ends inside one (power lost, the process killed) can leave a file
// that no later start repairs; made in place, that file would be the live one.
// This way a failure leaves no live file, and the next start simply tries
// again.  A missing template makes nothing: the connection to the missing live
// file then fails with its message.
void DatabaseFile::CreateDatabaseFile()
{
    if (QFileInfo::exists(m_databaseName))
        return;
    Disconnect();
    const QString staging = stagingName(m_databaseName);
    try {
        if (!CopyFileKeepingTime(QDir(m_appDir).filePath(templateFileName()), staging)) {
            QFile::remove(staging);
            return;
        }
        m_conn.open(staging);
        CreateBaseTables();
        RequireBaseTables();
        BringSchemaUpToDate(m_conn);
        m_conn.close();
        SyncFile(staging);
        if (!QFile::rename(staging, m_databaseName))
            throw db::DbError(db::ErrorCategory::Io,
                              QStringLiteral("Cannot rename %1 to %2").arg(staging, m_databaseName));
        SyncFolder(QFileInfo(m_databaseName).absolutePath());
    } catch (const db::DbError &e) {
        m_conn.close();
        QFile::remove(staging);
        RaiseFailure(e);
    } catch (...) {
        m_conn.close();
        QFile::remove(staging);
        throw;
    }
}

void DatabaseFile::CreateBaseTables()
{
    if (!Connect())
        return;
    if (m_hooks.createConfigTable)
        m_hooks.createConfigTable(m_conn);
    else
        CreateConfigTable(m_conn);
    CreateTablesFromScript(m_conn, m_appDir, scriptBaseName(), m_hooks.progress);
}

void DatabaseFile::RequireBaseTables()
{
    QStringList missing;
    for (const QString &table : baseTables()) {
        if (!TableExists(m_conn, table))
            missing << table;
    }
    if (!missing.isEmpty())
        throw ScriptError(scriptBaseName(), QStringLiteral("%1.inc does not define %2")
                                                .arg(scriptBaseName(), missing.join(QStringLiteral(", "))));
}

// The changes an older database needs are made on a copy of it, which is then
// checked (the schema complete, every table with all its rows) and renamed over
// the file.  A failure, or an end of the program in the middle, leaves the file
// as it was, to be upgraded at the next open.  The copy is only sound while no
// other attachment holds the file; with one (never in the program itself) the
// steps run in place as before.
void DatabaseFile::BringUpToDate()
{
    if (SchemaUpToDate(m_conn))
        return;
    try {
        if (!heldAlone(m_conn)) {
            BringSchemaUpToDate(m_conn);
            return;
        }
        const QMap<QString, std::int64_t> before = rowCounts(m_conn);
        Disconnect();
        bool replaced = false;
        try {
            replaced = CopyFileKeepingTime(m_databaseName, m_databaseName, [&before](const QString &copy) {
                db::Connection work;
                work.open(copy);
                BringSchemaUpToDate(work);
                const QMap<QString, std::int64_t> after = rowCounts(work);
                const bool complete = SchemaUpToDate(work);
                work.close();
                for (auto it = before.begin(); it != before.end(); ++it) {
                    if (after.value(it.key(), -1) != it.value())
                        return false;
                }
                return complete;
            });
        } catch (...) {
            ReattachQuietly();
            throw;
        }
        m_conn.open(m_databaseName);
        if (!replaced)
            throw db::DbError(db::ErrorCategory::Io,
                              QStringLiteral("The upgraded copy of %1 did not check out").arg(m_databaseName));
    } catch (const db::DbError &e) {
        RaiseFailure(e);
    }
}

void DatabaseFile::ReattachQuietly()
{
    try {
        m_conn.open(m_databaseName);
    } catch (const db::DbError &) {
        // The failure that brought us here is the one to report.
    }
}

bool DatabaseFile::UpgradeSchema(bool open)
{
    if (!open) {
        if (m_hooks.closeDatasets)
            m_hooks.closeDatasets();
        return true;
    }
    if (!Connect()) {
        if (m_hooks.showError)
            m_hooks.showError(upgradeFailedText()
                              + (m_supportContact.trimmed().isEmpty() ? defaultSupportContact() : m_supportContact));
        return false;
    }
    BringUpToDate();
    DeleteUnusedGroups(m_conn);
    if (m_hooks.openDatasets)
        m_hooks.openDatasets();
    return true;
}

bool DatabaseReadable(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        db::Connection conn;
        conn.open(path);
        conn.scalar(QStringLiteral("select count(*) from TB_SALARY"));
        conn.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

std::unique_ptr<db::Connection> OpenProgramDatabase(const QString &appDir, const OpenHooks &hooks)
{
    auto conn = std::make_unique<db::Connection>();
    DatabaseFile file(*conn, appDir, hooks);
    if (!file.OpenDatabaseFile())
        return nullptr;
    return conn;
}

} // namespace schema
